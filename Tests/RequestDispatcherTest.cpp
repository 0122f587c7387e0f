// The dispatcher: request texts to their exact response texts, the verbose
// lines, the status texts and the guard.
#include "Support/HostFixture.hpp"

#include "Core/AddOnState.hpp"
#include "Stavnik/RequestDispatcher.hpp"
#include "Core/StatusJson.hpp"

#include "SimFaults.hpp"
#include "SimOutput.hpp"
#include "SimProject.hpp"
#include "SimSelectors.hpp"
#include "ACAPinc.h"
#include "GSException.hpp"

#include <gtest/gtest.h>

#include <json/json.h>

namespace {

// Hands request texts to HandleRequest and compares the replies character by character, because
// spacing and member order count as part of the answer. Handle sends one request, and Reports then
// returns the lines logged for it and empties the record. Simulated host data, failing calls and
// replaced selectors lead the dispatcher through its fallbacks. The last test checks the status
// texts on their own, since the others build their expected errors with StatusJson.
const std::string Version = std::to_string(AC_VERSION);

// The uneven spacing, such as the two spaces after "currentLocale", is part of the expected text.
// The arguments go in as they are, so callers pass them already escaped.
std::string Platform(const std::string& locale, const std::string& name, const std::string& version) {
    return "{\"cadPlatform\":\"archicad\",\"version\":\"" + Version + "\", \"currentLocale\":  \"" + locale +
           "\", \"plugin\":{\"name\":\"" + name + "\", \"version\":\"" + version + "\"}}";
}

// The address is ", " because street and city are joined even when both are empty. The same text
// is the reply when the notes cannot be read.
const std::string EmptyMetadata =
    "{\"guid\":\"n/a\",\"versionGuid\":\"n/a\",\"saveCounter\":\"n/a\",\"address\":\", \",\"author\":\"\","
    "\"buildingName\":\"\",\"clientName\":\"\",\"issueDate\":\"\",\"name\":\"\",\"number\":\"\","
    "\"organizationDescription\":\"\",\"organizationName\":\"\",\"status\":\"\"}";

class RequestDispatcherTest : public TestSupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        AddOnGlobals().verboseMode = true;
    }
    std::string Handle(const std::string& request, const std::string& name = "Orvo",
                       const std::string& version = "3.1") {
        // The old content shows whether a handler leaves the response untouched or appends to it
        // instead of replacing it.
        std::string response = "stale";
        HandleRequest(request, response, name, version);
        return response;
    }
    // Emptying the record makes each call return only the lines since the last one, so it is
    // called once after every request of a table. It also fails for a line that was reported with
    // a dialog.
    std::vector<std::string> Reports() {
        std::vector<std::string> lines;
        for (const Sim::ReportLine& line : Sim::GetOutput().reports) {
            EXPECT_FALSE(line.withDialog) << line.text;
            lines.push_back(line.text);
        }
        Sim::GetOutput().reports.clear();
        return lines;
    }
};

