// The subset of the Windows API that the add-on uses.
#ifndef WIN_WINDOWS_H
#define WIN_WINDOWS_H

#include <cstdint>
#include <cstdlib>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using UINT = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using DWORD = uint32_t;
using HRESULT = int32_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using INT_PTR = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using PVOID = void*;
using LPVOID = void*;
using LPCSTR = const char*;
using LPSTR = char*;
// 16-bit text units as Windows has them; the stand-in keeps one unit per wchar_t.
using WCHAR = wchar_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using PWSTR = WCHAR*;
using PCWSTR = const WCHAR*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HANDLE = void*;

#define CALLBACK
#define WINAPI

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Can be posted or sent; a window procedure that wants to keep its window open handles it and does
// not pass it on to DefWindowProcA.
constexpr UINT WM_CLOSE = 0x0010;
// Has to be sent, not posted: lParam points to a COPYDATASTRUCT whose data the receiver may read
// only until it returns from the message.
constexpr UINT WM_COPYDATA = 0x004A;

// Negative indexes select the window's own attributes; this one names the window procedure that
// SetWindowLongPtrA replaces.
constexpr int GWLP_WNDPROC = -4;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// The literal is above the int32_t range, so the cast turns it into a negative number; the set top
// bit is what marks a failure.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
// The low 16 bits carry a Win32 error code: 0x0057 is 87, which is ERROR_INVALID_PARAMETER above.
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr bool SUCCEEDED(HRESULT hr) {
    // Tests the sign only, so S_FALSE (1) counts as success just as S_OK does; code that must tell
    // them apart compares the value itself.
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// cbData counts bytes, not characters, and lpData need not end in a zero, so a reader has to stay
// within cbData.
struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct WINDOWPLACEMENT {
    // The caller sets this to sizeof(WINDOWPLACEMENT) before calling GetWindowPlacement.
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using KNOWNFOLDERID = GUID;
using REFKNOWNFOLDERID = const KNOWNFOLDERID&;

extern const KNOWNFOLDERID FOLDERID_ProgramFilesX64;
extern const KNOWNFOLDERID FOLDERID_RoamingAppData;

constexpr ULONG SEE_MASK_DEFAULT = 0x00000000;
constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;

struct SHELLEXECUTEINFOW {
    // The caller sets this to sizeof(SHELLEXECUTEINFOW) before the call; the shell uses it to
    // recognise the structure.
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCWSTR lpClass;
    void* hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    // Filled only when fMask has SEE_MASK_NOCLOSEPROCESS, and it can be null even after success if
    // no new process was started. The caller closes it with CloseHandle.
    HANDLE hProcess;
};

constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_PIN = 0x00000001;
// Without this flag or the pin flag, a successful lookup raises the module's reference count,
// which the caller must release later. The two flags cannot be combined.
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x00000002;
// Makes the moduleName argument an address inside the wanted module instead of a text, so code can
// find the module it lives in.
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x00000004;

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// Debugger output.
void OutputDebugStringA(LPCSTR text);

// Windows and their messages.
UINT RegisterWindowMessageA(LPCSTR name);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the window's thread; false for a window that does not exist.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A procedure that was replaced through SetWindowLongPtrA is called through this function, not
// directly, because the stored value may be a handle rather than a plain function address.
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Returns the previous value, and 0 on failure. As 0 can also be a previous value, callers clear
// the error with SetLastError(0) first and check GetLastError afterwards.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
BOOL IsWindow(HWND window);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL ShowWindow(HWND window, int command);
BOOL SetForegroundWindow(HWND window);
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

// Processes, modules and the shell.
DWORD GetLastError();
void SetLastError(DWORD error);
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
DWORD GetProcessId(HANDLE process);
BOOL CloseHandle(HANDLE handle);
// WAIT_OBJECT_0 once the process has ended; the stand-in never blocks, so a
// running process gives WAIT_TIMEOUT whatever the time-out.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module);
// Returns the number of characters copied, or 0 on failure. A result equal to size means that the
// path was cut, so the caller retries with a larger buffer.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
// On return the caller owns the text in path and releases it with CoTaskMemFree, whether the call
// succeeded or not.
HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID folderId, DWORD flags, HANDLE token, PWSTR* path);
void CoTaskMemFree(void* memory);

// Code-page conversions; code page 0 is the system's ANSI code page.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int byteCount, LPWSTR wideText,
                        int wideCount);
// With byteCount 0 nothing is written and the result is the size needed. For CP_UTF8 both
// defaultChar and usedDefaultChar must be null, or the call fails.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideText, int wideCount, LPSTR text,
                        int byteCount, LPCSTR defaultChar, BOOL* usedDefaultChar);

// The C runtime's reading of a signed 64-bit decimal number.
inline long long _atoi64(const char* text) {
    // Reading stops at the first character that is no digit: "12ab" gives 12 and "ab" gives 0, so
    // 0 does not prove that the text held a number.
    return text == nullptr ? 0 : std::strtoll(text, nullptr, 10);
}

#endif
