/*
 * Stores the project's elements and serves host calls on their user data, the current database,
 * the offset and group suspension. A hash map owns the elements, while one list of all GUIDs and
 * one list per type keep their order; Insert and Erase change all three together. Create,
 * Duplicate, Modify and Remove tell the undo journal before the change, whereas Restore bypasses
 * it. Windows and doors are only queued when touched, and the next WallOpenings call brings the
 * index of walls up to date.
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
    // The null state says that nothing stood under this GUID before; Restore reads a null state
    // the same way and removes the element.
    GetUndo().Record(created, nullptr);
    Insert(created, std::move(element));
    return created;
}

API_Guid Database::Duplicate(const API_Guid& source) {
    Element* original = Find(source);
    if (original == nullptr)
        return APINULLGuid;
    Element copy = *original;
    GS::Guid guid;
    guid.Generate();
    copy.record.header.guid = GSGuid2APIGuid(guid);
    const API_Guid created = copy.record.header.guid;
    GetUndo().Record(created, nullptr);
    Insert(created, std::move(copy));
    return created;
}

// List iterators stay valid while other nodes come and go, so each entry keeps its own two and
// Erase needs no search through the lists.
void Database::Insert(const API_Guid& guid, Element element) {
    const API_ElemTypeID type = element.record.header.typeID;
    GuidList& ofType = byType[type];
    Entry entry{std::move(element), order.insert(order.end(), guid), ofType.insert(ofType.end(), guid),
                nextSequence++};
    // The GUID must not be stored yet: emplace would keep the old entry, while both lists would
    // already have gained a second node for it.
    elements.emplace(guid, std::move(entry));
    MarkOpening(guid, type);
}

// The record must still have the type it was inserted under, because inType belongs to that type's
// list. A GUID waiting in openingsToIndex may stay there, since IndexOwners skips those it no
// longer finds.
void Database::Erase(std::unordered_map<API_Guid, Entry>::iterator it) {
    order.erase(it->second.inOrder);
    byType[it->second.element.record.header.typeID].erase(it->second.inType);
    // Copied because it->first dies with the map node, and Unindex still needs the GUID.
    const API_Guid guid = it->first;
    elements.erase(it);
    Unindex(guid);
}

void Database::MarkOpening(const API_Guid& guid, API_ElemTypeID type) {
    if (type == API_WindowID || type == API_DoorID)
        openingsToIndex.push_back(guid);
}

// Does nothing for a GUID that was never indexed, which covers elements other than openings.
// Otherwise indexedOwner names the one wall whose vector holds the opening, so the search below is
// sure to find it; the two maps must change together.
void Database::Unindex(const API_Guid& opening) {
    auto known = indexedOwner.find(opening);
    if (known == indexedOwner.end())
        return;
    std::vector<API_Guid>& held = owners[known->second];
    held.erase(std::find(held.begin(), held.end(), opening));
    indexedOwner.erase(known);
}

Element* Database::Find(const API_Guid& guid) {
    auto it = elements.find(guid);
    return it == elements.end() ? nullptr : &it->second.element;
}

// The opening is queued before the caller has written anything, which works because the index is
// refreshed only at the next WallOpenings call. After such a call, take the element through Modify
// again before changing its owner, or the index keeps the old wall.
Element* Database::Modify(const API_Guid& guid) {
    Element* element = Find(guid);
    if (element != nullptr) {
        GetUndo().Record(guid, element);
        MarkOpening(guid, element->record.header.typeID);
    }
    return element;
}

bool Database::Remove(const API_Guid& guid) {
    auto it = elements.find(guid);
    if (it == elements.end())
        return false;
    // The journal receives a pointer into the entry, so it must be told before Erase destroys the
    // element.
    GetUndo().Record(guid, &it->second.element);
    Erase(it);
    return true;
}

// An element still stored is overwritten and keeps its place in the lists; one that was erased
// goes through Insert and joins at their end with a new sequence number.
void Database::Restore(const API_Guid& guid, const Element* state) {
    auto it = elements.find(guid);
    if (!state) {
        if (it != elements.end())
            Erase(it);
        return;
    }
    if (it == elements.end()) {
        Insert(guid, *state);
    } else {
        it->second.element = *state;
        MarkOpening(guid, state->record.header.typeID);
    }
}

const Database::GuidList& Database::OfType(API_ElemTypeID type) const {
    // A const method cannot use operator[], which would add a missing type, so an unknown type
    // gets this shared empty list and the returned reference stays valid.
    static const GuidList none;
    auto it = byType.find(type);
    return it == byType.end() ? none : it->second;
}

// Takes each queued opening out of the wall it was filed under, then files it under the owner its
// record names now. An opening moved from one wall to another thus leaves the first, and one
// queued twice is still filed once. Erased openings and those with a null owner end up under no
// wall.
void Database::IndexOwners() {
    for (const API_Guid& guid : openingsToIndex) {
        Unindex(guid);
        auto it = elements.find(guid);
        if (it == elements.end())
            continue;
        const API_Guid& owner = it->second.element.record.window.owner;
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
    for (const API_Guid& guid : it->second) {
        // at() finds every indexed opening, because Erase takes an opening out of the index along
        // with its entry.
        if (elements.at(guid).element.record.header.typeID == type)
            found.push_back(guid);
    }
    // Indexing a changed opening again appends it to its wall's vector, so creation order has to
    // be restored. With sequences 3 and 5, a change to the first leaves 5, 3, and the sort gives
    // 3, 5.
    std::sort(found.begin(), found.end(), [this](const API_Guid& a, const API_Guid& b) {
        return elements.at(a).sequence < elements.at(b).sequence;
    });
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
    // The fault is looked up under the selector's name instead of this function's, so a single
    // tool command can be made to fail.
    if (GSErrCode err = Sim::CheckFault(Sim::SelectorName(typeID).c_str()))
        return err;
    // The one supported command is a toggle of the global flag and takes no elements; a second
    // call undoes the first.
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
    // The caller gets a copy in a new handle that is not kept here, so freeing it falls to the
    // caller. The fields of userData are written only after the allocation succeeded, and a
    // failure leaves them as they were.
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
    // The new data replaces the old as a whole. A null dataHdl stores zero bytes, yet the element
    // then counts as having user data, so a later read gives an empty handle and not
    // APIERR_NOUSERDATA.
    Sim::UserData data;
    data.version = userData->dataVersion;
    data.platformSign = userData->platformSign;
    data.flags = userData->flags;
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
    // Looked up with Find first, so that a call which fails leaves no entry in the undo journal;
    // Modify follows once there is something to delete.
    Sim::Element* element = Sim::GetDatabase().Find(elemHead->guid);
    if (element == nullptr)
        return APIERR_BADID;
    if (!element->hasUserData)
        return APIERR_NOUSERDATA;
    element = Sim::GetDatabase().Modify(elemHead->guid);
    element->hasUserData = false;
    element->userData = Sim::UserData();
    return NoError;
}
