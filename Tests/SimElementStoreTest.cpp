// The simulated element store: per-type lists, walls and their openings,
// creation, deletion and recorded changes, as the add-on relies on them.
#include "Support/HostElement.hpp"
#include "Support/HostFixture.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimStories.hpp"
#include "SimUndo.hpp"

#include "ACAPinc.h"
#include "BM.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each test starts from a newly built project whose GUIDs are kept in fixture. A test that calls
// Sim::Host::Reset() must stop using those GUIDs or, as the story test does, assign fixture again
// from BuildFixtureProject().
class SimElementStoreTest : public TestSupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        fixture = Sim::BuildFixtureProject();
    }
    static std::vector<API_Guid> List(API_ElemTypeID type) {
        GS::Array<API_Guid> list;
        // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
        // can't stand in a function that returns one. After an error the test goes on with
        // whatever the list holds.
        EXPECT_EQ(ACAPI_Element_GetElemList(type, &list, 0x10000000), NoError);
        return std::vector<API_Guid>(list.begin(), list.end());
    }
    static API_Element Get(const API_Guid& guid) { return TestSupport::HostElement(guid); }
    static GSErrCode Delete(const API_Guid& guid) {
#if AC_VERSION >= 23
        return ACAPI_Element_Delete(GS::Array<API_Guid>{guid});
#else
        // Before version 23 the call takes a handle to an array of heads and their count. The
        // handle is allocated cleared, so the fields other than the GUID stay zero.
        GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), ALLOCATE_CLEAR, 0);
        reinterpret_cast<API_Elem_Head*>(*heads)->guid = guid;
        GSErrCode err = ACAPI_Element_Delete(reinterpret_cast<API_Elem_Head**>(heads), 1);
        // The result is held in err so that the handle is released on success and failure alike.
        BMKillHandle(&heads);
        return err;
#endif
    }
    Sim::FixtureProject fixture;
};

TEST_F(SimElementStoreTest, ListsKeepCreationOrderPerTypeAcrossRemovals) {
    EXPECT_EQ(List(API_WindowID), (std::vector<API_Guid>{fixture.window, fixture.curvedWallWindow}));
    EXPECT_EQ(List(API_LampID), (std::vector<API_Guid>{fixture.lamp, fixture.looseLamp}));
    // The copy goes to the end of the object list: [object, objectWithFills] becomes [object,
    // objectWithFills, third], and removing the first leaves the other two in order. A store that
    // filled the gap with its last element would give [third, objectWithFills] and fail here.
    API_Guid third = Sim::GetDatabase().Duplicate(fixture.object);
    ASSERT_TRUE(Sim::GetDatabase().Remove(fixture.object));
    EXPECT_EQ(List(API_ObjectID), (std::vector<API_Guid>{fixture.objectWithFills, third}));
    EXPECT_EQ(List(API_ColumnID), (std::vector<API_Guid>{fixture.column}));
}

TEST_F(SimElementStoreTest, WallOpeningFlagsAndMemoFollowItsOpenings) {
    API_Element wall = Get(fixture.straightWall);
    EXPECT_TRUE(wall.wall.hasWindow);
    EXPECT_TRUE(wall.wall.hasDoor);
    API_ElementMemo memo{};
    ASSERT_EQ(
        ACAPI_Element_GetMemo(fixture.straightWall, &memo, APIMemoMask_WallWindows | APIMemoMask_WallDoors),
        NoError);
    ASSERT_NE(memo.wallWindows, nullptr);
    ASSERT_NE(memo.wallDoors, nullptr);
    // A GUID takes 16 bytes, so this size means exactly one window; the one in the curved wall
    // must not be counted.
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(memo.wallWindows)), 16);
    EXPECT_EQ((*memo.wallDoors)[0], fixture.door);
    ACAPI_DisposeElemMemoHdls(&memo);

    ASSERT_EQ(Delete(fixture.door), NoError);
    // The wall is read again because Get() returns a copy, and the record taken at the top would
    // still say hasDoor. Deleting the door must clear its own flag and leave the window's alone.
    EXPECT_FALSE(Get(fixture.straightWall).wall.hasDoor);
    EXPECT_TRUE(Get(fixture.straightWall).wall.hasWindow);
}

