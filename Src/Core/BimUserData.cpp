#include "Core/BimUserData.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/MemoryHandle.hpp"

#include <cstring>

namespace {

// The element's user data record, its handle released on every path. A failed
// read is logged where it is made, but for the host's own answer that there is none.
class StoredUserData {
public:
    explicit StoredUserData(const API_Elem_Head& elemHead)
        : err(Read(elemHead, record)), data(record.dataHdl) {
        if (err != NoError && err != APIERR_NOUSERDATA)
            Log("Error: ACAPI_Element_GetUserData: #%s", ApiErrorName(err));
    }
    StoredUserData(const StoredUserData&) = delete;
    StoredUserData& operator=(const StoredUserData&) = delete;

    GSErrCode Error() const { return err; }
    bool IsEmpty() const { return data.Size() == 0; }

    // Data shorter than a GUID is no Bim id; reading it would run past its end.
    GSErrCode CopyBimId(GS::Guid& bimId) const {
        if (record.dataVersion != BimUserDataVersion)
            return NoError;
        if (data.Size() < BimUserDataSize) {
            Log("Error: BimUserData is too short: %d bytes", static_cast<int>(data.Size()));
            return APIERR_GENERAL;
        }
        std::memcpy(&bimId, *data.Get(), BimUserDataSize);
        return NoError;
    }

private:
    static GSErrCode Read(const API_Elem_Head& elemHead, API_ElementUserData& userData) {
        API_Elem_Head head = elemHead;
        userData = {};
        return ACAPI_Element_GetUserData(&head, &userData);
    }

    API_ElementUserData record = {};
    GSErrCode err;
    HandleHolder data;
};

} // namespace

bool HasBimUserData(const API_Elem_Head& elemHead) {
    StoredUserData stored(elemHead);
    return stored.Error() == NoError && !stored.IsEmpty();
}

GSErrCode ReadStoredBimId(const API_Elem_Head& elemHead, GS::Guid& bimId) {
    bimId = GS::NULLGuid;
    StoredUserData stored(elemHead);
    // Only the host's own answer means that there is none.
    if (stored.Error() == APIERR_NOUSERDATA)
        return NoError;
    if (stored.Error() != NoError)
        return stored.Error();
    return stored.IsEmpty() ? NoError : stored.CopyBimId(bimId);
}

GSErrCode GetBimUserData(const API_Elem_Head& elemHead, GS::Guid& bimId) {
    bimId = GS::NULLGuid;
    StoredUserData stored(elemHead);
    if (stored.Error() == APIERR_NOUSERDATA) {
        DebugLog("Debug: Element hasn't BimUserData #%s", APIGuidToString(elemHead.guid).ToCStr().Get());
        return APIERR_NOUSERDATA;
    }
    if (stored.Error() != NoError)
        return stored.Error();
    if (stored.IsEmpty()) {
        Log("Error: Element hasn't BimUserData");
        return APIERR_GENERAL;
    }
    return stored.CopyBimId(bimId);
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
