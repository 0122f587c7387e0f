// The ARCHICAD API as the add-on calls it.
#ifndef ACAPINC_H
#define ACAPINC_H

#include "APIdefs_Attributes.h"
#include "APIdefs_Base.h"
#include "APIdefs_Binding.h"
#include "APIdefs_Database.h"
#include "APIdefs_Elements.h"
#include "APIdefs_Environment.h"
#include "APIdefs_Errors.h"
#include "APIdefs_LibParts.h"
#include "APIdefs_ProjectInfo.h"
#include "APIdefs_Registration.h"
#include "APIdefs_Resources.h"
#include "APIdefs_Stories.h"
#include "ACAPI_Attributes.h"
#include "ACAPI_Elements.h"
#include "ACAPI_LibParts.h"
#include "ACAPI_Libraries.h"
#include "ACAPI_Memo.h"
#include "ACAPI_Properties.h"
#include "Array.hpp"
#include "Location.hpp"

// Add-on entry points, defined by the add-on; the first two come with the kit.
extern "C" {
// The module fills exports with its API version and a pointer to its resource table, so the table
// has to outlive the call.
GSErrCode GetExportedFuncAddrs(API_ModuleExports* exports);
// Brings the token that the host-side calls of APIdefs_Binding.h are keyed by, so it has to run
// before the module asks for its location or to stay in memory.
GSErrCode SetImportedFuncAddrs(const API_HostImports* imports);
API_AddonType CheckEnvironment(API_EnvirParams* envir);
// Menus are registered here, while their handlers are installed in Initialize.
GSErrCode RegisterInterface();
GSErrCode Initialize();
GSErrCode FreeData();
}

// Registration and the add-on's own module (the kit).
GSErrCode ACAPI_Register_Menu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode,
                              GSFlags menuFlags);
// Takes the same menuStrResID as ACAPI_Register_Menu, which ties the handler to its menu.
GSErrCode ACAPI_Install_MenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);
GSErrCode ACAPI_Notify_CatchNewElement(const API_ToolBoxItem* elemType,
                                       APIElementEventHandlerProc* handlerProc);
// eventTypes is a set of flag bits, so one call can subscribe the handler to several events.
GSErrCode ACAPI_Notify_CatchProjectEvent(GSFlags eventTypes, APIProjectEventHandlerProc* handlerProc);
GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIPaletteControlCallBackProc* callBackProc,
                                       GSFlags controlFlags, const API_Guid& paletteGuid);
GSResModule ACAPI_GetOwnResModule();
GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc);
// Without this the host may unload the add-on between calls, and its static data is lost with it.
GSErrCode ACAPI_KeepInMemory(bool keepIt);
bool ACAPI_Resource_GetLocUStr(GS::UniString& str, short resID, short index, GSResModule resModule);

// Report window; the format is printf-style.
GSErrCode ACAPI_WriteReport(const char* format, bool withDialog, ...) __attribute__((format(printf, 1, 3)));

// Selector calls.
GSErrCode ACAPI_Environment(API_EnvironmentID code, void* par1 = nullptr, void* par2 = nullptr,
                            void* par3 = nullptr);
// As with the other selector calls, the code decides which types the untyped pointers must have,
// and the compiler cannot catch a wrong one.
GSErrCode ACAPI_Database(API_DatabaseID code, void* par1 = nullptr, void* par2 = nullptr,
                         void* par3 = nullptr);
GSErrCode ACAPI_Goodies(API_GoodiesID code, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr,
                        void* par4 = nullptr);
GSErrCode ACAPI_Automate(API_AutomateID code, void* par1 = nullptr, void* par2 = nullptr,
                         void* par3 = nullptr);
#if AC_VERSION >= 23
GSErrCode ACAPI_Element_Tool(const GS::Array<API_Guid>& elements, API_ToolCmdID typeID, void* pars);
#else
// Before ARCHICAD 23 the elements go in as a handle of heads with its count, not as an array of
// GUIDs.
GSErrCode ACAPI_Element_Tool(API_Elem_Head** elemHead, Int32 nItem, API_ToolCmdID typeID, void* pars);
#endif

// Element user data.
GSErrCode ACAPI_Element_GetUserData(API_Elem_Head* elemHead, API_ElementUserData* userData, UInt32 mask = 0);
GSErrCode ACAPI_Element_SetUserData(API_Elem_Head* elemHead, const API_ElementUserData* userData);
GSErrCode ACAPI_Element_DeleteUserData(API_Elem_Head* elemHead);

#endif
