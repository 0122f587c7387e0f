/*
 * Turns a choice's index into its name for JSON and back again, taking a name's place in the table
 * as its value.
 */
#include "Bim/Elements/MemberRows.hpp"

namespace Bim {

Json::Value ChoiceToJson(UInt32 value, const char* const* names, UInt32 count) {
    return value < count ? names[value] : ElementKeys::Unknown;
}

bool ChoiceFromText(const GS::UniString& text, const char* const* names, UInt32 count, UInt32& value) {
    for (UInt32 i = 0; i < count; ++i) {
        if (text.IsEqual(names[i], GS::CaseInsensitive)) {
            value = i;
            return true;
        }
    }
    return false;
}

bool IsKnownChoice(const Json::Value& member, const char* const* names, UInt32 count) {
    UInt32 value = 0;
    // The kind is tested first because asCString throws on a member that is not text.
    return member.isString() &&
           ChoiceFromText(GS::UniString(member.asCString(), CC_UTF8), names, count, value);
}

} // namespace Bim
