/*
 * Checks both directions of the surface section against the simulated host: surfaces written as
 * JSON, and JSON entries made into host surfaces. Tests seed surfaces or fill mappings, call the
 * section through an attribute handler, then look at the stored records, the handler's index
 * mappings and the log or report lines. The handler carries the state between steps, as it maps
 * the sender's surface and fill numbers to those of the host. Injected host errors and malformed
 * entries cover the refusals.
 */
#include "Support/AttributeFixture.hpp"
#include "Support/AttributeSeeds.hpp"
#include "Support/TestText.hpp"
#include "SimFaults.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/SurfaceSection.hpp"

#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace TestSupport;

// The numeric fields hold different values, so two fields swapped by the reader show up. index 4
// and fill 9 are the sender's numbers, which the handler has to map to the host's.
const char* const FullSurface = R"({"index": 4, "Name": "Glass",
    "SurfaceColor": {"Red": 255, "Green": 51, "Blue": 0, "Type": "NORMAL"},
    "SpecularColor": {"Red": 0, "Green": 0, "Blue": 0, "Type": "NORMAL"},
    "EmissionColor": {"Red": 0, "Green": 0, "Blue": 255, "Type": "NORMAL"},
    "AmbientReflection": 1, "DiffuseReflection": 2, "SpecularReflection": 3, "Transparency": 4,
    "TransparencyAttenuation": 5, "Shine": 6, "EmissionAttenuation": 7, "SurfacePatternID": 9})";

class SurfaceSectionTest : public AttributeFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so mappings and used marks never carry
    // over from one test to the next.
    AttributeHandler handler;
};

// Colour parts go from 0..1 to 0..255 and are cut, not rounded: 0.5 * 255 = 127.5 gives 127. The
// reflection of 10 and the shine of 42 expected below aren't set here; they come with the seeded
// surface.
TEST_F(SurfaceSectionTest, WriterGivesColoursValuesAndFillOrMinusOne) {
    API_AttributeIndex withFill = SeedSurface("Brick", 3, {1.0, 0.5, 0.0});
    API_AttributeIndex without = SeedSurface("Plain", 0);
    Stored(API_MaterialID, withFill).texturePath = "Textures/brick.png"; // the writer releases its location
    handler.AddSurface(withFill);
    handler.AddSurface(without);
    Json::Value surfaces(Json::arrayValue);
    ASSERT_EQ(SurfaceSection::GetSurfacesJSON(handler, surfaces), StatusOk);
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(surfaces[0]["SurfaceColor"],
              ParseJson(R"({"Red": 255, "Green": 127, "Blue": 0, "Type": "NORMAL"})"));
    EXPECT_EQ(surfaces[0]["SurfacePatternID"], 3);
    EXPECT_EQ(surfaces[0]["AmbientReflection"], 10);
    EXPECT_EQ(surfaces[0]["Shine"], 42);
    EXPECT_EQ(surfaces[0]["index"], withFill);
    EXPECT_EQ(surfaces[1]["SurfacePatternID"], -1);
    // Copied into a vector so that the comparison covers the whole content: fill 3 once, and no
    // entry for the second surface's fill 0.
    std::vector<API_AttributeIndex> fills(handler.Used(AttributeKind::Fill).begin(),
                                          handler.Used(AttributeKind::Fill).end());
    EXPECT_EQ(fills, std::vector<API_AttributeIndex>{3}) << "only a fill above 0 is marked";
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Info: Surface export success: 'Brick' #1",
                                                    "Info: Surface export success: 'Plain' #2"}));
}

