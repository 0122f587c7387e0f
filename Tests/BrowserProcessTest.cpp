// The palette button: subclassing, pelisto.config, the browser host's paths
// and command line, raising a live window and starting a new one.
#include "Support/BridgeFixture.hpp"

#include "Core/AddOnState.hpp"
#include "Stavnik/ApplicationBridge.hpp"
#include "Stavnik/Palette.hpp"

#include "SimAddOn.hpp"
#include "SimCom.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"
#include "UniString.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using TestSupport::AddOnMode;

std::string Utf8(const std::u16string& text) {
    return GS::EncodeText(text, CC_UTF8);
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The decimal form of a window handle, as it appears both in the browser host's command line and
// after "hwnd:" in its announcement.
std::string Handle(HWND window) {
    return std::to_string(reinterpret_cast<intptr_t>(window));
}

// Each test of this suite runs once per add-on mode, so a behaviour checked here has to hold in
// both.
class BrowserStart : public TestSupport::BridgeFixture, public ::testing::WithParamInterface<AddOnMode> {};

INSTANTIATE_TEST_SUITE_P(BothWays, BrowserStart, ::testing::Values(AddOnMode::InProcess, AddOnMode::Module),
                         [](const auto& info) {
                             // Puts the mode into the test's name, so a failure shows which of the
                             // two runs broke.
                             return info.param == AddOnMode::InProcess ? "InProcess" : "Module";
                         });

TEST_P(BrowserStart, TheFirstClickStartsTheBrowserHostAsConfigured) {
    // An empty configIni expects the built-in defaults. The second case overrides both, with
    // spaces and parentheses in the plugin name that must come through unchanged.
    struct Case {
        std::string configIni;
        std::string browserVersion, pluginName;
    } cases[] = {
        {"", "1.0.0", "Orvo by Quillane"},
        {"plugin=Orvo Pro (beta)\nbrowser=2.4\n", "2.4", "Orvo Pro (beta)"},
    };
    for (const Case& c : cases) {
        // Host and add-on state are reset together, so that each case really is a first click with
        // no window or process remembered.
        Sim::Host::Reset();
        TestSupport::ResetAddOnState();
        Start(GetParam(), c.configIni);
        UseMenu();
        Click();
        const Sim::Desktop& desk = Sim::GetDesktop();
        ASSERT_EQ(desk.executions.size(), 1u);
        const Sim::ShellExecution& run = desk.executions[0];
        std::string programFiles = Sim::Host::Get().MachinePath("Program Files");
        std::string roaming = Sim::Host::Get().SpecialLocationPath(7);
        // The configured browser version is a folder name in the program's path: "browser=2.4"
        // leads to ...\Browser\2.4\.
        EXPECT_EQ(Utf8(run.file), programFiles + "\\Quillane\\Pelisto Plugins\\Common\\Browser\\" +
                                      c.browserVersion + "\\Quillane.BrowserProcess.WinForms.exe");
        // The order of the arguments is fixed: palette window, module folder, plugin data folder,
        // language and a flag. Both folders are quoted because they can hold spaces, as "Pelisto
        // Plugins" does; without quotes they would split into several arguments.
        EXPECT_EQ(Utf8(run.parameters), Handle(PaletteWindow()) + " \"" + ModuleFolder() + "\" \"" + roaming +
                                            "\\Quillane\\Pelisto Plugins\\ArchiCAD\\Plugins\\" +
                                            c.pluginName + "\\" + std::to_string(AC_VERSION) +
                                            "\" en-US true");
        EXPECT_FALSE(run.hadVerb);
        EXPECT_FALSE(run.hadDirectory);
        EXPECT_EQ(run.show, SW_SHOWMAXIMIZED);
        // This mask makes ShellExecuteExW hand back a process handle that the caller then owns and
        // must close, which is why the handles are counted below.
        EXPECT_EQ(run.mask, SEE_MASK_NOCLOSEPROCESS);
        // The started process is held, and only it; the known folders' texts are freed.
        ASSERT_EQ(desk.processHandles.size(), 1u);
        EXPECT_EQ(desk.processHandles.begin()->second, Sim::GetBrowserHost().processId);
        EXPECT_EQ(desk.outstandingTaskMemory, 0);
        // The palette window now answers the bridge.
        EXPECT_NE(desk.windows.at(reinterpret_cast<uintptr_t>(PaletteWindow())).procedure, nullptr);
        // The window passed on the command line is the one that the browser host talks to.
        EXPECT_EQ(Sim::GetBrowserHost().target, PaletteWindow());
        EXPECT_EQ(Request("1", "{}").size(), 1u);
        // The unload gives the process back.
        ASSERT_EQ(Sim::QuitArchicad(), NoError);
        EXPECT_TRUE(desk.processHandles.empty());
    }
}

// The host closes the palette while the browser host runs: the browser host
// must go with its window, or it would talk to nothing and the next click
// would only raise it.
TEST_P(BrowserStart, ClosingThePaletteClosesTheRunningBrowserHost) {
    Connect(GetParam());
    // Kept now, because the browser host started later replaces this window.
    HWND oldBrowser = Browser().window;
    Sim::SendPaletteMessage(APIPalMsg_ClosePalette);
    const Sim::Desktop& desk = Sim::GetDesktop();
    ASSERT_EQ(desk.posted.size(), 1u);
    EXPECT_EQ(desk.posted[0].window, oldBrowser);
    EXPECT_EQ(desk.posted[0].message, WM_CLOSE);
    // A posted message only waits in the queue. The simulated desktop has to deliver it before the
    // browser host can end.
    Sim::GetDesktop().DeliverPosted();
    EXPECT_FALSE(Browser().Running());

    Sim::SendPaletteMessage(APIPalMsg_OpenPalette);
    Click();
    // The second start shows that the click did not try to raise the closed window, and the target
    // shows that the new host was given the new palette.
    EXPECT_EQ(Browser().starts, 2);
    EXPECT_EQ(Browser().target, PaletteWindow());
    EXPECT_EQ(Request("1", "{}").size(), 1u);
    // Quitting closes the new host alone.
    ASSERT_EQ(Sim::QuitArchicad(), NoError);
    // The first WM_CLOSE left the queue when it was delivered, so the single entry now must be the
    // one for the new host.
    ASSERT_EQ(desk.posted.size(), 1u);
    EXPECT_EQ(desk.posted[0].window, Browser().window);
}

// A host still starting was told the window that the host then closed: it
// can never announce itself, so the next click starts one for the new palette.
TEST_P(BrowserStart, AStartForAClosedPaletteIsGivenUp) {
    Start(GetParam());
    UseMenu();
    // The process starts but never announces its window, which leaves the start pending.
    Browser().announceOnStart = false;
    Click();
    Sim::SendPaletteMessage(APIPalMsg_ClosePalette);
    // Without an announcement no browser window is known, so closing the palette has nothing to
    // post to.
    EXPECT_TRUE(Sim::GetDesktop().posted.empty());
    Sim::SendPaletteMessage(APIPalMsg_OpenPalette);
    // Set before the click, because the new host is started by the click itself.
    Browser().announceOnStart = true;
    Click();
    EXPECT_EQ(Browser().starts, 2);
    EXPECT_EQ(Browser().target, PaletteWindow());
    EXPECT_EQ(Request("1", "{}").size(), 1u);
}

TEST_P(BrowserStart, AHostThatEndedBeforeItsAnnouncementLeavesTheButtonWorking) {
    Start(GetParam());
    UseMenu();
    Browser().announceOnStart = false;
    Click();
    // While it runs without having announced, a click does nothing.
    Click();
    EXPECT_EQ(Browser().starts, 1);
    // The pending start is given up once its process has ended; until then it blocks further
    // starts, as the click above showed.
    Browser().CloseByUser();
    Browser().announceOnStart = true;
    Click();
    EXPECT_EQ(Browser().starts, 2);
    EXPECT_EQ(Request("1", "{}").size(), 1u);
    // One handle means that the ended process's handle was released when the new one was stored;
    // keeping both would give two.
    EXPECT_EQ(Sim::GetDesktop().processHandles.size(), 1u);
}

// Counts the WM_COPYDATA messages that reach the foreign window. It is a global because the window
// procedure is a plain function, and the test sets it to zero before use.
int impostorCopies = 0;

LRESULT ImpostorWindowProc(HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_COPYDATA)
        ++impostorCopies;
    return 0;
}

