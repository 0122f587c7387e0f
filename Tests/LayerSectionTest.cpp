/*
 * Checks how layers are written to JSON and read back, against a simulated host. The writer tests
 * add layer indices to an AttributeHandler and compare the JSON it leads to. The reader tests
 * import parsed JSON and then look at the stored layers, at the handler's mapping from the index
 * in the JSON to the index in the project, and at the log and report lines. The host outlives a
 * single case, so the loops reset it or clear its log and take a new handler, or one case's
 * results would show up in the next. Failures are injected just before the import or export that
 * has to meet them.
 */
#include "Support/AttributeFixture.hpp"
#include "Support/AttributeSeeds.hpp"
#include "Support/TestText.hpp"
#include "SimFaults.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/LayerSection.hpp"

#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace TestSupport;

class LayerSectionTest : public AttributeFixture {
protected:
    // gtest builds a new fixture object for each test, so this starts without mappings. Tests that
    // import more than once make further handlers of their own.
    AttributeHandler handler;
};

TEST_F(LayerSectionTest, LayerOneIsTheFixedEntryAndOthersComeFromTheHost) {
    // The arguments are name, flags and priority. Neither this name nor the 50 may show up in the
    // JSON, where layer 1 is written as "ArchiCAD" with priority 1 and a zero id.
    SeedFirstLayer("Whatever the project calls it", 0, 50);
    API_AttributeIndex walls = SeedLayer("Wände", 0, 7);
    // Layer 2 is added before layer 1, and the expected array has them in that order: the output
    // follows the adding, not the index.
    handler.AddLayer(walls);
    handler.AddLayer(1);
    Json::Value layers(Json::arrayValue);
    ASSERT_EQ(LayerSection::GetLayersJSON(handler, layers), StatusOk);
    Json::Value expected = ParseJson(R"([
        {"name": "Wände", "index": 2, "priority": 7},
        {"name": "ArchiCAD", "index": 1, "priority": 1, "archicadId": "00000000-0000-0000-0000-000000000000"}])");
    // The id comes from the stored record, so it can't be spelled out in the literal above.
    expected[0]["archicadId"] =
        APIGuidToString(Stored(API_LayerID, walls).record.header.guid).ToCStr(CC_UTF8).Str();
    EXPECT_EQ(layers, expected);
    // Log lines are UTF-8; the helper reads them back in the system code page.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Info: Layer export success: 'W\xE4nde' #2",
                                                    "Info: Layer export success: 'ArchiCAD' #1"}));
}

TEST_F(LayerSectionTest, TheFixedEntryComesBackToLayerOneWhateverItIsCalled) {
    // Flags 0x0003 are the two bits an import clears; the priority 50 differs from the entry's 1,
    // to show below that it is not overwritten.
    SeedFirstLayer("Whatever the project calls it", 0x0003, 50);
    Json::Value section = ParseJson(
        R"([{"name": "ArchiCAD", "index": 1, "priority": 1, "archicadId": "00000000-0000-0000-0000-000000000000"}])");
    ASSERT_EQ(LayerSection::ImportLayers(handler, section), StatusOk);
    EXPECT_EQ(AttributeCount(API_LayerID), 1) << "no second layer";
    EXPECT_EQ(handler.GetLayerIndex(1), 1);
    EXPECT_EQ(Stored(API_LayerID, 1).record.header.flags, 0)
        << "it loses the two bits like any existing layer";
    EXPECT_EQ(Stored(API_LayerID, 1).record.layer.conClassId, 50);
    // A layer called so at another index is another layer: found by its name.
    API_AttributeIndex named = SeedLayer("ArchiCAD");
    // A new handler, because the first one already holds a mapping from the import above.
    AttributeHandler other;
    ASSERT_EQ(
        LayerSection::ImportLayers(other, ParseJson(R"([{"name": "ArchiCAD", "index": 4, "priority": 1}])")),
        StatusOk);
    EXPECT_EQ(other.GetLayerIndex(4), named);
}

