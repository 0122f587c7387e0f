// Base records of the ARCHICAD API.
#ifndef APIDEFS_BASE_H
#define APIDEFS_BASE_H

#include "APIdefs_Errors.h"
#include "GSRoot.hpp"
#include "Guid.hpp"
#include "UniString.hpp"

#include <cstring>
#include <functional>

// Byte-for-byte the layout of GS::Guid.
struct API_Guid {
    UInt32 time_low;
    UInt16 time_mid;
    UInt16 time_hi_and_version;
    UInt8 clock_seq_hi_and_reserved;
    UInt8 clock_seq_low;
    UInt8 node[6];

    bool operator==(const API_Guid& other) const { return std::memcmp(this, &other, sizeof(API_Guid)) == 0; }
    bool operator!=(const API_Guid& other) const { return !(*this == other); }
};
static_assert(sizeof(API_Guid) == 16, "API_Guid layout");

inline const API_Guid& GSGuid2APIGuid(const GS::Guid& guid) {
    return reinterpret_cast<const API_Guid&>(guid);
}
inline const GS::Guid& APIGuid2GSGuid(const API_Guid& guid) {
    return reinterpret_cast<const GS::Guid&>(guid);
}
inline GS::UniString APIGuidToString(const API_Guid& guid) {
    return APIGuid2GSGuid(guid).ToUniString();
}
inline API_Guid APIGuidFromString(const char* text) {
    return GSGuid2APIGuid(GS::Guid(text));
}

constexpr API_Guid APINULLGuid = {0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};

template <> struct std::hash<API_Guid> {
    size_t operator()(const API_Guid& g) const { return APIGuid2GSGuid(g).GenerateHashValue(); }
};

struct API_Coord {
    double x;
    double y;
};

struct API_RGBColor {
    double f_red;
    double f_green;
    double f_blue;
};

struct API_Coord3D {
    double x;
    double y;
    double z;
};

// Attribute indexes are 16-bit up to ARCHICAD 22 and 32-bit from ARCHICAD 23.
#if AC_VERSION >= 23
using API_AttributeIndex = Int32;
#else
using API_AttributeIndex = Int16;
#endif

// Four-character selector codes.
constexpr Int32 APIFourCC(const char (&code)[5]) {
    return (Int32(UInt8(code[0])) << 24) | (Int32(UInt8(code[1])) << 16) | (Int32(UInt8(code[2])) << 8) |
           Int32(UInt8(code[3]));
}

// Resource module of an add-on, as the host hands it out.
using GSResModule = Int32;

#endif
