/*
 * Copies the host's selection into a vector while the reader is constructed, so the host's handles
 * are released at once, and then turns the items into GUIDs. A failure is kept as an error code,
 * which has to be checked because the items may then be empty.
 */
#include "Core/SelectedElements.hpp"

#include "BM.hpp"
#include "DG.h"

SelectionReader::SelectionReader() {
    API_SelectionInfo selectionInfo = {};
#if AC_VERSION >= 23
    GS::Array<API_Neig> neigs;
    error = ACAPI_Selection_Get(&selectionInfo, &neigs, true, true, API_InsidePartially);
    for (const API_Neig& neig : neigs)
        items.push_back(neig);
#else
    API_Neig** neigs = nullptr;
    error = ACAPI_Selection_Get(&selectionInfo, &neigs, true, true, API_InsidePartially);
    if (neigs != nullptr) {
        Int32 count = BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(neigs)) /
                      static_cast<Int32>(sizeof(API_Neig));
        items.assign(*neigs, *neigs + count);
        BMKillHandle(reinterpret_cast<GSHandle*>(&neigs));
    }
#endif
    BMKillHandle(reinterpret_cast<GSHandle*>(&selectionInfo.marquee.coords));
}

GS::Array<API_Guid> GetSelectedElementGuids() {
    SelectionReader selection;
    GS::Array<API_Guid> guids;
    // No selection can show as APIERR_NOSEL or as success without items; both raise the alert,
    // while other errors give an empty list silently.
    if (selection.Error() == APIERR_NOSEL || (selection.Error() == NoError && selection.Items().empty()))
        DGAlert(DG_ERROR, "Error", "Please select an element!", "", "Ok");
    if (selection.Error() != NoError)
        return guids;
    for (const API_Neig& neig : selection.Items())
        guids.Push(neig.guid);
    return guids;
}
