// LOAD-PROJECT and UPDATE-PROJECT through the dispatcher: the round trip of
// the fixture, the preparations and their statuses, and the undo steps.
#include "Core/StatusJson.hpp"
#include "Support/ImportFixture.hpp"
#include "Support/TestText.hpp"

#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimStories.hpp"
#include "SimUndo.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace TestSupport;

namespace {

// What an import into another project may change: when it was written and
// the indices of the attributes, which the receiving project gives anew.
void StripVolatile(Json::Value& value) {
    if (value.isObject()) {
        // The keys are removed at every depth, and removing a key that an object does not have
        // changes nothing.
        for (const char* key :
             {"timestamp", "Attributes", "layerIndex", "buildingMaterialIndex", "compositeIndex", "refMat",
              "oppMat", "sideMat", "topMat", "botMat", "downloadUrl"})
            value.removeMember(key);
        // The names are listed after the removal and as a copy, so the recursion skips what was
        // dropped and may change the members while it runs.
        for (const std::string& key : value.getMemberNames())
            StripVolatile(value[key]);
    } else if (value.isArray()) {
        for (Json::Value& item : value)
            StripVolatile(item);
    }
}

// Parameters of the fixture's parts that hold attribute indices.
bool IsAttributeParameter(const Json::Value& item) {
    // The check for an object comes first because jsoncpp does not allow a lookup by name on a
    // number or a text.
    return item.isObject() && (item["id"] == "frame_mat" || item["id"] == "seat_fills");
}

// The path of the first difference, numbers within 1e-6; empty when none.
std::string FirstDifference(const Json::Value& a, const Json::Value& b, const std::string& path = "") {
    // Numbers are compared before types, so an integer 2 equals a real 2.0, which the type check
    // below would tell apart.
    if (a.isNumeric() && b.isNumeric())
        return std::fabs(a.asDouble() - b.asDouble()) <= 1e-6 ? "" : path;
    if (a.type() != b.type())
        return path;
    if (a.isObject()) {
        // The names come sorted, so the order of writing does not matter. A member found on one
        // side only is reported at its parent.
        if (a.getMemberNames() != b.getMemberNames())
            return path + " (members)";
        for (const std::string& key : a.getMemberNames()) {
            std::string found = FirstDifference(a[key], b[key], path + "/" + key);
            if (!found.empty())
                return found;
        }
        return "";
    }
    if (a.isArray()) {
        if (a.size() != b.size())
            return path + " (size)";
        for (Json::ArrayIndex i = 0; i < a.size(); ++i) {
            // The item is skipped only when both sides hold such a parameter; one facing anything
            // else is still compared and reported.
            if (IsAttributeParameter(a[i]) && IsAttributeParameter(b[i]))
                continue;
            // The index becomes part of the path, so a difference in the first wall is reported
            // under "/ElementsToCreate/Walls/0".
            std::string found = FirstDifference(a[i], b[i], path + "/" + std::to_string(i));
            if (!found.empty())
                return found;
        }
        return "";
    }
    return a == b ? "" : path;
}

// A group or kind that the document lacks reads as null and counts as zero.
size_t ElementCount(const Json::Value& document, const char* group) {
    size_t count = 0;
    for (const char* kind : {"Walls", "Slabs", "Roofs", "Openings", "Objects"})
        count += document[group][kind].size();
    return count;
}

} // namespace

class ProjectImporterTest : public ImportFixture {};

TEST_F(ProjectImporterTest, LoadingTheFixturesDocumentIntoAnEmptyProjectRecreatesIt) {
    Sim::BuildFixtureProject();
    Json::Value exported = ExportProject();
    ASSERT_GT(ElementCount(exported, "ElementsToCreate"), 0u);
    // A copy is prepared for serving, so "exported" stays as the host wrote it for the comparison
    // at the end.
    Json::Value document = exported;
    ServeLibraryParts(document);

    Fresh();
    EXPECT_EQ(Send("LOAD-PROJECT", document), "");
    // Each placed part's parameter script runs once.
    EXPECT_EQ(Sim::CallCount("RPAS"), static_cast<int>(document["ElementsToCreate"]["Openings"].size() +
                                                       document["ElementsToCreate"]["Objects"].size()));
    EXPECT_TRUE(WindowHas("Import Success"));
    ASSERT_FALSE(Sim::GetUndo().steps.empty());
    EXPECT_EQ(Sim::GetUndo().steps.back().name, "Quillane: Import project");
    EXPECT_FALSE(server->Requests().empty());

    // The Bim ids are not stripped below, so the new project must carry the same ids as the old
    // one.
    Json::Value again = ExportProject();
    Json::Value expected = exported;
    StripVolatile(expected);
    StripVolatile(again);
    EXPECT_EQ(FirstDifference(again, expected), "") << CompactJson(again);
}

TEST_F(ProjectImporterTest, TheUnchangedDocumentSentBackAsUpdateMakesNoHostChange) {
    Sim::BuildFixtureProject();
    Json::Value update = AsModify(ExportProject());
    ServeLibraryParts(update, "ElementsToModify");
    // The fixture and the export that stamped its ids may have recorded changes. Clearing the list
    // here leaves only those of the update.
    Sim::GetDatabase().changeCalls.clear();
    const size_t elements = Sim::GetDatabase().Count();
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(Sim::GetDatabase().changeCalls.empty()) << Sim::GetDatabase().changeCalls.size();
    EXPECT_EQ(Sim::GetDatabase().Count(), elements);
    // The undo step is opened and named even though nothing inside it changes the host.
    EXPECT_EQ(Sim::GetUndo().steps.back().name, "Quillane: Update project");
    // An element that needed no change is still logged as updated.
    EXPECT_TRUE(WindowHas("Info: Slab update success: '" +
                          update["ElementsToModify"]["Slabs"][0]["bimId"].asString() + "'"));
    for (const std::string& line : WindowLines())
        EXPECT_EQ(line.find("Error: "), std::string::npos) << line;
}
