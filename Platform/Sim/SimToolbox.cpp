#include "SimToolbox.hpp"
#include "SimStories.hpp"
#include "SimAddOn.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimParameters.hpp"
#include "SimSelectors.hpp"

#include "ACAPinc.h"

#include <cstdint>
#include <cstring>

namespace Sim {

Toolbox& GetToolbox() {
    return Host::Get().Piece<Toolbox>();
}

ToolDefaults& Toolbox::Defaults(API_ElemTypeID type) {
    auto it = defaults.find(type);
    if (it == defaults.end()) {
        ToolDefaults fresh;
        std::memset(&fresh.record, 0, sizeof(fresh.record));
        fresh.record.header.typeID = type;
        // A tool always places on a layer of the project; the first one is always there.
        fresh.record.header.layer = 1;
        it = defaults.emplace(type, fresh).first;
    }
    return it->second;
}

API_Guid PlaceFromToolDefaults(API_ElemTypeID type) {
    const ToolDefaults& defaults = GetToolbox().Defaults(type);
    API_Guid guid = GetDatabase().Create(type);
    Element* element = GetDatabase().Find(guid);
    // The whole record is overwritten next, so the new element's own head, with its guid, is kept
    // aside and put back.
    API_Elem_Head head = element->record.header;
    element->record = defaults.record;
    element->record.header = head;
    element->params = defaults.params;
    // Comes last, so that whoever is notified finds the record and the parameters already in
    // place.
    NotifyNewElement(guid);
    return guid;
}

// Any non-zero mask byte marks its byte. With only the byte at offset 3 after the head marked, the
// first word is not clear, so offsets 0 to 3 are taken singly and one byte is copied; the next
// word test starts at offset 4.
void ApplyMask(API_Element& target, const API_Element& source, const API_Element& mask) {
    auto* to = reinterpret_cast<unsigned char*>(&target);
    const auto* from = reinterpret_cast<const unsigned char*>(&source);
    const auto* marks = reinterpret_cast<const unsigned char*>(&mask);
    for (size_t i = sizeof(API_Elem_Head); i < sizeof(API_Element);) {
        // A mask is clear but for a few fields: clear runs are passed over a word at a time.
        std::uint64_t word = 0;
        // The last bytes, fewer than a word, fail this test and are handled singly. The memcpy
        // allows a word to start at an unaligned offset.
        if (i + sizeof(word) <= sizeof(API_Element)) {
            std::memcpy(&word, marks + i, sizeof(word));
            if (word == 0) {
                i += sizeof(word);
                continue;
            }
        }
        if (marks[i] != 0)
            to[i] = from[i];
        ++i;
    }
}

namespace {

bool IsTool(API_ElemTypeID type) {
    return type > API_ZombieElemID && type < API_LastElemType;
}

// A refused item leaves the current tool as it was.
GSErrCode SetToolBoxMode(void* par1, void*, void*, void*) {
    if (par1 == nullptr || !IsTool(static_cast<API_ToolBoxItem*>(par1)->typeID))
        return APIERR_BADPARS;
    GetToolbox().current = *static_cast<API_ToolBoxItem*>(par1);
    return NoError;
}

GSErrCode OpenSettingsDialog(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    API_ToolBoxItem item = *static_cast<API_ToolBoxItem*>(par1);
    GetToolbox().settingsDialogs.push_back(item);
    // The action runs before the call returns, so the caller already sees what it changed, as
    // after a modal dialog.
    if (GetToolbox().settingsDialogAction)
        GetToolbox().settingsDialogAction(item);
    return NoError;
}

const SelectorRegistration kSelectors[] = {
    {APIEnv_SetToolBoxModeID, SetToolBoxMode},
    {APIEnv_OpenSettingsDialogID, OpenSettingsDialog},
};

} // namespace

} // namespace Sim

