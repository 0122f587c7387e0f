// Element records of the ARCHICAD API.
#ifndef APIDEFS_ELEMENTS_H
#define APIDEFS_ELEMENTS_H

#include "APIdefs_Base.h"

#include <cstring>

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

// Door and window share the opening base.
struct API_OpeningBaseType {
    UInt8 switchesBeforeWidth[4];
    double width;
    double height;
    bool reflected;
    bool oSide;
    bool refSide;
    Int32 wallCutUsing;
    double revealDepthFromSide;
    double revealDepthOffset;
    UInt8 extraFlag;
    Int32 libInd;
};

struct API_WindowType {
    API_Elem_Head head;
    API_OpeningBaseType openingBase;
    API_Guid owner;
    double objLoc;
    double lower;
};

struct API_DoorType {
    API_Elem_Head head;
    API_OpeningBaseType openingBase;
    API_Guid owner;
    double objLoc;
    double lower;
};

// Objects and lamps.
struct API_ObjectType {
    API_Elem_Head head;
    API_Coord pos;
    double level;
    double angle;
    UInt8 switchesBeforeMirror[3];
    bool reflected;
    UInt8 switchesAfterMirror[2];
    double xRatio;
    double yRatio;
    UInt8 switchBeforeLibInd;
    Int32 libInd;
};

using API_LampType = API_ObjectType;

// One record for every element kind; each kind's record starts with the head.
union API_Element {
    API_Elem_Head header;
    API_WindowType window;
    API_DoorType door;
    API_ObjectType object;
    API_LampType lamp;
    char reserved[2048];
};

// A change mask is an element record whose set bytes mark the fields to change.
#define ACAPI_ELEMENT_MASK_CLEAR(mask) std::memset(&(mask), 0, sizeof(API_Element))
#define ACAPI_ELEMENT_MASK_SET(mask, type, field)                                                            \
    std::memset(&reinterpret_cast<type&>(mask).field, 0xFF, sizeof(reinterpret_cast<type&>(mask).field))
#define ACAPI_ELEMENT_MASK_CHECK(mask, type, field)                                                          \
    (reinterpret_cast<const unsigned char*>(&reinterpret_cast<const type&>(mask).field)[0] != 0)

// Element-list filters.
constexpr UInt32 APIFilt_IsEditable = 0x00000001;
constexpr UInt32 APIFilt_OnVisLayer = 0x00000002;
constexpr UInt32 APIFilt_IsInStructureDisplay = 0x10000000;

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
