#include "Core/HostUtilities.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

GSErrCode ToggleSuspendGroups() {
#if AC_VERSION >= 23
    GSErrCode err = ACAPI_Element_Tool(GS::Array<API_Guid>(), APITool_SuspendGroups, nullptr);
#else
    GSErrCode err = ACAPI_Element_Tool(nullptr, 0, APITool_SuspendGroups, nullptr);
#endif
    if (err != NoError)
        Log("Error: APITool_SuspendGroups: #%s", ApiErrorName(err));
    return err;
}

} // namespace

GSErrCode GetDatabaseOffset(API_Coord& offset) {
    GSErrCode err = ACAPI_Database(APIDb_GetOffsetID, &offset);
    if (err != NoError)
        Log("Error: APIDb_GetOffsetID: %s", ApiErrorName(err));
    return err;
}

GSErrCode GetElementHead(const API_Guid& guid, API_Elem_Head& head) {
    std::memset(&head, 0, sizeof(head));
    head.guid = guid;
    GSErrCode err = ACAPI_Element_GetHeader(&head);
    if (err != NoError)
        Log("Error: ACAPI_Element_GetHeader: %s", ApiErrorName(err));
    return err;
}

// The mode is toggled, never set: it is switched only when the query told that
// it is off, and `wasOn` stays true unless it was switched here, so the restore
// toggles back only what was switched and the user's mode is never inverted.
void EnsureSuspendGroups(bool& wasOn) {
    wasOn = true;
    bool on = false;
    if (GSErrCode err = ACAPI_Environment(APIEnv_IsSuspendGroupOnID, &on)) {
        Log("Error: APIEnv_IsSuspendGroupOnID: #%s", ApiErrorName(err));
        return;
    }
    if (!on && ToggleSuspendGroups() == NoError)
        wasOn = false;
}

void RestoreSuspendGroups(bool wasOn) {
    if (!wasOn)
        ToggleSuspendGroups();
}

GS::Guid GuidFromString(const char* text) {
    return GuidFromString(text, text != nullptr ? std::strlen(text) : 0);
}

// Read for every placed part of a whole project: no allocation.
GS::Guid GuidFromString(const char* text, size_t length) {
    char head[BracedGuidLength + 1];
    const size_t kept = text != nullptr ? std::min<size_t>(length, BracedGuidLength) : 0;
    if (kept > 0)
        std::memcpy(head, text, kept);
    head[kept] = '\0';
    GS::Guid guid;
    GSErrCode err = guid.ConvertFromString(head);
    if (err != NoError) {
        Log("Error: GS::GUIDInvalidString : %s", ApiErrorName(err));
        return GS::NULLGuid;
    }
    return guid;
}

std::string GuidUtf8(const API_Guid& guid) {
    static const char digits[] = "0123456789ABCDEF";
    char text[36];
    size_t n = 0;
    auto put = [&text, &n](UInt32 value, int width) {
        for (int shift = 4 * (width - 1); shift >= 0; shift -= 4)
            text[n++] = digits[(value >> shift) & 0xF];
    };
    put(guid.time_low, 8);
    text[n++] = '-';
    put(guid.time_mid, 4);
    text[n++] = '-';
    put(guid.time_hi_and_version, 4);
    text[n++] = '-';
    put(guid.clock_seq_hi_and_reserved, 2);
    put(guid.clock_seq_low, 2);
    text[n++] = '-';
    for (UInt8 byte : guid.node)
        put(byte, 2);
    return std::string(text, n);
}
