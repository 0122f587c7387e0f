/*
 * Carries out the Win32 calls for windows, messages, processes, modules, folders and text
 * conversion on the state in Sim::Desktop. Calls that can be made to fail ask CheckFault under
 * their own name, and Fail stores the error that GetLastError reads. SendMessageA runs a window's
 * procedure at once, while PostMessageA only queues. ShellExecuteExW adds a process and, on
 * request, a handle, which GetProcessId, WaitForSingleObject and CloseHandle look up later.
 */
#include "Windows.h"
#include "UniString.hpp"
#include "../Sim/SimAddOn.hpp"
#include "../Sim/SimDesktop.hpp"
#include "../Sim/SimFaults.hpp"
#include "../Sim/SimOutput.hpp"

#include <cstring>
#include <dlfcn.h>
#include <fnmatch.h>
#include <memory>

const KNOWNFOLDERID FOLDERID_ProgramFilesX64 = {
    0x6D809377, 0x6AF0, 0x444B, {0x89, 0x57, 0xA3, 0x77, 0x3F, 0x02, 0x20, 0x0E}};
const KNOWNFOLDERID FOLDERID_RoamingAppData = {
    0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};

namespace {

Sim::Desktop& Desk() {
    return Sim::GetDesktop();
}

// FALSE is 0, so the result also serves the callers that return a message id, a length or a
// pointer-sized value. A successful call does not reset the last error.
BOOL Fail(DWORD error) {
    Desk().lastError = error;
    return FALSE;
}

// Windows marshals WM_COPYDATA into the receiver: a copy of exactly cbData
// bytes, valid while the receiver runs.
LRESULT DeliverCopyData(WNDPROC procedure, HWND window, WPARAM wParam, const COPYDATASTRUCT* data) {
    if (data == nullptr)
        return procedure(window, WM_COPYDATA, wParam, 0);
    // Freed as soon as the procedure returns, so a receiver must copy what it wants to keep.
    std::unique_ptr<char[]> copy;
    // With a size of 0 the receiver gets a null pointer, whatever pointer the sender gave.
    if (data->cbData > 0) {
        copy.reset(new char[data->cbData]);
        std::memcpy(copy.get(), data->lpData, data->cbData);
    }
    COPYDATASTRUCT marshalled = {data->dwData, data->cbData, copy.get()};
    return procedure(window, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&marshalled));
}

// A token, not an address to read from: GetModuleHandleExW gives it out and GetModuleFileNameW
// recognizes it.
constexpr uintptr_t AddOnModuleHandle = 0x180000000ULL;

bool IsKnownFolder(REFKNOWNFOLDERID a, const KNOWNFOLDERID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

} // namespace

void OutputDebugStringA(LPCSTR text) {
    // The result is dropped, as this call has no way to report failure; the text goes out either
    // way.
    Sim::CheckFault("OutputDebugStringA");
    Sim::GetOutput().Debug(text ? text : "");
}

// The same name gives the same id each time, which lets separate parties agree on a message. A new
// name takes the next free number.
UINT RegisterWindowMessageA(LPCSTR name) {
    if (Sim::CheckFault("RegisterWindowMessageA"))
        return 0;
    if (name == nullptr || *name == '\0')
        return Fail(ERROR_INVALID_PARAMETER);
    auto& messages = Desk().registeredMessages;
    auto it = messages.find(name);
    if (it != messages.end())
        return it->second;
    UINT id = Desk().nextMessage++;
    messages[name] = id;
    return id;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Sim::CheckFault("SendMessageA"))
        return 0;
    Sim::Window* target = Desk().Find(window);
    // The 0 returned here can also be a procedure's own answer; the last error tells them apart
    // only if the caller cleared it before.
    if (target == nullptr || target->procedure == nullptr)
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    // Kept in a local, so the call does not depend on the window entry while the procedure runs.
    WNDPROC procedure = target->procedure;
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // A size without data would make the copy read from null.
        if (data != nullptr && data->cbData > 0 && data->lpData == nullptr)
            return Fail(ERROR_INVALID_PARAMETER);
        return DeliverCopyData(procedure, window, wParam, data);
    }
    return procedure(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Sim::CheckFault("PostMessageA"))
        return 0;
    if (Desk().Find(window) == nullptr)
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    // The parameters are queued as plain values, so anything they point to must live until the
    // message is handled.
    Desk().posted.push_back({window, message, wParam, lParam});
    return 1;
}

