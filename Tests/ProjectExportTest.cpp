// GET-PROJECT on the fixture project: the document member by member, the Bim
// ids stamped in their undo step and stable, what is left out and why, the
// library files, the layer flags and the host failures the export meets.
#include "Core/BimUserData.hpp"
#include "Core/StatusJson.hpp"
#include "Library/LibraryDownload.hpp"
#include "Stavnik/RequestDispatcher.hpp"
#include "Support/AttributeFixture.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/TestText.hpp"

#include "ACAPinc.h"
#include "SimAttributes.hpp"
#include "SimClock.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimOutput.hpp"
#include "SimStories.hpp"
#include "SimUndo.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

using namespace TestSupport;

namespace {

// Returns the raw reply, so that a test can compare its bytes or a status text before anything is
// parsed.
std::string GetProject() {
    std::string response;
    HandleRequest(R"({"verb":"GET-PROJECT"})", response, "Orvo", "1.0");
    return response;
}

// The Bim id stored on the host element; empty when it carries none.
std::string StoredId(const API_Guid& guid) {
    API_Elem_Head head;
    std::memset(&head, 0, sizeof(head));
    head.guid = guid;
    // An element without an id leaves here; a failed read further down gives the same empty text.
    // The tests on elements left out of the export compare with it.
    if (!HasBimUserData(head))
        return "";
    GS::Guid id;
    if (GetBimUserData(head, id) != NoError)
        return "";
    return id.ToUniString().ToCStr(CC_UTF8).Str();
}

// The host's own guid, which the log uses for elements left out, as they have no Bim id to be
// named by.
std::string GuidText(const API_Guid& guid) {
    return APIGuidToString(guid).ToCStr(CC_UTF8).Str();
}

// Keeps the document's order, so comparing the result also checks the order of the elements.
std::vector<std::string> Ids(const Json::Value& set) {
    std::vector<std::string> ids;
    for (const Json::Value& element : set)
        ids.push_back(element["bimId"].asString());
    return ids;
}

// Goes through every element of the database, not only the exported kinds, so a stamp left on an
// unsupported element is found as well.
bool AnyUserData() {
    Sim::Database& database = Sim::GetDatabase();
    for (const API_Guid& guid : database.Order()) {
        if (database.Find(guid)->hasUserData)
            return true;
    }
    return false;
}

} // namespace

class ProjectExportTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        fixture = Sim::BuildFixtureProject();
    }

    // ASSERT macros can't be used in a function that returns a value, so a reply that is not an
    // object is reported with EXPECT and the test goes on with it.
    Json::Value Export() {
        std::string response = GetProject();
        Json::Value document = ParseJson(response);
        EXPECT_TRUE(document.isObject()) << response;
        return document;
    }

    Sim::FixtureProject fixture;
};

