// The project document's header: which CAD platform wrote it, in which
// language and document version, and when.
#ifndef BIMPROJECTINFO_HPP
#define BIMPROJECTINFO_HPP

#include "Core/StatusCode.hpp"

#include "UniString.hpp"

#include <json/json.h>

namespace Bim {

enum BimPlatform : UInt32 { PlatformNone = 0, PlatformArchicad = 1, PlatformRevit = 2, PlatformAllplan = 3 };

class BimProjectInfo {
public:
    BimProjectInfo() = default;

    // This add-on's own header, stamped now.
    void SetDefaults();

    StatusCode FromJson(const Json::Value& document);
    // Adds "timestamp" and "plainIntelligentObject" to the document.
    void ToJson(Json::Value& document) const;

    // Any letter case; PlatformNone for a name outside the table.
    void PlatformFromName(const GS::UniString& name);
    GS::UniString PlatformName() const;

    UInt32 GetPlatform() const { return platform; }
    const GS::UniString& GetLang() const { return lang; }
    const GS::UniString& GetVersion() const { return version; }
    const GS::UniString& GetTimestamp() const { return timestamp; }

private:
    UInt32 platform = PlatformNone;
    GS::UniString lang;
    GS::UniString version;
    GS::UniString timestamp;
};

} // namespace Bim

// The current universal time as "2018-03-03T09:05:07.123Z".
GS::UniString MakeTimestamp();
GS::UniString FormatVersion();
// The five element groups, each an empty array.
Json::Value MakeEmptyElementGroups();

#endif
