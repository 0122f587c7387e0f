// The selection as the host hands it out.
#ifndef APIDEFS_SELECTION_H
#define APIDEFS_SELECTION_H

#include "APIdefs_Base.h"

// The numbers have gaps, so they cannot serve as indexes into an array without a mapping.
enum API_NeigID : Int32 {
    APINeig_None = 0,
    APINeig_Wall = 1,
    APINeig_WallOn = 2,
    APINeig_Colu = 10,
    APINeig_Beam = 15,
    APINeig_Wind = 20,
    APINeig_WindHole = 21,
    APINeig_Door = 30,
    APINeig_DoorHole = 31,
    APINeig_Symb = 40,
    APINeig_SymbHot = 41,
    APINeig_Light = 50,
    APINeig_Ceil = 60,
    APINeig_Roof = 70,
    APINeig_Shell = 80
};

// Has no default values; zero-filling it gives neigID APINeig_None.
struct API_Neig {
    API_NeigID neigID;
    API_Guid guid;
    Int32 inIndex;
};

enum API_SelTypeID : Int32 { API_SelEmpty = 0, API_SelElems = 1, API_MarqueePoly = 2 };

// Zero is a real answer here, so a zero-filled variable reads as API_InsidePartially and not as
// unset.
enum API_SelRelativePosID : Int32 {
    API_InsidePartially = 0,
    API_InsideEntirely = 1,
    API_OutsidePartially = 2
};

// coords is a handle, so a point is reached through two dereferences.
struct API_Region {
    API_Coord** coords;
    Int32 nCoords;
};

struct API_SelectionInfo {
    API_SelTypeID typeID;
    Int32 sel_nElem;
    Int32 sel_nElemEdit;
    API_Region marquee;
};

#endif
