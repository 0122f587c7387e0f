/*
 * Exercises the log that gathers lines while a command runs, and the channels that show text at
 * once. Logged lines are held as Unicode in CommandLog until ShowCommandLog writes them to the
 * report and to a new text window, after which the list is normally emptied. The tests read the
 * simulated host's output back and let single host calls fail to see what state remains. How
 * windows are numbered and identified depends on AC_VERSION, with 22 as the dividing line.
 */
#include "Support/TestText.hpp"
#include "Core/CommandLog.hpp"
#include "Core/AddOnState.hpp"
#include "Support/HostFixture.hpp"

#include "SimFaults.hpp"
#include "SimOutput.hpp"
#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expected separator line; its length of 63 is part of what the frame tests check.
const std::string Dashes(63, '-');

// Titles are kept as UTF-16, so they are converted to UTF-8 for comparison with plain literals.
std::string WindowTitle(const Sim::TextWindow& window) {
    return GS::UniString(window.title).ToCStr(CC_UTF8).Str();
}

#if AC_VERSION < 22
// Before version 22 a window carries its slot number in userRefCon. Later versions tell windows
// apart by userRefId and have no use for this helper.
int SlotOf(const Sim::TextWindow& window) {
    return window.userRefCon;
}
#endif

class CommandLogTest : public TestSupport::HostFixture {};

// The limit is inclusive: 600 characters lose 89, while a line of exactly 511 stays whole.
TEST_F(CommandLogTest, LogCutsLinesAt511Characters) {
    Log("%s", std::string(600, 'x').c_str());
    Log("%s", std::string(511, 'y').c_str());
    ASSERT_EQ(TestSupport::LogLines().size(), 2u);
    EXPECT_EQ(TestSupport::LogLines()[0], std::string(511, 'x'));
    EXPECT_EQ(TestSupport::LogLines()[1], std::string(511, 'y'));
}

// Writers hand in UTF-8, whether the text came from a request or from the
// host; every channel shows it in the window's code page, the same way.
TEST_F(CommandLogTest, EveryChannelShowsTheSameCharactersInTheWindowsCodePage) {
    // utf8 is what a caller passes, shown the bytes expected in the window's code page, with a
    // question mark for what it cannot hold. The two Cyrillic letters go in as four bytes and come
    // out as two question marks; the euro sign shrinks from three bytes to one.
    struct Case {
        const char* name;
        std::string utf8;
        std::string shown;
    } cases[] = {
        {"ASCII", "plain", "plain"},
        {"Western letters", "H\xC3\xB6he \xC3\xA9t\xC3\xA9", "H\xF6he \xE9t\xE9"},
        {"the euro sign", "\xE2\x82\xAC 5", "\x80 5"},
        {"beyond the code page", "\xD0\x9F\xD0\xB0", "??"},
        {"bytes that are no UTF-8", "a\xFF", "a?"},
    };
    // Without verbose mode VerboseReport writes nothing, and three reports would arrive instead of
    // the four expected below.
    AddOnGlobals().verboseMode = true;
    for (const Case& c : cases) {
        // Drops the reports, debug lines and windows of the previous row, which would otherwise be
        // counted again.
        Sim::Host::Reset();
        ClearLog();
        ShowReport(c.utf8.c_str());
        VerboseReport(c.utf8.c_str());
        ShowReportF("%s", c.utf8.c_str());
        // Writes to both channels: this is the fourth report and also the first line in the log.
        // DebugLog reaches neither of them.
        LogAndReport("%s", c.utf8.c_str());
        DebugLog("%s", c.utf8.c_str());
        EXPECT_EQ(TestSupport::ReportLines(), std::vector<std::string>(4, c.shown)) << c.name;
        EXPECT_EQ(Sim::GetOutput().debugLines, std::vector<std::string>{c.shown}) << c.name;
        // The log keeps the characters themselves until they are shown.
        Log("%s", c.utf8.c_str());
        LogStart(GS::UniString(c.utf8.c_str(), CC_UTF8));
        ASSERT_EQ(CommandLog().GetSize(), 5u) << c.name;
        EXPECT_EQ(CommandLog()[0], GS::UniString(c.utf8.c_str(), CC_UTF8)) << c.name;
        EXPECT_EQ(CommandLog()[3], GS::UniString((c.utf8 + " Start").c_str(), CC_UTF8)) << c.name;
        ShowCommandLog(GS::UniString("Export"));
        ASSERT_EQ(Sim::GetOutput().windows.size(), 1u) << c.name;
        EXPECT_EQ(Sim::GetOutput().windows[0].text,
                  c.shown + "\n" + c.shown + "\n" + Dashes + "\n" + c.shown + " Start\n" + Dashes + "\n")
            << c.name;
        // Reports 0 to 3 are the direct ones. ShowCommandLog adds one for each log line, starting
        // at 4, so report 5 is the line written by Log.
        EXPECT_EQ(TestSupport::ReportLines()[5], c.shown) << c.name;
    }
}

