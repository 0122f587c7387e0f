/*
 * Moves contour lists between the host's polygon memo and JSON, and decides which outlines enclose
 * an area. Reading a memo walks 1-based coordinates split by end indexes; writing one counts
 * first, then allocates, then fills, because the fill checks no bounds of its own. Reading JSON
 * accepts a contour only when it is closed and passes the same area rule that is offered for plain
 * coordinate arrays. Coordinates are held in metres and written to JSON in millimetres. One point
 * tolerance serves closure, area and equality tests, so the three agree on when two points
 * coincide.
 */
#include "Bim/Values/BimPolygon.hpp"
#include "Bim/Values/SameRows.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonReaders.hpp"
#include "Core/MemoHolder.hpp"
#include "Core/Units.hpp"

#include "BM.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Bim {

namespace {

// Metres, applied to each axis on its own, so two points closer than a thousandth of a millimetre
// in both x and y are one point.
constexpr double PointTolerance = 1e-6;
constexpr double ArcAngleTolerance = 1e-5;

const char* const PolygonListKey = "polygonList";
const char* const LocationKey = "location";

// Gives the number of whole elements that fit the handle's byte size, 0 for a null handle. For an
// array that counts from 1 this includes the unused slot 0, so the last usable index is one less.
template <class T> Int32 HandleCount(T** handle) {
    return handle == nullptr
               ? 0
               : BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(handle)) / Int32(sizeof(T));
}

// Sizes are computed in 64 bits; one the host's 32-bit handles can't hold fails like a full memory.
template <class T> T** AllocateCleared(Int64 count) {
    // With 16-byte coordinates, 134217728 of them need 2147483648 bytes, one more than an Int32
    // holds. The product must therefore be formed in 64 bits before the cast below.
    const Int64 bytes = count * Int64(sizeof(T));
    if (count < 0 || bytes > Int64(std::numeric_limits<Int32>::max()))
        return nullptr;
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(bytes), ALLOCATE_CLEAR, 0));
}

bool IsSamePoint(const BimPolySegment& a, const BimPolySegment& b) {
    return std::fabs(a.x - b.x) < PointTolerance && std::fabs(a.y - b.y) < PointTolerance;
}

// A contour that does not end on its first vertex would give the memo vertex
// ids that run into the next contour's.
bool IsClosedContour(const BimPolygon& contour) {
    // The size test comes first: an empty contour has no first vertex to read, and a single vertex
    // would count as closed by matching itself.
    return contour.GetSize() >= 2 && IsSamePoint(contour.GetFirst(), contour.GetLast());
}

// A last point equal to the first only closes the outline.
template <class Points> UIndex CountWithoutClosingPoint(const Points& points) {
    // At most one point is left out. Five points that return to the start count as four; a single
    // point stays one, since it can't close anything.
    const UIndex count = points.GetSize();
    if (count >= 2 && std::fabs(points[0].x - points[count - 1].x) < PointTolerance &&
        std::fabs(points[0].y - points[count - 1].y) < PointTolerance)
        return count - 1;
    return count;
}

// The point farthest from the first must lie beyond the tolerance from it, and
// some point beyond the tolerance off the line through the two; that point is
// as far from both, so the three are distinct and not on one line.
template <class Points> bool EnclosesArea(const Points& points) {
    const UIndex count = CountWithoutClosingPoint(points);
    if (count < 3)
        return false;
    // Worked case: (0,0), (4,0), (4,3). The farthest point is (4,3), so reach is 5 and the
    // direction is (4,3). The point (4,0) then lies |4*0 - 3*4| / 5 = 2.4 off that line, and the
    // outline encloses an area.
    const double x0 = points[0].x, y0 = points[0].y;
    double reach = 0.0, dx = 0.0, dy = 0.0;
    for (UIndex i = 1; i < count; ++i) {
        const double length = std::hypot(points[i].x - x0, points[i].y - y0);
        if (length > reach) {
            reach = length;
            dx = points[i].x - x0;
            dy = points[i].y - y0;
        }
    }
    // Also keeps the division by reach below from dividing by zero when all points coincide.
    // Distances that are not a number never raise reach, so they end here too.
    if (!(reach >= PointTolerance))
        return false;
    // The cross product divided by the length of the direction is the distance from the line. The
    // farthest point itself gives zero and can't satisfy the test.
    for (UIndex i = 1; i < count; ++i) {
        const double offLine = std::fabs(dx * (points[i].y - y0) - dy * (points[i].x - x0)) / reach;
        if (offLine >= PointTolerance)
            return true;
    }
    return false;
}

} // namespace

// Only vertex positions count. The arc angles are not looked at, so two vertices joined by arcs
// are refused.
bool IsAreaOutline(const BimPolygon& contour) {
    return EnclosesArea(contour);
}