// Calls the procedure directly, without looking up the window. A replacement procedure uses it to
// pass messages on to the one that SetWindowLongPtrA returned.
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (procedure == nullptr)
        return 0;
    return procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    if (Sim::CheckFault("SetWindowLongPtrA"))
        return 0;
    Sim::Window* target = Desk().Find(window);
    if (target == nullptr)
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    // The window procedure is the one slot supported.
    if (index != GWLP_WNDPROC)
        return Fail(ERROR_INVALID_PARAMETER);
    // Handed back so that the caller can chain to it or restore it later.
    WNDPROC previous = target->procedure;
    target->procedure = reinterpret_cast<WNDPROC>(value);
    return reinterpret_cast<LONG_PTR>(previous);
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    Sim::Window* target = Desk().Find(window);
    if (target == nullptr)
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    if (index != GWLP_WNDPROC)
        return Fail(ERROR_INVALID_PARAMETER);
    return reinterpret_cast<LONG_PTR>(target->procedure);
}

BOOL IsWindow(HWND window) {
    if (Sim::CheckFault("IsWindow"))
        return FALSE;
    return Desk().Find(window) != nullptr ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
    if (Sim::CheckFault("GetWindowPlacement"))
        return Fail(ERROR_INVALID_PARAMETER);
    Sim::Window* target = Desk().Find(window);
    if (target == nullptr)
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    // The caller must fill in length before the call.
    if (placement == nullptr || placement->length != sizeof(WINDOWPLACEMENT))
        return Fail(ERROR_INVALID_PARAMETER);
    // Only flags and showCmd are written; the other fields keep what the caller had in them.
    placement->flags = 0;
    placement->showCmd = static_cast<UINT>(target->showState);
    return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
    Sim::CheckFault("ShowWindow");
    Sim::Window* target = Desk().Find(window);
    if (target == nullptr)
        return FALSE;
    // The result tells whether the window was visible before, not whether the call worked.
    // Restoring a minimized window returns TRUE, showing a hidden one FALSE.
    BOOL wasVisible = target->showState != SW_HIDE;
    // Commands with the same effect are stored as one state, so GetWindowPlacement reports
    // SW_SHOWNORMAL after SW_RESTORE.
    switch (command) {
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        target->showState = SW_SHOWNORMAL;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        target->showState = SW_SHOWMINIMIZED;
        break;
    default:
        target->showState = command;
        break;
    }
    return wasVisible;
}

BOOL SetForegroundWindow(HWND window) {
    if (Sim::CheckFault("SetForegroundWindow"))
        return FALSE;
    if (Desk().Find(window) == nullptr)
        return FALSE;
    Desk().foreground = window;
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
    // A fault is treated like an unknown window: the process id becomes 0 and so does the result.
    Sim::Window* target = Sim::CheckFault("GetWindowThreadProcessId") ? nullptr : Desk().Find(window);
    if (target == nullptr) {
        if (processId)
            *processId = 0;
        Desk().lastError = ERROR_INVALID_WINDOW_HANDLE;
        return 0;
    }
    if (processId)
        *processId = target->processId;
    // The thread id is derived: process 1000 has thread 1001. Ids given out by ShellExecuteExW are
    // 4 apart, so it never equals another of those.
    return target->processId + 1;
}

DWORD GetLastError() {
    return Desk().lastError;
}

