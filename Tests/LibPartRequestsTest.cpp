// The library-part verbs end to end: WM_COPYDATA into the bridge, part files
// downloaded from a loopback web server, the project changed as they say.
#include "Library/LibPartCache.hpp"
#include "Core/AddOnState.hpp"
#include "Support/BridgeFixture.hpp"
#include "Support/HostFixture.hpp"
#include "Support/PartFiles.hpp"
#include "Support/TestHttpServer.hpp"

#include "SimFaults.hpp"
#include "SimLibraries.hpp"
#include "SimSelection.hpp"
#include "SimToolbox.hpp"
#include "SimUndo.hpp"

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using namespace TestSupport;

// Replies are compared as whole strings, so member order and spacing in these texts are part of
// what is tested.
const std::string Ok = "{\"status\":\"OK\"}";
const std::string DownloadError = "{\"status\":\"ERR\",\"message\":\"object library download error\"}";

// The message is inserted as it is, so quotes or backslashes in it must already be escaped for
// JSON.
std::string Err(const std::string& message) {
    return "{\"status\":\"ERR\",\"message\":\"" + message + "\"}";
}

// Sends JSON requests through a connected bridge and checks the reply, the files that arrived and
// the state of the project. The parts lie in the served folder, the web server hands them out
// under Url(), and the add-on stores what it fetches in downloadFolderPath, where Downloaded()
// looks.
class LibPartRequestsTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        served = Sim::Host::Get().MachinePath("Web/parts");
        WritePart(served, "Chair.gsm",
                  PartFile("Chair", "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object",
                           EveryKindOfParameter));
        WritePart(served, "Door.gsm",
                  PartFile("Door", "7B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", DoorSubtype, "door",
                           EveryKindOfParameter));
        WritePart(served, "Textures.gsm",
                  PartFile("Textures", "8B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object", ""));
        server = std::make_unique<TestHttpServer>(TestHttpServer::Kind::Http, served);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its server.
        ASSERT_TRUE(server->IsRunning());
        Connect();
        // Takes out the lines reported while connecting, so that a test reads only those of its
        // own requests.
        TakeReports();
    }
    void TearDown() override {
        // Stopped before the base fixture is torn down, in the reverse order of SetUp.
        server.reset();
        BridgeFixture::TearDown();
    }
    // Each request must bring exactly one reply. If none came the failure is recorded and an empty
    // string returned, so replies[0] is never read from an empty list.
    std::string Answer(const std::string& request) {
        std::vector<std::string> replies = Request("1", request);
        EXPECT_EQ(replies.size(), 1u) << request;
        return replies.empty() ? std::string() : ResponseOf(replies[0]);
    }
    std::string Url(const std::string& file) const { return server->Url(file); }
    bool Downloaded(const std::string& file) const {
        return fs::exists(AddOnGlobals().downloadFolderPath + "/" + file);
    }
    std::string served;
    std::unique_ptr<TestHttpServer> server;
};

