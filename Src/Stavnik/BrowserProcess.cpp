#include "Stavnik/BrowserProcess.hpp"
#include "Core/AddOnState.hpp"
#include "Core/CommandLog.hpp"
#include "Stavnik/ApplicationBridge.hpp"
#include "Stavnik/BrowserHostIdentity.hpp"
#include "Stavnik/PelistoConfig.hpp"

#include <climits>
#include <vector>

namespace {

const wchar_t* const PelistoConfigFileName = L"pelisto.config";
const wchar_t* const BrowserProgramFileName = L"Quillane.BrowserProcess.WinForms.exe";
const wchar_t* const BrowserLanguage = L"en-US";

constexpr DWORD ModuleNameStart = 2048;
constexpr DWORD ModuleNameLimit = 32768;

// Paths are built whole, however long: a cut path would name another folder.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& part) {
    if (part.empty())
        return folder;
    if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/')
        return folder + part;
    return folder + L'\\' + part;
}

bool OwnModuleFolder(std::wstring& folder, bool& moduleFound) {
    moduleFound = false;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&StartBrowserProcess), &module))
        return false;
    moduleFound = true;
    std::vector<WCHAR> buffer(ModuleNameStart);
    while (true) {
        DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return false;
        if (length < buffer.size()) {
            folder.assign(buffer.data(), length);
            break;
        }
        if (buffer.size() >= ModuleNameLimit)
            return false;
        buffer.resize(buffer.size() * 2);
    }
    size_t separator = folder.find_last_of(L"\\/");
    folder.erase(separator == std::wstring::npos ? 0 : separator);
    return true;
}

bool KnownFolder(REFKNOWNFOLDERID id, std::wstring& path) {
    PWSTR text = nullptr;
    HRESULT hr = SHGetKnownFolderPath(id, 0, nullptr, &text);
    if (SUCCEEDED(hr) && text != nullptr)
        path = text;
    CoTaskMemFree(text);
    if (FAILED(hr)) {
        DebugLog("Error: SHGetKnownFolderPath: 0x%08X\n", static_cast<unsigned>(hr));
        return false;
    }
    return true;
}

void RaiseBrowserWindow(HWND window) {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (GetWindowPlacement(window, &placement) && placement.showCmd == SW_SHOWMINIMIZED)
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

void StartBrowserHost(const std::wstring& program, const std::wstring& commandLine) {
    AddOnState& state = AddOnGlobals();
    // An earlier host has no live window any more: nothing of it may be trusted.
    ReleaseBrowserProcess();
    state.browserStartPending = 1;
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = nullptr;
    info.lpFile = program.c_str();
    info.lpParameters = commandLine.c_str();
    info.lpDirectory = nullptr;
    info.nShow = SW_SHOWMAXIMIZED;
    if (!ShellExecuteExW(&info)) {
        // A start that failed leaves the button working, so the user can try again.
        state.browserStartPending = 0;
        ShowReportF("Error: ShellExecuteExW: %lu", static_cast<unsigned long>(GetLastError()));
        return;
    }
    state.browserProcess = info.hProcess;
    if (info.hProcess != nullptr)
        state.browserProcessId = GetProcessId(info.hProcess);
    if (state.browserProcessId == 0) {
        // Without its process no announcement can be accepted and no end be
        // seen, so the start must not hold the button.
        ReleaseBrowserProcess();
        state.browserStartPending = 0;
    }
}

} // namespace

bool BrowserStartPending() {
    AddOnState& state = AddOnGlobals();
    if (state.browserStartPending != 1)
        return false;
    if (state.browserProcess != nullptr && WaitForSingleObject(state.browserProcess, 0) == WAIT_TIMEOUT)
        return true;
    // The host ended (or can't be asked) before it announced its window: it never will.
    ReleaseBrowserProcess();
    state.browserStartPending = 0;
    return false;
}

void CloseBrowserHost() {
    AddOnState& state = AddOnGlobals();
    if (state.browserWindow != nullptr && IsWindow(state.browserWindow) && BrowserWindowIsOurs())
        PostMessageA(state.browserWindow, WM_CLOSE, 0, 0);
    state.browserWindow = nullptr;
    // A host still starting was given the palette window that goes now, so it
    // could never reach the add-on: the next click starts one for the new palette.
    if (state.browserStartPending == 1) {
        state.browserStartPending = 0;
        ReleaseBrowserProcess();
    }
}

// The started process is kept, not only its id: its handle tells when it has
// ended, and while it is held Windows gives the id to no other process.
void ReleaseBrowserProcess() {
    AddOnState& state = AddOnGlobals();
    if (state.browserProcess != nullptr)
        CloseHandle(state.browserProcess);
    state.browserProcess = nullptr;
    state.browserProcessId = 0;
}

std::wstring ToWideString(const std::string& text) {
    if (text.empty() || text.size() > static_cast<size_t>(INT_MAX))
        return {};
    int count = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (count <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], count);
    return wide;
}

void StartBrowserProcess(HWND paletteWindow) {
    AddOnState& state = AddOnGlobals();
    if (paletteWindow == nullptr)
        return;
    AttachBridge(paletteWindow);

    std::wstring addOnFolder;
    bool moduleFound = false;
    if (!OwnModuleFolder(addOnFolder, moduleFound)) {
        ShowReport(moduleFound ? "Error happened 2" : "Error happened");
        return;
    }
    ReadPelistoConfig(JoinPath(addOnFolder, PelistoConfigFileName));

    // Without its folders the browser host can't be started, but a live one is
    // still brought to the front: raising needs no path.
    std::wstring programFiles, roamingAppData;
    bool foldersKnown = KnownFolder(FOLDERID_ProgramFilesX64, programFiles) &&
                        KnownFolder(FOLDERID_RoamingAppData, roamingAppData);
    std::wstring browserFolder = programFiles;
    for (const wchar_t* part : {L"Quillane", L"Pelisto Plugins", L"Common", L"Browser"})
        browserFolder = JoinPath(browserFolder, part);
    browserFolder = JoinPath(browserFolder, ToWideString(state.browserVersion));
    std::wstring browserProgram = browserFolder + L"\\" + BrowserProgramFileName;

    std::wstring dataFolder = roamingAppData;
    for (const wchar_t* part : {L"Quillane", L"Pelisto Plugins", L"ArchiCAD", L"Plugins"})
        dataFolder = JoinPath(dataFolder, part);
    dataFolder = JoinPath(dataFolder, ToWideString(state.pluginName));
    dataFolder = JoinPath(dataFolder, std::to_wstring(static_cast<unsigned>(AC_VERSION)));

    std::wstring commandLine =
        std::to_wstring(static_cast<long long>(reinterpret_cast<intptr_t>(paletteWindow))) + L" \"" +
        addOnFolder + L"\" \"" + dataFolder + L"\" " + BrowserLanguage + L" true";

    if (state.browserWindow != nullptr && (!IsWindow(state.browserWindow) || !BrowserWindowIsOurs()))
        state.browserWindow = nullptr;
    if (state.browserWindow != nullptr) {
        RaiseBrowserWindow(state.browserWindow);
        return;
    }
    if (state.browserStartPending == 0 && foldersKnown)
        StartBrowserHost(browserProgram, commandLine);
}
