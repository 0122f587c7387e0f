// Library parts as the API finds and reads them, and the built-in subtypes
// that ARCHICAD's own library defines.
#include "SimLibraries.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimParameters.hpp"
#include "SimSelectors.hpp"

#include "ACAPinc.h"

#include <algorithm>
#include <cstring>

namespace Sim {

namespace {

// Every built-in subtype derives from the model-element subtype, which has no parent.
const char* const ModelElementSubtype = "{103E8D2C-8230-42E1-9597-46F84CCE28C0}";
// All entries are in upper case, and IsBuiltIn compares exactly, so callers must pass an
// upper-case GUID. The list includes the model-element subtype itself.
const char* const BuiltInSubtypes[] = {
    "{11E85B84-8DD1-491B-A2FE-337454A91545}", "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}",
    "{51A838E5-0F40-4F6D-A658-CF2845581749}", "{F938E33A-329D-4A36-BE3E-85E126820996}",
    "{103E8D2C-8230-42E1-9597-46F84CCE28C0}", "{C76BC373-89AE-4368-A490-BB2485825242}",
    "{459266EF-47C8-48A5-AD37-C313A81CE324}", "{08059733-BE60-45A3-98C3-7F74016F24C2}",
    "{8D1653CC-B1FA-4DDD-AADD-7580568596CF}", "{1D7CCB78-EDD6-4DEA-86EB-783A40B29860}",
    "{46085A21-14EF-4EA4-92C3-CD8E33A02699}", "{68E8A21B-5AD0-48FA-ABF2-EF88AEDCE671}",
    "{16E04743-086F-40A9-9958-B638E2C5E56D}", "{9C6054F8-66D9-4273-8E9F-3748512DC11F}",
    "{5C228A44-5DD6-4A44-8423-248BC3A163E0}", "{3608353B-E209-44E5-8EBA-52C0247EAD9E}",
    "{18C30D24-45D7-4E35-8916-EBF00542D4AF}", "{3FCE1BC2-9644-44D4-9D5F-4DBF6C762CA4}",
    "{FC9AA201-5720-4CD0-AA2F-A9E9D5812565}", "{F14D8497-D0A3-4AFB-AE53-ACBBC289B577}",
    "{84E50B69-6FB6-4909-AC3D-E01EECBE3328}", "{3B84C54A-D575-42FF-A34E-8D2225466A3A}",
    "{BA0D5AC6-9C7F-4276-9719-E4DFD138DF96}", "{C1651226-1A30-4D67-9D2F-41E6B2048938}",
    "{64DDF122-C3F8-43EB-B3D7-F52BE30E7F32}", "{8C1F996C-F3A6-4959-BA5F-877476A2212E}",
    "{A6B359D0-A89D-43C2-B010-9D7627BDE7E3}", "{59D2E347-B0B7-4AE4-85DD-CB071A969E74}",
    "{FB7A1BAB-65F3-4312-9967-D27BCDBC8E9D}", "{61D2633B-F29F-4457-9B2F-CEC625DD4AF1}",
    "{30E58E66-1DA9-4D20-9341-700170100E12}", "{D39DF9D9-2191-4C4D-B004-2E8C1B298D7C}",
    "{0D6515ED-B372-41C6-8291-C527CE94BA43}", "{6A371992-1316-430D-8411-37F70CF37C37}",
    "{C65B980A-0B62-4C37-855E-AC18926FB7D7}", "{9A9268A6-D263-4BB9-A0F8-5AD2E54CA5FB}",
    "{B3CE0129-1DB4-420F-BE16-2477A2CD45D9}", "{5C9558B3-F90A-4B5B-BF8A-79663021BC4A}",
    "{815312A0-BFC2-4AF3-922D-1B96D67B686D}", "{899230AE-4109-48CE-912A-805BB810C0D9}",
    "{229BDA4D-F3C5-4E07-A852-332812ECA16A}", "{4E3D576C-9DB4-4BE2-85B4-557AC8845C8C}",
    "{26E0089A-B56A-4708-8DC4-623339CED189}", "{08AD6C29-9688-4F09-9BB0-D205E5FF349E}",
    "{9A2D1C1C-6B58-4630-9B72-EF4484685FCF}", "{26ED49D3-4ABC-463A-A2A1-DC5BA8212377}",
    "{0B18DEBE-3653-46FF-BADE-60681EEA51BA}", "{2D6BCAE1-BAF8-4ACD-BE60-D38D0F934C7C}",
    "{19A86D81-F85A-492A-8A09-D43D8AA09F78}", "{FA7231CE-B247-4F90-8B24-0FBD292C6C96}",
    "{8BDD43BD-7237-46D8-8AB1-76D794D6213A}", "{75644B45-8A49-4FAB-A52A-5D916723E205}",
    "{8F426DA8-41F0-47FF-BEE2-F859FC7A04A7}", "{1747F652-6DFB-44B2-840B-630698CC2E88}",
    "{75DB4DFC-77DF-4D4B-9BFA-9233AB67A16E}", "{C662D93A-2684-4047-A3D0-95C82D1BD0A8}",
    "{E5EDF4D7-7112-49EF-A96D-B5E4F3B48BDE}", "{779E23D0-B7C9-4CE3-9635-07F42DC5F130}",
    "{18651512-C4DA-4D32-BEB8-59514636063E}", "{784EAEA1-5041-4AA6-B6F4-EF263A891EE7}",
};

// 36 characters of GUID text and two braces.
constexpr size_t BracedGuidLength = 38;

// Cuts a unique ID of the form {main}-{revision} down to its main GUID, so that revisions don't
// matter in comparisons. A shorter text, even an empty one, comes back whole.
std::string Head(const std::string& uniqueId) {
    return uniqueId.substr(0, BracedGuidLength);
}

std::string Upper(std::string text) {
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

bool IsBuiltIn(const std::string& head) {
    for (const char* subtype : BuiltInSubtypes) {
        if (head == subtype)
            return true;
    }
    return false;
}

// The parent of a subtype or part, by its braced main GUID; empty for none.
std::string ParentOf(const std::string& head) {
    // This test has to come first: the root is also in the built-in list, so the next test would
    // make it its own parent and the chain would never reach its end.
    if (head == ModelElementSubtype)
        return std::string();
    if (IsBuiltIn(head))
        return ModelElementSubtype;
    // For anything not built in, the parent comes from the loaded part. If no part has this GUID,
    // the result is empty, and that ends the caller's walk.
    const LibPart* part = GetLibraries().Part(GetLibraries().IndexOfMainGuid(head));
    return part == nullptr ? std::string() : Upper(Head(part->parent));
}

// Walks up from the part in par1 until it meets the type in par2; an ID counts as a subtype of
// itself. The fixture window goes from its own GUID to {4ABD0A6E-...}, then to {103E8D2C-...},
// then to empty. The loose lamp ends after its unknown parent, so it fails against the lamp
// subtype.
GSErrCode CheckLibPartSubtypeOf(void* par1, void* par2, void*, void*) {
    if (par1 == nullptr || par2 == nullptr)
        return APIERR_BADPARS;
    std::string target = Upper(Head(static_cast<const char*>(par2)));
    std::string current = Upper(Head(static_cast<const char*>(par1)));
    // The chain ends at a part without parent; a loop in broken files ends too.
    for (size_t steps = 0; !current.empty() && steps < 1000; ++steps) {
        if (current == target)
            return NoError;
        current = ParentOf(current);
    }
    return APIERR_NOTSUBTYPEOF;
}

// The parameter script of a placed part leaves its values as they are here.
GSErrCode RunGDLParScript(void* par1, void* par2, void*, void*) {
    const API_Elem_Head* head = static_cast<const API_Elem_Head*>(par1);
    if (head == nullptr || par2 == nullptr)
        return APIERR_BADPARS;
    // Nothing is computed; the call only checks that the element exists.
    return GetDatabase().Find(head->guid) != nullptr ? NoError : APIERR_BADID;
}

const SelectorRegistration kSelectors[] = {
    {APIAny_CheckLibPartSubtypeOfID, CheckLibPartSubtypeOf},
    {APIAny_RunGDLParScriptID, RunGDLParScript},
};

// A type text other than these three, "object" included, counts as an object.
API_LibTypeID TypeOf(const LibPart& part) {
    if (part.type == "door")
        return APILib_DoorID;
    if (part.type == "window")
        return APILib_WindowID;
    if (part.type == "lamp")
        return APILib_LampID;
    return APILib_ObjectID;
}

// Cuts the text to N - 1 units, so the closing zero always fits in the fixed field.
template <size_t N> void CopyText(const std::u16string& text, GS::uchar_t (&field)[N]) {
    size_t count = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), count, field);
    field[count] = 0;
}

template <size_t N> void CopyText(const std::string& text, char (&field)[N]) {
    size_t count = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), count);
    field[count] = 0;
}

