// The host's attribute records as the sections fill and read them: names as
// Unicode text, definition handles released on every path.
#ifndef ATTRIBUTERECORDS_HPP
#define ATTRIBUTERECORDS_HPP

#include "ACAPinc.h"
#include "BM.hpp"
#include "UniString.hpp"

#include <string>

// A request's UTF-8 name given to the host as Unicode text, so names beyond
// ASCII arrive as the same characters. The text lives in `holder`.
void SetRecordName(API_Attr_Head& head, const char* utf8Name, GS::UniString& holder);
// The name given to the host as it stands; it must outlive the record's use.
void SetRecordName(API_Attr_Head& head, GS::UniString& name);

// The UTF-8 form of a host text, for JSON and log lines.
std::string Utf8(const GS::UniString& text);

// The host's definition handles of one attribute, released on every path.
template <class Defs, GSErrCode (*Dispose)(Defs*)> class DefinitionHolder {
public:
    DefinitionHolder() = default;
    ~DefinitionHolder() { Dispose(&defs); }
    DefinitionHolder(const DefinitionHolder&) = delete;
    DefinitionHolder& operator=(const DefinitionHolder&) = delete;
    Defs defs = {};
};

using AttributeDefHolder = DefinitionHolder<API_AttributeDef, ACAPI_DisposeAttrDefsHdls>;
using AttributeDefExtHolder = DefinitionHolder<API_AttributeDefExt, ACAPI_DisposeAttrDefsHdlsExt>;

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
