// Element records of the ARCHICAD API.
#ifndef APIDEFS_ELEMENTS_H
#define APIDEFS_ELEMENTS_H

#include "APIdefs_Base.h"

enum API_ElemTypeID : Int32 {
    API_ZombieElemID = 0,
    API_WallID = 1,
    API_ColumnID = 2,
    API_BeamID = 3,
    API_WindowID = 4,
    API_DoorID = 5,
    API_ObjectID = 6,
    API_LampID = 7,
    API_SlabID = 8,
    API_RoofID = 9,
    API_MeshID = 10,
    API_ShellID = 43,
    API_LastElemType = 64
};

enum API_ElemVariationID : Int32 { APIVarId_Generic = 0 };

struct API_Elem_Head {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
    API_Guid guid;
    short floorInd;
    API_AttributeIndex layer;
    UInt32 modiStamp;
    API_Guid groupGuid;
    bool hasMemo;
};

// One record for every element kind; each kind's record starts with the head.
union API_Element {
    API_Elem_Head header;
    char reserved[2048];
};

struct API_ElementUserData {
    Int16 dataVersion;
    UInt16 platformSign;
    GSFlags flags;
    GSHandle dataHdl;
};

constexpr UInt16 GS_WIN_PLATFORM_SIGN = 0x5757; // 'WW'

struct API_ToolBoxItem {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
};

enum API_NotifyElementID : Int32 {
    APINotifyElement_New = 1,
    APINotifyElement_Copy = 2,
    APINotifyElement_Change = 3,
    APINotifyElement_Edit = 4,
    APINotifyElement_Delete = 5,
    APINotifyElement_Undo = 6,
    APINotifyElement_Redo = 7,
    APINotifyElement_ClassificationChange = 8,
    APINotifyElement_PropertyValueChange = 9
};

struct API_NotifyElementType {
    API_NotifyElementID notifID;
    API_Elem_Head elemHead;
};

using APIElementEventHandlerProc = GSErrCode(const API_NotifyElementType* elemType);

#endif
