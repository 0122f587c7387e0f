/*
 * Compares points and surface overrides, the latter after translating the document's surface index
 * into the project's.
 */
#include "Bim/Project/ElementComparisons.hpp"

#include <cmath>

namespace {

constexpr double CoordTolerance = 1e-6;

} // namespace

bool CoordsEqual(const API_Coord& a, const API_Coord& b) {
    // Each axis is tested alone: 1.0 and 1.0000005 match, 1.0 and 1.000002 do not.
    return std::fabs(a.x - b.x) < CoordTolerance && std::fabs(a.y - b.y) < CoordTolerance;
}

bool SameSurfaceRef(const API_OverriddenAttribute& current, const API_OverriddenAttribute& incoming,
                    const AttributeHandler& handler) {
    return current.overridden == incoming.overridden &&
           current.attributeIndex == handler.GetSurfaceIndex(static_cast<int>(incoming.attributeIndex));
}
