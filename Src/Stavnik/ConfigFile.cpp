#include "Stavnik/ConfigFile.hpp"
#include "Core/AddOnState.hpp"

#include "ACAPinc.h"
#include "CH.hpp"
#include "File.hpp"

#include <string>
#include <vector>

namespace {

const char* const ConfigFileName = "config.ini";
const char* const PluginKey = "plugin=";
const char* const BrowserKey = "browser=";
const char* const VerboseKey = "VerboseMode";

// A line is decoded from UTF-8 and kept in the Western code page; a line that
// does not convert is kept as its bytes. Lines are taken whole, whatever their
// length, so a long value is never cut into another one.
std::string ConvertLine(const std::string& raw) {
    GS::UniString decoded;
    std::string narrow;
    if (GS::UniString::TryFrom(raw.data(), static_cast<USize>(raw.size()), CC_UTF8, decoded) &&
        decoded.TryToCStr(CC_WestEuropean, narrow))
        return narrow;
    return raw;
}

// The values become folder names of the browser's paths and stand in its
// command line: a path separator, "..", a quotation mark or a control character
// could steer the program path or break the quoting, so such a value is refused.
bool IsSafeFolderName(const std::string& value) {
    if (value.find("..") != std::string::npos)
        return false;
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '"')
            return false;
    }
    return true;
}

// Keys count only at the start of a line, and in their exact case.
bool TakeValue(const std::string& line, const char* key, std::string& value) {
    if (CHSearchSubstring(key, line.c_str(), GS::CaseSensitive, CC_Default) != 0)
        return false;
    std::string rest = line.substr(std::char_traits<char>::length(key));
    if (!IsSafeFolderName(rest))
        return false;
    value = rest;
    return true;
}

void ApplyLine(std::string line) {
    if (!line.empty() && line[0] == ';')
        return;
    size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos)
        line.erase(end);
    AddOnState& state = AddOnGlobals();
    TakeValue(line, PluginKey, state.pluginName);
    TakeValue(line, BrowserKey, state.browserVersion);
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
