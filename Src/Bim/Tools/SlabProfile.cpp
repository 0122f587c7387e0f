/*
 * Reads slab outlines from two sources, captured JSON and the host's polygon memo, into the same
 * form: points in metres with no closing repeat. MatchProfiles then looks for the rotation and
 * translation that lay a captured outline onto a current one. It derives the motion from the first
 * edge of each and checks it against every vertex, so both outlines must start at the
 * corresponding corner and run in the same direction.
 */
#include "Bim/Tools/SlabProfile.hpp"
#include "Bim/Tools/SlabToolKeys.hpp"
#include "Core/MemoHolder.hpp"
#include "Core/Units.hpp"

#include "BM.hpp"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// In metres, so lengths and positions may differ by a hundredth of a millimetre.
constexpr double Tolerance = 1e-5;
// The polygon and the part of the memo the slab tool has always asked for.
constexpr UInt64 SlabContourMemoMask = 9;

// Checked before asDouble(), which would also convert other kinds such as booleans and null.
bool IsNumber(const Json::Value& value) {
    return value.type() == Json::intValue || value.type() == Json::uintValue ||
           value.type() == Json::realValue;
}

bool ReadCoordinate(const Json::Value& point, const char* key, double& metres) {
    const Json::Value* value = point.find(key, key + std::strlen(key));
    if (value == nullptr || !IsNumber(*value))
        return false;
    // A value of 2500 becomes 2.5. The finite check keeps infinities and NaN out of the outline,
    // where they would spoil the comparisons.
    metres = value->asDouble() / MillimetresPerMetre;
    return std::isfinite(metres);
}

// The host's handles know only their size in bytes, so the item count comes from dividing by the
// item size; a null handle counts as empty.
template <class T> Int64 HandleCount(T** handle) {
    return handle == nullptr
               ? 0
               : static_cast<Int64>(BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(handle))) /
                     static_cast<Int64>(sizeof(T));
}

} // namespace

GSErrCode ReadCapturedStruct(const Json::Value& captured, SlabOutline& outline,
                             API_AttributeIndex& compositeIndex) {
    // Cleared before any check, so old points never survive. A bad edge later on leaves the points
    // read before it, while compositeIndex is written only on success; callers should use neither
    // after an error.
    outline.Clear();
    if (!captured.isObject())
        return APIERR_GENERAL;
    const Json::Value& index = captured[SlabToolKeys::CompositeIndex];
    // A real such as 3.0 is no index; neither is one the host's index cannot hold.
    if (index.type() != Json::intValue && index.type() != Json::uintValue)
        return APIERR_GENERAL;
    // isInt64() comes first because asInt64() cannot represent an unsigned value above the signed
    // 64-bit range.
    if (!index.isInt64() || index.asInt64() < std::numeric_limits<API_AttributeIndex>::min() ||
        index.asInt64() > std::numeric_limits<API_AttributeIndex>::max())
        return APIERR_GENERAL;
    const Json::Value& profile = captured[SlabToolKeys::Profile];
    if (!profile.isArray() || profile.size() > MaxOutlinePoints)
        return APIERR_GENERAL;
    for (const Json::Value& edge : profile) {
        if (!edge.isObject())
            return APIERR_GENERAL;
        // Only start points are read: each edge ends where the next one starts, so they already
        // give the full outline.
        const Json::Value& start = edge[SlabToolKeys::StartPoint];
        API_Coord point;
        if (!start.isObject() || !ReadCoordinate(start, SlabToolKeys::X, point.x) ||
            !ReadCoordinate(start, SlabToolKeys::Y, point.y))
            return APIERR_GENERAL;
        outline.Push(point);
    }
    compositeIndex = static_cast<API_AttributeIndex>(index.asInt64());
    return NoError;
}

