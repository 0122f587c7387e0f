// GET-META and SET-META on the selection of the fixture project: which
// selections are answered, stamped and unstamped elements, and the writes.
#include "Bim/Properties/MetaInfoProperties.hpp"
#include "Core/BimUserData.hpp"
#include "Core/StatusJson.hpp"
#include "Stavnik/RequestDispatcher.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/ProjectState.hpp"
#include "Support/TestText.hpp"

#include "ACAPinc.h"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimOutput.hpp"
#include "SimSelection.hpp"

#include <cstring>
#include <functional>

using namespace TestSupport;

namespace {

// The response starts empty, so an empty return means the dispatcher wrote no reply. The SET-META
// tests take that as success and compare each refusal with a StatusJson text.
std::string Handle(const std::string& request) {
    std::string response;
    HandleRequest(request, response, "Orvo", "1.0");
    return response;
}

// Reads the id back through the add-on's own user data functions, with a zeroed head in which only
// the guid is filled. An element without data and a failed read both give an empty text.
std::string StoredId(const API_Guid& guid) {
    API_Elem_Head head;
    std::memset(&head, 0, sizeof(head));
    head.guid = guid;
    GS::Guid id;
    if (!HasBimUserData(head) || GetBimUserData(head, id) != NoError)
        return "";
    return id.ToUniString().ToCStr(CC_UTF8).Str();
}

// Names and texts of the element's meta information, as its properties hold it.
std::vector<std::string> MetaOf(const API_Guid& guid) {
    // The call's result is not looked at: an element whose properties give nothing ends as an
    // empty list. Only the string value is printed, so an item that holds a number, such as the
    // wall's U-value of 0.25, comes out as "U-value=".
    GS::Array<Bim::BimMetaInfo> infos;
    Bim::GetMetaInfoProperties(guid, infos);
    std::vector<std::string> texts;
    for (const Bim::BimMetaInfo& info : infos)
        texts.push_back(std::string(info.GetName().ToCStr(CC_UTF8).Get()) + "=" +
                        info.GetStringValue().ToCStr(CC_UTF8).Get());
    return texts;
}

// One complete item, spliced between "[" and "]}" to build a SET-META request. Once written,
// MetaOf gives it back as "Colour=red".
const char* const ColourItem =
    R"({"name":"Colour","valueType":3,"unitType":0,"integerValue":0,"doubleValue":0,"stringValue":"red"})";

} // namespace

class MetaRequestsTest : public ModelFixture {
protected:
    // The selection is cleared last, so a test that selects nothing itself runs with an empty
    // selection. SetMetaWithoutSelectionIsAnElementListError depends on this for its first
    // request.
    void SetUp() override {
        ModelFixture::SetUp();
        fixture = Sim::BuildFixtureProject();
        // The wall is stamped by an export; the openings and objects are left without ids.
        Sim::Select({});
    }

    // Stores a fresh id without going through a request, for tests that need the wall to carry one
    // beforehand. A failed ASSERT leaves only this helper; the calling test goes on.
    void StampWall() {
        API_Elem_Head head;
        std::memset(&head, 0, sizeof(head));
        head.guid = fixture.straightWall;
        GS::Guid id;
        id.Generate();
        ASSERT_EQ(SetBimUserData(head, id), NoError);
    }

    // Compares whole report texts, not parts of them, so a change in wording or punctuation of a
    // report fails the tests that name it.
    bool Reported(const std::string& text) const {
        for (const std::string& line : ReportTexts()) {
            if (line == text)
                return true;
        }
        return false;
    }

    Sim::FixtureProject fixture;
};

