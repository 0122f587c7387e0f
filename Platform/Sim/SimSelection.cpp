/*
 * Holds the selection as a list of API_Neig items, translates between element types and item
 * kinds, and answers ACAPI_Selection_Get. Select replaces the list; FillSelectionInfo filters it
 * against the database at every read, so an item whose element is gone drops out without the list
 * being changed. The two forms of ACAPI_Selection_Get share that step and differ in how they hand
 * out the items: in a GS::Array from version 23 on, in a memory manager handle before.
 */
#include "SimSelection.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimSelectors.hpp"

#include "ACAPinc.h"
#include "BM.hpp"

#include <cstring>

namespace Sim {

Selection& GetSelection() {
    return Host::Get().Piece<Selection>();
}

namespace {

struct NeigOfType {
    API_ElemTypeID type;
    API_NeigID neig;
};

// Read in both directions, by NeigIdOfType and TypeOfNeigId, with the first match winning, so each
// type and each kind should occur once.
const NeigOfType kNeigs[] = {
    {API_WallID, APINeig_Wall},   {API_ColumnID, APINeig_Colu}, {API_BeamID, APINeig_Beam},
    {API_WindowID, APINeig_Wind}, {API_DoorID, APINeig_Door},   {API_ObjectID, APINeig_Symb},
    {API_LampID, APINeig_Light},  {API_SlabID, APINeig_Ceil},   {API_RoofID, APINeig_Roof},
    {API_ShellID, APINeig_Shell},
};

GSErrCode NeigIdToElemType(void* par1, void* par2, void*, void*) {
    if (par1 == nullptr || par2 == nullptr)
        return APIERR_BADPARS;
    *static_cast<API_ElemTypeID*>(par2) = TypeOfNeigId(*static_cast<API_NeigID*>(par1));
    return NoError;
}

const SelectorRegistration kSelectors[] = {
    {APIAny_NeigIDToElemTypeID, NeigIdToElemType},
};

} // namespace

API_NeigID NeigIdOfType(API_ElemTypeID type) {
    for (const NeigOfType& n : kNeigs) {
        if (n.type == type)
            return n.neig;
    }
    return APINeig_None;
}

API_ElemTypeID TypeOfNeigId(API_NeigID neigID) {
    // Hole and hotspot items belong to their element's type as well.
    switch (neigID) {
    // These kinds are handled apart because the table has one kind per type. The way back differs:
    // APINeig_WallOn gives API_WallID, and that gives APINeig_Wall.
    case APINeig_WallOn:
        return API_WallID;
    case APINeig_WindHole:
        return API_WindowID;
    case APINeig_DoorHole:
        return API_DoorID;
    case APINeig_SymbHot:
        return API_ObjectID;
    default:
        break;
    }
    for (const NeigOfType& n : kNeigs) {
        if (n.neig == neigID)
            return n.type;
    }
    return API_ZombieElemID;
}

// Replaces the former selection; an empty list clears it, and a repeated GUID is kept twice.
void Select(const std::vector<API_Guid>& guids) {
    Selection& selection = GetSelection();
    selection.items.clear();
    for (const API_Guid& guid : guids) {
        Element* element = GetDatabase().Find(guid);
        API_Neig neig = {};
        neig.guid = guid;
        // A GUID without an element is still listed, with kind APINeig_None; FillSelectionInfo
        // leaves it out as long as the database does not know it.
        neig.neigID = element ? NeigIdOfType(element->record.header.typeID) : APINeig_None;
        selection.items.push_back(neig);
    }
}

} // namespace Sim

namespace {

GSErrCode FillSelectionInfo(API_SelectionInfo* selectionInfo, bool onlyEditable,
                            std::vector<API_Neig>& items) {
    std::memset(selectionInfo, 0, sizeof(*selectionInfo));
    Sim::Selection& selection = Sim::GetSelection();
    for (const API_Neig& neig : selection.items) {
        Sim::Element* element = Sim::GetDatabase().Find(neig.guid);
        // With three selected elements, one of them not editable, the caller gets three items, or
        // two when onlyEditable is set.
        if (element == nullptr || (onlyEditable && !element->editable))
            continue;
        items.push_back(neig);
    }
    selectionInfo->sel_nElem = static_cast<Int32>(items.size());
    selectionInfo->sel_nElemEdit = selectionInfo->sel_nElem;
    selectionInfo->typeID = items.empty() ? API_SelEmpty : API_SelElems;
    // The marquee comes as a handle that the caller releases.
    selectionInfo->marquee.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(0, ALLOCATE_CLEAR, 0));
    // The record is complete by now, marquee handle included, so a caller that gets APIERR_NOSEL
    // still has that handle to release.
    if (items.empty() && selection.emptyAnswersNoSel)
        return APIERR_NOSEL;
    return NoError;
}

} // namespace

#if AC_VERSION >= 23
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* selectionInfo, GS::Array<API_Neig>* selNeigs,
                              bool onlyEditable, bool, API_SelRelativePosID) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Selection_Get"))
        return err;
    if (selectionInfo == nullptr)
        return APIERR_BADPARS;
    std::vector<API_Neig> items;
    // The error is held back until the array is dealt with, so an empty selection also clears the
    // caller's array before APIERR_NOSEL is returned.
    GSErrCode err = FillSelectionInfo(selectionInfo, onlyEditable, items);
    if (selNeigs != nullptr) {
        selNeigs->Clear();
        for (const API_Neig& neig : items)
            selNeigs->Push(neig);
    }
    return err;
}
#else
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* selectionInfo, API_Neig*** selNeigs, bool onlyEditable, bool,
                              API_SelRelativePosID) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Selection_Get"))
        return err;
    if (selectionInfo == nullptr)
        return APIERR_BADPARS;
    std::vector<API_Neig> items;
    GSErrCode err = FillSelectionInfo(selectionInfo, onlyEditable, items);
    if (selNeigs != nullptr) {
        *selNeigs = nullptr;
        // With no items the caller gets a null pointer and no handle to release.
        if (!items.empty()) {
            GSHandle handle =
                BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(API_Neig)), ALLOCATE_CLEAR, 0);
            if (handle == nullptr) {
                // FillSelectionInfo has already allocated the marquee, so it is released here to
                // leave the caller nothing to free after the failure.
                BMKillHandle(reinterpret_cast<GSHandle*>(&selectionInfo->marquee.coords));
                return APIERR_MEMFULL;
            }
            std::memcpy(*handle, items.data(), items.size() * sizeof(API_Neig));
            *selNeigs = reinterpret_cast<API_Neig**>(handle);
        }
    }
    return err;
}
#endif
