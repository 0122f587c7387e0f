// The project document: its header, its timestamp, and the reading of a whole
// document, which refuses a malformed one before any attribute is imported.
#include "Bim/Project/BimProject.hpp"
#include "Bim/Project/BimProjectInfo.hpp"
#include "Stavnik/RequestDispatcher.hpp"
#include "Support/AttributeFixture.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/TestText.hpp"

#include "ACAPinc.h"
#include "SimAttributes.hpp"
#include "SimClock.hpp"
#include "SimFixtureProject.hpp"
#include "SimStories.hpp"

#include <cstring>
#include <ctime>

using namespace TestSupport;

namespace {

Json::Value Parse(const std::string& text) {
    return TestSupport::ParseJson(text);
}

// The std::string takes its own copy of the UTF-8 characters before the temporary returned by
// ToCStr goes away.
std::string Text(const GS::UniString& text) {
    return text.ToCStr(CC_UTF8).Str();
}

} // namespace

// Empty on purpose of grouping: header tests run on the plain model, without the project export
// that BimProjectTest makes before each test.
class BimProjectInfoTest : public ModelFixture {};

// The platform alone decides the status. Its name matches in any letter case, as "ReViT" shows,
// but is not trimmed, so "archicad " with a trailing space is refused. The other members are
// optional, and a timestamp of the wrong kind reads as empty. Members that could be read are kept
// even on refusal: a document without a platform still yields its "en" or "T2".
TEST_F(BimProjectInfoTest, HeadersReadAsTheirPlatformOrAreRefused) {
    const struct {
        const char* document;
        StatusCode status;
        UInt32 platform;
        const char* lang;
        const char* version;
        const char* timestamp;
    } cases[] = {
        {R"({"timestamp":"T1","plainIntelligentObject":{"platform":"archicad","lang":"en","version":"2.03"}})",
         StatusOk, Bim::PlatformArchicad, "en", "2.03", "T1"},
        {R"({"plainIntelligentObject":{"platform":"ReViT"}})", StatusOk, Bim::PlatformRevit, "", "", ""},
        {R"({"plainIntelligentObject":{"platform":"ALLPLAN","version":"1.0"}})", StatusOk,
         Bim::PlatformAllplan, "", "1.0", ""},
        {R"({"timestamp":12,"plainIntelligentObject":{"platform":"ArchiCAD"}})", StatusOk,
         Bim::PlatformArchicad, "", "", ""},
        {R"({"plainIntelligentObject":{"platform":"unknown"}})", StatusJsonFormatError, Bim::PlatformNone, "",
         "", ""},
        {R"({"plainIntelligentObject":{"platform":"archicad "}})", StatusJsonFormatError, Bim::PlatformNone,
         "", "", ""},
        {R"({"plainIntelligentObject":{"platform":1}})", StatusJsonFormatError, Bim::PlatformNone, "", "",
         ""},
        {R"({"plainIntelligentObject":{"lang":"en"}})", StatusJsonFormatError, Bim::PlatformNone, "en", "",
         ""},
        {R"({"plainIntelligentObject":[{"platform":"archicad"}]})", StatusJsonFormatError, Bim::PlatformNone,
         "", "", ""},
        {R"({"timestamp":"T2"})", StatusJsonFormatError, Bim::PlatformNone, "", "", "T2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        // A new object for each document, so no text from an earlier case can pass for one that
        // was read.
        Bim::BimProjectInfo info;
        EXPECT_EQ(info.FromJson(Parse(c.document)), c.status);
        EXPECT_EQ(info.GetPlatform(), c.platform);
        EXPECT_EQ(Text(info.GetLang()), c.lang);
        EXPECT_EQ(Text(info.GetVersion()), c.version);
        EXPECT_EQ(Text(info.GetTimestamp()), c.timestamp);
    }
}

TEST_F(BimProjectInfoTest, TheWrittenHeaderReadsBackAndTheTimestampIsUniversalTime) {
    std::tm when = {};
    // The tm structure counts years from 1900 and months from zero, so month 2 is March.
    when.tm_year = 2018 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 3;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    // timegm takes the fields as universal time, so the expected text is the same in whatever time
    // zone the test runs. The clock has to be fixed before the header is filled and written.
    Sim::GetClock().fixedTime = static_cast<GSTime>(timegm(&when));
    // The last three digits of the tick count supply the milliseconds, here 789.
    Sim::GetClock().fixedTicks = 123456789;

    Bim::BimProjectInfo written;
    written.SetDefaults();
    Json::Value document(Json::objectValue);
    written.ToJson(document);
    // JsonCpp keeps object members sorted by name, so the text can be compared as a whole whatever
    // order they were set in.
    EXPECT_EQ(CompactJson(document), "{\"plainIntelligentObject\":{\"lang\":\"en\",\"platform\":\"archicad\","
                                     "\"version\":\"2.03\"},\"timestamp\":\"2018-03-03T09:05:07.789Z\"}\n");

    Bim::BimProjectInfo read;
    EXPECT_EQ(read.FromJson(document), StatusOk);
    EXPECT_EQ(read.GetPlatform(), Bim::PlatformArchicad);
    EXPECT_EQ(Text(read.GetTimestamp()), "2018-03-03T09:05:07.789Z");
    // Milliseconds in three digits, as ISO 8601 readers take the field.
    const struct {
        // The fraction is the remainder after dividing by 1000, padded with zeros: 57 gives 057,
        // and 2005 leaves 5 and gives 005.
        UInt64 ticks;
        const char* text;
    } fractions[] = {{57, "2018-03-03T09:05:07.057Z"},
                     {1000, "2018-03-03T09:05:07.000Z"},
                     {2005, "2018-03-03T09:05:07.005Z"},
                     {999, "2018-03-03T09:05:07.999Z"}};
    for (const auto& f : fractions) {
        Sim::GetClock().fixedTicks = f.ticks;
        EXPECT_EQ(Text(MakeTimestamp()), f.text) << f.ticks;
    }
    EXPECT_EQ(CompactJson(MakeEmptyElementGroups()),
              "{\"Objects\":[],\"Openings\":[],\"Roofs\":[],\"Slabs\":[],\"Walls\":[]}\n");
}

// Gives each test a freshly exported document and a set of recording sections in place of real
// attribute imports. Tests change copies of the document and look at the journal to see which
// sections ran.
class BimProjectTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        Sim::BuildFixtureProject();
        std::string response;
        HandleRequest(R"({"verb":"GET-PROJECT"})", response, "Orvo", "1.0");
        exported = Parse(response);
        // A fatal failure here keeps the test body from running, so the tests may index into the
        // document without checking it again.
        ASSERT_TRUE(exported.isObject());
        // Importing the layers creates one, as the real section would.
        sections.layers.onImport = [](AttributeHandler&, const Json::Value&) -> StatusCode {
            API_Attribute layer;
            // Clears the whole structure first, so the fields not set below reach the call as
            // zeros.
            std::memset(&layer, 0, sizeof(layer));
            layer.header.typeID = API_LayerID;
            std::strcpy(layer.header.name, "Imported layer");
            return ACAPI_Attribute_Create(&layer, nullptr) == NoError ? StatusOk : StatusAttributeError;
        };
        // Drops what the export reported, since the tests compare the complete list of reports.
        Sim::GetOutput().reports.clear();
    }

    Json::Value exported;
    RecordingSections sections;
};

