// Element memos of the simulated ARCHICAD.
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimParameters.hpp"
#include "ACAPinc.h"
#include "BM.hpp"

#include <cstring>

namespace Sim {

namespace {

// Copies the items and leaves the handle with its owner. The count comes from the byte size: a
// handle of 48 bytes holds three coordinates of two doubles each. A null handle gives an empty
// list.
template <class T> std::vector<T> FromHandle(T** handle) {
    std::vector<T> items;
    if (handle == nullptr)
        return items;
    size_t count = static_cast<size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(handle))) / sizeof(T);
    items.assign(*handle, *handle + count);
    return items;
}

// A handle holding the items, or none for no items; false when memory ran out.
template <class T> bool ToHandle(const std::vector<T>& items, T**& handle) {
    // Cleared first, so the handle is null after a failure too and the result alone tells failure
    // from an empty list.
    handle = nullptr;
    if (items.empty())
        return true;
    GSHandle h = BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
    if (h == nullptr)
        return false;
    // The bytes are copied raw, so T has to be a plain record without owned memory.
    std::memcpy(*h, items.data(), items.size() * sizeof(T));
    handle = reinterpret_cast<T**>(h);
    return true;
}

} // namespace

// Takes the reverse way of the polygon branch in ACAPI_Element_GetMemo. The result is a copy, and
// the memo still has to be disposed of by its owner.
MemoPolygon PolygonFromMemo(const API_ElementMemo& memo) {
    MemoPolygon polygon;
    polygon.coords = FromHandle(memo.coords);
    polygon.pends = FromHandle(memo.pends);
    polygon.arcs = FromHandle(memo.parcs);
    polygon.vertexIds = FromHandle(memo.vertexIDs);
    return polygon;
}

} // namespace Sim

// The errors up to the unknown guid return with the memo untouched. After that it is reset without
// freeing what it held, so a memo in use must be disposed of before it is passed again. Only the
// parts named in the mask are filled.
GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_GetMemo"))
        return err;
    if (memo == nullptr)
        return APIERR_BADPARS;
    Sim::Element* element = Sim::GetDatabase().Find(guid);
    if (element == nullptr)
        return APIERR_BADID;
    *memo = API_ElementMemo{};
    if ((mask & APIMemoMask_Polygon) != 0) {
        const Sim::MemoPolygon& polygon = element->polygon;
        if (!Sim::ToHandle(polygon.coords, memo->coords) || !Sim::ToHandle(polygon.pends, memo->pends) ||
            !Sim::ToHandle(polygon.arcs, memo->parcs) || !Sim::ToHandle(polygon.vertexIds, memo->vertexIDs)) {
            // The reset above left the handles not reached yet null, so disposing of the whole
            // memo frees just those already made.
            ACAPI_DisposeElemMemoHdls(memo);
            return APIERR_MEMFULL;
        }
    }
    // Openings are looked up for walls only. A wall without any gets a null handle and no error.
    if ((mask & (APIMemoMask_WallWindows | APIMemoMask_WallDoors)) != 0 &&
        element->record.header.typeID == API_WallID) {
        Sim::Database& database = Sim::GetDatabase();
        if (((mask & APIMemoMask_WallWindows) != 0 &&
             !Sim::ToHandle(database.WallOpenings(guid, API_WindowID), memo->wallWindows)) ||
            ((mask & APIMemoMask_WallDoors) != 0 &&
             !Sim::ToHandle(database.WallOpenings(guid, API_DoorID), memo->wallDoors))) {
            ACAPI_DisposeElemMemoHdls(memo);
            return APIERR_MEMFULL;
        }
    }
    // An empty parameter list is skipped, so a null result inside this branch can only mean that
    // the list could not be built.
    if ((mask & APIMemoMask_AddPars) != 0 && !element->params.empty()) {
        memo->params = reinterpret_cast<API_AddParType**>(Sim::ParamList(element->params));
        if (memo->params == nullptr) {
            ACAPI_DisposeElemMemoHdls(memo);
            return APIERR_MEMFULL;
        }
    }
    return NoError;
}

GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_DisposeElemMemoHdls"))
        return err;
    if (memo == nullptr)
        return APIERR_BADPARS;
    // Each handle here was allocated on its own and is freed on its own. The memo is reset at the
    // end so that no freed address stays in it.
    BMKillHandle(reinterpret_cast<GSHandle*>(&memo->coords));
    BMKillHandle(reinterpret_cast<GSHandle*>(&memo->pends));
    BMKillHandle(reinterpret_cast<GSHandle*>(&memo->parcs));
    BMKillHandle(reinterpret_cast<GSHandle*>(&memo->vertexIDs));
    BMKillHandle(reinterpret_cast<GSHandle*>(&memo->wallWindows));
    BMKillHandle(reinterpret_cast<GSHandle*>(&memo->wallDoors));
    // Parameter records go with the value blocks of their arrays.
    ACAPI_DisposeAddParHdl(&memo->params);
    *memo = API_ElementMemo{};
    return NoError;
}