// Without a process handle the earlier host's id must not stay: a program
// that Windows gives that id later could announce itself as the browser host.
TEST_P(BrowserStart, AStartWithoutAProcessKeepsNoEarlierId) {
    Connect(GetParam());
    // Remembered before the host closes, so that a later window can be given the same process id.
    DWORD earlier = Browser().processId;
    Browser().CloseByUser();
    // The program still starts, but the caller receives no process handle and so cannot learn the
    // new id.
    Sim::GetDesktop().withholdProcessHandle = true;
    Click();
    EXPECT_EQ(Browser().starts, 2);
    // A browser host whose process is unknown gets no answer, even though it was started by the
    // click.
    EXPECT_TRUE(Request("1", "{}").empty());

    impostorCopies = 0;
    HWND impostor = Sim::GetDesktop().CreateWindow(earlier, ImpostorWindowProc, "a later program");
    // The same registered message name as the bridge's. With another tag the messages could be
    // dropped for that reason alone, and a count of zero would prove nothing about the process id.
    UINT tag = RegisterWindowMessageA("Quillane Pelisto ApplicationBridge");
    // First an announcement, then a request, as a browser host would send them. Had the earlier id
    // been kept, a reply would arrive as WM_COPYDATA and raise the count. The length includes the
    // terminating null, hence size plus one.
    for (std::string text : {"hwnd:" + Handle(impostor), std::string(R"({"Id":"1","Request":"{}"})")})
        Browser().SendPayloadFrom(impostor, tag, text.c_str(), static_cast<DWORD>(text.size() + 1));
    EXPECT_EQ(impostorCopies, 0);

    // Nothing to wait for holds the button: the next click starts a host it can check.
    Sim::GetDesktop().withholdProcessHandle = false;
    Click();
    EXPECT_EQ(Browser().starts, 3);
    EXPECT_EQ(Request("2", "{}").size(), 1u);
}

