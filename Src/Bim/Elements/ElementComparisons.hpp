// How an update decides that an incoming value equals the current one.
#ifndef ELEMENTCOMPARISONS_HPP
#define ELEMENTCOMPARISONS_HPP

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Elements/BimElement.hpp"
#include "Bim/Values/BimGdlParam.hpp"

#include "APIdefs_Elements.h"

#include <cmath>

// Lengths (metres) and angles (radians) that differ by more than 1e-5.
inline bool Differs(double current, double incoming) {
    return std::fabs(current - incoming) > 1e-5;
}

// Both coordinates (metres) closer than 1e-6.
bool CoordsEqual(const API_Coord& a, const API_Coord& b);

// The incoming index is the document's; the request's surface map gives the
// project's (0 when it has none).
bool SameSurfaceRef(const API_OverriddenAttribute& current, const API_OverriddenAttribute& incoming,
                    const AttributeHandler& handler);

// Whether the document's "Attributes" brought an attribute of the sender's
// index: an index they did not bring names nothing in this project.
bool IsBrought(const AttributeHandler& handler, AttributeKind kind, int oldIndex);
// The warning for a member whose attribute was not brought: an element to
// modify keeps its own, one to create the tool default.
void LogNotBrought(const char* member, const Bim::BimElement& element, bool creating);
// Whether every attribute index of an incoming GDL value was brought, for a
// host parameter of the type (other types hold no attribute index).
bool GdlAttributesBrought(UInt32 hostType, const Bim::BimGdlParam& incoming, const AttributeHandler& handler);

#endif
