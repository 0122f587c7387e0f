// The browser host program as the simulated machine runs it: started by
// ShellExecuteExW as a process of its own, it opens its window, announces it
// to the window its command line names and sends requests with WM_COPYDATA.
#ifndef SIMBROWSERHOST_HPP
#define SIMBROWSERHOST_HPP

#include "SimHost.hpp"
#include "Windows.h"

#include <string>
#include <vector>

namespace Sim {

// One WM_COPYDATA that reached the browser host's window.
struct BrowserReply {
    ULONG_PTR tag;
    HWND sender;
    std::string bytes; // all cbData bytes as they came

    // The text up to its terminating NUL.
    std::string Text() const { return std::string(bytes.c_str()); }
    // Whether cbData was the text's length plus its NUL, as the bridge sends it.
    bool NulTerminated() const { return !bytes.empty() && bytes.find('\0') == bytes.size() - 1; }
};

class BrowserHost : public Piece {
public:
    static const char* const ProgramFileName;
    static const char* const BridgeMessageName;

    // Installs the program in the browser folder of a version ("*": any version).
    static void Install(const std::string& version = "*");

    // Whether a started instance announces its window at once (a real one does).
    bool announceOnStart = true;

    int starts = 0;
    DWORD processId = 0;
    HWND window = nullptr;
    // The window the command line names: where requests go.
    HWND target = nullptr;
    std::u16string commandLine;
    std::vector<BrowserReply> replies;
    std::vector<std::u16string> closeRequests;

    bool Running() const;
    // "hwnd:" and the own window's handle, from the own window.
    LRESULT Announce();
    // A payload as it stands: cbData is its size (plus one with the NUL).
    LRESULT SendPayload(const std::string& bytes, bool withNul = true);
    LRESULT SendPayloadFrom(HWND sender, ULONG_PTR tag, const void* data, DWORD size);
    // A request in the browser host's envelope: {"Id":"<id>","Request":"<request>"}.
    LRESULT SendRequest(const std::string& id, const std::string& request);
    // The replies since the last call.
    std::vector<BrowserReply> TakeReplies();
    // The user closes the browser host: its window goes and the process ends.
    void CloseByUser();
    void Minimise();

    // The stand-in's own start, as ShellExecuteExW runs it.
    void Start(DWORD processId, const std::u16string& parameters);
};

BrowserHost& GetBrowserHost();

// Text as the contents of a JSON string, as the browser host writes it.
std::string BrowserJsonEscape(const std::string& text);

} // namespace Sim

#endif