// The limit counts UTF-8 bytes, so a plain cut at 511 could split a character. One that would
// cross the limit is dropped whole: 509 letters and the two-byte é make 511 and stay, whereas 510
// letters and é would make 512 and end at 510.
TEST_F(CommandLogTest, TheCutFallsBeforeAWholeCharacter) {
    // Characters of two, three and four bytes, each tried where it just fits and where it crosses
    // the limit.
    const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC", face = "\xF0\x9F\x98\x80";
    struct Case {
        std::string text;
        std::string kept;
    } cases[] = {
        {std::string(509, 'a') + e + "z", std::string(509, 'a') + e},
        {std::string(510, 'a') + e, std::string(510, 'a')},
        {std::string(508, 'a') + euro + "z", std::string(508, 'a') + euro},
        {std::string(509, 'a') + euro, std::string(509, 'a')},
        {std::string(510, 'a') + euro, std::string(510, 'a')},
        {std::string(508, 'a') + face, std::string(508, 'a')},
        {std::string(507, 'a') + face + "z", std::string(507, 'a') + face},
        // A run of stray continuation bytes is no character: it is cut where it stands.
        {std::string(600, '\x80'), std::string(511, '\x80')},
    };
    for (const Case& c : cases) {
        // The cut already shows in the formatted line; the lines below check that Log stores the
        // same text, converted to Unicode.
        EXPECT_EQ(FormatLogLine("%s", c.text.c_str()), c.kept) << c.text.size();
        ClearLog();
        Log("%s", c.text.c_str());
        ASSERT_EQ(CommandLog().GetSize(), 1u);
        EXPECT_EQ(CommandLog()[0], GS::UniString(c.kept.c_str(), CC_UTF8)) << c.text.size();
    }
}

TEST_F(CommandLogTest, TextsWithPercentPassThroughUnchanged) {
    // Taken as a format, this text would ask for arguments nobody passed. ShowReport receives it
    // as plain text, while the other three functions get it as the argument of a "%s" format.
    const char* text = "100% done %s %d %n";
    ShowReport(text);
    DebugLog("%s", text);
    Log("%s", text);
    LogAndReport("%s", text);
    const auto& out = Sim::GetOutput();
    ASSERT_EQ(out.reports.size(), 2u);
    EXPECT_EQ(out.reports[0].text, text);
    // ShowReport and LogAndReport raise a dialog. VerboseReport and the lines that ShowCommandLog
    // reports come without one, as later tests check.
    EXPECT_TRUE(out.reports[0].withDialog);
    EXPECT_EQ(out.reports[1].text, text);
    EXPECT_TRUE(out.reports[1].withDialog);
    ASSERT_EQ(out.debugLines.size(), 1u);
    EXPECT_EQ(out.debugLines[0], text);
    EXPECT_EQ(TestSupport::LogLines(), (std::vector<std::string>{text, text}));
}

TEST_F(CommandLogTest, VerboseReportWritesOnlyInVerboseMode) {
    VerboseReport("quiet");
    EXPECT_TRUE(Sim::GetOutput().reports.empty());
    AddOnGlobals().verboseMode = true;
    // The argument is plain text here, so the %s has to come out unexpanded.
    VerboseReport("loud %s");
    ASSERT_EQ(Sim::GetOutput().reports.size(), 1u);
    EXPECT_EQ(Sim::GetOutput().reports[0].text, "loud %s");
    EXPECT_FALSE(Sim::GetOutput().reports[0].withDialog);
}

TEST_F(CommandLogTest, FramesAreThreeLinesBetweenSeparatorsOf63Dashes) {
    struct Case {
        // The three frame functions share one signature, so one loop can drive them through a
        // pointer.
        void (*frame)(const GS::UniString&);
        const char* expected;
    } cases[] = {{LogStart, "Export Start"}, {LogSuccess, "Export Success"}, {LogFailed, "Export Failed"}};
    for (const Case& c : cases) {
        ClearLog();
        c.frame(GS::UniString("Export"));
        EXPECT_EQ(TestSupport::LogLines(), (std::vector<std::string>{Dashes, c.expected, Dashes}));
    }
}

TEST_F(CommandLogTest, ClearLogEmptiesTheList) {
    Log("a");
    LogSeparator();
    ClearLog();
    EXPECT_TRUE(TestSupport::LogLines().empty());
}