TEST_F(SimElementStoreTest, DeletingAWallDeletesItsOpeningsInOneStep) {
    // Only the wall's GUID is passed, so its window and door go along with it. The removals must
    // land in the one step "Delete", since a single UndoLast() below has to bring them back.
    ASSERT_EQ(ACAPI_CallUndoableCommand("Delete", [this] { return Delete(fixture.straightWall); }), NoError);
    EXPECT_EQ(Sim::GetDatabase().Find(fixture.window), nullptr);
    EXPECT_EQ(Sim::GetDatabase().Find(fixture.door), nullptr);
    EXPECT_NE(Sim::GetDatabase().Find(fixture.curvedWallWindow), nullptr);
    ASSERT_TRUE(Sim::GetUndo().UndoLast());
    EXPECT_NE(Sim::GetDatabase().Find(fixture.window), nullptr);
    EXPECT_TRUE(Get(fixture.straightWall).wall.hasDoor);
    // Deleting once more shows that the restored wall can be used like before. The second attempt
    // finds no element under the GUID and returns APIERR_BADID.
    EXPECT_EQ(Delete(fixture.straightWall), NoError);
    EXPECT_EQ(Delete(fixture.straightWall), APIERR_BADID);
}

TEST_F(SimElementStoreTest, ChangeAppliesOnlyMaskedFieldsAndIsRecorded) {
    API_Element element = Get(fixture.window);
    // Three fields get new values, but only the width and revealDepthFromSide are marked below.
    // The height of 3.0 must be ignored, so the stored window keeps the project's 1.2.
    element.window.openingBase.width = 2.0;
    element.window.openingBase.height = 3.0;
    element.window.openingBase.revealDepthFromSide = 0.3;
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    ACAPI_ELEMENT_MASK_SET(mask, API_WindowType, openingBase.width);
    ACAPI_ELEMENT_MASK_SET(mask, API_WindowType, openingBase.revealDepthFromSide);
    // Building the project must leave no recorded change, or the count of one and the index 0 used
    // below would not stand for this change.
    ASSERT_EQ(Sim::GetDatabase().changeCalls.size(), 0u);
    ASSERT_EQ(ACAPI_Element_Change(&element, &mask, nullptr, 0, true), NoError);
    API_Element stored = Get(fixture.window);
    EXPECT_EQ(stored.window.openingBase.width, 2.0);
    EXPECT_EQ(stored.window.openingBase.height, 1.2);
    // The host keeps its two reveal depths equal.
    EXPECT_EQ(stored.window.openingBase.revealDepthOffset, 0.3);
    EXPECT_EQ(stored.header.floorInd, 0);
    ASSERT_EQ(Sim::GetDatabase().changeCalls.size(), 1u);
    EXPECT_EQ(Sim::GetDatabase().changeCalls[0].guid, fixture.window);
    EXPECT_TRUE(
        ACAPI_ELEMENT_MASK_CHECK(Sim::GetDatabase().changeCalls[0].mask, API_WindowType, openingBase.width));
    EXPECT_FALSE(
        ACAPI_ELEMENT_MASK_CHECK(Sim::GetDatabase().changeCalls[0].mask, API_WindowType, openingBase.height));

    // Story and layer change when marked; type and GUID never do.
    element.header.floorInd = 1;
    element.header.layer = 3;
    // Cleared so that the width and reveal marks of the first change don't carry over; element
    // still holds the height of 3.0 that was not applied.
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    ACAPI_ELEMENT_MASK_SET(mask, API_Elem_Head, floorInd);
    ACAPI_ELEMENT_MASK_SET(mask, API_Elem_Head, layer);
    ACAPI_ELEMENT_MASK_SET(mask, API_Elem_Head, guid);
    ASSERT_EQ(ACAPI_Element_Change(&element, &mask, nullptr, 0, true), NoError);
    stored = Get(fixture.window);
    EXPECT_EQ(stored.header.floorInd, 1);
    EXPECT_EQ(stored.header.layer, 3);
    EXPECT_EQ(stored.header.guid, fixture.window);
}

TEST_F(SimElementStoreTest, CreatedElementsGetAGuidAndEqualRevealDepths) {
    API_Element window = Get(fixture.window);
    window.header.guid = APINULLGuid;
    // The two depths differ on purpose to show which one wins: the stored offset must become 0.07,
    // taken from the side depth, not 0.0.
    window.window.openingBase.revealDepthFromSide = 0.07;
    window.window.openingBase.revealDepthOffset = 0.0;
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_Create(&window, &memo), NoError);
    // Create writes the new GUID back into the record it was given, and the next lines find the
    // window by it.
    EXPECT_NE(window.header.guid, APINULLGuid);
    EXPECT_EQ(Get(window.header.guid).window.openingBase.revealDepthOffset, 0.07);
    EXPECT_EQ(List(API_WindowID).back(), window.header.guid);

    API_Element orphan = Get(fixture.window);
    // A window can't belong to a slab, so the owner alone makes this otherwise valid record fail
    // with APIERR_BADPARS.
    orphan.window.owner = fixture.slab;
    EXPECT_EQ(ACAPI_Element_Create(&orphan, &memo), APIERR_BADPARS);
    API_Element slab = Get(fixture.slab);
    // memo is still zeroed, so the slab arrives without polygon coordinates and is refused, though
    // its record is a copy of a stored one.
    EXPECT_EQ(ACAPI_Element_Create(&slab, &memo), APIERR_BADPOLY);
    Sim::FailNext("ACAPI_Element_Create", APIERR_GENERAL);
    // The same record was accepted above, so this error can only come from the injected fault.
    EXPECT_EQ(ACAPI_Element_Create(&window, &memo), APIERR_GENERAL);
}