// Three entries take the three ways to a fill: 9 is mapped to 21, -1 is mapped to 22, and 77 has
// no mapping.
TEST_F(SurfaceSectionTest, ReaderMakesTheSurfaceWithItsFillOrTheEmptyFill) {
    handler.AddMapping(AttributeKind::Fill, 9, 21);
    handler.AddMapping(AttributeKind::Fill, -1, 22);
    Json::Value entry = ParseJson(FullSurface);
    ASSERT_EQ(SurfaceSection::ImportSurface(handler, entry), StatusOk);
    const API_MaterialType& glass = Stored(API_MaterialID, handler.GetSurfaceIndex(4)).record.material;
    EXPECT_EQ(glass.ifill, 21);
    EXPECT_EQ(glass.fillCol, -1);
    EXPECT_EQ(glass.ambientPc, 1);
    EXPECT_EQ(glass.diffusePc, 2);
    EXPECT_EQ(glass.specularPc, 3);
    EXPECT_EQ(glass.transpPc, 4);
    EXPECT_EQ(glass.transpAtt, 5);
    EXPECT_EQ(glass.shine, 6);
    EXPECT_EQ(glass.emissionAtt, 7);
    // The reader divides by 255: 51 / 255 = 0.2 and 255 / 255 = 1.
    EXPECT_DOUBLE_EQ(glass.surfaceRGB.f_green, 0.2);
    EXPECT_DOUBLE_EQ(glass.emissionRGB.f_blue, 1.0);

    // A new name is needed as well as a new index: an entry whose name the host already has is
    // mapped to that surface, and its fill would not be read into a new one.
    entry["Name"] = "Unfilled";
    entry["index"] = 5;
    entry["SurfacePatternID"] = -1;
    ASSERT_EQ(SurfaceSection::ImportSurface(handler, entry), StatusOk);
    EXPECT_EQ(Stored(API_MaterialID, handler.GetSurfaceIndex(5)).record.material.ifill, 22);
    entry["Name"] = "Unknown fill";
    entry["index"] = 6;
    // A fill number without a mapping ends at the same host fill as -1, here 22, and the import
    // still succeeds.
    entry["SurfacePatternID"] = 77;
    ASSERT_EQ(SurfaceSection::ImportSurface(handler, entry), StatusOk);
    EXPECT_EQ(Stored(API_MaterialID, handler.GetSurfaceIndex(6)).record.material.ifill, 22);
}

// Every field a received surface brings comes back from the writer, but for the
// renumbered index and fill: a field left out of either direction shows here.
TEST_F(SurfaceSectionTest, EveryFieldComesBackThroughTheReaderAndTheWriter) {
    // The colour parts are 0 or 255, the ends of the range, which survive the division and the
    // multiplication exactly, so the comparison needs no tolerance.
    Json::Value received = ParseJson(R"({"index": 4, "Name": "Glass",
        "SurfaceColor": {"Red": 255, "Green": 0, "Blue": 0, "Type": "NORMAL"},
        "SpecularColor": {"Red": 0, "Green": 255, "Blue": 0, "Type": "NORMAL"},
        "EmissionColor": {"Red": 0, "Green": 0, "Blue": 255, "Type": "NORMAL"},
        "AmbientReflection": 1, "DiffuseReflection": 2, "SpecularReflection": 3, "Transparency": 4,
        "TransparencyAttenuation": 5, "Shine": 6, "EmissionAttenuation": 7, "SurfacePatternID": 9})");
    handler.AddMapping(AttributeKind::Fill, 9, 21);
    ASSERT_EQ(SurfaceSection::ImportSurface(handler, received), StatusOk);
    const Json::Value written =
        WrittenEntry(AttributeKind::Surface, handler.GetSurfaceIndex(4), SurfaceSection::GetSurfacesJSON);
    // Checked on its own because the fill is left out of the comparison below: 9 went in and its
    // mapped number 21 comes out.
    EXPECT_EQ(written["SurfacePatternID"], 21);
    ExpectWrittenBack(written, received, {"index", "SurfacePatternID"});
}

// Both entries carry index 4. "Glass" is found by name and maps 4 to the seeded surface; "Other"
// is then created, but can't take the mapping over. The seed's fill 5 and shine 42 differ from the
// entry's 9 and 6, so an overwrite would show.
TEST_F(SurfaceSectionTest, AnExistingNameIsMappedAndLeftAsItWas) {
    API_AttributeIndex glass = SeedSurface("Glass", 5);
    Json::Value section(Json::arrayValue);
    section.append(ParseJson(FullSurface));
    section.append(ParseJson(FullSurface));
    section[1]["Name"] = "Other";
    ASSERT_EQ(SurfaceSection::ImportSurfaces(handler, section), StatusOk);
    EXPECT_EQ(handler.GetSurfaceIndex(4), glass) << "the first mapping of an index stays";
    EXPECT_EQ(Stored(API_MaterialID, glass).record.material.ifill, 5);
    EXPECT_EQ(Stored(API_MaterialID, glass).record.material.shine, 42);
    EXPECT_NE(Sim::GetAttributes().FindByName(API_MaterialID, "Other"), 0);
    EXPECT_EQ(LogLines()[0], "Info: Surface is exist: 'Glass' #4 -> " + std::to_string(glass));
}

