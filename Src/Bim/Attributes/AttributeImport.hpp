// What every section's import shares: the loop over a received section and
// the checked readers of names and numbers. An entry's fixed fields are read
// through its table (AttributeFields.hpp); the creation of an attribute that
// reuses one of the same name is the attribute handler's.
#ifndef ATTRIBUTEIMPORT_HPP
#define ATTRIBUTEIMPORT_HPP

#include "Core/CommandLog.hpp"
#include "Core/StatusCode.hpp"

#include "ACAPinc.h"
#include "UniString.hpp"

#include <json/json.h>

// Imports the entries in array order; the first failure stops the section.
// Positions are counted with the array's own index type, so no section ends early.
template <class ImportEntry>
StatusCode ImportEachEntry(const Json::Value& section, const char* notAnArrayLine, ImportEntry importEntry) {
    if (!section.isArray()) {
        if (notAnArrayLine != nullptr)
            VerboseReport(notAnArrayLine);
        return StatusJsonFormatError;
    }
    for (Json::ArrayIndex i = 0; i < section.size(); ++i) {
        if (StatusCode status = importEntry(section[i]))
            return status;
    }
    return StatusOk;
}

// GetJsonInt and GetJsonShort of a required member; a number beyond 32 bits is
// refused with a report line, not with the JSON library's exception.
StatusCode ReadJsonInt(const Json::Value& object, const char* key, Int32& target);
StatusCode ReadJsonShort(const Json::Value& object, const char* key, Int16& target);

// The host holds a name of at most this many characters (UTF-16 units).
constexpr USize HostNameLength = 255;

// A required name member as the host holds names: a text of at most
// `maxLength` characters without a NUL (which would cut it into another name).
// Refused with 6 and a line naming the member.
StatusCode ReadAttributeName(const Json::Value& object, const char* key, GS::UniString& name,
                             USize maxLength = HostNameLength);
// The line of a name longer than the host holds; status 6.
StatusCode ReportNameTooLong(const char* key);

// A name member as ReadAttributeName reads it, with the host's length.
StatusCode ReadName(const Json::Value& object, const char* key, GS::UniString& name);

#endif
