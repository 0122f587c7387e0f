/*
 * Holds the tests an update uses to compare incoming values with the project's, and to find out
 * whether the attributes they name came with the document. Attribute indices belong to the
 * sender's project, so they go through the AttributeHandler before they mean anything here. The
 * GDL test applies IsBrought to each number of a value, after a range test that has to come before
 * rounding.
 */
#include "Bim/Elements/ElementComparisons.hpp"
#include "Core/CommandLog.hpp"

#include "APIdefs_LibParts.h"
#include "Round.hpp"

#include <cmath>

namespace {

constexpr double CoordTolerance = 1e-6;

bool IsWholeIndex(double value) {
    // Tests the range of a 32-bit integer, not whether the value is whole: 2.5 passes and 3e9 does
    // not. NaN fails both comparisons and is rejected as well.
    return value >= -2147483648.0 && value <= 2147483647.0;
}

} // namespace

bool CoordsEqual(const API_Coord& a, const API_Coord& b) {
    // Compared per axis, not by distance: a shift of 9e-7 in both x and y still counts as equal.
    return std::fabs(a.x - b.x) < CoordTolerance && std::fabs(a.y - b.y) < CoordTolerance;
}

bool SameSurfaceRef(const API_OverriddenAttribute& current, const API_OverriddenAttribute& incoming,
                    const AttributeHandler& handler) {
    return current.overridden == incoming.overridden &&
           current.attributeIndex == handler.GetSurfaceIndex(static_cast<int>(incoming.attributeIndex));
}

bool IsBrought(const AttributeHandler& handler, AttributeKind kind, int oldIndex) {
    // Layer 1 is the host's own layer, which every project has: it needs no entry.
    if (kind == AttributeKind::Layer && oldIndex == 1)
        return true;
    return handler.Map(kind).ContainsKey(oldIndex);
}

void LogNotBrought(const char* member, const Bim::BimElement& element, bool creating) {
    // Both texts take the member first and the element's id second, matching the arguments below.
    Log(creating
            ? "Warning: %s of '%s' names an attribute the document does not bring, the tool default is kept."
            : "Warning: %s of '%s' names an attribute the document does not bring, the element keeps its "
              "own.",
        member, element.GetBimId().ToUniString().ToCStr(CC_UTF8).Get());
}

bool GdlAttributesBrought(UInt32 hostType, const Bim::BimGdlParam& incoming,
                          const AttributeHandler& handler) {
    AttributeKind kind;
    // Only these three parameter types are looked up in the handler's maps here; for another type
    // there is nothing to check and the answer is true.
    switch (hostType) {
    case APIParT_Mater:
        kind = AttributeKind::Surface;
        break;
    case APIParT_FillPat:
        kind = AttributeKind::Fill;
        break;
    case APIParT_BuildingMaterial:
        kind = AttributeKind::BuildingMaterial;
        break;
    default:
        return true;
    }
    const UInt32 valueKind = incoming.GetValueKind();
    // A value that is not a number names no index, so it cannot fail this test.
    if (valueKind != Bim::BimGdlParam::KindBool && valueKind != Bim::BimGdlParam::KindInteger &&
        valueKind != Bim::BimGdlParam::KindReal)
        return true;
    // Rounded as the value is applied.
    auto brought = [&](double value) {
        // The range test stands first so that RoundToLong never gets a value that does not fit.
        return IsWholeIndex(value) && IsBrought(handler, kind, RoundToLong(value));
    };
    if (!incoming.IsArray())
        return brought(incoming.GetNumValue());
    // One unknown cell decides: for the cells 3 and 12 with only 3 brought, the result is false. A
    // table without cells gives true.
    for (const auto& row : incoming.GetNumberTable()) {
        for (double cell : row) {
            if (!brought(cell))
                return false;
        }
    }
    return true;
}