TEST_F(ProjectExportTest, TheFixtureIsWrittenMemberByMember) {
    Sim::GetClock().fixedTime = 1520067907; // 2018-03-03 09:05:07 UTC
    // The text is kept beside the parsed document because the byte comparison needs the reply
    // exactly as it was written.
    const std::string response = GetProject();
    // Compact, in the writer's member order, one line feed at the end.
    ASSERT_EQ(CompactJson(ParseJson(response)), response);
    const Json::Value document = ParseJson(response);
    EXPECT_EQ(
        document.getMemberNames(),
        (std::vector<std::string>{"Attributes", "ElementsToCreate", "ElementsToDelete", "ElementsToModify",
                                  "Levels", "plainIntelligentObject", "timestamp", "verb"}));
    EXPECT_EQ(document["verb"], "GET-PROJECT");
    EXPECT_EQ(CompactJson(document["plainIntelligentObject"]),
              "{\"lang\":\"en\",\"platform\":\"archicad\",\"version\":\"2.03\"}\n");
    // The fixed clock settles the time down to the second; the pattern leaves the digits of the
    // fraction open.
    EXPECT_TRUE(
        std::regex_match(document["timestamp"].asString(), std::regex(R"(2018-03-03T09:05:07\.\d+Z)")))
        << document["timestamp"];
    // An export only creates. The sets to modify and to delete are still written, with all five
    // kinds present as empty arrays.
    const std::string empty = "{\"Objects\":[],\"Openings\":[],\"Roofs\":[],\"Slabs\":[],\"Walls\":[]}\n";
    EXPECT_EQ(CompactJson(document["ElementsToModify"]), empty);
    EXPECT_EQ(CompactJson(document["ElementsToDelete"]), empty);
    EXPECT_EQ(
        document["Attributes"].getMemberNames(),
        (std::vector<std::string>{"BuildingMaterials", "Composites", "Layers", "Patterns", "Surfaces"}));

    // The fixture's stories are -1, 0 and 1, so the entry at position i carries the id i - 1.
    ASSERT_EQ(document["Levels"].size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(document["Levels"][i]["uniqueId"], i - 1);

    // Each supported element once, in the host's order, under the id stored on it.
    const Json::Value& created = document["ElementsToCreate"];
    // The expected ids are read after the export, because it is the export that stores them on the
    // elements.
    EXPECT_EQ(Ids(created["Walls"]), std::vector<std::string>{StoredId(fixture.straightWall)});
    EXPECT_EQ(Ids(created["Slabs"]), std::vector<std::string>{StoredId(fixture.slab)});
    EXPECT_EQ(Ids(created["Roofs"]), std::vector<std::string>{StoredId(fixture.planarRoof)});
    EXPECT_EQ(Ids(created["Openings"]),
              (std::vector<std::string>{StoredId(fixture.window), StoredId(fixture.door)}));
    EXPECT_EQ(Ids(created["Objects"]),
              (std::vector<std::string>{StoredId(fixture.object), StoredId(fixture.objectWithFills),
                                        StoredId(fixture.lamp)}));
    // An opening refers to its wall by the Bim id that the wall has in the same document, not by
    // the host's guid.
    for (const Json::Value& opening : created["Openings"])
        EXPECT_EQ(opening["placementInfo"]["hostId"].asString(), StoredId(fixture.straightWall));
    EXPECT_EQ(created["Walls"][0]["metaInfo"].size(), 2u);

    // What the document cannot carry gets no Bim id.
    for (const API_Guid& left : {fixture.curvedWall, fixture.curvedWallWindow, fixture.nonPlanarRoof,
                                 fixture.looseLamp, fixture.column})
        EXPECT_EQ(StoredId(left), "") << GuidText(left);
}

TEST_F(ProjectExportTest, TheLogNamesEveryExportedElementAndWhatWasLeftOut) {
    Json::Value document = Export();
    // The latest log window belongs to the export just made.
    const std::string window = Sim::GetOutput().windows.back().text;
    // The added line feed ties the match to the end of a line, so a longer line that merely begins
    // with the expected text does not count.
    auto logged = [&window](const std::string& line) {
        return window.find(line + "\n") != std::string::npos;
    };
    EXPECT_TRUE(logged("Warning: Opening left out, its host wall is not exported: " +
                       GuidText(fixture.curvedWallWindow)));
    EXPECT_TRUE(logged("Info: Level export success: '-1. Story' #-1"));
    EXPECT_TRUE(logged("Info: Wall export success: '" + StoredId(fixture.straightWall) + "'"));
    EXPECT_TRUE(logged("Info: Slab export success: '" + StoredId(fixture.slab) + "'"));
    EXPECT_TRUE(logged("Info: Roof export success: '" + StoredId(fixture.planarRoof) + "'"));
    EXPECT_TRUE(logged("Info: Opening export success: '" + StoredId(fixture.door) + "'"));
    EXPECT_TRUE(logged("Info: Object export success: '" + StoredId(fixture.lamp) + "'"));
    // This text must be absent from the whole log, so the check looks for the bare phrase and not
    // for a full line.
    EXPECT_EQ(window.find("Not found BimApiGuid pair"), std::string::npos) << window;
}

TEST_F(ProjectExportTest, AStoryNameOutsideAsciiReachesTheLogWindowAsTheSameCharacters) {
    // One character is followed through three encodings: U+00DF in the story name, the bytes C3 9F
    // in the UTF-8 document and the single byte DF in the log window.
    Sim::GetStories().Find(0)->name = u"Erdgescho\u00DF";
    Json::Value document = Export();
    EXPECT_EQ(document["Levels"][1]["name"].asString(), "Erdgescho\xC3\x9F");
    // The window's code page is Windows-1252.
    const std::string window = Sim::GetOutput().windows.back().text;
    EXPECT_NE(window.find("Info: Level export success: 'Erdgescho\xDF' #0\n"), std::string::npos) << window;
}

TEST_F(ProjectExportTest, IdsAreStampedInTheirUndoStepAndComeBackOnTheNextExport) {
    // A reference, so the steps and changes looked at below are those recorded by the export that
    // follows.
    const Sim::Undo& undo = Sim::GetUndo();
    // Changes recorded before the export are counted first and subtracted, so that only those of
    // the export are judged.
    const size_t before = undo.changes.size();
    Json::Value first = Export();
    ASSERT_EQ(undo.steps.size(), 1u);
    EXPECT_EQ(undo.steps[0].name, "Quillane: Set BimGuids");
    EXPECT_EQ(undo.steps[0].result, NoError);
    // The eight exported elements stamped, each inside the step.
    ASSERT_EQ(undo.changes.size() - before, 8u);
    for (size_t i = before; i < undo.changes.size(); ++i)
        EXPECT_EQ(undo.changes[i].step, 0) << GuidText(undo.changes[i].guid);

    Json::Value second = Export();
    // Equal sets include equal ids, so the second export has reused the stored ones instead of
    // generating new ones.
    EXPECT_EQ(second["ElementsToCreate"], first["ElementsToCreate"]);
}

TEST_F(ProjectExportTest, TwoElementsUnderOneStoredIdLeaveWithTwoIds) {
    // The first export gives the wall its id; without it there would be nothing for the copy to
    // share.
    Export();
    const std::string original = StoredId(fixture.straightWall);
    // The copy takes over the user data along with the element, so both now carry the same id.
    API_Guid copy = Sim::GetDatabase().Duplicate(fixture.straightWall);
    ASSERT_EQ(StoredId(copy), original);

    Json::Value document = Export();
    const std::string renewed = StoredId(copy);
    EXPECT_NE(renewed, original);
    // The element met first keeps the id and the later one is renewed. Documents already sent with
    // the original id therefore still point to the original wall.
    EXPECT_EQ(StoredId(fixture.straightWall), original);
    EXPECT_EQ(Ids(document["ElementsToCreate"]["Walls"]), (std::vector<std::string>{original, renewed}));
    const std::string window = Sim::GetOutput().windows.back().text;
    EXPECT_NE(window.find("Warning: Bim id '" + original +
                          "' already used by another element, replaced by '" + renewed + "'\n"),
              std::string::npos)
        << window;
    // Steps count from 0: the first export made step 0, and the renewed id was stored within step
    // 1 of the second export.
    EXPECT_EQ(Sim::GetUndo().changes.back().step, 1);
}

TEST_F(ProjectExportTest, ASlabOrRoofWithoutOutlineIsLeftOutWithAWarning) {
    const struct {
        API_ElemTypeID type;
        const char* set;
        const char* word;
    } cases[] = {{API_SlabID, "Slabs", "Slab"}, {API_RoofID, "Roofs", "Roof"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // Each case starts from a new project, so the bare slab of the first case is not around
        // when the roof is tested. The fixture is assigned again because its guids belong to the
        // rebuilt project.
        Restart();
        fixture = Sim::BuildFixtureProject();
        API_Element record;
        // The zeroed record gives the element no outline points, which is the condition under
        // test.
        std::memset(&record, 0, sizeof(record));
        record.header.typeID = c.type;
        record.header.layer = 1;
        // The roof has to be planar, or it could be left out for its class and never reach the
        // outline check.
        if (c.type == API_RoofID)
            record.roof.roofClass = API_PlaneRoofID;
        API_Guid bare = Sim::GetDatabase().Create(record);

        Json::Value document = Export();
        // The one remaining entry is the fixture's own slab or roof.
        EXPECT_EQ(document["ElementsToCreate"][c.set].size(), 1u);
        EXPECT_EQ(StoredId(bare), "");
        const std::string window = Sim::GetOutput().windows.back().text;
        EXPECT_NE(window.find(std::string("Warning: ") + c.word +
                              " left out, its outline has no points: " + GuidText(bare) + "\n"),
                  std::string::npos)
            << window;
    }
}

TEST_F(ProjectExportTest, EachLibraryPartFileIsCopiedOnceIntoTheDownloadFolder) {
    // The call counter runs on, so the copies are measured as a difference.
    const int copies = Sim::CallCount("IO::FileSystem::Copy");
    Export();
    // Window, door, chair and lamp: two objects share the chair's file.
    EXPECT_EQ(Sim::CallCount("IO::FileSystem::Copy") - copies, 4);
    GS::UniString folder;
    ASSERT_EQ(GetDownloadFolder(folder), NoError);
    // The count alone would also be met by four copies of the wrong files, so each file is looked
    // up by name.
    for (const char* file : {"window.gsm", "door.gsm", "chair.gsm", "lamp.gsm"})
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(folder.ToCStr(CC_UTF8).Get()) + "/" + file))
            << file;
}