GSErrCode ReadSlabContour(const API_Element& slab, SlabOutline& outline) {
    outline.Clear();
    MemoHolder memo;
    if (GSErrCode err = ACAPI_Element_GetMemo(slab.header.guid, &memo.Get(), SlabContourMemoMask))
        return err;
    const Int64 coordCount = HandleCount(memo->coords);
    if (slab.slab.poly.nSubPolys < 1 || memo->coords == nullptr || memo->pends == nullptr ||
        HandleCount(memo->pends) < 2)
        return APIERR_GENERAL;
    // The contour's end must lie within the coordinates the host handed out.
    const Int64 end = (*memo->pends)[1];
    if (end < 1 || end >= coordCount)
        return APIERR_GENERAL;
    // Starts at 1 because slot 0 is unused and stops before `end`, the closing repeat. With `end`
    // 5, slots 1 to 4 are copied. Later contours, such as holes, are not read.
    for (Int64 i = 1; i < end; ++i)
        outline.Push((*memo->coords)[i]);
    return NoError;
}

Geometry::Vector2d VectorSub(const API_Coord& a, const API_Coord& b) {
    return {a.x - b.x, a.y - b.y};
}

double VectorLength(const Geometry::Vector2d& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

namespace {

// Translate by -from, rotate about the origin by the angle, translate by +to.
RigidMotion MakeMotion(const API_Coord& from, double angle, const API_Coord& to) {
#if AC_VERSION >= 23
    RigidMotion motion = Geometry::Transformation3D::CreateIdentity();
    motion.AddTranslation(-from.x, -from.y, 0.0);
    motion.AddRotationZ(angle);
    motion.AddTranslation(to.x, to.y, 0.0);
    return motion;
#else
    // The steps take effect in array order; rotating before the first translation would turn the
    // outline about the wrong point.
    const Geometry::TMStep steps[] = {
        {Geometry::TMTranslate, -from.x, -from.y, 0.0, 0.0},
        {Geometry::TMRotateZ, 0.0, 0.0, 0.0, angle},
        {Geometry::TMTranslate, to.x, to.y, 0.0, 0.0},
    };
    RigidMotion motion;
    Geometry::TMCompute(&motion, 3, steps);
    return motion;
#endif
}

} // namespace

API_Coord ApplyMotion(const RigidMotion& motion, const API_Coord& point) {
#if AC_VERSION >= 23
    Geometry::Point3D moved = motion.Apply({point.x, point.y, 0.0});
    return {moved.x, moved.y};
#else
    double x = point.x, y = point.y, z = 0.0;
    Geometry::TMPoint(&motion, &x, &y, &z);
    return {x, y};
#endif
}

bool MatchProfiles(const SlabOutline& current, const SlabOutline& captured, RigidMotion& motion) {
    // An identity motion is what the caller gets when the outlines are rejected before a candidate
    // is computed.
    motion = MakeMotion({0.0, 0.0}, 0.0, {0.0, 0.0});
    if (current.GetSize() != captured.GetSize() || current.GetSize() < 3)
        return false;
    const Geometry::Vector2d a = VectorSub(current[1], current[0]);
    const Geometry::Vector2d b = VectorSub(captured[1], captured[0]);
    // A rigid motion keeps lengths, so first edges of different length rule out a match at once.
    if (std::fabs(VectorLength(a) - VectorLength(b)) > Tolerance)
        return false;
    // Captured corner 0 is moved onto current corner 0 and turned by the angle from the captured
    // edge to the current one. With captured (0,0), (1,0), (1,1) and current (2,3), (2,4), (1,4)
    // that is a quarter turn, and (1,1) goes to (-1,1) and then to (1,4).
    motion = MakeMotion(captured[0], Geometry::GetVectorsRelAngle(b, a), current[0]);
    for (UInt32 i = 0; i < current.GetSize(); ++i) {
        // Written as a negated "within tolerance" so that a NaN distance counts as a mismatch. On
        // this exit `motion` keeps the rejected candidate, so it has meaning only with a true
        // result.
        if (!(VectorLength(VectorSub(ApplyMotion(motion, captured[i]), current[i])) <= Tolerance))
            return false;
    }
    return true;
}
