/*
 * Checks composites, in which separator lines and material skins alternate, on their way to JSON
 * and into the simulated host. Export turns n skins into n + 1 separators with the skins between
 * them. Import validates the components, adds absent separators, converts millimetres to metres
 * and then creates a composite or, when modifying, rewrites the one that OldName finds. An
 * AttributeHandler supplies pen colours and material mappings to both directions; several table
 * tests build a fresh one for each row, so that no row sees the mappings of another.
 */
#include "Support/AttributeFixture.hpp"
#include "Support/AttributeSeeds.hpp"
#include "Support/TestText.hpp"
#include "SimFaults.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/CompositeSection.hpp"

#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace TestSupport;

API_CWallLineComponent Line(API_AttributeIndex lineType, Int16 pen) {
    return {lineType, pen};
}

// Its colour is that of the fixture's pen 2, which sets a received separator apart from the
// default one on pen 1.
const char* const Separator =
    R"({"Type": "Separator", "Data": {"LineType": {"Name": "Thin", "Type": "SOLID"}, "Color": {"Red": 250, "Green": 250, "Blue": 250}}})";

// Thickness is given in millimetres, while the host record holds metres: 200 is stored as 0.2.
std::string Material(int index, const char* function, double thickness) {
    return R"({"Type": "BuildingMaterial", "MaterialIndex": )" + std::to_string(index) +
           R"(, "Function": ")" + function + R"(", "Thickness": )" + std::to_string(thickness) + "}";
}

// Wraps component texts, which the caller has already joined with commas, in an entry of index 3
// that is available for walls and roofs. An empty string gives an empty Components array.
std::string Entry(const std::string& components, const char* name = "Wall") {
    return std::string(R"({"index": 3, "Name": ")") + name +
           R"(", "AvailableTypes": {"ForWall": true, "ForSlab": false, "ForRoof": true, "ForShell": false},
              "Components": [)" +
           components + "]}";
}

class CompositeSectionTest : public AttributeFixture {
protected:
    void SetUp() override {
        AttributeFixture::SetUp();
        SetPens({{1, 0, 0, 0}, {2, 250, 250, 250}});
        ASSERT_EQ(handler.LoadPenColors(), StatusOk);
        // The sender's material 7 is material 17 in the host. A skin with an index that has no
        // mapping gets -1.
        handler.AddMapping(AttributeKind::BuildingMaterial, 7, 17);
    }
    // Goes through the handler's mapping for index 3, the one Entry writes, so it is of use just
    // after a successful import.
    const Sim::StoredAttribute& Imported() { return Stored(API_CompWallID, handler.GetCompositeIndex(3)); }

    AttributeHandler handler;
};

