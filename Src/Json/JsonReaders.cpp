#include "Json/JsonReaders.hpp"

#include "Core/CommandLog.hpp"
#include "Core/Units.hpp"

#include <cstring>
#include <string>
#include <utility>

namespace {

// The readers' own copy of a text: 511 bytes and the terminating NUL.
constexpr size_t JsonTextBufferSize = 512;

enum class Expected { Boolean, RealNumber, Integer, String, Array, Object, Guid, ValidGuid };

// What each kind is called at the end of the malformed member's line, in the
// order of Expected.
const char* const ExpectedText[] = {"a boolean", "a real number.", "an integer.", "string.",
                                    "array.",    "object.",        "guid.",       "valid guid."};
static_assert(sizeof(ExpectedText) / sizeof(ExpectedText[0]) == static_cast<size_t>(Expected::ValidGuid) + 1,
              "one text for each kind");

StatusCode ReportMalformed(Expected expected, const char* key) {
    VerboseReportF("Error: %s parameter in json object is malformed, it should be %s", key,
                   ExpectedText[static_cast<int>(expected)]);
    return StatusJsonFormatError;
}

// A member of the wrong kind (or missing) fails only when the caller needs it.
StatusCode Mismatch(bool required, Expected expected, const char* key) {
    return required ? ReportMalformed(expected, key) : StatusOk;
}

// A missing member reads as JSON null; an object of another kind throws the
// library's type error, which callers' guards handle.
const Json::Value& Member(const Json::Value& object, const char* key) {
    return object[key];
}

// Booleans and texts of digits are no numbers: isNumeric takes only the three
// number kinds.
const Json::Value* NumberMember(const Json::Value& object, const char* key) {
    const Json::Value& member = Member(object, key);
    return member.isNumeric() ? &member : nullptr;
}

StatusCode ReadScaledReal(const Json::Value& member, const char* key, double factor, double& target,
                          bool required) {
    if (!member.isNumeric())
        return Mismatch(required, Expected::RealNumber, key);
    target = member.asDouble() * factor;
    return StatusOk;
}

// asInt truncates reals toward zero and throws Json::LogicError for any number
// outside the 32-bit range (NaN included) before anything is stored.
Int16 LowBits(Int32 value) {
    UInt16 low = static_cast<UInt16>(static_cast<UInt32>(value) & 0xFFFFu);
    return low >= 0x8000u ? static_cast<Int16>(static_cast<Int32>(low) - 0x10000) : static_cast<Int16>(low);
}

// The whole text of a string member; a string value built without text has none.
std::pair<const char*, size_t> TextOf(const Json::Value& member) {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!member.getString(&begin, &end) || begin == nullptr)
        return {"", 0};
    return {begin, static_cast<size_t>(end - begin)};
}

// The same text up to its first NUL, as a C text holds it.
std::pair<const char*, size_t> CTextOf(const Json::Value& member) {
    auto text = TextOf(member);
    return {text.first, strnlen(text.first, text.second)};
}

void StoreGuid(GS::Guid& target, const GS::Guid& guid) {
    target = guid;
}
void StoreGuid(API_Guid& target, const GS::Guid& guid) {
    std::memcpy(&target, &guid, sizeof(API_Guid));
}

template <typename GuidType>
StatusCode ReadGuid(const Json::Value& member, const char* key, GuidType& target, bool required) {
    if (!member.isString())
        return Mismatch(required, Expected::Guid, key);
    auto [text, length] = CTextOf(member);
    // Refused rather than cut: no GUID text comes near this length.
    if (length >= JsonTextBufferSize)
        return ReportMalformed(Expected::ValidGuid, key);
    char buffer[JsonTextBufferSize];
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    GS::Guid parsed;
    // A failed parse leaves the null GUID, which is refused below.
    parsed.ConvertFromString(buffer);
    if (parsed.IsNull())
        return ReportMalformed(Expected::ValidGuid, key);
    StoreGuid(target, parsed);
    return StatusOk;
}

} // namespace

StatusCode ReportMalformedArray(const char* key) {
    return ReportMalformed(Expected::Array, key);
}

StatusCode ReportMalformedObject(const char* key) {
    return ReportMalformed(Expected::Object, key);
}

StatusCode ReportMalformedInteger(const char* key) {
    return ReportMalformed(Expected::Integer, key);
}

StatusCode GetJsonBool(const Json::Value& object, const char* key, bool& target, bool required) {
    return ReadMemberBool(Member(object, key), key, target, required);
}

StatusCode GetJsonReal(const Json::Value& object, const char* key, double& target) {
    return ReadScaledReal(Member(object, key), key, 1.0, target, true);
}

StatusCode GetJsonLength(const Json::Value& object, const char* key, double& target, bool required) {
    return ReadMemberLength(Member(object, key), key, target, required);
}

StatusCode GetJsonAngle(const Json::Value& object, const char* key, double& target, bool required) {
    return ReadMemberAngle(Member(object, key), key, target, required);
}

StatusCode GetJsonInt(const Json::Value& object, const char* key, Int32& target, bool required) {
    return ReadMemberInt(Member(object, key), key, target, required);
}

StatusCode GetJsonShort(const Json::Value& object, const char* key, Int16& target, bool required) {
    return ReadMemberShort(Member(object, key), key, target, required);
}

