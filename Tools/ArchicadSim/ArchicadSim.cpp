// The simulated ARCHICAD program: loads an add-on deliverable as ARCHICAD
// does, uses its menu item, presses the palette button and lets the
// browser-host stand-in send a session's requests, printing each reply.
#include "SimAddOn.hpp"
#include "SimBrowserHost.hpp"
#include "SimDesktop.hpp"
#include "SimDialogs.hpp"
#include "SimFixtureProject.hpp"
#include "SimHost.hpp"
#include "SimOutput.hpp"
#include "SimToolbox.hpp"
#include "SessionActions.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The string is static so that the returned pointer stays valid until the program ends. For
// AC_VERSION 22 it reads archicad-sim-22.
const char* ProgramName() {
    static const std::string name = "archicad-sim-" + std::to_string(AC_VERSION);
    return name.c_str();
}

// Resolves the running program's real place, so a start through a symbolic link or from another
// folder finds the same add-on: /b/bin/archicad-sim-22 gives /b/lib/Quillane_22_x64_eng.so. When
// /proc can't be read, argv[0] stands in.
std::string DefaultAddOnPath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec)
        self = argv0;
    return (self.parent_path().parent_path() / "lib" /
            ("Quillane_" + std::to_string(AC_VERSION) + "_x64_eng.so"))
        .string();
}

void Usage(FILE* out) {
    std::fprintf(
        out,
        "usage: %s [--addon FILE] [--root DIR] [--raw] [--verbose] [--project empty|fixture|generated:N] "
        "[SESSION]\n",
        ProgramName());
}

void Help() {
    Usage(stdout);
    std::printf(
        "Loads the add-on as ARCHICAD does, uses its menu item, presses the palette button and lets the\n"
        "browser host send each line of SESSION (standard input without it) as one request. Replies go to\n"
        "standard output, one a line; reports and what the simulated ARCHICAD does go to standard error.\n"
        "  --addon FILE  the deliverable (default: the one built beside this program)\n"
        "  --root DIR    the folder that stands for the simulated machine (default: a temporary one)\n"
        "  --raw         each line is a whole WM_COPYDATA payload instead of an envelope's Request\n"
        "  --verbose     the add-on's verbose report, as a config.ini with VerboseMode beside it gives:\n"
        "                each request's type and the reason of a refusal, on standard error\n"
        "  --project empty|fixture|generated:N\n"
        "                start from an empty project (the default), the fixture project, or a generated\n"
        "                one of N elements\n"
        "  --help        this text\n"
        "Session lines: empty ones and those beginning with '#' are skipped; those beginning with '@'\n"
        "are actions, written on standard error and never sent; in a request, @SELECTED@ stands for the\n"
        "GUID of the first selected element:\n"
        "%s",
        SessionActionsUsage().c_str());
}

// The most elements the generator is asked for.
constexpr unsigned long MaxGeneratedElements = 1000000;

// "empty", "fixture" or "generated:N": the project the session starts from.
bool BuildProject(const std::string& project) {
    // An empty text means that --project was not given. Nothing is built then, as the host starts
    // without elements.
    if (project.empty() || project == "empty")
        return true;
    if (project == "fixture") {
        Sim::BuildFixtureProject();
        std::fprintf(stderr, "%s: the fixture project is open\n", ProgramName());
        return true;
    }
    const std::string prefix = "generated:";
    if (project.compare(0, prefix.size(), prefix) == 0) {
        const std::string count = project.substr(prefix.size());
        char* end = nullptr;
        unsigned long n = std::strtoul(count.c_str(), &end, 10);
        // strtoul needs these checks around it: it takes a minus sign and wraps the number round,
        // and stops at the first character that is no digit, so "12x" leaves end at the x.
        // "generated:" alone has an empty count, and a number too large for it comes back as
        // ULONG_MAX, which is over the limit.
        if (!count.empty() && count[0] != '-' && *end == '\0' && n > 0 && n <= MaxGeneratedElements) {
            Sim::GenerateModel(n);
            std::fprintf(stderr, "%s: a generated project of %lu elements is open\n", ProgramName(), n);
            return true;
        }
    }
    std::fprintf(stderr, "%s: --project takes empty, fixture or generated:N (N from 1 to %lu), not '%s'\n",
                 ProgramName(), MaxGeneratedElements, project.c_str());
    return false;
}

