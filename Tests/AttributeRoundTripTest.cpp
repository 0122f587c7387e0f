/*
 * Sends attributes through the real sections from one simulated project to another and checks that
 * what comes back is the same. A project is seeded, exported to JSON, the host is reset, and the
 * JSON is imported and exported again. Indexes differ between projects, so ids are translated
 * through the importing handler and exports are compared by name. The remaining tests cover empty
 * fills, an import that stops halfway, integers that do not fit in 32 bits and the limits on
 * names. ReportLines and the attribute counts come from the host, so loops reset it before each
 * case.
 */
#include "Support/AttributeFixture.hpp"
#include "Support/AttributeSeeds.hpp"
#include "Support/AttributesByName.hpp"
#include "Support/TestText.hpp"
#include "SimFaults.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"

#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace TestSupport;

constexpr double Pi = 3.14159265358979323846;

class AttributeRoundTrip : public AttributeFixture {
protected:
    // Colours travel as RGB and are matched to the nearest pen on import. Both projects therefore
    // need the same pens, or the second export would show other colours than the first.
    static void SeedPens() { SetPens({{1, 0, 0, 0}, {2, 250, 250, 250}, {3, 200, 10, 10}}); }
    static void SeedProjectA();
};

// Project A: every kind, UTF-8 names, an empty fill behind a surface and a
// building material, a dashed separator.
void AttributeRoundTrip::SeedProjectA() {
    SeedPens();
    SeedLayer("Wände", 0x0003, 5);
    // Seeding goes from the bottom up, because each step needs indexes from earlier ones: surfaces
    // take a fill, building materials take a fill and a surface, and composites take building
    // materials and line types.
    API_AttributeIndex hatch =
        SeedFill("Hatch", APIFill_Vector, 0.0, 0.01, 0.02, {HatchLine(1, 0), HatchLine(1, Pi / 2)});
    API_AttributeIndex solid = SeedFill("Solid", APIFill_Solid);
    API_AttributeIndex empty = SeedFill("Nothing", APIFill_Empty);
    // Nothing refers to this fill, so its index is not kept. The test looks it up by name and
    // marks it itself.
    SeedFill("Symbols", APIFill_Symbol);
    API_AttributeIndex brick = SeedSurface("Brick", hatch, {0.8, 0.4, 0.2});
    API_AttributeIndex plain = SeedSurface("Plain", empty);
    API_AttributeIndex concrete = SeedBuildingMaterial("Concrete", solid, brick, 2);
    // This material has an empty cut fill and a surface whose fill is empty too, so both kinds of
    // reference to an empty fill are covered, together with a name outside ASCII.
    API_AttributeIndex stone = SeedBuildingMaterial("Müller Stein", empty, plain, 3);
    API_AttributeIndex thin = SeedLineType("Thin");
    API_AttributeIndex dashed = SeedLineType("Dashed", {{0.01, 0.005}, {0.002, 0.003}}, 0.02);
    // A composite has one line more than it has skins, counting both outer edges: two skins and
    // three lines here, one skin and two lines in the slab.
    SeedComposite("Wall 1", APICWall_ForWall | APICWall_ForSlab,
                  {Skin(concrete, APICWallComp_Core, 0.2), Skin(stone, APICWallComp_Finish, 0.01)},
                  {{thin, 2}, {dashed, 1}, {thin, 3}});
    SeedComposite("Slab 1", APICWall_ForSlab, {Skin(stone, 0, 0.05)}, {{dashed, 2}, {dashed, 2}});
}

// Counts the attributes of each kind that the import can create, including line types, which are
// made along with composites. Pens are left out because the import only reads them.
std::map<int, int> Counts() {
    std::map<int, int> counts;
    for (API_AttrTypeID type : {API_LayerID, API_LinetypeID, API_FilltypeID, API_CompWallID, API_MaterialID,
                                API_BuildingMaterialID})
        counts[type] = AttributeCount(type);
    return counts;
}