// Function is derived from a skin's flag bits and, if those do not settle it, from its thickness.
// 0x20 alone gives Finish1 and 2 alone gives Structure. With neither bit, 0.006 m is Insulation
// and 0.0059 m is Membrane. A skin with both bits, 0x22, is judged by thickness as well: 0.1 m
// makes it Insulation.
TEST_F(CompositeSectionTest, WriterAlternatesSeparatorsAndSkinsWithFunctionAndShellLayerType) {
    API_AttributeIndex line = SeedLineType("Thin");
    struct Case {
        const char* what;
        std::vector<API_CWallComponent> skins;
        // Expected texts, parallel to skins. The shell type depends on position: Exterior before
        // the first core skin, Core from the first to the last core skin whatever lies between,
        // Interior after that. Without a core skin all are Interior, and the 0x22 skin does not
        // count as one.
        std::vector<const char*> functions, shellTypes;
    } cases[] = {
        {"finish, core, membrane",
         {Skin(4, 0x20, 0.010), Skin(5, 2, 0.200), Skin(6, 0, 0.005)},
         {"Finish1", "Structure", "Membrane"},
         {"Exterior", "Core", "Interior"}},
        {"6 mm is insulation, 5.9 mm membrane; no core: all interior",
         {Skin(4, 0, 0.006), Skin(5, 0, 0.0059), Skin(6, 0x22, 0.1)},
         {"Insulation", "Membrane", "Insulation"},
         {"Interior", "Interior", "Interior"}},
        {"between two cores is core",
         {Skin(4, 0, 0.01), Skin(5, 2, 0.1), Skin(6, 0, 0.05), Skin(7, 2, 0.1), Skin(8, 0x20, 0.01)},
         {"Insulation", "Structure", "Insulation", "Structure", "Finish1"},
         {"Exterior", "Core", "Core", "Core", "Interior"}},
    };
    for (const Case& c : cases) {
        // Frees the name Wall for the next row. The line type was made once before the loop and
        // has to stay.
        Sim::GetAttributes().Clear(API_CompWallID);
        ClearLog();
        // n skins need n + 1 lines. All of them use pen 2, which is why each separator below shows
        // 250, 250, 250.
        std::vector<API_CWallLineComponent> lines(c.skins.size() + 1, Line(line, 2));
        API_AttributeIndex index =
            SeedComposite("Wall", APICWall_ForWall | APICWall_ForShell, c.skins, lines);
        // The fixture's handler would still list the composites of earlier rows. The fresh one
        // knows no pens yet, so they are loaded again.
        AttributeHandler fresh;
        ASSERT_EQ(fresh.LoadPenColors(), StatusOk);
        fresh.AddComposite(index);
        Json::Value composites(Json::arrayValue);
        ASSERT_EQ(CompositeSection::GetCompositesJSON(fresh, composites), StatusOk) << c.what;
        ASSERT_EQ(composites.size(), 1u);
        const Json::Value& entry = composites[0];
        EXPECT_EQ(entry["AvailableTypes"],
                  ParseJson(R"({"ForWall": true, "ForSlab": false, "ForRoof": false, "ForShell": true})"));
        const Json::Value& components = entry["Components"];
        // Three skins give seven components: separators at the even places 0 to 6 and skins
        // between them, so skin s is found at 2 * s + 1.
        ASSERT_EQ(components.size(), 2 * c.skins.size() + 1) << c.what;
        for (Json::ArrayIndex k = 0; k < components.size(); k += 2) {
            EXPECT_EQ(components[k]["Type"], "Separator") << c.what;
            EXPECT_EQ(components[k]["Data"], ParseJson(R"({"LineType": {"Name": "Thin", "Type": "SOLID"},
                                    "Color": {"Red": 250, "Green": 250, "Blue": 250, "Type": "NORMAL"}})"));
        }
        for (size_t s = 0; s < c.skins.size(); ++s) {
            const Json::Value& skin = components[static_cast<Json::ArrayIndex>(2 * s + 1)];
            EXPECT_EQ(skin["Type"], "BuildingMaterial") << c.what;
            EXPECT_EQ(skin["MaterialIndex"], c.skins[s].buildingMaterial) << c.what;
            EXPECT_EQ(skin["Function"], c.functions[s]) << c.what << " " << s;
            EXPECT_EQ(skin["ShellLayerType"], c.shellTypes[s]) << c.what << " " << s;
            // Metres become millimetres by multiplication, and rounding makes an exact comparison
            // unreliable.
            EXPECT_NEAR(skin["Thickness"].asDouble(), c.skins[s].fillThick * 1000, 1e-9) << c.what;
            EXPECT_TRUE(fresh.Used(AttributeKind::BuildingMaterial).Contains(c.skins[s].buildingMaterial));
        }
        EXPECT_EQ(LogLines().back(), "Info: Composite export success: 'Wall' #" + std::to_string(index));
    }
}

TEST_F(CompositeSectionTest, ASkinWithoutBuildingMaterialIsWrittenWithoutMarkingOne) {
    API_AttributeIndex line = SeedLineType("Thin");
    API_AttributeIndex index = SeedComposite("Wall", 1, {Skin(-1, 0, 0.1)}, {Line(line, 1), Line(line, 1)});
    handler.AddComposite(index);
    Json::Value attributes(Json::objectValue);
    // The whole export runs here, not just the composite section, to show what the marked
    // materials do to the BuildingMaterials section. The index -1 is written as it stands but must
    // not be marked, so that section stays empty.
    ASSERT_EQ(handler.GetAttributesJSON(attributes), StatusOk);
    EXPECT_EQ(attributes["Composites"][0]["Components"][1]["MaterialIndex"], -1);
    EXPECT_EQ(attributes["BuildingMaterials"], Json::Value(Json::arrayValue));
}

