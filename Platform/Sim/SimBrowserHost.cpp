/*
 * Plays the browser program in the simulation: once started on the desktop it opens a window,
 * reads the target window's handle from its command line and talks to that window through
 * WM_COPYDATA. Outgoing payloads all pass through SendPayloadFrom, while answers arrive in the
 * window procedure and wait in one list until TakeReplies empties it. Install has to come before a
 * start, and Start before anything is sent, since it sets both the own window and the target.
 */
#include "SimBrowserHost.hpp"
#include "SimDesktop.hpp"
#include "UniString.hpp"

#include <cstdio>

namespace Sim {

const char* const BrowserHost::ProgramFileName = "Quillane.BrowserProcess.WinForms.exe";
const char* const BrowserHost::BridgeMessageName = "Quillane Pelisto ApplicationBridge";

BrowserHost& GetBrowserHost() {
    return Host::Get().Piece<BrowserHost>();
}

namespace {

LRESULT BrowserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    BrowserHost& host = GetBrowserHost();
    // The sender's bytes are valid only while the message is handled, so the reply takes its own
    // copy; an empty payload is still recorded, with no bytes.
    if (message == WM_COPYDATA && lParam != 0) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        BrowserReply reply;
        reply.tag = data->dwData;
        reply.sender = reinterpret_cast<HWND>(wParam);
        if (data->cbData > 0 && data->lpData != nullptr)
            reply.bytes.assign(static_cast<const char*>(data->lpData), data->cbData);
        host.replies.push_back(std::move(reply));
        return TRUE;
    }
    if (message == WM_CLOSE && window == host.window) {
        host.CloseByUser();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Escapes the characters a path pattern treats specially, so that a folder name matches only
// itself: "a[1]" becomes "a\[1]".
std::string PatternText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '*' || c == '?' || c == '[' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

void BrowserHost::Install(const std::string& version) {
    std::string folder =
        PatternText(Host::Get().MachinePath("Program Files")) + "/Quillane/Pelisto Plugins/Common/Browser/";
    std::string versionPart = version == "*" ? "*" : PatternText(version);
    GetDesktop().InstallProgram(
        folder + versionPart + "/" + ProgramFileName,
        [](DWORD id, const std::u16string& parameters) { GetBrowserHost().Start(id, parameters); });
}

void BrowserHost::Start(DWORD id, const std::u16string& parameters) {
    ++starts;
    processId = id;
    commandLine = parameters;
    std::string narrow = GS::EncodeText(parameters, CC_UTF8);
    // The command line is the handle as a decimal number; text that doesn't start with a number
    // gives 0, a null target.
    target = reinterpret_cast<HWND>(static_cast<intptr_t>(_atoi64(narrow.c_str())));
    window = GetDesktop().CreateWindow(id, BrowserWindowProc, "Pelisto browser");
    if (Window* own = GetDesktop().Find(window))
        own->showState = SW_SHOWMAXIMIZED;
    // Announcing comes last because the payload carries the window's handle, and SendMessageA may
    // bring an answer before it returns.
    if (announceOnStart)
        Announce();
}

bool BrowserHost::Running() const {
    return window != nullptr && GetDesktop().Find(window) != nullptr;
}

// The handle goes out in decimal: window 0x10010 is announced as "hwnd:65552".
LRESULT BrowserHost::Announce() {
    return SendPayload("hwnd:" + std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(window))));
}

LRESULT BrowserHost::SendPayloadFrom(HWND sender, ULONG_PTR tag, const void* data, DWORD size) {
    COPYDATASTRUCT copy = {tag, size, const_cast<void*>(data)};
    return SendMessageA(target, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                        reinterpret_cast<LPARAM>(&copy));
}

LRESULT BrowserHost::SendPayload(const std::string& bytes, bool withNul) {
    // Windows gives the same number for the same name in every process, so the receiver can
    // recognise the tag by registering this name too.
    UINT tag = RegisterWindowMessageA(BridgeMessageName);
    DWORD size = static_cast<DWORD>(bytes.size() + (withNul ? 1 : 0));
    return SendPayloadFrom(window, tag, size > 0 ? bytes.c_str() : nullptr, size);
}

LRESULT BrowserHost::SendRequest(const std::string& id, const std::string& request) {
    return SendPayload("{\"Id\":\"" + BrowserJsonEscape(id) + "\",\"Request\":\"" +
                       BrowserJsonEscape(request) + "\"}");
}

std::vector<BrowserReply> BrowserHost::TakeReplies() {
    std::vector<BrowserReply> taken;
    taken.swap(replies);
    return taken;
}

void BrowserHost::CloseByUser() {
    if (processId != 0)
        GetDesktop().EndProcess(processId);
    window = nullptr;
}

void BrowserHost::Minimise() {
    if (Window* own = GetDesktop().Find(window))
        own->showState = SW_SHOWMINIMIZED;
}

std::string BrowserJsonEscape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace Sim
