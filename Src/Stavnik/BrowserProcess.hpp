// Starting the browser host, or bringing its window to the front.
#ifndef BROWSERPROCESS_HPP
#define BROWSERPROCESS_HPP

#include "Windows.h"

#include <string>

// Binds the bridge to the palette's window, then starts the browser host for
// it or brings a running one to the front.
void StartBrowserProcess(HWND paletteWindow);

// 16-bit text from narrow text in the system's ANSI code page.
std::wstring ToWideString(const std::string& text);

#endif
