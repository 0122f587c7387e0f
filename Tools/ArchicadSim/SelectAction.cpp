/*
 * Turns the words of a selection request into a new simulated selection and a sentence that
 * reports the result. The first word, in any letter case, picks the branch, and the GUIDs come
 * from the database. The id branch adds to the current selection, while the others replace it.
 * Every failure returns before Sim::Select is called, so the selection stays as it was and outcome
 * holds the reason.
 */
#include "SelectAction.hpp"

#include "SimDatabase.hpp"
#include "SimSelection.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// The element "type" words of the project document and the host types they name.
const struct {
    // Must be lower case, because it is compared with the lowered argument. Several words may
    // share a type: floor and ceiling both select slabs.
    const char* word;
    API_ElemTypeID type;
} TypeWords[] = {
    {"wall", API_WallID},     {"slab", API_SlabID},     {"floor", API_SlabID},
    {"ceiling", API_SlabID},  {"roof", API_RoofID},     {"door", API_DoorID},
    {"window", API_WindowID}, {"object", API_ObjectID}, {"lamp", API_LampID},
};

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The element whose Bim user data holds the id; the null GUID when none does.
API_Guid FindByBimId(const GS::Guid& bimId) {
    Sim::Database& database = Sim::GetDatabase();
    for (const API_Guid& guid : database.Order()) {
        const Sim::Element* element = database.Find(guid);
        // The size test must come before memcmp, which would read past the end of shorter user
        // data.
        if (element == nullptr || !element->hasUserData || element->userData.bytes.size() != sizeof(GS::Guid))
            continue;
        if (std::memcmp(element->userData.bytes.data(), &bimId, sizeof(GS::Guid)) == 0)
            return guid;
    }
    return APINULLGuid;
}

std::vector<API_Guid> Selected() {
    std::vector<API_Guid> guids;
    for (const API_Neig& item : Sim::GetSelection().items)
        guids.push_back(item.guid);
    return guids;
}

std::string Count(size_t count) {
    return std::to_string(count) + (count == 1 ? " element" : " elements") + " selected";
}

} // namespace

bool SelectAction(const std::vector<std::string>& arguments, std::string& outcome) {
    if (arguments.empty() || arguments.size() > 2) {
        outcome = "needs one of all, TYPE, id BIMID, none";
        return false;
    }
    const std::string what = Lower(arguments[0]);
    if (what == "id") {
        if (arguments.size() != 2) {
            outcome = "id needs a BIMID";
            return false;
        }
        GS::Guid bimId;
        if (bimId.ConvertFromString(arguments[1].c_str()) != NoError || bimId.IsNull()) {
            outcome = "'" + arguments[1] + "' is no Bim id";
            return false;
        }
        API_Guid found = FindByBimId(bimId);
        if (found == APINULLGuid) {
            outcome = "no element carries the Bim id " + arguments[1];
            return false;
        }
        std::vector<API_Guid> guids = Selected();
        // An element that is already selected is not added again, so with two selected, naming one
        // of them still reports 2 elements.
        if (std::find(guids.begin(), guids.end(), found) == guids.end())
            guids.push_back(found);
        Sim::Select(guids);
        outcome = Count(guids.size());
        return true;
    }
    // Every word but id gets here, so an unknown word followed by a second one is answered with
    // this message, not the one at the end.
    if (arguments.size() != 1) {
        outcome = "only id takes a second word";
        return false;
    }
    if (what == "none") {
        Sim::Select({});
        outcome = Count(0);
        return true;
    }
    Sim::Database& database = Sim::GetDatabase();
    if (what == "all") {
        std::vector<API_Guid> guids(database.Order().begin(), database.Order().end());
        Sim::Select(guids);
        outcome = Count(guids.size());
        return true;
    }
    for (const auto& entry : TypeWords) {
        if (what == entry.word) {
            const auto& ofType = database.OfType(entry.type);
            std::vector<API_Guid> guids(ofType.begin(), ofType.end());
            // A type without elements still succeeds: the selection becomes empty and the outcome
            // reads "0 elements selected".
            Sim::Select(guids);
            outcome = Count(guids.size());
            return true;
        }
    }
    outcome = "'" + arguments[0] + "' is neither all, none, id nor an element type";
    return false;
}
