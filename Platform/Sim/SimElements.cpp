// Reading elements and element lists.
#include "SimDatabase.hpp"
#include "SimFaults.hpp"

#include "ACAPinc.h"

GSErrCode ACAPI_Element_Get(API_Element* element, UInt32) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Element_Get"))
        return err;
    if (element == nullptr)
        return APIERR_BADPARS;
    Sim::Element* stored = Sim::GetDatabase().Find(element->header.guid);
    if (stored == nullptr)
        return APIERR_BADID;
    *element = stored->record;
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
    elemList->Clear();
    Sim::Database& database = Sim::GetDatabase();
    for (const API_Guid& guid : database.Order()) {
        const Sim::Element* element = database.Find(guid);
        if (element->record.header.typeID != typeID)
            continue;
        if ((filterBits & APIFilt_IsEditable) != 0 && !element->editable)
            continue;
        if ((filterBits & APIFilt_OnVisLayer) != 0 && !element->onVisibleLayer)
            continue;
        elemList->Push(guid);
    }
    return NoError;
}
