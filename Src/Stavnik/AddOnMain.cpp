// The add-on's entry points, its menu item and its notification handlers.
#include "Core/AddOnState.hpp"
#include "Stavnik/EntryGuard.hpp"
#include "Stavnik/BrowserProcess.hpp"
#include "Stavnik/ConfigFile.hpp"
#include "Stavnik/Palette.hpp"
#include "Core/ResourceIds.hpp"
#include "Core/BimUserData.hpp"
#include "Core/CommandLog.hpp"
#include "Library/LibraryDownload.hpp"

#include "ACAPinc.h"
#include "Windows.h"

// C linkage keeps the names unmangled and default visibility exports them, so Archicad can find
// the entry points by name.
#define ADDON_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

const char* const DefaultPluginName = "Orvo by Quillane";
const char* const DefaultBrowserVersion = "1.0.0";
constexpr GSFlags PaletteControlFlags = API_PalEnabled_FloorPlan | API_PalEnabled_Section | API_PalEnabled_3D;

// Each click on the add-on's menu refreshes the download folder; the configuration is read while
// pluginName is still empty. A folder error returns before the palette is touched.
GSErrCode MenuCommandHandler(const API_MenuParams* menuParams) {
    return GuardEntry<GSErrCode>(APIERR_GENERAL, [&]() -> GSErrCode {
        if (menuParams == nullptr || menuParams->menuItemRef.menuResID != MenuStrings)
            return NoError;
        AddOnState& state = AddOnGlobals();

        GS::UniString folderPath;
        if (GSErrCode err = GetDownloadFolder(folderPath))
            return err;
        state.downloadFolderPath = folderPath.ToCStr(CC_UTF8).Str();

        // Initialize clears pluginName, so an empty name marks a configuration not yet read. The
        // defaults go in first because ReadConfigFile replaces just the values it accepts: without
        // a browser= line the version stays 1.0.0.
        if (state.pluginName.empty()) {
            state.pluginName = DefaultPluginName;
            state.browserVersion = DefaultBrowserVersion;
            // Reset here because reading the file can turn verbose mode on but not off.
            state.verboseMode = false;
            ReadConfigFile();
        }

        // An existing palette is kept and at most shown again; ShowItems runs just for a newly
        // created one.
        if (SVPalette* palette = GetPalette()) {
            if (!palette->IsVisible())
                palette->Show(PaletteShowPlacement);
        } else {
            CreatePalette();
            GetPalette()->Show(PaletteShowPlacement);
            GetPalette()->ShowItems();
        }
        state.paletteClosedByUser = false;
        // Keeps the add-on loaded after the command returns; the palette and the state behind it
        // must outlive this call.
        ACAPI_KeepInMemory(true);
        return NoError;
    });
}

GSErrCode ElementEventHandlerProc(const API_NotifyElementType* elemType) {
    return GuardEntry<GSErrCode>(APIERR_GENERAL, [&]() -> GSErrCode {
        if (elemType == nullptr)
            return NoError;
        // Other notifications, such as edits, leave the element's user data alone.
        if (elemType->notifID != APINotifyElement_New && elemType->notifID != APINotifyElement_Copy)
            return NoError;
        // A copy must never carry the Bim id of the element it was copied from.
        if (HasBimUserData(elemType->elemHead))
            return DeleteBimUserData(elemType->elemHead);
        return NoError;
    });
}

// Registered for all project events, though quitting is the one it acts on.
GSErrCode ProjectEventHandlerProc(API_NotifyEventID notifID, Int32) {
    return GuardEntry<GSErrCode>(NoError, [&]() -> GSErrCode {
        // Only the started browser host is closed, never a window that took over its handle.
        if (notifID == APINotify_Quit)
            CloseBrowserHost();
        return NoError;
    });
}

} // namespace

ADDON_ENTRY API_AddonType CheckEnvironment(API_EnvirParams* envir) {
    return GuardEntry<API_AddonType>(APIAddon_DontRegister, [&]() -> API_AddonType {
        // Any other host application is refused before the name and description are loaded.
        if (envir == nullptr || envir->serverInfo.serverApplication != APIAppl_ArchiCADID)
            return APIAddon_DontRegister;
        ACAPI_Resource_GetLocUStr(envir->addOnInfo.name, AddOnInfoStrings, AddOnNameItem,
                                  ACAPI_GetOwnResModule());
        ACAPI_Resource_GetLocUStr(envir->addOnInfo.description, AddOnInfoStrings, AddOnDescriptionItem,
                                  ACAPI_GetOwnResModule());
        return APIAddon_Normal;
    });
}

ADDON_ENTRY GSErrCode RegisterInterface() {
    return GuardEntry<GSErrCode>(APIERR_GENERAL, [] {
        // MenuStrings must be the same id that Initialize installs the handler for and that
        // MenuCommandHandler compares with.
        return ACAPI_Register_Menu(MenuStrings, MenuPromptStrings, MenuCode_UserDef, MenuFlag_Default);
    });
}

ADDON_ENTRY GSErrCode Initialize() {
    return GuardEntry<GSErrCode>(APIERR_GENERAL, [&]() -> GSErrCode {
        AddOnState& state = AddOnGlobals();
        // The empty name makes the next menu click read the configuration again.
        state.pluginName.clear();
        state.browserVersion.clear();
        state.paletteOffsetX = 50;
        state.paletteOffsetY = 50;

        ACAPI_Install_MenuHandler(MenuStrings, MenuCommandHandler);
        // The null filter asks for new elements of every type, not of one tool.
        ACAPI_Notify_CatchNewElement(nullptr, ElementEventHandlerProc);
        GSErrCode err =
            ACAPI_Notify_CatchProjectEvent(API_AllProjectNotificationMask, ProjectEventHandlerProc);
        if (err != NoError) {
            DebugLog("Initialize() ACAPI_Notify_CatchNewElement ElementEventHandlerProc failed\n");
            return err;
        }
        // Lets Archicad control the palette through the callback; the flags keep it enabled in
        // floor plan, section and 3D windows.
        ACAPI_RegisterModelessWindow(paletteReferenceId, PaletteControlCallBack, PaletteControlFlags,
                                     GSGuid2APIGuid(paletteGuid));
        // Without libcurl the add-on still serves every request but downloads,
        // which then fail with their report.
        if (!StartLibraryDownloads())
            DebugLog("Initialize() curl_global_init failed\n");
        return NoError;
    });
}

ADDON_ENTRY GSErrCode FreeData() {
    return GuardEntry<GSErrCode>(APIERR_GENERAL, [] {
        // Closes the process handle and forgets the id but does not end the browser host; its
        // window is asked to close on APINotify_Quit. EndLibraryDownloads is the counterpart of
        // StartLibraryDownloads in Initialize.
        ReleaseBrowserProcess();
        EndLibraryDownloads();
        return NoError;
    });
}
