// Owns an element memo and gives its handles back to the host on every path.
#ifndef ELEMENTMEMOHOLDER_HPP
#define ELEMENTMEMOHOLDER_HPP

#include "ACAPinc.h"
#include "BM.hpp"

#include <cstring>

class ElementMemoHolder {
public:
    ElementMemoHolder() { std::memset(&memo, 0, sizeof(memo)); }
    ~ElementMemoHolder() { ACAPI_DisposeElemMemoHdls(&memo); }
    ElementMemoHolder(const ElementMemoHolder&) = delete;
    ElementMemoHolder& operator=(const ElementMemoHolder&) = delete;

    API_ElementMemo* operator->() { return &memo; }
    API_ElementMemo& Get() { return memo; }

private:
    API_ElementMemo memo;
};

// The memo parts that hold an element's GDL parameters, per host version.
#if AC_VERSION >= 23
constexpr UInt64 GdlParametersMemoMask = 0x3FFFFFFFBFFFFFFFULL;
#elif AC_VERSION >= 22
constexpr UInt64 GdlParametersMemoMask = 0x07FFFFFFBFFFFFFFULL;
#else
constexpr UInt64 GdlParametersMemoMask = 0x007FFFFFBFFFFFFFULL;
#endif

// Parameter records of a memo or of a part: count = handle size / record size.
inline Int32 ParameterCount(API_AddParType** params) {
    return params == nullptr ? 0
                             : BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(params)) /
                                   static_cast<Int32>(sizeof(API_AddParType));
}

#endif
