/*
 * Exercises AttributeHandler against a simulated host: the pen table and colour matching, the
 * index maps and used-index sets, and the order in which import and export run their sections.
 * Tests seed pens or attributes, inject a host failure where needed, call the handler, then
 * compare status, output values, report lines and log lines. The driver tests plug in
 * RecordingSections, whose journal shows which sections ran and in what order. Import goes from
 * fills up to layers, and export goes the opposite way, so that a section can mark what a later
 * one must write. Loops over cases reset the host or clear its output, because that state is
 * shared between cases.
 */
#include "Support/AttributeFixture.hpp"
#include "Support/SurfaceImport.hpp"
#include "SimAttributes.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Core/CommandLog.hpp"

#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using TestSupport::AttributeFixture;
using TestSupport::PenColor;
using TestSupport::RecordingSections;

using Index = AttributeHandler::Index;

const char* const MalformedColor =
    "Error: %s parameter in json is malformed, it should be an object with RGB codes.";

// Builds the expected report by putting the key in place of the placeholder. The template must
// contain "%s": otherwise find gives npos and replace throws std::out_of_range.
std::string MalformedColorLine(const char* key) {
    std::string line = MalformedColor;
    line.replace(line.find("%s"), 2, key);
    return line;
}

// The empty subclass gives these tests a suite name of their own while they keep the helpers of
// the fixture.
class PenRules : public AttributeFixture {};

// The search goes through the pens in table order and ends early at a pen nearer than 8. In the
// first case pen 1 is 5 away in blue, so it wins although pen 2 matches exactly. If no pen is that
// near, the smallest distance counts and a tie keeps the earlier pen: pens 3 and 4 both differ
// from (5, 15, 10) by 5 in red and 5 in green, so 3 is returned.
TEST_F(PenRules, NearestPenTakesTheFirstNearEnoughPenOrTheFirstOfTheClosest) {
    struct Case {
        const char* what;
        std::vector<PenColor> pens;
        short red, green, blue;
        short pen;
    } cases[] = {
        {"below 8 stops at the first such pen", {{1, 0, 0, 5}, {2, 0, 0, 0}}, 0, 0, 0, 1},
        {"equal distances: the one visited first", {{3, 10, 10, 10}, {4, 0, 20, 10}}, 5, 15, 10, 3},
        {"a strictly closer later pen wins",
         {{1, 200, 200, 200}, {2, 60, 60, 60}, {3, 55, 50, 50}},
         50,
         50,
         40,
         3},
        {"distance 8 does not stop the search", {{1, 8, 0, 0}, {2, 0, 0, 7}}, 0, 0, 0, 2},
        {"an empty table gives pen 0", {}, 10, 20, 30, 0},
        {"exact colour", {{7, 255, 0, 0}, {8, 0, 255, 0}}, 0, 255, 0, 8},
    };
    for (const Case& c : cases) {
        // The reset comes before SetPens, so that pens of the previous case cannot take part in
        // the match.
        Sim::Host::Reset();
        SetPens(c.pens);
        AttributeHandler handler;
        ASSERT_EQ(handler.LoadPenColors(), StatusOk) << c.what;
        // No case expects -5, so a call that returned StatusOk without setting the pen would be
        // noticed. That matters for the empty table, where 0 has to be written.
        short pen = -5;
        EXPECT_EQ(handler.FindNearestPen(c.red, c.green, c.blue, pen), StatusOk) << c.what;
        EXPECT_EQ(pen, c.pen) << c.what;
    }
}

