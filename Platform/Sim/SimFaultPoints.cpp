/*
 * Gathers the names under which host calls can be made to fail and tells whether a given name is
 * one of them. FaultPoints builds its groups afresh at each call, from fixed tables and from the
 * selectors registered at that moment, so its answer can change as handlers are registered.
 * FindFaultPoint searches those groups and turns the start-up flag of the group it hits into a
 * kind. The names must match the text given to CheckFault character for character, because the
 * injected rules are looked up by that text.
 */
#include "SimFaultPoints.hpp"
#include "SimSelectors.hpp"

#include "APIdefs_Environment.h"

#include <algorithm>

namespace Sim {

namespace {

// Each name is a CheckFault of the stand-in; a test holds this table to them.
const char* const ApiFunctions[] = {
    "ACAPI_Attribute_Create",
    "ACAPI_Attribute_CreateExt",
    "ACAPI_Attribute_Get",
    "ACAPI_Attribute_GetDef",
    "ACAPI_Attribute_GetDefExt",
    "ACAPI_Attribute_GetNum",
    "ACAPI_Attribute_Modify",
    "ACAPI_Attribute_ModifyExt",
    "ACAPI_Attribute_Search",
    "ACAPI_CallUndoableCommand",
    "ACAPI_Classification_GetClassificationItemChildren",
    "ACAPI_Classification_GetClassificationSystemRootItems",
    "ACAPI_Classification_GetClassificationSystems",
    "ACAPI_DisposeAttrDefsHdls",
    "ACAPI_DisposeAttrDefsHdlsExt",
    "ACAPI_DisposeElemMemoHdls",
    "ACAPI_Element_Change",
    "ACAPI_Element_ChangeDefaults",
    "ACAPI_Element_Create",
    "ACAPI_Element_Delete",
    "ACAPI_Element_DeleteUserData",
    "ACAPI_Element_Get",
    "ACAPI_Element_GetDefaults",
    "ACAPI_Element_GetElemList",
    "ACAPI_Element_GetHeader",
    "ACAPI_Element_GetMemo",
    "ACAPI_Element_GetProperties",
    "ACAPI_Element_GetPropertyDefinitions",
    "ACAPI_Element_GetUserData",
    "ACAPI_Element_SetProperties",
    "ACAPI_Element_SetProperty",
    "ACAPI_Element_SetUserData",
    "ACAPI_GetOwnLocation",
    "ACAPI_KeepInMemory",
    "ACAPI_LibPart_Get",
    "ACAPI_LibPart_GetParams",
    "ACAPI_LibPart_Search",
    "ACAPI_Property_CreatePropertyDefinition",
    "ACAPI_Property_CreatePropertyGroup",
    "ACAPI_Property_GetPropertyGroup",
    "ACAPI_Property_GetPropertyGroups",
    "ACAPI_Resource_GetLocUStr",
    "ACAPI_Selection_Get",
    "ACAPI_WriteReport",
};

// Kept apart from the other API functions because the whole group carries the start-up flag, which
// FindFaultPoint reports as FaultPointKind::StartUp.
const char* const StartUpRegistrations[] = {
    "ACAPI_Install_MenuHandler",    "ACAPI_Notify_CatchNewElement", "ACAPI_Notify_CatchProjectEvent",
    "ACAPI_RegisterModelessWindow", "ACAPI_Register_Menu",
};

const char* const MemoryFilesAndDialogs[] = {
    "BMAllocateHandle",
    "BMAllocatePtr",
    "BMReallocHandle",
    "DGAlert",
    "IO::File::Open",
    "IO::File::ReadBin",
    "IO::File::WriteBin",
    "IO::FileSystem::Copy",
    "IO::FileSystem::Delete",
    "IO::FileSystem::GetSpecialLocation",
    "IO::FileSystem::Rename",
    "IO::Folder::CreateFolder",
    "IO::Location::IsLegalInNativeFileSystem",
};

const char* const WindowsComAndWinHttp[] = {
    "CoCreateInstance",
    "CoInitialize",
    "GetModuleFileNameW",
    "GetModuleHandleExW",
    "GetProcessId",
    "GetWindowPlacement",
    "GetWindowThreadProcessId",
    "IXMLDOMDocument::load",
    "IXMLDOMDocument::selectNodes",
    "IsWindow",
    "MultiByteToWideChar",
    "OutputDebugStringA",
    "PostMessageA",
    "RegisterWindowMessageA",
    "SHGetKnownFolderPath",
    "SendMessageA",
    "SetForegroundWindow",
    "SetWindowLongPtrA",
    "ShellExecuteExW",
    "ShowWindow",
    "SysAllocString",
    "WaitForSingleObject",
    "WideCharToMultiByte",
    "WinHttpGetIEProxyConfigForCurrentUser",
};

// The table's length is deduced from the array itself, so a name added to a table needs no count
// changed. It takes a real array, not a pointer.
template <size_t N> std::vector<std::string> Names(const char* const (&names)[N]) {
    return std::vector<std::string>(names, names + N);
}

std::vector<std::string> SelectorNames() {
    std::vector<std::string> names;
    for (Int32 code : RegisteredSelectors())
        names.push_back(SelectorName(code));
    // ACAPI_Element_Tool checks its command's code without a registered handler.
    names.push_back(SelectorName(APITool_SuspendGroups));
    // std::unique drops only neighbours that are equal, hence the sort first. The code appended
    // above may be registered as well: B, A, B becomes A, B, B and then A, B.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace

// The last value of each group is atStartUp; it is true for the registrations alone.
std::vector<FaultPointGroup> FaultPoints() {
    return {
        {"ARCHICAD API functions", Names(ApiFunctions), false},
        {"ARCHICAD API registrations, made while the add-on is loaded (before a session runs)",
         Names(StartUpRegistrations), true},
        {"Selectors of ACAPI_Environment, ACAPI_Database, ACAPI_Goodies, ACAPI_Automate and "
         "ACAPI_Element_Tool, by their four characters",
         SelectorNames(), false},
        {"Memory, files and dialogs", Names(MemoryFilesAndDialogs), false},
        {"Windows, COM and WinHTTP (ERROR is then the Windows error or HRESULT)", Names(WindowsComAndWinHttp),
         false},
    };
}

// The match is exact, case included, and the first group holding the name decides.
// "ACAPI_Register_Menu" is found in the second group and gives StartUp, "BMAllocatePtr" gives
// Session, and a name in no group gives Unknown.
FaultPointKind FindFaultPoint(const std::string& call) {
    for (const FaultPointGroup& group : FaultPoints()) {
        if (std::find(group.calls.begin(), group.calls.end(), call) != group.calls.end())
            return group.atStartUp ? FaultPointKind::StartUp : FaultPointKind::Session;
    }
    return FaultPointKind::Unknown;
}

} // namespace Sim
