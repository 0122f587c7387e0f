// What every section's import shares: the loop over a received section, the
// creation of an attribute that reuses one of the same name, and the host
// records' names and definition handles.
#ifndef ATTRIBUTEIMPORT_HPP
#define ATTRIBUTEIMPORT_HPP

#include "Core/CommandLog.hpp"
#include "Core/StatusCode.hpp"

#include "ACAPinc.h"
#include "BM.hpp"
#include "UniString.hpp"

#include <json/json.h>

#include <string>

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

enum class CreateOutcome { Created, Existing, Failed };

// Creates the attribute; when one of the same name exists the host answers with
// its index, which is then used unchanged. A refusal of another kind is logged
// as "Error: ACAPI_Attribute_Create: %s".
CreateOutcome CreateOrFindAttribute(API_Attribute& record, API_AttributeDef* defs);
CreateOutcome CreateOrFindAttribute(API_Attribute& record, API_AttributeDefExt* defs);

// A request's UTF-8 name given to the host as Unicode text, so names beyond
// ASCII arrive as the same characters. The text lives in `holder`.
void SetRecordName(API_Attr_Head& head, const char* utf8Name, GS::UniString& holder);

// The UTF-8 form of a host text, for JSON and log lines.
std::string Utf8(const GS::UniString& text);

// The host's definition handles of one attribute, released on every path.
class AttributeDefHolder {
public:
    AttributeDefHolder() = default;
    ~AttributeDefHolder() { ACAPI_DisposeAttrDefsHdls(&defs); }
    AttributeDefHolder(const AttributeDefHolder&) = delete;
    AttributeDefHolder& operator=(const AttributeDefHolder&) = delete;
    API_AttributeDef defs = {};
};

class AttributeDefExtHolder {
public:
    AttributeDefExtHolder() = default;
    ~AttributeDefExtHolder() { ACAPI_DisposeAttrDefsHdlsExt(&defs); }
    AttributeDefExtHolder(const AttributeDefExtHolder&) = delete;
    AttributeDefExtHolder& operator=(const AttributeDefExtHolder&) = delete;
    API_AttributeDefExt defs = {};
};

// Number of records of a type that a host handle holds.
template <class T> Int64 HandleCount(T** handle) {
    if (handle == nullptr || *handle == nullptr)
        return 0;
    return BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(handle)) / static_cast<Int64>(sizeof(T));
}

// A zero-filled handle of `count` records, or none when the host has no memory
// for it; the size is computed in 64 bits before it is asked for.
template <class T> T** AllocateRecords(Int64 count) {
    const Int64 size = count * static_cast<Int64>(sizeof(T));
    if (count < 0 || size > 0x7FFFFFFF)
        return nullptr;
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(size), ALLOCATE_CLEAR, 0));
}

#endif
