/*
 * Implements a string of UTF-16 units and its conversion to and from UTF-8 and Windows-1252. Byte
 * texts enter through DecodeText and leave through EncodeText; both copy the leading 7-bit run
 * directly and convert the rest unit by unit. Invalid input does not stop a conversion: a
 * substitute is written and a flag cleared, which the Try functions turn into a refusal while the
 * constructors and ToCStr ignore it. Lengths and positions count UTF-16 units, so a character
 * beyond U+FFFF counts as two.
 */
#include "UniString.hpp"
#include "GSException.hpp"

#include <algorithm>
#include <cstring>

namespace GS {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five undefined bytes.
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0};

// The length of the leading run of 7-bit bytes, which every code page here reads alike.
size_t AsciiPrefix(const unsigned char* s, size_t n) {
    size_t i = 0;
    while (i < n && s[i] < 0x80)
        ++i;
    return i;
}

// The run of 7-bit bytes or units copied over one for one.
template <class Target, class Source> void WidenOrNarrow(Target& out, const Source* source, size_t count) {
    // This sets the length of the whole target, so it must run before anything is appended.
    // Capacity reserved earlier is kept.
    out.resize(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<typename Target::value_type>(source[i]);
}

size_t AsciiPrefix(const std::u16string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] < 0x80)
        ++i;
    return i;
}

