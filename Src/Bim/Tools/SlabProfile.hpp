// Slab outlines: the captured structures of the web platform, the outer
// contour of a slab, and the rigid match of one against the other.
#ifndef SLABPROFILE_HPP
#define SLABPROFILE_HPP

#include "ACAPinc.h"
#include "Array.hpp"
#include "Geometry.hpp"

#include <json/json.h>

#if AC_VERSION >= 23
using RigidMotion = Geometry::Transformation3D;
#else
using RigidMotion = TRANMAT;
#endif

// Points of one outline; bounded so that a request cannot make the host
// allocate without limit.
constexpr UInt32 MaxOutlinePoints = 100000;

// Plan points in metres, without the closing repeat of the first point.
using SlabOutline = GS::Array<API_Coord>;

// The outline of "Profile" (the start points "p" of its edges, millimetres to
// metres) and "CompositeIndex" (a JSON integer within the host's index
// range); APIERR_GENERAL for anything malformed, non-finite or too long.
GSErrCode ReadCapturedStruct(const Json::Value& captured, SlabOutline& outline,
                             API_AttributeIndex& compositeIndex);
// The slab's first contour without its closing repeat.
GSErrCode ReadSlabContour(const API_Element& slab, SlabOutline& outline);

Geometry::Vector2d VectorSub(const API_Coord& a, const API_Coord& b);
double VectorLength(const Geometry::Vector2d& v);

// Whether `captured` is `current` after a rigid motion (vertex i onto vertex
// i); the motion is left in `motion`.
bool MatchProfiles(const SlabOutline& current, const SlabOutline& captured, RigidMotion& motion);
API_Coord ApplyMotion(const RigidMotion& motion, const API_Coord& point);

#endif
