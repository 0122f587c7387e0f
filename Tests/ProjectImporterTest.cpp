// LOAD-PROJECT and UPDATE-PROJECT through the dispatcher: the round trip of
// the fixture, the preparations and their statuses, and the undo steps.
#include "Core/StatusJson.hpp"
#include "Support/ImportFixture.hpp"
#include "Support/TestText.hpp"

#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimOutput.hpp"
#include "SimStories.hpp"
#include "SimUndo.hpp"

#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace TestSupport;

namespace {

// What an import into another project may change: when it was written and
// the indices of the attributes, which the receiving project gives anew.
void StripVolatile(Json::Value& value) {
    // The names are dropped at whatever depth they occur, and before the descent, so the
    // "Attributes" subtree is gone without being walked. Removing a member that is absent does
    // nothing, so no object needs to hold them all.
    if (value.isObject()) {
        for (const char* key :
             {"timestamp", "Attributes", "layerIndex", "buildingMaterialIndex", "compositeIndex", "refMat",
              "oppMat", "sideMat", "topMat", "botMat", "downloadUrl"})
            value.removeMember(key);
        for (const std::string& key : value.getMemberNames())
            StripVolatile(value[key]);
    } else if (value.isArray()) {
        for (Json::Value& item : value)
            StripVolatile(item);
    }
}

// Parameters of the fixture's parts that hold attribute indices.
bool IsAttributeParameter(const Json::Value& item) {
    // The object check comes first because looking up a member by name is only valid on an object
    // or null. A missing "id" reads as null, which equals neither string.
    return item.isObject() && (item["id"] == "frame_mat" || item["id"] == "seat_fills");
}

// The path of the first difference, numbers within 1e-6; empty when none.
std::string FirstDifference(const Json::Value& a, const Json::Value& b, const std::string& path = "") {
    // Numbers are compared before the types are, because the same quantity may be held as an
    // integer on one side and as a real on the other: 3 and 3.0 count as equal here, while the
    // type check below would tell them apart.
    if (a.isNumeric() && b.isNumeric())
        return std::fabs(a.asDouble() - b.asDouble()) <= 1e-6 ? "" : path;
    if (a.type() != b.type())
        return path;
    if (a.isObject()) {
        // Member names come back sorted, so the order in which two documents were written does not
        // matter. Equal lists also ensure that the lookups below find every key on both sides.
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
            // The whole entry is skipped, value included, since the receiving project numbers its
            // attributes anew. Both sides must be such a parameter; if only one is, the entries
            // are compared and the difference shows.
            if (IsAttributeParameter(a[i]) && IsAttributeParameter(b[i]))
                continue;
            std::string found = FirstDifference(a[i], b[i], path + "/" + std::to_string(i));
            if (!found.empty())
                return found;
        }
        return "";
    }
    // Strings, booleans and nulls are left, and these must match exactly.
    return a == b ? "" : path;
}

// The const document matters: reading a missing group or kind yields null, whose size is 0,
// whereas the same lookup on a non-const value would insert the member.
size_t ElementCount(const Json::Value& document, const char* group) {
    size_t count = 0;
    for (const char* kind : {"Walls", "Slabs", "Roofs", "Openings", "Objects"})
        count += document[group][kind].size();
    return count;
}

} // namespace

// The tests share one pattern: build the fixture project, export it, alter the JSON, send it back
// and check the reply, the log window and the simulated host. Send answers with an empty string on
// success and with a status JSON on failure, so both outcomes are compared as plain text.
class ProjectImporterTest : public ImportFixture {
protected:
    // The frame line that closes the log window's operation.
    static std::string ClosingFrame() {
        const std::vector<std::string> lines = WindowLines();
        // The log ends in rule, frame text, rule, so the text is the last line but one. With fewer
        // than two lines the result is empty, which matches no expected frame and fails the
        // comparison instead of reading out of range.
        return lines.size() >= 2 ? lines[lines.size() - 2] : "";
    }
};

