// GDL parameter records of an element's memo or of a library part.
#ifndef GDLPARAMMEMO_HPP
#define GDLPARAMMEMO_HPP

#include "ACAPinc.h"
#include "BM.hpp"

// The memo parts that hold an element's GDL parameters, per host version.
#if AC_VERSION >= 23
constexpr UInt64 GdlParamsMemoMask = 0x3FFFFFFFBFFFFFFFULL;
#elif AC_VERSION >= 22
constexpr UInt64 GdlParamsMemoMask = 0x07FFFFFFBFFFFFFFULL;
#else
constexpr UInt64 GdlParamsMemoMask = 0x007FFFFFBFFFFFFFULL;
#endif

// Count = handle size / record size.
inline Int32 GdlParamCount(API_AddParType** params) {
    return params == nullptr ? 0
                             : BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(params)) /
                                   static_cast<Int32>(sizeof(API_AddParType));
}

#endif