TEST_F(MetaRequestsTest, GetMetaAnswersOnlyOneSupportedElement) {
    const struct {
        const char* what;
        // The selection is a function of the fixture because the guids exist only once SetUp has
        // built the project. The lambdas capture nothing and get the fixture when their case runs.
        std::function<std::vector<API_Guid>(const Sim::FixtureProject&)> selection;
        // A null report marks the case whose refusal is shown as an alert instead of a report
        // line.
        const char* report;
    } cases[] = {
        {"nothing selected", [](const Sim::FixtureProject&) { return std::vector<API_Guid>{}; }, nullptr},
        {"two elements",
         [](const Sim::FixtureProject& f) {
             return std::vector<API_Guid>{f.straightWall, f.slab};
         },
         "Please select only one element"},
        {"a column", [](const Sim::FixtureProject& f) { return std::vector<API_Guid>{f.column}; },
         "Error: Invalid element type"},
        {"a curved wall", [](const Sim::FixtureProject& f) { return std::vector<API_Guid>{f.curvedWall}; },
         "Selected Element is not valid"},
        {"a non-planar roof",
         [](const Sim::FixtureProject& f) { return std::vector<API_Guid>{f.nonPlanarRoof}; },
         "Selected Element is not valid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reports pile up over the cases of one test. The curved wall and the non-planar roof
        // share one message, so without clearing, the first one's report would satisfy the check
        // of the second.
        Sim::GetOutput().reports.clear();
        Sim::GetOutput().alerts.clear();
        Sim::Select(c.selection(fixture));
        // Each refusal gives the same status; only the message to the user tells the cases apart.
        EXPECT_EQ(Handle(R"({"verb":"GET-META"})"), StatusJson(StatusElementListError));
        if (c.report != nullptr) {
            EXPECT_TRUE(Reported(c.report));
        } else {
            ASSERT_EQ(Sim::GetOutput().alerts.size(), 1u);
            EXPECT_EQ(Sim::GetOutput().alerts[0].largeText, "Please select an element!");
        }
        // A refused element must not be stamped on the way, so both invalid elements are checked
        // after every case.
        EXPECT_EQ(StoredId(fixture.curvedWall), "");
        EXPECT_EQ(StoredId(fixture.nonPlanarRoof), "");
    }
}

TEST_F(MetaRequestsTest, GetMetaOfAStampedWallGivesItsIdAndMetaInformation) {
    StampWall();
    Sim::Select({fixture.straightWall});
    const std::string response = Handle(R"({"verb":"GET-META"})");
    // Parsing the reply and writing it again must give the same bytes, which fixes the compact
    // form as well as the content.
    ASSERT_EQ(CompactJson(ParseJson(response)), response);
    Json::Value document = ParseJson(response);
    // jsoncpp returns member names sorted, so the expected list is alphabetical and also fails on
    // an extra member.
    EXPECT_EQ(document.getMemberNames(),
              (std::vector<std::string>{"bimId", "metaInfo", "plainIntelligentObject", "timestamp", "verb"}));
    EXPECT_EQ(document["bimId"].asString(), StoredId(fixture.straightWall));
    EXPECT_EQ(document["verb"], "GET-META");
    EXPECT_EQ(document["plainIntelligentObject"]["version"], "2.03");
    ASSERT_EQ(document["metaInfo"].size(), 2u);
    EXPECT_EQ(document["metaInfo"][0]["name"], "Fire rating");
    EXPECT_EQ(document["metaInfo"][0]["stringValue"], "EI60");
    EXPECT_EQ(document["metaInfo"][1]["name"], "U-value");
    // 0.25 is exact in binary, so plain equality is enough here.
    EXPECT_EQ(document["metaInfo"][1]["doubleValue"], 0.25);
    EXPECT_TRUE(Sim::GetOutput().windows.empty());
}

TEST_F(MetaRequestsTest, GetMetaOfAnUnstampedElementStoresAnIdAndAnswersIt) {
    Sim::Select({fixture.window});
    Json::Value document = ParseJson(Handle(R"({"verb":"GET-META"})"));
    ASSERT_NE(StoredId(fixture.window), "");
    EXPECT_EQ(document["bimId"].asString(), StoredId(fixture.window));
    // A window without meta information answers with an empty array, not with a missing member or
    // null. The line feed belongs to the compact writer.
    EXPECT_EQ(CompactJson(document["metaInfo"]), "[]\n");
    // The id stays: a second request answers the same.
    EXPECT_EQ(ParseJson(Handle(R"({"verb":"GET-META"})"))["bimId"], document["bimId"]);

    Sim::Select({fixture.door});
    // The door is still unstamped, so its request has to store an id. When that write fails, the
    // reply is the error status and not a document with an id that was never stored.
    Sim::FailNext("ACAPI_Element_SetUserData", APIERR_GENERAL);
    EXPECT_EQ(Handle(R"({"verb":"GET-META"})"), StatusJson(StatusElementListError));
    EXPECT_EQ(StoredId(fixture.door), "");
}

// Stamped just now, it may have had meta information all along.
TEST_F(MetaRequestsTest, GetMetaOfTheUnstampedWallAnswersItsMetaInformationTheFirstTime) {
    // StampWall is left out on purpose: the first request must both stamp the wall and read its
    // properties.
    Sim::Select({fixture.straightWall});
    const Json::Value first = ParseJson(Handle(R"({"verb":"GET-META"})"));
    ASSERT_EQ(first["metaInfo"].size(), 2u);
    EXPECT_EQ(first["metaInfo"][0]["name"], "Fire rating");
    EXPECT_EQ(first["metaInfo"][0]["stringValue"], "EI60");
    EXPECT_EQ(first["metaInfo"][1]["name"], "U-value");
    EXPECT_EQ(first["metaInfo"][1]["doubleValue"], 0.25);
    EXPECT_EQ(first["bimId"].asString(), StoredId(fixture.straightWall));
    // This request finds the id already stored, and has to give the same answer as the one that
    // stamped the wall.
    const Json::Value second = ParseJson(Handle(R"({"verb":"GET-META"})"));
    EXPECT_EQ(second["bimId"], first["bimId"]);
    EXPECT_EQ(second["metaInfo"], first["metaInfo"]);
}

TEST_F(MetaRequestsTest, SetMetaWritesEverySelectedSupportedElement) {
    StampWall();
    // Two supported elements are mixed with two unsupported ones. Unlike GET-META, SET-META passes
    // over the column and the curved wall and still serves the rest.
    Sim::Select({fixture.straightWall, fixture.window, fixture.column, fixture.curvedWall});
    EXPECT_EQ(Handle(std::string(R"({"verb":"SET-META","metaInfo":[)") + ColourItem + "]}"), "");
    // The new list replaces the old one: "Fire rating" and "U-value" are gone, not joined by
    // "Colour".
    EXPECT_EQ(MetaOf(fixture.straightWall), std::vector<std::string>{"Colour=red"});
    // Stamped by this very request, and written all the same.
    ASSERT_NE(StoredId(fixture.window), "");
    EXPECT_EQ(MetaOf(fixture.window), std::vector<std::string>{"Colour=red"});
    EXPECT_EQ(MetaOf(fixture.column), std::vector<std::string>{});
    EXPECT_EQ(StoredId(fixture.curvedWall), "");
    EXPECT_TRUE(Sim::GetOutput().windows.empty());

    // Without meta information every one is emptied.
    EXPECT_EQ(Handle(R"({"verb":"SET-META"})"), "");
    // The items themselves are removed. Had only their values been blanked, MetaOf would give
    // "Colour=".
    EXPECT_EQ(MetaOf(fixture.straightWall), std::vector<std::string>{});
    EXPECT_EQ(MetaOf(fixture.window), std::vector<std::string>{});
}

TEST_F(MetaRequestsTest, AMalformedRequestWritesNothing) {
    // In the first case a valid item stands before the malformed one, so the test fails if items
    // are written while the array is still being checked.
    const struct {
        const char* what;
        std::string request;
        std::string report;
    } cases[] = {
        {"a second item without its name",
         std::string(R"({"verb":"SET-META","metaInfo":[)") + ColourItem + R"(,{"valueType":3}]})",
         "Error: name parameter in json object is malformed, it should be string."},
        {"meta information as an object", R"({"verb":"SET-META","metaInfo":{"name":"Colour"}})",
         "Error: metaInfo parameter in json object is malformed, it should be array."},
        {"meta information as a text", R"({"verb":"SET-META","metaInfo":"red"})",
         "Error: metaInfo parameter in json object is malformed, it should be array."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sim::Select({fixture.straightWall});
        Sim::GetOutput().reports.clear();
        EXPECT_EQ(Handle(c.request), StatusJson(StatusJsonFormatError));
        EXPECT_TRUE(Reported(c.report));
        // The wall still has both items it was built with, so neither the old ones were reset nor
        // "Colour" added.
        EXPECT_EQ(MetaOf(fixture.straightWall), (std::vector<std::string>{"Fire rating=EI60", "U-value="}));
    }
}

TEST_F(MetaRequestsTest, AFailedWriteIsNamedAndTheOtherElementsAreStillWritten) {
    StampWall();
    Sim::Select({fixture.straightWall, fixture.window});
    // The wall's old meta information is reset first; that write fails.
    Sim::FailNext("ACAPI_Element_SetProperties", APIERR_GENERAL);
    // One failed element decides the status of the whole request, although the window is written.
    EXPECT_EQ(Handle(std::string(R"({"verb":"SET-META","metaInfo":[)") + ColourItem + "]}"),
              StatusJson(StatusElementDatabaseError));
    EXPECT_TRUE(
        Reported("Error: Meta information not written to element: '" + StoredId(fixture.straightWall) + "'"));
    // The single armed failure is used up by the wall, which comes first in the selection.
    EXPECT_EQ(MetaOf(fixture.window), std::vector<std::string>{"Colour=red"});
}

TEST_F(MetaRequestsTest, SetMetaWithoutSelectionIsAnElementListError) {
    EXPECT_EQ(Handle(std::string(R"({"verb":"SET-META","metaInfo":[)") + ColourItem + "]}"),
              StatusJson(StatusElementListError));
    Sim::Select({fixture.straightWall});
    // Here an element is selected but its header can't be read, and the reply is the same as for
    // no selection.
    Sim::FailNext("ACAPI_Element_GetHeader", APIERR_BADID);
    EXPECT_EQ(Handle(R"({"verb":"SET-META"})"), StatusJson(StatusElementListError));
    // A SET-META without metaInfo would have emptied the wall, so two remaining items show that
    // the request stopped before writing.
    EXPECT_EQ(MetaOf(fixture.straightWall).size(), 2u);
}

TEST_F(MetaRequestsTest, AnUnreadableSelectionIsAnElementListErrorAndChangesNothing) {
    StampWall();
    // Taken before the loop, so a later request that gave the wall another id would be noticed.
    const std::string id = StoredId(fixture.straightWall);
    for (const std::string& request :
         {std::string(R"({"verb":"GET-META"})"),
          std::string(R"({"verb":"SET-META","metaInfo":[)") + ColourItem + "]}"}) {
        SCOPED_TRACE(request);
        // One selected element of each kind: the one a GET-META answers and one SET-META would stamp.
        Sim::Select(request.find("GET-META") != std::string::npos
                        ? std::vector<API_Guid>{fixture.straightWall}
                        : std::vector<API_Guid>{fixture.straightWall, fixture.window});
        // The snapshot comes after the selecting and before the request, so a difference can only
        // come from the request. The failure is armed anew for each request, since the previous
        // one used it up.
        const ProjectState before = TakeProjectState();
        Sim::FailNext("ACAPI_Selection_Get", APIERR_GENERAL);
        EXPECT_EQ(Handle(request), StatusJson(StatusElementListError));
        EXPECT_EQ(ProjectChanges(before, TakeProjectState()), "");
        EXPECT_EQ(StoredId(fixture.straightWall), id);
        EXPECT_EQ(StoredId(fixture.window), "");
        EXPECT_EQ(MetaOf(fixture.straightWall), (std::vector<std::string>{"Fire rating=EI60", "U-value="}));
    }
}