// The type in the caller's head selects the tool; the rest of the record is output and is
// overwritten.
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_GetDefaults"))
        return err;
    if (element == nullptr || !Sim::IsTool(element->header.typeID))
        return APIERR_BADPARS;
    const Sim::ToolDefaults& defaults = Sim::GetToolbox().Defaults(element->header.typeID);
    *element = defaults.record;
    // The memo is cleared first, so its params stay null for a tool without parameters.
    if (memo != nullptr) {
        *memo = API_ElementMemo{};
        if (!defaults.params.empty()) {
            memo->params = reinterpret_cast<API_AddParType**>(Sim::ParamList(defaults.params));
            if (memo->params == nullptr)
                return APIERR_MEMFULL;
        }
    }
    return NoError;
}

// The type cannot change here, because ApplyMask skips the head. Parameters are replaced as a
// whole list, and kept when the memo brings none.
GSErrCode ACAPI_Element_ChangeDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_ChangeDefaults"))
        return err;
    if (element == nullptr || mask == nullptr || !Sim::IsTool(element->header.typeID))
        return APIERR_BADPARS;
    Sim::ToolDefaults& defaults = Sim::GetToolbox().Defaults(element->header.typeID);
    Sim::ApplyMask(defaults.record, *element, *mask);
    if (memo != nullptr && memo->params != nullptr)
        defaults.params = Sim::FromRecords(memo->params);
    return NoError;
}

GSErrCode ACAPI_Element_Change(API_Element* element, const API_Element* mask, const API_ElementMemo* memo,
                               UInt64 memoMask, bool) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_Change"))
        return err;
    if (element == nullptr || mask == nullptr)
        return APIERR_BADPARS;
    // Logged before the lookup, so calls refused by the checks below are on record too.
    Sim::GetDatabase().changeCalls.push_back({element->header.guid, *mask, memoMask});
    Sim::Element* stored = Sim::GetDatabase().Find(element->header.guid);
    if (stored == nullptr)
        return APIERR_BADID;
    // The body of an API_Element is a union, so bytes masked for one type would land in unrelated
    // fields of another.
    if (stored->record.header.typeID != element->header.typeID)
        return APIERR_BADELEMENTTYPE;
    if (!stored->editable)
        return APIERR_NOTEDITABLE;
    // No element stands on a story the project lacks.
    if (ACAPI_ELEMENT_MASK_CHECK(*mask, API_Elem_Head, floorInd) &&
        Sim::GetStories().Find(element->header.floorInd) == nullptr)
        return APIERR_BADINDEX;
    // Modify is reached only after all checks have passed, so a refused call changes nothing.
    stored = Sim::GetDatabase().Modify(element->header.guid);
    Sim::ApplyMask(stored->record, *element, *mask);
    // Of the head, only the story and the layer are the caller's to change.
    if (ACAPI_ELEMENT_MASK_CHECK(*mask, API_Elem_Head, floorInd))
        stored->record.header.floorInd = element->header.floorInd;
    if (ACAPI_ELEMENT_MASK_CHECK(*mask, API_Elem_Head, layer))
        stored->record.header.layer = element->header.layer;
    const API_ElemTypeID type = stored->record.header.typeID;
    // The host holds one reveal depth and shows it in both fields of the record.
    if ((type == API_WindowID || type == API_DoorID) &&
        ACAPI_ELEMENT_MASK_CHECK(*mask, API_WindowType, openingBase.revealDepthFromSide))
        stored->record.window.openingBase.revealDepthOffset =
            stored->record.window.openingBase.revealDepthFromSide;
    // A memo part is taken only when its mask bit is set and its handle is there.
    if ((memoMask & APIMemoMask_AddPars) != 0 && memo != nullptr && memo->params != nullptr)
        stored->params = Sim::FromRecords(memo->params);
    if ((memoMask & APIMemoMask_Polygon) != 0 && memo != nullptr && memo->coords != nullptr)
        stored->polygon = Sim::PolygonFromMemo(*memo);
    *element = stored->record;
    return NoError;
}
