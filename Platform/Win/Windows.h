// The subset of the Windows API that the add-on uses.
#ifndef WIN_WINDOWS_H
#define WIN_WINDOWS_H

#include <cstdint>

using BOOL = int;
using UINT = uint32_t;
using DWORD = uint32_t;
using LPCSTR = const char*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

struct HWND__;
using HWND = HWND__*;

constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_COPYDATA = 0x004A;

// Writes the text to the debugger output.
void OutputDebugStringA(LPCSTR text);
// Queues the message for the window's thread; false for a window that does not exist.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
