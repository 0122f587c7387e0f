// The add-on's state, alive from the module's load until ARCHICAD unloads it.
#ifndef ADDONSTATE_HPP
#define ADDONSTATE_HPP

#include "GSRoot.hpp"
#include "Guid.hpp"
#include "Windows.h"

#include <string>

class SVPalette;

struct AddOnState {
    // Empty until config.ini has been read.
    std::string pluginName;
    std::string browserVersion;
    std::string platformPluginName;
    std::string platformPluginVersion;
    bool verboseMode = false;
    // UTF-8, whole however long: a cut path would name another folder.
    std::string downloadFolderPath;
    HWND browserWindow = nullptr;
    DWORD browserProcessId = 0;
    // The started browser host's process, held until a new start or the unload.
    HANDLE browserProcess = nullptr;
    // The palette window's own procedure, replaced by the bridge's on the first click.
    WNDPROC previousWindowProc = nullptr;
    // The palette window whose procedure that was.
    HWND bridgeWindow = nullptr;
    UInt32 browserStartPending = 0;
    SVPalette* paletteInstance = nullptr;
    bool paletteClosedByUser = false;
    Int16 paletteOffsetX = 50;
    Int16 paletteOffsetY = 50;
};

AddOnState& AddOnGlobals();

extern const GS::Guid paletteGuid;
// The sum of the four 32-bit words of paletteGuid, as the host keys the palette.
extern const Int32 paletteReferenceId;

Int32 ComputePaletteReferenceId(const GS::Guid& guid);

#endif