// These tests run only in process, where they can read the add-on's globals and call its palette
// callback directly.
class BrowserProcessTest : public TestSupport::BridgeFixture {
protected:
    // Stops short of the first click, so a test can still write pelisto.config or arm a fault that
    // the click will meet.
    void Ready(const std::string& configIni = {}) {
        Start(AddOnMode::InProcess, configIni);
        UseMenu();
    }
    // Places the entries directly below appSettings, the level that the reader looks at. The file
    // goes beside the module, and an earlier one is replaced.
    void WritePelisto(const std::string& entries) {
        WriteBesideModule("pelisto.config", "<?xml version=\"1.0\"?><configuration><appSettings>" + entries +
                                                "</appSettings></configuration>");
    }
    // Checks that every COM initialization, object and string taken during a click was given back,
    // on failing paths too.
    void ExpectComReturned() {
        EXPECT_EQ(Sim::GetCom().initializations, 0);
        EXPECT_EQ(Sim::GetCom().objects, 0);
        EXPECT_EQ(Sim::GetCom().strings, 0);
    }
};

TEST_F(BrowserProcessTest, SubclassesThePaletteWindowOnce) {
    Ready();
    Click();
    Click();
    Click();
    // Three clicks, one subclassing. SetWindowLongPtrA returns the procedure it replaces, so a
    // second call on the same window would return the bridge's own procedure as the previous one.
    EXPECT_EQ(Sim::CallCount("SetWindowLongPtrA"), 1);
    EXPECT_EQ(Sim::GetDesktop().Find(PaletteWindow())->procedure, &BridgeWindowProc);
    EXPECT_NE(AddOnGlobals().previousWindowProc, nullptr);
    EXPECT_EQ(AddOnGlobals().browserProcessId, Sim::GetBrowserHost().processId);
}

