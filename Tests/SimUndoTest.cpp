// The stand-in's undo steps and selection, which the add-on's tests rely on.
#include "Support/HostFixture.hpp"

#include "ACAPinc.h"
#include "BM.hpp"
#include "SimDatabase.hpp"
#include "SimSelection.hpp"
#include "SimUndo.hpp"

#include <gtest/gtest.h>

namespace {

class SimUndoTest : public TestSupport::HostFixture {};

TEST_F(SimUndoTest, AStepJournalsWhatItChangedAndAFailingCommandIsTakenBack) {
    Sim::Database& database = Sim::GetDatabase();
    // The object is created and set to 1 outside a command, so it belongs to no undo step. Undoing
    // later returns it to 1 and doesn't remove it.
    API_Guid kept = database.Create(API_ObjectID);
    database.Find(kept)->record.object.libInd = 1;

    API_Guid created;
    EXPECT_EQ(ACAPI_CallUndoableCommand(GS::UniString("Change"),
                                        [&]() -> GSErrCode {
                                            database.Modify(kept)->record.object.libInd = 2;
                                            database.Modify(kept)->record.object.libInd = 3;
                                            created = database.Create(API_DoorID);
                                            return NoError;
                                        }),
              NoError);
    ASSERT_EQ(Sim::GetUndo().steps.size(), 1u);
    // Three changes give two journal entries, because both edits of the kept object share one.
    // Undoing therefore goes from 3 straight to 1, without stopping at 2.
    EXPECT_EQ(Sim::GetUndo().steps[0].journal.size(), 2u);
    EXPECT_EQ(database.Find(kept)->record.object.libInd, 3);

    EXPECT_EQ(ACAPI_CallUndoableCommand(GS::UniString("Fails"),
                                        [&]() -> GSErrCode {
                                            // This command edits one element and removes another
                                            // before it fails, so both kinds of change have to be
                                            // taken back: the value returns to 3 and the door
                                            // exists again.
                                            database.Modify(kept)->record.object.libInd = 9;
                                            database.Remove(created);
                                            return APIERR_GENERAL;
                                        }),
              APIERR_GENERAL);
    EXPECT_EQ(database.Find(kept)->record.object.libInd, 3);
    EXPECT_NE(database.Find(created), nullptr);

    // The failed command must leave no step behind. This call undoes "Change", and the next one
    // finds nothing and returns false.
    EXPECT_TRUE(Sim::GetUndo().UndoLast());
    EXPECT_EQ(database.Find(kept)->record.object.libInd, 1);
    EXPECT_EQ(database.Find(created), nullptr);
    EXPECT_FALSE(Sim::GetUndo().UndoLast());

    // Changes outside a command are recorded as such.
    database.Modify(kept);
    EXPECT_EQ(Sim::GetUndo().changes.back().step, -1);
    // The inner command is refused with APIERR_NESTING, and the outer one passes on the error that
    // its lambda returns.
    EXPECT_EQ(ACAPI_CallUndoableCommand(
                  GS::UniString("Nested"),
                  [] { return ACAPI_CallUndoableCommand(GS::UniString("Inner"), [] { return NoError; }); }),
              APIERR_NESTING);
}

TEST_F(SimUndoTest, SelectionInBothForms) {
    API_Guid door = Sim::GetDatabase().Create(API_DoorID);
    API_Guid wall = Sim::GetDatabase().Create(API_WallID);
    // The order matters, since the first entry of the returned selection is expected to be the
    // door.
    Sim::Select({door, wall});
    API_SelectionInfo info = {};
#if AC_VERSION >= 23
    GS::Array<API_Neig> neigs;
    ASSERT_EQ(ACAPI_Selection_Get(&info, &neigs, true), NoError);
    ASSERT_EQ(neigs.GetSize(), 2u);
    API_Neig first = neigs[0];
#else
    API_Neig** neigs = nullptr;
    ASSERT_EQ(ACAPI_Selection_Get(&info, &neigs, true), NoError);
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(neigs)),
              static_cast<Int32>(2 * sizeof(API_Neig)));
    // Copied out before the handle is freed, because the checks below still need this entry.
    API_Neig first = (*neigs)[0];
    BMKillHandle(reinterpret_cast<GSHandle*>(&neigs));
#endif
    // The marquee's coordinate handle is the caller's to free. The last line of the test does the
    // same after a call that returned an error.
    BMKillHandle(reinterpret_cast<GSHandle*>(&info.marquee.coords));
    EXPECT_EQ(info.sel_nElem, 2);
    EXPECT_EQ(first.guid, door);
    API_ElemTypeID type = API_ZombieElemID;
    ASSERT_EQ(ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &first.neigID, &type), NoError);
    EXPECT_EQ(type, API_DoorID);

    // With its only selected element not editable, the call answers as if nothing were selected
    // and hands back no entries.
    Sim::GetDatabase().Find(door)->editable = false;
    Sim::Select({door});
    info = {};
#if AC_VERSION >= 23
    EXPECT_EQ(ACAPI_Selection_Get(&info, &neigs, true), APIERR_NOSEL);
    EXPECT_TRUE(neigs.IsEmpty());
#else
    EXPECT_EQ(ACAPI_Selection_Get(&info, &neigs, true), APIERR_NOSEL);
    EXPECT_EQ(neigs, nullptr);
#endif
    BMKillHandle(reinterpret_cast<GSHandle*>(&info.marquee.coords));
}

} // namespace
