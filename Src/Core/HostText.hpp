// Texts in the host's fixed fields: UTF-16 units or UTF-8 bytes up to a NUL
// or the field's end. A text longer than its field is cut before a whole
// character, never inside a surrogate pair or a multi-byte sequence, so the
// field never holds half a character.
#ifndef HOSTTEXT_HPP
#define HOSTTEXT_HPP

#include "UniString.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

// The longest prefix of at most `limit` units that ends on a whole character.
inline size_t WholeUtf16Prefix(const GS::uchar_t* units, size_t length, size_t limit) {
    if (length <= limit)
        return length;
    // A high surrogate right before the cut would lose its low half.
    if (limit > 0 && units[limit - 1] >= 0xD800 && units[limit - 1] <= 0xDBFF)
        return limit - 1;
    return limit;
}

// The longest prefix of at most `limit` bytes that ends on a whole character.
inline size_t WholeUtf8Prefix(const char* bytes, size_t length, size_t limit) {
    if (length <= limit)
        return length;
    size_t cut = limit;
    // Step back over continuation bytes to the lead byte of the cut character;
    // a character has at most three, so a longer run is no character to keep whole.
    while (cut > 0 && limit - cut < 3 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80 ? limit : cut;
}

// Copies what fits before the terminating zero; the rest of the field is zeroed.
template <size_t N> void CopyToHostField(const GS::UniString& text, GS::uchar_t (&field)[N]) {
    static_assert(N > 0, "a field holds at least its terminating zero");
    size_t count = WholeUtf16Prefix(text.ToUStr(), text.GetLength(), N - 1);
    std::copy_n(text.ToUStr(), count, field);
    std::fill(field + count, field + N, GS::uchar_t(0));
}

template <size_t N> void CopyToHostField(const std::string& utf8, char (&field)[N]) {
    static_assert(N > 0, "a field holds at least its terminating zero");
    size_t length = std::min(utf8.size(), std::strlen(utf8.c_str()));
    size_t count = WholeUtf8Prefix(utf8.c_str(), length, N - 1);
    std::memcpy(field, utf8.data(), count);
    std::fill(field + count, field + N, '\0');
}

// The text of a field, up to its NUL or the field's end.
template <size_t N> GS::UniString HostFieldText(const GS::uchar_t (&field)[N]) {
    size_t length = 0;
    while (length < N && field[length] != 0)
        ++length;
    return GS::UniString(std::u16string(field, length));
}

#endif
