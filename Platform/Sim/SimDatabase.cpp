/*
 * Keeps the simulated project's elements and answers the API calls on user data, group suspension,
 * offset and current database. Each element lives in a heap entry held by a slot; a hash index
 * leads from GUID to slot, and two lists keep the creation order, overall and per type. Create,
 * Duplicate, Modify and Remove report to the undo journal before they change anything, while
 * Restore bypasses it. Windows and doors are only noted when they are added or taken for a change,
 * and WallOpenings sorts them under their walls when asked.
 */
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"
#include "SimSelectors.hpp"
#include "SimUndo.hpp"
#include "ACAPinc.h"
#include "BM.hpp"

#include <algorithm>
#include <cstring>

namespace Sim {

Database& GetDatabase() {
    return Host::Get().Piece<Database>();
}

API_Guid Database::Create(API_ElemTypeID type) {
    API_Element record;
    std::memset(&record, 0, sizeof(record));
    record.header.typeID = type;
    record.header.layer = 1;
    return Create(record);
}

API_Guid Database::Create(const API_Element& record, MemoPolygon polygon,
                          std::vector<LibPartParameter> params) {
    Element element;
    element.record = record;
    GS::Guid guid;
    guid.Generate();
    element.record.header.guid = GSGuid2APIGuid(guid);
    element.polygon = std::move(polygon);
    element.params = std::move(params);
    const API_Guid created = element.record.header.guid;
    // A null state tells the journal that the element did not exist before; handing null to
    // Restore removes it again.
    GetUndo().Record(created, nullptr);
    Insert(created, std::move(element));
    return created;
}

API_Guid Database::Duplicate(const API_Guid& source) {
    Element* original = Find(source);
    if (original == nullptr)
        return APINULLGuid;
    // The whole element is copied, user data, polygon and parameters included; only the GUID is
    // new. An opening's copy keeps its owner and so counts for the same wall.
    Element copy = *original;
    GS::Guid guid;
    guid.Generate();
    copy.record.header.guid = GSGuid2APIGuid(guid);
    const API_Guid created = copy.record.header.guid;
    GetUndo().Record(created, nullptr);
    Insert(created, std::move(copy));
    return created;
}

size_t Database::SlotIndex::Home(const API_Guid& guid) const {
    // The high bits of a multiplied hash: GUIDs that differ in a few bits spread too.
    const UInt64 mixed = static_cast<UInt64>(std::hash<API_Guid>()(guid)) * 0x9E3779B97F4A7C15ULL;
    // The mask works as a remainder only because the number of cells is a power of two. With 16
    // cells, a shifted value ending in 0x2B lands in cell 11.
    return static_cast<size_t>(mixed >> 32) & (cells.size() - 1);
}

// Walks from the home cell, wrapping at the end, until the GUID or an empty cell turns up. Erased
// cells are stepped over, because the GUID may have been placed beyond them while they were full.
// The loop ends only because Insert keeps at least half of the cells empty.
size_t Database::SlotIndex::Locate(const API_Guid& guid) const {
    if (cells.empty())
        return NoCell;
    for (size_t at = Home(guid);; at = (at + 1) & (cells.size() - 1)) {
        const Cell& cell = cells[at];
        if (cell.state == State::Empty)
            return NoCell;
        if (cell.state == State::Full && cell.guid == guid)
            return at;
    }
}

UInt32 Database::SlotIndex::Find(const API_Guid& guid) const {
    const size_t at = Locate(guid);
    return at == NoCell ? None : cells[at].slot;
}

// A GUID already present would get a second full cell, so callers look it up first or use a new
// one. With 16 cells the eighth taken cell still fits (2 * 8 = 16); needing a ninth calls Grow.
void Database::SlotIndex::Insert(const API_Guid& guid, UInt32 slot) {
    // At most half the cells taken: probes stay short and always meet an empty cell.
    if (2 * (taken + 1) > cells.size())
        Grow();
    size_t at = Home(guid);
    while (cells[at].state == State::Full)
        at = (at + 1) & (cells.size() - 1);
    // Reusing an erased cell leaves the taken count alone, as that cell was already counted.
    if (cells[at].state == State::Empty)
        ++taken;
    cells[at] = {guid, slot, State::Full};
    ++count;
}

void Database::SlotIndex::Erase(const API_Guid& guid) {
    const size_t at = Locate(guid);
    if (at == NoCell)
        return;
    // Marking the cell empty would cut the probe short for GUIDs stored behind it. It therefore
    // stays taken until it is reused or Grow drops it.
    cells[at].state = State::Erased;
    --count;
}

// Room for twice the elements held and one more, without the erased cells.
void Database::SlotIndex::Grow() {
    std::vector<Cell> held;
    held.reserve(count);
    for (const Cell& cell : cells) {
        if (cell.state == State::Full)
            held.push_back(cell);
    }
    // The size depends on the full cells alone. Eight held elements need 18 cells and get 32; with
    // three full and five erased, 16 cells are enough and the rebuild merely clears the erased
    // ones.
    size_t size = 16;
    while (size < 2 * (held.size() + 1))
        size *= 2;
    cells.assign(size, Cell{APINULLGuid, None, State::Empty});
    count = 0;
    taken = 0;
    for (const Cell& cell : held)
        Insert(cell.guid, cell.slot);
}

void Database::Insert(const API_Guid& guid, Element element) {
    // Read before the element is moved into its entry below.
    const API_ElemTypeID type = element.record.header.typeID;
    GuidList& ofType = byType[type];
    // The entry remembers its position in both lists, so Erase can unlink it without a search.
    // List iterators stay valid while other elements come and go. The sequence number is never
    // handed out twice, even when a slot is reused.
    auto entry = std::make_unique<Entry>(Entry{std::move(element), order.insert(order.end(), guid),
                                               ofType.insert(ofType.end(), guid), nextSequence++});
    UInt32 slot = 0;
    if (freeSlots.empty()) {
        slot = static_cast<UInt32>(slots.size());
        slots.push_back(std::move(entry));
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
        slots[slot] = std::move(entry);
    }
    index.Insert(guid, slot);
    MarkOpening(guid, type);
}

// The record's type must still be the one the element was inserted under, since the stored
// iterator belongs to that type's list. Both lists are unlinked before the entry that holds the
// iterators is destroyed. Pointers from Find or Modify to this element end here.
void Database::Erase(const API_Guid& guid, UInt32 slot) {
    Entry& entry = *slots[slot];
    order.erase(entry.inOrder);
    byType[entry.element.record.header.typeID].erase(entry.inType);
    index.Erase(guid);
    slots[slot].reset();
    freeSlots.push_back(slot);
    Unindex(guid);
}

Database::Entry* Database::EntryOf(const API_Guid& guid) {
    const UInt32 slot = index.Find(guid);
    return slot == SlotIndex::None ? nullptr : slots[slot].get();
}

// Only notes the opening, because a caller of Modify writes the new owner after this has run.
// Whoever keeps the pointer past a WallOpenings call and then changes the owner must call Modify
// again, or the index keeps the old wall.
void Database::MarkOpening(const API_Guid& guid, API_ElemTypeID type) {
    if (type == API_WindowID || type == API_DoorID)
        openingsToIndex.push_back(guid);
}

// Uses the wall remembered at indexing, not the one in the record, which may have changed or be
// gone. An opening not indexed yet is left alone.
void Database::Unindex(const API_Guid& opening) {
    auto known = indexedOwner.find(opening);
    if (known == indexedOwner.end())
        return;
    std::vector<API_Guid>& held = owners[known->second];
    held.erase(std::find(held.begin(), held.end(), opening));
    indexedOwner.erase(known);
}

Element* Database::Find(const API_Guid& guid) {
    Entry* entry = EntryOf(guid);
    return entry == nullptr ? nullptr : &entry->element;
}

Element* Database::Modify(const API_Guid& guid) {
    Element* element = Find(guid);
    if (element != nullptr) {
        GetUndo().Record(guid, element);
        MarkOpening(guid, element->record.header.typeID);
    }
    return element;
}

bool Database::Remove(const API_Guid& guid) {
    const UInt32 slot = index.Find(guid);
    if (slot == SlotIndex::None)
        return false;
    // The journal must see the element before Erase destroys it.
    GetUndo().Record(guid, &slots[slot]->element);
    Erase(guid, slot);
    return true;
}

// An element that still exists is overwritten in place, so it keeps its entry, its place in the
// lists and the pointers handed out to it. It is noted again because the restored record may name
// another wall.
void Database::Restore(const API_Guid& guid, const Element* state) {
    const UInt32 slot = index.Find(guid);
    if (!state) {
        if (slot != SlotIndex::None)
            Erase(guid, slot);
        return;
    }
    if (slot == SlotIndex::None) {
        Insert(guid, *state);
    } else {
        slots[slot]->element = *state;
        MarkOpening(guid, state->record.header.typeID);
    }
}

const Database::GuidList& Database::OfType(API_ElemTypeID type) const {
    // A type without elements gets this shared empty list, so asking adds nothing to the map and
    // the returned reference stays valid.
    static const GuidList none;
    auto it = byType.find(type);
    return it == byType.end() ? none : it->second;
}

void Database::IndexOwners() {
    for (const API_Guid& guid : openingsToIndex) {
        // Taking the opening out first moves it from its former wall and keeps a GUID noted twice
        // from being listed twice. One removed in the meantime has no entry and is skipped; one
        // with a null owner ends up under no wall.
        Unindex(guid);
        const Entry* entry = EntryOf(guid);
        if (entry == nullptr)
            continue;
        const API_Guid& owner = entry->element.record.window.owner;
        if (owner != APINULLGuid) {
            owners[owner].push_back(guid);
            indexedOwner[guid] = owner;
        }
    }
    openingsToIndex.clear();
}

std::vector<API_Guid> Database::WallOpenings(const API_Guid& wall, API_ElemTypeID type) {
    IndexOwners();
    std::vector<API_Guid> found;
    auto it = owners.find(wall);
    if (it == owners.end())
        return found;
    // Each opening with its place in creation order, looked up once.
    std::vector<std::pair<UInt64, API_Guid>> ofType;
    for (const API_Guid& guid : it->second) {
        const Entry* entry = EntryOf(guid);
        if (entry != nullptr && entry->element.record.header.typeID == type)
            ofType.emplace_back(entry->sequence, guid);
    }
    // The wall's list follows the order of indexing: if openings 5 and 9 are held and 5 is
    // modified, it goes behind 9. Sorting by sequence number puts creation order back.
    std::sort(ofType.begin(), ofType.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    found.reserve(ofType.size());
    for (const auto& opening : ofType)
        found.push_back(opening.second);
    return found;
}

namespace {

GSErrCode IsSuspendGroupOn(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    *static_cast<bool*>(par1) = GetDatabase().suspendGroups;
    return NoError;
}

GSErrCode GetOffset(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    *static_cast<API_Coord*>(par1) = GetDatabase().offset;
    return NoError;
}

GSErrCode GetCurrentDatabase(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    *static_cast<API_DatabaseInfo*>(par1) = GetDatabase().currentDatabase;
    return NoError;
}

GSErrCode ChangeCurrentDatabase(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    GetDatabase().currentDatabase = *static_cast<API_DatabaseInfo*>(par1);
    return NoError;
}

// Toggling the suspension is not among these selectors; it goes through ACAPI_Element_Tool, whose
// two signatures share ToggleSuspendGroups.
const SelectorRegistration kSelectors[] = {
    {APIEnv_IsSuspendGroupOnID, IsSuspendGroupOn},
    {APIDb_GetOffsetID, GetOffset},
    {APIDb_GetCurrentDatabaseID, GetCurrentDatabase},
    {APIDb_ChangeCurrentDatabaseID, ChangeCurrentDatabase},
};

GSErrCode ToggleSuspendGroups() {
    GetDatabase().suspendGroups = !GetDatabase().suspendGroups;
    return NoError;
}

} // namespace

} // namespace Sim

#if AC_VERSION >= 23
GSErrCode ACAPI_Element_Tool(const GS::Array<API_Guid>& elements, API_ToolCmdID typeID, void*) {
    // An injected fault is returned before the arguments are looked at, so the setting stays as it
    // was.
    if (GSErrCode err = Sim::CheckFault(Sim::SelectorName(typeID).c_str()))
        return err;
    // The switch applies to the whole project, so a call that names elements is refused.
    if (typeID != APITool_SuspendGroups || !elements.IsEmpty())
        return APIERR_BADPARS;
    return Sim::ToggleSuspendGroups();
}
#else
GSErrCode ACAPI_Element_Tool(API_Elem_Head** elemHead, Int32 nItem, API_ToolCmdID typeID, void*) {
    if (GSErrCode err = Sim::CheckFault(Sim::SelectorName(typeID).c_str()))
        return err;
    if (typeID != APITool_SuspendGroups || elemHead != nullptr || nItem != 0)
        return APIERR_BADPARS;
    return Sim::ToggleSuspendGroups();
}
#endif

GSErrCode ACAPI_Element_GetUserData(API_Elem_Head* elemHead, API_ElementUserData* userData, UInt32) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_GetUserData"))
        return err;
    if (elemHead == nullptr || userData == nullptr)
        return APIERR_BADPARS;
    Sim::Element* element = Sim::GetDatabase().Find(elemHead->guid);
    if (element == nullptr)
        return APIERR_BADID;
    if (!element->hasUserData)
        return APIERR_NOUSERDATA;
    const Sim::UserData& data = element->userData;
    // Each call allocates a new handle and keeps no hold on it, so it belongs to the caller. The
    // caller's structure is filled only after the allocation has succeeded, and a failing call
    // leaves it untouched.
    GSHandle handle = BMAllocateHandle(static_cast<Int32>(data.bytes.size()), 0, 0);
    if (handle == nullptr)
        return APIERR_MEMFULL;
    if (!data.bytes.empty())
        std::memcpy(*handle, data.bytes.data(), data.bytes.size());
    userData->dataVersion = data.version;
    userData->platformSign = data.platformSign;
    userData->flags = data.flags;
    userData->dataHdl = handle;
    return NoError;
}