void SetLastError(DWORD error) {
    Desk().lastError = error;
}

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
    if (GSErrCode err = Sim::CheckFault("ShellExecuteExW"))
        return Fail(static_cast<DWORD>(err));
    if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOW) || info->lpFile == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    Sim::Desktop& desk = Desk();
    Sim::ShellExecution execution = {info->lpVerb != nullptr,
                                     Sim::WideToU16(info->lpFile),
                                     Sim::WideToU16(info->lpParameters),
                                     info->lpDirectory != nullptr,
                                     info->nShow,
                                     info->fMask};
    // Recorded before the program is looked up, so attempts to start an unknown file are seen as
    // well.
    desk.executions.push_back(execution);
    std::string path = Sim::NativePath(execution.file);
    const Sim::ProgramStart* start = nullptr;
    for (const auto& program : desk.programs) {
        if (fnmatch(program.first.c_str(), path.c_str(), FNM_PATHNAME) == 0)
            start = &program.second;
    }
    if (start == nullptr)
        return Fail(ERROR_FILE_NOT_FOUND);
    Sim::Process process;
    process.id = desk.nextProcess;
    desk.nextProcess += 4;
    process.program = execution.file;
    process.parameters = execution.parameters;
    process.show = info->nShow;
    desk.processes[process.id] = process;
    // Cleared first, so a caller that asked for no handle, or has it withheld, finds null although
    // the call succeeds.
    info->hProcess = nullptr;
    if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) != 0 && !desk.withholdProcessHandle) {
        uintptr_t handle = desk.nextHandle;
        desk.nextHandle += 4;
        desk.processHandles[handle] = process.id;
        info->hProcess = reinterpret_cast<HANDLE>(handle);
    }
    // Windows reports success here with a value above 32.
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(42));
    // The new process runs once the caller's event is done, as a real one would.
    Sim::ProgramStart begin = *start;
    // The queued function runs after this call has returned, so it captures copies and no
    // references to locals.
    DWORD id = process.id;
    std::u16string parameters = process.parameters;
    desk.pending.push_back([begin, id, parameters]() { begin(id, parameters); });
    return TRUE;
}

// Handles and process ids are separate numbers; the table links one to the other.
DWORD GetProcessId(HANDLE process) {
    if (Sim::CheckFault("GetProcessId"))
        return Fail(ERROR_INVALID_HANDLE);
    auto& handles = Desk().processHandles;
    auto it = handles.find(reinterpret_cast<uintptr_t>(process));
    if (it == handles.end())
        return Fail(ERROR_INVALID_HANDLE);
    return it->second;
}