// The host holds channels as fractions and the table holds whole numbers from 0 to 255. A half
// becomes 0.5 * 255 = 127.5, which is cut to 127 and not rounded to 128.
TEST_F(PenRules, LoadingTruncatesChannelsAndSkipsDeletedPens) {
    SetPens({{2, 1, 2, 3}, {3, 4, 5, 6}});
    Sim::GetAttributes().SetPen(1, 0.5, 1.0, 0.0);
    // Deleting the middle pen leaves a gap in the numbering. The load has to step over it and
    // still reach pen 3, so the table ends with pens 1 and 3.
    Sim::GetAttributes().Delete(API_PenID, 2);
    AttributeHandler handler;
    ASSERT_EQ(handler.LoadPenColors(), StatusOk);
    const auto& pens = handler.PenColors();
    ASSERT_EQ(pens.GetSize(), 2u);
    EXPECT_FALSE(pens.ContainsKey(2));
    EXPECT_EQ(pens.Get(1).red, 127);
    EXPECT_EQ(pens.Get(1).green, 255);
    EXPECT_EQ(pens.Get(1).blue, 0);
    EXPECT_EQ(pens.Get(3).blue, 6);
    // A deleted pen is a normal state of the table, so skipping it leaves no report, unlike a pen
    // that cannot be read.
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PenRules, AnUnreadablePenStopsTheLoadWithAttributeError) {
    SetPens({{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}});
    // The injected error hits the second read. Pen 1 is already in the table by then and pen 3 is
    // never reached, which gives the size of 1 expected below.
    Sim::FailNext("ACAPI_Attribute_Get", APIERR_GENERAL, 1, 1);
    AttributeHandler handler;
    EXPECT_EQ(handler.LoadPenColors(), StatusAttributeError);
    EXPECT_EQ(handler.PenColors().GetSize(), 1u) << "the pens read so far stay";
    EXPECT_EQ(Reports(), std::vector<std::string>{"Error: Pen Color Attribute is not accessable."});
}

// A failed count must not pass for a count of zero: the load would then succeed with an empty
// table and colours would silently map to pen 0. The host error goes to the log, while the
// user-facing report is the same as for an unreadable pen.
TEST_F(PenRules, AFailedPenCountIsAnAttributeErrorNotAnEmptyTable) {
    SetPens({{1, 1, 1, 1}});
    Sim::FailNext("ACAPI_Attribute_GetNum", APIERR_GENERAL);
    AttributeHandler handler;
    EXPECT_EQ(handler.LoadPenColors(), StatusAttributeError);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Error: ACAPI_Attribute_GetNum: APIERR_GENERAL"});
    EXPECT_EQ(Reports(), std::vector<std::string>{"Error: Pen Color Attribute is not accessable."});
}

TEST_F(PenRules, ReadColorToPenFollowsTheTypeAndRefusesOutOfRangeChannels) {
    SetPens({{1, 0, 0, 0}, {2, 250, 250, 250}, {3, 200, 0, 0}});
    // The two special types match in exact upper case and need no channels. Other types, even a
    // number or lower-case "transparent", fall through to the RGB members: (199, 2, 0) is nearest
    // to pen 3 at (200, 0, 0). A fraction such as 255.9 is accepted, but 256 and -1 are refused.
    // The report names the channel if that is missing or not a number, and the colour key if the
    // object or a range is wrong.
    struct Case {
        const char* json;
        StatusCode status;
        short pen; // -7: untouched
        const char* report;
    } cases[] = {
        {R"({"c": {"Type": "TRANSPARENT"}})", StatusOk, 0, nullptr},
        {R"({"c": {"Type": "WINDOWBACKGROUND"}})", StatusOk, -1, nullptr},
        {R"({"c": {"Type": "transparent", "Red": 199, "Green": 2, "Blue": 0}})", StatusOk, 3, nullptr},
        {R"({"c": {"Type": "transparent"}})", StatusJsonFormatError, -7, "Red"},
        {R"({"c": {"Red": 255, "Green": 255, "Blue": 255}})", StatusOk, 2, nullptr},
        {R"({"c": {"Type": 5, "Red": 0, "Green": 1, "Blue": 0}})", StatusOk, 1, nullptr},
        {R"({"c": {"Type": "NORMAL", "Red": 255.9, "Green": 250, "Blue": 250}})", StatusOk, 2, nullptr},
        {R"({"d": {}})", StatusJsonFormatError, -7, "c"},
        {R"({"c": [1, 2, 3]})", StatusJsonFormatError, -7, "c"},
        {R"([1, 2])", StatusJsonFormatError, -7, "c"},
        {R"({"c": {"Red": 1, "Green": "2", "Blue": 3}})", StatusJsonFormatError, -7, "Green"},
        {R"({"c": {"Red": 256, "Green": 0, "Blue": 0}})", StatusJsonFormatError, -7, "c"},
        {R"({"c": {"Red": 0, "Green": -1, "Blue": 0}})", StatusJsonFormatError, -7, "c"},
        {R"({"c": {"Red": 0, "Green": 0, "Blue": 70000}})", StatusJsonFormatError, -7, "c"},
    };
    AttributeHandler handler;
    ASSERT_EQ(handler.LoadPenColors(), StatusOk);
    for (const Case& c : cases) {
        // Reports pile up in the simulated output, and the checks below compare the whole list, so
        // each case has to start with none.
        Sim::GetOutput().reports.clear();
        // 0 and -1 are both valid results here, so -7 stands for a pen that was not written. On
        // failure the caller's variable has to keep its old value.
        short pen = -7;
        EXPECT_EQ(handler.ReadColorToPen(ParseJson(c.json), "c", pen), c.status) << c.json;
        EXPECT_EQ(pen, c.pen) << c.json;
        std::vector<std::string> reports = Reports();
        // Three kinds of expectation: nullptr means silence, "c" means exactly the
        // malformed-colour line for that key, and another string is a channel name that must occur
        // in the one report.
        if (c.report == nullptr) {
            EXPECT_TRUE(reports.empty()) << c.json;
        } else if (std::string(c.report) == "c") {
            EXPECT_EQ(reports, std::vector<std::string>{MalformedColorLine("c")}) << c.json;
        } else {
            ASSERT_EQ(reports.size(), 1u) << c.json;
            EXPECT_NE(reports[0].find(c.report), std::string::npos) << c.json << ": " << reports[0];
        }
    }
    // JSON text has no notation for infinity, so the value is put into the parsed object directly.
    // Without a finite range check, converting it to an integer type would be undefined behaviour.
    Json::Value infinite = ParseJson(R"({"c": {"Red": 0, "Green": 0, "Blue": 0}})");
    infinite["c"]["Red"] = std::numeric_limits<double>::infinity();
    short pen = -7;
    EXPECT_EQ(handler.ReadColorToPen(infinite, "c", pen), StatusJsonFormatError);
    EXPECT_EQ(pen, -7);
}

