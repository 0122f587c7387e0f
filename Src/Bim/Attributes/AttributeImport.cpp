#include "Bim/Attributes/AttributeImport.hpp"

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

} // namespace

StatusCode ReportNameTooLong(const char* key) {
    VerboseReportF("Error: %s parameter in json object is too long for a name, it should hold at most 255 "
                   "characters.",
                   key);
    return StatusJsonFormatError;
}

StatusCode ReadAttributeName(const Json::Value& object, const char* key, GS::UniString& name,
                             USize maxLength) {
    name.Clear();
    // Three bytes of UTF-8 make at least one UTF-16 unit, so a text of more
    // bytes than that is refused before it is decoded.
    const Json::Value* member = object.isObject() ? object.find(key, key + std::strlen(key)) : nullptr;
    const char* begin = nullptr;
    const char* end = nullptr;
    if (member != nullptr && member->isString() && member->getString(&begin, &end) && begin != nullptr &&
        static_cast<UInt64>(end - begin) > 3 * static_cast<UInt64>(maxLength))
        return ReportNameTooLong(key);
    if (StatusCode status = GetJsonString(object, key, name, true))
        return status;
    if (name.GetLength() > maxLength) {
        name.Clear();
        return ReportNameTooLong(key);
    }
    if (name.FindFirst(0) != GS::UniString::MaxUIndex) {
        name.Clear();
        VerboseReportF("Error: %s parameter in json object holds a NUL character, which no name can hold.",
                       key);
        return StatusJsonFormatError;
    }
    return StatusOk;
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

StatusCode ReadName(const Json::Value& object, const char* key, GS::UniString& name) {
    return ReadAttributeName(object, key, name);
}
