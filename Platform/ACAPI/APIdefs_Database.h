// Database and window selectors of the ARCHICAD API.
#ifndef APIDEFS_DATABASE_H
#define APIDEFS_DATABASE_H

#include "APIdefs_Base.h"

enum API_DatabaseID : Int32 {
    APIDb_GetOffsetID = APIFourCC("GOFS"),
    APIDb_GetOwnWindowsID = APIFourCC("GWID"),
    APIDb_NewWindowID = APIFourCC("NWIN"),
    APIDb_ResetCurrentWindowID = APIFourCC("RWIN"),
    APIDb_GetCurrentDatabaseID = APIFourCC("GDAT"),
    APIDb_ChangeCurrentDatabaseID = APIFourCC("CDAT"),
    APIDb_AddTextWindowContentID = APIFourCC("ATEX"),
    APIDb_GetStoryInfoID = APIFourCC("GSTO"),
    APIDb_ChangeStoryID = APIFourCC("CSTO")
};

enum API_WindowTypeID : Int32 {
    APIWind_PlanID = 1,
    APIWind_SectionID = 2,
    APIWind_3DModelID = 3,
    APIWind_LayoutID = 4,
    APIWind_DrawingID = 5,
    APIWind_DetailID = 6,
    APIWind_MyTextID = 7,
    APIWind_MyDrawID = 8
};

enum API_DatabaseTypeID : Int32 { APIWind_FloorPlanDatabase = 1 };

// Identity of a window or database: the 21 host names text windows by a slot
// number, later hosts by a GUID.
struct API_WindowInfo {
    API_WindowTypeID typeID;
    Int32 index;
    API_Guid databaseUnId;
};

struct API_DatabaseInfo {
    API_DatabaseTypeID typeID;
    Int32 index;
    API_Guid databaseUnId;
};

struct API_NewWindowPars {
    API_WindowTypeID typeID;
#if AC_VERSION >= 22
    API_Guid userRefId;
#else
    Int32 userRefCon;
#endif
    GS::uchar_t wTitle[256];
    GS::uchar_t wFile[256];
};

#endif
