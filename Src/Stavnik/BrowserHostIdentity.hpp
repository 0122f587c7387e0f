// Who the browser host is: the program the add-on started, known by its
// process, and the window message that tags the bridge's traffic.
#ifndef BROWSERHOSTIDENTITY_HPP
#define BROWSERHOSTIDENTITY_HPP

#include "Windows.h"

// Name of the registered window message whose id tags every bridge message.
extern const char* const BridgeMessageName;

// Whether the window belongs to the browser host that the add-on started.
bool IsBrowserHostWindow(HWND window);
// Whether browserWindow is known and still belongs to that browser host; a
// handle that Windows gave to another program's window since does not.
bool BrowserWindowIsOurs();

#endif
