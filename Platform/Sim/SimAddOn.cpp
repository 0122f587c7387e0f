/*
 * Plays the host's side of an add-on's life: it binds the module's entry points, runs the start-up
 * sequence, passes on menu, element, project and palette events, and has the module free its data
 * on quitting. The module calls back through the ACAPI functions, which record its menus, handlers
 * and palettes in the one AddOn object held by the Host, and later events are served from that
 * record. LoadAddOn or AttachAddOn must succeed before StartAddOn, which calls the entry points
 * without testing them again.
 */
#include "SimAddOn.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"
#include "SimSelectors.hpp"
#include "ACAPinc.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>

namespace Sim {

AddOn& GetAddOn() {
    return Host::Get().Piece<AddOn>();
}

// Only an add-on whose start-up was completed hears of the closing. Clearing the flag keeps a
// second call, or one after QuitArchicad, from sending the message again.
void AddOn::Teardown() {
    if (initialized)
        SendPaletteMessage(APIPalMsg_ClosePalette);
    initialized = false;
}

AddOn::~AddOn() {
    // Handlers, callbacks and resource tables that point into the library are invalid from here
    // on, so nothing may call the module afterwards.
    if (library != nullptr)
        dlclose(library);
}

// Indexes count from 1: index 1 gives items[0], while 0 and count + 1 give null. The text belongs
// to the module's tables, not to the caller.
const char* AddOn::ResourceString(Int32 listId, Int32 index) const {
    if (resources == nullptr)
        return nullptr;
    for (Int32 i = 0; i < resources->stringListCount; ++i) {
        const API_StringListResource& list = resources->stringLists[i];
        if (list.id == listId)
            return index >= 1 && index <= list.count ? list.items[index - 1] : nullptr;
    }
    return nullptr;
}

namespace {

// Checks the module in stages and describes the first failure in error. The two binding functions
// are tested first because the next steps call them; the other four must be present for StartAddOn
// and QuitArchicad.
bool Bind(AddOn& addOn, std::string& error) {
    if (addOn.entries.getExportedFuncAddrs == nullptr || addOn.entries.setImportedFuncAddrs == nullptr) {
        error = "the module has no API binding";
        return false;
    }
    API_ModuleExports exports = {};
    if (addOn.entries.getExportedFuncAddrs(&exports) != NoError) {
        error = "the module's binding failed";
        return false;
    }
    // Compared before the host's table is handed over, so a module of another version does not
    // receive it.
    if (exports.apiVersion != API_KitVersion) {
        error = "the module was built for API version " + std::to_string(exports.apiVersion) +
                "; this ARCHICAD needs " + std::to_string(API_KitVersion);
        return false;
    }
    API_HostImports imports = {API_KitVersion, 1};
    if (addOn.entries.setImportedFuncAddrs(&imports) != NoError) {
        error = "the module refused the host's function table";
        return false;
    }
    if (addOn.entries.checkEnvironment == nullptr || addOn.entries.registerInterface == nullptr ||
        addOn.entries.initialize == nullptr || addOn.entries.freeData == nullptr) {
        error = "the module lacks an entry point";
        return false;
    }
    // Stored only after the last check, so a failed binding leaves the earlier resources and token
    // in place.
    addOn.resources = exports.resources;
    // The module has to present this token when it asks for its location, its resource strings or
    // to stay in memory; another value is refused.
    addOn.token = imports.moduleToken;
    return true;
}

} // namespace

bool LoadAddOn(const std::string& path, std::string& error) {
    AddOn& addOn = GetAddOn();
    // RTLD_NOW resolves the module's symbols at once, so a missing one fails here and not at a
    // later call; RTLD_LOCAL keeps its symbols from serving libraries loaded after it.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = "cannot load " + path + ": " + (reason ? reason : "unknown reason");
        return false;
    }
    // Stored before binding, so the destructor closes the library even if Bind fails.
    addOn.library = library;
    // A symbol that is not found comes back as null, which Bind turns into an error text.
    auto find = [library](const char* name) { return dlsym(library, name); };
    addOn.entries.getExportedFuncAddrs =
        reinterpret_cast<GetExportedFuncAddrsProc*>(find("GetExportedFuncAddrs"));
    addOn.entries.setImportedFuncAddrs =
        reinterpret_cast<SetImportedFuncAddrsProc*>(find("SetImportedFuncAddrs"));
    addOn.entries.checkEnvironment = reinterpret_cast<CheckEnvironmentProc*>(find("CheckEnvironment"));
    addOn.entries.registerInterface = reinterpret_cast<RegisterInterfaceProc*>(find("RegisterInterface"));
    addOn.entries.initialize = reinterpret_cast<InitializeProc*>(find("Initialize"));
    addOn.entries.freeData = reinterpret_cast<FreeDataProc*>(find("FreeData"));
    std::error_code ec;
    // Made absolute so that a later change of the working directory does not alter the location
    // the module is told.
    addOn.modulePath = std::filesystem::absolute(path, ec).string();
    return Bind(addOn, error);
}