StatusCode ReadMemberBool(const Json::Value& member, const char* key, bool& target, bool required) {
    if (!member.isBool())
        return Mismatch(required, Expected::Boolean, key);
    target = member.asBool();
    return StatusOk;
}

StatusCode ReadMemberLength(const Json::Value& member, const char* key, double& target, bool required) {
    return ReadScaledReal(member, key, MetresPerMillimetre, target, required);
}

StatusCode ReadMemberAngle(const Json::Value& member, const char* key, double& target, bool required) {
    return ReadScaledReal(member, key, RadiansPerDegree, target, required);
}

StatusCode ReadMemberInt(const Json::Value& member, const char* key, Int32& target, bool required) {
    if (!member.isNumeric())
        return Mismatch(required, Expected::Integer, key);
    target = member.asInt();
    return StatusOk;
}

StatusCode ReadMemberShort(const Json::Value& member, const char* key, Int16& target, bool required) {
    if (!member.isNumeric())
        return Mismatch(required, Expected::Integer, key);
    target = LowBits(member.asInt());
    return StatusOk;
}

StatusCode GetJsonLayerIndex(const Json::Value& object, Int16& target) {
    const Json::Value* member = NumberMember(object, "layerIndex");
    if (member != nullptr)
        target = LowBits(member->asInt());
    return StatusOk;
}

StatusCode GetJsonCString(const Json::Value& object, const char* key, char (&target)[JsonCStringSize]) {
    target[0] = '\0';
    const Json::Value& member = Member(object, key);
    if (!member.isString())
        return ReportMalformed(Expected::String, key);
    auto [text, length] = CTextOf(member);
    // Over-long texts are refused, not cut: a cut name or value would silently
    // stand for another one. The length that counts is the re-encoded one, since
    // invalid bytes grow into replacement characters.
    if (length >= JsonTextBufferSize)
        return ReportMalformed(Expected::String, key);
    GS::UniString decoded(text, static_cast<USize>(length), CC_UTF8);
    GS::UniString::CStr encoded = decoded.ToCStr(CC_UTF8);
    if (encoded.Str().size() >= JsonCStringSize)
        return ReportMalformed(Expected::String, key);
    std::memcpy(target, encoded.Get(), encoded.Str().size() + 1);
    return StatusOk;
}

StatusCode GetJsonString(const Json::Value& object, const char* key, GS::UniString& target, bool required) {
    return ReadMemberString(Member(object, key), key, target, required);
}

StatusCode ReadMemberString(const Json::Value& member, const char* key, GS::UniString& target,
                            bool required) {
    target.Clear();
    if (!member.isString())
        return Mismatch(required, Expected::String, key);
    auto [text, length] = TextOf(member);
    target = GS::UniString(text, static_cast<USize>(length), CC_UTF8);
    return StatusOk;
}

StatusCode GetJsonStringArray(const Json::Value& object, const char* key, GS::Array<GS::UniString>& target,
                              bool required) {
    return ReadMemberStringArray(Member(object, key), key, target, required);
}

StatusCode ReadMemberStringArray(const Json::Value& member, const char* key, GS::Array<GS::UniString>& target,
                                 bool required) {
    target.Clear();
    if (!member.isArray())
        return Mismatch(required, Expected::Array, key);
    for (Json::ArrayIndex i = 0; i < member.size(); ++i) {
        const Json::Value& item = member[i];
        if (!item.isString())
            return StatusJsonFormatError;
        auto [text, length] = TextOf(item);
        target.Push(GS::UniString(text, static_cast<USize>(length), CC_UTF8));
    }
    return StatusOk;
}

StatusCode GetJsonArchicadId(const Json::Value& object, GS::Guid& target, bool required) {
    return ReadGuid(Member(object, "archicadId"), "archicadId", target, required);
}

StatusCode GetJsonArchicadId(const Json::Value& object, API_Guid& target, bool required) {
    return ReadGuid(Member(object, "archicadId"), "archicadId", target, required);
}

StatusCode GetJsonGuid(const Json::Value& object, const char* key, GS::Guid& target, bool required) {
    return ReadGuid(Member(object, key), key, target, required);
}

StatusCode GetJsonGuid(const Json::Value& object, const char* key, API_Guid& target, bool required) {
    return ReadGuid(Member(object, key), key, target, required);
}

StatusCode ReadMemberGuid(const Json::Value& member, const char* key, GS::Guid& target, bool required) {
    return ReadGuid(member, key, target, required);
}

StatusCode GetJsonColor(const Json::Value& object, const char* key, API_RGBColor& target) {
    const Json::Value color = object.get(key, Json::Value("-"));
    if (!color.isObject()) {
        VerboseReportF("Warning: %s parameter is not a color object, default value will be used.", key);
        target.f_red = target.f_green = target.f_blue = 0.5;
        return StatusOk;
    }
    struct Channel {
        const char* key;
        double API_RGBColor::*field;
    };
    static const Channel channels[] = {
        {"Red", &API_RGBColor::f_red}, {"Green", &API_RGBColor::f_green}, {"Blue", &API_RGBColor::f_blue}};
    // Channels are not clamped; a failed one leaves it and the later ones as they were.
    for (const Channel& channel : channels) {
        Int32 value = 0;
        if (StatusCode status = GetJsonInt(color, channel.key, value, true))
            return status;
        target.*channel.field = value / 255.0;
    }
    return StatusOk;
}
