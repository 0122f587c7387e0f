#include "Bim/Attributes/AttributeImport.hpp"

#include "Core/ApiErrorName.hpp"

namespace {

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
