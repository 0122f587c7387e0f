/*
 * Answers the application info and project notes selectors from the host's ProjectInfo piece. Both
 * handlers fill the record passed as par1 and refuse a null one.
 */
#include "SimProject.hpp"
#include "SimSelectors.hpp"
#include "APIdefs_Environment.h"
#include "APIdefs_Errors.h"

namespace Sim {

ProjectInfo& GetProjectInfo() {
    return Host::Get().Piece<ProjectInfo>();
}

namespace {

GSErrCode GetApplicationInfo(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    auto& info = *static_cast<API_ApplicationInfo*>(par1);
    info.mainVersion = AC_VERSION;
    info.releaseVersion = 0;
    info.language = GS::UniString(GetProjectInfo().language);
    return NoError;
}

GSErrCode GetProjectNotes(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    *static_cast<API_ProjectNoteInfo*>(par1) = GetProjectInfo().notes;
    return NoError;
}

// Constructing these entries at load time puts the handlers into the table that DispatchSelector
// searches.
const SelectorRegistration kSelectors[] = {
    {APIEnv_ApplicationID, GetApplicationInfo},
    {APIEnv_GetProjectNotesID, GetProjectNotes},
};

} // namespace

} // namespace Sim