TEST_F(BrowserProcessTest, APaletteOpenedAgainAnswersTheBridgeToo) {
    Ready();
    Click();
    PaletteControlCallBack(paletteReferenceId, APIPalMsg_ClosePalette, 0);
    PaletteControlCallBack(paletteReferenceId, APIPalMsg_OpenPalette, 0);
    // With the old host gone, the click has to start a new one instead of raising a window.
    Sim::GetBrowserHost().CloseByUser();
    Click();
    // One subclassing for each of the two palette windows.
    EXPECT_EQ(Sim::CallCount("SetWindowLongPtrA"), 2);
    EXPECT_EQ(Sim::GetBrowserHost().target, PaletteWindow());
    EXPECT_EQ(Request("1", "{}").size(), 1u);
}

TEST_F(BrowserProcessTest, APaletteWindowWithTheOldHandleIsSubclassedAgain) {
    Ready();
    Click();
    HWND oldWindow = PaletteWindow();
    Sim::GetBrowserHost().CloseByUser();
    PaletteControlCallBack(paletteReferenceId, APIPalMsg_ClosePalette, 0);
    // Makes the desktop hand out the old handle value again. Code that recognised a subclassed
    // window by its handle alone would take the new window for the old one and leave it without
    // the bridge procedure.
    Sim::GetDesktop().nextWindow = reinterpret_cast<uintptr_t>(oldWindow);
    PaletteControlCallBack(paletteReferenceId, APIPalMsg_OpenPalette, 0);
    // Without an equal handle the test would not cover its case, so it stops here.
    ASSERT_EQ(PaletteWindow(), oldWindow);
    Click();
    EXPECT_EQ(Sim::GetDesktop().Find(PaletteWindow())->procedure, &BridgeWindowProc);
    EXPECT_EQ(Request("1", "{}").size(), 1u);
}

TEST_F(BrowserProcessTest, ReadsPelistoConfigOnEveryClick) {
    // Expected strings are empty where the file gives no usable value. Character references must
    // arrive as UTF-8: &#243; becomes the bytes C3 B3 and &#x41F; becomes D0 9F. An entry needs
    // both key and value, and of two entries with one key the later counts, so A then B gives B.
    struct Case {
        const char* name;
        std::string content; // empty: no file
        std::string pluginName, pluginVersion;
    } cases[] = {
        {"both keys", "<add key=\"name\" value=\"Orvo\"/><add key=\"version\" value=\"1.2\"/>", "Orvo",
         "1.2"},
        {"an entry without value is skipped", "<add key=\"name\"/><add key=\"version\" value=\"3\"/>", "",
         "3"},
        {"an entry without key is skipped", "<add value=\"x\"/>", "", ""},
        {"any element name, the later entry wins",
         "<add key=\"name\" value=\"A\"/><setting key=\"name\" value=\"B\" extra=\"1\"/>", "B", ""},
        {"other keys and deeper elements are ignored",
         "<add key=\"other\" value=\"x\"/><group><add key=\"name\" value=\"deep\"/></group>", "", ""},
        {"values in UTF-8", "<add key=\"name\" value=\"Orv&#243; &#x41F;\"/>", "Orv\xC3\xB3 \xD0\x9F", ""},
        {"not well-formed", "<add key=\"name\" value=\"broken\">", "", ""},
        {"no file", "", "", ""},
    };
    for (const Case& c : cases) {
        Sim::Host::Reset();
        TestSupport::ResetAddOnState();
        Ready();
        if (!c.content.empty())
            WritePelisto(c.content);
        Click();
        EXPECT_EQ(AddOnGlobals().platformPluginName, c.pluginName) << c.name;
        EXPECT_EQ(AddOnGlobals().platformPluginVersion, c.pluginVersion) << c.name;
        // The browser host starts whether or not the file could be read.
        EXPECT_EQ(Sim::GetDesktop().executions.size(), 1u) << c.name;
        // With async off, load returns only after parsing, so the entries can be selected straight
        // away. The other two settings keep the parser from validating and from fetching external
        // parts.
        const Sim::DomSettings& settings = Sim::GetCom().lastLoad;
        EXPECT_FALSE(settings.async || settings.validateOnParse || settings.resolveExternals) << c.name;
        ExpectComReturned();
        // A missing or malformed file is passed over without a message to the user.
        EXPECT_TRUE(Sim::GetOutput().reports.empty()) << c.name;
    }
}