bool IsAreaOutline(const GS::Array<API_Coord>& outline) {
    return EnclosesArea(outline);
}

void DropClosingPoint(GS::Array<API_Coord>& outline) {
    if (CountWithoutClosingPoint(outline) < outline.GetSize())
        outline.Delete(outline.GetSize() - 1);
}

namespace {

GSErrCode ReadPolygonMemo(const API_Guid& element, MemoHolder& memo) {
    GSErrCode err = ACAPI_Element_GetMemo(element, &memo.Get(), APIMemoMask_Polygon);
    if (err != NoError)
        Log("Error: ACAPI_Element_GetMemo: %s", ApiErrorName(err));
    return err;
}

} // namespace

// A zero origin leaves the host's coordinates as they are.
GSErrCode PolygonListFromMemo(const API_Guid& element, const API_Polygon& header, BimPolygonList& target) {
    return PolygonListFromMemoAt(element, header, target, API_Coord{0.0, 0.0});
}

GSErrCode CheckPolygonMemo(const API_Guid& element) {
    MemoHolder memo;
    return ReadPolygonMemo(element, memo);
}

GSErrCode PolygonListFromMemoAt(const API_Guid& element, const API_Polygon& header, BimPolygonList& target,
                                const API_Coord& origin) {
    // Cleared before the read, so a failed read leaves an empty list and not the previous one.
    target.Clear();
    MemoHolder memo;
    if (GSErrCode err = ReadPolygonMemo(element, memo))
        return err;
    // An element without polygon data is no error: the caller gets NoError and an empty list.
    if (memo->coords == nullptr || memo->pends == nullptr || header.nSubPolys < 1)
        return NoError;

    // The header's counts are trusted only as far as the memo's handles reach.
    const Int32 lastCoord = HandleCount(memo->coords) - 1;
    // Slot 0 of the end indexes is not a contour, so a handle of three entries describes at most
    // two.
    const Int32 contours = std::min(header.nSubPolys, HandleCount(memo->pends) - 1);
    const Int32 arcCount = std::max(0, std::min(header.nArcs, HandleCount(memo->parcs)));
    const API_Coord* coords = *memo->coords;
    const Int32* pends = *memo->pends;

    // The first arc that leaves each coordinate, found once for all vertices.
    std::vector<Int32> arcAt(static_cast<size_t>(std::max(lastCoord, 0)) + 1, -1);
    for (Int32 a = 0; a < arcCount; ++a) {
        const API_PolyArc& arc = (*memo->parcs)[a];
        // The range test must stand before the lookup, which would otherwise index outside arcAt.
        // Only an arc that ends on the next coordinate is taken, and the first one found for a
        // coordinate wins.
        if (arc.begIndex >= 1 && arc.begIndex <= lastCoord && arc.endIndex == arc.begIndex + 1 &&
            arcAt[static_cast<size_t>(arc.begIndex)] < 0)
            arcAt[static_cast<size_t>(arc.begIndex)] = a;
    }

    // Runs on across contours and is not reset: with end indexes 5 and 9, the first contour takes
    // coordinates 1 to 5 and the second 6 to 9.
    Int32 i = 1;
    for (Int32 k = 1; k <= contours; ++k) {
        BimPolygon contour;
        // An end index beyond the coordinates is cut to the last one. An end index before i yields
        // an empty contour, which is skipped below.
        const Int32 end = std::min(pends[k], lastCoord);
        for (; i <= end; ++i) {
            BimPolySegment segment;
            segment.x = coords[i].x - origin.x;
            segment.y = coords[i].y - origin.y;
            Int32 arc = arcAt[static_cast<size_t>(i)];
            if (arc >= 0) {
                segment.isArc = true;
                segment.arcAngle = (*memo->parcs)[arc].arcAngle;
            }
            contour.Push(segment);
        }
        // An empty subpolygon has no JSON form that an import would take back.
        if (!contour.IsEmpty())
            target.Push(std::move(contour));
    }
    return NoError;
}

