// Plan geometry of the building model: points, polygon lists, their memo and
// JSON forms.
#ifndef BIMPOLYGON_HPP
#define BIMPOLYGON_HPP

#include "Core/StatusCode.hpp"

#include "ACAPinc.h"
#include "Array.hpp"

#include <json/json.h>

namespace Bim {

// One vertex of a contour and the edge that leaves it.
struct BimPolySegment {
    double x = 0.0;
    double y = 0.0;
    bool isArc = false;
    // Radians, sign included; meaningful only when isArc.
    double arcAngle = 0.0;
};

// A contour ends with a repeat of its first vertex.
using BimPolygon = GS::Array<BimPolySegment>;
// The first contour is the outline, the others its holes.
using BimPolygonList = GS::Array<BimPolygon>;

GSErrCode PolygonListFromMemo(const API_Guid& element, const API_Polygon& header, BimPolygonList& target);
// The same read of the outline's memo, its answer checked and let go.
GSErrCode CheckPolygonMemo(const API_Guid& element);
// Every vertex is stored relative to the origin.
GSErrCode PolygonListFromMemoAt(const API_Guid& element, const API_Polygon& header, BimPolygonList& target,
                                const API_Coord& origin);
// The caller puts the counts into the element's polygon header and releases the memo.
GSErrCode MemoFromPolygonList(const BimPolygonList& polygons, Int32& nCoords, Int32& nArcs, Int32& nSubPolys,
                              API_ElementMemo& memo);

// The outline rule of every polygon the add-on places: at least three
// distinct points, not all on one line. A last point equal to the first only
// closes the outline and does not count.
bool IsAreaOutline(const BimPolygon& contour);
bool IsAreaOutline(const GS::Array<API_Coord>& outline);
// Leaves out a last point equal to the first.
void DropClosingPoint(GS::Array<API_Coord>& outline);

bool IsSameSegment(const BimPolySegment& a, const BimPolySegment& b);
bool IsSamePolygonList(const BimPolygonList& a, const BimPolygonList& b);

Json::Value Coord2ToJson(const API_Coord& point);
Json::Value Coord3ToJson(const API_Coord3D& point);
Json::Value PolygonsToJson(const BimPolygonList& polygons);

StatusCode GetJsonCoordAt(const Json::Value& points, Json::ArrayIndex index, API_Coord& target,
                          bool required);
StatusCode GetJsonCoord(const Json::Value& points, const Json::ArrayIndex& index, API_Coord& target,
                        bool required);
StatusCode GetJsonLocation(const Json::Value& object, API_Coord3D& target, bool required);
StatusCode GetJsonSegmentPoint(const Json::Value& contour, Json::ArrayIndex index, BimPolySegment& target);
StatusCode GetJsonPolygonList(const Json::Value& object, BimPolygonList& target, bool required);

} // namespace Bim

#endif