TEST_F(ProjectImporterTest, LoadingTheFixturesDocumentIntoAnEmptyProjectRecreatesIt) {
    Sim::BuildFixtureProject();
    Json::Value exported = ExportProject();
    // An export without elements would let the round trip succeed while proving nothing.
    ASSERT_GT(ElementCount(exported, "ElementsToCreate"), 0u);
    // The import gets a copy, so that the first export stays untouched as the expectation for the
    // second one.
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

    // Both exports are stripped alike; a difference that remains is something the import lost or
    // altered. The path returned names the place, and the full JSON is printed with it.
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
    // Building the fixture may itself have recorded changes. Clearing them here leaves only what
    // the update causes.
    Sim::GetDatabase().changeCalls.clear();
    const size_t elements = Sim::GetDatabase().Count();
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(Sim::GetDatabase().changeCalls.empty()) << Sim::GetDatabase().changeCalls.size();
    EXPECT_EQ(Sim::GetDatabase().Count(), elements);
    // An undo step is recorded even though nothing inside it changed the project, and the slab
    // below is still logged as a success.
    EXPECT_EQ(Sim::GetUndo().steps.back().name, "Quillane: Update project");
    EXPECT_TRUE(WindowHas("Info: Slab update success: '" +
                          update["ElementsToModify"]["Slabs"][0]["bimId"].asString() + "'"));
    for (const std::string& line : WindowLines())
        EXPECT_EQ(line.find("Error: "), std::string::npos) << line;
}

namespace {

// The line drawn above and below the closing frame. Tests compare it as a whole line, so its
// length has to match exactly.
const std::string Rule(63, '-');

// The header, levels and attributes of a document, with no elements.
Json::Value WithoutElements(const Json::Value& exported) {
    Json::Value document = exported;
    // The lists are emptied, not removed, so the document keeps its full shape. Assigning through
    // a non-const lookup also adds any group the export did not have.
    for (const char* group : {"ElementsToCreate", "ElementsToModify", "ElementsToDelete"}) {
        for (const char* kind : {"Walls", "Slabs", "Roofs", "Openings", "Objects"})
            document[group][kind] = Json::Value(Json::arrayValue);
    }
    return document;
}

// For comparing two exports of the same project. Unlike StripVolatile this keeps the attributes
// and their indices, which must not move when nothing is imported into another project. The
// parameter is a copy, so the caller's document is unchanged.
Json::Value WithoutTimestamp(Json::Value document) {
    document.removeMember("timestamp");
    return document;
}

Json::Value Levels(const char* text) {
    return ParseJson(text);
}

} // namespace

TEST_F(ProjectImporterTest, AStoryLeftOutOfTheLevelsIsKeptWhileElementsStandOnIt) {
    Sim::BuildFixtureProject();
    const Json::Value before = ExportProject();
    Json::Value update = WithoutElements(before);
    // Only story 0 remains in the request, which asks for both -1 and 1 to go. Six elements stand
    // on story 1, so it is kept with a warning and the request still succeeds; story -1 is empty
    // and is deleted.
    update["Levels"] = Levels(R"([{"level":0,"name":"0. Story","uniqueId":0}])");
    const size_t elements = Sim::GetDatabase().Count();

    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(WindowHas("Warning: Story not deleted, 6 element(s) stand on it: '1. Story' #1"));
    EXPECT_TRUE(WindowHas("Info: Story delete success: '-1. Story' #-1")) << "the empty cellar goes";
    EXPECT_EQ(ClosingFrame(), "Update Success");
    EXPECT_EQ(Sim::GetDatabase().Count(), elements);

    // Only the empty story is gone; every element is where it was.
    Json::Value after = WithoutTimestamp(ExportProject());
    Json::Value expected = WithoutTimestamp(before);
    // The export lists the lowest story first, so entry 0 is '-1. Story', the one that was
    // deleted.
    expected["Levels"].removeIndex(0, nullptr);
    EXPECT_EQ(FirstDifference(after, expected), "") << CompactJson(after);
}