// main fills these from the command line, and CheckOptions then adds sessionText, the content of
// the file that session names. Standard input is not read ahead, so sessionText stays empty for
// it.
struct Options {
    std::string addOnPath;
    std::string root;
    bool raw = false;
    bool verbose = false;
    std::string project;
    std::string session; // empty: standard input
    std::string sessionText;
};

void PrintReplies() {
    for (const Sim::BrowserReply& reply : Sim::GetBrowserHost().TakeReplies()) {
        std::string text = reply.Text();
        // Written by length, so a zero byte inside a reply doesn't cut it short.
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    // Flushed after each request, so a program reading through a pipe gets the replies before it
    // has to send the next line.
    std::fflush(stdout);
}

// Each line that is not empty and does not begin with '#' is one request.
void PlaySession(std::istream& session, bool raw) {
    Sim::BrowserHost& browser = Sim::GetBrowserHost();
    std::string line;
    // Numbers the requests, not the lines: a comment, a request, an action and another request
    // give the ids 1 and 2. Raw payloads take no number.
    long ordinal = 0;
    while (std::getline(session, line)) {
        // In a file with CRLF line ends a blank line arrives as a lone carriage return; without
        // this it would be sent as a request.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '@') {
            RunSessionAction(line, ProgramName());
            continue;
        }
        // Expanded just before sending, so @SELECTED@ follows the selection that earlier actions
        // and requests have left.
        line = ExpandRequestLine(line, ProgramName());
        if (raw)
            browser.SendPayload(line, false);
        else
            browser.SendRequest(std::to_string(++ordinal), line);
        PrintReplies();
    }
}

// Needs an open palette, which is why Run uses the menu item first. Success means that the browser
// host is running, not merely that a button was clicked.
bool PressPaletteButton() {
    Sim::PanelRecord* palette = Sim::GetDialogs().FirstPalette();
    if (palette == nullptr || palette->buttons.empty()) {
        std::fprintf(stderr, "%s: no palette with a button is open\n", ProgramName());
        return false;
    }
    std::fprintf(stderr, "%s: pressed the palette button\n", ProgramName());
    Sim::ClickButton(palette->buttons.front());
    // The click may leave work pending on the desktop; it has to run before the check below can
    // tell whether the host started.
    Sim::GetDesktop().RunPending();
    if (!Sim::GetBrowserHost().Running()) {
        std::fprintf(stderr, "%s: the browser host did not start\n", ProgramName());
        return false;
    }
    std::fprintf(stderr, "%s: browser host started: %s\n", ProgramName(),
                 GS::EncodeText(Sim::GetBrowserHost().commandLine, CC_UTF8).c_str());
    return true;
}

