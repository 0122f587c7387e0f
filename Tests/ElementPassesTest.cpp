// The element passes of UPDATE-PROJECT and LOAD-PROJECT on the fixture:
// which fields an update changes, the opening flag pair, deletion order and
// repeats, ids that are already taken, and the host failures they meet.
#include "Support/ImportFixture.hpp"
#include "Support/ProjectState.hpp"
#include "Support/TestText.hpp"

#include "Bim/Elements/BimElementOpening.hpp"

#include "Core/StatusJson.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimStories.hpp"
#include "SimUndo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <set>

using namespace TestSupport;

namespace {

// The call that writes one property value in this build.
#if AC_VERSION >= 22
const char* const PropertyWrite = "ACAPI_Element_SetProperty";
#else
// Below version 22 this is also the name of the call that resets an element's old values, so the
// meta write test at the end tells the two failures apart by the line that gets logged, not by the
// call.
const char* const PropertyWrite = "ACAPI_Element_SetProperties";
#endif

// Builds the smallest entry the tests send: type, Bim id and placement, with no metaInfo or
// objectInfo. The deletions pass a null placement. Tests that need a complete element copy one out
// of the exported document instead.
Json::Value Modify(const std::string& type, const std::string& id, const Json::Value& placement) {
    Json::Value element;
    element["type"] = type;
    element["bimId"] = id;
    element["placementInfo"] = placement;
    return element;
}

Json::Value Parse(const char* text) {
    return ParseJson(text);
}

} // namespace

// The tests share one pattern: Load gives the fixture project and its document in `exported`, a
// request is cut down or altered from that document, and Send returns the response, which is empty
// for a request that was carried out. `exported` stays usable after Fresh has replaced the
// project, so a test can send elements to a project that lacks them.
class ElementPassesTest : public ImportFixture {
protected:
    // A method that returns a value can not use ASSERT, so a wrong count is recorded with EXPECT
    // and answered with null, and the caller has to assert on the pointer before reading it. The
    // pointer goes into the database's own list, so use it before the next request.
    const Sim::ChangeCall* OnlyChange() const {
        const auto& calls = Sim::GetDatabase().changeCalls;
        EXPECT_EQ(calls.size(), 1u);
        return calls.size() == 1 ? &calls[0] : nullptr;
    }
};

