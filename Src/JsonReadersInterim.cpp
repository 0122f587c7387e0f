// Stand-ins for the three typed readers this branch calls until the readers
// themselves are merged; weak, so the real definitions win at link time.
#include "CommandLog.hpp"
#include "JsonReaders.hpp"

#include <cstring>

namespace {

StatusCode Malformed(const char* key, const char* kind) {
    std::string line =
        FormatLogLine("Error: %s parameter in json object is malformed, it should be %s", key, kind);
    VerboseReport(line.c_str());
    return StatusJsonFormatError;
}

// Gives a shared null value for a missing key or a non-object, so callers need only their kind
// check. The null is static because a reference to it is returned.
const Json::Value& Member(const Json::Value& object, const char* key) {
    static const Json::Value null;
    if (!object.isObject())
        return null;
    const Json::Value* found = object.find(key, key + std::strlen(key));
    return found == nullptr ? null : *found;
}

} // namespace

__attribute__((weak)) StatusCode GetJsonInt(const Json::Value& object, const char* key, Int32& target,
                                            bool required) {
    const Json::Value& value = Member(object, key);
    // Booleans are refused by name, so the result does not hang on whether isNumeric counts them
    // as numbers.
    if (!value.isNumeric() || value.isBool())
        return required ? Malformed(key, "an integer.") : StatusOk;
    // Reals are truncated toward zero, 2.9 to 2; asInt throws beyond 32 bits, leaving the target
    // untouched.
    target = value.asInt();
    return StatusOk;
}

__attribute__((weak)) StatusCode GetJsonShort(const Json::Value& object, const char* key, Int16& target,
                                              bool required) {
    Int32 value = 0;
    const Json::Value& member = Member(object, key);
    if (!member.isNumeric() || member.isBool())
        return required ? Malformed(key, "an integer.") : StatusOk;
    value = member.asInt();
    // Keeps the low 16 bits: 65535 becomes -1 and 65536 becomes 0.
    target = static_cast<Int16>(static_cast<UInt16>(static_cast<UInt32>(value) & 0xFFFF));
    return StatusOk;
}

__attribute__((weak)) StatusCode GetJsonString(const Json::Value& object, const char* key,
                                               GS::UniString& target, bool required) {
    // Emptied before the kind check, so an absent optional text never leaves an older one behind.
    target.Clear();
    const Json::Value& value = Member(object, key);
    if (!value.isString())
        return required ? Malformed(key, "string.") : StatusOk;
    // Read as a C text, so it ends at the first NUL.
    target = GS::UniString(value.asCString(), CC_UTF8);
    return StatusOk;
}
