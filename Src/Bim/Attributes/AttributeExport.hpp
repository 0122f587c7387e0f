// What every section's writer shares: the walk over the used attributes of a
// kind and the reading of one of them with its name.
#ifndef ATTRIBUTEEXPORT_HPP
#define ATTRIBUTEEXPORT_HPP

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Core/CommandLog.hpp"

#include "ACAPinc.h"

// Visits the used indexes of the kind in the order of their first use; index 0
// is skipped with "Warning: Index is null: '<writer>'". The first failure stops.
template <class WriteEntry>
StatusCode ForEachUsed(const AttributeHandler& handler, AttributeKind kind, const char* writer,
                       WriteEntry writeEntry) {
    for (AttributeHandler::Index index : handler.Used(kind)) {
        if (index == 0) {
            Log("Warning: Index is null: '%s'", writer);
            continue;
        }
        if (StatusCode status = writeEntry(index))
            return status;
    }
    return StatusOk;
}

// Reads the attribute with its name as Unicode text into a record the caller
// prepared; a failure is logged as "Error: ACAPI_Attribute_Get: '<writer>' #%d #%s".
StatusCode ReadAttribute(API_AttrTypeID type, AttributeHandler::Index index, const char* writer,
                         API_Attribute& record, GS::UniString& name);

// ForEachUsed with each attribute read first: writeEntry(index, record, name).
template <class WriteEntry>
StatusCode ForEachUsedAttribute(const AttributeHandler& handler, AttributeKind kind, API_AttrTypeID type,
                                const char* writer, WriteEntry writeEntry) {
    return ForEachUsed(handler, kind, writer, [&](AttributeHandler::Index index) {
        API_Attribute record = {};
        GS::UniString name;
        if (StatusCode status = ReadAttribute(type, index, writer, record, name))
            return status;
        return writeEntry(index, record, name);
    });
}

#endif
