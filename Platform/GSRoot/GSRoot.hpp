// Basic types of the host platform's root module.
#ifndef GSROOT_HPP
#define GSROOT_HPP

#include <cstddef>
#include <cstdint>

using Int8 = int8_t;
using UInt8 = uint8_t;
using Int16 = int16_t;
using UInt16 = uint16_t;
using Int32 = int32_t;
using UInt32 = uint32_t;
using Int64 = int64_t;
using UInt64 = uint64_t;
using USize = UInt32;
using UIndex = UInt32;
using GSErrCode = Int32;
using GSPtr = char*;
using GSHandle = char**;
using GSConstPtr = const char*;
using GSType = UInt32;
using GSFlags = UInt32;
using GSIntPtr = intptr_t;

constexpr GSErrCode NoError = 0;

// Error codes of the platform modules themselves (not ARCHICAD API codes).
constexpr GSErrCode ErrParam = static_cast<GSErrCode>(0x81000002);
constexpr GSErrCode ErrMemoryFull = static_cast<GSErrCode>(0x81000003);
constexpr GSErrCode ErrNilHandle = static_cast<GSErrCode>(0x81000004);

namespace GS {
using uchar_t = char16_t;
enum CaseComparison { CaseSensitive = 0, CaseInsensitive = 1 };
} // namespace GS

// Character codes of the text conversions: 0 and 1 are the system's Western
// single-byte code page, 99 is UTF-8.
enum GSCharCode : Int32 { CC_Default = 0, CC_WestEuropean = 1, CC_UTF8 = 99 };

#endif
