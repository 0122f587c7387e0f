/*
 * Checks how building materials are read from JSON into host attributes and written back out. An
 * `AttributeHandler` held by the fixture links both directions: it knows the pen colours, maps
 * received fill and surface indexes to those of the project, and records which index each imported
 * material got. Mappings therefore have to be added before an import, and results are looked up
 * through the handler afterwards. Failures are checked by status, by report or log text, and by
 * the number of attributes left in the project.
 */
#include "Support/AttributeFixture.hpp"
#include "Support/AttributeSeeds.hpp"
#include "Support/TestText.hpp"
#include "SimFaults.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/BuildingMaterialSection.hpp"

#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace TestSupport;

// A complete entry that tests alter in parsed copies. Its index 8, fill 9 and surface 4 are
// numbers of the sender and mean nothing in the project until the handler maps them.
const char* const FullMaterial = R"({"index": 8, "Name": "Concrete", "ID": "C-30", "Manufacturer": "Müller",
    "Description": "cast", "ConnectionPriority": 15, "CutPatternID": 9,
    "CutPatternPenColor": {"Red": 0, "Green": 0, "Blue": 0, "Type": "NORMAL"},
    "CutPatternBackgroundColor": {"Type": "TRANSPARENT"},
    "CutPatternOrientation": "ELEMENTORIGIN", "SurfaceIndex": 4,
    "ThermalConductivity": 1.5, "Density": 2400, "HeatCapacity": 880, "EmbodiedEnergy": 1.1,
    "EmbodiedCarbon": 0.2})";

// Starts each test with two pens, black as 1 and a light grey as 2, and a handler without
// mappings.
class BuildingMaterialSectionTest : public AttributeFixture {
protected:
    void SetUp() override {
        AttributeFixture::SetUp();
        SetPens({{1, 0, 0, 0}, {2, 250, 250, 250}});
        // Comes after `SetPens`, because the handler has to load the colours the reader and the
        // writer will look up.
        ASSERT_EQ(handler.LoadPenColors(), StatusOk);
    }
    AttributeHandler handler;
};

// Follows one entry into the stored record: fill 9 becomes 31, surface 4 becomes 5, the black cut
// pen is matched to pen 1 and the transparent background to pen 0. Having a surface also turns on
// `showUncutLines`.
TEST_F(BuildingMaterialSectionTest, ReaderMapsFillSurfacePensOrientationAndKeepsTextsUtf8) {
    handler.AddMapping(AttributeKind::Fill, 9, 31);
    handler.AddMapping(AttributeKind::Surface, 4, 5);
    ASSERT_EQ(BuildingMaterialSection::ImportBuildingMaterial(handler, ParseJson(FullMaterial)), StatusOk);
    // The material is stored under a new index, so the received 8 has to be translated first; the
    // log line shows it as "#8 -> 1".
    const Sim::StoredAttribute& stored = Stored(API_BuildingMaterialID, handler.GetBuildingMaterialIndex(8));
    const API_BuildingMaterialType& material = stored.record.buildingMaterial;
    EXPECT_EQ(material.cutFill, 31);
    EXPECT_EQ(material.cutSurface, 5);
    EXPECT_TRUE(material.showUncutLines);
    EXPECT_EQ(material.cutFillPen, 1);
    EXPECT_EQ(material.cutFillBackgroundPen, 0);
    EXPECT_EQ(material.cutFillOrientation, 1);
    EXPECT_EQ(material.connPriority, 15);
    EXPECT_EQ(material.density, 2400.0);
    EXPECT_EQ(material.embodiedCarbon, 0.2);
    // The two UTF-8 bytes of the umlaut must arrive as one character.
    EXPECT_EQ(stored.manufacturer, GS::UniString(u"M\u00fcller"));
    EXPECT_EQ(stored.id, GS::UniString("C-30"));
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"Info: Building Material import success: 'Concrete' #8 -> 1"});
}