// Returns false if any part was malformed, but still fills the output, with U+FFFD in place of
// what could not be read.
bool DecodeUtf8(const unsigned char* s, size_t n, std::u16string& out) {
    // No more units than bytes; most texts are 7-bit throughout.
    out.reserve(n);
    size_t i = AsciiPrefix(s, n);
    WidenOrNarrow(out, s, i);
    bool ok = true;
    while (i < n) {
        // The high bits of the lead byte tell how many bytes the character takes; the masks keep
        // its payload bits.
        unsigned c = s[i];
        unsigned cp = 0;
        size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            // A stray continuation byte or one from 0xF8 up can't start a character; it is
            // replaced and skipped alone.
            out.push_back(0xFFFD);
            ok = false;
            ++i;
            continue;
        }
        // A character cut off by the end of the text gives one U+FFFD for all that remains, and
        // decoding ends there. The test also keeps the loop below from reading past the buffer.
        if (i + len > n) {
            out.push_back(0xFFFD);
            ok = false;
            break;
        }
        bool bad = false;
        for (size_t k = 1; k < len; ++k) {
            unsigned cc = s[i + k];
            if ((cc & 0xC0) != 0x80) {
                bad = true;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and then
            // 0x20AC, the euro sign.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point allowed for each length, so that overlong forms are refused: C0
        // 80 yields 0, which is below 0x80. The test below also refuses surrogates and values
        // beyond U+10FFFF.
        static const unsigned kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (bad || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ok = false;
            // Moves on by one byte and not by len, so valid text after a bad lead byte survives:
            // E2 41 42 gives U+FFFD, 'A', 'B'.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
            // upper bits 0x3D give D83D and lower bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return ok;
}

// Expects a valid code point; surrogates are not checked here, so EncodeText joins or replaces
// them first. As an example, U+00E9 takes two bytes, C3 A9.
void AppendUtf8(unsigned cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Folds A to Z and the Latin-1 capitals 0xC0 to 0xDE, leaving out the multiplication sign 0xD7.
// Other letters, such as Greek or Cyrillic, stay as they are, so caseless comparison still tells
// their cases apart.
char16_t ToLowerUnit(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 32);
    return c;
}

} // namespace

// Any code other than CC_UTF8 is read as Windows-1252. The ok pointer may be null when the caller
// doesn't need to know about substitutions.
std::u16string DecodeText(const char* text, USize byteCount, GSCharCode charCode, bool* ok) {
    std::u16string out;
    bool good = true;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (text == nullptr) {
        // With a count of zero the loops below never read the null pointer.
        byteCount = 0;
    }
    if (charCode == CC_UTF8) {
        good = DecodeUtf8(s, byteCount, out);
    } else {
        out.reserve(byteCount);
        const size_t ascii = AsciiPrefix(s, byteCount);
        WidenOrNarrow(out, s, ascii);
        for (USize i = static_cast<USize>(ascii); i < byteCount; ++i) {
            unsigned char c = s[i];
            if (c >= 0x80 && c <= 0x9F) {
                char16_t u = kCp1252High[c - 0x80];
                if (u == 0) {
                    // An undefined byte such as 0x81 is kept as the unit of the same value, and
                    // the result is reported as not good.
                    good = false;
                    u = c;
                }
                out.push_back(u);
            } else {
                // From 0xA0 up the code page agrees with the first 256 Unicode values, so the byte
                // is the unit.
                out.push_back(c);
            }
        }
    }
    if (ok)
        *ok = good;
    return out;
}

std::string EncodeText(const std::u16string& text, GSCharCode charCode, bool* ok) {
    std::string out;
    bool good = true;
    const size_t ascii = AsciiPrefix(text);
    out.reserve(text.size());
    WidenOrNarrow(out, text.data(), ascii);
    if (charCode == CC_UTF8) {
        // The 7-bit prefix has been written already, so the loop starts behind it.
        for (size_t i = ascii; i < text.size(); ++i) {
            unsigned u = text[i];
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                // Joins a surrogate pair again: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The extra step of i then skips the second half.
                unsigned cp = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                AppendUtf8(cp, out);
                ++i;
            } else if (u >= 0xD800 && u <= 0xDFFF) {
                // Half a pair standing alone has no UTF-8 form and is written as U+FFFD.
                good = false;
                AppendUtf8(0xFFFD, out);
            } else {
                AppendUtf8(u, out);
            }
        }
    } else {
        for (size_t i = ascii; i < text.size(); ++i) {
            const char16_t u = text[i];
            if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
                out.push_back(static_cast<char>(u));
                continue;
            }
            const char16_t* hit = std::find(std::begin(kCp1252High), std::end(kCp1252High), u);
            if (u != 0 && hit != std::end(kCp1252High)) {
                // The place in the table gives the byte: U+2122 stands at index 25, so it becomes
                // 0x80 + 25 = 0x99.
                out.push_back(static_cast<char>(0x80 + (hit - std::begin(kCp1252High))));
            } else {
                good = false;
                // The loop goes by units, so a character stored as a surrogate pair leaves two
                // question marks.
                out.push_back('?');
            }
        }
    }
    if (ok)
        *ok = good;
    return out;
}

UniString::UniString(const char* text, GSCharCode charCode)
    : units(DecodeText(text, text ? static_cast<USize>(std::strlen(text)) : 0, charCode)) {}

UniString::UniString(const char* text, USize byteCount, GSCharCode charCode)
    : units(DecodeText(text, byteCount, charCode)) {}

UniString::UniString(const uchar_t* text) : units(text ? text : u"") {}

// The strict counterpart of the constructors: on malformed input it returns false and leaves
// result unchanged.
bool UniString::TryFrom(const char* text, USize byteCount, GSCharCode charCode, UniString& result) {
    bool ok = true;
    std::u16string decoded = DecodeText(text, byteCount, charCode, &ok);
    if (!ok)
        return false;
    result.units = std::move(decoded);
    return true;
}

UniString::CStr UniString::ToCStr(GSCharCode charCode) const {
    return CStr(EncodeText(units, charCode));
}

// Refuses a text that the character code can't hold, where ToCStr would put in substitutes.
bool UniString::TryToCStr(GSCharCode charCode, std::string& result) const {
    bool ok = true;
    std::string encoded = EncodeText(units, charCode, &ok);
    if (!ok)
        return false;
    result = std::move(encoded);
    return true;
}

