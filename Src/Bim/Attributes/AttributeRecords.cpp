#include "Bim/Attributes/AttributeRecords.hpp"

void SetRecordName(API_Attr_Head& head, const char* utf8Name, GS::UniString& holder) {
    holder = GS::UniString(utf8Name, CC_UTF8);
    head.uniStringNamePtr = &holder;
}

std::string Utf8(const GS::UniString& text) {
    return text.ToCStr(CC_UTF8).Str();
}