// Lengths are sent in millimetres and stored in metres. The first row sends 3000.005, which is
// 3.000005 m and so only 0.000005 m away from the wall's 3 m: the update reports success and makes
// no change call. 3200 becomes 3.2 m and has to mark the height and nothing else.
TEST_F(ElementPassesTest, AnUpdateChangesOnlyTheSentMembersThatDifferBeyondTheTolerances) {
    using Check = std::function<bool(const API_Element&)>;
    // Every row is sent as an update of its own. A row with an empty `changed` sends values that
    // the element already has.
    const struct {
        const char* name;
        const char* kind;
        const char* type;
        // A pointer to member and not a GUID, because the fixture is built anew for each row: the
        // table says which element is meant, and its GUID is read only after Load.
        API_Guid Sim::FixtureProject::*element;
        const char* placement;
        // Empty: no change call at all.
        std::vector<Check> changed;
    } cases[] = {
        {"wall height within 1e-5 m",
         "Walls",
         "Wall",
         &Sim::FixtureProject::straightWall,
         R"({"height":3000.005})",
         {}},
        {"wall height alone",
         "Walls",
         "Wall",
         &Sim::FixtureProject::straightWall,
         R"({"height":3200,"structureType":"Composite"})",
         {[](const API_Element& m) { return ACAPI_ELEMENT_MASK_CHECK(m, API_WallType, height); }}},
        {"wall end point",
         "Walls",
         "Wall",
         &Sim::FixtureProject::straightWall,
         R"({"refLine":[{"x":0,"y":0},{"x":6000,"y":0}]})",
         {[](const API_Element& m) { return ACAPI_ELEMENT_MASK_CHECK(m, API_WallType, endC); }}},
        {"wall flipped",
         "Walls",
         "Wall",
         &Sim::FixtureProject::straightWall,
         R"({"flipped":true})",
         {[](const API_Element& m) { return ACAPI_ELEMENT_MASK_CHECK(m, API_WallType, flipped); }}},
        {"wall structure as exported",
         "Walls",
         "Wall",
         &Sim::FixtureProject::straightWall,
         R"({"structureType":"Composite","compositeIndex":2})",
         {}},
        {"wall made of a building material",
         "Walls",
         "Wall",
         &Sim::FixtureProject::straightWall,
         R"({"structureType":"BuildingMaterial","buildingMaterialIndex":3})",
         {[](const API_Element& m) {
              // A change of structure marks two members: the kind of structure and the material
              // that belongs to it. Marking one alone would leave the new kind with the old
              // reference.
              return ACAPI_ELEMENT_MASK_CHECK(m, API_WallType, modelElemStructureType);
          },
          [](const API_Element& m) { return ACAPI_ELEMENT_MASK_CHECK(m, API_WallType, buildingMaterial); }}},
        {"wall on another story",
         "Walls",
         "Wall",
         &Sim::FixtureProject::straightWall,
         R"({"levelId":1})",
         {[](const API_Element& m) { return ACAPI_ELEMENT_MASK_CHECK(m, API_Elem_Head, floorInd); }}},
        {"slab offsetZ as exported", "Slabs", "Slab", &Sim::FixtureProject::slab, R"({"offsetZ":700})", {}},
        {"slab offsetZ raised",
         "Slabs",
         "Slab",
         &Sim::FixtureProject::slab,
         R"({"offsetZ":900})",
         {[](const API_Element& m) { return ACAPI_ELEMENT_MASK_CHECK(m, API_SlabType, level); }}},
        {"roof angle",
         "Roofs",
         "Roof",
         &Sim::FixtureProject::planarRoof,
         R"({"angle":30})",
         {[](const API_Element& m) { return ACAPI_ELEMENT_MASK_CHECK(m, API_RoofType, planeRoof.angle); }}},
        {"roof base line as exported",
         "Roofs",
         "Roof",
         &Sim::FixtureProject::planarRoof,
         R"({"baseLine":[{"x":0,"y":0},{"x":6000,"y":0}]})",
         {}},
        {"window width",
         "Openings",
         "Window",
         &Sim::FixtureProject::window,
         R"({"width":1000})",
         {[](const API_Element& m) {
             return ACAPI_ELEMENT_MASK_CHECK(m, API_WindowType, openingBase.width);
         }}},
        {"window reveal depth",
         "Openings",
         "Window",
         &Sim::FixtureProject::window,
         R"({"revealDepth":120})",
         {[](const API_Element& m) {
             return ACAPI_ELEMENT_MASK_CHECK(m, API_WindowType, openingBase.revealDepthFromSide);
         }}},
        {"object height only",
         "Objects",
         "Object",
         &Sim::FixtureProject::object,
         R"({"location":{"x":1000,"y":2000,"z":500}})",
         {[](const API_Element& m) { return ACAPI_ELEMENT_MASK_CHECK(m, API_ObjectType, level); }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a project of its own, since the change calls counted below have to be
        // this row's alone.
        Fresh();
        Load();
        Json::Value update = Bare(exported);
        const std::string id = Id(fixture.*c.element);
        update["ElementsToModify"][c.kind].append(Modify(c.type, id, Parse(c.placement)));
        EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
        // Windows and doors are logged under the common word Opening and the object row under
        // Object, while the other rows use their type. The window rows therefore expect "Info:
        // Opening update success: ...". The std::string on one side makes these comparisons of
        // text and not of pointers. The line is expected even when nothing had to change.
        EXPECT_TRUE(WindowHas(std::string("Info: ") +
                              (c.kind == std::string("Openings")  ? "Opening"
                               : c.kind == std::string("Objects") ? "Object"
                                                                  : c.type) +
                              " update success: '" + id + "'"));
        const auto& calls = Sim::GetDatabase().changeCalls;
        if (c.changed.empty()) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        // Has to stop the test and not just record a failure, because calls[0] is read next.
        ASSERT_EQ(calls.size(), 1u);
        for (const Check& check : c.changed)
            EXPECT_TRUE(check(calls[0].mask));
        // Nothing else of the record is marked but what the row names.
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&calls[0].mask);
        // The mask has the layout of the element record, with non-zero bytes where a member is
        // marked. Counting those bytes finds marks outside the members that the row checks by
        // name.
        size_t marked = 0;
        for (size_t i = 0; i < sizeof(API_Element); ++i)
            marked += bytes[i] != 0 ? 1 : 0;
        // One upper bound for all rows and not an exact size for each. A mask that marks the whole
        // record would count sizeof(API_Element) bytes and fail here.
        EXPECT_LE(marked, 16u);
    }
}

// The record has no hand or face flag. It holds reflected, oSide and refSide, which together stand
// for the pair, so an update that sends one flag has to work out the other from the stored members
// before it writes them. Four states and three ways of sending give twelve cases.
TEST_F(ElementPassesTest, AHalfSentFlagPairKeepsTheOtherFlagAsItIs) {
    // Current (hand, face) x what is sent.
    const bool states[][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& state : states) {
        for (const char* sent : {"hand", "face", "both"}) {
            SCOPED_TRACE(std::string("hand ") + (state[0] ? "on" : "off") + ", face " +
                         (state[1] ? "on" : "off") + ", " + sent + " sent");
            Fresh();
            Load();
            // The window as the user left it.
            Bim::BimOpeningData current;
            // The same class turns the flags into the three members here and reads them back at
            // the end, so the test does not repeat how the pair is stored.
            current.SetFlags(state[0], state[1]);
            // The members are written straight into the simulated record, without a host call, so
            // the state is in place before the update reads the project.
            API_OpeningBaseType& base = Sim::GetDatabase().Find(fixture.window)->record.window.openingBase;
            base.reflected = current.mirrored;
            base.oSide = current.openingSide;
            base.refSide = current.referenceSide;

            // Each flag is sent as the opposite of its current value, so a flag that was ignored
            // can not look like one that was applied.
            const bool hand = !state[0];
            const bool face = !state[1];
            Json::Value placement(Json::objectValue);
            // Two exclusions cover the three cases: "both" passes this test and the next one,
            // while "hand" and "face" each drop out of one of them.
            if (std::string(sent) != "face")
                placement["handFlipped"] = hand;
            if (std::string(sent) != "hand")
                placement["faceFlipped"] = face;
            Json::Value update = Bare(exported);
            update["ElementsToModify"]["Openings"].append(Modify("Window", Id(fixture.window), placement));
            EXPECT_EQ(Send("UPDATE-PROJECT", update), "");

            Bim::BimOpeningData now;
            const API_OpeningBaseType& stored =
                Sim::GetDatabase().Find(fixture.window)->record.window.openingBase;
            now.mirrored = stored.reflected;
            now.openingSide = stored.oSide;
            now.referenceSide = stored.refSide;
            // A flag that was not sent keeps its state, and a sent one takes the new value. With
            // hand on and face off and only face sent, the placement is faceFlipped true, and both
            // flags have to be on afterwards.
            EXPECT_EQ(now.HandFlipped(), std::string(sent) == "face" ? state[0] : hand);
            EXPECT_EQ(now.FaceFlipped(), std::string(sent) == "hand" ? state[1] : face);
        }
    }
}

// The request lists the wall before the door, yet the door has to go first: deleting the wall
// takes along the openings in it, and the door's own deletion would then find nothing.
TEST_F(ElementPassesTest, ADoorIsDeletedBeforeItsWallAndAnIdListedTwiceOnce) {
    Load();
    Json::Value update = Bare(exported);
    const std::string wall = Id(fixture.straightWall);
    const std::string door = Id(fixture.door);
    const std::string window = Id(fixture.window);
    update["ElementsToDelete"]["Walls"].append(Modify("Wall", wall, Json::Value()));
    // The repeated entry must not reach the host. By then the wall is gone, so it ends as a
    // warning, and the count below stays at two deletions: door and wall.
    update["ElementsToDelete"]["Walls"].append(Modify("Wall", wall, Json::Value()));
    update["ElementsToDelete"]["Openings"].append(Modify("Door", door, Json::Value()));
    // A new window in the wall that goes in the same request has no wall to stand in.
    Json::Value created = *Member(exported, "ElementsToCreate", "Openings", window);
    // A new id, so that the creation is refused for its missing wall and not for an id that is
    // already in use.
    created["bimId"] = "0F0F0F0F-1111-4222-8333-444455556666";
    update["ElementsToCreate"]["Openings"].append(created);
    ServeLibraryParts(update);
    // The call counter runs on from whatever was done before, so the test compares the difference
    // over this one request.
    const int deletes = Sim::CallCount("ACAPI_Element_Delete");

    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_EQ(Sim::CallCount("ACAPI_Element_Delete") - deletes, 2);
    std::vector<std::string> lines = WindowLines();
    // Gives the position of a line in the log. A line that is absent gives lines.size(), which is
    // past every real position, so an absent line on the left of EXPECT_LT fails the test.
    auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("Info: Opening delete success: '" + door + "'"),
              at("Info: Wall delete success: '" + wall + "'"));
    EXPECT_LT(at("Info: Wall delete success: '" + wall + "'"), at("Warning: Wall not exist: " + wall));
    EXPECT_TRUE(WindowHas("Error: Missing wall with guid: {" + wall + "}"));
    EXPECT_EQ(Sim::GetDatabase().Find(fixture.straightWall), nullptr);
    // The request never names this window for deletion. It goes with the wall it stands in.
    EXPECT_EQ(Sim::GetDatabase().Find(fixture.window), nullptr);
    EXPECT_EQ(Sim::GetDatabase().OfType(API_WindowID).size(), 1u); // the curved wall's
}

