// The project operations' frame: the guard's four kinds in order, the log
// frames and window, and the suspend-groups mode around a command.
#include "Bim/Project/OperationGuard.hpp"
#include "Core/CommandLog.hpp"
#include "Core/StatusJson.hpp"
#include "Stavnik/RequestDispatcher.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/TestText.hpp"

#include "GSException.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimOutput.hpp"
#include "SimSelection.hpp"

#include <json/json.h>

#include <functional>
#include <new>
#include <stdexcept>

using namespace TestSupport;

namespace {

// Runs operations and whole requests against a simulated host, then compares the returned status
// with the log, the reports and the windows left behind. The first two tests hand
// RunFramedOperation a lambda, so the frame is checked without a project; the rest send JSON text
// through Handle. The log and the simulated output outlive a single call, so a loop clears what it
// compares, or counts from a starting value, before each case.
const std::string Rule(63, '-');

// The rule is written on both sides of each title, so an empty body still gives six lines: rule,
// "Import Start", rule, rule, "Import Success", rule.
std::vector<std::string> Framed(const std::string& name, const std::vector<std::string>& body,
                                const std::string& outcome) {
    std::vector<std::string> lines = {Rule, name + " Start", Rule};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.insert(lines.end(), {Rule, name + " " + outcome, Rule});
    return lines;
}

// Text and dialog flag must match in the same report; the right text reported without a dialog
// does not count.
bool ReportedWithDialog(const std::string& text) {
    for (const Sim::ReportLine& report : Sim::GetOutput().reports) {
        if (report.text == text && report.withDialog)
            return true;
    }
    return false;
}

std::string Handle(const std::string& request) {
    std::string response;
    HandleRequest(request, response, "Orvo", "1.0");
    return response;
}

} // namespace

class BimCommandTest : public ModelFixture {};

TEST_F(BimCommandTest, EachKindOfExceptionGivesItsLineTheFailedFrameAndUnknownError) {
    // The number 42 is no exception object and carries no text, so its line is fixed, while the
    // other lines end in the message of what was thrown.
    const struct {
        const char* kind;
        std::function<void()> raise;
        std::string line;
    } cases[] = {
        {"jsoncpp logic error", [] { throw Json::LogicError("wrong kind"); }, "Json::Exception: wrong kind"},
        {"jsoncpp runtime error", [] { throw Json::RuntimeError("bad text"); }, "Json::Exception: bad text"},
        {"standard exception", [] { throw std::out_of_range("index 7"); }, "Std::Exception: index 7"},
        {"memory exhausted", [] { throw std::bad_alloc(); }, "Std::Exception: std::bad_alloc"},
        {"platform exception", [] { throw GS::NoSuchKeyException("no such key"); },
         "GS::Exception: no such key"},
        {"anything else", [] { throw 42; }, "Unknown exception"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearLog();
        // Reports from the previous round must go, so that a dialog found below belongs to this
        // case.
        Sim::GetOutput().reports.clear();
        StatusCode status = RunFramedOperation("Update", [&]() -> StatusCode {
            // Logged ahead of the throw to show that earlier lines survive the exception and stand
            // before its line inside the frame.
            Log("Info: before");
            c.raise();
            return StatusOk;
        });
        EXPECT_EQ(status, StatusUnknownError);
        EXPECT_EQ(LogLines(), Framed("Update", {"Info: before", c.line}, "Failed"));
        EXPECT_TRUE(ReportedWithDialog(c.line));
    }
}

TEST_F(BimCommandTest, OnlyAStepThatReturnsSuccessEndsInTheSuccessFrame) {
    // No exception is thrown here: the status comes back unchanged, and a value other than
    // StatusOk is enough for the "Failed" ending, with no line added to the body.
    for (StatusCode returned :
         {StatusOk, StatusJsonFormatError, StatusAttributeError, StatusElementListError}) {
        SCOPED_TRACE(returned);
        ClearLog();
        StatusCode status = RunFramedOperation("Import", [returned]() -> StatusCode { return returned; });
        EXPECT_EQ(status, returned);
        EXPECT_EQ(LogLines(), Framed("Import", {}, returned == StatusOk ? "Success" : "Failed"));
    }
}

TEST_F(BimCommandTest, AnExceptionInGetProjectIsReportedAndTheLogWindowStillOpens) {
    Sim::BuildFixtureProject();
    // Armed after the fixture is built and before the request, so that the exception strikes
    // inside the export.
    Sim::ThrowNext("ACAPI_Attribute_GetNum");
    EXPECT_EQ(Handle(R"({"verb":"GET-PROJECT"})"), StatusJson(StatusUnknownError));
    const std::string line = "GS::Exception: injected exception in ACAPI_Attribute_GetNum";
    EXPECT_TRUE(ReportedWithDialog(line));
    // An ASSERT, because the next statement indexes the first window.
    ASSERT_EQ(Sim::GetOutput().windows.size(), 1u);
    const std::string& window = Sim::GetOutput().windows[0].text;
    // One search string pins the order: the exception's line comes directly before the closing
    // frame.
    EXPECT_NE(window.find(line + "\n" + Rule + "\nExport Failed\n"), std::string::npos) << window;
    EXPECT_TRUE(CommandLog().IsEmpty());
}

TEST_F(BimCommandTest, OnlyTheExportShowsItsLogAndEveryCommandLeavesTheLogEmpty) {
    Sim::FixtureProject fixture = Sim::BuildFixtureProject();
    Sim::Select({fixture.straightWall});
    // A planted leftover: it must be gone after the two meta requests and must not turn up in the
    // export's window.
    Log("Info: from an earlier request");
    Handle(R"({"verb":"GET-META"})");
    Handle(R"({"verb":"SET-META","metaInfo":[]})");
    EXPECT_TRUE(Sim::GetOutput().windows.empty());
    EXPECT_TRUE(CommandLog().IsEmpty());

    Handle(R"({"verb":"GET-PROJECT"})");
    ASSERT_EQ(Sim::GetOutput().windows.size(), 1u);
    const std::string& window = Sim::GetOutput().windows[0].text;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(window.rfind(Rule + "\nExport Start\n" + Rule + "\n", 0), 0u) << window;
    EXPECT_NE(window.find("\n" + Rule + "\nExport Success\n" + Rule + "\n"), std::string::npos) << window;
    EXPECT_EQ(window.find("earlier request"), std::string::npos);
    EXPECT_TRUE(CommandLog().IsEmpty());
}

TEST_F(BimCommandTest, SuspendGroupsIsSwitchedOnForTheCommandAndRestoredAfterIt) {
    for (bool wasOn : {false, true}) {
        SCOPED_TRACE(wasOn ? "was on" : "was off");
        Sim::GetDatabase().suspendGroups = wasOn;
        int toggles = Sim::CallCount("SUSP");
        Handle(R"({"verb":"GET-PROJECT"})");
        // The counter keeps running, hence the difference. Starting off costs two toggles, one on
        // and one back; starting on costs none.
        EXPECT_EQ(Sim::CallCount("SUSP") - toggles, wasOn ? 0 : 2);
        EXPECT_EQ(Sim::GetDatabase().suspendGroups, wasOn);
    }
}
