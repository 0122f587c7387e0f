// Environment, goodies and element-tool selectors of the ARCHICAD API.
#ifndef APIDEFS_ENVIRONMENT_H
#define APIDEFS_ENVIRONMENT_H

#include "APIdefs_Base.h"

// Each selector is an Int32 made from four characters, and letter case counts: 'hWND' starts with
// a small h, unlike the other codes here.
enum API_EnvironmentID : Int32 {
    APIEnv_IsSuspendGroupOnID = APIFourCC("ISSG"),
    APIEnv_ApplicationID = APIFourCC("APPL"),
    APIEnv_GetProjectNotesID = APIFourCC("GPRN"),
    APIEnv_GetMainWindowID = APIFourCC("hWND"),
    APIEnv_GetLibrariesID = APIFourCC("GLIB"),
    APIEnv_SetLibrariesID = APIFourCC("LLIB"),
    APIEnv_SetToolBoxModeID = APIFourCC("STBX"),
    APIEnv_OpenSettingsDialogID = APIFourCC("SETD")
};

// Kept as a type of its own, so a goodies code such as 'GETN' does not pass as an
// API_EnvironmentID without a cast.
enum API_GoodiesID : Int32 {
    APIAny_GetElemTypeNameID = APIFourCC("GETN"),
    APIAny_CheckLibPartSubtypeOfID = APIFourCC("CLPS"),
    APIAny_NeigIDToElemTypeID = APIFourCC("NTOE"),
    APIAny_RunGDLParScriptID = APIFourCC("RPAS")
};

enum API_AutomateID : Int32 { APIDo_ReloadLibrariesID = APIFourCC("RLIB") };

enum API_ToolCmdID : Int32 { APITool_SuspendGroups = APIFourCC("SUSP") };

#endif