// The empty text among the dependencies is passed over and does not spoil the request: both real
// files arrive and the answer is still OK.
TEST_F(LibPartRequestsTest, LoadDownloadsThePartAndItsDependenciesAndMakesItTheDefault) {
    std::string request =
        "{\"verb\":\"LOAD\",\"plainIntelligentObject\":{\"url\":\"" + Url("Chair.gsm") +
        "\",\"dependencies\":[\"" + Url("Textures.gsm") +
        "\",\"\"],\"elementname\":\"Chair\",\"subcategory\":\"Seating\"},"
        "\"attributeList\":[{\"id\":\"A\",\"value\":1200},{\"id\":\"Manufacturer\",\"value\":\"Oak\"}]}";
    EXPECT_EQ(Answer(request), Ok);
    EXPECT_TRUE(Downloaded("Chair.gsm"));
    EXPECT_TRUE(Downloaded("Textures.gsm"));

    // The Chair's subtype is an object, so it is the object tool whose defaults take the part, and
    // that tool becomes the current one.
    const Sim::ToolDefaults& defaults = Sim::GetToolbox().Defaults(API_ObjectID);
    EXPECT_EQ(defaults.record.object.libInd, IndexOfPart("Chair"));
    EXPECT_EQ(Sim::GetToolbox().current.typeID, API_ObjectID);
    EXPECT_EQ(Sim::GetToolbox().settingsDialogs.size(), 1u);
    // The request's subcategory is kept under the part's library index, which is where a later
    // selection listing finds it.
    EXPECT_STREQ(FindLibPart(IndexOfPart("Chair"))->subcategory, "Seating");
    // The browser host makes way for ARCHICAD.
    EXPECT_EQ(Sim::GetDesktop().Find(Browser().window)->showState, SW_SHOWMINIMIZED);
    EXPECT_EQ(Sim::GetDesktop().Find(Sim::GetDesktop().foreground)->processId,
              Sim::Desktop::ArchicadProcessId);

    std::vector<std::string> lines = TakeReports();
    // Gives a line's place in the report, or lines.size() if it is absent. A first line that
    // passes EXPECT_LT is therefore known to be present as well as earlier.
    auto position = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(position("Request type: LOAD"), position("Requested library to load: " + Url("Chair.gsm")));
    EXPECT_LT(position("Following attributes have arrived with the request:"),
              position("Searching for library part with name = Chair"));
    // The cast matches the signed iterator difference that position returns, avoiding a comparison
    // of signed with unsigned.
    EXPECT_NE(position("The right settings dialog for the loaded library part is called."),
              static_cast<long>(lines.size()));
}