TEST_F(BrowserProcessTest, ALaterReadingKeepsWhatItDoesNotFind) {
    Ready();
    WritePelisto("<add key=\"name\" value=\"First\"/><add key=\"version\" value=\"1\"/>");
    Click();
    // The second file has no name entry, so the name stays "First" while the version changes from
    // 1 to 2. These clicks only raise the running host, yet they read the file again.
    WritePelisto("<add key=\"version\" value=\"2\"/>");
    Click();
    EXPECT_EQ(AddOnGlobals().platformPluginName, "First");
    EXPECT_EQ(AddOnGlobals().platformPluginVersion, "2");
    WriteBesideModule("pelisto.config", "not XML at all");
    Click();
    EXPECT_EQ(AddOnGlobals().platformPluginVersion, "2");
}

TEST_F(BrowserProcessTest, TheXmlReaderReachesNothingOutside) {
    Ready();
    std::string secret = ModuleFolder() + "/secret.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // click.
    std::ofstream(secret) << "SECRET";
    WriteBesideModule("pelisto.config",
                      "<?xml version=\"1.0\"?>\n<!DOCTYPE configuration [<!ENTITY leak SYSTEM \"file://" +
                          secret +
                          "\">]>\n<configuration><appSettings><add key=\"name\" value=\"&leak;\"/>"
                          "<add key=\"version\" value=\"v\">&leak;</add></appSettings></configuration>");
    Click();
    // Only the absence of the other file's text is required, so this holds whether the parser
    // rejects the document or leaves the entity unexpanded.
    EXPECT_EQ(AddOnGlobals().platformPluginName.find("SECRET"), std::string::npos);
    ExpectComReturned();

    WriteBesideModule("pelisto.config",
                      "<?xml version=\"1.0\"?>\n<!DOCTYPE configuration SYSTEM "
                      "\"http://127.0.0.1:9/none.dtd\">\n<configuration><appSettings>"
                      "<add key=\"name\" value=\"offline\"/></appSettings></configuration>");
    // A document type that names an external DTD must not spoil the reading: the value is taken
    // without the DTD being loaded.
    Click();
    EXPECT_EQ(AddOnGlobals().platformPluginName, "offline");
    ExpectComReturned();
}

TEST_F(BrowserProcessTest, ComFailuresLeaveTheSettingsAndStillStart) {
    // The calls stand in the order in which a reading needs them, so each later failure leaves
    // more to release. Whatever fails, the name stays empty and the browser host still starts.
    for (const char* call : {"CoInitialize", "CoCreateInstance", "SysAllocString", "IXMLDOMDocument::load",
                             "IXMLDOMDocument::selectNodes"}) {
        Sim::Host::Reset();
        TestSupport::ResetAddOnState();
        Ready();
        WritePelisto("<add key=\"name\" value=\"unread\"/>");
        // Armed after the setup, so that the fault is kept for the click.
        Sim::FailNext(call, E_FAIL);
        Click();
        EXPECT_EQ(AddOnGlobals().platformPluginName, "") << call;
        EXPECT_EQ(Sim::GetDesktop().executions.size(), 1u) << call;
        ExpectComReturned();
    }
}

