#include "Stavnik/ConfigFile.hpp"
#include "Core/AddOnState.hpp"

#include "ACAPinc.h"
#include "CH.hpp"
#include "File.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const ConfigFileName = "config.ini";
const char* const PluginKey = "plugin=";
const char* const BrowserKey = "browser=";
const char* const VerboseKey = "VerboseMode";

// Longer names are refused: they would only lengthen paths that Windows
// must still hold after the browser host adds its own folders.
constexpr size_t MaxFolderNameCharacters = 64;

struct ConfigLine {
    std::string text;
    // Kept as UTF-8 because the Western code page can't hold it.
    bool utf8 = false;
};

// A line is decoded from UTF-8 and kept in the Western code page; a line that
// does not convert is kept as its bytes. Lines are taken whole, whatever their
// length, so a long value is never cut into another one.
ConfigLine ConvertLine(const std::string& raw) {
    GS::UniString decoded;
    ConfigLine line;
    if (!GS::UniString::TryFrom(raw.data(), static_cast<USize>(raw.size()), CC_UTF8, decoded)) {
        line.text = raw;
    } else if (!decoded.TryToCStr(CC_WestEuropean, line.text)) {
        line.text = raw;
        line.utf8 = true;
    }
    return line;
}

size_t CharacterCount(const std::string& text, bool utf8) {
    if (!utf8)
        return text.size();
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// The values become folder names of the browser's paths and stand in its
// command line: a path separator, "..", a quotation mark or a control character
// could steer the program path or break the quoting, and the characters that
// Windows refuses in a folder name would make the start fail unseen, so such a
// value is refused.
bool IsSafeFolderName(const std::string& value, bool utf8) {
    if (value.find("..") != std::string::npos || CharacterCount(value, utf8) > MaxFolderNameCharacters)
        return false;
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7F || std::strchr("/\\\":*?<>|", c) != nullptr)
            return false;
    }
    return true;
}

// Keys count only at the start of a line, and in their exact case.
bool TakeValue(const ConfigLine& line, const char* key, std::string& value) {
    if (CHSearchSubstring(key, line.text.c_str(), GS::CaseSensitive, CC_Default) != 0)
        return false;
    std::string rest = line.text.substr(std::char_traits<char>::length(key));
    if (!IsSafeFolderName(rest, line.utf8))
        return false;
    value = rest;
    return true;
}

void ApplyLine(ConfigLine configLine) {
    std::string& line = configLine.text;
    if (!line.empty() && line[0] == ';')
        return;
    size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos)
        line.erase(end);
    AddOnState& state = AddOnGlobals();
    TakeValue(configLine, PluginKey, state.pluginName);
    TakeValue(configLine, BrowserKey, state.browserVersion);
    if (CHSearchSubstring(VerboseKey, line.c_str(), GS::CaseSensitive, CC_Default) >= 0)
        state.verboseMode = true;
}

} // namespace

void ReadConfigFile() {
    IO::Location location;
    if (ACAPI_GetOwnLocation(&location) != NoError)
        return;
    location.DeleteLastLocalName();
    location.AppendToLocal(IO::Name(ConfigFileName));

    IO::File file(location);
    if (file.GetStatus() != NoError || file.Open(IO::File::ReadMode) != NoError)
        return;
    UInt64 length = 0;
    if (file.GetDataLength(&length) != NoError || length > 0x7FFFFFFF) {
        file.Close();
        return;
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    USize read = 0;
    if (file.ReadBin(buffer.data(), static_cast<USize>(length), &read) != NoError) {
        file.Close();
        return;
    }
    // The content counts as text up to its end (or a NUL byte in it).
    std::string text(buffer.data());
    size_t start = 0;
    while (true) {
        size_t lf = text.find('\n', start);
        ApplyLine(ConvertLine(text.substr(start, lf == std::string::npos ? std::string::npos : lf - start)));
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }
    file.Close();
}