// Takes entry points that are already in the process, so no library is opened or recorded here;
// the path is kept exactly as given.
bool AttachAddOn(const ModuleEntries& entries, const std::string& modulePath, std::string& error) {
    AddOn& addOn = GetAddOn();
    addOn.entries = entries;
    addOn.modulePath = modulePath;
    return Bind(addOn, error);
}

// Runs CheckEnvironment, RegisterInterface and Initialize in that order and stops at the first
// that declines or fails.
bool StartAddOn(std::string& error) {
    AddOn& addOn = GetAddOn();
    addOn.envir = API_EnvirParams();
    addOn.envir.serverInfo.serverApplication = APIAppl_ArchiCADID;
    addOn.envir.serverInfo.mainVersion = AC_VERSION;
    // Each entry is logged before it is called, so the log also shows the step that failed.
    addOn.entryCalls.push_back("CheckEnvironment");
    if (addOn.entries.checkEnvironment(&addOn.envir) == APIAddon_DontRegister) {
        error = "the add-on declined to register";
        return false;
    }
    addOn.entryCalls.push_back("RegisterInterface");
    if (GSErrCode err = addOn.entries.registerInterface()) {
        error = "RegisterInterface failed: " + std::to_string(err);
        return false;
    }
    addOn.entryCalls.push_back("Initialize");
    if (GSErrCode err = addOn.entries.initialize()) {
        error = "Initialize failed: " + std::to_string(err);
        return false;
    }
    // Set only after all three steps; the palette messages on closing depend on it.
    addOn.initialized = true;
    return true;
}

// The first registration with this ID that has a handler gets the call. The item index is passed
// on unchecked, and APIERR_BADID means that no menu could take it.
GSErrCode UseMenuItem(short menuResID, short itemIndex) {
    for (const MenuRegistration& menu : GetAddOn().menus) {
        if (menu.menuResID == menuResID && menu.handler != nullptr) {
            API_MenuParams params = {{menuResID, itemIndex}};
            return menu.handler(&params);
        }
    }
    return APIERR_BADID;
}

namespace {
GSErrCode Notify(API_NotifyElementID id, const API_Guid& guid) {
    AddOn& addOn = GetAddOn();
    Element* element = GetDatabase().Find(guid);
    // No handler or an unknown element is no error: there is simply nobody to tell or nothing to
    // tell of.
    if (addOn.elementHandler == nullptr || element == nullptr)
        return NoError;
    API_NotifyElementType notification = {};
    notification.notifID = id;
    // The handler gets a copy of the header, so its changes to the notification do not reach the
    // stored element.
    notification.elemHead = element->record.header;
    return addOn.elementHandler(&notification);
}
} // namespace

GSErrCode NotifyNewElement(const API_Guid& guid) {
    return Notify(APINotifyElement_New, guid);
}

