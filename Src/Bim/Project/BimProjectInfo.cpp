#include "Bim/Project/BimProjectInfo.hpp"
#include "Bim/Project/ProjectKeys.hpp"
#include "Json/JsonReaders.hpp"

#include "GSTime.hpp"

#include <cstdio>

namespace Bim {

namespace {

// Index = the platform's number; "unknown" is written, never read.
const char* const PlatformNames[] = {"unknown", "archicad", "revit", "allplan"};

} // namespace

void BimProjectInfo::SetDefaults() {
    platform = PlatformArchicad;
    lang = "en";
    version = FormatVersion();
    timestamp = MakeTimestamp();
}

// The document must already be an object, which BimProject::FromJson checks before calling.
// Version and language are optional; only the platform decides the result.
StatusCode BimProjectInfo::FromJson(const Json::Value& document) {
    // A timestamp of another kind reads as empty: nothing depends on it.
    GetJsonString(document, ProjectKeys::Timestamp, timestamp, false);
    const Json::Value& header = document[ProjectKeys::Header];
    if (!header.isObject())
        return StatusJsonFormatError;
    GetJsonString(header, ProjectKeys::Version, version, false);
    GetJsonString(header, ProjectKeys::Lang, lang, false);
    GS::UniString name;
    GetJsonString(header, ProjectKeys::Platform, name, false);
    PlatformFromName(name);
    return platform == PlatformNone ? StatusJsonFormatError : StatusOk;
}

void BimProjectInfo::ToJson(Json::Value& document) const {
    document[ProjectKeys::Timestamp] = timestamp.ToCStr(CC_UTF8).Str();
    Json::Value header(Json::objectValue);
    header[ProjectKeys::Platform] = PlatformName().ToCStr(CC_UTF8).Str();
    header[ProjectKeys::Lang] = lang.ToCStr(CC_UTF8).Str();
    header[ProjectKeys::Version] = version.ToCStr(CC_UTF8).Str();
    // Assigned as a whole, so a header already in the document is replaced, not merged.
    document[ProjectKeys::Header] = header;
}

void BimProjectInfo::PlatformFromName(const GS::UniString& name) {
    // Reset first, so a name without a match leaves no earlier platform behind. For example
    // "Revit" matches entry 2 whatever its case, while "other" ends as PlatformNone and makes
    // FromJson fail.
    platform = PlatformNone;
    for (UInt32 i = PlatformArchicad; i <= PlatformAllplan; ++i) {
        if (name.IsEqual(GS::UniString(PlatformNames[i]), GS::CaseInsensitive))
            platform = i;
    }
}

GS::UniString BimProjectInfo::PlatformName() const {
    // The bound keeps the index inside the table: a number above 3 is written as "unknown".
    return GS::UniString(PlatformNames[platform <= PlatformAllplan ? platform : PlatformNone]);
}

} // namespace Bim

GS::UniString MakeTimestamp() {
    GSTimeRecord record = {};
    TIGetTimeRecord(TIGetTime(), &record, TI_UniversalTime);
    // The sub-second field is the clock's ticks within their second, as the
    // three digits of milliseconds that ISO 8601 readers take it for.
    const UInt64 perSecond = TIGetTicksPerSec();
    const UInt64 ticks = perSecond != 0 ? TIGetTicks() % perSecond : 0;
    const unsigned long long milliseconds =
        perSecond != 0 ? static_cast<unsigned long long>(static_cast<long double>(ticks) * 1000 / perSecond)
                       : 0;
    char text[64];
    std::snprintf(text, sizeof(text), "%d-%02d-%02dT%02d:%02d:%02d.%03lluZ", record.year, record.month,
                  record.day, record.hour, record.minute, record.second, milliseconds);
    return GS::UniString(text);
}

GS::UniString FormatVersion() {
    // SetDefaults writes this into outgoing headers. FromJson stores the version it reads without
    // comparing it to this one.
    return GS::UniString("2.03");
}

Json::Value MakeEmptyElementGroups() {
    Json::Value groups(Json::objectValue);
    for (const char* key : ProjectKeys::ElementGroupKeys)
        groups[key] = Json::Value(Json::arrayValue);
    return groups;
}
