// Attribute records of the ARCHICAD API: pens, layers, line types, fills,
// surfaces, building materials and composites, and their definitions.
#ifndef APIDEFS_ATTRIBUTES_H
#define APIDEFS_ATTRIBUTES_H

#include "APIdefs_Base.h"

namespace IO {
class Location;
}

enum API_AttrTypeID : Int32 {
    API_ZombieAttrID = 0,
    API_PenID = 1,
    API_LayerID = 2,
    API_LinetypeID = 3,
    API_FilltypeID = 4,
    API_CompWallID = 5,
    API_MaterialID = 6,
    API_BuildingMaterialID = 7,
    API_LastAttributeID = 7
};

// Every attribute starts with this head. The name is the text uniStringNamePtr
// points to, or, when that is absent or empty, the 8-bit name. Reading by name:
// index 0.
struct API_Attr_Head {
    API_AttrTypeID typeID;
    API_AttributeIndex index;
    Int16 flags;
    char name[256];
    API_Guid guid;
    GS::UniString* uniStringNamePtr;
};

struct API_PenType {
    API_Attr_Head head;
    API_RGBColor rgb;
};

struct API_LayerType {
    API_Attr_Head head;
    Int32 conClassId;
};

enum API_LtypTypeID : Int32 { APILine_SolidLine = 0, APILine_DashedLine = 1 };

struct API_LinetypeType {
    API_Attr_Head head;
    API_LtypTypeID type;
    double period;
    Int16 nItems;
};

enum API_FillSubtype : Int32 {
    APIFill_Vector = 0,
    APIFill_Symbol = 1,
    APIFill_Solid = 2,
    APIFill_Empty = 3,
    APIFill_LinearGradient = 4,
    APIFill_RadialGradient = 5,
    APIFill_Image = 6
};

struct API_FilltypeType {
    API_Attr_Head head;
    API_FillSubtype subType;
    UInt8 bitPat[8];
    double hXSpac;
    double hYSpac;
    double hAngle;
    Int32 hotLines;
    double percent;
};

// A surface.
struct API_MaterialType {
    API_Attr_Head head;
    Int16 ambientPc;
    Int16 diffusePc;
    Int16 specularPc;
    Int16 transpPc;
    Int16 shine;
    Int16 transpAtt;
    Int16 emissionAtt;
    API_RGBColor surfaceRGB;
    API_RGBColor specularRGB;
    API_RGBColor emissionRGB;
    Int16 ifill;
    Int16 fillCol;
    // Given by the host on reading when the surface has a texture; the caller deletes it.
    IO::Location* textureLoc;
};

// The texts beside the name travel through pointers, as the name does.
struct API_BuildingMaterialType {
    API_Attr_Head head;
    GS::UniString* id;
    GS::UniString* manufacturer;
    GS::UniString* description;
    Int32 connPriority;
    Int16 cutFill;
    Int16 cutFillPen;
    Int16 cutFillBackgroundPen;
    Int16 cutSurface;
    Int32 cutFillOrientation;
    double thermalConductivity;
    double density;
    double heatCapacity;
    double embodiedEnergy;
    double embodiedCarbon;
    bool showUncutLines;
};

// Usage bits of a composite in its head's flags.
constexpr Int16 APICWall_ForWall = 0x1;
constexpr Int16 APICWall_ForSlab = 0x2;
constexpr Int16 APICWall_ForRoof = 0x4;
constexpr Int16 APICWall_ForShell = 0x8;

struct API_CompWallType {
    API_Attr_Head head;
    double totalThick;
    Int16 nComps;
};

union API_Attribute {
    API_Attr_Head header;
    API_PenType pen;
    API_LayerType layer;
    API_LinetypeType linetype;
    API_FilltypeType filltype;
    API_MaterialType material;
    API_BuildingMaterialType buildingMaterial;
    API_CompWallType compWall;
};

struct API_LinetypeItem {
    double lFreq;
    double lPeriod;
};

struct API_FillLine {
    double lFreq;
    double lDir;
    double lOffsetLine;
    API_Coord lOffset;
    Int16 lPartNumb;
};

// Definitions of line types (dash items) and fills (hatch lines), in host handles.
struct API_AttributeDef {
    API_LinetypeItem** ltype_dashItems;
    API_FillLine** fill_lineItems;
    double** fill_lineLength;
};

// Flag bits of a composite's skin.
constexpr Int16 APICWallComp_Core = 0x0002;
constexpr Int16 APICWallComp_Finish = 0x0020;

struct API_CWallComponent {
    API_AttributeIndex buildingMaterial;
    Int16 framePen;
    Int16 flagBits;
    double fillThick;
};

struct API_CWallLineComponent {
    API_AttributeIndex ltypeInd;
    Int16 linePen;
};

// A composite's skins and its skin count + 1 separator lines, in host handles.
struct API_AttributeDefExt {
    API_CWallComponent** cwall_compItems;
    API_CWallLineComponent** cwall_compLItems;
};

#endif
