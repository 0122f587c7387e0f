// Starting the browser host, or bringing its window to the front.
#ifndef BROWSERPROCESS_HPP
#define BROWSERPROCESS_HPP

#include "Windows.h"

#include <string>

// Name of the registered window message whose id tags every bridge message.
extern const char* const BridgeMessageName;

void StartBrowserProcess();

// 16-bit text from narrow text in the system's ANSI code page.
std::wstring ToWideString(const std::string& text);

// Whether the window belongs to the browser host that the add-on started.
bool IsBrowserHostWindow(HWND window);
// Whether browserWindow is known and still belongs to that browser host; a
// handle that Windows gave to another program's window since does not.
bool BrowserWindowIsOurs();

#endif
