// The add-on module as the simulated ARCHICAD loads, binds and drives it.
#ifndef SIMADDON_HPP
#define SIMADDON_HPP

#include "SimHost.hpp"
#include "APIdefs_Binding.h"
#include "APIdefs_Elements.h"

#include <string>
#include <vector>

namespace Sim {

struct MenuRegistration {
    short menuResID;
    short promptResID;
    APIMenuCodeID position;
    GSFlags flags;
    APIMenuCommandProc* handler;
};

struct PaletteRegistration {
    Int32 referenceID;
    APIPaletteControlCallBackProc* callback;
    GSFlags controlFlags;
    API_Guid guid;
};

// The module's entry points, found in its file or given by an in-process test.
struct ModuleEntries {
    GetExportedFuncAddrsProc* getExportedFuncAddrs = nullptr;
    SetImportedFuncAddrsProc* setImportedFuncAddrs = nullptr;
    CheckEnvironmentProc* checkEnvironment = nullptr;
    RegisterInterfaceProc* registerInterface = nullptr;
    InitializeProc* initialize = nullptr;
    FreeDataProc* freeData = nullptr;
};

class AddOn : public Piece {
public:
    ~AddOn() override;
    // A module still running when the host goes has its palettes closed first.
    void Teardown() override;

    std::string modulePath;
    void* library = nullptr;
    ModuleEntries entries;
    const API_ResourceTable* resources = nullptr;
    Int32 token = 0;
    bool initialized = false;
    bool keepInMemory = false;
    API_EnvirParams envir;

    std::vector<MenuRegistration> menus;
    APIElementEventHandlerProc* elementHandler = nullptr;
    bool elementHandlerAllTypes = false;
    APIProjectEventHandlerProc* projectHandler = nullptr;
    GSFlags projectEventMask = 0;
    std::vector<PaletteRegistration> palettes;
    // Entry points in the order the host called them.
    std::vector<std::string> entryCalls;

    const char* ResourceString(Int32 listId, Int32 index) const;
};

AddOn& GetAddOn();

// Loads the module file and binds it: false, with the reason, when the file is
// no add-on or was built for another API version.
bool LoadAddOn(const std::string& path, std::string& error);
// Binds entry points linked into the test itself, as if loaded from modulePath.
bool AttachAddOn(const ModuleEntries& entries, const std::string& modulePath, std::string& error);
// CheckEnvironment, RegisterInterface and Initialize as ARCHICAD runs them;
// false when the module declined or failed to initialise.
bool StartAddOn(std::string& error);

// The user's actions.
GSErrCode UseMenuItem(short menuResID, short itemIndex);
// Places a new element or copies one, with the notification ARCHICAD sends;
// the handler's result is given back through `handlerResult`.
API_Guid PlaceElement(API_ElemTypeID type, GSErrCode* handlerResult = nullptr);
// The new-element notification of an element the user has just placed.
GSErrCode NotifyNewElement(const API_Guid& guid);
API_Guid CopyElement(const API_Guid& source, GSErrCode* handlerResult = nullptr);
GSErrCode SendProjectEvent(API_NotifyEventID event, Int32 param = 0);
// A palette message to every registered palette callback, as ARCHICAD sends them.
void SendPaletteMessage(API_PaletteMessageID message, GSIntPtr param = 0);
// Quit: the quit notification, the palettes closed, then FreeData.
GSErrCode QuitArchicad();

} // namespace Sim

#endif