TEST_F(CompositeSectionTest, ModifyingWithAnEmptyNameDoesNotKeepTheOldOne) {
    API_AttributeIndex existing = SeedComposite("Old", 0, {}, {});
    Json::Value entry = ParseJson(Entry("", ""));
    entry["OldName"] = "Old";
    // The empty name goes to the host as it is instead of being replaced by the stored one. The
    // host refuses it, and the composite is still called Old.
    EXPECT_EQ(CompositeSection::ImportComposite(handler, entry, true), StatusAttributeError);
    EXPECT_EQ(Stored(API_CompWallID, existing).name, GS::UniString("Old"));
    EXPECT_EQ(LogLines().back(), "Error: ACAPI_Attribute_Modify: #APIERR_BADNAME");
}

TEST_F(CompositeSectionTest, WriterFailuresStopTheSection) {
    API_AttributeIndex line = SeedLineType("Thin");
    API_AttributeIndex index = SeedComposite("Wall", 1, {Skin(4, 2, 0.1)}, {Line(line, 1), Line(line, 1)});
    struct Case {
        const char* call;
        // Number of calls that pass before the fault strikes. With 1, the composite itself is read
        // and the second ACAPI_Attribute_Get, the one for its line type, fails.
        int after;
        const char* line;
    } cases[] = {
        {"ACAPI_Attribute_Get", 0, "Error: ACAPI_Attribute_Get: 'GetCompositesJSON' #1 #APIERR_GENERAL"},
        {"ACAPI_Attribute_GetDefExt", 0,
         "Error: ACAPI_Attribute_GetDefExt: 'GetCompositesJSON' #1 #APIERR_GENERAL"},
        {"ACAPI_Attribute_Get", 1, "Error: ACAPI_Attribute_Get: 'GetCompositeLineJSON' #1 #APIERR_GENERAL"},
    };
    for (const Case& c : cases) {
        ClearLog();
        AttributeHandler fresh;
        fresh.AddComposite(index);
        Sim::FailNext(c.call, APIERR_GENERAL, 1, c.after);
        Json::Value composites(Json::arrayValue);
        EXPECT_EQ(CompositeSection::GetCompositesJSON(fresh, composites), StatusAttributeError) << c.line;
        // A composite whose reading broke off must not appear half finished in the result, and the
        // log holds the error alone.
        EXPECT_EQ(composites.size(), 0u);
        EXPECT_EQ(LogLines(), std::vector<std::string>{c.line});
    }
}

// Skins may follow each other directly. The reader puts the default line wherever a separator is
// absent before, between or after them, so n skins end up with n + 1 lines in each row.
TEST_F(CompositeSectionTest, ComponentsAlternateAndMissingSeparatorsGetTheDefaultLine) {
    const std::string skin = Material(7, "Structure", 200);
    struct Case {
        std::string components;
        int skins;
        std::vector<bool> defaultLines; // per line: the default separator or the received one
    } cases[] = {
        {skin + "," + skin, 2, {true, true, true}},
        {std::string(Separator) + "," + skin, 1, {false, true}},
        {Separator, 0, {false}},
        {"", 0, {true}},
        {std::string(Separator) + "," + skin + "," + Separator + "," + skin + "," + Separator,
         2,
         {false, false, false}},
    };
    for (const Case& c : cases) {
        // Composites alone are cleared. Line types made by one row stay for the next, which finds
        // them again by name.
        Sim::GetAttributes().Clear(API_CompWallID);
        AttributeHandler fresh;
        ASSERT_EQ(fresh.LoadPenColors(), StatusOk);
        fresh.AddMapping(AttributeKind::BuildingMaterial, 7, 17);
        ASSERT_EQ(CompositeSection::ImportComposite(fresh, ParseJson(Entry(c.components)), false), StatusOk)
            << c.components;
        const Sim::StoredAttribute& composite = Stored(API_CompWallID, fresh.GetCompositeIndex(3));
        EXPECT_EQ(composite.record.compWall.nComps, c.skins) << c.components;
        ASSERT_EQ(composite.skins.size(), static_cast<size_t>(c.skins)) << c.components;
        ASSERT_EQ(composite.lines.size(), c.defaultLines.size()) << c.components;
        const API_AttributeIndex defaultLine =
            Sim::GetAttributes().FindByName(API_LinetypeID, "QLE default line");
        // In the first row Thin does not exist yet. That does no harm, because all lines expected
        // there are default ones and this value is not looked at.
        const API_AttributeIndex thin = Sim::GetAttributes().FindByName(API_LinetypeID, "Thin");
        for (size_t k = 0; k < c.defaultLines.size(); ++k) {
            EXPECT_EQ(composite.lines[k].ltypeInd, c.defaultLines[k] ? defaultLine : thin)
                << c.components << k;
            // The default line is on pen 1; the received colour 250, 250, 250 resolves to pen 2.
            EXPECT_EQ(composite.lines[k].linePen, c.defaultLines[k] ? 1 : 2) << c.components << k;
        }
        // Each skin is 200 mm thick, so two of them add up to 0.4 m and an empty composite to 0.
        EXPECT_DOUBLE_EQ(composite.record.compWall.totalThick, 0.2 * c.skins) << c.components;
        for (const API_CWallComponent& s : composite.skins) {
            EXPECT_EQ(s.buildingMaterial, 17);
            EXPECT_EQ(s.framePen, 1);
            EXPECT_EQ(s.flagBits, APICWallComp_Core);
        }
        // Entry sets wall and roof to true, slab and shell to false.
        EXPECT_EQ(composite.record.header.flags, APICWall_ForWall | APICWall_ForRoof);
    }
}