TEST_F(ProjectImporterTest, LevelsThatCanNotBeMadeAtTheirIndexesRefuseTheRequestBeforeAnyStoryChanges) {
    Sim::BuildFixtureProject();
    const Json::Value before = ExportProject();
    Json::Value update = WithoutElements(before);
    // The uniqueId serves as the story's index. Stories -1 and 0 adjoin, but -5 would leave -4, -3
    // and -2 unfilled, so 'Deep' can't be made.
    update["Levels"] = Levels(R"([{"level":-3000,"name":"-1. Story","uniqueId":-1},
        {"level":0,"name":"0. Story","uniqueId":0},{"level":-15000,"name":"Deep","uniqueId":-5}])");
    Sim::GetStories().commands.clear();

    EXPECT_EQ(Send("UPDATE-PROJECT", update), StatusJson(StatusAttributeError));
    // No command at all may have been issued: the check has to run over all the levels before the
    // first story is touched, or a refusal could leave the project half changed.
    EXPECT_TRUE(Sim::GetStories().commands.empty());
    EXPECT_TRUE(WindowHas(
        "Error: Story can't be created at its index, the stories would not follow one another: 'Deep' #-5"));
    EXPECT_EQ(ClosingFrame(), "Update Failed");
    EXPECT_EQ(FirstDifference(WithoutTimestamp(ExportProject()), WithoutTimestamp(before)), "");
}

TEST_F(ProjectImporterTest, ARefusedOrFailedRequestEndsInTheFailedFrame) {
    Sim::BuildFixtureProject();
    Json::Value document = WithoutElements(ExportProject());
    Json::Value malformed = document;
    malformed["Levels"] = "three";
    // The rows hold their documents by reference, so both must outlive the table. The first two
    // fail on the format, the third has a good document but a failing undo call, and the last
    // sends that same document without a fault to show that the failure came from the host.
    const struct {
        const char* verb;
        const Json::Value& document;
        const char* fault;
        std::string reply;
        std::string frame;
    } cases[] = {
        {"LOAD-PROJECT", malformed, nullptr, StatusJson(StatusJsonFormatError), "Import Failed"},
        {"UPDATE-PROJECT", malformed, nullptr, StatusJson(StatusJsonFormatError), "Update Failed"},
        {"UPDATE-PROJECT", document, "ACAPI_CallUndoableCommand", StatusJson(StatusElementDatabaseError),
         "Update Failed"},
        {"UPDATE-PROJECT", document, nullptr, "", "Update Success"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + " " + c.frame);
        if (c.fault != nullptr)
            Sim::FailNext(c.fault, APIERR_GENERAL);
        EXPECT_EQ(Send(c.verb, c.document), c.reply);
        EXPECT_EQ(ClosingFrame(), c.frame);
        // A fault that the request never reached would otherwise strike in the next row.
        Sim::ClearFaults();
    }
    EXPECT_TRUE(WindowHas("Update Success"));
    Send("UPDATE-PROJECT", malformed);
    const std::vector<std::string> lines = WindowLines();
    // The cause stands directly above the closing frame, with nothing logged between them.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"Error: Json in load.", Rule, "Update Failed", Rule}));
}

TEST_F(ProjectImporterTest, AnExceptionInTheUndoStepIsLoggedBeforeTheStepIsTakenBack) {
    Sim::BuildFixtureProject();
    Json::Value document = WithoutElements(ExportProject());
    Json::Value wall = ExportProject()["ElementsToCreate"]["Walls"][0];
    // The wall carries a property that the project does not have yet, which makes the import
    // define one inside the undo step.
    wall["metaInfo"] = ParseJson(
        R"([{"name":"Finish","valueType":3,"unitType":0,"integerValue":0,"doubleValue":0,"stringValue":"raw"}])");
    document["ElementsToCreate"]["Walls"].append(wall);
    Fresh();
    // Defining the new property asks for the classifications, and that fails.
    Sim::FailNext("ACAPI_Classification_GetClassificationSystems", APIERR_GENERAL);

    EXPECT_EQ(Send("LOAD-PROJECT", document), StatusJson(StatusElementDatabaseError));
    const std::string cause =
        "GS::Exception: ACAPI_Classification_GetClassificationSystems(systems) returned "
        "with APIERR_GENERAL.";
    const std::vector<std::string> lines = WindowLines();
    // Stepping back four lines from the end is only valid when there are at least four.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{cause, Rule, "Import Failed", Rule}));
    EXPECT_TRUE(Sim::GetDatabase().OfType(API_WallID).empty()) << "the step is taken back";
    // The failed step stays in the simulated undo list with its error as the result, although its
    // wall is gone.
    EXPECT_NE(Sim::GetUndo().steps.back().result, NoError);
}