// Shared by search and get, so both describe a part in the same way. It overwrites the fields it
// sets, so a caller must have read its search key from the record beforehand.
void Fill(API_LibPart& record, const LibPart& part, Int32 index) {
    record.typeID = TypeOf(part);
    record.index = index;
    CopyText(part.name, record.docu_UName);
    // Takes what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole path
    // is kept.
    std::string fileName = part.filePath.substr(part.filePath.find_last_of('/') + 1);
    CopyText(GS::UniString(fileName.c_str(), CC_UTF8).ToU16(), record.file_UName);
    // Each call allocates a new location, which then belongs to the caller, who has to delete it.
    // The old pointer in the record is overwritten and not freed.
    record.location = part.filePath.empty() ? nullptr : new IO::Location(part.filePath.c_str());
    CopyText(part.UniqueId(), record.ownUnID);
    CopyText(part.parent, record.parentUnID);
}

} // namespace

} // namespace Sim

// Looks a part up by its own unique ID if one is given, otherwise by its name, and fills the same
// record with the result. If nothing matches, the record is left as it was and the call gives
// APIERR_BADNAME.
GSErrCode ACAPI_LibPart_Search(API_LibPart* ancestor, bool, bool) {
    // Comes before the parameter check, so that a call with bad parameters is counted as well.
    if (GSErrCode err = Sim::CheckFault("ACAPI_LibPart_Search"))
        return err;
    if (ancestor == nullptr)
        return APIERR_BADPARS;
    const auto& parts = Sim::GetLibraries().parts;
    // The length is bounded by the field, so an ID without a closing zero is not read past its
    // end.
    std::string ownId(ancestor->ownUnID, strnlen(ancestor->ownUnID, sizeof(ancestor->ownUnID)));
    if (!ownId.empty()) {
        Int32 index = Sim::GetLibraries().IndexOfMainGuid(ownId);
        if (index == 0)
            return APIERR_BADNAME;
        // Indexes count from 1 and the vector from 0. Index 0 means not found and was dealt with
        // above, so the subtraction can't wrap.
        Sim::Fill(*ancestor, parts[static_cast<size_t>(index) - 1], index);
        return NoError;
    }
    size_t n = 0;
    while (n < 256 && ancestor->docu_UName[n] != 0)
        ++n;
    std::u16string name(ancestor->docu_UName, n);
    // The name must match exactly, case included. If several parts share a name, the first one
    // loaded wins.
    for (size_t i = 0; i < parts.size(); ++i) {
        bool match = ownId.empty()
                         ? (!name.empty() && parts[i].name == name)
                         : Sim::Upper(Sim::Head(parts[i].UniqueId())) == Sim::Upper(Sim::Head(ownId));
        if (match) {
            Sim::Fill(*ancestor, parts[i], static_cast<Int32>(i + 1));
            return NoError;
        }
    }
    return APIERR_BADNAME;
}

GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_LibPart_Get"))
        return err;
    if (libPart == nullptr)
        return APIERR_BADPARS;
    // The record is both input and output: its index chooses the part, and Fill then writes the
    // other fields.
    const Sim::LibPart* part = Sim::GetLibraries().Part(libPart->index);
    if (part == nullptr)
        return APIERR_BADINDEX;
    Sim::Fill(*libPart, *part, libPart->index);
    return NoError;
}

// Every output is optional and may be null. The sizes a and b are written only if the part has a
// parameter of that name with a number; for the fixture lamp, which has no B, the caller's b keeps
// its value.
GSErrCode ACAPI_LibPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum,
                                  API_AddParType*** addPars) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_LibPart_GetParams"))
        return err;
    const Sim::LibPart* part = Sim::GetLibraries().Part(libInd);
    if (part == nullptr)
        return APIERR_BADINDEX;
    // Built before any output is written, so a failed allocation leaves the caller's variables
    // untouched.
    GSHandle list = Sim::ParamList(part->parameters);
    if (list == nullptr)
        return APIERR_MEMFULL;
    for (const Sim::LibPartParameter& p : part->parameters) {
        if (p.name == "A" && a != nullptr && !p.numbers.empty())
            *a = p.numbers[0];
        if (p.name == "B" && b != nullptr && !p.numbers.empty())
            *b = p.numbers[0];
    }
    // A and B are counted here too, as ordinary entries: the fixture chair gives 4.
    if (addParNum != nullptr)
        *addParNum = static_cast<Int32>(part->parameters.size());
    // The list passes to the caller, who releases it with ACAPI_DisposeAddParHdl. If the caller
    // didn't ask for it, it is released here.
    if (addPars != nullptr) {
        *addPars = reinterpret_cast<API_AddParType**>(list);
    } else {
        Sim::DisposeParamList(list);
    }
    return NoError;
}

// Counterpart of ACAPI_LibPart_GetParams. It takes the address of the caller's handle so that it
// can also clear it, and no pointer to the released list remains there.
GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** addPars) {
    if (addPars == nullptr)
        return APIERR_BADPARS;
    GSHandle list = reinterpret_cast<GSHandle>(*addPars);
    Sim::DisposeParamList(list);
    *addPars = nullptr;
    return NoError;
}