TEST_F(CompositeSectionTest, FunctionsAndUnmappedMaterialsOfReceivedSkins) {
    const struct {
        const char* function;
        // Finish1, Finish2 and Substrate share 0x20, so the flags do not tell them apart.
        // Structure sets 2. "Core" sets nothing, though the writer uses that word as a shell layer
        // type, and neither does "structure", because the comparison respects case.
        Int16 flags;
    } cases[] = {{"Finish1", 0x20}, {"Finish2", 0x20}, {"Substrate", 0x20}, {"Structure", 2},
                 {"Core", 0},       {"Membrane", 0},   {"Insulation", 0},   {"structure", 0}};
    std::string components;
    // Joins eight skins without a separator, each 10 mm thick and of material 99, which this
    // handler has no mapping for.
    for (const auto& c : cases)
        components += (components.empty() ? "" : ",") + Material(99, c.function, 10);
    ASSERT_EQ(CompositeSection::ImportComposite(handler, ParseJson(Entry(components)), false), StatusOk);
    const Sim::StoredAttribute& composite = Imported();
    ASSERT_EQ(composite.skins.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(composite.skins[i].flagBits, cases[i].flags) << cases[i].function;
        // An unmapped material does not stop the import. The skin gets -1, since the sender's 99
        // could be a quite different material in the host.
        EXPECT_EQ(composite.skins[i].buildingMaterial, -1) << "no entry of this request mapped it";
    }
}