TEST_F(LibPartRequestsTest, LoadAnswers) {
    // A part the libraries hold already, for the builtin cases.
    std::string local = Sim::Host::Get().MachinePath("Library");
    WritePart(local, "Desk.gsm",
              PartFile("Desk", "9B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object",
                       EveryKindOfParameter));
    LoadLibraryFolder(local);
    const std::string list = "\"attributeList\":[]";
    // builtin counts only as the JSON value true. It then uses the loaded Desk and fetches
    // nothing, even when a url and dependencies are given; the text "true" is treated like no
    // builtin, and without a url that is a download error. A dependencies member that is no array
    // is ignored, but an array with a non-text entry fails the request.
    struct Case {
        std::string object; // the "plainIntelligentObject" member's JSON, or empty for none
        std::string rest;   // further top-level members
        std::string response;
        // The files left in the folder show how far a request got. A bad dependency entry stops it
        // before anything is fetched, even the Door.gsm listed ahead of it, whereas a missing
        // attributeList or a bad elementname is noticed only after Chair.gsm has arrived. Names
        // are given in sorted order.
        std::vector<std::string> downloaded;
    } cases[] = {
        {"", list, Err("json object error"), {}},
        {"[1]", list, Err("json object error"), {}},
        {"{\"elementname\":\"Desk\"}", list, DownloadError, {}},
        {"{\"builtin\":\"true\",\"elementname\":\"Desk\"}", list, DownloadError, {}},
        {"{\"builtin\":true,\"elementname\":\"Desk\"}", list, Ok, {}},
        {"{\"builtin\":true,\"elementname\":\"Desk\",\"url\":\"" + Url("Chair.gsm") +
             "\",\"dependencies\":[\"" + Url("Door.gsm") + "\"]}",
         list,
         Ok,
         {}},
        {"{\"url\":\"" + Url("Chair.gsm") + "\",\"dependencies\":[\"" + Url("Door.gsm") +
             "\", 5],\"elementname\":\"Chair\"}",
         list,
         Err("object library dependencies download error"),
         {}},
        {"{\"url\":\"" + Url("Chair.gsm") + "\",\"dependencies\":\"" + Url("Door.gsm") +
             "\",\"elementname\":\"Chair\"}",
         list,
         Ok,
         {"Chair.gsm"}},
        {"{\"url\":\"" + Url("Missing.gsm") + "\",\"elementname\":\"Chair\"}", list, DownloadError, {}},
        {"{\"url\":\"" + Url("Chair.gsm") + "\",\"elementname\":\"Chair\"}",
         "",
         Err("json attribute array error"),
         {"Chair.gsm"}},
        {"{\"url\":\"" + Url("Chair.gsm") + "\"}", list, Err("libpart handling error"), {"Chair.gsm"}},
        {"{\"url\":\"" + Url("Chair.gsm") + "\",\"elementname\":[\"Chair\"]}",
         list,
         Err("unknown error"),
         {"Chair.gsm"}},
    };
    for (const Case& c : cases) {
        // Both verbs must give the same answer, files and window state for every case.
        for (const char* verb : {"LOAD", "LOAD-MODULES"}) {
            // The folder is emptied for each request, since a file left by the one before would be
            // counted as this one's download.
            fs::remove_all(AddOnGlobals().downloadFolderPath);
            fs::create_directory(AddOnGlobals().downloadFolderPath);
            // The previous request minimized the browser, so it is restored here; otherwise the
            // check at the end of the loop would pass on the old state.
            ShowWindow(Browser().window, SW_RESTORE);
            std::string request = std::string("{\"verb\":\"") + verb + "\"";
            if (!c.object.empty())
                request += ",\"plainIntelligentObject\":" + c.object;
            if (!c.rest.empty())
                request += "," + c.rest;
            request += "}";
            EXPECT_EQ(Answer(request), c.response) << request;
            std::vector<std::string> downloaded;
            for (const auto& entry : fs::directory_iterator(AddOnGlobals().downloadFolderPath))
                downloaded.push_back(entry.path().filename().string());
            // A directory iterator has no defined order, so the names are sorted before comparing.
            std::sort(downloaded.begin(), downloaded.end());
            EXPECT_EQ(downloaded, c.downloaded) << request;
            // The window is minimized for failed requests too, not only after a successful load.
            EXPECT_EQ(Sim::GetDesktop().Find(Browser().window)->showState, SW_SHOWMINIMIZED) << request;
        }
    }
}

// Starts from a project with one placed chair and one placed door. Their parts come from a single
// LOAD, the Chair as the requested part and the Door as its dependency, so only the Chair is known
// as loaded by a request.
class BatchUpdateTest : public LibPartRequestsTest {
protected:
    void SetUp() override {
        LibPartRequestsTest::SetUp();
        // The parts the items name, loaded as a request would have.
        ASSERT_EQ(Answer("{\"verb\":\"LOAD\",\"plainIntelligentObject\":{\"url\":\"" + Url("Chair.gsm") +
                         "\",\"dependencies\":[\"" + Url("Door.gsm") +
                         "\"],\"elementname\":\"Chair\"},"
                         "\"attributeList\":[]}"),
                  Ok);
        // Placed after the LOAD, because the parts have no library index before it.
        chair = Place(API_ObjectID, IndexOfPart("Chair"));
        door = Place(API_DoorID, IndexOfPart("Door"));
        // Drops the steps recorded so far, so that a test counts only those of its own batch.
        Sim::GetUndo().steps.clear();
    }
    // Builds one item of a batch. The name serves both as file name and as elementname, so a name
    // that is not served gives a failing download. The list is pasted in as raw JSON and the verb
    // can be replaced, which lets a test pass invalid ones.
    std::string Item(const API_Guid& guid, const std::string& name, const std::string& list,
                     const std::string& verb = "UPDATE") {
        return "{\"archicadId\":\"" + APIGuidToString(guid).ToCStr().Str() + "\",\"verb\":\"" + verb +
               "\",\"plainIntelligentObject\":{\"url\":\"" + Url(name + ".gsm") + "\",\"elementname\":\"" +
               name + "\",\"subcategory\":\"s\"},\"attributeList\":" + list + "}";
    }
    std::string Id(const API_Guid& guid) { return APIGuidToString(guid).ToCStr().Str(); }
    API_Guid chair, door;
};

