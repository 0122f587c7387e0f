// Starting the browser host, or bringing its window to the front.
#ifndef BROWSERPROCESS_HPP
#define BROWSERPROCESS_HPP

#include "Windows.h"

#include <string>

// Binds the bridge to the palette's window, then starts the browser host for
// it or brings a running one to the front.
void StartBrowserProcess(HWND paletteWindow);

// Whether a started browser host has yet to announce its window; a host that
// ended before it did no longer counts, so the button works again.
bool BrowserStartPending();

// Closes our own live browser host (WM_CLOSE) and forgets its window, so that
// the next click starts one bound to the palette window that exists then.
void CloseBrowserHost();

// Gives back the started process and forgets its id: when a new host starts,
// when the started one ended, and when the add-on is unloaded.
void ReleaseBrowserProcess();

// 16-bit text from narrow text in the system's ANSI code page.
std::wstring ToWideString(const std::string& text);

#endif
