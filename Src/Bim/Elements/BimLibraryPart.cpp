/*
 * Reads a library part from an element's JSON and writes its identity back. Reading checks the
 * enclosing object first, then the texts and the id, and finally rebuilds the parameter table. The
 * two directions are not symmetrical, since writing leaves the parameters to the caller.
 */
#include "Bim/Elements/BimLibraryPart.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Json/JsonReaders.hpp"

namespace Bim {

StatusCode BimLibraryPart::FromJson(const Json::Value& element, bool required) {
    const Json::Value& info = element[ElementKeys::ObjectInfo];
    // An absent object is accepted only for an optional read. A required one falls through to the
    // next test and gives a format error.
    if (!required && info.isNull())
        return StatusOk;
    if (!info.isObject())
        return StatusJsonFormatError;
    if (StatusCode status = GetJsonString(info, ElementKeys::Name, name, required))
        return status;
    // The parent is optional even in a required read, so the status is dropped.
    GetJsonString(info, ElementKeys::Parent, parent, false);
    if (StatusCode status = GetJsonString(info, ElementKeys::DownloadUrl, downloadUrl, required))
        return status;
    if (StatusCode status =
            GetJsonStringArray(info, ElementKeys::DownloadDependencies, downloadDependencies, required))
        return status;
    // A missing or null id leaves the part unknown, even for an element to create.
    if (!info[ElementKeys::ArchicadId].isNull()) {
        if (StatusCode status = GetJsonArchicadId(info, archicadId, required))
            return status;
    }
    // Cleared before the list is checked, so an optional read without a list also ends with an
    // empty table.
    parameters.Clear();
    const Json::Value& list = info[ElementKeys::AttributeList];
    if (!list.isArray())
        return required ? StatusJsonFormatError : StatusOk;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& item = list[i];
        if (!item.isObject())
            return StatusJsonFormatError;
        BimGdlParam param;
        StatusCode status = param.FromJson(item);
        // An item without a value is skipped, while another failure ends the read and keeps the
        // parameters added so far.
        if (status == StatusMissingJsonValue)
            continue;
        if (status != StatusOk)
            return status;
        // The first item of a name wins.
        if (!parameters.ContainsKey(param.GetName()))
            parameters.Add(param.GetName(), param);
    }
    return StatusOk;
}

void BimLibraryPart::ToJson(Json::Value& objectInfo) const {
    objectInfo = Json::Value(Json::objectValue);
    objectInfo[ElementKeys::ArchicadId] = archicadId.ToUniString().ToCStr(CC_UTF8).Str();
    objectInfo[ElementKeys::Name] = name.ToCStr(CC_UTF8).Str();
    objectInfo[ElementKeys::Parent] = parent.ToCStr(CC_UTF8).Str();
    // The web platform's own download places are never sent back.
    objectInfo[ElementKeys::DownloadUrl] = "";
    objectInfo[ElementKeys::DownloadDependencies] = Json::Value(Json::arrayValue);
}

} // namespace Bim
