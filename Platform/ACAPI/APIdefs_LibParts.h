// Library-part parameter records of the ARCHICAD API.
#ifndef APIDEFS_LIBPARTS_H
#define APIDEFS_LIBPARTS_H

#include "APIdefs_Base.h"

enum API_AddParID : Int32 {
    APIParT_Integer = 1,
    APIParT_Length = 2,
    APIParT_Angle = 3,
    APIParT_RealNum = 4,
    APIParT_LightSw = 5,
    APIParT_ColRGB = 6,
    APIParT_Intens = 7,
    APIParT_LineTyp = 8,
    APIParT_Mater = 9,
    APIParT_FillPat = 10,
    APIParT_PenCol = 11,
    APIParT_CString = 12,
    APIParT_Boolean = 13,
    APIParT_Separator = 14,
    APIParT_Title = 15,
    APIParT_BuildingMaterial = 16,
    APIParT_Profile = 17
};

// Array marker of a parameter.
constexpr Int16 API_ParSimple = 0;
constexpr Int16 API_ParArray = 2;

constexpr size_t API_NameLen = 32;
constexpr size_t API_UAddParStrLen = 256;
constexpr size_t API_UAddParDescLen = 128;

// One GDL parameter. A simple value is the double or the text; an array is a
// handle of dim1 x dim2 doubles row after row, or of as many NUL-terminated
// UTF-16 texts one after another.
struct API_AddParType {
    API_AddParID typeID;
    Int16 typeMod;
    char name[API_NameLen];
    GS::uchar_t uDescname[API_UAddParDescLen];
    Int32 dim1;
    Int32 dim2;
    union {
        double real;
        GS::uchar_t uStr[API_UAddParStrLen];
        GSHandle array;
    } value;
};

#endif
