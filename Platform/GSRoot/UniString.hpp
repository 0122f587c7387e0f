// UTF-16 text of the host platform with its character-code conversions.
#ifndef UNISTRING_HPP
#define UNISTRING_HPP

#include "GSRoot.hpp"

#include <functional>
#include <string>

namespace GS {

class UniString {
public:
    // Narrow text held for the caller; valid while the holder lives.
    class CStr {
    public:
        explicit CStr(std::string text) : text(std::move(text)) {}
        const char* Get() const { return text.c_str(); }
        USize GetLength() const { return static_cast<USize>(text.size()); }
        const std::string& Str() const& { return text; }
        // A holder about to go hands its text over instead of a copy.
        std::string Str() && { return std::move(text); }

    private:
        std::string text;
    };

    UniString() = default;
    UniString(const char* text, GSCharCode charCode = CC_Default);
    UniString(const char* text, USize byteCount, GSCharCode charCode);
    UniString(const uchar_t* text);
    explicit UniString(std::u16string text) : units(std::move(text)) {}

    // Strict conversion: false for bytes that are not valid in the character code.
    static bool TryFrom(const char* text, USize byteCount, GSCharCode charCode, UniString& result);

    CStr ToCStr(GSCharCode charCode = CC_Default) const;
    // Strict conversion: false when a character has no form in the character code.
    bool TryToCStr(GSCharCode charCode, std::string& result) const;
    const uchar_t* ToUStr() const { return units.c_str(); }
    const std::u16string& ToU16() const { return units; }

    USize GetLength() const { return static_cast<USize>(units.size()); }
    bool IsEmpty() const { return units.empty(); }
    void Clear() { units.clear(); }

    uchar_t operator[](UIndex index) const;

    UniString& operator+=(const UniString& other);
    UniString& Append(const UniString& other) { return *this += other; }
    friend UniString operator+(const UniString& a, const UniString& b);

    bool operator==(const UniString& other) const { return units == other.units; }
    bool operator!=(const UniString& other) const { return units != other.units; }
    bool operator<(const UniString& other) const { return units < other.units; }
    bool IsEqual(const UniString& other, CaseComparison mode = CaseSensitive) const;

    bool Contains(const UniString& part, CaseComparison mode = CaseSensitive) const;
    bool BeginsWith(const UniString& part) const;
    bool EndsWith(const UniString& part) const;
    // Position of the first or last occurrence, or MaxUIndex.
    UIndex FindFirst(uchar_t ch) const;
    UIndex FindLast(uchar_t ch) const;
    UniString GetSubstring(UIndex from, USize count) const;
    UniString GetSuffix(USize count) const;
    UniString GetPrefix(USize count) const;
    void DeleteLast(USize count = 1);
    void Trim();

    size_t GenerateHashValue() const;

    static constexpr UIndex MaxUIndex = 0xFFFFFFFF;

private:
    std::u16string units;
};

// Code-page helpers shared by the platform's conversions.
std::u16string DecodeText(const char* text, USize byteCount, GSCharCode charCode, bool* ok = nullptr);
std::string EncodeText(const std::u16string& text, GSCharCode charCode, bool* ok = nullptr);

} // namespace GS

template <> struct std::hash<GS::UniString> {
    size_t operator()(const GS::UniString& s) const { return std::hash<std::u16string>()(s.ToU16()); }
};

#endif
