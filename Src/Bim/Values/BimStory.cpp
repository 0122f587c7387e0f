#include "Bim/Values/BimStory.hpp"
#include "Json/JsonInt32.hpp"
#include "Json/JsonReaders.hpp"
#include "Core/Units.hpp"

namespace Bim {

namespace {
const char* const NameKey = "name";
const char* const UniqueIdKey = "uniqueId";
const char* const LevelKey = "level";
} // namespace

StatusCode BimStory::FromJson(const Json::Value& object) {
    // An item of another kind has none of the members: the first reader reports it.
    const Json::Value& members = object.isObject() ? object : Json::Value::nullSingleton();
    // The short reader throws for a number beyond 32 bits; such an index is malformed.
    const Json::Value& uniqueId = members[UniqueIdKey];
    if (uniqueId.isNumeric() && !FitsInt32(uniqueId))
        return ReportNotInt32(UniqueIdKey);
    if (StatusCode status = GetJsonShort(members, UniqueIdKey, index, true))
        return status;
    if (StatusCode status = GetJsonLength(members, LevelKey, level, true))
        return status;
    return GetJsonString(members, NameKey, name, true);
}

Json::Value BimStory::ToJson() const {
    Json::Value json(Json::objectValue);
    json[NameKey] = name.ToCStr(CC_UTF8).Str();
    json[UniqueIdKey] = static_cast<Json::Int>(index);
    json[LevelKey] = level * MillimetresPerMetre;
    return json;
}

void BimStory::SetDefaultName(const char* text) {
    name = GS::UniString(text, CC_UTF8);
    hasOwnName = false;
}

void BimStory::SetName(const GS::UniString& text) {
    name = text;
    hasOwnName = true;
}

} // namespace Bim
