/*
 * Carries one named value between a host property, this object and JSON. Set fills the object from
 * a property, FromJson from a document, and ToJson writes the same six members that FromJson
 * reads. valueType tells which of the three value fields counts; the other two are still written
 * out. FromJson stops at the first malformed member and returns its status.
 */
#include "Bim/Properties/BimMetaInfo.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonInt32.hpp"
#include "Json/JsonReaders.hpp"

namespace Bim {

namespace {
const char* const NameKey = "name";
const char* const ValueTypeKey = "valueType";
const char* const UnitTypeKey = "unitType";
const char* const DoubleValueKey = "doubleValue";
const char* const IntegerValueKey = "integerValue";
const char* const StringValueKey = "stringValue";

// The integer reader throws for a number beyond 32 bits; such a member is malformed.
StatusCode ReadInt32(const Json::Value& item, const char* key, Int32& target) {
    // A missing member reads as null, which is not numeric, and is left to GetJsonInt. 3000000000
    // is numeric but above 2147483647, so it is reported here before the reader could throw.
    const Json::Value& member = item[key];
    if (member.isNumeric() && !FitsInt32(member))
        return ReportNotInt32(key);
    return GetJsonInt(item, key, target, true);
}
} // namespace

BimMetaInfo::BimMetaInfo(const API_Property& property) {
    Set(property);
}

void BimMetaInfo::Set(const API_Property& property) {
    name = property.definition.name;
    const API_Variant& variant = property.value.singleVariant.variant;
    // The types are mapped by name because the two numberings differ, so a cast would swap
    // integers and reals. An unlisted type leaves valueType as it was, MetaInfoNone in a new
    // object.
    switch (variant.type) {
    case API_PropertyIntegerValueType:
        valueType = MetaInfoInteger;
        integerValue = variant.intValue;
        break;
    case API_PropertyRealValueType:
        valueType = MetaInfoReal;
        doubleValue = variant.doubleValue;
        break;
    case API_PropertyStringValueType:
        valueType = MetaInfoString;
        stringValue = variant.uniStringValue;
        break;
    case API_PropertyBooleanValueType:
        valueType = MetaInfoBoolean;
        // Booleans have no field of their own: they travel as 1 or 0 in integerValue.
        integerValue = variant.boolValue ? 1 : 0;
        break;
    default:
        break;
    }
}

StatusCode BimMetaInfo::FromJson(const Json::Value& json) {
    // An item of another kind has none of the members: the first reader reports it.
    const Json::Value& item = json.isObject() ? json : Json::Value::nullSingleton();
    // Members are stored as they are read, so after a failure the object may be partly filled and
    // should not be used.
    if (StatusCode status = GetJsonString(item, NameKey, name, true))
        return status;
    // A blank name would make a definition that no later value could be told apart by.
    GS::UniString trimmed = name;
    // Only the copy is trimmed: a name of three blanks is refused, while " Width " is kept with
    // its blanks.
    trimmed.Trim();
    if (trimmed.IsEmpty()) {
        VerboseReportF("Error: %s parameter in json object is malformed, it should be a non-empty string.",
                       NameKey);
        return StatusJsonFormatError;
    }
    // Just the 32-bit range is checked here. A type such as 9 passes and is refused later by
    // MakeDefinition.
    if (StatusCode status = ReadInt32(item, ValueTypeKey, valueType))
        return status;
    if (StatusCode status = ReadInt32(item, UnitTypeKey, unitType))
        return status;
    if (StatusCode status = ReadInt32(item, IntegerValueKey, integerValue))
        return status;
    if (StatusCode status = GetJsonReal(item, DoubleValueKey, doubleValue))
        return status;
    return GetJsonString(item, StringValueKey, stringValue, true);
}

Json::Value BimMetaInfo::ToJson() const {
    Json::Value json(Json::objectValue);
    json[NameKey] = name.ToCStr(CC_UTF8).Str();
    json[ValueTypeKey] = valueType;
    json[UnitTypeKey] = unitType;
    json[DoubleValueKey] = doubleValue;
    json[IntegerValueKey] = integerValue;
    json[StringValueKey] = stringValue.ToCStr(CC_UTF8).Str();
    return json;
}

Json::Value MetaInfoToJson(const GS::Array<BimMetaInfo>& infos) {
    // Starting from an array value makes an empty list come out as [] and not as null.
    Json::Value json(Json::arrayValue);
    for (const BimMetaInfo& info : infos)
        json.append(info.ToJson());
    return json;
}

} // namespace Bim