// Every field a received building material brings comes back from the
// writer, but for the renumbered index, fill and surface: a field left out of
// either direction shows here.
TEST_F(BuildingMaterialSectionTest, EveryFieldComesBackThroughTheReaderAndTheWriter) {
    // A copy adjusted until it matches what the writer produces, so that the comparison below can
    // be exact.
    Json::Value received = ParseJson(FullMaterial);
    // The writer gives a transparent background white colour components, which the shared entry
    // does not have.
    received["CutPatternBackgroundColor"] =
        ParseJson(R"({"Red": 255, "Green": 255, "Blue": 255, "Type": "TRANSPARENT"})");
    // Reals the writer gives back as the same JSON kind.
    received["Density"] = 2400.5;
    // A whole number such as 880 is parsed as an integer and would not equal the real that is
    // written, hence the fraction.
    received["HeatCapacity"] = 880.5;
    handler.AddMapping(AttributeKind::Fill, 9, 31);
    handler.AddMapping(AttributeKind::Surface, 4, 5);
    ASSERT_EQ(BuildingMaterialSection::ImportBuildingMaterial(handler, received), StatusOk);
    const Json::Value written =
        WrittenEntry(AttributeKind::BuildingMaterial, handler.GetBuildingMaterialIndex(8),
                     BuildingMaterialSection::GetBuildingMaterialsJSON);
    // These two are renumbered by the mappings, so they are checked by value here and left out of
    // the general comparison along with the index.
    EXPECT_EQ(written["CutPatternID"], 31);
    EXPECT_EQ(written["SurfaceIndex"], 5);
    ExpectWrittenBack(written, received, {"index", "CutPatternID", "SurfaceIndex"});
}

// Values without a match fall back instead of failing the import. An orientation that isn't known,
// which includes the empty text and "fittoskin" in lower case, is stored as 0, the same as
// PROJECTORIGIN.
TEST_F(BuildingMaterialSectionTest, OrientationSurfaceSwitchAndFillFallBack) {
    struct Case {
        const char* orientation;
        Int32 stored;
        int oldSurface; // 4 maps to 5, 6 maps to 0, others unmapped
        Int16 surface;
        // True just where the mapped surface is not 0. Surface 7 has no mapping and surface 6 is
        // mapped to 0, so both leave it off.
        bool surfaceSwitch;
        int oldFill; // 9 maps to 31, others to the empty fill 32
        Int16 fill;
    } cases[] = {
        {"ELEMENTORIGIN", 1, 4, 5, true, 9, 31},  {"FITTOSKIN", 2, 7, 0, false, 10, 32},
        {"PROJECTORIGIN", 0, 6, 0, false, 9, 31}, {"", 0, 4, 5, true, -1, 32},
        {"fittoskin", 0, 4, 5, true, 9, 31},
    };
    handler.AddMapping(AttributeKind::Fill, 9, 31);
    // The mapping of -1 supplies the empty fill, which also serves a fill that has no mapping: 10
    // ends up as 32.
    handler.AddMapping(AttributeKind::Fill, -1, 32);
    handler.AddMapping(AttributeKind::Surface, 4, 5);
    handler.AddMapping(AttributeKind::Surface, 6, 0);
    // Each entry needs an index of its own, because a repeated one would keep its first mapping
    // and lead the lookup back to an earlier material.
    int oldIndex = 100;
    for (const Case& c : cases) {
        Json::Value entry = ParseJson(FullMaterial);
        // A name already in the project would give back the existing material instead of creating
        // one with this case's values.
        entry["Name"] = c.orientation + std::string(" material");
        entry["index"] = ++oldIndex;
        entry["CutPatternOrientation"] = c.orientation;
        entry["SurfaceIndex"] = c.oldSurface;
        entry["CutPatternID"] = c.oldFill;
        ASSERT_EQ(BuildingMaterialSection::ImportBuildingMaterial(handler, entry), StatusOk) << c.orientation;
        const API_BuildingMaterialType& material =
            Stored(API_BuildingMaterialID, handler.GetBuildingMaterialIndex(oldIndex))
                .record.buildingMaterial;
        EXPECT_EQ(material.cutFillOrientation, c.stored) << c.orientation;
        EXPECT_EQ(material.cutSurface, c.surface) << c.orientation;
        EXPECT_EQ(material.showUncutLines, c.surfaceSwitch) << c.orientation;
        EXPECT_EQ(material.cutFill, c.fill) << c.orientation;
    }
}

