// The handshake between the host and an add-on module.
#ifndef APIDEFS_BINDING_H
#define APIDEFS_BINDING_H

#include "APIdefs_Registration.h"
#include "APIdefs_Resources.h"

// API version an add-on is built for; the host loads only its own.
constexpr Int32 API_KitVersion = AC_VERSION * 1000;

struct API_ModuleExports {
    Int32 apiVersion;
    const API_ResourceTable* resources;
};

struct API_HostImports {
    Int32 apiVersion;
    Int32 moduleToken;
};

extern "C" {
using GetExportedFuncAddrsProc = GSErrCode(API_ModuleExports* exports);
using SetImportedFuncAddrsProc = GSErrCode(const API_HostImports* imports);
using CheckEnvironmentProc = API_AddonType(API_EnvirParams* envir);
using RegisterInterfaceProc = GSErrCode();
using InitializeProc = GSErrCode();
using FreeDataProc = GSErrCode();
}

// Host side of the kit's calls, keyed by the token the host gave the module.
GSErrCode ACAPIHost_GetModuleLocation(Int32 moduleToken, void* location);
GSErrCode ACAPIHost_KeepInMemory(Int32 moduleToken, bool keepIt);

#endif