uchar_t UniString::operator[](UIndex index) const {
    if (index >= units.size())
        throw OutOfRangeException("UniString index out of range");
    return units[index];
}

UniString& UniString::operator+=(const UniString& other) {
    units += other.units;
    return *this;
}

UniString operator+(const UniString& a, const UniString& b) {
    UniString r(a);
    r += b;
    return r;
}

bool UniString::IsEqual(const UniString& other, CaseComparison mode) const {
    if (mode == CaseSensitive)
        return units == other.units;
    // Case folding maps one unit to one unit, so texts of different length can't be equal.
    if (units.size() != other.units.size())
        return false;
    for (size_t i = 0; i < units.size(); ++i) {
        if (ToLowerUnit(units[i]) != ToLowerUnit(other.units[i]))
            return false;
    }
    return true;
}

bool UniString::Contains(const UniString& part, CaseComparison mode) const {
    if (mode == CaseSensitive)
        return units.find(part.units) != std::u16string::npos;
    // Folds copies of both texts, so the strings themselves keep their case. An empty part is
    // found in any text.
    std::u16string a(units), b(part.units);
    std::transform(a.begin(), a.end(), a.begin(), ToLowerUnit);
    std::transform(b.begin(), b.end(), b.begin(), ToLowerUnit);
    return a.find(b) != std::u16string::npos;
}

bool UniString::BeginsWith(const UniString& part) const {
    return units.size() >= part.units.size() && units.compare(0, part.units.size(), part.units) == 0;
}

bool UniString::EndsWith(const UniString& part) const {
    // The length test must come first, or the subtraction in the next line would wrap for a part
    // longer than the text.
    return units.size() >= part.units.size() &&
           units.compare(units.size() - part.units.size(), part.units.size(), part.units) == 0;
}

UIndex UniString::FindFirst(uchar_t ch) const {
    size_t p = units.find(ch);
    // A missing character is reported as MaxUIndex and not as an exception, so compare with it
    // before using the result as an index.
    return p == std::u16string::npos ? MaxUIndex : static_cast<UIndex>(p);
}

UIndex UniString::FindLast(uchar_t ch) const {
    size_t p = units.rfind(ch);
    return p == std::u16string::npos ? MaxUIndex : static_cast<UIndex>(p);
}

UniString UniString::GetSubstring(UIndex from, USize count) const {
    // A start equal to the length is allowed and gives an empty string. A count that reaches past
    // the end is cut by substr.
    if (from > units.size())
        throw OutOfRangeException("UniString substring out of range");
    return UniString(units.substr(from, count));
}

UniString UniString::GetSuffix(USize count) const {
    // Limits the count so that the subtraction below can't wrap; asking for too much returns the
    // whole text.
    if (count > units.size())
        count = static_cast<USize>(units.size());
    return UniString(units.substr(units.size() - count));
}

UniString UniString::GetPrefix(USize count) const {
    return UniString(units.substr(0, count));
}

void UniString::DeleteLast(USize count) {
    // Taking the smaller of the two numbers lets a count above the length simply empty the string:
    // with "abc" and 5, erasing starts at 0.
    units.erase(units.size() - std::min<size_t>(count, units.size()));
}

void UniString::Trim() {
    auto isSpace = [](char16_t c) {
        // The no-break space 0xA0 counts as blank too, but other Unicode spaces do not.
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0;
    };
    size_t b = 0, e = units.size();
    while (b < e && isSpace(units[b]))
        ++b;
    // Stopping at b matters for a text of blanks alone: the first loop has already reached the
    // end, so the result is empty.
    while (e > b && isSpace(units[e - 1]))
        --e;
    units = units.substr(b, e - b);
}

size_t UniString::GenerateHashValue() const {
    // The hash is case-sensitive: texts that IsEqual matches only without regard to case can have
    // different hashes.
    return std::hash<std::u16string>()(units);
}

} // namespace GS