TEST_F(RequestDispatcherTest, RequestTextsAndTheirResponses) {
    const char* const Arrived = "A request to addon has arrived.";
    // The lines are compared as a whole list, so an additional line fails as well as an absent
    // one. The table separates three refusals: a text that is no JSON object or array gets status
    // 9, an object without a text under "verb" gets its own message, and so does a verb that is
    // not known exactly, down to case, a trailing space or an embedded zero.
    struct Case {
        std::string request;
        std::string response;
        std::vector<std::string> lines;
    } cases[] = {
        {R"({"verb":"GET-CAD-PLATFORM"})",
         Platform("ENG", "Orvo", "3.1"),
         {Arrived, "Request type: GET-CAD-PLATFORM", "Response = " + Platform("ENG", "Orvo", "3.1")}},
        {R"({"verb":"GET-PROJECT-METADATA","extra":[1]})",
         EmptyMetadata,
         {Arrived, "Request type: GET-PROJECT-METADATA"}},
        {"", StatusJson(9), {Arrived, "Error: unknown request format."}},
        {"5", StatusJson(9), {Arrived, "Error: unknown request format."}},
        {"\"GET-CAD-PLATFORM\"", StatusJson(9), {Arrived, "Error: unknown request format."}},
        {"null", StatusJson(9), {Arrived, "Error: unknown request format."}},
        {"{\"verb\":", StatusJson(9), {Arrived, "Error: unknown request format."}},
        {std::string(5000, '[') + std::string(5000, ']'),
         StatusJson(9),
         {Arrived, "Error: unknown request format."}},
        {R"({"verb":5})",
         "{\"status\":\"ERR\",\"message\":\"request action parameter missing\"}",
         {Arrived, "Error: request action parameter is missing."}},
        {R"({"verb":null})",
         "{\"status\":\"ERR\",\"message\":\"request action parameter missing\"}",
         {Arrived, "Error: request action parameter is missing."}},
        {R"({"Verb":"GET-CAD-PLATFORM"})",
         "{\"status\":\"ERR\",\"message\":\"request action parameter missing\"}",
         {Arrived, "Error: request action parameter is missing."}},
        {R"({"verb":"get-all"})",
         "{\"status\":\"ERR\",\"message\":\"invalid verb in request\"}",
         {Arrived, "Error: request action is invalid."}},
        {R"({"verb":"GET-CAD-PLATFORM "})",
         "{\"status\":\"ERR\",\"message\":\"invalid verb in request\"}",
         {Arrived, "Error: request action is invalid."}},
        {R"({"verb":"GET-CAD-PLATFORM\u0000"})",
         "{\"status\":\"ERR\",\"message\":\"invalid verb in request\"}",
         {Arrived, "Error: request action is invalid."}},
        {R"({"verb":"get-project"})",
         "{\"status\":\"ERR\",\"message\":\"invalid verb in request\"}",
         {Arrived, "Error: request action is invalid."}},
        {R"({"verb":"GET-ALL"})", "null", {Arrived, "Request type: GET-ALL"}},
        {R"({"verb":"GET-SELECTION"})", "null", {Arrived, "Request type: GET-SELECTION"}},
        // A batch reports no request type.
        {"[]", "{\"status\":\"OK\"}", {Arrived}},
        {R"([{"verb":"UPDATE"}])",
         "{\"status\":\"ERR\",\"message\":\"1 object(s) in array, 1 object archicadId missing\"}",
         {Arrived}},
        // An item that is no object fails as itself; the batch goes on.
        {R"([5,{"verb":"UPDATE"},"x"])",
         "{\"status\":\"ERR\",\"message\":\"3 object(s) in array, 1 object archicadId missing, 2 object "
         "archicadId missing, 3 object archicadId missing\"}",
         {Arrived}},
    };
    // Messages show at most 80 characters, since the nested array alone is 10000 long. That
    // request must end as a format error and not exhaust the stack. In the batch cases the items
    // are counted from one, so [5, {...}, "x"] reports 1, 2 and 3.
    for (const Case& c : cases) {
        EXPECT_EQ(Handle(c.request), c.response) << c.request.substr(0, 80);
        EXPECT_EQ(Reports(), c.lines) << c.request.substr(0, 80);
    }
}

TEST_F(RequestDispatcherTest, CadPlatformTellsTheHostsLanguageAndEscapesTexts) {
    Sim::GetProjectInfo().language = u"GER";
    EXPECT_EQ(Handle(R"({"verb":"GET-CAD-PLATFORM"})", "a\"b\\c\n", "\x01"),
              Platform("GER", "a\\\"b\\\\c\\n", "\\u0001"));
    Sim::GetProjectInfo().language = u"Fran\u00e7ais \"x\"";
    // The letter outside ASCII is written as UTF-8 and not escaped. The literal is split after
    // \xA7 because the "a" that follows would otherwise be read as another hex digit.
    EXPECT_EQ(Handle(R"({"verb":"GET-CAD-PLATFORM"})", "", ""), Platform("Fran\xC3\xA7"
                                                                         "ais \\\"x\\\"",
                                                                         "", ""));
    // When the host call fails, the language falls back to ENG, although the project info still
    // holds the French text. The name of 600 characters must come through uncut.
    Sim::FailNext("APPL", APIERR_GENERAL);
    std::string response = Handle(R"({"verb":"GET-CAD-PLATFORM"})", std::string(600, 'n'), "1");
    EXPECT_EQ(response, Platform("ENG", std::string(600, 'n'), "1"));
    Json::Value parsed;
    EXPECT_TRUE(Json::Reader().parse(response, parsed));
}