// ImportAttributes takes its sections by position, and this helper ties each position to its JSON
// key. A missing key reads as null through the const reference.
StatusCode Import(AttributeHandler& handler, const Json::Value& attributes) {
    return handler.ImportAttributes(attributes["Composites"], attributes["BuildingMaterials"],
                                    attributes["Surfaces"], attributes["Patterns"], attributes["Layers"],
                                    false);
}

TEST_F(AttributeRoundTrip, AnEmptyProjectReceivesTheSameAttributesAndASecondImportMakesNothing) {
    SeedProjectA();
    AttributeHandler exporterA;
    const API_AttributeIndex symbols = Sim::GetAttributes().FindByName(API_FilltypeID, "Symbols");
    // The fill is marked first, so it becomes entry 0 of "Patterns". The composites bring in the
    // remaining fills through their materials and surfaces.
    exporterA.AddFill(symbols);
    exporterA.AddComposite(1);
    exporterA.AddComposite(2);
    exporterA.AddLayer(2);
    exporterA.AddLayer(1);
    Json::Value fromA(Json::objectValue);
    ASSERT_EQ(exporterA.GetAttributesJSON(fromA), StatusOk);
    // Four fills are in use: "Symbols", "Solid", "Hatch" and "Nothing". The last one is empty, so
    // three entries remain and the references to it read -1.
    ASSERT_EQ(fromA["Patterns"].size(), 3u) << "the empty fill is left out";
    // The export puts a prefix before the name of a symbol fill, so the importing project gets the
    // fill under this longer name.
    ASSERT_EQ(fromA["Patterns"][0]["Name"], "Generic fill: Symbols");
    ASSERT_EQ(fromA["Surfaces"][1]["SurfacePatternID"], -1);
    ASSERT_EQ(fromA["BuildingMaterials"][1]["CutPatternID"], -1);
    // The bytes are spelled out, so the check for UTF-8 does not depend on the encoding of the
    // source file.
    ASSERT_EQ(fromA["BuildingMaterials"][1]["Name"], "M\xC3\xBCller Stein");

    // From here on the host is project B. The JSON is the one thing carried over, apart from the
    // index of the symbol fill, which serves as an id for lookups in importerB.
    Sim::Host::Reset();
    SeedPens();
    AttributeHandler importerB;
    ASSERT_EQ(Import(importerB, fromA), StatusOk) << ::testing::PrintToString(ReportLines());
    EXPECT_EQ(Sim::GetAttributes().FindByName(API_BuildingMaterialID, GS::UniString(u"M\u00fcller Stein")),
              importerB.GetBuildingMaterialIndex(fromA["BuildingMaterials"][1]["index"].asInt()));

    // A new handler starts with empty used sets, so this export holds just what is marked below
    // and what those attributes refer to.
    AttributeHandler exporterB;
    // An index from A means nothing in B and has to go through importerB first. The composites and
    // layers below are translated in the same way.
    exporterB.AddFill(importerB.GetFillIndex(symbols));
    for (const Json::Value& composite : fromA["Composites"])
        exporterB.AddComposite(importerB.GetCompositeIndex(composite["index"].asInt()));
    for (const Json::Value& layer : fromA["Layers"])
        exporterB.AddLayer(importerB.GetLayerIndex(layer["index"].asInt()));
    Json::Value fromB(Json::objectValue);
    ASSERT_EQ(exporterB.GetAttributesJSON(fromB), StatusOk);
    EXPECT_EQ(CompactJson(AttributesByName(fromB)), CompactJson(AttributesByName(fromA)));

    const std::map<int, int> before = Counts();
    // A handler without mappings is used on purpose: attributes can then be recognised only by
    // their names in the host, not by ids remembered from the first import.
    AttributeHandler again;
    ASSERT_EQ(Import(again, fromA), StatusOk);
    EXPECT_EQ(Counts(), before) << "the second import reuses every attribute by its name";
    // Equal counts alone would not show that the right composites were found, so the ids must also
    // lead to the same indexes as before.
    for (const Json::Value& composite : fromA["Composites"])
        EXPECT_EQ(again.GetCompositeIndex(composite["index"].asInt()),
                  importerB.GetCompositeIndex(composite["index"].asInt()));
}