// An id is its 128 bits: another spelling of one names the same element, and
// the lines give it as the project writes it.
TEST_F(ElementPassesTest, AnIdInLowerCaseOrBracesNamesTheSameElement) {
    Load();
    Json::Value update = Bare(exported);
    const std::string wall = Id(fixture.straightWall);
    const std::string door = Id(fixture.door);
    auto lower = [](std::string text) {
        // std::tolower is defined only for values of unsigned char and EOF, hence the parameter
        // type. A plain char may be negative.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    // Makes sure that the id has letters in it. An id of digits alone would be the same in lower
    // case, and the test would show nothing.
    ASSERT_NE(lower(wall), wall);
    update["ElementsToModify"]["Walls"].append(Modify("Wall", lower(wall), Parse(R"({"height":3200})")));
    // The height differs from the entry before, so the stored value tells which one was applied:
    // 3.2 m is the first, 3.3 m would be the second.
    update["ElementsToModify"]["Walls"].append(Modify("Wall", "{" + wall + "}", Parse(R"({"height":3300})")));
    update["ElementsToDelete"]["Openings"].append(Modify("Door", "{" + lower(door) + "}", Json::Value()));
    update["ElementsToDelete"]["Openings"].append(Modify("Door", door, Json::Value()));
    const int deletes = Sim::CallCount("ACAPI_Element_Delete");

    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(WindowHas("Info: Wall update success: '" + wall + "'"));
    EXPECT_TRUE(WindowHas("Warning: Wall not updated, its Bim id is listed twice: '" + wall + "'"));
    ASSERT_NE(OnlyChange(), nullptr);
    EXPECT_DOUBLE_EQ(Sim::GetDatabase().Find(fixture.straightWall)->record.wall.height, 3.2);
    EXPECT_TRUE(WindowHas("Info: Opening delete success: '" + door + "'"));
    EXPECT_TRUE(WindowHas("Warning: Opening not exist: " + door));
    EXPECT_EQ(Sim::CallCount("ACAPI_Element_Delete") - deletes, 1);
    EXPECT_EQ(Sim::GetDatabase().Find(fixture.door), nullptr);
}

// Two ways to meet a taken id: the project already holds the element, or an earlier entry of the
// same document has just created it.
TEST_F(ElementPassesTest, AnIdThatIsTakenIsNotCreatedAgain) {
    Load();
    // Counts elements of every type, so a duplicate of any exported kind would show, not just a
    // second wall.
    const size_t elements = Sim::GetDatabase().Count();
    // The exported document sent back as it is: everything is already there.
    Json::Value again = exported;
    ServeLibraryParts(again);
    EXPECT_EQ(Send("UPDATE-PROJECT", again), "");
    EXPECT_EQ(Sim::GetDatabase().Count(), elements);
    const std::string wall = Id(fixture.straightWall);
    // A refused creation logs two lines, first the reason and then the general failure of the
    // element.
    EXPECT_TRUE(WindowHas("Error: Wall not created, its Bim id is already in use: '" + wall + "'"));
    EXPECT_TRUE(WindowHas("Error: Wall creation failed: '" + wall + "'"));

    // Twice in one document: the second is refused.
    Fresh();
    // LOAD-PROJECT goes to a project without this wall, so the first copy is created and only the
    // second can be in conflict.
    Json::Value twice = Bare(exported);
    const Json::Value& first = exported["ElementsToCreate"]["Walls"][0];
    twice["ElementsToCreate"]["Walls"].append(first);
    twice["ElementsToCreate"]["Walls"].append(first);
    EXPECT_EQ(Send("LOAD-PROJECT", twice), "");
    EXPECT_EQ(Sim::GetDatabase().OfType(API_WallID).size(), 1u);
    EXPECT_TRUE(WindowHas("Error: Wall not created, its Bim id is already in use: '" +
                          first["bimId"].asString() + "'"));
}

// The index knows only what the update's reading of the model found; a Bim id
// is held by every element of the project all the same.
TEST_F(ElementPassesTest, AnIdHeldByAnElementOfTheProjectIsNeverCreatedAgain) {
    // `prepare` gets the loaded project and the document and may alter both before the request is
    // sent.
    const struct {
        const char* name;
        const char* verb;
        std::function<void(const Sim::FixtureProject&, Json::Value&)> prepare;
    } cases[] = {
        {"the exported document loaded into its own project", "LOAD-PROJECT",
         [](const Sim::FixtureProject&, Json::Value&) {}},
        {"the id on an element the update does not read", "UPDATE-PROJECT",
         [](const Sim::FixtureProject& fixture, Json::Value& document) {
             document = AsModify(document);
             Sim::Element* straight = Sim::GetDatabase().Find(fixture.straightWall);
             Sim::Element* curved = Sim::GetDatabase().Find(fixture.curvedWall);
             // Moves the straight wall's user data, and with it the Bim id, to the curved wall.
             // The id is then still in the project, but on an element that the update's reading
             // passes over, so looking it up among the elements read finds nothing and the entry
             // goes on to be created.
             curved->hasUserData = true;
             curved->userData = straight->userData;
             // The data is taken away from the straight wall, so that one element holds the id.
             // With two holders the check for repeated ids below would fail before the request did
             // anything.
             straight->hasUserData = false;
             straight->userData = Sim::UserData();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Load();
        // Read before `prepare` runs, while the straight wall still has its own id.
        const std::string wall = Id(fixture.straightWall);
        const size_t elements = Sim::GetDatabase().Count();
        Json::Value document = exported;
        c.prepare(fixture, document);
        ServeLibraryParts(document,
                          c.verb == std::string("LOAD-PROJECT") ? "ElementsToCreate" : "ElementsToModify");
        EXPECT_EQ(Send(c.verb, document), "");
        EXPECT_EQ(Sim::GetDatabase().Count(), elements);
        EXPECT_TRUE(WindowHas("Error: Wall not created, its Bim id is already in use: '" + wall + "'"));
        // The count of elements alone would not show an id that was written onto a second element,
        // so the ids of the whole project are collected. Elements without one are passed over, and
        // insert reports false for an id seen before.
        std::set<std::string> ids;
        for (const API_Guid& guid : Sim::GetDatabase().Order()) {
            const std::string id = BimIdOf(guid);
            EXPECT_TRUE(id.empty() || ids.insert(id).second) << id;
        }
    }
}

// An entry to modify that names no existing element is tried as a creation. That needs the members
// of a new element, so the same id fails with a height alone and succeeds with the complete entry.
TEST_F(ElementPassesTest, AModifyElementTheProjectLacksIsCreatedOnlyWhenComplete) {
    Load();
    Json::Value update = Bare(exported);
    Json::Value wall = exported["ElementsToCreate"]["Walls"][0];
    const std::string id = wall["bimId"].asString();
    // The wall was copied out of the export above. A fresh project now lacks it, which turns the
    // modification into a creation.
    Fresh();
    Json::Value partial = Modify("Wall", id, Parse(R"({"height":2500})"));
    update["ElementsToModify"]["Walls"].append(partial);
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(WindowHas("Warning: Wall is missing (create): " + id));
    EXPECT_TRUE(
        WindowHas("Error: Wall not created, its document lacks members of a new element: '" + id + "'"));
    EXPECT_TRUE(Sim::GetDatabase().OfType(API_WallID).empty());

    // Swaps the partial entry for the complete one in the same document, so the completeness of
    // the entry is the only difference between the two requests.
    update["ElementsToModify"]["Walls"][0] = wall;
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(WindowHas("Info: Wall creation success: '" + id + "'"));
    ASSERT_EQ(Sim::GetDatabase().OfType(API_WallID).size(), 1u);
    EXPECT_EQ(BimIdOf(Sim::GetDatabase().OfType(API_WallID).front()), id);
}

TEST_F(ElementPassesTest, OpeningsAndObjectsOfAnotherPlatformAreSkippedWithAWarningEach) {
    Load();
    Json::Value document = exported;
    // The platform is stated once for the document but touches only elements that need a library
    // part. The wall needs none and is still created.
    document["plainIntelligentObject"]["platform"] = "revit";
    ServeLibraryParts(document);
    Fresh();
    EXPECT_EQ(Send("LOAD-PROJECT", document), "");
    // No request at all may reach the server: the skipped elements must not have their parts
    // downloaded first.
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_EQ(Sim::GetDatabase().OfType(API_WallID).size(), 1u);
    EXPECT_TRUE(Sim::GetDatabase().OfType(API_WindowID).empty());
    for (const Json::Value& opening : document["ElementsToCreate"]["Openings"])
        EXPECT_TRUE(WindowHas("Warning: Opening skipped, the document's platform is not archicad: '" +
                              opening["bimId"].asString() + "'"));
    for (const Json::Value& object : document["ElementsToCreate"]["Objects"])
        EXPECT_TRUE(WindowHas("Warning: Object skipped, the document's platform is not archicad: '" +
                              object["bimId"].asString() + "'"));
}

// The library parts are fetched before the stories are changed, so a part that can not be had ends
// the request while the project is still untouched.
TEST_F(ElementPassesTest, AFailedPreparationAnswersAttributeErrorAndLeavesTheStoriesAsTheyWere) {
    Load();
    Json::Value document = exported;
    ServeLibraryParts(document);
    // Set after ServeLibraryParts, so that this address stays in the document. It names a part the
    // test does not serve, and one failed download is enough to fail the request.
    document["ElementsToCreate"]["Openings"][0]["objectInfo"]["downloadUrl"] = server->Url("parts/none.gsm");
    // A level that the project has no story for. Had the request got as far as the stories, the
    // count below would have grown.
    document["Levels"].append(Parse(R"({"level":6000,"name":"2. Story","uniqueId":2})"));
    const size_t stories = Sim::GetStories().All().size();
    EXPECT_EQ(Send("UPDATE-PROJECT", document), StatusJson(StatusAttributeError));
    EXPECT_EQ(Sim::GetStories().All().size(), stories);
    // The undo list may be empty or may hold steps from the setup, so the test asks only that its
    // last step is not one of this update.
    EXPECT_TRUE(Sim::GetUndo().steps.size() == 0 ||
                Sim::GetUndo().steps.back().name != "Quillane: Update project");
}

// Each failure is sent with the same small document, and the response names the stage that failed:
// the format of the document, the undoable step, the stories or the reading of the elements.
TEST_F(ElementPassesTest, StatusesOfTheDocumentAndOfTheUndoableStep) {
    Load();
    Json::Value document = Bare(exported);
    document["ElementsToCreate"]["Walls"].append(exported["ElementsToCreate"]["Walls"][0]);
    Json::Value malformed = document;
    // Levels has to be a list. A string in its place is valid JSON, so the refusal comes from
    // checking the document's shape and not from parsing its text.
    malformed["Levels"] = "three";
    EXPECT_EQ(Send("LOAD-PROJECT", malformed), StatusJson(StatusJsonFormatError));
    EXPECT_TRUE(WindowHas("Error: Json in load."));

    // The project already holds walls, so a request that creates nothing is recognised by an
    // unchanged count and not by an empty project.
    const size_t walls = Sim::GetDatabase().OfType(API_WallID).size();
    Sim::FailNext("ACAPI_CallUndoableCommand", APIERR_GENERAL);
    EXPECT_EQ(Send("LOAD-PROJECT", document), StatusJson(StatusElementDatabaseError));
    EXPECT_EQ(Sim::GetDatabase().OfType(API_WallID).size(), walls);

    // A story that cannot be made: nothing is created.
    Json::Value higher = document;
    higher["Levels"].append(Parse(R"({"level":6000,"name":"2. Story","uniqueId":2})"));
    Sim::FailNext("CSTO", APIERR_GENERAL);
    EXPECT_EQ(Send("LOAD-PROJECT", higher), StatusJson(StatusAttributeError));
    EXPECT_EQ(Sim::GetDatabase().OfType(API_WallID).size(), walls);
    // An update has to list the project's elements before it can match any id. A failure there
    // fails the whole request, unlike the failures of a single element in the next test.
    Sim::FailNext("ACAPI_Element_GetElemList", APIERR_GENERAL);
    EXPECT_EQ(Send("UPDATE-PROJECT", document), StatusJson(StatusElementDatabaseError));
}

// Each row makes one host call fail once. The response has to stay empty, because the failure of
// one element does not fail the request, and the log has to hold a line that starts as the row
// says.
TEST_F(ElementPassesTest, HostFailuresOfOneElementAreLoggedAndTheRequestGoesOn) {
    const struct {
        const char* call;
        const char* verb;
        std::string line;
    } cases[] = {
        {"ACAPI_Element_Create", "LOAD-PROJECT", "Error: ACAPI_Element_Create: #APIERR_GENERAL"},
        {"ACAPI_Element_Change", "LOAD-PROJECT", "Error: ACAPI_Element_Change: #APIERR_GENERAL"},
        {"ACAPI_Element_SetUserData", "LOAD-PROJECT", "Error: Wall creation failed: '"},
        {PropertyWrite, "LOAD-PROJECT", "Error: ACAPI_Element_SetPropert"},
        {"ACAPI_LibPart_Search", "LOAD-PROJECT", "Warning: ACAPI_LibPart_Search: '"},
        {"ACAPI_LibPart_GetParams", "LOAD-PROJECT", "Error: ACAPI_LibPart_GetParams: #APIERR_GENERAL"},
        {"ACAPI_Element_Delete", "UPDATE-PROJECT", "Error: Can't delete object: '"},
        {"ACAPI_Element_Change", "UPDATE-PROJECT", "Error: ACAPI_Element_Change: #APIERR_GENERAL"},
        {"ACAPI_Element_GetMemo", "UPDATE-PROJECT", "Error: ACAPI_Element_GetMemo: #APIERR_GENERAL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " in " + c.verb);
        Fresh();
        Load();
        Json::Value document = exported;
        ServeLibraryParts(document);
        const bool update = std::string(c.verb) == "UPDATE-PROJECT";
        // The update is cut down to one wall, one window with a changed parameter and one deleted
        // object, which together lead to the change, memo and delete calls of the update rows.
        if (update) {
            document = Bare(exported);
            Json::Value wall = exported["ElementsToCreate"]["Walls"][0];
            // Replaces the whole placement, so that the height is the only geometry sent. The
            // entry keeps its other exported members.
            wall["placementInfo"] = Parse(R"({"height":3300})");
            document["ElementsToModify"]["Walls"].append(wall);
            Json::Value window = exported["ElementsToCreate"]["Openings"][0];
            window["placementInfo"] = Parse(R"({"width":950})");
            window["objectInfo"]["attributeList"] = Parse(R"([{"id":"glazing","value":"triple"}])");
            document["ElementsToModify"]["Openings"].append(window);
            document["ElementsToDelete"]["Objects"].append(exported["ElementsToCreate"]["Objects"][0]);
        } else {
            // A load has to create its elements, so the project that served as the source of the
            // document is dropped first. Otherwise every id would be taken.
            Fresh();
        }
        // Past the calls with which the update reads the current model.
        int after = 0;
        if (update) {
            // An update reads the current model before it changes anything, with some of the same
            // calls. An export makes those reads too, so it serves to count them. If it made four
            // memo calls, `after` would be 4 and the fifth call, the first of the update's own,
            // would fail.
            const int before = Sim::CallCount(c.call);
            ExportProject();
            after = Sim::CallCount(c.call) - before;
        }
        Sim::FailNext(c.call, APIERR_GENERAL, 1, after);
        EXPECT_EQ(Send(c.verb, document), "");
        bool found = false;
        // rfind with position 0 compares only the start of the line, so the rows can leave out the
        // parts that vary, such as an id.
        for (const std::string& line : WindowLines())
            found = found || line.rfind(c.line, 0) == 0;
        EXPECT_TRUE(found) << c.line;
    }
}

// The wall exists and has its id before the follow-up change runs. When that change fails, the
// element is logged as failed but is not taken back, so the openings that name it as host still
// find it.
TEST_F(ElementPassesTest, ACreatedWallKeepsItsIdAndItsOpeningsWhenItsFollowUpChangeFails) {
    Load();
    Json::Value document = exported;
    ServeLibraryParts(document);
    Fresh();
    Sim::FailNext("ACAPI_Element_Change", APIERR_GENERAL);
    EXPECT_EQ(Send("LOAD-PROJECT", document), "");
    const std::string wall = exported["ElementsToCreate"]["Walls"][0]["bimId"].asString();
    EXPECT_TRUE(WindowHas("Error: Wall creation failed: '" + wall + "'"));
    ASSERT_EQ(Sim::GetDatabase().OfType(API_WallID).size(), 1u);
    // The id has to be on the wall itself: a wall left without one could not be matched by a later
    // update or by its openings.
    EXPECT_EQ(BimIdOf(Sim::GetDatabase().OfType(API_WallID).front()), wall);
    EXPECT_EQ(Sim::GetDatabase().OfType(API_WindowID).size(), 1u);
    EXPECT_EQ(Sim::GetDatabase().OfType(API_DoorID).size(), 1u);
}

// A missing opening in the modify list becomes a creation, and so needs its library part like one
// in the create list. Its wall comes from the create list of the same request and has to be there
// first.
TEST_F(ElementPassesTest, AModifyOpeningTheProjectLacksFindsItsLibraryPart) {
    Load();
    // Wall and door are copied before Fresh, while the fixture still gives the door's id.
    const Json::Value wall = exported["ElementsToCreate"]["Walls"][0];
    const Json::Value door = *Member(exported, "ElementsToCreate", "Openings", Id(fixture.door));
    Fresh();
    Json::Value update = Bare(exported);
    update["ElementsToCreate"]["Walls"].append(wall);
    update["ElementsToModify"]["Openings"].append(door);
    ServeLibraryParts(update, "ElementsToModify");
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(WindowHas("Warning: Opening is missing (create): " + door["bimId"].asString()));
    EXPECT_TRUE(WindowHas("Info: Opening creation success: '" + door["bimId"].asString() + "'"));
    EXPECT_EQ(Sim::GetDatabase().OfType(API_DoorID).size(), 1u);
}

// The update compares the sent vertices with those of the element. If they agree, the outline is
// not written at all, which is what keeps the arc.
TEST_F(ElementPassesTest, ACurvedOutlineSentBackWithTheSameVerticesKeepsItsArc) {
    Load();
    const std::string slab = Id(fixture.slab);
    const size_t arcs = Sim::GetDatabase().Find(fixture.slab)->polygon.arcs.size();
    // Without an arc in the fixture's slab, the comparison of counts below would hold for any
    // result.
    ASSERT_GT(arcs, 0u);
    Json::Value sent = *Member(exported, "ElementsToCreate", "Slabs", slab);
    Json::Value update = Bare(exported);
    update["ElementsToModify"]["Slabs"].append(Modify("Slab", slab, Json::Value(Json::objectValue)));
    update["ElementsToModify"]["Slabs"][0]["placementInfo"]["polygonList"] =
        sent["placementInfo"]["polygonList"];
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(Sim::GetDatabase().changeCalls.empty());
    EXPECT_EQ(Sim::GetDatabase().Find(fixture.slab)->polygon.arcs.size(), arcs);

    // A vertex moved: the outline is rewritten as sent.
    update["ElementsToModify"]["Slabs"][0]["placementInfo"]["polygonList"][0][1]["x"] = 11000;
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    ASSERT_EQ(Sim::GetDatabase().changeCalls.size(), 1u);
    // The outline is stored in the element's memo and not in its record, so its change shows in
    // the memo mask.
    EXPECT_NE(Sim::GetDatabase().changeCalls[0].memoMask & APIMemoMask_Polygon, 0u);
    // Polygon coordinates in an ARCHICAD memo start at index 1, so the second sent vertex, [0][1],
    // is coords[2]. The 11000 mm sent for it become 11.0 m.
    EXPECT_DOUBLE_EQ(Sim::GetDatabase().Find(fixture.slab)->polygon.coords[2].x, 11.0);
}

TEST_F(ElementPassesTest, SentMetaInformationReplacesTheElementsAndAMissingOneLeavesIt) {
    Load();
    const std::string wall = Id(fixture.straightWall);
    // Exports the project anew on each call, so the values come from the elements as they now are
    // and not from the document loaded at the start.
    auto metaOf = [&]() {
        Json::Value document = ExportProject();
        return (*Member(document, "ElementsToCreate", "Walls", wall))["metaInfo"];
    };
    ASSERT_EQ(metaOf().size(), 2u);
    Json::Value update = Bare(exported);
    update["ElementsToModify"]["Walls"].append(Modify("Wall", wall, Parse(R"({"height":3000})")));
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_EQ(metaOf().size(), 2u);

    // One entry takes the place of the two that were there. The result has to have one entry,
    // since a merge with the old ones would leave more.
    update["ElementsToModify"]["Walls"][0]["metaInfo"] = Parse(
        R"([{"name":"Finish","valueType":3,"unitType":0,"integerValue":0,"doubleValue":0,"stringValue":"raw"}])");
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    Json::Value meta = metaOf();
    ASSERT_EQ(meta.size(), 1u);
    EXPECT_EQ(meta[0]["stringValue"], "raw");
}

TEST_F(ElementPassesTest, AnOpeningIsNeverMovedToAnotherWall) {
    Load();
    Json::Value update = Bare(exported);
    Json::Value placement = Parse(R"({"width":1500})");
    // The id names no wall of the project. The update of the door is then refused as a whole, so
    // the valid new width is not written either.
    placement["hostId"] = "0F0F0F0F-1111-4222-8333-444455556666";
    update["ElementsToModify"]["Openings"].append(Modify("Door", Id(fixture.door), placement));
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(WindowHas("Error: Missing existing wall with guid: {0F0F0F0F-1111-4222-8333-444455556666}"));
    EXPECT_TRUE(WindowHas("Error: Opening update failed: '" + Id(fixture.door) + "'"));
    EXPECT_TRUE(Sim::GetDatabase().changeCalls.empty());
}

// The walls of the project that the document names only as the hosts of its
// openings are found as any other: to keep an opening in its wall, and to
// place a new one.
TEST_F(ElementPassesTest, OpeningsFindTheWallsTheyNameThoughTheDocumentChangesNone) {
    Load();
    // A second wall with a Bim id, made by a request of its own.
    const std::string wallId = "0E0E0E0E-1111-4222-8333-444455556666";
    Json::Value first = Bare(exported);
    Json::Value wall = *Member(exported, "ElementsToCreate", "Walls", Id(fixture.straightWall));
    wall["bimId"] = wallId;
    first["ElementsToCreate"]["Walls"].append(wall);
    ASSERT_EQ(Send("UPDATE-PROJECT", first), "");
    // The new wall's GUID in the project is not known from the request, so it is found as the one
    // wall that is neither of the fixture's two.
    API_Guid secondWall = APINULLGuid;
    for (const API_Guid& guid : Sim::GetDatabase().OfType(API_WallID)) {
        if (guid != fixture.straightWall && guid != fixture.curvedWall)
            secondWall = guid;
    }
    ASSERT_FALSE(Bim::IsNullGuid(secondWall));
    // The request that made the second wall may have left change calls of its own. They are
    // cleared so that the count below covers only the openings.
    Sim::GetDatabase().changeCalls.clear();

    Json::Value update = Bare(exported);
    Json::Value own = Parse(R"({"width":1500})");
    // This entry names the wall the door already stands in, so the host check passes and the width
    // is changed.
    own["hostId"] = Id(fixture.straightWall);
    update["ElementsToModify"]["Openings"].append(Modify("Door", Id(fixture.door), own));
    Json::Value other = Parse(R"({"width":1500})");
    // The wall exists, but it is not the window's own. The refusal therefore has its own message,
    // different from the one for an unknown wall.
    other["hostId"] = wallId;
    update["ElementsToModify"]["Openings"].append(Modify("Window", Id(fixture.window), other));
    const std::string openingId = "0F0F0F0F-1111-4222-8333-444455556666";
    Json::Value created = *Member(exported, "ElementsToCreate", "Openings", Id(fixture.window));
    created["bimId"] = openingId;
    created["placementInfo"]["hostId"] = wallId;
    update["ElementsToCreate"]["Openings"].append(created);
    ServeLibraryParts(update);

    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(WindowHas("Info: Opening update success: '" + Id(fixture.door) + "'"));
    EXPECT_TRUE(WindowHas("Error: Host wall guids is different"));
    EXPECT_TRUE(WindowHas("Error: Opening update failed: '" + Id(fixture.window) + "'"));
    EXPECT_TRUE(WindowHas("Info: Opening creation success: '" + openingId + "'"));
    const auto& changes = Sim::GetDatabase().changeCalls;
    ASSERT_EQ(changes.size(), 1u);
    // The single change has to be the door's. The refused window must not have been touched.
    EXPECT_EQ(changes[0].guid, fixture.door);
    size_t inSecondWall = 0;
    // The creation line alone does not tell where the window went, so its owner is compared with
    // the second wall.
    for (const API_Guid& guid : Sim::GetDatabase().OfType(API_WindowID))
        inSecondWall += Sim::GetDatabase().Find(guid)->record.window.owner == secondWall ? 1 : 0;
    EXPECT_EQ(inSecondWall, 1u);
}

namespace {

// Takes a snapshot of the whole project and picks the part of one element, so that two calls can
// be compared as text to show that nothing of it changed. An element without a part gives an empty
// string.
std::string StateOf(const API_Guid& guid) {
    const ProjectState state = TakeProjectState();
    auto found = state.parts.find("element " + std::string(APIGuidToString(guid).ToCStr().Get()));
    return found != state.parts.end() ? found->second : "";
}

const char* const MemoLine = "Error: Not enough memory to create polygon data: #APIERR_MEMFULL";

} // namespace

// The number of calls made before the step under test is not known and may change with the code,
// so these tests do not count it. They move the failure one call further on each try until the
// expected line appears.
class ElementPassFailuresTest : public ElementPassesTest {
protected:
    // What `setUp` hands over. The document is held by value, so it does not depend on the locals
    // of the lambda that built it.
    struct Request {
        const char* verb;
        Json::Value document;
    };
    // Runs the request that `setUp` builds on a fresh project with the call
    // failing after 0, 1, 2, ... calls that go through, until the log window
    // holds the line `line` gives: the first failure that reaches the step
    // under test. Gives the response then; `found` is false when none did.
    std::string FailUntilLogged(const char* call, GSErrCode error, const std::function<std::string()>& line,
                                const std::function<Request()>& setUp, bool& found) {
        found = false;
        // The limit ends the search when the line never comes. A hundred tries let at most 99
        // calls through before the failing one.
        for (int after = 0; after < 100; ++after) {
            // The request is built before the fault is set, because `setUp` itself makes host
            // calls that would otherwise use it up.
            const Request request = setUp();
            Sim::FailNext(call, error, 1, after);
            const std::string response = Send(request.verb, request.document);
            // A request with fewer calls than `after` never meets the fault. Left in place, it
            // would strike in the next `setUp`.
            Sim::ClearFaults();
            // The line is asked for only now, because it may contain ids of the fixture that
            // `setUp` has just built anew.
            if (WindowHas(line())) {
                found = true;
                // Returns at once and leaves the project and the log as the failed request left
                // them, for the test to examine.
                return response;
            }
        }
        // An empty response is also what a request gives when it is carried out, so the caller has
        // to check `found` before the response.
        return "";
    }
    std::function<std::string()> Fixed(const std::string& line) {
        // Captures the line by value, since the function returned here outlives the parameter.
        return [line]() { return line; };
    }
};

// A creation starts from an empty project, so the document is exported once and each try needs
// only Fresh.
TEST_F(ElementPassFailuresTest, AnOutlineThatCanNotBeAllocatedSkipsItsSlabInACreation) {
    Load();
    const Json::Value source = exported;
    const std::string slab = Id(fixture.slab);
    bool found = false;
    const std::string response = FailUntilLogged(
        "BMAllocateHandle", APIERR_MEMFULL, Fixed(MemoLine),
        [&]() {
            Fresh();
            Json::Value document = Bare(source);
            document["ElementsToCreate"]["Slabs"] = source["ElementsToCreate"]["Slabs"];
            // The roofs have outlines of their own. They come after the slabs and show that the
            // one failed allocation does not carry over to later elements.
            document["ElementsToCreate"]["Roofs"] = source["ElementsToCreate"]["Roofs"];
            return Request{"LOAD-PROJECT", document};
        },
        found);
    ASSERT_TRUE(found);
    EXPECT_EQ(response, "");
    EXPECT_TRUE(WindowHas("Error: Slab creation failed: '" + slab + "'"));
    EXPECT_TRUE(Sim::GetDatabase().OfType(API_SlabID).empty());
    // The pass goes on: the roofs after it are made.
    EXPECT_EQ(Sim::GetDatabase().OfType(API_RoofID).size(), source["ElementsToCreate"]["Roofs"].size());
}

// Unlike the creation, every try has to load the fixture again, because an update needs the slab
// and the wall in the project.
TEST_F(ElementPassFailuresTest, AnOutlineThatCanNotBeAllocatedLeavesItsSlabInAnUpdate) {
    std::string slabBefore;
    bool found = false;
    const std::string response = FailUntilLogged(
        "BMAllocateHandle", APIERR_MEMFULL, Fixed(MemoLine),
        [&]() {
            Fresh();
            Load();
            const std::string slab = Id(fixture.slab);
            Json::Value update = Bare(exported);
            Json::Value moved = Modify("Slab", slab, Json::Value(Json::objectValue));
            moved["placementInfo"]["polygonList"] =
                (*Member(exported, "ElementsToCreate", "Slabs", slab))["placementInfo"]["polygonList"];
            // With the same vertices the outline would not be written and no handle would be
            // needed for it, so one vertex is moved.
            moved["placementInfo"]["polygonList"][0][1]["x"] = 11000;
            update["ElementsToModify"]["Slabs"].append(moved);
            // A second element in the same request. Its height has to become 3.3 m although the
            // slab failed.
            update["ElementsToModify"]["Walls"].append(
                Modify("Wall", Id(fixture.straightWall), Parse(R"({"height":3300})")));
            // Taken anew in each try, just before the request, so the text compared at the end
            // belongs to the project of the try that failed.
            slabBefore = StateOf(fixture.slab);
            return Request{"UPDATE-PROJECT", update};
        },
        found);
    ASSERT_TRUE(found);
    EXPECT_EQ(response, "");
    EXPECT_TRUE(WindowHas("Error: Slab update failed: '" + Id(fixture.slab) + "'"));
    EXPECT_EQ(StateOf(fixture.slab), slabBefore);
    EXPECT_DOUBLE_EQ(Sim::GetDatabase().Find(fixture.straightWall)->record.wall.height, 3.3);
}

// The read that fails is the one the wall's own update makes. The slab that follows has to be
// changed as usual, from the sent 350 mm to 0.35 m.
TEST_F(ElementPassFailuresTest, AnElementTheUpdateCanNotReadIsLeftAndThePassGoesOn) {
    std::string wallBefore;
    bool found = false;
    // The current model is read before the pass: a failure there ends the
    // request before any update line.
    const std::string response = FailUntilLogged(
        "ACAPI_Element_Get", APIERR_GENERAL,
        [&]() { return "Error: Wall update failed: '" + Id(fixture.straightWall) + "'"; },
        [&]() {
            Fresh();
            Load();
            Json::Value update = Bare(exported);
            update["ElementsToModify"]["Walls"].append(
                Modify("Wall", Id(fixture.straightWall), Parse(R"({"height":3300})")));
            update["ElementsToModify"]["Slabs"].append(
                Modify("Slab", Id(fixture.slab), Parse(R"({"thickness":350})")));
            wallBefore = StateOf(fixture.straightWall);
            return Request{"UPDATE-PROJECT", update};
        },
        found);
    ASSERT_TRUE(found);
    EXPECT_EQ(response, "");
    EXPECT_TRUE(WindowHas("Error: ACAPI_Element_Get: APIERR_GENERAL"));
    EXPECT_EQ(StateOf(fixture.straightWall), wallBefore);
    EXPECT_TRUE(WindowHas("Info: Slab update success: '" + Id(fixture.slab) + "'"));
    EXPECT_DOUBLE_EQ(Sim::GetDatabase().Find(fixture.slab)->record.slab.thickness, 0.35);
}

// The new height is written before the meta values, so it stays in both cases. A failed reset
// fails the wall's update, while a single value that can not be written is logged and the update
// still counts as a success.
TEST_F(ElementPassFailuresTest, AMetaWriteThatFailsInAnUpdateKeepsTheChangedMembers) {
    const struct {
        const char* name;
        const char* call;
        bool failed; // the wall's update fails, or only the one value
    } cases[] = {
        // The element's old values are reset first, with one write.
        {"the reset", "ACAPI_Element_SetProperties", true},
        {"one value", PropertyWrite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put together on each call, since the wall's id has to be the one of the latest try.
        auto wallLine = [&]() {
            return std::string(c.failed ? "Error: Wall update failed: '" : "Info: Wall update success: '") +
                   Id(fixture.straightWall) + "'";
        };
        bool found = false;
        const std::string response = FailUntilLogged(
            c.call, APIERR_GENERAL,
            [&]() {
                // For the reset the search waits for the wall's failure line. For the single value
                // it waits for the line that names 'Finish', because the wall itself reports
                // success and that line would appear in tries where the fault struck nothing.
                return c.failed ? wallLine()
                                : "Error: " + std::string(PropertyWrite) + ": 'Finish' #APIERR_GENERAL";
            },
            [&]() {
                Fresh();
                Load();
                Json::Value update = Bare(exported);
                Json::Value changed = Modify("Wall", Id(fixture.straightWall), Parse(R"({"height":3300})"));
                changed["metaInfo"] =
                    Parse(R"([{"name":"Finish","valueType":3,"unitType":0,"integerValue":0,)"
                          R"("doubleValue":0,"stringValue":"raw"}])");
                update["ElementsToModify"]["Walls"].append(changed);
                return Request{"UPDATE-PROJECT", update};
            },
            found);
        ASSERT_TRUE(found);
        EXPECT_EQ(response, "");
        EXPECT_TRUE(WindowHas(wallLine()));
        EXPECT_DOUBLE_EQ(Sim::GetDatabase().Find(fixture.straightWall)->record.wall.height, 3.3);
    }
}

#if AC_VERSION < 23
// The ARCHICAD 23 build hands the host an array of GUIDs: no handle to allocate.
TEST_F(ElementPassFailuresTest, AnElementHeaderThatCanNotBeAllocatedKeepsItsElement) {
    bool found = false;
    const std::string response = FailUntilLogged(
        "BMAllocateHandle", APIERR_MEMFULL,
        [&]() { return "Error: Can't delete object: '" + Id(fixture.objectWithFills) + "' #APIERR_MEMFULL"; },
        [&]() {
            Fresh();
            Load();
            Json::Value update = Bare(exported);
            // All exported objects are listed, so the failure of one can be told apart from a
            // deletion pass that stopped.
            update["ElementsToDelete"]["Objects"] = exported["ElementsToCreate"]["Objects"];
            return Request{"UPDATE-PROJECT", update};
        },
        found);
    ASSERT_TRUE(found);
    EXPECT_EQ(response, "");
    EXPECT_NE(Sim::GetDatabase().Find(fixture.objectWithFills), nullptr);
    // The memory manager's line goes to the debugger only.
    EXPECT_FALSE(WindowHas("Error: Cannot allocate Element Header: #APIERR_MEMFULL"));
    // The other objects are deleted all the same.
    EXPECT_EQ(Sim::GetDatabase().Find(fixture.object), nullptr);
    EXPECT_EQ(Sim::GetDatabase().Find(fixture.lamp), nullptr);
}
#endif