TEST_F(ProjectImporterTest, NamesOutsideAsciiReachTheLogWhole) {
    Sim::BuildFixtureProject();
    Json::Value document = WithoutElements(ExportProject());
    Json::Value object = ExportProject()["ElementsToCreate"]["Objects"][0];
    // The literal is split before the "d" because a hex escape takes in every hex digit that
    // follows, and "d" is one. The name is UTF-8, two bytes for each accented letter; in the log
    // each becomes a single byte, C3 AA turning into EA.
    object["objectInfo"]["name"] = "Fen\xC3\xAAtre S\xC3\xBC"
                                   "d";
    object["objectInfo"]["archicadId"] = "0F0F0F0F-1111-4222-8333-444455556666";
    object["objectInfo"]["downloadUrl"] = "";
    document["ElementsToCreate"]["Objects"].append(object);
    Fresh();
    // The part is neither loaded nor downloadable, which gives a warning and an error in the log,
    // yet the request as a whole still succeeds.
    EXPECT_EQ(Send("LOAD-PROJECT", document), "");
    // The window's code page is Windows-1252.
    EXPECT_TRUE(WindowHas("Warning: DownloadUrl is empty: 'Fen\xEAtre S\xFC"
                          "d'"));
    EXPECT_TRUE(WindowHas("Error: This guid not found in libray: {0F0F0F0F-1111-4222-8333-444455556666} "
                          "'Fen\xEAtre S\xFC"
                          "d'"));
}

TEST_F(ProjectImporterTest, ElementsToModifyContributeDownloadsOnlyWhenTheySendAUrl) {
    Sim::BuildFixtureProject();
    // As exported: every "downloadUrl" is empty, and the parts are loaded.
    Json::Value update = AsModify(ExportProject());
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    for (const std::string& line : WindowLines()) {
        EXPECT_EQ(line.find("Error: "), std::string::npos) << line;
        EXPECT_EQ(line.find("DownloadUrl is empty"), std::string::npos) << line;
    }
    // With the parts loaded and no URL sent, an update has nothing to fetch. A created object with
    // an empty URL is warned about, as the test above shows; a modified one is not.
    EXPECT_TRUE(server->Requests().empty());

    // Two chairs of one part: the later one's URL still counts.
    Json::Value& objects = update["ElementsToModify"]["Objects"];
    // Finds the first later object that shares its part with object 0. Object 0 keeps its empty
    // URL, so collecting downloads by the first object of a part alone would miss this one. The
    // pointer stays valid because the array does not grow afterwards.
    Json::Value* later = nullptr;
    for (Json::ArrayIndex i = 1; i < objects.size() && later == nullptr; ++i) {
        if (objects[i]["objectInfo"]["archicadId"] == objects[0]["objectInfo"]["archicadId"])
            later = &objects[i];
    }
    ASSERT_NE(later, nullptr);
    const std::string url = PartUrl((*later)["objectInfo"]["archicadId"].asString());
    (*later)["objectInfo"]["downloadUrl"] = url;
    // Reports of the first update are dropped, so a match below can only come from the second.
    Sim::GetOutput().reports.clear();
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    // The file name is what follows the last slash. Without a slash rfind gives npos, and adding 1
    // wraps to 0, which leaves the whole text.
    const std::string file = url.substr(url.rfind('/') + 1);
    const std::vector<std::string> reports = ReportTexts();
    EXPECT_NE(std::find(reports.begin(), reports.end(), "Filename of library = " + file), reports.end())
        << file;
}