// Each case either replaces the whole section text or edits one member of the full entry, and
// expects exactly one report containing the given text. Keep the colour case last: the check after
// the loop reads the surface it leaves behind.
TEST_F(SurfaceSectionTest, ReaderCases) {
    struct Case {
        const char* what;
        const char* remove;  // member taken out of the full entry, or nullptr
        Json::Value replace; // value of "Name" when not null
        const char* section; // whole section text instead, or nullptr
        StatusCode status;
        const char* report;
    } cases[] = {
        {"not an array", nullptr, Json::Value(), "{}", StatusJsonFormatError,
         "Error: Surfaces section is not an array."},
        {"not an object", nullptr, Json::Value(), "[3]", StatusJsonFormatError,
         "Error: Surface is not a json object."},
        {"no index", "index", Json::Value(), nullptr, StatusJsonFormatError, "index parameter"},
        {"no Shine", "Shine", Json::Value(), nullptr, StatusJsonFormatError, "Shine parameter"},
        {"no fill", "SurfacePatternID", Json::Value(), nullptr, StatusJsonFormatError,
         "SurfacePatternID parameter"},
        {"name too long", nullptr, Json::Value(std::string(256, 'n')), nullptr, StatusJsonFormatError,
         "Name parameter"},
        {"no colour: grey and a warning", "SurfaceColor", Json::Value(), nullptr, StatusOk, "SurfaceColor"},
    };
    for (const Case& c : cases) {
        // Reports and surfaces of the case before must be gone, or the counts below would add up.
        // The handler is new as well, since it holds the mappings.
        Sim::Host::Reset();
        AttributeHandler fresh;
        Json::Value section;
        if (c.section != nullptr) {
            section = ParseJson(c.section);
        } else {
            section = Json::Value(Json::arrayValue);
            section.append(ParseJson(FullSurface));
            if (c.remove != nullptr)
                section[0].removeMember(c.remove);
            if (!c.replace.isNull())
                section[0]["Name"] = c.replace;
        }
        EXPECT_EQ(SurfaceSection::ImportSurfaces(fresh, section), c.status) << c.what;
        std::vector<std::string> reports = ReportLines();
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_NE(reports[0].find(c.report), std::string::npos) << c.what << ": " << reports[0];
        // A refused entry must leave no half-made surface in the project; an accepted one leaves a
        // single surface.
        EXPECT_EQ(AttributeCount(API_MaterialID), c.status == StatusOk ? 1 : 0) << c.what;
    }
    // The host was reset at the start of the last pass, so index 1 is the surface imported without
    // SurfaceColor. Its red of 0.5 is the grey that stands in.
    EXPECT_DOUBLE_EQ(Stored(API_MaterialID, 1).record.material.surfaceRGB.f_red, 0.5);
}

// Each injected error hits the next call of the named host function. "Taken" gives the project one
// surface, at index 1, so a count still at 1 proves that neither failed import created anything.
TEST_F(SurfaceSectionTest, HostFailures) {
    SeedSurface("Taken");
    Json::Value entry = ParseJson(FullSurface);
    Sim::FailNext("ACAPI_Attribute_Search", APIERR_GENERAL);
    EXPECT_EQ(SurfaceSection::ImportSurface(handler, entry), StatusAttributeError);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Error: ACAPI_Attribute_Search: #APIERR_GENERAL"});
    ClearLog();
    // The search now succeeds without finding "Glass", so the import gets as far as creating it.
    // After the failure, index 4 must stay unmapped, which reads as 0.
    Sim::FailNext("ACAPI_Attribute_Create", APIERR_GENERAL);
    EXPECT_EQ(SurfaceSection::ImportSurface(handler, entry), StatusAttributeError);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Error: ACAPI_Attribute_Create: APIERR_GENERAL"});
    EXPECT_EQ(handler.GetSurfaceIndex(4), 0);
    EXPECT_EQ(AttributeCount(API_MaterialID), 1);

    ClearLog();
    // Index 1 is "Taken", which does exist; the writer fails on it because of the injected error
    // alone.
    handler.AddSurface(1);
    Sim::FailNext("ACAPI_Attribute_Get", APIERR_DELETED);
    Json::Value surfaces(Json::arrayValue);
    EXPECT_EQ(SurfaceSection::GetSurfacesJSON(handler, surfaces), StatusAttributeError);
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"Error: ACAPI_Attribute_Get: 'GetSurfacesJSON' #1 #APIERR_DELETED"});
}

} // namespace
