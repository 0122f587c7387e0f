#include "Core/BimUserData.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/MemoryHandle.hpp"

#include <cstring>

namespace {

// The element's user data record; the handle is the caller's to release.
GSErrCode ReadUserData(const API_Elem_Head& elemHead, API_ElementUserData& userData) {
    API_Elem_Head head = elemHead;
    userData = {};
    return ACAPI_Element_GetUserData(&head, &userData);
}

// Data shorter than a GUID is no Bim id; reading it would run past its end.
GSErrCode CopyBimId(const API_ElementUserData& userData, const HandleHolder& data, GS::Guid& bimId) {
    if (userData.dataVersion != BimUserDataVersion)
        return NoError;
    if (data.Size() < BimUserDataSize) {
        Log("Error: BimUserData is too short: %d bytes", static_cast<int>(data.Size()));
        return APIERR_GENERAL;
    }
    std::memcpy(&bimId, *data.Get(), BimUserDataSize);
    return NoError;
}

} // namespace

bool HasBimUserData(const API_Elem_Head& elemHead) {
    API_ElementUserData userData;
    GSErrCode err = ReadUserData(elemHead, userData);
    HandleHolder data(userData.dataHdl);
    if (err == APIERR_NOUSERDATA)
        return false;
    if (err != NoError) {
        Log("Error: ACAPI_Element_GetUserData: #%s", ApiErrorName(err));
        return false;
    }
    return data.Size() != 0;
}

GSErrCode ReadStoredBimId(const API_Elem_Head& elemHead, GS::Guid& bimId) {
    bimId = GS::NULLGuid;
    API_ElementUserData userData;
    GSErrCode err = ReadUserData(elemHead, userData);
    HandleHolder data(userData.dataHdl);
    // Only the host's own answer means that there is none.
    if (err == APIERR_NOUSERDATA)
        return NoError;
    if (err != NoError) {
        Log("Error: ACAPI_Element_GetUserData: #%s", ApiErrorName(err));
        return err;
    }
    if (data.Size() == 0)
        return NoError;
    return CopyBimId(userData, data, bimId);
}

GSErrCode GetBimUserData(const API_Elem_Head& elemHead, GS::Guid& bimId) {
    bimId = GS::NULLGuid;
    API_ElementUserData userData;
    GSErrCode err = ReadUserData(elemHead, userData);
    HandleHolder data(userData.dataHdl);
    if (err == APIERR_NOUSERDATA) {
        DebugLog("Debug: Element hasn't BimUserData #%s", APIGuidToString(elemHead.guid).ToCStr().Get());
        return APIERR_NOUSERDATA;
    }
    if (err != NoError) {
        Log("Error: ACAPI_Element_GetUserData: #%s", ApiErrorName(err));
        return err;
    }
    if (data.Size() == 0) {
        Log("Error: Element hasn't BimUserData");
        return APIERR_GENERAL;
    }
    return CopyBimId(userData, data, bimId);
}

GSErrCode SetBimUserData(const API_Elem_Head& elemHead, const GS::Guid& bimId) {
    HandleHolder data(BMAllocateHandle(BimUserDataSize, ALLOCATE_CLEAR, 0));
    GSErrCode allocError = BMError();
    if (allocError != NoError || data.Get() == nullptr) {
        Log("Error: BMAllocateHandle: #%s", ApiErrorName(allocError));
        return APIERR_MEMFULL;
    }
    std::memcpy(*data.Get(), &bimId, BimUserDataSize);

    API_ElementUserData userData = {};
    userData.dataVersion = BimUserDataVersion;
    userData.platformSign = GS_WIN_PLATFORM_SIGN;
    userData.flags = 0;
    userData.dataHdl = data.Get();
    API_Elem_Head head = elemHead;
    GSErrCode err = ACAPI_Element_SetUserData(&head, &userData);
    if (err != NoError)
        Log("Error: ACAPI_Element_SetUserData: #%s", ApiErrorName(err));
    return err;
}

GSErrCode DeleteBimUserData(const API_Elem_Head& elemHead) {
    API_Elem_Head head = elemHead;
    GSErrCode err = ACAPI_Element_DeleteUserData(&head);
    if (err == APIERR_NOUSERDATA)
        return NoError;
    if (err != NoError)
        Log("Error: ACAPI_Element_DeleteUserData: #%s", ApiErrorName(err));
    return err;
}