// A missing or malformed member refuses the entry with one report that names the member. Texts are
// limited by bytes: a description of 255 passes, one of 256 does not.
TEST_F(BuildingMaterialSectionTest, ReaderCases) {
    struct Case {
        const char* what;
        // Member taken out of the entry, or null when the case sets one instead.
        const char* remove;
        const char* key; // member set to `value`
        Json::Value value;
        StatusCode status;
        // A part of the expected report, not the full line; null for the case that succeeds.
        const char* report;
    } cases[] = {
        {"no index: read last", "index", nullptr, Json::Value(), StatusJsonFormatError, "index parameter"},
        {"no pen colour", "CutPatternPenColor", nullptr, Json::Value(), StatusJsonFormatError,
         "CutPatternPenColor parameter in json is malformed"},
        {"no background colour", "CutPatternBackgroundColor", nullptr, Json::Value(), StatusJsonFormatError,
         "CutPatternBackgroundColor parameter in json is malformed"},
        {"no orientation", "CutPatternOrientation", nullptr, Json::Value(), StatusJsonFormatError,
         "CutPatternOrientation parameter"},
        {"density not a number", nullptr, "Density", Json::Value("heavy"), StatusJsonFormatError,
         "Density parameter"},
        {"ID too long", nullptr, "ID", Json::Value(std::string(256, 'i')), StatusJsonFormatError,
         "ID parameter"},
        {"Manufacturer too long", nullptr, "Manufacturer", Json::Value(std::string(300, 'm')),
         StatusJsonFormatError, "Manufacturer parameter"},
        {"Description of 255 bytes", nullptr, "Description", Json::Value(std::string(255, 'd')), StatusOk,
         nullptr},
        {"Description of 256 bytes", nullptr, "Description", Json::Value(std::string(256, 'd')),
         StatusJsonFormatError, "Description parameter"},
    };
    for (const Case& c : cases) {
        // Cleared so that exactly one report can be demanded of each refused entry.
        Sim::GetOutput().reports.clear();
        Json::Value entry = ParseJson(FullMaterial);
        if (c.remove != nullptr)
            entry.removeMember(c.remove);
        if (c.key != nullptr)
            entry[c.key] = c.value;
        // Taken before the import to show that a refused entry leaves no attribute behind, even
        // when the fault is found late, as with the index that is read last.
        const int before = AttributeCount(API_BuildingMaterialID);
        EXPECT_EQ(BuildingMaterialSection::ImportBuildingMaterial(handler, entry), c.status) << c.what;
        if (c.status != StatusOk) {
            ASSERT_EQ(ReportLines().size(), 1u) << c.what;
            EXPECT_NE(ReportLines()[0].find(c.report), std::string::npos)
                << c.what << ": " << ReportLines()[0];
            EXPECT_EQ(AttributeCount(API_BuildingMaterialID), before) << c.what;
        }
    }
    // Faults of the section itself: an object where an array is expected, and an array whose
    // element is no object.
    EXPECT_EQ(BuildingMaterialSection::ImportBuildingMaterials(handler, ParseJson("{}")),
              StatusJsonFormatError);
    EXPECT_EQ(ReportLines().back(), "Error: BuildingMaterials section is not an array.");
    EXPECT_EQ(BuildingMaterialSection::ImportBuildingMaterials(handler, ParseJson("[null]")),
              StatusJsonFormatError);
    EXPECT_EQ(ReportLines().back(), "Error: Building Material is not a json object.");
}

// The name decides whether a material exists. The second "Concrete" creates nothing, and its index
// 9 is mapped to the same material 1, with a warning. The third entry is created as 2 because its
// name is new, but its index 8 is already taken, so looking up 8 still gives 1.
TEST_F(BuildingMaterialSectionTest, ASecondEntryOfTheSameNameIsTheExistingOneAndTheFirstIndexStays) {
    Json::Value section(Json::arrayValue);
    section.append(ParseJson(FullMaterial));
    section.append(ParseJson(FullMaterial));
    section[1]["index"] = 9;
    Json::Value third = ParseJson(FullMaterial);
    third["Name"] = "Other";
    section.append(third);
    ASSERT_EQ(BuildingMaterialSection::ImportBuildingMaterials(handler, section), StatusOk);
    EXPECT_EQ(handler.GetBuildingMaterialIndex(8), 1);
    EXPECT_EQ(handler.GetBuildingMaterialIndex(9), 1);
    EXPECT_EQ(AttributeCount(API_BuildingMaterialID), 2);
    EXPECT_EQ(LogLines()[1], "Warning: Building Material is exist: 'Concrete' #9 -> 1");
    EXPECT_EQ(Stored(API_BuildingMaterialID, 2).name, GS::UniString("Other"));
    EXPECT_EQ(handler.GetBuildingMaterialIndex(8), 1) << "the third entry's index 8 keeps the first mapping";
}