GSErrCode ACAPI_Element_SetUserData(API_Elem_Head* elemHead, const API_ElementUserData* userData) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_SetUserData"))
        return err;
    if (elemHead == nullptr || userData == nullptr)
        return APIERR_BADPARS;
    Sim::Element* element = Sim::GetDatabase().Modify(elemHead->guid);
    if (element == nullptr)
        return APIERR_BADID;
    if (userData->platformSign != GS_WIN_PLATFORM_SIGN)
        return APIERR_BADPLATFORMSIGN;
    Sim::UserData data;
    data.version = userData->dataVersion;
    data.platformSign = userData->platformSign;
    data.flags = userData->flags;
    // The bytes are copied and the caller's handle is neither kept nor freed. A null handle stores
    // empty user data, which still counts as present: reading it back succeeds with no bytes
    // instead of answering APIERR_NOUSERDATA.
    if (userData->dataHdl != nullptr) {
        Int32 size = BMGetHandleSize(userData->dataHdl);
        data.bytes.assign(*userData->dataHdl, *userData->dataHdl + size);
    }
    element->userData = std::move(data);
    element->hasUserData = true;
    return NoError;
}

GSErrCode ACAPI_Element_DeleteUserData(API_Elem_Head* elemHead) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_DeleteUserData"))
        return err;
    if (elemHead == nullptr)
        return APIERR_BADPARS;
    Sim::Element* element = Sim::GetDatabase().Find(elemHead->guid);
    if (element == nullptr)
        return APIERR_BADID;
    if (!element->hasUserData)
        return APIERR_NOUSERDATA;
    // Modify comes only after both checks, so a call with nothing to delete leaves no trace in the
    // undo journal.
    element = Sim::GetDatabase().Modify(elemHead->guid);
    element->hasUserData = false;
    element->userData = Sim::UserData();
    return NoError;
}
