/*
 * Puts a range check in front of the integer readers and folds the host's answer to a create call
 * into three outcomes. Both creation overloads go through Outcome and differ in the definition
 * type and the host function they pass.
 */
#include "Bim/Attributes/AttributeImport.hpp"

#include "Core/ApiErrorName.hpp"
#include "Json/JsonInt32.hpp"
#include "Json/JsonReaders.hpp"

#include <cstring>

namespace {

// True for a numeric member such as 3000000000. A missing member, a text or a non-object gives
// false, which leaves the reporting to the reader called next.
bool IsBeyondInt32(const Json::Value& object, const char* key) {
    const Json::Value* member = object.isObject() ? object.find(key, key + std::strlen(key)) : nullptr;
    return member != nullptr && member->isNumeric() && !FitsInt32(*member);
}

template <class Defs, class Create> CreateOutcome Outcome(API_Attribute& record, Defs* defs, Create create) {
    GSErrCode err = create(&record, defs);
    if (err == NoError)
        return CreateOutcome::Created;
    if (err == APIERR_ATTREXIST)
        return CreateOutcome::Existing;
    Log("Error: ACAPI_Attribute_Create: %s", ApiErrorName(err));
    return CreateOutcome::Failed;
}

} // namespace

CreateOutcome CreateOrFindAttribute(API_Attribute& record, API_AttributeDef* defs) {
    return Outcome(record, defs, ACAPI_Attribute_Create);
}

CreateOutcome CreateOrFindAttribute(API_Attribute& record, API_AttributeDefExt* defs) {
    return Outcome(record, defs, ACAPI_Attribute_CreateExt);
}

StatusCode ReadJsonInt(const Json::Value& object, const char* key, Int32& target) {
    if (IsBeyondInt32(object, key))
        return ReportNotInt32(key);
    return GetJsonInt(object, key, target, true);
}

// The check covers 32 bits, so 40000 passes it and goes on to GetJsonShort.
StatusCode ReadJsonShort(const Json::Value& object, const char* key, Int16& target) {
    if (IsBeyondInt32(object, key))
        return ReportNotInt32(key);
    return GetJsonShort(object, key, target, true);
}
