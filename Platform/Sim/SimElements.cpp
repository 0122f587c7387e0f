// Reading elements and element lists.
#include "SimDatabase.hpp"
#include "SimStories.hpp"
#include "SimFaults.hpp"
#include "SimParameters.hpp"

#include "ACAPinc.h"
#include "BM.hpp"

// The element is found by the guid in the header passed in; a type the caller set there is not
// looked at and is overwritten. The fault check comes before the argument checks, so a call with a
// null pointer is counted too, and an injected error wins over APIERR_BADPARS.
GSErrCode ACAPI_Element_Get(API_Element* element, UInt32) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_Get"))
        return err;
    if (element == nullptr)
        return APIERR_BADPARS;
    Sim::Element* stored = Sim::GetDatabase().Find(element->header.guid);
    if (stored == nullptr)
        return APIERR_BADID;
    *element = stored->record;
    if (element->header.typeID == API_WallID) {
        // The host keeps a wall's opening flags; they follow its windows and doors.
        const API_Guid wall = element->header.guid;
        // Both flags are worked out in the caller's copy at every read, so the stored record need
        // not be kept in step when an opening is created or deleted.
        element->wall.hasWindow = !Sim::GetDatabase().WallOpenings(wall, API_WindowID).empty();
        element->wall.hasDoor = !Sim::GetDatabase().WallOpenings(wall, API_DoorID).empty();
    }
    return NoError;
}

GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elementHead, UInt32) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_GetHeader"))
        return err;
    if (elementHead == nullptr)
        return APIERR_BADPARS;
    Sim::Element* stored = Sim::GetDatabase().Find(elementHead->guid);
    if (stored == nullptr)
        return APIERR_BADID;
    *elementHead = stored->record.header;
    return NoError;
}

GSErrCode ACAPI_Element_GetElemList(API_ElemTypeID typeID, GS::Array<API_Guid>* elemList, UInt32 filterBits,
                                    API_ElemVariationID, const API_Guid&) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_GetElemList"))
        return err;
    if (elemList == nullptr)
        return APIERR_BADPARS;
    // Cleared only once the arguments are accepted: after an error the caller still has the old
    // list, after success it holds this call's guids alone.
    elemList->Clear();
    Sim::Database& database = Sim::GetDatabase();
    // The zombie type stands for every type, as in ARCHICAD.
    const auto& guids = typeID == API_ZombieElemID ? database.Order() : database.OfType(typeID);
    for (const API_Guid& guid : guids) {
        const Sim::Element* element = database.Find(guid);
        // The two filter bits add up: with both set, an element must be editable and also on a
        // visible layer. Other bits change nothing here.
        if ((filterBits & APIFilt_IsEditable) != 0 && !element->editable)
            continue;
        if ((filterBits & APIFilt_OnVisLayer) != 0 && !element->onVisibleLayer)
            continue;
        elemList->Push(guid);
    }
    return NoError;
}

namespace {

bool IsOpening(API_ElemTypeID type) {
    return type == API_WindowID || type == API_DoorID;
}

bool HasPolygon(API_ElemTypeID type) {
    return type == API_SlabID || type == API_RoofID;
}

// Windows and doors count as well, so ACAPI_Element_Create demands a memo for them just as for
// objects and lamps.
bool PlacesLibPart(API_ElemTypeID type) {
    return IsOpening(type) || type == API_ObjectID || type == API_LampID;
}

// The host holds one reveal depth and shows it in both fields of the record.
void KeepRevealDepthsEqual(API_Element& record) {
    // The depth from the side wins and whatever the other field held is lost. Doors are written
    // through the window member too.
    if (IsOpening(record.header.typeID))
        record.window.openingBase.revealDepthOffset = record.window.openingBase.revealDepthFromSide;
}

GSErrCode DeleteOne(const API_Guid& guid) {
    Sim::Database& database = Sim::GetDatabase();
    const Sim::Element* element = database.Find(guid);
    if (element == nullptr)
        return APIERR_BADID;
    if (!element->editable)
        return APIERR_NOTEDITABLE;
    // The openings go before their wall, without a look at their own editable flag. The type is
    // read ahead of the first Remove, and the element pointer is not used after it.
    if (element->record.header.typeID == API_WallID) {
        for (API_ElemTypeID type : {API_WindowID, API_DoorID}) {
            for (const API_Guid& opening : database.WallOpenings(guid, type))
                database.Remove(opening);
        }
    }
    database.Remove(guid);
    return NoError;
}

} // namespace

// The checks all run before the database is changed, so a failed create leaves no element behind
// and the caller's struct as it was.
GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_Create"))
        return err;
    if (element == nullptr)
        return APIERR_BADPARS;
    const API_ElemTypeID type = element->header.typeID;
    if (type <= API_ZombieElemID || type >= API_LastElemType)
        return APIERR_BADELEMENTTYPE;
    // No element stands on a story the project lacks.
    if (Sim::GetStories().Find(element->header.floorInd) == nullptr)
        return APIERR_BADINDEX;
    Sim::Database& database = Sim::GetDatabase();
    if (IsOpening(type)) {
        const Sim::Element* owner = database.Find(element->window.owner);
        if (owner == nullptr || owner->record.header.typeID != API_WallID)
            return APIERR_BADPARS;
    }
    if ((HasPolygon(type) || PlacesLibPart(type)) && memo == nullptr)
        return APIERR_BADPARS;
    Sim::MemoPolygon polygon;
    if (HasPolygon(type)) {
        polygon = Sim::PolygonFromMemo(*memo);
        // Index 0 of both lists is a placeholder, so a size of 1 means there is no point, or no
        // end of a contour.
        if (polygon.coords.size() < 2 || polygon.pends.size() < 2)
            return APIERR_BADPOLY;
    }
    std::vector<Sim::LibPartParameter> params;
    if (PlacesLibPart(type) && memo->params != nullptr)
        params = Sim::FromRecords(memo->params);
    // Works on a copy; the caller's struct is replaced only after the element is stored, and then
    // shows the evened-out reveal depth as well.
    API_Element record = *element;
    KeepRevealDepthsEqual(record);
    const API_Guid guid = database.Create(record, std::move(polygon), std::move(params));
    *element = database.Find(guid)->record;
    return NoError;
}

#if AC_VERSION >= 23
GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& elemGuids) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_Delete"))
        return err;
    // Stops at the first failure, and the elements deleted until then stay deleted. A guid given
    // twice is gone by its second turn and ends the call with APIERR_BADID.
    for (const API_Guid& guid : elemGuids) {
        if (GSErrCode err = DeleteOne(guid))
            return err;
    }
    return NoError;
}
#else
GSErrCode ACAPI_Element_Delete(API_Elem_Head** elemHead, Int32 nItem) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_Delete"))
        return err;
    // The null test must stand first, as the handle's size is read in the same condition. The
    // product is taken in 64 bits so that a large count cannot wrap round and pass. A count of 0
    // passes and deletes nothing.
    if (elemHead == nullptr || nItem < 0 ||
        static_cast<Int64>(nItem) * static_cast<Int64>(sizeof(API_Elem_Head)) >
            BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(elemHead)))
        return APIERR_BADPARS;
    for (Int32 i = 0; i < nItem; ++i) {
        if (GSErrCode err = DeleteOne((*elemHead)[i].guid))
            return err;
    }
    return NoError;
}
#endif