TEST_F(AttributeRoundTrip, AGdlFillReferenceToAnEmptyFillCanBeWrittenAsMinusOne) {
    API_AttributeIndex empty = SeedFill("Nothing", APIFill_Empty);
    API_AttributeIndex solid = SeedFill("Solid", APIFill_Solid);
    AttributeHandler handler;
    handler.AddFill(empty);
    handler.AddFill(solid);
    Json::Value attributes(Json::objectValue);
    ASSERT_EQ(handler.GetAttributesJSON(attributes), StatusOk);
    // The question is asked after the export, once the fill section has seen both fills. A caller
    // that writes its own fill references can then put -1 for the empty one.
    EXPECT_TRUE(handler.IsEmptyFill(empty));
    EXPECT_FALSE(handler.IsEmptyFill(solid));

    Sim::Host::Reset();
    AttributeHandler receiver;
    ASSERT_EQ(Import(receiver, attributes), StatusOk);
    // The JSON has no entry for an empty fill, yet the import provides one and maps it to -1.
    // References written as -1 thus resolve to a real fill in the receiving project.
    const API_AttributeIndex receivedEmpty = receiver.GetFillIndex(-1);
    ASSERT_NE(receivedEmpty, 0);
    EXPECT_EQ(Stored(API_FilltypeID, receivedEmpty).record.filltype.subType, APIFill_Empty);
    EXPECT_EQ(receiver.GetFillIndex(empty), 0) << "its own index was never sent";
}

// Import has no rollback. The fills are finished when the incomplete building material ends the
// run, and they stay in the host and in the maps, while the layers are never started.
TEST_F(AttributeRoundTrip, AFailingSectionLeavesWhatWasImportedBeforeIt) {
    SeedPens();
    Json::Value attributes = ParseJson(R"({
        "Patterns": [{"Id": 4, "Name": "Solid", "PatternFillGrids": []}],
        "Surfaces": [],
        "BuildingMaterials": [{"Name": "Incomplete"}],
        "Composites": [],
        "Layers": [{"name": "Never", "index": 2, "priority": 1}]})");
    AttributeHandler handler;
    EXPECT_EQ(Import(handler, attributes), StatusJsonFormatError);
    EXPECT_NE(handler.GetFillIndex(4), 0);
    // The mapping for -1 is made along with the fills, so it exists even though a later section
    // fails.
    EXPECT_NE(handler.GetFillIndex(-1), 0);
    EXPECT_EQ(Sim::GetAttributes().FindByName(API_LayerID, "Never"), 0)
        << "the layers come after the failing section";
    EXPECT_EQ(AttributeCount(API_BuildingMaterialID), 0);
}

// The values lie outside -2147483648 to 2147483647, on both sides of the range. They must be
// refused by name before any conversion, since casting 1e300 to an int would be undefined.
TEST_F(AttributeRoundTrip, NumbersBeyondThirtyTwoBitsAreMalformedMembersInEverySection) {
    struct Case {
        const char* section;
        const char* entry;
        const char* key;
    } cases[] = {
        {"Patterns", R"({"Id": 1e10, "Name": "F", "PatternFillGrids": []})", "Id"},
        {"Surfaces", R"({"index": 3000000000, "Name": "S"})", "index"},
        {"BuildingMaterials", R"({"Name": "B", "ID": "", "Description": "", "Manufacturer": "",
                                  "ConnectionPriority": -3000000000})",
         "ConnectionPriority"},
        {"Composites", R"({"index": 1e300, "Name": "C"})", "index"},
        {"Layers", R"({"name": "L", "index": 1, "priority": 1e20})", "priority"},
        {"Layers", R"({"name": "L", "index": 5e9, "priority": 1})", "index"},
    };
    for (const Case& c : cases) {
        Sim::Host::Reset();
        Json::Value attributes = ParseJson(R"({"Patterns": [], "Surfaces": [], "BuildingMaterials": [],
                                               "Composites": [], "Layers": []})");
        attributes[c.section].append(ParseJson(c.entry));
        // Composites need these members as well. Adding them makes sure that the oversized index
        // is what fails, and not a missing member.
        if (std::string(c.section) == "Composites") {
            attributes[c.section][0]["AvailableTypes"] =
                ParseJson(R"({"ForWall": true, "ForSlab": true, "ForRoof": true, "ForShell": true})");
            attributes[c.section][0]["Components"] = Json::Value(Json::arrayValue);
        }
        AttributeHandler handler;
        EXPECT_EQ(Import(handler, attributes), StatusJsonFormatError) << c.entry;
        // This has to be an ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(ReportLines().empty()) << c.entry;
        EXPECT_EQ(ReportLines().back(),
                  "Error: " + std::string(c.key) +
                      " parameter in json object is malformed, it should be a 32-bit integer.")
            << c.entry;
    }
}