TEST_F(ProjectExportTest, TheExportClearsFlag2OfEveryLayerButTheFirst) {
    Sim::Attributes& attributes = Sim::GetAttributes();
    attributes.Clear(API_LayerID);
    // Layer 1 keeps 0x0002, as the first layer is exempt. Layer 2 goes from 0x0003 to 0x0001,
    // losing only the one bit, and layer 4 from 0x0002 to 0.
    const Int16 flags[] = {0x0002, 0x0003, 0x0001, 0x0002};
    for (size_t i = 0; i < 4; ++i) {
        API_Attribute layer;
        std::memset(&layer, 0, sizeof(layer));
        layer.header.typeID = API_LayerID;
        layer.header.flags = flags[i];
        attributes.Add(layer, GS::UniString(("Layer " + std::to_string(i + 1)).c_str()));
    }
    // Leaves a gap in the indices. The clearing has to pass over the missing layer 3 and still
    // reach layer 4.
    attributes.Delete(API_LayerID, 3);

    Export();
    EXPECT_EQ(attributes.Find(API_LayerID, 1)->record.header.flags, 0x0002);
    EXPECT_EQ(attributes.Find(API_LayerID, 2)->record.header.flags, 0x0001);
    EXPECT_EQ(attributes.Find(API_LayerID, 4)->record.header.flags, 0x0000);
    // A second export finds the flag already cleared and must not set it again.
    Export();
    EXPECT_EQ(attributes.Find(API_LayerID, 4)->record.header.flags, 0x0000);
}

