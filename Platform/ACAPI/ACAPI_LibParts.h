// Library-part records and calls of the ARCHICAD API.
#ifndef ACAPI_LIBPARTS_H
#define ACAPI_LIBPARTS_H

#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"
#include "APIdefs_LibParts.h"
#include "APIdefs_Memo.h"
#include "Location.hpp"

enum API_LibTypeID : Int32 { APILib_ObjectID = 1, APILib_WindowID = 2, APILib_DoorID = 3, APILib_LampID = 4 };

struct API_LibPart {
    API_LibTypeID typeID;
    Int32 index;
    GS::uchar_t docu_UName[256];
    GS::uchar_t file_UName[256];
    // Given by the host; the caller deletes it.
    IO::Location* location;
    char ownUnID[128];
    char parentUnID[128];
};

// Finds a part by its name or by its own unique id.
GSErrCode ACAPI_LibPart_Search(API_LibPart* ancestor, bool createIfMissing, bool onlyPlaceable = false);
GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart);
// The part's default parameters as a handle of records that the caller releases.
GSErrCode ACAPI_LibPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum,
                                  API_AddParType*** addPars);

// Releases a handle of parameter records with the value blocks of its arrays.
GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** addPars);

// Tool defaults.
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo);
GSErrCode ACAPI_Element_ChangeDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask);
// Changes the fields set in the mask and the memo parts of the memo mask.
GSErrCode ACAPI_Element_Change(API_Element* element, const API_Element* mask, const API_ElementMemo* memo,
                               UInt64 memoMask, bool withdel);

constexpr UInt64 APIMemoMask_AddPars = 0x0000000000000004;

#endif
