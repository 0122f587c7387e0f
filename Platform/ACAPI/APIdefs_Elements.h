// Element records of the ARCHICAD API.
#ifndef APIDEFS_ELEMENTS_H
#define APIDEFS_ELEMENTS_H

#include "APIdefs_Base.h"
#include "APIdefs_Memo.h"

#include <cstring>

// Lays out the records through which elements are read, created, changed and reported in events.
// The record of each kind begins with an API_Elem_Head and the API_Element union overlays them, so
// the head can be read through header whatever the kind, and its typeID tells which member is
// valid. A change pairs such a record with a mask of the same layout. Data of variable length,
// such as polygon coordinates, stays outside these records and travels in the element memo.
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
    // The ids have gaps, such as the one from 10 to 43, so a loop up to this value meets numbers
    // that have no name here.
    API_LastElemType = 64
};

enum API_ElemVariationID : Int32 { APIVarId_Generic = 0 };

struct API_Elem_Head {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
    API_Guid guid;
    short floorInd;
    // 16 bits wide up to ARCHICAD 22 and 32 from 23, so the layout of the head depends on the
    // version built for.
    API_AttributeIndex layer;
    UInt32 modiStamp;
    API_Guid groupGuid;
    bool hasMemo;
};

// Structure of walls, slabs, roofs and shells.
enum API_ModelElemStructureType : Int32 {
    // The structure type tells which index of a record counts: buildingMaterial for a basic
    // structure, composite for a composite one.
    API_BasicStructure = 0,
    API_CompositeStructure = 1,
    API_ProfileStructure = 2
};

// A surface that replaces the one of the element's structure when overridden.
struct API_OverriddenAttribute {
    bool overridden;
    API_AttributeIndex attributeIndex;
};

enum API_WallTypeID : Int32 { APIWtyp_Normal = 0, APIWtyp_Trapez = 1, APIWtyp_Poly = 2 };

enum API_WallReferenceLineLocationID : Int32 {
    APIWallRefLine_Outside = 0,
    APIWallRefLine_Center = 1,
    // The core variants are measured on the core skins of a composite, not on its whole thickness.
    APIWallRefLine_Inside = 2,
    APIWallRefLine_CoreOutside = 3,
    APIWallRefLine_CoreCenter = 4,
    APIWallRefLine_CoreInside = 5
};

struct API_WallType {
    API_Elem_Head head;
    API_WallTypeID type;
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex composite;
    // Arc angle of a curved wall; 0 for a straight one.
    double angle;
    double slantAlpha;
    double slantBeta;
    bool flipped;
    API_WallReferenceLineLocationID referenceLineLocation;
    double height;
    double bottomOffset;
    double thickness;
    // The second thickness of an APIWtyp_Trapez wall, which tapers from one end to the other.
    double thickness1;
    double offset;
    UInt8 switchAfterOffset;
    API_Coord begC;
    API_Coord endC;
    API_OverriddenAttribute refMat;
    API_OverriddenAttribute oppMat;
    API_OverriddenAttribute sidMat;
    // The host keeps these as its openings come and go.
    bool hasWindow;
    bool hasDoor;
};

struct API_SlabType {
    API_Elem_Head head;
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex composite;
    double thickness;
    double level;
    // Offset of the slab's reference plane from its level.
    double offsetFromTop;
    UInt8 switchesAfterLevel[2];
    // Holds only the counts of the contour; the coordinates come with the memo, under
    // APIMemoMask_Polygon.
    API_Polygon poly;
    API_OverriddenAttribute topMat;
    API_OverriddenAttribute sideMat;
    API_OverriddenAttribute botMat;
};

// What roofs and shells have in common.
struct API_ShellBaseType {
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex composite;
    API_OverriddenAttribute topMat;
    API_OverriddenAttribute sidMat;
    API_OverriddenAttribute botMat;
    UInt8 switchesAfterBotMat[2];
    double level;
    double thickness;
};

enum API_RoofClassID : Int32 { API_PlaneRoofID = 0, API_PolyRoofID = 1 };

struct API_PlaneRoofData {
    double angle;
    // The pivot line about which the plane slopes.
    API_Coord baseLineBegC;
    API_Coord baseLineEndC;
    API_Polygon poly;
};

struct API_RoofType {
    API_Elem_Head head;
    // Check this before reading planeRoof, which has meaning only for API_PlaneRoofID.
    API_RoofClassID roofClass;
    API_ShellBaseType shellBase;
    API_PlaneRoofData planeRoof;
};

struct API_ShellType {
    API_Elem_Head head;
    API_ShellBaseType shellBase;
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
    // Index of the library part, the value that ACAPI_LibPart_GetParams takes as libInd.
    Int32 libInd;
};

struct API_WindowType {
    API_Elem_Head head;
    API_OpeningBaseType openingBase;
    // GUID of the wall that holds the opening; deleting that wall deletes the opening too.
    API_Guid owner;
    double objLoc;
    double lower;
};

// Matches API_WindowType field for field, so a change to one layout belongs in the other as well.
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
    API_WallType wall;
    API_SlabType slab;
    API_RoofType roof;
    API_ShellType shell;
    API_WindowType window;
    API_DoorType door;
    API_ObjectType object;
    API_LampType lamp;
    // Keeps the union at 2048 bytes or more, however small the records of the single kinds are.
    char reserved[2048];
};

// A change mask is an element record whose set bytes mark the fields to change.
#define ACAPI_ELEMENT_MASK_CLEAR(mask) std::memset(&(mask), 0, sizeof(API_Element))
// The mask has to be a whole API_Element, since it is reinterpreted as the given type. Every byte
// of the field is set, so naming a nested record such as refMat marks its flag and its index
// together.
#define ACAPI_ELEMENT_MASK_SET(mask, type, field)                                                            \
    std::memset(&reinterpret_cast<type&>(mask).field, 0xFF, sizeof(reinterpret_cast<type&>(mask).field))
// Looks at the first byte only, which is enough for a field that was set whole. If only
// refMat.attributeIndex was set, the first byte of refMat belongs to overridden and is still 0, so
// a check of refMat gives false.
#define ACAPI_ELEMENT_MASK_CHECK(mask, type, field)                                                          \
    (reinterpret_cast<const unsigned char*>(&reinterpret_cast<const type&>(mask).field)[0] != 0)

// Element-list filters.
constexpr UInt32 APIFilt_IsEditable = 0x00000001;
// Filter bits combine with a bitwise or: editable elements on visible layers are 0x1 | 0x2 = 0x3.
constexpr UInt32 APIFilt_OnVisLayer = 0x00000002;
constexpr UInt32 APIFilt_IsInStructureDisplay = 0x10000000;

struct API_ElementUserData {
    Int16 dataVersion;
    UInt16 platformSign;
    GSFlags flags;
    GSHandle dataHdl;
};

// Both bytes are 0x57, so the sign reads the same in either byte order.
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
    // Undo and redo arrive as events of their own, so a handler that watches only new, changed and
    // deleted elements misses them.
    APINotifyElement_Undo = 6,
    APINotifyElement_Redo = 7,
    APINotifyElement_ClassificationChange = 8,
    APINotifyElement_PropertyValueChange = 9
};

struct API_NotifyElementType {
    API_NotifyElementID notifID;
    // Only the head comes with the event; the other fields have to be read with ACAPI_Element_Get.
    API_Elem_Head elemHead;
};

using APIElementEventHandlerProc = GSErrCode(const API_NotifyElementType* elemType);

#endif
