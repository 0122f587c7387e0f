// The GDL library part an opening or object places: its identity, name,
// parent, where the web platform offers it, and its parameter values.
#ifndef BIMLIBRARYPART_HPP
#define BIMLIBRARYPART_HPP

#include "Bim/Values/BimGdlParam.hpp"
#include "Core/StatusCode.hpp"

#include "Array.hpp"
#include "Guid.hpp"
#include "Location.hpp"
#include "UniString.hpp"

#include <json/json.h>

namespace Bim {

struct BimLibraryPart {
    // Filled only from the host.
    UInt32 typeId = 0;
    Int32 libInd = 0;
    GS::UniString name;
    GS::UniString fileName;
    IO::Location location;
    GS::UniString ownUnID;
    GS::UniString parentUnID;
    GS::Guid archicadId;
    GS::Guid parentGuid;
    GS::UniString parent;
    // Requests only.
    GS::UniString downloadUrl;
    GS::Array<GS::UniString> downloadDependencies;
    BimGdlParamTable parameters;

    // Reads the element's "objectInfo"; the id names the element in report lines.
    StatusCode FromJson(const Json::Value& element, bool required, const GS::Guid& elementId = GS::Guid());
    // "attributeList" is the element writer's to add.
    void ToJson(Json::Value& objectInfo) const;
};

} // namespace Bim

#endif