// An "Attributes" object whose one entry (or, for "LineType", a composite's
// separator line) bears the name.
Json::Value OneNamed(const std::string& kind, const std::string& name) {
    // All five arrays are present even when empty, so the one entry added at the end is the sole
    // thing that can make the import fail.
    Json::Value attributes = ParseJson(R"({"Patterns": [], "Surfaces": [], "BuildingMaterials": [],
                                           "Composites": [], "Layers": []})");
    const Json::Value color = ParseJson(R"({"Red": 0, "Green": 0, "Blue": 0})");
    Json::Value entry;
    if (kind == "Patterns") {
        entry = ParseJson(R"({"Id": 1, "PatternFillGrids": []})");
    } else if (kind == "Surfaces") {
        // References are kept out of the entry: -1 stands for the empty fill, so no fill has to be
        // sent along and a failure can be put down to the name.
        entry = ParseJson(
            R"({"index": 1, "AmbientReflection": 1, "DiffuseReflection": 2, "EmissionAttenuation": 3,
                              "Shine": 4, "SpecularReflection": 5, "Transparency": 6, "TransparencyAttenuation": 7,
                              "SurfacePatternID": -1})");
        for (const char* key : {"EmissionColor", "SpecularColor", "SurfaceColor"})
            entry[key] = color;
    } else if (kind == "BuildingMaterials") {
        entry = ParseJson(
            R"({"index": 1, "ID": "", "Description": "", "Manufacturer": "", "ConnectionPriority": 0,
                              "CutPatternID": -1, "CutPatternOrientation": "PROJECTORIGIN", "SurfaceIndex": 0,
                              "ThermalConductivity": 0, "Density": 0, "HeatCapacity": 0, "EmbodiedEnergy": 0,
                              "EmbodiedCarbon": 0})");
        entry["CutPatternPenColor"] = color;
        entry["CutPatternBackgroundColor"] = color;
    } else {
        // The composite has a valid name of its own. For "LineType" it keeps "C" and the tested
        // name goes to the separator line; otherwise the name is replaced below.
        entry = ParseJson(R"({"index": 1, "Name": "C", "Components": [],
                              "AvailableTypes": {"ForWall": true, "ForSlab": false, "ForRoof": false, "ForShell": false}})");
        if (kind == "LineType") {
            Json::Value separator =
                ParseJson(R"({"Type": "Separator", "Data": {"LineType": {"Type": "SOLID"}}})");
            separator["Data"]["Color"] = color;
            separator["Data"]["LineType"]["Name"] = name;
            entry["Components"].append(separator);
        }
    }
    if (kind != "LineType")
        entry["Name"] = name;
    // A line type has no section of its own and travels inside a composite, so both kinds end up
    // under "Composites".
    attributes[kind == "LineType" ? "Composites" : kind].append(entry);
    return attributes;
}