TEST_F(RequestDispatcherTest, ProjectMetadataFromTheNotes) {
    API_ProjectNoteInfo& notes = Sim::GetProjectInfo().notes;
    Sim::SetNote(notes.client, "Client \"A\"");
    Sim::SetNote(notes.projectName, "Villa");
    Sim::SetNote(notes.company, "Stavnik");
    Sim::SetNote(notes.street, "Main St 1");
    // The note holds the Windows-1252 byte FC, which the reply carries as the UTF-8 pair C3 BC.
    Sim::SetNote(notes.city, "Gr\xFCnau");
    Sim::SetNote(notes.country, "unused");
    Sim::SetNote(notes.code, "P-7");
    Sim::SetNote(notes.architect, "Ann\\Bee");
    Sim::SetNote(notes.draftsmen, "unused");
    Sim::SetNote(notes.projectStatus, "draft");
    Sim::SetNote(notes.dateOfIssue, "2026-12-27");
    Sim::SetNote(notes.keywords, "unused");
    Sim::SetNote(notes.notes, "line 1\nline 2");
    // The project name fills both "buildingName" and "name". Country, draftsmen and keywords are
    // set to "unused" to show that they do not reach the reply.
    const std::string expected =
        "{\"guid\":\"n/a\",\"versionGuid\":\"n/a\",\"saveCounter\":\"n/a\",\"address\":\"Main St 1, "
        "Gr\xC3\xBCnau\","
        "\"author\":\"Ann\\\\Bee\",\"buildingName\":\"Villa\",\"clientName\":\"Client \\\"A\\\"\","
        "\"issueDate\":\"2026-12-27\",\"name\":\"Villa\",\"number\":\"P-7\","
        "\"organizationDescription\":\"line 1\\nline "
        "2\",\"organizationName\":\"Stavnik\",\"status\":\"draft\"}";
    EXPECT_EQ(Handle(R"({"verb":"GET-PROJECT-METADATA"})"), expected);

    // Fields that fill their whole size, without a terminating zero, are read to their end only.
    std::memset(notes.street, 's', sizeof(notes.street));
    std::memset(notes.notes, 'o', sizeof(notes.notes));
    Json::Value parsed;
    ASSERT_TRUE(Json::Reader().parse(Handle(R"({"verb":"GET-PROJECT-METADATA"})"), parsed));
    // The two fields hold 256 and 1024 characters. Reading on to the next zero byte would add the
    // content of whatever follows them.
    EXPECT_EQ(parsed["address"].asString(), std::string(256, 's') + ", Gr\xC3\xBCnau");
    EXPECT_EQ(parsed["organizationDescription"].asString(), std::string(1024, 'o'));

    // The notes are still filled here, so the empty reply comes from the failed call alone.
    Sim::FailNext("GPRN", APIERR_GENERAL);
    EXPECT_EQ(Handle(R"({"verb":"GET-PROJECT-METADATA"})"), EmptyMetadata);
}

TEST_F(RequestDispatcherTest, NoExceptionLeavesTheDispatcher) {
    // The handler that was installed before is kept so that it can be put back at the end of the
    // test.
    Sim::SelectorHandler previous =
        Sim::ReplaceSelector(APIEnv_GetProjectNotesID, [](void*, void*, void*, void*) -> GSErrCode {
            throw GS::OutOfRangeException("from the host");
        });
    // 9999 stands outside the table of messages, so the caller reads "unknown error".
    EXPECT_EQ(Handle(R"({"verb":"GET-PROJECT-METADATA"})"), StatusJson(9999));
    // A standard exception has to be caught just like the platform's own. The returned handler is
    // ignored, because it is the throwing one from above.
    Sim::ReplaceSelector(APIEnv_GetProjectNotesID,
                         [](void*, void*, void*, void*) -> GSErrCode { throw std::bad_alloc(); });
    EXPECT_EQ(Handle(R"({"verb":"GET-PROJECT-METADATA"})"), StatusJson(9999));
    Sim::ReplaceSelector(APIEnv_GetProjectNotesID, previous);
    // With the old handler back, the next request is answered normally, so a caught exception
    // leaves nothing behind in the dispatcher.
    EXPECT_EQ(Handle(R"({"verb":"GET-PROJECT-METADATA"})"), EmptyMetadata);
}

TEST(StatusJson, EveryCode) {
    // The index is the status code. Entry 0 is null because code 0 means success and has no
    // message.
    const char* const messages[] = {
        nullptr,
        "object library download error",
        "libpart handling error",
        "toolbox setting error",
        "object settings dialog error",
        "parameter change error",
        "json format error",
        "element list error",
        "missing uuid error",
        "request error",
        "element database error",
        "selection error",
        "attribute error",
        "memory full",
        "missing json value",
    };
    EXPECT_EQ(StatusJson(0), "{\"status\":\"OK\"}");
    // The bound follows the table: a new code needs an entry above, a higher bound here and a
    // change to the first unknown code below.
    for (StatusCode code = 1; code <= 14; ++code)
        EXPECT_EQ(StatusJson(code),
                  std::string("{\"status\":\"ERR\",\"message\":\"") + messages[code] + "\"}");
    // 15 is the first code after the table, 9999 is the one the dispatcher gives for exceptions,
    // and 65535 is the largest 16-bit value.
    for (StatusCode code : {StatusCode(15), StatusCode(9999), StatusCode(65535)})
        EXPECT_EQ(StatusJson(code), "{\"status\":\"ERR\",\"message\":\"unknown error\"}") << code;
}

} // namespace
