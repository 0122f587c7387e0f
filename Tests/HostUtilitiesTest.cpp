/*
 * Checks the free helper functions for the database offset, the suspend-groups mode and GUID text
 * against a simulated host. Tests set the simulated database directly, call a helper, then compare
 * its result, the database and the command log. Failures are armed by call name through
 * Sim::FailNext, and the expected log lines name the failing call and its error. The log and call
 * counts build up within a test, so table-driven tests clear the log for each row and compare
 * counts as differences.
 */
#include "Core/CommandLog.hpp"
#include "Core/HostUtilities.hpp"
#include "Support/HostFixture.hpp"

#include "SimDatabase.hpp"
#include "SimFaults.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// An empty log gives an empty string, so a missing line shows up as a failed comparison instead of
// a read past an empty list.
std::string LastLogLine() {
    return CommandLog().IsEmpty() ? std::string() : CommandLog().GetLast().ToCStr(CC_Default).Str();
}

class HostUtilitiesTest : public TestSupport::HostFixture {};

TEST_F(HostUtilitiesTest, DatabaseOffset) {
    Sim::GetDatabase().offset = {12.5, -3.25};
    API_Coord offset = {};
    EXPECT_EQ(GetDatabaseOffset(offset), NoError);
    EXPECT_DOUBLE_EQ(offset.x, 12.5);
    EXPECT_DOUBLE_EQ(offset.y, -3.25);

    Sim::FailNext("GOFS", APIERR_BADDATABASE);
    EXPECT_EQ(GetDatabaseOffset(offset), APIERR_BADDATABASE);
    EXPECT_EQ(LastLogLine(), "Error: APIDb_GetOffsetID: APIERR_BADDATABASE");
}

TEST_F(HostUtilitiesTest, SuspendGroupsAreSwitchedOnAndRestored) {
    for (bool before : {false, true}) {
        Sim::GetDatabase().suspendGroups = before;
        int toggles = Sim::CallCount("SUSP");
        // Starts as the opposite of the expected answer, so the comparison below passes only if
        // EnsureSuspendGroups wrote it.
        bool wasOn = !before;
        EnsureSuspendGroups(wasOn);
        EXPECT_EQ(wasOn, before);
        EXPECT_TRUE(Sim::GetDatabase().suspendGroups);
        RestoreSuspendGroups(wasOn);
        EXPECT_EQ(Sim::GetDatabase().suspendGroups, before);
        // When the mode was off, one toggle switches it on and one switches it back; when it was
        // on, neither helper may toggle.
        EXPECT_EQ(Sim::CallCount("SUSP") - toggles, before ? 0 : 2);
    }
}

// A failed query or toggle never leaves the user's mode inverted.
TEST_F(HostUtilitiesTest, SuspendGroupsSwitchOnlyWhatTheyKnowAndRestoreOnlyWhatWasSwitched) {
    struct Case {
        bool before;
        const char* call;
        int after; // calls of that name that go through first
        bool during;
        // Counts attempts, failed ones included: the third row expects 1 although the mode stays
        // off.
        int toggles;
        const char* line;
    } cases[] = {
        {false, "ISSG", 0, false, 0, "Error: APIEnv_IsSuspendGroupOnID: #APIERR_GENERAL"},
        {true, "ISSG", 0, true, 0, "Error: APIEnv_IsSuspendGroupOnID: #APIERR_GENERAL"},
        {false, "SUSP", 0, false, 1, "Error: APITool_SuspendGroups: #APIERR_GENERAL"},
        // The toggle back fails: nothing more can be done than to say so.
        {false, "SUSP", 1, true, 2, "Error: APITool_SuspendGroups: #APIERR_GENERAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + (c.before ? " on" : " off") + std::to_string(c.after));
        ClearLog();
        Sim::GetDatabase().suspendGroups = c.before;
        // With after = 1 the switch-on goes through and the fault hits the toggle back.
        Sim::FailNext(c.call, APIERR_GENERAL, 1, c.after);
        int toggles = Sim::CallCount("SUSP");
        bool wasOn = false;
        EnsureSuspendGroups(wasOn);
        EXPECT_EQ(Sim::GetDatabase().suspendGroups, c.during);
        RestoreSuspendGroups(wasOn);
        // In rows with after = 0 the query or the first toggle failed, so the mode must end as it
        // began. In the last row it stays switched on.
        EXPECT_EQ(Sim::GetDatabase().suspendGroups, c.after == 0 ? c.before : c.during);
        EXPECT_EQ(Sim::CallCount("SUSP") - toggles, c.toggles);
        EXPECT_EQ(CommandLog().GetSize(), 1u);
        EXPECT_EQ(LastLogLine(), c.line);
        // A fault that was not used up would otherwise hit the next row.
        Sim::ClearFaults();
    }
}

TEST_F(HostUtilitiesTest, GuidFromText) {
    struct Case {
        const char* text;
        const char* expected; // nullptr: the null GUID and the error line
    } cases[] = {
        {"{6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11}", "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11"},
        {"{6b9c1e52-1f44-4c3a-9d1b-2a7e5c0f9a11}-{00000000-0000-0000-0000-000000000000}",
         "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11"},
        {"6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11"},
        {"no guid at all", nullptr},
        {"", nullptr},
        {"{6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A1}", nullptr},
    };
    for (const Case& c : cases) {
        ClearLog();
        GS::Guid guid = GuidFromString(c.text);
        if (c.expected != nullptr) {
            EXPECT_EQ(guid.ToUniString().ToCStr().Str(), c.expected) << c.text;
            // Lower case, missing braces and a second GUID behind the first are read without a log
            // line.
            EXPECT_TRUE(CommandLog().IsEmpty());
        } else {
            EXPECT_TRUE(guid.IsNull()) << c.text;
            EXPECT_EQ(LastLogLine(), "Error: GS::GUIDInvalidString : ???") << c.text;
        }
    }
    // A host field read to its length: what follows it is not read.
    const char field[] = "{6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11}{FFFF";
    // The braced GUID is 36 characters plus two braces, 38 in all. A length of 37 cuts off the
    // closing brace, and the text is refused.
    EXPECT_EQ(GuidFromString(field, 38).ToUniString().ToCStr().Str(), "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11");
    EXPECT_TRUE(GuidFromString(field, 37).IsNull());
}

TEST_F(HostUtilitiesTest, GuidTextIsTheHostsText) {
    // The extremes and the groups with leading zeros show lost padding, and the last text shows
    // swapped bytes or digits.
    const char* const texts[] = {
        "00000000-0000-0000-0000-000000000000", "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF",
        "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", "0000000A-00B0-0C00-D00E-F00000000001",
        "89ABCDEF-0123-4567-89AB-CDEF01234567",
    };
    for (const char* text : texts) {
        const API_Guid guid = GSGuid2APIGuid(GS::Guid(text));
        EXPECT_EQ(GuidUtf8(guid), text);
        EXPECT_EQ(GuidUtf8(guid), APIGuidToString(guid).ToCStr(CC_UTF8).Str());
    }
    // Generated GUIDs have no literal to compare with, so the host's own conversion is the
    // reference.
    for (int n = 0; n < 100; ++n) {
        GS::Guid fresh;
        fresh.Generate();
        const API_Guid guid = GSGuid2APIGuid(fresh);
        EXPECT_EQ(GuidUtf8(guid), APIGuidToString(guid).ToCStr(CC_UTF8).Str());
    }
}

} // namespace
