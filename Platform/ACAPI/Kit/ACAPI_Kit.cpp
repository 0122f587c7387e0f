// The API kit's part that is linked into every add-on module: the binding
// exports and the calls that name the module itself.
#include "ACAPinc.h"

namespace {
Int32 gModuleToken = 0;
}

extern "C" __attribute__((visibility("default"))) GSErrCode GetExportedFuncAddrs(API_ModuleExports* exports) {
    if (exports == nullptr)
        return APIERR_BADPARS;
    exports->apiVersion = API_KitVersion;
    exports->resources = &ACAPI_AddOnResources;
    return NoError;
}

extern "C" __attribute__((visibility("default"))) GSErrCode
SetImportedFuncAddrs(const API_HostImports* imports) {
    if (imports == nullptr || imports->apiVersion != API_KitVersion)
        return APIERR_MODULCMDVERSNOTSUPPORTED;
    gModuleToken = imports->moduleToken;
    return NoError;
}

GSResModule ACAPI_GetOwnResModule() {
    return gModuleToken;
}

GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc) {
    return ACAPIHost_GetModuleLocation(gModuleToken, ownFileLoc);
}

GSErrCode ACAPI_KeepInMemory(bool keepIt) {
    return ACAPIHost_KeepInMemory(gModuleToken, keepIt);
}