// The name of the attribute written back from what the import made.
std::string WrittenName(const std::string& kind, const AttributeHandler& imported) {
    // Id 1 is the one that OneNamed gives to each entry, and the importing handler turns it into
    // the host index to be marked. "LineType" takes the last branch, as its line is written with
    // the composite that contains it.
    AttributeHandler writer;
    if (kind == "Patterns")
        writer.AddFill(imported.GetFillIndex(1));
    else if (kind == "Surfaces")
        writer.AddSurface(imported.GetSurfaceIndex(1));
    else if (kind == "BuildingMaterials")
        writer.AddBuildingMaterial(imported.GetBuildingMaterialIndex(1));
    else
        writer.AddComposite(imported.GetCompositeIndex(1));
    Json::Value written(Json::objectValue);
    EXPECT_EQ(writer.GetAttributesJSON(written), StatusOk) << kind;
    if (kind == "LineType")
        return written["Composites"][0]["Components"][0]["Data"]["LineType"]["Name"].asString();
    return written[kind == "LineType" ? "Composites" : kind][0]["Name"].asString();
}

TEST_F(AttributeRoundTrip, EveryNameTheHostHoldsComesBackAndNoOtherIsTaken) {
    std::string longest;
    // The letter takes two bytes in UTF-8, so the name has 255 characters in 510 bytes. It must be
    // accepted, which shows that the limit does not count bytes.
    for (int i = 0; i < 255; ++i)
        longest += "\xC3\xA4";
    // The limit counts UTF-16 units: 254 letters and one emoji are 255 code points, but the emoji
    // takes two units, which makes 256. The last name is built with an explicit length of 3, since
    // a plain C string would end at the NUL and leave just "A".
    const struct {
        std::string name;
        const char* report; // nullptr: imported and written back unchanged
    } names[] = {
        {longest, nullptr},
        {longest + "a",
         "Error: Name parameter in json object is too long for a name, it should hold at most 255 "
         "characters."},
        {std::string(254, 'a') + "\xF0\x9F\x98\x80", "Error: Name parameter in json object is too long"},
        {std::string("A\0x", 3), "Error: Name parameter in json object holds a NUL character"},
    };
    for (const char* kind : {"Patterns", "Surfaces", "BuildingMaterials", "Composites", "LineType"}) {
        for (const auto& c : names) {
            // The trace shows the size in bytes (510, 511, 258 or 3) instead of the name, which
            // may be very long or hold a NUL.
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(c.name.size()));
            Sim::Host::Reset();
            AttributeHandler handler;
            const Json::Value attributes = OneNamed(kind, c.name);
            const API_AttrTypeID type = std::string(kind) == "Patterns"            ? API_FilltypeID
                                        : std::string(kind) == "Surfaces"          ? API_MaterialID
                                        : std::string(kind) == "BuildingMaterials" ? API_BuildingMaterialID
                                        : std::string(kind) == "Composites"        ? API_CompWallID
                                                                                   : API_LinetypeID;
            if (c.report == nullptr) {
                ASSERT_EQ(Import(handler, attributes), StatusOk) << ::testing::PrintToString(ReportLines());
                // c_str() is enough here because the accepted name has no NUL inside.
                EXPECT_NE(Sim::GetAttributes().FindByName(type, GS::UniString(c.name.c_str(), CC_UTF8)), 0);
                EXPECT_EQ(WrittenName(kind, handler), c.name);
                continue;
            }
            // The count is taken first and compared later, so the check does not depend on what a
            // fresh host already holds.
            const int before = AttributeCount(type);
            EXPECT_EQ(Import(handler, attributes), StatusJsonFormatError);
            ASSERT_EQ(ReportLines().size(), 1u) << ::testing::PrintToString(ReportLines());
            // Position 0 means that the report begins with the expected text, so the shorter
            // expectations in the table may leave out the rest of the line.
            EXPECT_EQ(ReportLines()[0].find(c.report), 0u) << ReportLines()[0];
            EXPECT_EQ(AttributeCount(type), before) << "nothing made of a cut name";
            // "A" is what would remain of the third refused name if it were cut at its NUL.
            EXPECT_EQ(Sim::GetAttributes().FindByName(type, "A"), 0);
        }
    }
}

} // namespace