// The element is in the database before the handler runs and stays there even if the handler
// returns an error, which is passed out through handlerResult alone.
API_Guid PlaceElement(API_ElemTypeID type, GSErrCode* handlerResult) {
    API_Guid guid = GetDatabase().Create(type);
    GSErrCode result = Notify(APINotifyElement_New, guid);
    if (handlerResult)
        *handlerResult = result;
    return guid;
}

API_Guid CopyElement(const API_Guid& source, GSErrCode* handlerResult) {
    API_Guid guid = GetDatabase().Duplicate(source);
    // Sent as a copy, not as a new element, so the handler can tell the two apart.
    GSErrCode result = Notify(APINotifyElement_Copy, guid);
    if (handlerResult)
        *handlerResult = result;
    return guid;
}

GSErrCode SendProjectEvent(API_NotifyEventID event, Int32 param) {
    AddOn& addOn = GetAddOn();
    // The event's value serves as a bit in the mask given to ACAPI_Notify_CatchProjectEvent; an
    // event without its bit there is dropped and counts as success.
    if (addOn.projectHandler == nullptr || (addOn.projectEventMask & static_cast<GSFlags>(event)) == 0)
        return NoError;
    return addOn.projectHandler(event, param);
}

void SendPaletteMessage(API_PaletteMessageID message, GSIntPtr param) {
    // Walks a copy, because a callback may register another palette, and growing the list would
    // invalidate the loop's position in it.
    std::vector<PaletteRegistration> palettes = GetAddOn().palettes;
    for (const PaletteRegistration& palette : palettes) {
        if (palette.callback != nullptr)
            palette.callback(palette.referenceID, message, param);
    }
}

// The quit event and the closing of the palettes come before FreeData, while the module still has
// its data.
GSErrCode QuitArchicad() {
    AddOn& addOn = GetAddOn();
    SendProjectEvent(APINotify_Quit);
    if (addOn.initialized)
        SendPaletteMessage(APIPalMsg_ClosePalette);
    GSErrCode result = NoError;
    // Does not depend on a completed start-up: the data is also freed if Initialize failed.
    if (addOn.entries.freeData != nullptr) {
        addOn.entryCalls.push_back("FreeData");
        result = addOn.entries.freeData();
    }
    addOn.initialized = false;
    return result;
}

} // namespace Sim

// The untyped pointer must point to an IO::Location, which is overwritten; a null pointer or a
// foreign token gives APIERR_BADPARS.
GSErrCode ACAPIHost_GetModuleLocation(Int32 moduleToken, void* location) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_GetOwnLocation"))
        return err;
    Sim::AddOn& addOn = Sim::GetAddOn();
    if (location == nullptr || moduleToken != addOn.token)
        return APIERR_BADPARS;
    *static_cast<IO::Location*>(location) = IO::Location(addOn.modulePath.c_str());
    return NoError;
}

GSErrCode ACAPIHost_KeepInMemory(Int32 moduleToken, bool keepIt) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_KeepInMemory"))
        return err;
    if (moduleToken != Sim::GetAddOn().token)
        return APIERR_BADPARS;
    Sim::GetAddOn().keepInMemory = keepIt;
    return NoError;
}

GSErrCode ACAPI_Register_Menu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode,
                              GSFlags menuFlags) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Register_Menu"))
        return err;
    Sim::AddOn& addOn = Sim::GetAddOn();
    // Both string lists must exist in the module's resources and hold at least one text.
    if (addOn.ResourceString(menuStrResID, 1) == nullptr ||
        addOn.ResourceString(promptStrResID, 1) == nullptr)
        return APIERR_BADID;
    // The handler stays null until ACAPI_Install_MenuHandler sets it; until then UseMenuItem
    // passes this menu over.
    addOn.menus.push_back({menuStrResID, promptStrResID, menuPosCode, menuFlags, nullptr});
    return NoError;
}

