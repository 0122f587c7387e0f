#include "Core/HostUtilities.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"

#include <string>

namespace {

void ToggleSuspendGroups() {
#if AC_VERSION >= 23
    ACAPI_Element_Tool(GS::Array<API_Guid>(), APITool_SuspendGroups, nullptr);
#else
    ACAPI_Element_Tool(nullptr, 0, APITool_SuspendGroups, nullptr);
#endif
}

} // namespace

GSErrCode GetDatabaseOffset(API_Coord& offset) {
    GSErrCode err = ACAPI_Database(APIDb_GetOffsetID, &offset);
    if (err != NoError)
        Log("Error: APIDb_GetOffsetID: %s", ApiErrorName(err));
    return err;
}

void EnsureSuspendGroups(bool& wasOn) {
    wasOn = false;
    ACAPI_Environment(APIEnv_IsSuspendGroupOnID, &wasOn);
    if (!wasOn)
        ToggleSuspendGroups();
}

void RestoreSuspendGroups(bool wasOn) {
    if (!wasOn)
        ToggleSuspendGroups();
}

GS::Guid GuidFromString(const char* text) {
    std::string head(text ? text : "");
    if (head.size() > BracedGuidLength)
        head.resize(BracedGuidLength);
    GS::Guid guid;
    GSErrCode err = guid.ConvertFromString(head.c_str());
    if (err != NoError) {
        Log("Error: GS::GUIDInvalidString : %s", ApiErrorName(err));
        return GS::NULLGuid;
    }
    return guid;
}
