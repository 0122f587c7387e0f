// A project's attributes through GET-PROJECT, LOAD-PROJECT and UPDATE-PROJECT:
// into the project itself, into it emptied of its elements and into an empty
// one, every section comes back by name and every element on its own
// attributes, and the document sent back changes no element.
#include "Support/AttributeSeeds.hpp"
#include "Support/AttributesByName.hpp"
#include "Support/ImportFixture.hpp"
#include "Support/TestText.hpp"

#include "SimAttributes.hpp"
#include "SimDatabase.hpp"
#include "SimFixtureProject.hpp"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>

using namespace TestSupport;

namespace {

// The fixture's part parameters that hold attribute indices.
const std::map<std::string, std::string> AttributeParameters = {{"frame_mat", "Surfaces"},
                                                                {"seat_fills", "Patterns"}};

class ProjectAttributesRoundTrip : public ImportFixture {
protected:
    // The fixture with what a user's project adds to it: fill 3 of the chair's
    // [3, 3, 5] a symbol fill (which the writer gives the generic grid and
    // name), the building materials with their cut fill, the slab on "Wände"
    // and the roof on a layer named with 130 "ä" (260 bytes of UTF-8), and the
    // composite's first separator dashed in a pen of colour.
    static void PrepareSender(const Sim::FixtureProject& fixture) {
        Sim::Attributes& attributes = Sim::GetAttributes();
        attributes.Find(API_FilltypeID, 3)->record.filltype.subType = APIFill_Symbol;
        for (API_AttributeIndex material = 1; material <= 3; ++material)
            attributes.Find(API_BuildingMaterialID, material)->record.buildingMaterial.cutFill = 1;
        std::string umlauts;
        for (int i = 0; i < 130; ++i)
            umlauts += "\xC3\xA4";
        Sim::Database& database = Sim::GetDatabase();
        database.Find(fixture.slab)->record.header.layer = SeedLayer("W\xC3\xA4nde", 0, 5);
        database.Find(fixture.planarRoof)->record.header.layer = SeedLayer(umlauts, 0, 6);
        const API_AttributeIndex dashed = SeedLineType("Dashed", {{0.01, 0.005}, {0.002, 0.003}}, 0.02);
        attributes.Find(API_CompWallID, 2)->lines[0] = {dashed, 20};
    }

    static void EmptyTheProject() {
        Sim::Database& database = Sim::GetDatabase();
        const std::list<API_Guid> elements = database.Order();
        for (const API_Guid& guid : elements)
            database.Remove(guid);
    }

    // Section by section and group by group, so that a difference shows where it is.
    static void ExpectSameByName(const Json::Value& actual, const Json::Value& expected) {
        const Json::Value a = DocumentByName(actual, AttributeParameters);
        const Json::Value b = DocumentByName(expected, AttributeParameters);
        for (const char* section : {"Patterns", "Surfaces", "BuildingMaterials", "Composites", "Layers"})
            EXPECT_EQ(CompactJson(a["Attributes"][section]), CompactJson(b["Attributes"][section]))
                << section;
        for (const char* kind : {"Walls", "Slabs", "Roofs", "Openings", "Objects"})
            EXPECT_EQ(CompactJson(a["ElementsToCreate"][kind]), CompactJson(b["ElementsToCreate"][kind]))
                << kind;
        EXPECT_EQ(CompactJson(a), CompactJson(b));
    }

    static std::map<int, int> AttributeCounts() {
        std::map<int, int> counts;
        for (API_AttrTypeID type : {API_LayerID, API_LinetypeID, API_FilltypeID, API_CompWallID,
                                    API_MaterialID, API_BuildingMaterialID})
            counts[type] = AttributeCount(type);
        return counts;
    }
};

TEST_F(ProjectAttributesRoundTrip, EveryAttributeComesBackByNameAndTheDocumentSentBackChangesNothing) {
    enum class Target { Itself, Emptied, Empty };
    for (Target target : {Target::Itself, Target::Emptied, Target::Empty}) {
        SCOPED_TRACE(target == Target::Itself    ? "the project itself"
                     : target == Target::Emptied ? "the project emptied"
                                                 : "an empty project");
        Fresh();
        PrepareSender(Sim::BuildFixtureProject());
        const Json::Value sent = ExportProject();
        ASSERT_EQ(sent["Attributes"]["Layers"].size(), 3u);
        ASSERT_EQ(sent["Attributes"]["Patterns"][1]["Name"], "Generic fill: Fixture Fill 3");
        ASSERT_EQ(sent["Attributes"]["Composites"][0]["Components"].size(), 3u);
        if (target != Target::Itself) {
            if (target == Target::Emptied)
                EmptyTheProject();
            else
                Fresh();
            Json::Value document = sent;
            ServeLibraryParts(document);
            ASSERT_EQ(Send("LOAD-PROJECT", document), "") << ::testing::PrintToString(WindowLines());
        }
        const Json::Value received = ExportProject();
        ExpectSameByName(received, sent);

        // Sent back, the document finds every attribute it names.
        Json::Value update = AsModify(received);
        ServeLibraryParts(update, "ElementsToModify");
        std::map<int, int> counts = AttributeCounts();
        // The project's first import makes the empty fill; a load has made it.
        if (target == Target::Itself)
            ++counts[API_FilltypeID];
        Sim::GetDatabase().changeCalls.clear();
        EXPECT_EQ(Send("UPDATE-PROJECT", update), "") << ::testing::PrintToString(WindowLines());
        EXPECT_TRUE(Sim::GetDatabase().changeCalls.empty()) << Sim::GetDatabase().changeCalls.size();
        EXPECT_EQ(AttributeCounts(), counts);
        for (const std::string& line : WindowLines())
            EXPECT_EQ(line.find("Error: "), std::string::npos) << line;
        ExpectSameByName(ExportProject(), sent);
    }
}

} // namespace