// Element counts are compared with the exported arrays themselves, so they follow the fixture
// project when it changes. The number of levels is fixed at three.
TEST_F(BimProjectTest, TheExportedDocumentReadsBackWhole) {
    Bim::BimProject project(sections.Set());
    ASSERT_EQ(project.FromJson(exported), StatusOk);
    EXPECT_EQ(project.GetInfo().GetPlatform(), Bim::PlatformArchicad);
    EXPECT_EQ(project.GetLevels().GetSize(), 3u);
    const Bim::BimElements& created = project.GetToCreate();
    EXPECT_EQ(created.walls.GetSize(), exported["ElementsToCreate"]["Walls"].size());
    EXPECT_EQ(created.openings.GetSize(), exported["ElementsToCreate"]["Openings"].size());
    EXPECT_EQ(created.objects.GetSize(), exported["ElementsToCreate"]["Objects"].size());
    // The lambda is generic because each kind of element has its own array type.
    project.GetToModify().ForEachKind([](const auto& array, const char*) { EXPECT_TRUE(array.IsEmpty()); });
    project.GetToDelete().ForEachKind([](const auto& array, const char*) { EXPECT_TRUE(array.IsEmpty()); });
    // The handler's own order of sections.
    EXPECT_EQ(sections.journal,
              (std::vector<std::string>{"Import Patterns", "Import Surfaces", "Import BuildingMaterials",
                                        "Import Composites", "Import Layers"}));
    EXPECT_EQ(Sim::GetAttributes().FindByName(API_LayerID, "Imported layer") != 0, true);
}