// Two items in one request give two undo steps. Undoing the last one puts the door's count back
// from 7 to 2.9, while the chair, changed by the first item, keeps its new part.
TEST_F(BatchUpdateTest, EveryItemIsItsOwnUndoStep) {
    EXPECT_EQ(Answer("[" +
                     Item(chair, "Door",
                          "[{\"id\":\"A\",\"value\":0.9},{\"id\":\"Manufacturer\",\"value\":\"Ash\"}]") +
                     "," + Item(door, "Door", "[{\"id\":\"count\",\"value\":7}]") + "]"),
              Ok);
    // An object takes the part it is named with, whatever its subtype; lengths stay in metres.
    EXPECT_EQ(Stored(chair).record.object.libInd, IndexOfPart("Door"));
    EXPECT_DOUBLE_EQ(StoredParameter(chair, "A")->numbers[0], 0.9);
    EXPECT_EQ(StoredParameter(chair, "Manufacturer")->texts[0], u"Ash");
    EXPECT_DOUBLE_EQ(StoredParameter(door, "count")->numbers[0], 7);
    ASSERT_EQ(Sim::GetUndo().steps.size(), 2u);
    for (const auto& step : Sim::GetUndo().steps)
        EXPECT_EQ(step.name, "Quillane - Update element");
    EXPECT_TRUE(Sim::GetUndo().UndoLast());
    EXPECT_DOUBLE_EQ(StoredParameter(door, "count")->numbers[0], 2.9);
    EXPECT_EQ(Stored(chair).record.object.libInd, IndexOfPart("Door"));
}

// Item checks run in a fixed order: archicadId, then verb, then plainIntelligentObject, then the
// download and last the attributeList. The item with an empty plainIntelligentObject shows the end
// of it: it has no attributeList either, yet reports the download error. The first item succeeds,
// but the reply as a whole is still ERR and names it along with the failures.
TEST_F(BatchUpdateTest, TheMessageNamesEveryItemsOutcome) {
    const std::string none = "[]";
    struct Case {
        std::string item;
        // The text expected after "<number> object". It is already escaped for JSON, as in the
        // case whose id holds a quote and a backslash.
        std::string piece;
    } cases[] = {
        {Item(chair, "Chair", none), " archicadId: " + Id(chair) + " element changed successfully"},
        {"{\"verb\":\"UPDATE\"}", " archicadId missing"},
        {"{\"archicadId\":\"a\\\"b\\\\c\"}", " archicadId: a\\\"b\\\\c verb is missing"},
        {Item(chair, "Chair", none, "update"), " archicadId: " + Id(chair) + " verb is not UPDATE"},
        {"{\"archicadId\":\"x\",\"verb\":\"UPDATE\",\"plainIntelligentObject\":5}",
         " archicadId: x plainIntelligentObject is invalid"},
        {"{\"archicadId\":\"x\",\"verb\":\"UPDATE\",\"plainIntelligentObject\":{}}",
         " archicadId: x library download error"},
        {Item(chair, "Chair", "{}"), " archicadId: " + Id(chair) + " attributeList is invalid"},
        {Item(chair, "Chair", "[{\"id\":5}]"), " archicadId: " + Id(chair) + " attributeList is invalid"},
        {Item(chair, "Missing", none), " archicadId: " + Id(chair) + " library download error"},
        // Items that are no object fail as themselves.
        {"5", " archicadId missing"},
        {"\"UPDATE\"", " archicadId missing"},
        {"[{\"archicadId\":\"x\"}]", " archicadId missing"},
        {"null", " archicadId missing"},
        {"{\"archicadId\":\"" + Id(chair) + "\",\"verb\":\"UPDATE\",\"plainIntelligentObject\":{\"url\":\"" +
             Url("Chair.gsm") + "\"},\"attributeList\":[]}",
         " archicadId: " + Id(chair) + " library part error"},
    };
    std::string items, expected;
    int k = 0;
    for (const Case& c : cases) {
        // k is still the number of items before this one, so the first gets no comma; the next
        // line raises it and numbers the items from 1.
        items += (k ? "," : "") + c.item;
        expected += ", " + std::to_string(++k) + " object" + c.piece;
    }
    std::string response = Answer("[" + items + "]");
    EXPECT_EQ(response, "{\"status\":\"ERR\",\"message\":\"" + std::to_string(k) + " object(s) in array" +
                            expected + "\"}");
    Json::Value parsed;
    // Catches an id copied into the message without escaping, since its quote would end the string
    // early.
    EXPECT_TRUE(Json::Reader().parse(response, parsed)) << "the message stays valid JSON";
}