TEST_F(PenRules, PenColorJsonOfTheTwoSpecialPensNeedsNoHost) {
    AttributeHandler handler;
    Json::Value transparent, background;
    EXPECT_EQ(handler.GetPenColorJSON(0, transparent), StatusOk);
    // 65535 is -1 held in an unsigned 16-bit number, the same pen that ReadColorToPen gives for
    // "WINDOWBACKGROUND".
    EXPECT_EQ(handler.GetPenColorJSON(65535, background), StatusOk);
    EXPECT_EQ(transparent, ParseJson(R"({"Red": 255, "Green": 255, "Blue": 255, "Type": "TRANSPARENT"})"));
    EXPECT_EQ(background,
              ParseJson(R"({"Red": 255, "Green": 255, "Blue": 255, "Type": "WINDOWBACKGROUND"})"));
    // No pens were seeded and none may be asked for: both special pens are answered from fixed
    // values.
    EXPECT_EQ(Sim::CallCount("ACAPI_Attribute_Get"), 0);
}

TEST_F(PenRules, PenColorJsonOfARealPenAndItsFailures) {
    SetPens({{5, 10, 20, 30}});
    // Pen 6 is made and then deleted so that the host answers APIERR_DELETED for it. A number
    // never used gives APIERR_BADINDEX instead, as pen 40000 shows.
    Sim::GetAttributes().SetPen(6, 0.0, 0.0, 0.0);
    Sim::GetAttributes().Delete(API_PenID, 6);
    AttributeHandler handler;
    Json::Value color;
    EXPECT_EQ(handler.GetPenColorJSON(5, color), StatusOk);
    EXPECT_EQ(color, ParseJson(R"({"Red": 10, "Green": 20, "Blue": 30, "Type": "NORMAL"})"));

    // The pen number is logged as a signed 16-bit value, so 40000 appears as 40000 - 65536 =
    // -25536. The first case fails through the injected error, the other two through the state of
    // the host.
    struct Case {
        unsigned short pen;
        GSErrCode injected;
        const char* line;
    } cases[] = {
        {5, APIERR_GENERAL, "Error: ACAPI_Attribute_Get: 'GetPenColorJSON' #5 #APIERR_GENERAL"},
        {6, NoError, "Error: ACAPI_Attribute_Get: 'GetPenColorJSON' #6 #APIERR_DELETED"},
        {40000, NoError, "Error: ACAPI_Attribute_Get: 'GetPenColorJSON' #-25536 #APIERR_BADINDEX"},
    };
    for (const Case& c : cases) {
        ClearLog();
        if (c.injected != NoError)
            Sim::FailNext("ACAPI_Attribute_Get", c.injected);
        // A null value tells whether the function wrote a partial colour before it failed. It must
        // still be null afterwards.
        Json::Value untouched;
        EXPECT_EQ(handler.GetPenColorJSON(c.pen, untouched), StatusAttributeError) << c.pen;
        EXPECT_TRUE(untouched.isNull()) << c.pen;
        EXPECT_EQ(LogLines(), std::vector<std::string>{c.line});
    }
}

