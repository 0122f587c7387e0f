/*
 * Converts between the "objectInfo" member of an element and a library-part record. Reading goes
 * member by member and returns at the first failure, so the parameter list is reached only when
 * name, parent, download data and id were accepted. Writing covers identity, name and parent, with
 * empty download members, and leaves the parameter values to the caller.
 */
#include "Bim/Elements/BimLibraryPart.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Elements/MemberReader.hpp"
#include "Json/JsonReaders.hpp"

namespace Bim {

StatusCode BimLibraryPart::FromJson(const Json::Value& element, bool required, const GS::Guid& elementId) {
    const Json::Value& info = element[ElementKeys::ObjectInfo];
    // jsoncpp gives null for a key that is missing, so missing and null are the same here. An
    // optional part then keeps the members it had.
    if (!required && info.isNull())
        return StatusOk;
    if (!info.isObject()) {
        ReportMalformedObject(ElementKeys::ObjectInfo);
        return MemberReader(element, required, elementId).Refuse(ElementKeys::ObjectInfo);
    }
    const MemberReader members(info, required, elementId);
    if (StatusCode status = members.Text(ElementKeys::Name, name))
        return status;
    // Read as optional even when the rest is required, so a part without a parent name is still
    // accepted.
    if (StatusCode status = MemberReader(info, false, elementId).Text(ElementKeys::Parent, parent))
        return status;
    if (StatusCode status = members.Text(ElementKeys::DownloadUrl, downloadUrl))
        return status;
    if (StatusCode status = members.TextArray(ElementKeys::DownloadDependencies, downloadDependencies))
        return status;
    // A missing or null id leaves the part unknown, even for an element to create.
    if (members.Sent(ElementKeys::ArchicadId)) {
        if (GetJsonArchicadId(info, archicadId, true) != StatusOk)
            return members.Refuse(ElementKeys::ArchicadId);
    }
    // Cleared only now, so a failure in an earlier member keeps the old parameters. A refusal
    // inside the list leaves the items read up to that point.
    parameters.Clear();
    const Json::Value& list = info[ElementKeys::AttributeList];
    if (!list.isArray()) {
        // For an optional part a missing list means an empty table. A list that was sent but is no
        // array is refused in either case.
        if (!members.Sent(ElementKeys::AttributeList) && !required)
            return StatusOk;
        ReportMalformedArray(ElementKeys::AttributeList);
        return members.Refuse(ElementKeys::AttributeList);
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& item = list[i];
        if (!item.isObject())
            return members.Refuse(ElementKeys::AttributeList);
        BimGdlParam param;
        StatusCode status = param.FromJson(item);
        // An item without a value is passed over and the rest still counts; another failure
        // refuses the whole list.
        if (status == StatusMissingJsonValue)
            continue;
        if (status != StatusOk)
            return members.Refuse(ElementKeys::AttributeList);
        // The first item of a name wins.
        if (!parameters.ContainsKey(param.GetName()))
            parameters.Add(param.GetName(), param);
    }
    return StatusOk;
}

void BimLibraryPart::ToJson(Json::Value& objectInfo) const {
    // Starts a new object and drops what the caller's value held, so "attributeList" has to be
    // added after this call.
    objectInfo = Json::Value(Json::objectValue);
    objectInfo[ElementKeys::ArchicadId] = archicadId.ToUniString().ToCStr(CC_UTF8).Str();
    objectInfo[ElementKeys::Name] = name.ToCStr(CC_UTF8).Str();
    objectInfo[ElementKeys::Parent] = parent.ToCStr(CC_UTF8).Str();
    // The web platform's own download places are never sent back.
    objectInfo[ElementKeys::DownloadUrl] = "";
    objectInfo[ElementKeys::DownloadDependencies] = Json::Value(Json::arrayValue);
}

} // namespace Bim
