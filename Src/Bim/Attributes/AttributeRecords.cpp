#include "Bim/Attributes/AttributeRecords.hpp"

void SetRecordName(API_Attr_Head& head, const char* utf8Name, GS::UniString& holder) {
    holder = GS::UniString(utf8Name, CC_UTF8);
    SetRecordName(head, holder);
}

void SetRecordName(API_Attr_Head& head, GS::UniString& name) {
    head.uniStringNamePtr = &name;
    // The host falls back to the 8-bit name for an empty Unicode one; a record
    // read before (a composite found by its old name) must not keep that name.
    head.name[0] = '\0';
}

std::string Utf8(const GS::UniString& text) {
    return text.ToCStr(CC_UTF8).Str();
}