class IndexMaps : public AttributeFixture {};

// A lookup that finds nothing returns a default instead of reporting an error. For layers that is
// 1, so that an element still gets a layer, while the other kinds get 0.
TEST_F(IndexMaps, MissingEntriesGiveZeroAndLayerOne) {
    AttributeHandler handler;
    EXPECT_EQ(handler.GetLayerIndex(7), 1);
    EXPECT_EQ(handler.GetSurfaceIndex(7), 0);
    EXPECT_EQ(handler.GetFillIndex(7), 0);
    EXPECT_EQ(handler.GetCompositeIndex(7), 0);
    EXPECT_EQ(handler.GetBuildingMaterialIndex(7), 0);
}

// The same id 7 is used for four kinds with four different targets, so a map shared between kinds
// would show up at once. The fill key -1 is stored like any other id.
TEST_F(IndexMaps, EachKindHasItsOwnMapAndTheFirstMappingStays) {
    using Kind = AttributeHandler::Kind;
    AttributeHandler handler;
    EXPECT_TRUE(handler.AddMapping(Kind::Fill, -1, 3));
    EXPECT_TRUE(handler.AddMapping(Kind::Surface, 7, 12));
    EXPECT_TRUE(handler.AddMapping(Kind::BuildingMaterial, 7, 13));
    EXPECT_TRUE(handler.AddMapping(Kind::Composite, 7, 14));
    EXPECT_TRUE(handler.AddMapping(Kind::Layer, 7, 15));
    // A second mapping for a known id is refused with false. Surface 7 keeps 12, as the lookup
    // below confirms, and 99 is dropped.
    EXPECT_FALSE(handler.AddMapping(Kind::Surface, 7, 99));
    EXPECT_EQ(handler.GetFillIndex(-1), 3);
    EXPECT_EQ(handler.GetFillIndex(7), 0);
    EXPECT_EQ(handler.GetSurfaceIndex(7), 12);
    EXPECT_EQ(handler.GetBuildingMaterialIndex(7), 13);
    EXPECT_EQ(handler.GetCompositeIndex(7), 14);
    EXPECT_EQ(handler.GetLayerIndex(7), 15);
}

// Used indexes form a set with a stable order: layer 5 is marked again after 2 but keeps its first
// place, giving 5, 2, 9. Exported arrays follow this order.
TEST_F(IndexMaps, MarkingIgnoresZeroAndKeepsTheOrderOfFirstUse) {
    using Kind = AttributeHandler::Kind;
    AttributeHandler handler;
    handler.AddFill(0);
    // -1 is the written form of a reference to an empty fill and not a fill of the host, so
    // marking it has to be ignored just like 0.
    handler.AddFill(-1);
    EXPECT_TRUE(handler.Used(Kind::Fill).IsEmpty());
    handler.AddLayer(5);
    handler.AddLayer(2);
    handler.AddLayer(5);
    handler.AddLayer(9);
    std::vector<Index> order(handler.Used(Kind::Layer).begin(), handler.Used(Kind::Layer).end());
    EXPECT_EQ(order, (std::vector<Index>{5, 2, 9}));
    handler.AddComposite(1);
    handler.AddBuildingMaterial(2);
    handler.AddSurface(3);
    EXPECT_TRUE(handler.Used(Kind::Composite).Contains(1));
    EXPECT_TRUE(handler.Used(Kind::BuildingMaterial).Contains(2));
    EXPECT_TRUE(handler.Used(Kind::Surface).Contains(3));
    EXPECT_FALSE(handler.Used(Kind::Surface).Contains(2));
}

