// Records of the add-on interface: environment, menus, notifications, palettes.
#ifndef APIDEFS_REGISTRATION_H
#define APIDEFS_REGISTRATION_H

#include "APIdefs_Base.h"

// Has no fixed underlying type, unlike the Int32 enums below, so its size is left to the compiler.
enum API_AddonType { APIAddon_DontRegister = 0, APIAddon_Preload = 1, APIAddon_Normal = 2 };

constexpr Int32 APIAppl_ArchiCADID = 1;

struct API_ServerApplicationInfo {
    Int32 serverApplication;
    Int32 mainVersion;
    Int32 releaseVersion;
};

struct API_AddOnInfo {
    GS::UniString name;
    GS::UniString description;
};

struct API_EnvirParams {
    API_ServerApplicationInfo serverInfo;
    API_AddOnInfo addOnInfo;
};

enum APIMenuCodeID { MenuCode_UserDef = 0 };
constexpr GSFlags MenuFlag_Default = 0;

struct API_MenuItemRef {
    short menuResID;
    short itemIndex;
};

struct API_MenuParams {
    API_MenuItemRef menuItemRef;
};

using APIMenuCommandProc = GSErrCode(const API_MenuParams* menuParams);

// Each event is a bit of its own, so several can be joined with | into one mask. The twelve bits
// from 0x0001 to 0x0800 add up to 0x0FFF, the mask for all of them; an event added at 0x1000 would
// need a wider mask.
enum API_NotifyEventID : Int32 {
    APINotify_New = 0x0001,
    APINotify_NewAndReset = 0x0002,
    APINotify_Open = 0x0004,
    APINotify_PreSave = 0x0008,
    APINotify_Save = 0x0010,
    APINotify_Close = 0x0020,
    APINotify_Quit = 0x0040,
    APINotify_TempSave = 0x0080,
    APINotify_ChangeProjectDB = 0x0100,
    APINotify_ChangeWindow = 0x0200,
    APINotify_ChangeFloor = 0x0400,
    APINotify_ChangeLibrary = 0x0800,
    API_AllProjectNotificationMask = 0x0FFF
};

using APIProjectEventHandlerProc = GSErrCode(API_NotifyEventID notifID, Int32 param);

// Plain numbers and not bits, so they are compared and never joined: 2 | 4 would give 6, which is
// APIPalMsg_OpenPalette. Hiding and disabling come as Begin and End pairs.
enum API_PaletteMessageID : Int32 {
    APIPalMsg_ClosePalette = 1,
    APIPalMsg_HidePalette_Begin = 2,
    APIPalMsg_HidePalette_End = 3,
    APIPalMsg_DisableItems_Begin = 4,
    APIPalMsg_DisableItems_End = 5,
    APIPalMsg_OpenPalette = 6,
    APIPalMsg_IsPaletteVisible = 7
};

using APIPaletteControlCallBackProc = GSErrCode(Int32 referenceID, API_PaletteMessageID messageID,
                                                GSIntPtr param);

// Bits to be joined with |: floor plan and 3D together give 0x5.
constexpr GSFlags API_PalEnabled_FloorPlan = 0x1;
constexpr GSFlags API_PalEnabled_Section = 0x2;
constexpr GSFlags API_PalEnabled_3D = 0x4;

#endif
