/*
 * Tells the started browser host's windows from others by comparing process ids.
 */
#include "Stavnik/BrowserHostIdentity.hpp"
#include "Core/AddOnState.hpp"

const char* const BridgeMessageName = "Quillane Pelisto ApplicationBridge";

bool IsBrowserHostWindow(HWND window) {
    DWORD browserProcessId = AddOnGlobals().browserProcessId;
    if (window == nullptr || browserProcessId == 0)
        return false;
    // Stays 0 for a window that no longer exists, which matches no host.
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == browserProcessId;
}

bool BrowserWindowIsOurs() {
    return IsBrowserHostWindow(AddOnGlobals().browserWindow);
}