TEST_F(LayerSectionTest, AnUnreadableLayerStopsTheWriterWithoutALineOfItsOwn) {
    SeedLayer("First");
    handler.AddLayer(SeedLayer("A"));
    // Set after the seeding, so that the failure falls on the writer's own read. The caller learns
    // of it by the status alone, as the log stays empty.
    Sim::FailNext("ACAPI_Attribute_Get", APIERR_GENERAL);
    Json::Value layers(Json::arrayValue);
    EXPECT_EQ(LayerSection::GetLayersJSON(handler, layers), StatusAttributeError);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(LayerSectionTest, ExistingLayersLoseTheTwoFlagBitsNewOnesGetThePriority) {
    // 0x0103 must become 0x0100: the two low bits go and the other flag stays. "None" has only the
    // flag that stays.
    API_AttributeIndex both = SeedLayer("Both", 0x0003 | 0x0100, 9);
    API_AttributeIndex none = SeedLayer("None", 0x0100, 4);
    // The first two names exist and are matched by name, though their indices 11 and 12 are not
    // those of the project. 70000 does not fit 16 bits: 70000 - 65536 = 4464.
    Json::Value section = ParseJson(R"([
        {"name": "Both", "index": 11, "priority": 1},
        {"name": "None", "index": 12, "priority": 1},
        {"name": "Fresh", "index": 70000, "priority": 33, "archicadId": "12345678-1234-1234-1234-123456789012"}])");
    ASSERT_EQ(LayerSection::ImportLayers(handler, section), StatusOk);
    EXPECT_EQ(Stored(API_LayerID, both).record.header.flags, 0x0100);
    EXPECT_EQ(Stored(API_LayerID, both).record.layer.conClassId, 9) << "the priority stays";
    EXPECT_EQ(Stored(API_LayerID, none).record.header.flags, 0x0100);
    API_AttributeIndex fresh = Sim::GetAttributes().FindByName(API_LayerID, "Fresh");
    ASSERT_NE(fresh, 0);
    EXPECT_EQ(Stored(API_LayerID, fresh).record.layer.conClassId, 33);
    // The id in the JSON is accepted but does not become the guid of the new layer.
    EXPECT_NE(Stored(API_LayerID, fresh).record.header.guid,
              APIGuidFromString("12345678-1234-1234-1234-123456789012"));
    EXPECT_EQ(handler.GetLayerIndex(11), both);
    EXPECT_EQ(handler.GetLayerIndex(12), none);
    EXPECT_EQ(handler.GetLayerIndex(4464), fresh) << "index 70000 is read as 16 bits";
    // The two calls are for "Both" and "None"; "Fresh" is made anew and needs no write back.
    EXPECT_EQ(Sim::CallCount("ACAPI_Attribute_Modify"), 2) << "written back also when no bit was set";
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Info: Layer is modified: 'Both' #11 -> " + std::to_string(both),
                              "Info: Layer is modified: 'None' #12 -> " + std::to_string(none),
                              "Info: Layer import success: 'Fresh' #4464 -> " + std::to_string(fresh),
                          }));
}

TEST_F(LayerSectionTest, SectionAndEntryCases) {
    // Entries are imported one after the other and nothing is rolled back: in the last case "A" is
    // already made when the bad id of "B" stops the import, hence 2 layers. An object in place of
    // the array fails by status only, without a report line.
    struct Case {
        const char* section;
        StatusCode status;
        const char* report; // part of the one report line; "" none
        int layers;         // in the project, its own layer 1 included
    } cases[] = {
        {"null", StatusOk, "", 1},
        {"[]", StatusOk, "", 1},
        {R"([{"name": "ArchiCAD", "index": 1, "priority": 1, "archicadId": "00000000-0000-0000-0000-000000000000"}])",
         StatusOk, "", 1},
        {R"({"name": "A"})", StatusJsonFormatError, "", 1},
        {R"(["A"])", StatusJsonFormatError, "Error: Layer is not a json object.", 1},
        {R"([{"name": "A", "index": 2}])", StatusJsonFormatError, "priority parameter", 1},
        {R"([{"name": "A", "priority": 2}])", StatusJsonFormatError, "index parameter", 1},
        {R"([{"index": 2, "priority": 2}])", StatusJsonFormatError, "name parameter", 1},
        {R"([{"name": "A", "index": 2, "priority": 2}, {"name": "B", "index": 3, "priority": 2, "archicadId": "x"}])",
         StatusJsonFormatError, "archicadId parameter", 2},
    };
    for (const Case& c : cases) {
        // Brings back a project with just its own layer 1. The counts of report lines below also
        // rely on it to drop those of the case before.
        Sim::Host::Reset();
        AttributeHandler fresh;
        EXPECT_EQ(LayerSection::ImportLayers(fresh, ParseJson(c.section)), c.status) << c.section;
        std::vector<std::string> reports = ReportLines();
        if (*c.report == '\0') {
            EXPECT_TRUE(reports.empty()) << c.section;
        } else {
            // An assertion, not an expectation, since the next line reads the first element.
            ASSERT_EQ(reports.size(), 1u) << c.section;
            EXPECT_NE(reports[0].find(c.report), std::string::npos) << c.section << ": " << reports[0];
        }
        EXPECT_EQ(AttributeCount(API_LayerID), c.layers) << c.section;
    }
}

