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
    Element element;
    std::memset(&element.record, 0, sizeof(element.record));
    GS::Guid guid;
    guid.Generate();
    element.record.header.typeID = type;
    element.record.header.guid = GSGuid2APIGuid(guid);
    element.record.header.layer = 1;
    GetUndo().Record(element.record.header.guid, nullptr);
    elements.emplace(element.record.header.guid, element);
    order.push_back(element.record.header.guid);
    return element.record.header.guid;
}

API_Guid Database::Duplicate(const API_Guid& source) {
    Element* original = Find(source);
    if (original == nullptr)
        return APINULLGuid;
    Element copy = *original;
    GS::Guid guid;
    guid.Generate();
    copy.record.header.guid = GSGuid2APIGuid(guid);
    GetUndo().Record(copy.record.header.guid, nullptr);
    elements.emplace(copy.record.header.guid, copy);
    order.push_back(copy.record.header.guid);
    return copy.record.header.guid;
}

Element* Database::Find(const API_Guid& guid) {
    auto it = elements.find(guid);
    return it == elements.end() ? nullptr : &it->second;
}

Element* Database::Modify(const API_Guid& guid) {
    Element* element = Find(guid);
    if (element != nullptr)
        GetUndo().Record(guid, element);
    return element;
}

bool Database::Remove(const API_Guid& guid) {
    Element* element = Find(guid);
    if (element == nullptr)
        return false;
    GetUndo().Record(guid, element);
    elements.erase(guid);
    order.erase(std::find(order.begin(), order.end(), guid));
    return true;
}

void Database::Restore(const API_Guid& guid, const std::optional<Element>& state) {
    auto it = elements.find(guid);
    if (!state) {
        if (it != elements.end()) {
            elements.erase(it);
            order.erase(std::find(order.begin(), order.end(), guid));
        }
        return;
    }
    if (it == elements.end()) {
        elements.emplace(guid, *state);
        order.push_back(guid);
    } else {
        it->second = *state;
    }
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
    if (GSErrCode err = Sim::CheckFault(Sim::SelectorName(typeID).c_str()))
        return err;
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
    element = Sim::GetDatabase().Modify(elemHead->guid);
    element->hasUserData = false;
    element->userData = Sim::UserData();
    return NoError;
}