// Each row is wrong at one point of the entry. Reading stops there, so a single report is expected
// and the composite must not be created.
TEST_F(CompositeSectionTest, RefusedEntriesAndComponents) {
    const std::string skin = Material(7, "Structure", 200);
    struct Case {
        std::string entry;
        StatusCode status;
        const char* report;
    } cases[] = {
        {"5", StatusJsonFormatError, "Error: Composite is not a json object."},
        {Entry(std::string(Separator) + "," + Separator), StatusJsonFormatError,
         "Error: Composite / Components order of Separators and Building Materials is invalid."},
        {Entry(std::string(Separator) + R"(, {"Type": "Skin"})"), StatusJsonFormatError,
         "Error: Composite / Component Type is invalid."},
        {Entry(R"({"Type": "Separator", "Data": 4})"), StatusJsonFormatError,
         "Error: Composite / Component Separator data is not a json object."},
        {Entry(R"({"Type": "Separator", "Data": {"LineType": {"Name": "X", "Type": "SOLID"}}})"),
         StatusJsonFormatError, "Color parameter in json is malformed"},
        {Entry(R"({"Type": "Separator", "Data": {"LineType": 3, "Color": {"Type": "TRANSPARENT"}}})"),
         StatusJsonFormatError, "Error: Composite / Component Separator LineType is not a json object."},
        {Entry(skin + ", [1]"), StatusJsonFormatError, "Error: Composite / Component is not a json object."},
        {Entry(Material(7, "Structure", 0)), StatusJsonFormatError, "Thickness is not a positive number"},
        {Entry(Material(7, "Structure", -3)), StatusJsonFormatError, "Thickness is not a positive number"},
        {Entry(R"({"Type": "BuildingMaterial", "Function": "Core", "Thickness": 1})"), StatusJsonFormatError,
         "MaterialIndex parameter"},
        {Entry(R"({"Type": "BuildingMaterial", "MaterialIndex": 7, "Thickness": 1})"), StatusJsonFormatError,
         "Function parameter"},
        {R"({"index": 3, "Name": "W", "Components": []})", StatusJsonFormatError,
         "Error: Available types of composite is not a json object."},
        {R"({"index": 3, "Name": "W", "AvailableTypes": {"ForWall": true}, "Components": []})",
         StatusJsonFormatError, "Error: Composite type ForSlab is not a json boolean value."},
        {R"({"index": 3, "Name": "W", "AvailableTypes": {"ForWall": true, "ForSlab": true, "ForRoof": true,
             "ForShell": true}})",
         StatusJsonFormatError, "Error: Composite / Components section is not an array."},
        {R"({"Name": "W", "AvailableTypes": {"ForWall": true, "ForSlab": true, "ForRoof": true, "ForShell": true},
             "Components": []})",
         StatusJsonFormatError, "index parameter"},
        {R"({"index": 3, "AvailableTypes": {"ForWall": true, "ForSlab": true, "ForRoof": true, "ForShell": true},
             "Components": []})",
         StatusJsonFormatError, "Name parameter"},
    };
    for (const Case& c : cases) {
        Sim::GetOutput().reports.clear();
        EXPECT_EQ(CompositeSection::ImportComposite(handler, ParseJson(c.entry), false), c.status) << c.entry;
        ASSERT_EQ(ReportLines().size(), 1u) << c.entry;
        EXPECT_NE(ReportLines()[0].find(c.report), std::string::npos) << c.entry << ": " << ReportLines()[0];
        // Some rows have valid components before the bad one, such as the skin in front of [1].
        // The count stays 0 even so, because the composite is created after its components have
        // been read.
        EXPECT_EQ(AttributeCount(API_CompWallID), 0) << c.entry;
    }
    EXPECT_EQ(CompositeSection::ImportComposites(handler, ParseJson("{}"), false), StatusJsonFormatError);
    EXPECT_EQ(ReportLines().back(), "Error: Composites section is not an array.");
}

TEST_F(CompositeSectionTest, MoreSkinsThanTheHostCountHoldsAreRefused) {
    Json::Value entry = ParseJson(Entry(""));
    Json::Value skin = ParseJson(Material(7, "Core", 1));
    // The count is a signed 16-bit number with 32767 as its largest value, so 32768 skins are the
    // first amount that does not fit.
    for (int i = 0; i < 32768; ++i)
        entry["Components"].append(skin);
    EXPECT_EQ(CompositeSection::ImportComposite(handler, entry, false), StatusJsonFormatError);
    EXPECT_EQ(AttributeCount(API_CompWallID), 0);
    // No separator is given, so going through the components would create the default line type.
    // The size check has to come before that.
    EXPECT_EQ(AttributeCount(API_LinetypeID), 0) << "refused before any line type is made";
}

TEST_F(CompositeSectionTest, AnExistingNameIsMappedAndTwoEntriesOfOneIndexKeepTheFirst) {
    // Wall is already in the host, so the entry is mapped to it and nothing is created; the import
    // still returns StatusOk and logs a warning.
    API_AttributeIndex existing = SeedComposite("Wall", 1, {}, {});
    ASSERT_EQ(CompositeSection::ImportComposite(handler, ParseJson(Entry("")), false), StatusOk);
    EXPECT_EQ(handler.GetCompositeIndex(3), existing);
    EXPECT_EQ(LogLines().back(), "Warning: Composite is exist: 'Wall' #3 -> " + std::to_string(existing));
    // Second is created although index 3 is taken. Its mapping is dropped, so references to 3
    // still lead to Wall.
    ASSERT_EQ(CompositeSection::ImportComposite(handler, ParseJson(Entry("", "Second")), false), StatusOk);
    EXPECT_EQ(handler.GetCompositeIndex(3), existing);
    EXPECT_NE(Sim::GetAttributes().FindByName(API_CompWallID, "Second"), 0);
}