// Each case spoils one place in a document that otherwise imports. Some of the faults sit in the
// elements to delete, so the whole document has to be read before the first section may run.
TEST_F(BimProjectTest, AMalformedDocumentIsRefusedBeforeAnyAttributeIsImported) {
    const std::string malformed = "Error: %s parameter in json object is malformed, it should be ";
    // Puts the key in place of %s, so "Walls" and "array." give "Error: Walls parameter in json
    // object is malformed, it should be array."
    auto line = [&](const char* key, const char* kind) {
        std::string text = malformed + kind;
        return text.replace(text.find("%s"), 2, key);
    };
    const struct {
        const char* what;
        std::function<void(Json::Value&)> change;
        // An empty text means that the reports are not compared for this case, not that none are
        // expected.
        std::string reportLine;
    } cases[] = {
        {"header as an array", [](Json::Value& d) { d["plainIntelligentObject"] = Json::arrayValue; }, ""},
        {"unknown platform", [](Json::Value& d) { d["plainIntelligentObject"]["platform"] = "cad"; }, ""},
        {"Attributes as an array", [](Json::Value& d) { d["Attributes"] = Json::arrayValue; },
         line("Attributes", "object.")},
        {"Attributes as a text", [](Json::Value& d) { d["Attributes"] = "all"; },
         line("Attributes", "object.")},
        {"no Levels", [](Json::Value& d) { d.removeMember("Levels"); }, line("Levels", "array.")},
        {"a level without its name", [](Json::Value& d) { d["Levels"][1].removeMember("name"); }, ""},
        {"elements to create as an array", [](Json::Value& d) { d["ElementsToCreate"] = Json::arrayValue; },
         line("ElementsToCreate", "object.")},
        {"elements to modify as a number", [](Json::Value& d) { d["ElementsToModify"] = 3; },
         line("ElementsToModify", "object.")},
        {"walls to modify as an object",
         [](Json::Value& d) { d["ElementsToModify"]["Walls"] = Json::objectValue; }, line("Walls", "array.")},
        {"objects to delete as a text", [](Json::Value& d) { d["ElementsToDelete"]["Objects"] = "x"; },
         line("Objects", "array.")},
        {"a wall to modify that is a number", [](Json::Value& d) { d["ElementsToModify"]["Walls"][0] = 0; },
         line("Walls", "object.")},
        {"a wall to create without its height",
         [](Json::Value& d) { d["ElementsToCreate"]["Walls"][0]["placementInfo"].removeMember("height"); },
         ""},
        {"an element of no known type",
         [](Json::Value& d) { d["ElementsToCreate"]["Slabs"][0]["type"] = "Beam"; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copying a Json::Value copies the whole tree, so the change leaves the exported document
        // intact for the next case.
        Json::Value document = exported;
        c.change(document);
        // Layers and stories are counted before the attempt, because the fixture project already
        // has some. A refused document must leave both numbers as they were.
        const API_AttributeIndex layers = Sim::GetAttributes().Count(API_LayerID);
        const size_t stories = Sim::GetStories().All().size();
        sections.journal.clear();
        Sim::GetOutput().reports.clear();

        Bim::BimProject project(sections.Set());
        EXPECT_EQ(project.FromJson(document), StatusJsonFormatError);
        EXPECT_TRUE(sections.journal.empty());
        EXPECT_EQ(Sim::GetAttributes().Count(API_LayerID), layers);
        EXPECT_EQ(Sim::GetStories().All().size(), stories);
        if (!c.reportLine.empty()) {
            EXPECT_EQ(ReportTexts(), std::vector<std::string>{c.reportLine});
        }
    }
}

// The type and the id are enough for a wall to modify or delete, while a wall to create needs its
// full description.
TEST_F(BimProjectTest, ElementsToModifyAndDeleteAreReadWithTheirMembersOptional) {
    Json::Value wall = exported["ElementsToCreate"]["Walls"][0];
    Json::Value bare(Json::objectValue);
    bare["type"] = wall["type"];
    bare["bimId"] = wall["bimId"];
    Json::Value document = exported;
    document["ElementsToModify"]["Walls"].append(bare);
    document["ElementsToDelete"]["Walls"].append(bare);
    // A null group is accepted like an empty one.
    document["ElementsToDelete"]["Slabs"] = Json::nullValue;
    Bim::BimProject project(sections.Set());
    ASSERT_EQ(project.FromJson(document), StatusOk);
    EXPECT_EQ(project.GetToModify().walls.GetSize(), 1u);
    EXPECT_EQ(project.GetToDelete().walls.GetSize(), 1u);

    // The same document was accepted a moment ago, so the bare wall among the elements to create
    // is the sole reason for the refusal.
    document["ElementsToCreate"]["Walls"].append(bare);
    Bim::BimProject refused(sections.Set());
    EXPECT_EQ(refused.FromJson(document), StatusJsonFormatError);
}