namespace {

// Vertices and arcs of the whole list, counted in 64 bits. The closing vertex
// takes the first one's id: a contour without a vertex of its own would share
// ids with its neighbours, so it is refused.
GSErrCode CountPolygonList(const BimPolygonList& polygons, Int64& coordCount, Int64& arcCount) {
    coordCount = 0;
    arcCount = 0;
    for (UIndex k = 0; k < polygons.GetSize(); ++k) {
        const BimPolygon& contour = polygons[k];
        if (contour.GetSize() < 2) {
            Log("Error: Cannot create polygon data, contour %u has fewer than two vertices: #%s",
                static_cast<unsigned>(k), ApiErrorName(APIERR_BADPOLY));
            return APIERR_BADPOLY;
        }
        // The closing vertex is included, as it has a coordinate of its own in the memo.
        coordCount += contour.GetSize();
        for (const BimPolySegment& segment : contour)
            arcCount += segment.isArc ? 1 : 0;
    }
    return NoError;
}

// A count is cut only when it exceeds 32 bits, and then the allocation that follows fails as well,
// so a cut count never goes with a filled memo.
Int32 ClampedCount(Int64 count) {
    return static_cast<Int32>(std::min<Int64>(count, std::numeric_limits<Int32>::max()));
}

// The memo's handles, cleared; none is kept when one can't be had.
GSErrCode AllocatePolygonMemo(Int64 coordCount, Int64 arcCount, Int64 contourCount, API_ElementMemo& memo) {
    // One slot more than the vertices, because coordinates, end indexes and vertex ids count from
    // 1. Arcs count from 0 and need no extra slot.
    memo.coords = AllocateCleared<API_Coord>(coordCount + 1);
    memo.pends = AllocateCleared<Int32>(contourCount + 1);
    memo.parcs = AllocateCleared<API_PolyArc>(arcCount);
    memo.vertexIDs = AllocateCleared<UInt32>(coordCount + 1);
    if (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr ||
        memo.vertexIDs == nullptr) {
        Log("Error: Not enough memory to create polygon data: #%s", ApiErrorName(APIERR_MEMFULL));
        // All four are requested before the test, so some may exist when another failed; this
        // releases those.
        ACAPI_DisposeElemMemoHdls(&memo);
        return APIERR_MEMFULL;
    }
    return NoError;
}

// The host's arrays count from 1; element 0 of the vertex ids holds the highest id.
void FillPolygonMemo(const BimPolygonList& polygons, API_ElementMemo& memo) {
    API_Coord* coords = *memo.coords;
    Int32* pends = *memo.pends;
    API_PolyArc* arcs = *memo.parcs;
    UInt32* vertexIds = *memo.vertexIDs;
    // Two closed triangles of four vertices each get the ids 1, 2, 3, 1 and 4, 5, 6, 4. Their end
    // indexes are 4 and 8, and the highest id is 6. The coordinate index c counts closing
    // vertices, the id v does not.
    Int32 c = 0;
    UInt32 v = 0;
    Int32 a = 0;
    Int32 contourNumber = 0;
    for (const BimPolygon& contour : polygons) {
        const UInt32 first = v + 1;
        for (const BimPolySegment& segment : contour) {
            // Raised before use, so slot 0 of the coordinates stays cleared.
            ++c;
            ++v;
            coords[c] = {segment.x, segment.y};
            vertexIds[c] = v;
            if (segment.isArc)
                arcs[a++] = {c, c + 1, segment.arcAngle};
        }
        // The closing vertex repeats the first and takes its id.
        --v;
        vertexIds[c] = first;
        pends[++contourNumber] = c;
    }
    vertexIds[0] = v;
}

} // namespace

GSErrCode MemoFromPolygonList(const BimPolygonList& polygons, Int32& nCoords, Int32& nArcs, Int32& nSubPolys,
                              API_ElementMemo& memo) {
    // The old content is overwritten without being released, so a memo passed in must not still
    // own handles.
    memo = API_ElementMemo{};
    Int64 coordCount = 0;
    Int64 arcCount = 0;
    if (GSErrCode err = CountPolygonList(polygons, coordCount, arcCount))
        return err;
    const Int64 contourCount = polygons.GetSize();
    // Set before the allocation: the counts are already written when memory runs out, but
    // untouched when a contour is refused.
    nCoords = ClampedCount(coordCount);
    nArcs = ClampedCount(arcCount);
    nSubPolys = ClampedCount(contourCount);
    if (GSErrCode err = AllocatePolygonMemo(coordCount, arcCount, contourCount, memo))
        return err;
    // An empty list still gets its handles, with the counts at zero and the highest id left at the
    // cleared 0.
    if (!polygons.IsEmpty())
        FillPolygonMemo(polygons, memo);
    return NoError;
}

// Angles are compared for straight edges as well; these match through the default of 0.
bool IsSameSegment(const BimPolySegment& a, const BimPolySegment& b) {
    return a.isArc == b.isArc && IsSamePoint(a, b) && std::fabs(a.arcAngle - b.arcAngle) <= ArcAngleTolerance;
}

bool IsSamePolygonList(const BimPolygonList& a, const BimPolygonList& b) {
    return a.GetSize() == b.GetSize() &&
           IsSameRows(a, b,
                      [](const BimPolySegment& x, const BimPolySegment& y) { return IsSameSegment(x, y); });
}