#if AC_VERSION >= 23
// 70000 does not fit in 16 bits and would be cut to 70000 - 65536 = 4464. Both the maps and the
// used sets must therefore keep the wider index type.
TEST_F(IndexMaps, IndexesBeyondSixteenBitsSurviveInThe23Build) {
    AttributeHandler handler;
    handler.AddMapping(AttributeHandler::Kind::Composite, 70000, 70001);
    handler.AddComposite(70002);
    EXPECT_EQ(handler.GetCompositeIndex(70000), 70001);
    EXPECT_TRUE(handler.Used(AttributeHandler::Kind::Composite).Contains(70002));
}
#endif

TEST_F(IndexMaps, ExistingNamesAreReusedDeletedOnesMadeAfreshAndRepeatedIdsKeepTheFirst) {
    API_Attribute existing = {};
    existing.header.typeID = API_MaterialID;
    GS::UniString brick("Brick"), glass("Glass");
    // The header holds a pointer to the name and not a copy, so brick and glass must stay alive
    // during the Create calls.
    existing.header.uniStringNamePtr = &brick;
    ASSERT_EQ(ACAPI_Attribute_Create(&existing, nullptr), NoError);
    // Create writes the new index back into the header. It is copied here because the same record
    // is used again for the next attribute.
    const Index brickIndex = existing.header.index;
    existing.header.uniStringNamePtr = &glass;
    ASSERT_EQ(ACAPI_Attribute_Create(&existing, nullptr), NoError);
    const Index glassIndex = existing.header.index;
    ASSERT_TRUE(Sim::GetAttributes().Delete(API_MaterialID, glassIndex));

    RecordingSections sections;
    sections.surfaces.onImport = TestSupport::ImportSurfacesByName;
    AttributeHandler handler(sections.Set());
    // Id 4 finds a live attribute, id 5 finds a name whose attribute was deleted, and id 6 occurs
    // twice with different names.
    Json::Value surfaces = ParseJson(R"([{"Id": 4, "Name": "Brick"}, {"Id": 5, "Name": "Glass"},
                                         {"Id": 6, "Name": "Stone"}, {"Id": 6, "Name": "Wood"}])");
    // The arguments go composites, building materials, surfaces, fills, layers, which is not the
    // order in which the sections run. The null values stand for kinds with nothing to import.
    ASSERT_EQ(
        handler.ImportAttributes(Json::Value(), Json::Value(), surfaces, Json::Value(), Json::Value(), false),
        StatusOk);
    EXPECT_EQ(handler.GetSurfaceIndex(4), brickIndex);
    EXPECT_NE(handler.GetSurfaceIndex(5), glassIndex) << "a deleted attribute is not found by its name";
    EXPECT_EQ(Sim::GetAttributes().FindByName(API_MaterialID, "Glass"), handler.GetSurfaceIndex(5));
    // Both entries with id 6 are created, but AddMapping keeps the first target, so the id leads
    // to "Stone" and "Wood" can be reached by name alone.
    EXPECT_EQ(handler.GetSurfaceIndex(6), Sim::GetAttributes().FindByName(API_MaterialID, "Stone"));
    EXPECT_NE(Sim::GetAttributes().FindByName(API_MaterialID, "Wood"), 0)
        << "the second entry is still created";
}

class AttributeDrivers : public AttributeFixture {};

