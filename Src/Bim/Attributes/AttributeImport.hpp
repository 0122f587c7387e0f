// What every section's import shares: the loop over a received section and
// the table of an entry's fixed fields. The creation of an attribute that
// reuses one of the same name is the attribute handler's.
#ifndef ATTRIBUTEIMPORT_HPP
#define ATTRIBUTEIMPORT_HPP

#include "Core/CommandLog.hpp"
#include "Core/StatusCode.hpp"

#include "ACAPinc.h"
#include "UniString.hpp"

#include <json/json.h>

#include <cstddef>
#include <type_traits>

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

// One fixed field of a received entry: its JSON key and the read that puts
// the value into its place. A section lists its fields in the order they are
// read, so the first refusal is the one reported.
template <class Received> struct FieldRow {
    const char* key;
    StatusCode (*read)(const Json::Value& entry, const char* key, Received& received);
};

// A field's place: a member of the received entry, or of the host record's
// part that the entry's Part() gives.
template <class Received, class Owner, class T> T& FieldPlace(Received& received, T Owner::*member) {
    if constexpr (std::is_same_v<Owner, Received>)
        return received.*member;
    else
        return received.Part().*member;
}

// The row's read: one of the typed readers into the member's place.
template <auto Reader, auto Member, class Received>
StatusCode ReadField(const Json::Value& entry, const char* key, Received& received) {
    return Reader(entry, key, FieldPlace(received, Member));
}

template <class Received, std::size_t Count>
StatusCode ReadFields(const Json::Value& entry, const FieldRow<Received> (&rows)[Count], Received& received) {
    for (const FieldRow<Received>& row : rows) {
        if (StatusCode status = row.read(entry, row.key, received))
            return status;
    }
    return StatusOk;
}

// An entry of a section: a JSON object (else the line and 6) and its fields.
template <class Received, std::size_t Count>
StatusCode ReadEntry(const Json::Value& entry, const char* notAnObjectLine,
                     const FieldRow<Received> (&rows)[Count], Received& received) {
    if (!entry.isObject()) {
        VerboseReport(notAnObjectLine);
        return StatusJsonFormatError;
    }
    return ReadFields(entry, rows, received);
}

#endif
