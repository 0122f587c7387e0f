// The fixed fields of a section's entries as a table: one row a field, with
// its JSON key, the read that puts the received value into its place and, for
// a field of the host record, the write of it back into an entry.
//
// A section's rows are read in their order (the first refusal is the one
// reported). With `using Field = FieldRow<Received>`, the row
// `Field::Of<Reader, Member>("Key")` reads with Reader (a typed reader of key
// and target) into Member: a member of the received entry (what the entry
// brings beside the record: its old index, its name), or a member of the host
// record's part that `Received::Part` names (as `&API_Attribute::material`),
// which WriteFields then also writes back. `Field::With("Key", Read)` is a
// field read by a step of the section's own.
#ifndef ATTRIBUTEFIELDS_HPP
#define ATTRIBUTEFIELDS_HPP

#include "Core/CommandLog.hpp"
#include "Core/StatusCode.hpp"

#include "ACAPinc.h"

#include <json/json.h>

#include <cstddef>
#include <type_traits>

// A host colour as an entry holds it.
Json::Value FieldJson(const API_RGBColor& color);
template <class T> const T& FieldJson(const T& value) {
    return value;
}

// A field's place: a member of the received entry, or of the part of its
// record (`received.record`) that Received::Part names.
template <class Received, class Owner, class T> T& FieldPlace(Received& received, T Owner::*member) {
    if constexpr (std::is_same_v<Owner, Received>)
        return received.*member;
    else
        return (received.record.*Received::Part).*member;
}

template <auto Reader, auto Member, class Received>
StatusCode ReadField(const Json::Value& entry, const char* key, Received& received) {
    return Reader(entry, key, FieldPlace(received, Member));
}

template <auto Member, class Received>
void WriteField(Json::Value& entry, const char* key, const API_Attribute& record) {
    entry[key] = FieldJson((record.*Received::Part).*Member);
}

template <class Received> struct FieldRow {
    using Read = StatusCode (*)(const Json::Value& entry, const char* key, Received& received);
    using Write = void (*)(Json::Value& entry, const char* key, const API_Attribute& record);

    const char* key;
    Read read;
    // None for a field that the section's writer gives itself.
    Write write;

    template <auto Reader, auto Member> static constexpr FieldRow Of(const char* key) {
        return {key, ReadField<Reader, Member, Received>, WriterOf<Member>()};
    }
    // A field read by a step of the section's own.
    static constexpr FieldRow With(const char* key, Read read) { return {key, read, nullptr}; }

private:
    template <class Owner, class T> static constexpr bool IsOwn(T Owner::*) {
        return std::is_same_v<Owner, Received>;
    }
    template <auto Member> static constexpr Write WriterOf() {
        if constexpr (IsOwn(Member))
            return nullptr;
        else
            return WriteField<Member, Received>;
    }
};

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

// The fields of the record's part into the entry.
template <class Received, std::size_t Count>
void WriteFields(const FieldRow<Received> (&rows)[Count], const API_Attribute& record, Json::Value& entry) {
    for (const FieldRow<Received>& row : rows) {
        if (row.write != nullptr)
            row.write(entry, row.key, record);
    }
}

#endif
