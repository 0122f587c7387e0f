#include "CH.hpp"
#include "UniString.hpp"

#include <cstring>

Int32 CHSearchSubstring(const char* key, const char* text, GS::CaseComparison mode, GSCharCode charCode) {
    if (key == nullptr || text == nullptr)
        return -1;
    if (mode == GS::CaseSensitive) {
        const char* hit = std::strstr(text, key);
        return hit == nullptr ? -1 : static_cast<Int32>(hit - text);
    }
    // Case-insensitive search works on the decoded text; the position is in bytes
    // of the single-byte code pages, which is all the callers use.
    GS::UniString haystack(text, charCode), needle(key, charCode);
    for (UIndex i = 0; i + needle.GetLength() <= haystack.GetLength(); ++i) {
        if (haystack.GetSubstring(i, needle.GetLength()).IsEqual(needle, GS::CaseInsensitive))
            return static_cast<Int32>(i);
    }
    return -1;
}