TEST_F(ProjectExportTest, HostFailuresEndTheExportWithElementListErrorAndNoStampedId) {
    // The failures strike at different points, from listing the elements to stamping them. With an
    // after of 1, the stamping case fails when one id is already stored, so there is something to
    // take back.
    const struct {
        const char* call;
        int after;
        // Null where no particular log line is expected; the failed outcome is still checked.
        const char* line;
    } cases[] = {
        {"ACAPI_Element_GetElemList", 2, "Error: ACAPI_Element_GetElemList: APIERR_GENERAL"},
        {"ACAPI_Element_Get", 3, "Error: ACAPI_Element_Get: APIERR_GENERAL"},
        {"ACAPI_Element_SetUserData", 1, nullptr},
        {"ACAPI_CallUndoableCommand", 0, nullptr},
        {"GSTO", 0, nullptr},
        {"GOFS", 0, "Error: APIDb_GetOffsetID: APIERR_GENERAL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Restart();
        fixture = Sim::BuildFixtureProject();
        Sim::FailNext(c.call, APIERR_GENERAL, 1, c.after);
        EXPECT_EQ(GetProject(), StatusJson(StatusElementListError));
        // A failure armed on a call that the export never makes would test nothing, so the call
        // must have been counted.
        EXPECT_EQ(Sim::CallCount(c.call) > 0, true);
        // The undo step takes back the ids stamped before the failure.
        EXPECT_FALSE(AnyUserData());
        ASSERT_FALSE(Sim::GetOutput().windows.empty());
        const std::string window = Sim::GetOutput().windows.back().text;
        // The line feeds on both sides make this a whole line, and the next check makes sure that
        // the log does not announce success as well.
        EXPECT_NE(window.find("\nExport Failed\n"), std::string::npos) << window;
        EXPECT_EQ(window.find("\nExport Success\n"), std::string::npos) << window;
        if (c.line != nullptr) {
            EXPECT_NE(window.find(std::string(c.line) + "\n"), std::string::npos) << window;
        }
    }
}

namespace {

// Sorting takes the order of the entries out of the comparison. Duplicates stay, so an attribute
// written twice fails the test.
std::vector<int> SortedMember(const Json::Value& entries, const char* key) {
    std::vector<int> values;
    for (const Json::Value& entry : entries)
        values.push_back(entry[key].asInt());
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

TEST_F(ProjectExportTest, TheAttributesThatExportedElementsUseAreWritten) {
    Json::Value attributes = Export()["Attributes"];
    // The chairs' fill parameters [1, 1, 1] and [3, 3, 5], each fill once.
    EXPECT_EQ(SortedMember(attributes["Patterns"], "Id"), (std::vector<int>{1, 3, 5}));
    // The window's material parameter and the wall's reference side (4), the slab's top (5), the roof's
    // bottom (6).
    EXPECT_EQ(SortedMember(attributes["Surfaces"], "index"), (std::vector<int>{4, 5, 6}));
    // The composite's skin (1), the roof's and the slab's; the curved wall's (1 too) is not exported.
    EXPECT_EQ(SortedMember(attributes["BuildingMaterials"], "index"), (std::vector<int>{1, 2, 3}));
    // The index is the composite's own and not its position in the array: the only entry carries
    // index 2.
    EXPECT_EQ(SortedMember(attributes["Composites"], "index"), std::vector<int>{2});
    EXPECT_EQ(SortedMember(attributes["Layers"], "index"), std::vector<int>{1});
}

TEST_F(ProjectExportTest, AFillParameterNamingAnEmptyFillIsWrittenAsTheEmptyFillsIndex) {
    // Fill 3 of the chair's [3, 3, 5] becomes an empty fill, which "Patterns" leaves out.
    Sim::GetAttributes().Find(API_FilltypeID, 3)->record.filltype.subType = APIFill_Empty;
    // The fill was changed before this export, so both the attribute list and the chair's
    // parameter must show the change.
    Json::Value document = Export();
    EXPECT_EQ(SortedMember(document["Attributes"]["Patterns"], "Id"), (std::vector<int>{1, 5}));
    const Json::Value& objects = document["ElementsToCreate"]["Objects"];
    // Stays null if the chair or its parameter is not found. It is then written as "null" and the
    // comparison at the end fails.
    Json::Value fills;
    for (const Json::Value& object : objects) {
        if (object["bimId"].asString() != StoredId(fixture.objectWithFills))
            continue;
        for (const Json::Value& parameter : object["objectInfo"]["attributeList"]) {
            if (parameter["id"].asString() == "seat_fills")
                fills = parameter["value"];
        }
    }
    // [3, 3, 5] becomes [-1, -1, 5]: each use of fill 3 is replaced, so that the document never
    // refers to a pattern it does not contain.
    EXPECT_EQ(CompactJson(fills), "[[-1,-1,5]]\n");
}

namespace {

// Sums the five kinds, to show whether a failure elsewhere in the export cost any element.
size_t ElementCount(const Json::Value& document) {
    size_t count = 0;
    for (const char* kind : {"Walls", "Slabs", "Roofs", "Openings", "Objects"})
        count += document["ElementsToCreate"][kind].size();
    return count;
}

// Gives an empty text when no window was opened, since back() on an empty vector is undefined.
std::string LastWindow() {
    const auto& windows = Sim::GetOutput().windows;
    return windows.empty() ? "" : windows.back().text;
}

} // namespace

TEST_F(ProjectExportTest, AFailedLayerFlagClearingLeavesTheExportAsItIs) {
    // Taken from an undisturbed export, as the number that each failing case must still reach.
    const size_t elements = ElementCount(Export());
    ASSERT_GT(elements, 0u);
    const struct {
        const char* name;
        const char* call;
        const char* line; // nullptr: the failure is not looked at
        // The flags expected on layers 2 and 4 after the export; 0x0003 and 0x0002 are their
        // starting values. Without the layer count neither is cleared. When only layer 2 fails, it
        // keeps 0x0003 while layer 4 still goes to 0.
        Int16 second, fourth;
    } cases[] = {
        {"no layer count", "ACAPI_Attribute_GetNum", "Error: ACAPI_Attribute_GetNum: APIERR_GENERAL\n",
         0x0003, 0x0002},
        {"second layer unreadable", "ACAPI_Attribute_Get", "Error: ACAPI_Attribute_Get: APIERR_GENERAL\n",
         0x0003, 0x0000},
        {"second layer not written", "ACAPI_Attribute_Modify", nullptr, 0x0003, 0x0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        fixture = Sim::BuildFixtureProject();
        Sim::Attributes& attributes = Sim::GetAttributes();
        attributes.Clear(API_LayerID);
        for (Int16 flags : {0x0002, 0x0003, 0x0001, 0x0002}) {
            API_Attribute layer;
            std::memset(&layer, 0, sizeof(layer));
            layer.header.typeID = API_LayerID;
            layer.header.flags = flags;
            // The count is taken before the layer is added, so the names run from "Layer 1" to
            // "Layer 4" in step with the indices.
            attributes.Add(
                layer, GS::UniString(("Layer " + std::to_string(attributes.Count(API_LayerID) + 1)).c_str()));
        }
        // The clearing is the export's first reader of layers.
        Sim::FailNext(c.call, APIERR_GENERAL);
        const Json::Value document = Export();
        EXPECT_EQ(ElementCount(document), elements);
        // Layers 1 and 3 end the same in every case: the first is exempt and the third does not
        // have the flag.
        EXPECT_EQ(attributes.Find(API_LayerID, 1)->record.header.flags, 0x0002);
        EXPECT_EQ(attributes.Find(API_LayerID, 2)->record.header.flags, c.second);
        EXPECT_EQ(attributes.Find(API_LayerID, 3)->record.header.flags, 0x0001);
        EXPECT_EQ(attributes.Find(API_LayerID, 4)->record.header.flags, c.fourth);
        const std::string window = LastWindow();
        // Clearing the flags is secondary to the export: its failure may leave a line in the log,
        // but the outcome remains a success.
        EXPECT_NE(window.find("\nExport Success\n"), std::string::npos) << window;
        if (c.line != nullptr) {
            EXPECT_NE(window.find(c.line), std::string::npos) << window;
        }
    }
}

TEST_F(ProjectExportTest, AFailedLibraryFileCopyIsLoggedAndTheDocumentStillAnswered) {
    // This export also creates the download folder and fills it, which the cases below then undo.
    const size_t elements = ElementCount(Export());
    GS::UniString path;
    ASSERT_EQ(GetDownloadFolder(path), NoError);
    // Copied into a string of its own, since the path is needed again after the folder has been
    // removed.
    const std::string folder = path.ToCStr(CC_UTF8).Get();
    const struct {
        const char* name;
        const char* call;
        const char* line;
    } cases[] = {
        // The first copy fails: the files after it are not copied.
        {"copy refused", "IO::FileSystem::Copy", "File copy error: '"},
        // The download folder is gone and can't be made again: nothing is copied.
        {"no download folder", "IO::Folder::CreateFolder", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the files of the previous export, which would otherwise be found by the
        // checks below, and forces the export to create the folder again, where the second case
        // fails.
        std::filesystem::remove_all(folder);
        Sim::FailNext(c.call, APIERR_GENERAL);
        const int copies = Sim::CallCount("IO::FileSystem::Copy");
        EXPECT_EQ(ElementCount(Export()), elements);
        // At most one, because the refused copy may itself be counted. A higher number would mean
        // that copying went on after the failure.
        EXPECT_LE(Sim::CallCount("IO::FileSystem::Copy") - copies, 1);
        for (const char* file : {"window.gsm", "door.gsm", "chair.gsm", "lamp.gsm"})
            EXPECT_FALSE(std::filesystem::exists(folder + "/" + file)) << file;
        const std::string window = LastWindow();
        EXPECT_NE(window.find("\nExport Success\n"), std::string::npos) << window;
        if (c.line != nullptr) {
            // Only the start of the line is compared, as the text ends at the quote that opens the
            // variable part.
            EXPECT_NE(window.find(std::string("\n") + c.line), std::string::npos) << window;
        }
    }
}