TEST_F(CompositeSectionTest, ModifyingRewritesTheCompositeOfTheOldName) {
    // 0x0100 is no availability type and has to survive the rewriting. ForSlab has to go, since
    // Entry sets it to false.
    API_AttributeIndex existing = SeedComposite("Old", 0x0100 | APICWall_ForSlab, {Skin(4, 2, 0.1)}, {});
    Json::Value entry = ParseJson(Entry(std::string(Separator) + "," + Material(7, "Finish2", 12)));
    // OldName selects the composite to rewrite; Name is what it is called afterwards.
    entry["OldName"] = "Old";
    entry["Name"] = "Renamed";
    Json::Value section(Json::arrayValue);
    section.append(entry);
    ASSERT_EQ(CompositeSection::ImportComposites(handler, section, true), StatusOk);
    // The attribute is rewritten in place and keeps its index, which the sender's index 3 now
    // leads to.
    EXPECT_EQ(handler.GetCompositeIndex(3), existing);
    const Sim::StoredAttribute& composite = Stored(API_CompWallID, existing);
    EXPECT_EQ(composite.name, GS::UniString("Renamed"));
    EXPECT_EQ(composite.record.header.flags, 0x0100 | APICWall_ForWall | APICWall_ForRoof)
        << "other bits stay";
    // The skins are replaced, not added to: the old one of 0.1 m is gone and a total of 12 mm, or
    // 0.012 m, remains.
    ASSERT_EQ(composite.skins.size(), 1u);
    EXPECT_EQ(composite.skins[0].flagBits, APICWallComp_Finish);
    EXPECT_DOUBLE_EQ(composite.record.compWall.totalThick, 0.012);
    EXPECT_EQ(LogLines().back(),
              "Info: Composite modify success: 'Renamed' #3 -> " + std::to_string(existing));

    ClearLog();
    // The entry holds nothing but OldName. A reader that asked for Name first would return a
    // format error, so the attribute error shows that the look-up comes before it.
    Json::Value unknown = ParseJson(R"({"OldName": "Nobody"})");
    EXPECT_EQ(CompositeSection::ImportComposite(handler, unknown, true), StatusAttributeError)
        << "fails before Name is read";
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Error: ACAPI_Attribute_Get: APIERR_BADNAME"});
}

TEST_F(CompositeSectionTest, HostFailuresOfTheReader) {
    // Needed by the row that modifies, which finds its composite under this name. OldName is set
    // in the other rows too, but the import creates New there.
    SeedComposite("Old", 0, {}, {});
    struct Case {
        const char* call;
        bool modify;
        StatusCode status;
        // Null in line or report means that the channel is not checked in that row.
        const char* line;
        const char* report;
    } cases[] = {
        {"ACAPI_Attribute_CreateExt", false, StatusAttributeError,
         "Error: ACAPI_Attribute_Create: APIERR_GENERAL", nullptr},
        {"ACAPI_Attribute_ModifyExt", true, StatusAttributeError,
         "Error: ACAPI_Attribute_Modify: #APIERR_GENERAL", nullptr},
        {"BMAllocateHandle", false, StatusMemoryFull, nullptr,
         "Error: cannot allocate memory for Composite / Components."},
    };
    for (const Case& c : cases) {
        ClearLog();
        Sim::GetOutput().reports.clear();
        Json::Value entry = ParseJson(Entry(Material(7, "Core", 10), "New"));
        entry["OldName"] = "Old";
        // The injected code is the same in all rows. For the failed allocation the reader answers
        // with StatusMemoryFull instead of an attribute error.
        Sim::FailNext(c.call, APIERR_GENERAL);
        // Neither pens nor mappings are loaded. The entry has no separator colour to resolve and
        // an unmapped material is accepted, so the reader still gets as far as the failing call.
        AttributeHandler fresh;
        EXPECT_EQ(CompositeSection::ImportComposite(fresh, entry, c.modify), c.status) << c.call;
        if (c.line != nullptr) {
            ASSERT_FALSE(LogLines().empty());
            EXPECT_EQ(LogLines().back(), c.line);
        }
        if (c.report != nullptr) {
            EXPECT_EQ(ReportLines(), std::vector<std::string>{c.report});
        }
        // No failure may leave a mapping behind, or a later look-up of index 3 would succeed for a
        // composite that was not written. The name New must be absent as well, also after the
        // failed modification.
        EXPECT_EQ(fresh.GetCompositeIndex(3), 0) << c.call;
        EXPECT_EQ(Sim::GetAttributes().FindByName(API_CompWallID, "New"), 0) << c.call;
    }
}

} // namespace