// Only the next change call fails, which is the chair's. The chair keeps its A of 0.9 and the door
// still gets 3, so one failure neither stops nor rolls back the rest of the batch.
TEST_F(BatchUpdateTest, AFailedChangeIsNamedAndLaterItemsGoOn) {
    Sim::FailNext("ACAPI_Element_Change", APIERR_NOTEDITABLE);
    EXPECT_EQ(Answer("[" + Item(chair, "Chair", "[{\"id\":\"A\",\"value\":2}]") + "," +
                     Item(door, "Door", "[{\"id\":\"A\",\"value\":3}]") + "]"),
              "{\"status\":\"ERR\",\"message\":\"2 object(s) in array, 1 object archicadId: " + Id(chair) +
                  " element change failed, 2 object archicadId: " + Id(door) +
                  " element changed successfully\"}");
    EXPECT_DOUBLE_EQ(StoredParameter(chair, "A")->numbers[0], 0.9);
    EXPECT_DOUBLE_EQ(StoredParameter(door, "A")->numbers[0], 3);
    // A batch without items has nothing that could fail and is answered with plain OK.
    EXPECT_EQ(Answer("[]"), Ok);
}

// An item whose element or parameters can't be read fails before its undo step.
TEST_F(BatchUpdateTest, AnUnreadableElementFailsItsItemAndLaterItemsGoOn) {
    for (const char* call : {"ACAPI_Element_Get", "ACAPI_Element_GetMemo"}) {
        // Both passes use the same elements, so the steps of the first must go before the second
        // is counted.
        Sim::GetUndo().steps.clear();
        Sim::FailNext(call, APIERR_GENERAL);
        EXPECT_EQ(Answer("[" + Item(chair, "Door", "[{\"id\":\"A\",\"value\":2}]") + "," +
                         Item(door, "Door", "[{\"id\":\"A\",\"value\":3}]") + "]"),
                  "{\"status\":\"ERR\",\"message\":\"2 object(s) in array, 1 object archicadId: " +
                      Id(chair) + " element change failed, 2 object archicadId: " + Id(door) +
                      " element changed successfully\"}")
            << call;
        // The one step is the door's. The chair's item failed earlier, so it leaves no empty step
        // in the user's undo list.
        EXPECT_EQ(Sim::GetUndo().steps.size(), 1u) << call;
        // The item asked for the Door part as well as a new A, and neither was applied.
        EXPECT_EQ(Stored(chair).record.object.libInd, IndexOfPart("Chair")) << call;
        EXPECT_DOUBLE_EQ(StoredParameter(chair, "A")->numbers[0], 0.9) << call;
    }
}