// Never waits, whatever timeout is given: a running process gives WAIT_TIMEOUT at once.
DWORD WaitForSingleObject(HANDLE handle, DWORD) {
    Sim::Desktop& desk = Desk();
    auto it = desk.processHandles.find(reinterpret_cast<uintptr_t>(handle));
    if (Sim::CheckFault("WaitForSingleObject") || it == desk.processHandles.end()) {
        Fail(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    const Sim::Process* process = desk.FindProcess(it->second);
    // A process that is no longer listed counts as ended.
    return process == nullptr || !process->running ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle) {
    // Removes only the handle; the process itself goes on. Closing the same handle twice fails the
    // second time.
    if (Desk().processHandles.erase(reinterpret_cast<uintptr_t>(handle)) == 0)
        return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module) {
    if (module == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    *module = nullptr;
    if (Sim::CheckFault("GetModuleHandleExW"))
        return Fail(ERROR_MOD_NOT_FOUND);
    // With this flag moduleName is not text but an address inside the module sought.
    if ((flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0 || moduleName == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    // Only the add-on's own module is known by address: the loaded file, or the
    // test program that links the add-on's code in.
    const Sim::AddOn& addOn = Sim::GetAddOn();
    Dl_info target = {}, own = {};
    // Two addresses lie in the same module when dladdr gives the same load base for both, so the
    // add-on's entry point serves as the reference.
    void* entry = reinterpret_cast<void*>(addOn.entries.initialize);
    if (entry == nullptr || dladdr(moduleName, &target) == 0 || dladdr(entry, &own) == 0 ||
        target.dli_fbase != own.dli_fbase)
        return Fail(ERROR_MOD_NOT_FOUND);
    *module = reinterpret_cast<HMODULE>(AddOnModuleHandle);
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    if (Sim::CheckFault("GetModuleFileNameW"))
        return Fail(ERROR_MOD_NOT_FOUND);
    if (reinterpret_cast<uintptr_t>(module) != AddOnModuleHandle || fileName == nullptr || size == 0)
        return Fail(ERROR_INVALID_PARAMETER);
    std::u16string path = GS::DecodeText(Sim::GetAddOn().modulePath.c_str(),
                                         static_cast<USize>(Sim::GetAddOn().modulePath.size()), CC_UTF8);
    // The size includes the terminator. A path of 10 units needs 11: given 10, the buffer gets 9
    // units and a zero, and the result is 10. A result equal to the size thus means the path was
    // cut.
    if (path.size() >= size) {
        std::copy_n(path.begin(), size - 1, fileName);
        fileName[size - 1] = 0;
        Desk().lastError = ERROR_INSUFFICIENT_BUFFER;
        return size;
    }
    std::copy(path.begin(), path.end(), fileName);
    fileName[path.size()] = 0;
    return static_cast<DWORD>(path.size());
}

HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID folderId, DWORD, HANDLE, PWSTR* path) {
    if (path == nullptr)
        return E_INVALIDARG;
    *path = nullptr;
    if (GSErrCode err = Sim::CheckFault("SHGetKnownFolderPath"))
        return static_cast<HRESULT>(err);
    std::string folder;
    if (IsKnownFolder(folderId, FOLDERID_ProgramFilesX64))
        folder = Sim::Host::Get().MachinePath("Program Files");
    else if (IsKnownFolder(folderId, FOLDERID_RoamingAppData))
        folder = Sim::Host::Get().SpecialLocationPath(7);
    else
        return E_INVALIDARG;
    std::u16string text = GS::DecodeText(folder.c_str(), static_cast<USize>(folder.size()), CC_UTF8);
    // Allocated as a WCHAR array because CoTaskMemFree deletes it as one; the two must stay in
    // step.
    auto* result = new WCHAR[text.size() + 1];
    std::copy(text.begin(), text.end(), result);
    result[text.size()] = 0;
    ++Desk().outstandingTaskMemory;
    *path = result;
    return S_OK;
}

void CoTaskMemFree(void* memory) {
    if (memory == nullptr)
        return;
    // Takes only memory from SHGetKnownFolderPath, since the cast decides how it is deleted.
    delete[] static_cast<WCHAR*>(memory);
    --Desk().outstandingTaskMemory;
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int byteCount, LPWSTR wideText, int wideCount) {
    if (Sim::CheckFault("MultiByteToWideChar"))
        return Fail(ERROR_INVALID_PARAMETER);
    if (text == nullptr || (codePage != CP_ACP && codePage != CP_UTF8) || wideCount < 0)
        return Fail(ERROR_INVALID_PARAMETER);
    // A negative count means zero-terminated text, and the terminator is converted too: "abc" with
    // -1 is 4 bytes, with 3 it is 3 and the output gets no terminator.
    size_t count = byteCount < 0 ? std::strlen(text) + 1 : static_cast<size_t>(byteCount);
    std::u16string decoded =
        GS::DecodeText(text, static_cast<USize>(count), codePage == CP_UTF8 ? CC_UTF8 : CC_Default);
    // A size of 0 asks for the length needed, so callers usually call twice.
    if (wideCount == 0)
        return static_cast<int>(decoded.size());
    // Nothing is written when the buffer is too small, so there is no partial text.
    if (wideText == nullptr || decoded.size() > static_cast<size_t>(wideCount))
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(decoded.begin(), decoded.end(), wideText);
    return static_cast<int>(decoded.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wideText, int wideCount, LPSTR text, int byteCount,
                        LPCSTR, BOOL* usedDefaultChar) {
    if (Sim::CheckFault("WideCharToMultiByte"))
        return Fail(ERROR_INVALID_PARAMETER);
    if (wideText == nullptr || (codePage != CP_ACP && codePage != CP_UTF8) || byteCount < 0)
        return Fail(ERROR_INVALID_PARAMETER);
    // As in MultiByteToWideChar, a negative count includes the terminator, here added by hand.
    std::u16string units = wideCount < 0 ? Sim::WideToU16(wideText) + u'\0'
                                         : Sim::WideToU16(wideText, static_cast<size_t>(wideCount));
    bool ok = true;
    std::string encoded = GS::EncodeText(units, codePage == CP_UTF8 ? CC_UTF8 : CC_Default, &ok);
    // Set before the size check, so a call that only asks for the length also learns whether the
    // text can be encoded.
    if (usedDefaultChar)
        *usedDefaultChar = ok ? FALSE : TRUE;
    if (byteCount == 0)
        return static_cast<int>(encoded.size());
    if (text == nullptr || encoded.size() > static_cast<size_t>(byteCount))
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    // Adds no terminator of its own: the output has one only if the input units did.
    std::memcpy(text, encoded.data(), encoded.size());
    return static_cast<int>(encoded.size());
}
