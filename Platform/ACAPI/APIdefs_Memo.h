// Element memos of the ARCHICAD API: the variable-size parts of an element.
#ifndef APIDEFS_MEMO_H
#define APIDEFS_MEMO_H

#include "APIdefs_Base.h"

// GDL parameter records; defined with the library-part records.
struct API_AddParType;

// One arc edge of a polygon, by the 1-based indexes of its two coordinates.
struct API_PolyArc {
    Int32 begIndex;
    Int32 endIndex;
    double arcAngle;
};

// Counts of an element's polygon; they live in the element's record.
struct API_Polygon {
    Int32 nCoords;
    Int32 nSubPolys;
    Int32 nArcs;
};

// Every part is a handle of the host's memory manager, or none.
struct API_ElementMemo {
    // 1-based; slot 0 unused; each contour ends with a repeat of its first point.
    API_Coord** coords;
    // Slot 0 holds 0, slot k the index of the last coordinate of contour k.
    Int32** pends;
    API_PolyArc** parcs;
    // 1-based, parallel to coords; slot 0 holds the highest id.
    UInt32** vertexIDs;
    API_AddParType** params;
    // A wall's windows and doors, in the order they were placed.
    API_Guid** wallWindows;
    API_Guid** wallDoors;
};

constexpr UInt64 APIMemoMask_Polygon = 0x0000000000000001;
constexpr UInt64 APIMemoMask_WallWindows = 0x0000000000040000;
constexpr UInt64 APIMemoMask_WallDoors = 0x0000000000080000;

#endif