// The add-on reads VerboseMode from the config.ini beside it. The deliverable is
// installed on the simulated machine, with the files beside it and a
// config.ini that keeps what the user's holds and adds the line.
bool InstallVerbose(std::string& addOnPath) {
    namespace fs = std::filesystem;
    // addOnPath is changed only at the end, once the copy and its config.ini are in place; on
    // failure the caller's path stays as it was.
    const fs::path source(addOnPath);
    const fs::path folder = Sim::Host::Get().MachinePath("Add-Ons/Quillane");
    std::error_code ec;
    fs::copy_file(source, folder / source.filename(), fs::copy_options::overwrite_existing, ec);
    for (const char* beside : {"pelisto.config", "config.ini"}) {
        // The !ec test keeps the first failure: a later copy that succeeds would clear ec and hide
        // it. A file that isn't there is skipped, not an error.
        if (!ec && fs::exists(source.parent_path() / beside))
            fs::copy_file(source.parent_path() / beside, folder / beside,
                          fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        std::fprintf(stderr, "%s: --verbose: cannot install %s in %s: %s\n", ProgramName(), addOnPath.c_str(),
                     folder.string().c_str(), ec.message().c_str());
        return false;
    }
    std::ofstream config(folder / "config.ini", std::ios::binary | std::ios::app);
    // The leading line feed matters when the copied config.ini doesn't end with one: otherwise its
    // last line and VerboseMode would run together. Append mode keeps the copied content, and
    // makes the file if there was none.
    config << "\nVerboseMode\n";
    if (!config) {
        std::fprintf(stderr, "%s: --verbose: cannot write %s\n", ProgramName(),
                     (folder / "config.ini").string().c_str());
        return false;
    }
    addOnPath = (folder / source.filename()).string();
    std::fprintf(stderr,
                 "%s: verbose report on: the add-on runs from %s with VerboseMode in its config.ini\n",
                 ProgramName(), folder.string().c_str());
    return true;
}

// Returns 0 when the session was played, 2 when the add-on can't be installed or loaded, 3 when it
// doesn't start, 4 when its menu item fails and 5 when the palette button doesn't bring up the
// browser host. What the add-on answers to a request has no influence on it.
int Run(const Options& options) {
    std::string error;
    // A copy, because InstallVerbose points it at the installed add-on while the options stay as
    // given.
    std::string addOnPath = options.addOnPath;
    if (options.verbose && !InstallVerbose(addOnPath))
        return 2;
    if (!Sim::LoadAddOn(addOnPath, error)) {
        std::fprintf(stderr, "%s: refused %s: %s\n", ProgramName(), addOnPath.c_str(), error.c_str());
        return 2;
    }
    if (!Sim::StartAddOn(error)) {
        std::fprintf(stderr, "%s: %s: %s\n", ProgramName(), addOnPath.c_str(), error.c_str());
        return 3;
    }
    const Sim::AddOn& addOn = Sim::GetAddOn();
    std::fprintf(stderr, "%s: loaded %s (%s)\n", ProgramName(),
                 addOn.envir.addOnInfo.name.ToCStr(CC_UTF8).Get(),
                 addOn.envir.addOnInfo.description.ToCStr(CC_UTF8).Get());
    // Must come before the palette button is pressed, as that click is what starts the browser
    // host.
    Sim::BrowserHost::Install();
    int status = 0;
    // An add-on without a menu goes straight on to its palette.
    if (!addOn.menus.empty()) {
        const Sim::MenuRegistration menu = addOn.menus.front();
        // The text is for the message alone: string 2 of the menu's resource is printed, while the
        // item used below is number 1. A missing string prints as "?".
        const char* item = addOn.ResourceString(menu.menuResID, 2);
        std::fprintf(stderr, "%s: menu item %s\n", ProgramName(), item ? item : "?");
        GSErrCode err = Sim::UseMenuItem(menu.menuResID, 1);
        if (err != NoError) {
            std::fprintf(stderr, "%s: the menu item failed with %d\n", ProgramName(), static_cast<int>(err));
            status = 4;
        }
    }
    if (status == 0 && !PressPaletteButton())
        status = 5;
    if (status == 0) {
        if (options.session.empty()) {
            PlaySession(std::cin, options.raw);
        } else {
            std::istringstream session(options.sessionText);
            PlaySession(session, options.raw);
        }
    }
    // Reached with status 4 or 5 too: an add-on that has started is also told to quit. Messages
    // still posted by then are delivered afterwards, before the host is shut down.
    Sim::QuitArchicad();
    Sim::GetDesktop().DeliverPosted();
    std::fprintf(stderr, "%s: quit\n", ProgramName());
    return status;
}

// What can be checked without the add-on is checked before it is loaded, so
// a mistyped path costs no start-up and leaves nothing behind. 0 when fit.
int CheckOptions(Options& options) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(options.addOnPath, ec)) {
        std::fprintf(stderr, "%s: cannot load %s: no such file\n", ProgramName(), options.addOnPath.c_str());
        return 2;
    }
    // An existing folder is taken as it is, a missing one is made with its parents.
    // create_directories can also return false without setting ec, hence the fixed text in the
    // message.
    if (!options.root.empty() && !std::filesystem::is_directory(options.root, ec) &&
        !std::filesystem::create_directories(options.root, ec)) {
        std::fprintf(stderr, "%s: cannot use %s as the machine's folder: %s\n", ProgramName(),
                     options.root.c_str(), ec ? ec.message().c_str() : "not a folder");
        return 73;
    }
    // The file is read whole here, so an unreadable one is refused before the add-on starts.
    if (!options.session.empty()) {
        std::ifstream session(options.session, std::ios::binary);
        std::ostringstream text;
        // On Linux a folder can be opened as a stream and fails only when read, so it is tested
        // for by itself. An empty file is fit: copying nothing sets the fail bit on text, not on
        // session, and gives a session without requests.
        if (session && !std::filesystem::is_directory(options.session, ec))
            text << session.rdbuf();
        if (!session || std::filesystem::is_directory(options.session, ec) || session.bad()) {
            std::fprintf(stderr, "%s: cannot read %s\n", ProgramName(), options.session.c_str());
            return 66;
        }
        options.sessionText = text.str();
    }
    return 0;
}

