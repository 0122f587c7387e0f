/*
 * Stores, reads and removes one Bim id per element as host user data. The id travels as the raw 16
 * bytes of a GUID, tagged with a version that GetBimUserData checks before it copies them back.
 * The element head is copied in each function because the callers' heads are const and the host
 * calls take a plain pointer.
 */
#include "Core/BimUserData.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/MemoryHandle.hpp"

#include <cstring>

// Tests for data of any version and length, so true does not promise that GetBimUserData will
// deliver an id.
bool HasBimUserData(const API_Elem_Head& elemHead) {
    API_Elem_Head head = elemHead;
    API_ElementUserData userData = {};
    GSErrCode err = ACAPI_Element_GetUserData(&head, &userData);
    HandleHolder data(userData.dataHdl);
    if (err == APIERR_NOUSERDATA)
        return false;
    if (err != NoError) {
        Log("Error: ACAPI_Element_GetUserData: #%s", ApiErrorName(err));
        return false;
    }
    return data.Size() != 0;
}

GSErrCode GetBimUserData(const API_Elem_Head& elemHead, GS::Guid& bimId) {
    // Set first, so the id is null on every path that does not reach the copy. That includes data
    // of another version, which returns NoError: callers have to check the id as well as the code.
    bimId = GS::NULLGuid;
    API_Elem_Head head = elemHead;
    API_ElementUserData userData = {};
    GSErrCode err = ACAPI_Element_GetUserData(&head, &userData);
    HandleHolder data(userData.dataHdl);
    if (err == APIERR_NOUSERDATA) {
        DebugLog("Debug: Element hasn't BimUserData #%s", APIGuidToString(head.guid).ToCStr().Get());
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
    if (userData.dataVersion == BimUserDataVersion) {
        // Data shorter than a GUID is no Bim id; reading it would run past its end.
        if (data.Size() < BimUserDataSize) {
            Log("Error: BimUserData is too short: %d bytes", static_cast<int>(data.Size()));
            return APIERR_GENERAL;
        }
        std::memcpy(&bimId, *data.Get(), BimUserDataSize);
    }
    return NoError;
}

GSErrCode SetBimUserData(const API_Elem_Head& elemHead, const GS::Guid& bimId) {
    HandleHolder data(BMAllocateHandle(BimUserDataSize, ALLOCATE_CLEAR, 0));
    GSErrCode allocError = BMError();
    if (allocError != NoError || data.Get() == nullptr) {
        Log("Error: BMAllocateHandle: #%s", ApiErrorName(allocError));
        return APIERR_MEMFULL;
    }
    // Same byte layout as the copy in GetBimUserData; changing one without the other needs a new
    // BimUserDataVersion.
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
    // Nothing to delete counts as success, so the call can be repeated on the same element.
    if (err == APIERR_NOUSERDATA)
        return NoError;
    if (err != NoError)
        Log("Error: ACAPI_Element_DeleteUserData: #%s", ApiErrorName(err));
    return err;
}
