// How an update decides that an incoming value equals the current one.
#ifndef ELEMENTCOMPARISONS_HPP
#define ELEMENTCOMPARISONS_HPP

#include "Bim/Attributes/AttributeHandler.hpp"

#include "APIdefs_Elements.h"

// Both coordinates (metres) closer than 1e-6.
bool CoordsEqual(const API_Coord& a, const API_Coord& b);

// The incoming index is the document's; the request's surface map gives the
// project's (0 when it has none).
bool SameSurfaceRef(const API_OverriddenAttribute& current, const API_OverriddenAttribute& incoming,
                    const AttributeHandler& handler);

#endif
