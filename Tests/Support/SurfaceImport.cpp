/*
 * Creates one surface attribute per entry by name and records which host index each entry's "Id"
 * now stands for, stopping at the first other host error.
 */
#include "Support/SurfaceImport.hpp"

#include "ACAPinc.h"

namespace TestSupport {

StatusCode ImportSurfacesByName(AttributeHandler& handler, const Json::Value& section) {
    for (const Json::Value& entry : section) {
        API_Attribute surface = {};
        surface.header.typeID = API_MaterialID;
        GS::UniString name(entry["Name"].asCString(), CC_UTF8);
        surface.header.uniStringNamePtr = &name;
        GSErrCode err = ACAPI_Attribute_Create(&surface, nullptr);
        // A name already taken is no failure: the entry is still mapped.
        if (err != NoError && err != APIERR_ATTREXIST)
            return StatusAttributeError;
        handler.AddMapping(AttributeHandler::Kind::Surface, entry["Id"].asInt(), surface.header.index);
    }
    return StatusOk;
}

} // namespace TestSupport