// LOAD and the batch update name a URL alike: the same bytes on the wire and
// the same file, whichever request comes first.
TEST_F(BatchUpdateTest, AUrlOutsideAsciiNamesOneFileWhicheverRequestGivesIt) {
    // UTF-8 bytes written out. The literal is split after \x81 because the following a is a hex
    // digit and would be taken into the escape.
    const std::string name = "St\xC3\xB3\xC5\x82-\xC5\x81"
                             "awa.gsm";
    WritePart(served, name,
              PartFile("Stool", "9C9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object",
                       EveryKindOfParameter));
    // Forgets the fetches made by SetUp, so the counts below cover this URL alone.
    server->ClearRequests();
    const std::string item = "{\"archicadId\":\"" + Id(chair) +
                             "\",\"verb\":\"UPDATE\",\"plainIntelligentObject\":{\"url\":\"" + Url(name) +
                             "\",\"elementname\":\"Stool\"},\"attributeList\":[]}";
    EXPECT_EQ(Answer("[" + item + "]"), Ok);
    EXPECT_EQ(Answer("{\"verb\":\"LOAD\",\"plainIntelligentObject\":{\"url\":\"" + Url(name) +
                     "\",\"elementname\":\"Stool\"},\"attributeList\":[]}"),
              Ok);
    std::vector<std::string> requests = server->Requests();
    // The batch update fetched the file and the LOAD after it found it in the download folder, so
    // two requests cause one fetch.
    ASSERT_EQ(requests.size(), 1u);
    // The recorded text up to the tab is the requested path. Each byte outside ASCII is
    // percent-encoded, for example C3 B3 as %C3%B3, and the ASCII characters stay as they are.
    EXPECT_EQ(requests[0].substr(0, requests[0].find('\t')), "/St%C3%B3%C5%82-%C5%81awa.gsm");
    EXPECT_TRUE(Downloaded(name));
    size_t files = 0;
    // Adds one for each file name containing the ASCII part "awa", so a second copy saved under a
    // differently decoded name would be counted too.
    for (const auto& entry : fs::directory_iterator(AddOnGlobals().downloadFolderPath))
        files += entry.path().filename().string().find("awa") != std::string::npos;
    EXPECT_EQ(files, 1u);

    // Fetched by LOAD first, the batch update finds the same file.
    fs::remove(AddOnGlobals().downloadFolderPath + "/" + name);
    server->ClearRequests();
    EXPECT_EQ(Answer("{\"verb\":\"LOAD\",\"plainIntelligentObject\":{\"url\":\"" + Url(name) +
                     "\",\"elementname\":\"Stool\"},\"attributeList\":[]}"),
              Ok);
    EXPECT_EQ(Answer("[" + item + "]"), Ok);
    EXPECT_EQ(server->Requests().size(), 1u);
    EXPECT_TRUE(Downloaded(name));
}

// A successful listing is sent as the bare JSON array, or null for an empty selection, without the
// status object that other verbs answer with. Failures still come as a status object.
TEST_F(BatchUpdateTest, ListingsThroughTheBridge) {
    Json::Value listed;
    ASSERT_TRUE(Json::Reader().parse(Answer("{\"verb\":\"GET-ALL\",\"typeFilterList\":[\"Door\"]}"), listed));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["archicadId"].asString(), Id(door));

    EXPECT_EQ(Answer("{\"verb\":\"GET-SELECTION\"}"), "null");
    Sim::Select({chair});
    ASSERT_TRUE(Json::Reader().parse(Answer("{\"verb\":\"GET-SELECTION\"}"), listed));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["archicadId"].asString(), Id(chair));
    // The LOAD in SetUp gave no subcategory, and the listing then reports an empty text.
    EXPECT_EQ(listed[0]["plainIntelligentObject"]["subcategory"].asString(), "");
    // The door's part came as a dependency: no request of this run loaded it.
    Sim::Select({chair, door});
    // One such element fails the whole listing, although the chair selected with it could be
    // listed alone.
    EXPECT_EQ(Answer("{\"verb\":\"GET-SELECTION\"}"), Err("missing uuid error"));
}

} // namespace