TEST_F(AttributeDrivers, ImportLoadsPensThenCallsTheSectionsInDependencyOrder) {
    SetPens({{1, 9, 9, 9}});
    RecordingSections sections;
    short penSeenByComposites = -1;
    // The callback asks for a pen while the import is running. It can get pen 1 only if the table
    // was loaded before the composites section.
    sections.composites.onImport = [&](AttributeHandler& handler, const Json::Value&) {
        return handler.FindNearestPen(9, 9, 9, penSeenByComposites);
    };
    AttributeHandler handler(sections.Set());
    // Each argument is a different letter, so two sections receiving each other's data would be
    // caught by the checks on received below.
    ASSERT_EQ(handler.ImportAttributes(Json::Value("C"), Json::Value("B"), Json::Value("S"), Json::Value("P"),
                                       Json::Value("L"), true),
              StatusOk);
    EXPECT_EQ(sections.journal,
              (std::vector<std::string>{"Import Patterns", "Import Surfaces", "Import BuildingMaterials",
                                        "Import Composites", "Import Layers"}));
    EXPECT_EQ(sections.patterns.received, Json::Value("P"));
    EXPECT_EQ(sections.surfaces.received, Json::Value("S"));
    EXPECT_EQ(sections.buildingMaterials.received, Json::Value("B"));
    EXPECT_EQ(sections.composites.received, Json::Value("C"));
    EXPECT_EQ(sections.layers.received, Json::Value("L"));
    EXPECT_TRUE(sections.composites.receivedModify);
    EXPECT_EQ(penSeenByComposites, 1) << "the pens are loaded before any section";
}

// sectionsCalled includes the failing section itself, since it is journalled before it returns its
// status. A failure in the third section thus gives 3, and a failed pen load gives 0 because no
// section has started yet.
TEST_F(AttributeDrivers, TheFirstFailingStepEndsTheImport) {
    struct Case {
        const char* failing; // section name, or "pens"
        StatusCode status;
        size_t sectionsCalled;
    } cases[] = {
        {"pens", StatusAttributeError, 0},       {"Patterns", StatusJsonFormatError, 1},
        {"Surfaces", StatusAttributeError, 2},   {"BuildingMaterials", StatusMemoryFull, 3},
        {"Composites", StatusAttributeError, 4}, {"Layers", StatusJsonFormatError, 5},
    };
    for (const Case& c : cases) {
        Sim::Host::Reset();
        RecordingSections sections;
        auto fail = [&](AttributeHandler&, const Json::Value&) { return c.status; };
        std::string failing = c.failing;
        // One pen is seeded so that the load has something to read and meets the injected error
        // there.
        if (failing == "pens") {
            SetPens({{1, 1, 1, 1}});
            Sim::FailNext("ACAPI_Attribute_Get", APIERR_GENERAL);
        }
        if (failing == "Patterns")
            sections.patterns.onImport = fail;
        if (failing == "Surfaces")
            sections.surfaces.onImport = fail;
        if (failing == "BuildingMaterials")
            sections.buildingMaterials.onImport = fail;
        if (failing == "Composites")
            sections.composites.onImport = fail;
        if (failing == "Layers")
            sections.layers.onImport = fail;
        AttributeHandler handler(sections.Set());
        EXPECT_EQ(handler.ImportAttributes(Json::Value(), Json::Value(), Json::Value(), Json::Value(),
                                           Json::Value(), false),
                  c.status)
            << c.failing;
        EXPECT_EQ(sections.journal.size(), c.sectionsCalled) << c.failing;
    }
}