// Both values become folder names, and the plugin name also ends up inside a quoted argument.
// Separators, quotes, control characters, two dots in a row and more than 64 characters are
// therefore refused. Single dots are fine: 1.2.3-rc1 passes, 1.0..2 does not.
TEST_F(BrowserProcessTest, RefusesConfigValuesThatWouldSteerThePaths) {
    struct Case {
        std::string line;
        bool accepted;
    } cases[] = {
        {"plugin=..\\..\\Windows", false},
        {"plugin=a/b", false},
        {"plugin=a\\b", false},
        {"plugin=x\" --evil \"", false},
        {"plugin=tab\there", false},
        {"plugin=del\x7F", false},
        {"browser=..", false},
        {"browser=1.0..2", false},
        {"browser=1.0\x01", false},
        {"plugin=Orvo 2.0 (beta)", true},
        {"browser=1.2.3-rc1", true},
        // Characters that Windows refuses in a folder name.
        {"plugin=C:Orvo", false},
        {"plugin=Orvo*", false},
        {"plugin=Orvo?", false},
        {"plugin=<Orvo>", false},
        {"browser=1|2", false},
        {"plugin=" + std::string(64, 'a'), true},
        {"plugin=" + std::string(65, 'a'), false},
        {"browser=" + std::string(65, '1'), false},
        // Characters, not bytes, count: 64 two-byte letters kept in UTF-8 fit.
        {"plugin=" + Repeat("\xD0\x9F", 64), true},
        {"plugin=" + Repeat("\xD0\x9F", 65), false},
    };
    for (const Case& c : cases) {
        Sim::Host::Reset();
        TestSupport::ResetAddOnState();
        Ready(c.line + "\n");
        bool plugin = c.line.rfind("plugin=", 0) == 0;
        // Skips the key and its equals sign, 7 characters for "plugin=" and 8 for "browser=",
        // which leaves the bare value.
        std::string value = c.line.substr(plugin ? 7 : 8);
        const std::string& actual = plugin ? AddOnGlobals().pluginName : AddOnGlobals().browserVersion;
        // A refused value is dropped whole, not shortened or cleaned up, and the default stays in
        // force.
        EXPECT_EQ(actual, c.accepted ? value : (plugin ? "Orvo by Quillane" : "1.0.0")) << c.line;
    }
}

TEST_F(BrowserProcessTest, RaisesALiveBrowserWindowInsteadOfStartingAnother) {
    Ready();
    Click();
    HWND browser = Sim::GetBrowserHost().window;
    // Cleared before the click, so that only the click can have brought the window to the front.
    Sim::GetDesktop().foreground = nullptr;
    Click();
    EXPECT_EQ(Sim::GetDesktop().foreground, browser);
    // A window that is not minimised keeps its maximised state when it is raised.
    EXPECT_EQ(Sim::GetDesktop().Find(browser)->showState, SW_SHOWMAXIMIZED);

    Sim::GetBrowserHost().Minimise();
    Sim::GetDesktop().foreground = nullptr;
    Click();
    // Only a minimised window is restored, and that changes its state to normal.
    EXPECT_EQ(Sim::GetDesktop().Find(browser)->showState, SW_SHOWNORMAL);
    EXPECT_EQ(Sim::GetDesktop().foreground, browser);
    EXPECT_EQ(Sim::GetDesktop().executions.size(), 1u);
    EXPECT_EQ(Sim::GetBrowserHost().starts, 1);

    // Raising needs none of the browser host's folders.
    Sim::GetBrowserHost().Minimise();
    Sim::GetDesktop().foreground = nullptr;
    Sim::FailNext("SHGetKnownFolderPath", E_FAIL);
    Click();
    EXPECT_EQ(Sim::GetDesktop().Find(browser)->showState, SW_SHOWNORMAL);
    EXPECT_EQ(Sim::GetDesktop().foreground, browser);
    EXPECT_EQ(Sim::GetBrowserHost().starts, 1);
}