Json::Value Coord2ToJson(const API_Coord& point) {
    Json::Value json(Json::objectValue);
    json["x"] = point.x * MillimetresPerMetre;
    json["y"] = point.y * MillimetresPerMetre;
    return json;
}

Json::Value Coord3ToJson(const API_Coord3D& point) {
    Json::Value json(Json::objectValue);
    json["x"] = point.x * MillimetresPerMetre;
    json["y"] = point.y * MillimetresPerMetre;
    json["z"] = point.z * MillimetresPerMetre;
    return json;
}

// Appending makes null an array: an empty list stays null, as does an empty contour.
Json::Value PolygonsToJson(const BimPolygonList& polygons) {
    Json::Value json;
    // Only x and y are written, the closing vertex included. Arc flags and angles have no place in
    // this form.
    for (const BimPolygon& contour : polygons) {
        Json::Value points;
        for (const BimPolySegment& segment : contour)
            points.append(Coord2ToJson(API_Coord{segment.x, segment.y}));
        json.append(std::move(points));
    }
    return json;
}

StatusCode GetJsonCoordAt(const Json::Value& points, Json::ArrayIndex index, API_Coord& target,
                          bool required) {
    return GetJsonCoord(points, index, target, required);
}

StatusCode GetJsonCoord(const Json::Value& points, const Json::ArrayIndex& index, API_Coord& target,
                        bool required) {
    // Set first, so a missing optional point reads as the origin.
    target = {0.0, 0.0};
    if (points.isArray() && index < points.size()) {
        // A point of another kind has no "x" and "y", as a null point has none.
        const Json::Value& point = points[index].isObject() ? points[index] : Json::Value::nullSingleton();
        if (StatusCode status = GetJsonLength(point, "x", target.x, required))
            return status;
        return GetJsonLength(point, "y", target.y, required);
    }
    if (!required)
        return StatusOk;
    VerboseReport("Warning: parameter is not a coord object.");
    return StatusJsonFormatError;
}

StatusCode GetJsonLocation(const Json::Value& object, API_Coord3D& target, bool required) {
    target = {0.0, 0.0, 0.0};
    // The object must be a JSON object or null, since jsoncpp refuses a member lookup on other
    // kinds. A missing member gives null and falls through to the required test.
    const Json::Value& location = object[LocationKey];
    if (location.isObject()) {
        if (StatusCode status = GetJsonLength(location, "x", target.x, required))
            return status;
        if (StatusCode status = GetJsonLength(location, "y", target.y, required))
            return status;
        return GetJsonLength(location, "z", target.z, required);
    }
    if (!required)
        return StatusOk;
    VerboseReportF("Warning: %s parameter is not a coord3d object.", LocationKey);
    return StatusJsonFormatError;
}

// Both coordinates are mandatory here, and the arc fields of the target keep their values. An
// index past the end of the array gives null and is reported as a format error.
StatusCode GetJsonSegmentPoint(const Json::Value& contour, Json::ArrayIndex index, BimPolySegment& target) {
    const Json::Value& point = contour[index];
    if (!point.isObject()) {
        VerboseReport("Warning: parameter is not a segment object.");
        return StatusJsonFormatError;
    }
    if (StatusCode status = GetJsonLength(point, "x", target.x, true))
        return status;
    return GetJsonLength(point, "y", target.y, true);
}

StatusCode GetJsonPolygonList(const Json::Value& object, BimPolygonList& target, bool required) {
    target.Clear();
    const Json::Value& list = object[PolygonListKey];
    if (!list.isArray()) {
        // When the list is optional, a value of another kind is treated like a missing one.
        if (!required)
            return StatusOk;
        VerboseReportF("Warning: %s parameter is not a array.", PolygonListKey);
        return StatusJsonFormatError;
    }
    for (Json::ArrayIndex k = 0; k < list.size(); ++k) {
        const Json::Value& points = list[k];
        if (!points.isArray())
            return StatusJsonFormatError;
        BimPolygon contour;
        for (Json::ArrayIndex i = 0; i < points.size(); ++i) {
            BimPolySegment segment;
            if (StatusCode status = GetJsonSegmentPoint(points, i, segment))
                return status;
            contour.Push(segment);
        }
        // A triangle thus needs four points, the last repeating the first. The contour keeps that
        // repeat, which writing a memo relies on to share the vertex id.
        if (!IsClosedContour(contour) || !IsAreaOutline(contour)) {
            VerboseReportF("Warning: %s contour %u is empty, not closed or without three distinct points "
                           "off one line.",
                           PolygonListKey, static_cast<unsigned>(k));
            // Contours accepted before this one stay in the target, so it is complete only when
            // the status is StatusOk.
            return StatusJsonFormatError;
        }
        target.Push(std::move(contour));
    }
    return StatusOk;
}

} // namespace Bim
