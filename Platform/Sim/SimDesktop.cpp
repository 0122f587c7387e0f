/*
 * Keeps the windows, processes and queued work of the simulated desktop, and converts between
 * Windows and native text forms. Windows are keyed by the number behind their handle, so a
 * destroyed handle is simply not found. Program starts and posted messages wait in separate queues
 * until RunPending or DeliverPosted empties them, including whatever the handlers add meanwhile.
 */
#include "SimDesktop.hpp"

#include "UniString.hpp"

namespace Sim {

Desktop& GetDesktop() {
    return Host::Get().Piece<Desktop>();
}

HWND Desktop::CreateWindow(DWORD processId, WNDPROC procedure, const std::string& name) {
    // Handles go up in steps of two, 0x10010 then 0x10012, and are not reused here, so a stale
    // handle cannot reach a newer window.
    uintptr_t id = nextWindow;
    nextWindow += 2;
    Window window;
    window.handle = reinterpret_cast<HWND>(id);
    window.processId = processId;
    window.procedure = procedure;
    window.name = name;
    windows[id] = window;
    return window.handle;
}

void Desktop::DestroyWindow(HWND window) {
    windows.erase(reinterpret_cast<uintptr_t>(window));
    if (foreground == window)
        foreground = nullptr;
}

Window* Desktop::Find(HWND window) {
    auto it = windows.find(reinterpret_cast<uintptr_t>(window));
    return it == windows.end() ? nullptr : &it->second;
}

// The process record stays with running set to false, so FindProcess can still tell an ended
// process from an unknown one.
void Desktop::EndProcess(DWORD processId) {
    for (auto it = windows.begin(); it != windows.end();) {
        if (it->second.processId == processId) {
            if (foreground == it->second.handle)
                foreground = nullptr;
            it = windows.erase(it);
        } else {
            ++it;
        }
    }
    if (Process* process = FindProcess(processId))
        process->running = false;
}

Process* Desktop::FindProcess(DWORD processId) {
    auto it = processes.find(processId);
    return it == processes.end() ? nullptr : &it->second;
}

void Desktop::InstallProgram(const std::string& pathPattern, ProgramStart start) {
    programs.emplace_back(pathPattern, std::move(start));
}

void Desktop::RunPending() {
    while (!pending.empty()) {
        // Taken off the queue before it runs, because the task may queue more work.
        std::function<void()> task = std::move(pending.front());
        pending.pop_front();
        task();
    }
}

void Desktop::DeliverPosted() {
    while (!posted.empty()) {
        // Copied and erased before delivery, since the procedure may post again and move the
        // vector's storage. A message whose window has gone by now is dropped.
        PostedMessage message = posted.front();
        posted.erase(posted.begin());
        if (Window* target = Find(message.window)) {
            if (target->procedure != nullptr)
                target->procedure(message.window, message.message, message.wParam, message.lParam);
        }
    }
}

std::string NativePath(const std::u16string& windowsPath) {
    std::u16string path = windowsPath;
    for (char16_t& c : path) {
        if (c == u'\\')
            c = u'/';
    }
    std::string native = GS::EncodeText(path, CC_UTF8);
    // Joined parts may leave doubled separators.
    std::string collapsed;
    for (char c : native) {
        if (c == '/' && !collapsed.empty() && collapsed.back() == '/')
            continue;
        collapsed.push_back(c);
    }
    return collapsed;
}

std::u16string WideToU16(const wchar_t* text) {
    if (text == nullptr)
        return {};
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return WideToU16(text, n);
}

std::u16string WideToU16(const wchar_t* text, size_t count) {
    std::u16string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(static_cast<char16_t>(text[i]));
    return out;
}

// Units are copied one for one without decoding: a surrogate pair stays two elements even where
// wchar_t has 32 bits, and WideToU16 restores it unchanged.
std::wstring U16ToWide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

} // namespace Sim
