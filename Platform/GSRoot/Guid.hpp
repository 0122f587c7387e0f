// GUID of the platform: the Windows byte layout, text of 36 characters.
#ifndef GSGUID_HPP
#define GSGUID_HPP

#include "GSRoot.hpp"
#include "UniString.hpp"

#include <functional>

namespace GS {

class Guid {
public:
    // Error of ConvertFromString for a text that is no GUID.
    static constexpr GSErrCode InvalidString = static_cast<GSErrCode>(0x81000101);

    Guid() = default;
    explicit Guid(const char* text) { ConvertFromString(text); }

    // Reads the 36-character form and the braced 38-character form; the GUID
    // stays unchanged on an error.
    GSErrCode ConvertFromString(const char* text);
    UniString ToUniString() const;

    void Generate();
    void Clear() { *this = Guid(); }
    bool IsNull() const;

    bool operator==(const Guid& other) const;
    bool operator!=(const Guid& other) const { return !(*this == other); }
    bool operator<(const Guid& other) const;

    size_t GenerateHashValue() const;

    // The generator is seedable so that simulated runs are repeatable.
    static void SeedGenerator(UInt64 seed);

    UInt32 data1 = 0;
    UInt16 data2 = 0;
    UInt16 data3 = 0;
    UInt8 data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

static_assert(sizeof(Guid) == 16, "GUID layout");

extern const Guid NULLGuid;

} // namespace GS

template <> struct std::hash<GS::Guid> {
    size_t operator()(const GS::Guid& g) const { return g.GenerateHashValue(); }
};

#endif