// Writers that mark what they refer to, as the real sections do: composite 1
// uses building material 2, which uses surface 3 and fill 9; surface 3 uses
// fill 9 too, surface 4 fill 8. Fill 9 is of the empty kind.
void InstallReferringWriters(RecordingSections& sections) {
    using Kind = AttributeHandler::Kind;
    // Layers refer to no other kind, so this writer lists its indexes and marks nothing.
    sections.layers.onWrite = [](AttributeHandler& handler, Json::Value& entries, AttributeIndexSet&) {
        for (Index layer : handler.Used(Kind::Layer))
            entries.append(Json::Value(layer));
        return StatusOk;
    };
    // Marking happens inside a loop over a used set. This is fine because the marks go to another
    // kind, so the set being walked does not change.
    sections.composites.onWrite = [](AttributeHandler& handler, Json::Value& entries, AttributeIndexSet&) {
        for (Index composite : handler.Used(Kind::Composite)) {
            entries.append(Json::Value(composite));
            handler.AddBuildingMaterial(2);
        }
        return StatusOk;
    };
    sections.buildingMaterials.onWrite = [](AttributeHandler& handler, Json::Value& entries,
                                            AttributeIndexSet&) {
        for (Index material : handler.Used(Kind::BuildingMaterial)) {
            Json::Value entry;
            entry["index"] = material;
            // The plain index 9 is written although fill 9 is empty. The fill writer runs last, so
            // whether a fill is empty is not known yet, and the handler has to replace the
            // reference with -1 afterwards.
            entry["CutPatternID"] = 9;
            entry["SurfaceIndex"] = 3;
            entries.append(entry);
            handler.AddFill(9);
            handler.AddSurface(3);
        }
        return StatusOk;
    };
    sections.surfaces.onWrite = [](AttributeHandler& handler, Json::Value& entries, AttributeIndexSet&) {
        for (Index surface : handler.Used(Kind::Surface)) {
            Json::Value entry;
            entry["index"] = surface;
            entry["SurfacePatternID"] = surface == 3 ? 9 : 8;
            entries.append(entry);
            handler.AddFill(surface == 3 ? 9 : 8);
        }
        return StatusOk;
    };
    sections.patterns.onWrite = [](AttributeHandler& handler, Json::Value& entries,
                                   AttributeIndexSet& empty) {
        // An empty fill goes into the empty set instead of the entries. That set tells the handler
        // which references in surfaces and building materials to turn into -1.
        for (Index fill : handler.Used(Kind::Fill)) {
            if (fill == 9)
                empty.Add(fill);
            else
                entries.append(Json::Value(fill));
        }
        return StatusOk;
    };
}

TEST_F(AttributeDrivers, ExportWritesEverySectionAfterTheOnesThatReferToIt) {
    RecordingSections sections;
    InstallReferringWriters(sections);
    AttributeHandler handler(sections.Set());
    handler.AddLayer(4);
    handler.AddComposite(1);
    // Surface 4 is marked directly and comes first; surface 3 is added later by building material
    // 2. Hence the order 4, 3 in the expected "Surfaces".
    handler.AddSurface(4);
    Json::Value attributes(Json::objectValue);
    // A member that was there before has to survive: the sections are added to the object and do
    // not replace it.
    attributes["Other"] = true;
    ASSERT_EQ(handler.GetAttributesJSON(attributes), StatusOk);
    EXPECT_EQ(sections.journal,
              (std::vector<std::string>{"Write Layers", "Write Composites", "Write BuildingMaterials",
                                        "Write Surfaces", "Write Patterns"}));
    // Fills 9 and 8 are both marked, but 9 is empty, so "Patterns" holds 8 alone. The references
    // to 9 in building material 2 and surface 3 become -1, while surface 4 keeps 8.
    EXPECT_EQ(attributes, ParseJson(R"({
        "Other": true,
        "Layers": [4],
        "Composites": [1],
        "BuildingMaterials": [{"index": 2, "CutPatternID": -1, "SurfaceIndex": 3}],
        "Surfaces": [{"index": 4, "SurfacePatternID": 8}, {"index": 3, "SurfacePatternID": -1}],
        "Patterns": [8]
    })"));
}

// Sections reach the target only when everything has succeeded. Even if several writers have
// finished before the failure, the caller gets no half-filled object.
TEST_F(AttributeDrivers, AFailedWriterOrAnUnreadableFillReferenceLeavesTheTargetWithoutSections) {
    struct Case {
        const char* what;
        std::function<void(RecordingSections&)> spoil;
        StatusCode status;
    } cases[] = {
        {"composite writer fails",
         [](RecordingSections& s) {
             s.composites.onWrite = [](AttributeHandler&, Json::Value&, AttributeIndexSet&) {
                 return StatusAttributeError;
             };
         },
         StatusAttributeError},
        {"fill writer fails",
         [](RecordingSections& s) {
             s.patterns.onWrite = [](AttributeHandler&, Json::Value&, AttributeIndexSet&) {
                 return StatusMemoryFull;
             };
         },
         StatusMemoryFull},
        {"a building material without CutPatternID",
         [](RecordingSections& s) {
             s.buildingMaterials.onWrite = [](AttributeHandler& handler, Json::Value& entries,
                                              AttributeIndexSet&) {
                 entries.append(Json::Value(Json::objectValue));
                 // Marking fill 9 is essential: it makes the set of empty fills non-empty, which
                 // makes the handler read CutPatternID in each entry and find it missing.
                 handler.AddFill(9);
                 return StatusOk;
             };
         },
         StatusJsonFormatError},
    };
    for (const Case& c : cases) {
        RecordingSections sections;
        InstallReferringWriters(sections);
        // spoil runs after the referring writers are installed, so it overrides one of them and
        // leaves the chain around it intact.
        c.spoil(sections);
        AttributeHandler handler(sections.Set());
        handler.AddComposite(1);
        Json::Value attributes(Json::objectValue);
        EXPECT_EQ(handler.GetAttributesJSON(attributes), c.status) << c.what;
        EXPECT_TRUE(attributes.getMemberNames().empty()) << c.what;
    }
}