// The written entry shows both lookups of pens: the cut pen 2 is written with its colour, while a
// pen that can't be read makes the writer leave the member out and still report success.
TEST_F(BuildingMaterialSectionTest, WriterMarksFillAndSurfaceAndLeavesOutUnreadablePenColours) {
    API_AttributeIndex index = SeedBuildingMaterial("Brick", 6, 3, 2);
    Stored(API_BuildingMaterialID, index).manufacturer = GS::UniString(u"M\u00fcller");
    // A stored orientation of 7 is written as FITTOSKIN.
    Stored(API_BuildingMaterialID, index).record.buildingMaterial.cutFillOrientation = 7;
    Stored(API_BuildingMaterialID, index).record.buildingMaterial.cutFillBackgroundPen = 44;
    handler.AddBuildingMaterial(index);
    Json::Value materials(Json::arrayValue);
    ASSERT_EQ(BuildingMaterialSection::GetBuildingMaterialsJSON(handler, materials), StatusOk);
    ASSERT_EQ(materials.size(), 1u);
    const Json::Value& entry = materials[0];
    EXPECT_EQ(entry["Manufacturer"], "M\xC3\xBCller");
    EXPECT_EQ(entry["ID"], "ID-");
    EXPECT_EQ(entry["CutPatternID"], 6);
    EXPECT_EQ(entry["SurfaceIndex"], 3);
    EXPECT_EQ(entry["ConnectionPriority"], 7);
    EXPECT_EQ(entry["Density"], 1800.0);
    EXPECT_EQ(entry["CutPatternOrientation"], "FITTOSKIN");
    EXPECT_EQ(entry["CutPatternPenColor"],
              ParseJson(R"({"Red": 250, "Green": 250, "Blue": 250, "Type": "NORMAL"})"));
    EXPECT_FALSE(entry.isMember("CutPatternBackgroundColor")) << "pen 44 does not exist";
    // Writing a material marks its fill and surface as used in the handler.
    EXPECT_TRUE(handler.Used(AttributeKind::Fill).Contains(6));
    EXPECT_TRUE(handler.Used(AttributeKind::Surface).Contains(3));
    EXPECT_EQ(LogLines().back(), "Info: Building Material export success: 'Brick' #1");

    // The same material once more, with its read failing. The cleared log lets the single error
    // line be compared whole.
    ClearLog();
    Sim::FailNext("ACAPI_Attribute_Get", APIERR_GENERAL);
    Json::Value failed(Json::arrayValue);
    EXPECT_EQ(BuildingMaterialSection::GetBuildingMaterialsJSON(handler, failed), StatusAttributeError);
    EXPECT_EQ(LogLines(), std::vector<std::string>{
                              "Error: ACAPI_Attribute_Get: 'GetBuildingMaterialsJSON' #1 #APIERR_GENERAL"});
}

// A creation the host refuses must leave no mapping, so the lookup of index 8 gives 0, the answer
// for an index that was never imported.
TEST_F(BuildingMaterialSectionTest, ARefusedCreationIsAnAttributeError) {
    Sim::FailNext("ACAPI_Attribute_Create", APIERR_GENERAL);
    EXPECT_EQ(BuildingMaterialSection::ImportBuildingMaterial(handler, ParseJson(FullMaterial)),
              StatusAttributeError);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Error: ACAPI_Attribute_Create: APIERR_GENERAL"});
    EXPECT_EQ(handler.GetBuildingMaterialIndex(8), 0);
}

} // namespace
