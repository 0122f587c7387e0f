/*
 * Tells which element type places a library part, from the part's unique id. The host is asked
 * first whether the id belongs to a subtype of door or window; failing that, the first braced GUID
 * of the id is looked up in a fixed table. The code keeps no state between calls, and an id that
 * neither step recognises gives API_ZombieElemID.
 */
#include "Library/LibPartSubtypes.hpp"
#include "Core/HostUtilities.hpp"

#include "ACAPinc.h"

#include <cstring>
#include <string>

namespace {

// Pairs a main GUID with the element type it stands for. The GUID is compared as text, so it has
// to be written as in the ids: with braces, hyphens and upper-case digits. The same GUID in lower
// case would not be found.
struct SubtypeEntry {
    const char* guid;
    API_ElemTypeID type;
};

// Subtypes by their braced main GUID, in the order they are tried.
const SubtypeEntry SubtypeTable[] = {
    {"{11E85B84-8DD1-491B-A2FE-337454A91545}", API_DoorID},
    {"{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}", API_WindowID},
    {"{F938E33A-329D-4A36-BE3E-85E126820996}", API_ObjectID},
    {"{103E8D2C-8230-42E1-9597-46F84CCE28C0}", API_ObjectID},
    {"{C76BC373-89AE-4368-A490-BB2485825242}", API_ObjectID},
    {"{459266EF-47C8-48A5-AD37-C313A81CE324}", API_ObjectID},
    {"{08059733-BE60-45A3-98C3-7F74016F24C2}", API_ObjectID},
    {"{8D1653CC-B1FA-4DDD-AADD-7580568596CF}", API_ObjectID},
    {"{1D7CCB78-EDD6-4DEA-86EB-783A40B29860}", API_ObjectID},
    {"{46085A21-14EF-4EA4-92C3-CD8E33A02699}", API_ObjectID},
    {"{68E8A21B-5AD0-48FA-ABF2-EF88AEDCE671}", API_ObjectID},
    {"{16E04743-086F-40A9-9958-B638E2C5E56D}", API_ObjectID},
    {"{9C6054F8-66D9-4273-8E9F-3748512DC11F}", API_ObjectID},
    {"{5C228A44-5DD6-4A44-8423-248BC3A163E0}", API_ObjectID},
    {"{3608353B-E209-44E5-8EBA-52C0247EAD9E}", API_ObjectID},
    {"{18C30D24-45D7-4E35-8916-EBF00542D4AF}", API_ObjectID},
    {"{3FCE1BC2-9644-44D4-9D5F-4DBF6C762CA4}", API_ObjectID},
    {"{FC9AA201-5720-4CD0-AA2F-A9E9D5812565}", API_ObjectID},
    {"{F14D8497-D0A3-4AFB-AE53-ACBBC289B577}", API_ObjectID},
    {"{84E50B69-6FB6-4909-AC3D-E01EECBE3328}", API_ObjectID},
    {"{3B84C54A-D575-42FF-A34E-8D2225466A3A}", API_ObjectID},
    {"{BA0D5AC6-9C7F-4276-9719-E4DFD138DF96}", API_ObjectID},
    {"{C1651226-1A30-4D67-9D2F-41E6B2048938}", API_ObjectID},
    {"{64DDF122-C3F8-43EB-B3D7-F52BE30E7F32}", API_ObjectID},
    {"{8C1F996C-F3A6-4959-BA5F-877476A2212E}", API_ObjectID},
    {"{A6B359D0-A89D-43C2-B010-9D7627BDE7E3}", API_ObjectID},
    {"{59D2E347-B0B7-4AE4-85DD-CB071A969E74}", API_ObjectID},
    {"{FB7A1BAB-65F3-4312-9967-D27BCDBC8E9D}", API_ObjectID},
    {"{61D2633B-F29F-4457-9B2F-CEC625DD4AF1}", API_ObjectID},
    {"{30E58E66-1DA9-4D20-9341-700170100E12}", API_ObjectID},
    {"{D39DF9D9-2191-4C4D-B004-2E8C1B298D7C}", API_ObjectID},
    {"{0D6515ED-B372-41C6-8291-C527CE94BA43}", API_ObjectID},
    {"{6A371992-1316-430D-8411-37F70CF37C37}", API_ObjectID},
    {"{C65B980A-0B62-4C37-855E-AC18926FB7D7}", API_ObjectID},
    {"{9A9268A6-D263-4BB9-A0F8-5AD2E54CA5FB}", API_ObjectID},
    {"{B3CE0129-1DB4-420F-BE16-2477A2CD45D9}", API_ObjectID},
    {"{5C9558B3-F90A-4B5B-BF8A-79663021BC4A}", API_ObjectID},
    {"{815312A0-BFC2-4AF3-922D-1B96D67B686D}", API_ObjectID},
    {"{899230AE-4109-48CE-912A-805BB810C0D9}", API_ObjectID},
    {"{229BDA4D-F3C5-4E07-A852-332812ECA16A}", API_ObjectID},
    {"{4E3D576C-9DB4-4BE2-85B4-557AC8845C8C}", API_ObjectID},
    {"{26E0089A-B56A-4708-8DC4-623339CED189}", API_ObjectID},
    {"{08AD6C29-9688-4F09-9BB0-D205E5FF349E}", API_ObjectID},
    {"{9A2D1C1C-6B58-4630-9B72-EF4484685FCF}", API_ObjectID},
    {"{26ED49D3-4ABC-463A-A2A1-DC5BA8212377}", API_ObjectID},
    {"{0B18DEBE-3653-46FF-BADE-60681EEA51BA}", API_ObjectID},
    {"{2D6BCAE1-BAF8-4ACD-BE60-D38D0F934C7C}", API_ObjectID},
    {"{19A86D81-F85A-492A-8A09-D43D8AA09F78}", API_ObjectID},
    {"{FA7231CE-B247-4F90-8B24-0FBD292C6C96}", API_ObjectID},
    {"{8BDD43BD-7237-46D8-8AB1-76D794D6213A}", API_ObjectID},
    {"{75644B45-8A49-4FAB-A52A-5D916723E205}", API_ObjectID},
    {"{8F426DA8-41F0-47FF-BEE2-F859FC7A04A7}", API_ObjectID},
    {"{1747F652-6DFB-44B2-840B-630698CC2E88}", API_ObjectID},
    {"{75DB4DFC-77DF-4D4B-9BFA-9233AB67A16E}", API_ObjectID},
    {"{C662D93A-2684-4047-A3D0-95C82D1BD0A8}", API_ObjectID},
    {"{E5EDF4D7-7112-49EF-A96D-B5E4F3B48BDE}", API_ObjectID},
    {"{779E23D0-B7C9-4CE3-9635-07F42DC5F130}", API_ObjectID},
    {"{18651512-C4DA-4D32-BEB8-59514636063E}", API_ObjectID},
    {"{784EAEA1-5041-4AA6-B6F4-EF263A891EE7}", API_ObjectID},
    {"{51A838E5-0F40-4F6D-A658-CF2845581749}", API_LampID},
};

// The host's check is given a full unique id, two braced GUIDs joined by a hyphen, whereas the
// table holds the first one alone.
const char* const DoorSubtypeId =
    "{11E85B84-8DD1-491B-A2FE-337454A91545}-{00000000-0000-0000-0000-000000000000}";
const char* const WindowSubtypeId =
    "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{00000000-0000-0000-0000-000000000000}";

// NoError is the host's yes. Any other result counts as no, a failure of the call included, so the
// search simply goes on to the next step. The casts are there because the call takes pointers that
// are not const.
bool IsSubtypeOf(const char* uniqueId, const char* subtypeId) {
    return ACAPI_Goodies(APIAny_CheckLibPartSubtypeOfID, const_cast<char*>(uniqueId),
                         const_cast<char*>(subtypeId), nullptr) == NoError;
}

} // namespace