TEST_F(CommandLogTest, ShowCommandLogWritesReportAndWindowThenEmptiesTheLog) {
    Log("Info: first");
    // Log takes a format, so the doubled percent sign leaves a single one in the line.
    Log("Warning: 50%% second");
    ShowCommandLog(GS::UniString("Export"));

    const auto& out = Sim::GetOutput();
    ASSERT_EQ(out.reports.size(), 2u);
    // Each log line becomes a report of its own, while the window gets all of them in one text,
    // with a line break after the last one too.
    EXPECT_EQ(out.reports[0].text, "Info: first");
    EXPECT_FALSE(out.reports[0].withDialog);
    EXPECT_EQ(out.reports[1].text, "Warning: 50% second");
    ASSERT_EQ(out.windows.size(), 1u);
    EXPECT_EQ(out.windows[0].typeID, APIWind_MyTextID);
    EXPECT_EQ(out.windows[0].text, "Info: first\nWarning: 50% second\n");
    EXPECT_EQ(out.windows[0].title, out.windows[0].fileName);
    EXPECT_TRUE(TestSupport::LogLines().empty());
}

TEST_F(CommandLogTest, WindowWritingRestoresTheCurrentDatabase) {
    // A recognisable database is made current first, so that finding it again at the end proves
    // the writer switched back.
    API_DatabaseInfo layout = {};
    layout.typeID = static_cast<API_DatabaseTypeID>(4);
    layout.index = 7;
    ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &layout);
    Log("line");
    ShowCommandLog(GS::UniString("Import"));
    API_DatabaseInfo now = {};
    ACAPI_Database(APIDb_GetCurrentDatabaseID, &now);
    EXPECT_EQ(now.typeID, layout.typeID);
    EXPECT_EQ(now.index, 7);
    // The first change is the one made by this test; the other two are the writer's switch to the
    // window and its way back.
    EXPECT_EQ(Sim::CallCount("CDAT"), 3);
}

// A failed call around the window's text leaves the user's current database as it was.
TEST_F(CommandLogTest, WindowWritingFailuresLeaveTheCurrentDatabaseAlone) {
    struct Case {
        const char* call;
        // What the window holds in spite of the failure. A failed ATEX loses just the line it was
        // adding, and the next line is still written; the other failures leave the text whole.
        std::string text;
    } cases[] = {
        {"GDAT", "first\nsecond\n"},
        {"RWIN", "first\nsecond\n"},
        {"CDAT", "first\nsecond\n"},
        {"ATEX", "second\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Sim::GetOutput().windows.clear();
        API_DatabaseInfo layout = {};
        layout.typeID = static_cast<API_DatabaseTypeID>(4);
        layout.index = 7;
        ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &layout);
        Log("first");
        Log("second");
        // Armed after the test's own change of database, since that is a CDAT call too and would
        // use up the fault.
        Sim::FailNext(c.call, APIERR_GENERAL);
        ShowCommandLog(GS::UniString("Import"));
        // A fault still pending would strike the query below instead of the code under test.
        Sim::ClearFaults();
        API_DatabaseInfo now = {};
        ACAPI_Database(APIDb_GetCurrentDatabaseID, &now);
        EXPECT_EQ(now.typeID, layout.typeID);
        EXPECT_EQ(now.index, 7);
        ASSERT_EQ(Sim::GetOutput().windows.size(), 1u);
        EXPECT_EQ(Sim::GetOutput().windows[0].text, c.text);
        EXPECT_TRUE(CommandLog().IsEmpty());
    }
}

TEST_F(CommandLogTest, EmptyLogStillOpensAnEmptyWindow) {
    ShowCommandLog(GS::UniString("Update"));
    ASSERT_EQ(Sim::GetOutput().windows.size(), 1u);
    EXPECT_EQ(Sim::GetOutput().windows[0].text, "");
}

TEST_F(CommandLogTest, FullLengthLineReachesTheWindowWhole) {
    Log("%s", std::string(600, 'z').c_str());
    ShowCommandLog(GS::UniString("Export"));
    ASSERT_EQ(Sim::GetOutput().windows.size(), 1u);
    // Log has already cut the line to 511 characters. The window adds its line break on top, so
    // 512 have to get through.
    EXPECT_EQ(Sim::GetOutput().windows[0].text, std::string(511, 'z') + "\n");
}