TEST_F(LayerSectionTest, TheFixedEntryNeverTakesAnotherLayersPlace) {
    // A sender's "Wände" (2) and its layer 1, into a project that has only its own layer 1.
    Json::Value section = ParseJson(R"([
        {"name": "Wände", "index": 2, "priority": 5, "archicadId": "12345678-1234-1234-1234-123456789012"},
        {"name": "ArchiCAD", "index": 1, "priority": 1, "archicadId": "00000000-0000-0000-0000-000000000000"}])");
    ASSERT_EQ(LayerSection::ImportLayers(handler, section), StatusOk);
    const API_AttributeIndex walls =
        Sim::GetAttributes().FindByName(API_LayerID, GS::UniString(u"W\u00e4nde"));
    // FindByName gives 0 for a name that is not there.
    ASSERT_NE(walls, 0);
    EXPECT_NE(walls, 1) << "the first imported layer is a layer of its own";
    EXPECT_EQ(handler.GetLayerIndex(2), walls);
    EXPECT_EQ(handler.GetLayerIndex(1), 1);
    EXPECT_EQ(Sim::GetAttributes().Find(API_LayerID, 1)->name, GS::UniString("ArchiCAD Layer"))
        << "layer 1 keeps its name";
    EXPECT_EQ(Sim::GetAttributes().FindByName(API_LayerID, "ArchiCAD"), 0)
        << "and no layer takes the fixed name";
    EXPECT_EQ(LogLines().back(), "Info: Layer is modified: 'ArchiCAD' #1 -> 1");

    // Layer 1 that cannot be read is a failure, never a reason to make a layer of the fixed name.
    for (GSErrCode injected : {APIERR_GENERAL, APIERR_DELETED}) {
        // The log still holds the lines of the import above, and the comparison below is with the
        // whole log.
        ClearLog();
        AttributeHandler fresh;
        Sim::FailNext("ACAPI_Attribute_Get", injected);
        EXPECT_EQ(LayerSection::ImportLayers(
                      fresh, ParseJson(R"([{"name": "ArchiCAD", "index": 1, "priority": 1}])")),
                  StatusAttributeError);
        EXPECT_EQ(LogLines(), std::vector<std::string>{
                                  std::string("Error: ACAPI_Attribute_Get: ") +
                                  (injected == APIERR_GENERAL ? "APIERR_GENERAL" : "APIERR_DELETED")});
        // GetLayerIndex would prove nothing here: it gives 1 for an index without a mapping as
        // well, which is also the right answer for a mapped layer 1. So the map itself is asked.
        EXPECT_FALSE(fresh.Map(AttributeKind::Layer).ContainsKey(1)) << "no mapping";
    }
    EXPECT_EQ(AttributeCount(API_LayerID), 2);
    // The count runs over the whole test, so it also shows that neither failed import tried to
    // make a layer.
    EXPECT_EQ(Sim::CallCount("ACAPI_Attribute_Create"), 1) << "the one for \"Wände\"";
}