API_ElemTypeID GetLibPartElemType(const char* uniqueId) {
    // Must come first, as the host calls and strnlen below need a text.
    if (uniqueId == nullptr)
        return API_ZombieElemID;
    // The host follows the chain of subtypes, so a part derived from door is recognised even
    // though its own GUID is not in the table. The table can only match the very GUID it lists.
    if (IsSubtypeOf(uniqueId, DoorSubtypeId))
        return API_DoorID;
    if (IsSubtypeOf(uniqueId, WindowSubtypeId))
        return API_WindowID;
    // Cuts the id down to its first GUID; a shorter id is taken whole, without reading past its
    // end. BracedGuidLength has to equal the length of a table text, which is 38: 32 digits, 4
    // hyphens and 2 braces. An id starting with "{51A838E5-0F40-4F6D-A658-CF2845581749}" is thus
    // cut to that GUID and gives API_LampID.
    std::string head(uniqueId, strnlen(uniqueId, BracedGuidLength));
    // Every table text begins with a brace, so an id without one can't match and skips the search.
    if (head.empty() || head[0] != '{')
        return API_ZombieElemID;
    for (const SubtypeEntry& entry : SubtypeTable) {
        // This compares characters, not pointers, because the left side is a std::string.
        if (head == entry.guid)
            return entry.type;
    }
    return API_ZombieElemID;
}