// Chooses between two messages: main gets here with one of these options when it is the last
// argument and no value follows. An option that takes a value has to be named both here and in
// main's loop.
bool TakesValue(const char* option) {
    for (const char* name : {"--addon", "--root", "--project"}) {
        if (std::strcmp(option, name) == 0)
            return true;
    }
    return false;
}

} // namespace

// Reads the options, checks them, and only then sets up the simulated host, builds the project and
// runs the add-on in it. Errors in the command line return 64, those of CheckOptions and Run their
// own numbers.
int main(int argc, char** argv) {
    Options options;
    options.addOnPath = DefaultAddOnPath(argv[0]);
    bool haveSession = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Help();
            return 0;
        } else if (std::strcmp(argv[i], "--addon") == 0 && i + 1 < argc) {
            // The increment steps over the value, so the loop doesn't take it for the SESSION.
            // Given twice, the later value counts.
            options.addOnPath = argv[++i];
        } else if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
            options.root = argv[++i];
        } else if (std::strcmp(argv[i], "--project") == 0 && i + 1 < argc) {
            options.project = argv[++i];
        } else if (std::strcmp(argv[i], "--raw") == 0) {
            options.raw = true;
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            options.verbose = true;
        } else if (argv[i][0] != '-' && !haveSession) {
            options.session = argv[i];
            haveSession = true;
        } else {
            if (argv[i][0] != '-')
                std::fprintf(stderr, "%s: a second SESSION '%s': one session a run\n", ProgramName(),
                             argv[i]);
            else if (TakesValue(argv[i]))
                std::fprintf(stderr, "%s: option '%s' needs a value\n", ProgramName(), argv[i]);
            else
                std::fprintf(stderr, "%s: unknown option '%s'\n", ProgramName(), argv[i]);
            Usage(stderr);
            return 64;
        }
    }
    if (int status = CheckOptions(options))
        return status;
    // Comes before BuildProject, which puts its elements into this host. The returns above this
    // line need no Shutdown, while those below it do.
    Sim::Host::Reset(options.root);
    Sim::GetOutput().echo = true;
    // The project's text is parsed and built in one step, so a wrong one is noticed only now and
    // the host has to be shut down again.
    if (!BuildProject(options.project)) {
        Sim::Host::Shutdown();
        return 64;
    }
    // The user confirms a tool's settings dialog and places one element with them.
    Sim::GetToolbox().settingsDialogAction = [](const API_ToolBoxItem& item) {
        // Set before Run, so that it is in place when a session opens a tool's settings dialog.
        API_Guid placed = Sim::PlaceFromToolDefaults(item.typeID);
        std::fprintf(stderr, "%s: placed %s from the tool's defaults\n", ProgramName(),
                     APIGuidToString(placed).ToCStr().Get());
    };
    int status = Run(options);
    Sim::Host::Shutdown();
    return status;
}