// The pass that replaces references runs only if an empty fill was found. An entry that is not
// even an object therefore goes through unchanged, where the pass would have failed on it.
TEST_F(AttributeDrivers, WithoutEmptyFillsNoReferenceIsRead) {
    RecordingSections sections;
    sections.surfaces.onWrite = [](AttributeHandler&, Json::Value& entries, AttributeIndexSet&) {
        entries.append(Json::Value("not an object"));
        return StatusOk;
    };
    AttributeHandler handler(sections.Set());
    Json::Value attributes;
    EXPECT_EQ(handler.GetAttributesJSON(attributes), StatusOk);
    EXPECT_EQ(attributes["Surfaces"], ParseJson(R"(["not an object"])"));
}

TEST_F(AttributeDrivers, KindsWithoutASectionImportNothingAndWriteEmptyArrays) {
    // The braces matter: with round brackets this line would declare a function instead of a
    // handler.
    AttributeHandler handler{AttributeSectionSet()};
    EXPECT_EQ(handler.ImportAttributes(Json::Value(), Json::Value(), Json::Value(), Json::Value(),
                                       Json::Value(), false),
              StatusOk);
    // The target starts as a null value here, not as an object, and still ends up with all five
    // members. A kind without a section gives an empty array, not null or a missing member.
    Json::Value attributes;
    EXPECT_EQ(handler.GetAttributesJSON(attributes), StatusOk);
    EXPECT_EQ(attributes, ParseJson(R"({"Patterns": [], "Surfaces": [], "BuildingMaterials": [],
                                        "Composites": [], "Layers": []})"));
}

TEST(AttributeHandlerBasics, DefaultSeparatorLineAndAngleFolding) {
    AttributeHandler handler{AttributeSectionSet()};
    Json::Value line;
    line["Name"] = "QLE default line";
    line["Type"] = "SOLID";
    EXPECT_EQ(handler.DefaultSeparatorLine(), line);

    const double pi = 3.14159265358979323846;
    // Angles move by whole multiples of pi into the closed range from 0 to pi. Negative ones go up
    // just until they are no longer negative, so -pi gives 0; larger ones go down just until they
    // are at most pi, so 2 * pi gives pi. For example -7 * pi / 3 + 3 * pi = 2 * pi / 3.
    const struct {
        double angle, folded;
    } cases[] = {{-pi / 4, 3 * pi / 4},
                 {5 * pi / 4, pi / 4},
                 {pi, pi},
                 {0.0, 0.0},
                 {pi / 3, pi / 3},
                 {-pi, 0.0},
                 {2 * pi, pi},
                 {-5 * pi / 4, 3 * pi / 4},
                 {9 * pi / 4, pi / 4},
                 {-7 * pi / 3, 2 * pi / 3},
                 {1000.5 * pi, pi / 2},
                 {-1e6 * pi - pi / 2, pi / 2}};
    for (const auto& c : cases) {
        double angle = c.angle;
        NormalizeAngle(angle);
        // Near a million times pi neighbouring doubles lie about 5e-10 apart, so the folded value
        // cannot be exact. The range check below has no such tolerance: rounding must not push a
        // result past 0 or pi.
        EXPECT_NEAR(angle, c.folded, 1e-9) << c.angle;
        EXPECT_TRUE(angle >= 0.0 && angle <= pi) << c.angle;
    }
}

} // namespace