TEST_F(BrowserProcessTest, StartsANewBrowserHostAfterTheOldOneWent) {
    Ready();
    Click();
    Sim::GetBrowserHost().CloseByUser();
    Click();
    EXPECT_EQ(Sim::GetBrowserHost().starts, 2);
    // The remembered window must follow the new host's announcement; the old handle would point to
    // a closed window.
    EXPECT_EQ(AddOnGlobals().browserWindow, Sim::GetBrowserHost().window);
    EXPECT_EQ(Request("1", "{}").size(), 1u);

    // A handle that another program's window holds now is not raised but forgotten.
    Sim::GetDesktop().Find(Sim::GetBrowserHost().window)->processId = 999;
    // The window still exists, so the handle alone looks valid. Only the process id, 999 instead
    // of the started host's, tells that it belongs to another program.
    Click();
    EXPECT_EQ(Sim::GetBrowserHost().starts, 3);
}

TEST_F(BrowserProcessTest, AFailedStartLeavesTheButtonWorking) {
    Ready("browser=9.9\n");
    // Only version 1.0.0 is installed while the configuration asks for 9.9, so the program file is
    // missing and the start fails with Windows error 2, file not found.
    Sim::GetDesktop().programs.clear();
    Sim::BrowserHost::Install("1.0.0");
    Click();
    // A start left pending would make later clicks wait for a host that never began.
    EXPECT_EQ(AddOnGlobals().browserStartPending, 0u);
    ASSERT_EQ(Sim::GetOutput().reports.size(), 1u);
    EXPECT_EQ(Sim::GetOutput().reports[0].text, "Error: ShellExecuteExW: 2");
    EXPECT_TRUE(Sim::GetOutput().reports[0].withDialog);

    Sim::BrowserHost::Install("9.9");
    // Now the program is there and the call itself fails, with error 5, access denied.
    Sim::FailNext("ShellExecuteExW", 5);
    Click();
    EXPECT_EQ(AddOnGlobals().browserStartPending, 0u);
    EXPECT_EQ(Sim::GetOutput().reports.back().text, "Error: ShellExecuteExW: 5");
    Click();
    // Both failed attempts count for nothing; the third click makes the first real start.
    EXPECT_EQ(Sim::GetBrowserHost().starts, 1);
    EXPECT_EQ(AddOnGlobals().browserStartPending, 0u);
}

TEST_F(BrowserProcessTest, WithoutItsOwnModuleNothingIsReadOrStarted) {
    // A null report marks the case in which no message is checked. The first two calls find the
    // module's own path, and each failure has its own text.
    struct Case {
        const char* call;
        const char* report;
    } cases[] = {
        {"GetModuleHandleExW", "Error happened"},
        {"GetModuleFileNameW", "Error happened 2"},
        {"SHGetKnownFolderPath", nullptr},
    };
    for (const Case& c : cases) {
        Sim::Host::Reset();
        TestSupport::ResetAddOnState();
        Ready();
        Sim::FailNext(c.call, E_FAIL);
        Click();
        EXPECT_TRUE(Sim::GetDesktop().executions.empty()) << c.call;
        EXPECT_EQ(AddOnGlobals().browserStartPending, 0u) << c.call;
        // Texts already received for known folders must be freed even when the start is abandoned.
        EXPECT_EQ(Sim::GetDesktop().outstandingTaskMemory, 0) << c.call;
        if (c.report != nullptr) {
            // The configuration lies beside the module, so without the module's path there is no
            // document to load.
            EXPECT_EQ(Sim::GetCom().documentsLoaded, 0) << c.call;
            ASSERT_EQ(Sim::GetOutput().reports.size(), 1u) << c.call;
            EXPECT_EQ(Sim::GetOutput().reports[0].text, c.report);
            EXPECT_TRUE(Sim::GetOutput().reports[0].withDialog);
        }
        // The fault applied to one call only. A second click succeeds, which shows that the failed
        // one left no state behind that blocks the button.
        Click();
        EXPECT_EQ(Sim::GetBrowserHost().starts, 1) << c.call;
    }
}

} // namespace