TEST_F(LayerSectionTest, NamesAreBoundedByTheHostsCharactersAndHoldNoNul) {
    struct Case {
        std::string name;
        StatusCode status;
        const char* report; // part of the one report line; nullptr none
    } cases[] = {
        // 255 characters of two bytes each: what the host holds.
        {[] {
             std::string name;
             for (int i = 0; i < 255; ++i)
                 name += "\xC3\xA4";
             return name;
         }(),
         StatusOk, nullptr},
        {std::string(255, 'a'), StatusOk, nullptr},
        {std::string(256, 'a'), StatusJsonFormatError, "name parameter in json object is too long"},
        {std::string(254, 'a') + "\xF0\x9F\x98\x80", StatusJsonFormatError,
         "name parameter in json object is too long"},
        {std::string(2000, 'a'), StatusJsonFormatError, "name parameter in json object is too long"},
        {std::string("A\0x", 3), StatusJsonFormatError, "name parameter in json object holds a NUL"},
    };
    for (const Case& c : cases) {
        Sim::Host::Reset();
        ClearLog();
        AttributeHandler fresh;
        Json::Value entry = ParseJson(R"({"index": 2, "priority": 2})");
        // Set as a std::string, which carries its length, so the name with a NUL arrives with its
        // 3 bytes.
        entry["name"] = c.name;
        EXPECT_EQ(LayerSection::ImportLayer(fresh, entry), c.status) << c.name.size();
        if (c.report == nullptr) {
            EXPECT_TRUE(ReportLines().empty()) << c.name.size();
            // A name not found gives 0 and a missing mapping gives 1, so the two can't agree by
            // both having failed.
            EXPECT_EQ(Sim::GetAttributes().FindByName(API_LayerID, GS::UniString(c.name.c_str(), CC_UTF8)),
                      fresh.GetLayerIndex(2));
            EXPECT_EQ(AttributeCount(API_LayerID), 2);
        } else {
            ASSERT_EQ(ReportLines().size(), 1u) << c.name.size();
            EXPECT_NE(ReportLines()[0].find(c.report), std::string::npos) << ReportLines()[0];
            EXPECT_EQ(AttributeCount(API_LayerID), 1) << "the project's own layer 1 alone";
            EXPECT_TRUE(LogLines().empty());
        }
    }
}

TEST_F(LayerSectionTest, ASectionLongerThanSixteenBitsIsReadToItsEnd) {
    API_AttributeIndex shared = SeedLayer("Shared");
    Json::Value entry = ParseJson(R"({"name": "Shared", "priority": 1})");
    Json::Value section(Json::arrayValue);
    // The indices run from 0 to 65536 and the bad entry follows at position 65537. A 16-bit loop
    // counter would wrap to 0 before it got there. Indices 0 and 65536 are the same in 16 bits, so
    // a repeated index must not stop the import either.
    for (int i = 0; i < 65537; ++i) {
        entry["index"] = i;
        section.append(entry);
    }
    section.append(Json::Value("the end"));
    EXPECT_EQ(LayerSection::ImportLayers(handler, section), StatusJsonFormatError)
        << "the last entry is reached";
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"Error: Layer is not a json object."});
    // 65535 as a signed 16-bit number is -1.
    EXPECT_EQ(handler.GetLayerIndex(-1), shared) << "65535 read as 16 bits";
    EXPECT_EQ(handler.GetLayerIndex(12345), shared);
    // Layer 1 and "Shared": the 65537 entries find the same layer by name and make none.
    EXPECT_EQ(AttributeCount(API_LayerID), 2);
}

TEST_F(LayerSectionTest, HostFailures) {
    SeedLayer("Old");
    struct Case {
        const char* call;
        const char* name;
        const char* line;
    } cases[] = {
        {"ACAPI_Attribute_Search", "Old", "Error: ACAPI_Attribute_Search: #APIERR_GENERAL"},
        {"ACAPI_Attribute_Get", "Old", "Error: ACAPI_Attribute_Get: APIERR_GENERAL"},
        {"ACAPI_Attribute_Modify", "Old", "Error: ACAPI_Attribute_Modify: #APIERR_GENERAL"},
        {"ACAPI_Attribute_Create", "New", "Error: ACAPI_Attribute_Create: APIERR_GENERAL"},
    };
    for (const Case& c : cases) {
        ClearLog();
        AttributeHandler fresh;
        Sim::FailNext(c.call, APIERR_GENERAL);
        Json::Value entry = ParseJson(R"({"index": 2, "priority": 2})");
        entry["name"] = c.name;
        EXPECT_EQ(LayerSection::ImportLayer(fresh, entry), StatusAttributeError) << c.call;
        EXPECT_EQ(LogLines(), std::vector<std::string>{c.line});
        // 1 is what the handler answers for an index it has no mapping for.
        EXPECT_EQ(fresh.GetLayerIndex(2), 1) << "no mapping";
    }
    // The host is not reset between the cases, so this one count covers the four failures.
    EXPECT_EQ(AttributeCount(API_LayerID), 2) << "layer 1 and the old one";
}

} // namespace
