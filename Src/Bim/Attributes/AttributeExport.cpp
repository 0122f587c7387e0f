/*
 * Fetches one attribute from the host by type and index, has its name delivered into the caller's
 * string, and turns a host error into a log line and StatusAttributeError.
 */
#include "Bim/Attributes/AttributeExport.hpp"

#include "Core/ApiErrorName.hpp"

StatusCode ReadAttribute(API_AttrTypeID type, AttributeHandler::Index index, const char* writer,
                         API_Attribute& record, GS::UniString& name) {
    record.header.typeID = type;
    record.header.index = index;
    // The record keeps this pointer after the call, so name must live as long as the record is
    // used.
    record.header.uniStringNamePtr = &name;
    if (GSErrCode err = ACAPI_Attribute_Get(&record)) {
        Log("Error: ACAPI_Attribute_Get: '%s' #%d #%s", writer, static_cast<int>(index), ApiErrorName(err));
        return StatusAttributeError;
    }
    return StatusOk;
}