TEST_F(SimElementStoreTest, GeneratedModelHasTheAskedSizeOfMixedKinds) {
    // SetUp() has already built the fixture project, whose elements would otherwise add to the
    // 1000 counted below.
    Sim::Host::Reset();
    Sim::GenerateModel(1000);
    EXPECT_EQ(Sim::GetDatabase().Count(), 1000u);
    for (API_ElemTypeID type :
         {API_WallID, API_WindowID, API_DoorID, API_SlabID, API_RoofID, API_ObjectID, API_LampID})
        EXPECT_GT(List(type).size(), 100u) << type;
}

// Many elements coming and going (slots taken again, the look-up table grown
// and rid of removed ones): each is found as itself, a removed one not at
// all, the lists keep creation order, and undone removals are found again.
TEST_F(SimElementStoreTest, ManyElementsComingAndGoingAreEachFoundAsThemselves) {
    Sim::Host::Reset();
    Sim::Database& database = Sim::GetDatabase();
    std::vector<API_Guid> live, gone, undone;
    // The rounds start with 3000, 5000, 6333 and 7222 live elements and remove 1000, 1667, 2111
    // and 2408 of them. At the end 4814 are live, 4778 are gone and 2408 can be undone, together
    // the 12000 created.
    for (int round = 0; round < 4; ++round) {
        for (int n = 0; n < 3000; ++n)
            live.push_back(database.Create(n % 2 == 0 ? API_WallID : API_ColumnID));
        std::vector<API_Guid> kept, removed;
        // Takes one position in three, shifted by the round: 0, 3, 6 in rounds 0 and 3, then 1, 4,
        // 7 in round 1 and 2, 5, 8 in round 2. The order within kept stays that of creation.
        for (size_t i = 0; i < live.size(); ++i)
            (i % 3 == static_cast<size_t>(round % 3) ? removed : kept).push_back(live[i]);
        // Returns NoError so that it can serve as the body of an undoable command as well as be
        // called directly. It refers to this round's removed, so it must run within the round.
        auto removeAll = [&] {
            for (const API_Guid& guid : removed)
                EXPECT_TRUE(database.Remove(guid));
            return NoError;
        };
        // The first three rounds remove outside an undoable command, so the UndoLast() further
        // down has just the last round's removals to restore.
        if (round < 3) {
            removeAll();
            gone.insert(gone.end(), removed.begin(), removed.end());
        } else {
            ASSERT_EQ(ACAPI_CallUndoableCommand("Remove", removeAll), NoError);
            undone = removed;
        }
        live = kept;
    }
    ASSERT_EQ(database.Count(), live.size());
    // live is appended to and filtered but not reordered, so it doubles as the expected creation
    // order.
    EXPECT_EQ(std::vector<API_Guid>(database.Order().begin(), database.Order().end()), live);
    std::vector<API_Guid> walls;
    for (const API_Guid& guid : live) {
        const Sim::Element* element = database.Find(guid);
        ASSERT_NE(element, nullptr);
        // Comparing the GUID inside the record catches a look-up that lands on a slot now taken by
        // another element, which a null check would miss.
        EXPECT_EQ(element->record.header.guid, guid);
        if (element->record.header.typeID == API_WallID)
            walls.push_back(guid);
    }
    EXPECT_EQ(List(API_WallID), walls);
    for (const std::vector<API_Guid>* removed : {&gone, &undone}) {
        for (const API_Guid& guid : *removed)
            EXPECT_EQ(database.Find(guid), nullptr);
    }

    ASSERT_TRUE(Sim::GetUndo().UndoLast());
    // With the numbers above this is 4814 + 2408 = 7222, the count before the last round's
    // removal.
    EXPECT_EQ(database.Count(), live.size() + undone.size());
    for (const API_Guid& guid : undone) {
        const Sim::Element* element = database.Find(guid);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->record.header.guid, guid);
    }
}