GSErrCode ACAPI_Install_MenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Install_MenuHandler"))
        return err;
    // The menu must have been registered before; otherwise the search ends in APIERR_BADID.
    for (Sim::MenuRegistration& menu : Sim::GetAddOn().menus) {
        if (menu.menuResID == menuStrResID) {
            menu.handler = handlerProc;
            return NoError;
        }
    }
    return APIERR_BADID;
}

GSErrCode ACAPI_Notify_CatchNewElement(const API_ToolBoxItem* elemType,
                                       APIElementEventHandlerProc* handlerProc) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Notify_CatchNewElement"))
        return err;
    // One handler is kept, so a later call replaces the earlier one; a null elemType is recorded
    // as interest in all types.
    Sim::GetAddOn().elementHandler = handlerProc;
    Sim::GetAddOn().elementHandlerAllTypes = elemType == nullptr;
    return NoError;
}

GSErrCode ACAPI_Notify_CatchProjectEvent(GSFlags eventTypes, APIProjectEventHandlerProc* handlerProc) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_Notify_CatchProjectEvent"))
        return err;
    // Handler and mask are replaced together, so a second call does not add events to the first.
    Sim::GetAddOn().projectHandler = handlerProc;
    Sim::GetAddOn().projectEventMask = eventTypes;
    return NoError;
}

GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIPaletteControlCallBackProc* callBackProc,
                                       GSFlags controlFlags, const API_Guid& paletteGuid) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_RegisterModelessWindow"))
        return err;
    Sim::GetAddOn().palettes.push_back({referenceID, callBackProc, controlFlags, paletteGuid});
    return NoError;
}

// On failure str keeps its former text, and the false result is the only sign.
bool ACAPI_Resource_GetLocUStr(GS::UniString& str, short resID, short index, GSResModule resModule) {
    if (Sim::CheckFault("ACAPI_Resource_GetLocUStr"))
        return false;
    if (resModule != Sim::GetAddOn().token)
        return false;
    const char* text = Sim::GetAddOn().ResourceString(resID, index);
    if (text == nullptr)
        return false;
    str = GS::UniString(text, CC_UTF8);
    return true;
}

GSErrCode ACAPI_WriteReport(const char* format, bool withDialog, ...) {
    if (GSErrCode err = Sim::CheckFault("ACAPI_WriteReport"))
        return err;
    if (format == nullptr)
        return APIERR_BADPARS;
    va_list args;
    va_start(args, withDialog);
    // This form skips the formatting, and a null text is reported as "(null)".
    if (std::strcmp(format, "%s") == 0) {
        // The add-on's own form: one text, taken as it stands.
        const char* text = va_arg(args, const char*);
        va_end(args);
        Sim::GetOutput().Report(text != nullptr ? text : "(null)", withDialog);
        return NoError;
    }
    // The text is formatted twice, first to measure and then to write. The measuring pass uses up
    // its argument list, so it gets a copy.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // The length excludes the closing zero: "%d items" with 12 needs 8 characters. An empty or
    // failed formatting gives an empty report.
    std::string text(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
    if (needed > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    Sim::GetOutput().Report(text, withDialog);
    return NoError;
}

// The selector families share one dispatcher, which tells them apart by the type of code; the
// unused fourth parameter is passed as null.
GSErrCode ACAPI_Environment(API_EnvironmentID code, void* par1, void* par2, void* par3) {
    return Sim::DispatchSelector(code, par1, par2, par3, nullptr);
}

GSErrCode ACAPI_Database(API_DatabaseID code, void* par1, void* par2, void* par3) {
    return Sim::DispatchSelector(code, par1, par2, par3, nullptr);
}

// Of the four families, this one alone carries a fourth parameter through.
GSErrCode ACAPI_Goodies(API_GoodiesID code, void* par1, void* par2, void* par3, void* par4) {
    return Sim::DispatchSelector(code, par1, par2, par3, par4);
}

GSErrCode ACAPI_Automate(API_AutomateID code, void* par1, void* par2, void* par3) {
    return Sim::DispatchSelector(code, par1, par2, par3, nullptr);
}