TEST_F(CommandLogTest, TitlesNumberTheWindows) {
    ShowCommandLog(GS::UniString("Export"));
    ShowCommandLog(GS::UniString("Export"));
    ShowCommandLog(GS::UniString("Export"));
    const auto& windows = Sim::GetOutput().windows;
    ASSERT_EQ(windows.size(), 3u);
#if AC_VERSION >= 22
    // The count of log windows open before this one.
    EXPECT_EQ(WindowTitle(windows[0]), "Quillane - Export: 0");
    EXPECT_EQ(WindowTitle(windows[2]), "Quillane - Export: 2");
    // The number in the title counts open windows and can come round again after one is closed, so
    // the id has to tell windows apart.
    EXPECT_NE(windows[0].userRefId, windows[1].userRefId);
#else
    // Slots are never freed while the module is loaded: every window gets the next number.
    int first = SlotOf(windows[0]);
    // Where the numbering starts depends on the windows that earlier tests opened in the same
    // process, so just the steps from there are checked.
    EXPECT_GE(first, 1);
    EXPECT_EQ(SlotOf(windows[1]), first + 1);
    EXPECT_EQ(SlotOf(windows[2]), first + 2);
    EXPECT_EQ(WindowTitle(windows[2]), "Quillane - Export: " + std::to_string(first + 2));
#endif
}

TEST_F(CommandLogTest, LongTitlesAreCutTo255Characters) {
    ShowLogWindow(GS::UniString(std::string(300, 'T').c_str()), GS::UniString("Export"));
    ASSERT_EQ(Sim::GetOutput().windows.size(), 1u);
    // The surplus 45 characters are dropped without an error, and the window opens all the same.
    EXPECT_EQ(Sim::GetOutput().windows[0].title, std::u16string(255, u'T'));
}

#if AC_VERSION >= 22
TEST_F(CommandLogTest, FailedWindowQueryKeepsTheLogAndOpensNothing) {
    Log("kept");
    // This query comes after the lines are reported and before a window is made. The report is
    // therefore there, no window is, and the line stays in the log.
    Sim::FailNext("GWID", APIERR_GENERAL);
    ShowCommandLog(GS::UniString("Export"));
    EXPECT_TRUE(Sim::GetOutput().windows.empty());
    EXPECT_EQ(TestSupport::LogLines(), std::vector<std::string>{"kept"});
    ASSERT_EQ(Sim::GetOutput().reports.size(), 1u);
    EXPECT_EQ(Sim::GetOutput().reports[0].text, "kept");
}
#endif

TEST_F(CommandLogTest, FailedWindowOpeningIsReportedAndTheLogEmptied) {
    struct Case {
        GSErrCode error;
        std::string prefix;
    } cases[] = {
#if AC_VERSION >= 22
        {APIERR_WINDEXIST, "API window with userRefId "},
        {APIERR_GENERAL, "Cannot open APIWind_MyTextID window with userRefId "},
#else
        {APIERR_WINDEXIST, "API window with userRefCon "},
        {APIERR_GENERAL, "Cannot open APIWind_MyTextID window with userRefCon "},
#endif
    };
    for (const Case& c : cases) {
        Sim::GetOutput().reports.clear();
        Log("line");
        Sim::FailNext("NWIN", c.error);
        ShowCommandLog(GS::UniString("Export"));
        // Unlike a failed query, a failed opening does empty the log. Its line has gone out as
        // report 0; report 1 is the error message.
        EXPECT_TRUE(TestSupport::LogLines().empty());
        ASSERT_EQ(Sim::GetOutput().reports.size(), 2u);
        const Sim::ReportLine& report = Sim::GetOutput().reports[1];
        EXPECT_TRUE(report.withDialog);
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        EXPECT_EQ(report.text.rfind(c.prefix, 0), 0u) << report.text;
#if AC_VERSION >= 22
        // 36 is the length of a GUID in its usual text form. The text after it takes 16 characters
        // for an existing window and 1 otherwise, so the message is 52 or 37 characters longer
        // than the prefix.
        EXPECT_EQ(report.text.size(), c.prefix.size() + 36 + (c.error == APIERR_WINDEXIST ? 16 : 1))
            << report.text;
#endif
    }
    EXPECT_TRUE(Sim::GetOutput().windows.empty());
}

#if AC_VERSION < 22
TEST_F(CommandLogTest, FailedOpeningLeavesTheSlotFreeForTheNextWindow) {
    ShowCommandLog(GS::UniString("Export"));
    ASSERT_EQ(Sim::GetOutput().windows.size(), 1u);
    // A failed opening must not use up a number: after a window in slot n, the failing attempt and
    // the one that follows both get n + 1.
    int next = SlotOf(Sim::GetOutput().windows[0]) + 1;
    Sim::FailNext("NWIN", APIERR_GENERAL);
    ShowCommandLog(GS::UniString("Export"));
    EXPECT_EQ(Sim::GetOutput().reports.back().text,
              "Cannot open APIWind_MyTextID window with userRefCon " + std::to_string(next) + ".");
    ShowCommandLog(GS::UniString("Export"));
    ASSERT_EQ(Sim::GetOutput().windows.size(), 2u);
    EXPECT_EQ(SlotOf(Sim::GetOutput().windows[1]), next);
}
#endif

} // namespace