TEST_F(SimElementStoreTest, AStoryTakesItsElementsWithItAndTheOthersFollowItsNumber) {
    using Members = std::vector<API_Guid Sim::FixtureProject::*>;
    // Pointers to members instead of GUIDs, because each case builds the project anew and
    // fixture.*member then reads the GUID of the current build.
    const Members ground = {&Sim::FixtureProject::straightWall,
                            &Sim::FixtureProject::window,
                            &Sim::FixtureProject::door,
                            &Sim::FixtureProject::curvedWall,
                            &Sim::FixtureProject::curvedWallWindow,
                            &Sim::FixtureProject::slab,
                            &Sim::FixtureProject::column};
    const Members upper = {&Sim::FixtureProject::planarRoof, &Sim::FixtureProject::nonPlanarRoof,
                           &Sim::FixtureProject::object,     &Sim::FixtureProject::objectWithFills,
                           &Sim::FixtureProject::lamp,       &Sim::FixtureProject::looseLamp};
    // The cellar is story -1, the ground floor 0 and the upper floor 1. Deleting story 0 brings
    // the upper floor down to 0, and inserting above 0 or below 1 pushes it to 2. Inserting below
    // 0 or above -1 leaves both numbers as they are. The After number of a floor that is gone is
    // not read.
    const struct {
        const char* name;
        API_StoryCmdID action;
        short index;
        bool groundGone, upperGone;
        short groundAfter, upperAfter;
    } cases[] = {
        {"delete the ground floor", APIStory_Delete, 0, true, false, 0, 0},
        {"delete the upper floor", APIStory_Delete, 1, false, true, 0, 0},
        {"delete the empty cellar", APIStory_Delete, -1, false, false, 0, 1},
        {"insert above the ground floor", APIStory_InsAbove, 0, false, false, 0, 2},
        {"insert below the upper floor", APIStory_InsBelow, 1, false, false, 0, 2},
        {"insert below the ground floor", APIStory_InsBelow, 0, false, false, 0, 1},
        {"insert above the cellar", APIStory_InsAbove, -1, false, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A command changes the stories and may remove elements, so each case needs a fresh host
        // and fresh GUIDs.
        Sim::Host::Reset();
        fixture = Sim::BuildFixtureProject();
        API_StoryCmdType command{};
        command.action = c.action;
        command.index = c.index;
        ASSERT_EQ(Sim::GetStories().Run(command), NoError);
        for (const auto* members : {&ground, &upper}) {
            const bool gone = members == &ground ? c.groundGone : c.upperGone;
            const short after = members == &ground ? c.groundAfter : c.upperAfter;
            for (auto member : *members) {
                const Sim::Element* element = Sim::GetDatabase().Find(fixture.*member);
                EXPECT_EQ(element == nullptr, gone);
                if (element != nullptr) {
                    EXPECT_EQ(element->record.header.floorInd, after);
                    // The right number is not enough: it must also name a story that exists after
                    // the command.
                    EXPECT_NE(Sim::GetStories().Find(after), nullptr);
                }
            }
        }
    }
}

TEST_F(SimElementStoreTest, NoElementIsCreatedOrMovedOntoAStoryThatDoesNotExist) {
    API_Element wall = Get(fixture.straightWall);
    wall.header.guid = APINULLGuid;
    // The project's stories run from -1 to 1, so 2 is one above the top. The same record passes
    // below with 1.
    wall.header.floorInd = 2;
    EXPECT_EQ(ACAPI_Element_Create(&wall, nullptr), APIERR_BADINDEX);
    wall.header.floorInd = 1;
    EXPECT_EQ(ACAPI_Element_Create(&wall, nullptr), NoError);

    API_Element moved = Get(fixture.straightWall);
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    ACAPI_ELEMENT_MASK_SET(mask, API_Elem_Head, floorInd);
    moved.header.floorInd = -2;
    EXPECT_EQ(ACAPI_Element_Change(&moved, &mask, nullptr, 0, true), APIERR_BADINDEX);
    EXPECT_EQ(Get(fixture.straightWall).header.floorInd, 0);
    // -1 is the lowest story. The record and mask are otherwise those just refused, so the earlier
    // error was about the number alone.
    moved.header.floorInd = -1;
    EXPECT_EQ(ACAPI_Element_Change(&moved, &mask, nullptr, 0, true), NoError);
    EXPECT_EQ(Get(fixture.straightWall).header.floorInd, -1);
}

} // namespace
