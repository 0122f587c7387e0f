// The simulated desktop: windows, their messages and processes.
#ifndef SIMDESKTOP_HPP
#define SIMDESKTOP_HPP

#include "SimHost.hpp"
#include "Windows.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Sim {

struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct Window {
    HWND handle = nullptr;
    DWORD processId = 0;
    WNDPROC procedure = nullptr;
    int showState = SW_SHOWNORMAL;
    std::string name;
};

struct Process {
    DWORD id = 0;
    std::u16string program;
    std::u16string parameters;
    int show = 0;
    bool running = true;
};

// What ShellExecuteExW was asked to start.
struct ShellExecution {
    bool hadVerb;
    std::u16string file;
    std::u16string parameters;
    bool hadDirectory;
    int show;
    ULONG mask;
};

// A program the simulated machine has installed: started with its process id
// and command line once the message loop runs.
using ProgramStart = std::function<void(DWORD processId, const std::u16string& parameters)>;

class Desktop : public Piece {
public:
    // ARCHICAD itself.
    static constexpr DWORD ArchicadProcessId = 1000;

    HWND CreateWindow(DWORD processId, WNDPROC procedure, const std::string& name);
    void DestroyWindow(HWND window);
    Window* Find(HWND window);
    // Ends the process and destroys its windows.
    void EndProcess(DWORD processId);
    Process* FindProcess(DWORD processId);

    // Installs a program at a path; one '*' stands for one folder name.
    void InstallProgram(const std::string& pathPattern, ProgramStart start);
    // Runs what the message loop has queued (program starts), in order.
    void RunPending();
    // Hands the posted messages to their windows' procedures, in order.
    void DeliverPosted();

    // Messages posted and not yet taken, in order.
    std::vector<PostedMessage> posted;
    std::vector<ShellExecution> executions;
    HWND foreground = nullptr;
    // ShellExecuteExW starts the program but hands out no process handle, as
    // Windows does when the shell passes the start on to a running program.
    bool withholdProcessHandle = false;
    DWORD lastError = 0;

    // Implementation state of the Windows calls.
    std::map<uintptr_t, Window> windows;
    std::map<DWORD, Process> processes;
    std::map<std::string, UINT> registeredMessages;
    std::map<uintptr_t, DWORD> processHandles;
    std::vector<std::pair<std::string, ProgramStart>> programs;
    std::deque<std::function<void()>> pending;
    uintptr_t nextWindow = 0x10010;
    DWORD nextProcess = 4100;
    uintptr_t nextHandle = 0x200;
    UINT nextMessage = 0xC100;
    long long outstandingTaskMemory = 0;
};

Desktop& GetDesktop();

// A Windows path as the simulated machine's file system has it ('\' becomes '/').
std::string NativePath(const std::u16string& windowsPath);
std::u16string WideToU16(const wchar_t* text);
std::u16string WideToU16(const wchar_t* text, size_t count);
std::wstring U16ToWide(const std::u16string& text);

} // namespace Sim

#endif
