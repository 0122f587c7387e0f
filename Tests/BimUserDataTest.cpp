/*
 * Runs the functions that store, read, detect and delete a GUID as an element's user data against
 * a simulated host database. The tests create a wall, pass its header to these functions and
 * compare the return codes, the stored record and the logged lines. Host failures are injected by
 * the name of the host call. An element without data counts as ordinary: reading it returns its
 * own code and writes a debug line, while the log stays empty.
 */
#include "Support/TestText.hpp"
#include "Core/BimUserData.hpp"
#include "Core/CommandLog.hpp"
#include "Support/HostFixture.hpp"

#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class BimUserDataTest : public TestSupport::HostFixture {
protected:
    API_Elem_Head NewWall() {
        API_Guid guid = Sim::GetDatabase().Create(API_WallID);
        return Sim::GetDatabase().Find(guid)->record.header;
    }
    // The element must exist, since the result of Find is dereferenced unchecked. The reference
    // reaches into the database itself, so tests can both inspect and alter the stored record
    // through it.
    Sim::Element& Stored(const API_Elem_Head& head) { return *Sim::GetDatabase().Find(head.guid); }
    GS::Guid SomeId() {
        GS::Guid id;
        id.Generate();
        return id;
    }
};

TEST_F(BimUserDataTest, SetThenGetReturnsTheSameSixteenBytes) {
    API_Elem_Head wall = NewWall();
    GS::Guid id = SomeId();
    ASSERT_EQ(SetBimUserData(wall, id), NoError);

    const Sim::UserData& stored = Stored(wall).userData;
    // The reader yields an id only for version 1, so the writer has to keep storing that number.
    EXPECT_EQ(stored.version, 1);
    EXPECT_EQ(stored.platformSign, 0x5757);
    EXPECT_EQ(stored.flags, 0u);
    ASSERT_EQ(stored.bytes.size(), 16u);
    EXPECT_EQ(std::memcmp(stored.bytes.data(), &id, 16), 0);

    GS::Guid read;
    EXPECT_EQ(GetBimUserData(wall, read), NoError);
    EXPECT_EQ(read, id);
    EXPECT_TRUE(HasBimUserData(wall));
    EXPECT_TRUE(TestSupport::LogLines().empty());
}

TEST_F(BimUserDataTest, ElementWithoutUserData) {
    API_Elem_Head wall = NewWall();
    // Starting from a non-null id proves that the failed read clears its output.
    GS::Guid read = SomeId();
    EXPECT_EQ(GetBimUserData(wall, read), APIERR_NOUSERDATA);
    EXPECT_TRUE(read.IsNull());
    EXPECT_TRUE(TestSupport::LogLines().empty());
    ASSERT_EQ(Sim::GetOutput().debugLines.size(), 1u);
    EXPECT_EQ(Sim::GetOutput().debugLines[0],
              "Debug: Element hasn't BimUserData #" + APIGuidToString(wall.guid).ToCStr().Str());

    EXPECT_FALSE(HasBimUserData(wall));
    EXPECT_EQ(DeleteBimUserData(wall), NoError);
    EXPECT_TRUE(TestSupport::LogLines().empty());
}

// Reading and detecting judge the same record differently. Eight bytes of version 1 fail to read
// yet count as present, and version 2 reads with NoError but gives a null id. Only an empty record
// counts as absent here.
TEST_F(BimUserDataTest, StoredDataOtherThanABimIdOfVersionOne) {
    struct Case {
        Int16 version;
        size_t size;
        GSErrCode result;
        const char* logLine; // nullptr: none
        bool has;
    } cases[] = {
        {2, 16, NoError, nullptr, true},
        {1, 0, APIERR_GENERAL, "Error: Element hasn't BimUserData", false},
        {1, 8, APIERR_GENERAL, "Error: BimUserData is too short: 8 bytes", true},
        {1, 32, NoError, nullptr, true},
    };
    for (const Case& c : cases) {
        // The whole log is compared for each case, so lines of the case before must be gone.
        ClearLog();
        API_Elem_Head wall = NewWall();
        Sim::Element& element = Stored(wall);
        element.hasUserData = true;
        element.userData.version = c.version;
        element.userData.platformSign = 0x5757;
        // A non-zero fill makes a copied id differ from a cleared one, which the IsNull checks
        // rely on.
        element.userData.bytes.assign(c.size, '\x11');

        GS::Guid read = SomeId();
        EXPECT_EQ(GetBimUserData(wall, read), c.result) << c.version << "/" << c.size;
        // Sixteen bytes are a minimum, not an exact size: the 32-byte case still yields an id.
        if (c.version == 1 && c.size >= 16) {
            EXPECT_FALSE(read.IsNull());
        } else {
            EXPECT_TRUE(read.IsNull());
        }
        // Compared before HasBimUserData runs, so the expected line comes from GetBimUserData
        // alone.
        EXPECT_EQ(TestSupport::LogLines(),
                  c.logLine ? std::vector<std::string>{c.logLine} : std::vector<std::string>{});
        EXPECT_EQ(HasBimUserData(wall), c.has);
    }
}

TEST_F(BimUserDataTest, DeleteRemovesTheData) {
    API_Elem_Head wall = NewWall();
    ASSERT_EQ(SetBimUserData(wall, SomeId()), NoError);
    EXPECT_EQ(DeleteBimUserData(wall), NoError);
    EXPECT_FALSE(Stored(wall).hasUserData);
    EXPECT_FALSE(HasBimUserData(wall));
}

TEST_F(BimUserDataTest, HostFailuresAreLoggedAndReturned) {
    API_Elem_Head wall = NewWall();
    // Real data is stored first, so the failures below can only come from the injected faults.
    ASSERT_EQ(SetBimUserData(wall, SomeId()), NoError);

    Sim::FailNext("ACAPI_Element_GetUserData", APIERR_BADID);
    GS::Guid read;
    EXPECT_EQ(GetBimUserData(wall, read), APIERR_BADID);
    EXPECT_TRUE(read.IsNull());

    // HasBimUserData has no error code to return; a host failure shows as false plus a log line.
    Sim::FailNext("ACAPI_Element_GetUserData", APIERR_GENERAL);
    EXPECT_FALSE(HasBimUserData(wall));

    Sim::FailNext("ACAPI_Element_SetUserData", APIERR_NOTEDITABLE);
    EXPECT_EQ(SetBimUserData(wall, SomeId()), APIERR_NOTEDITABLE);

    Sim::FailNext("ACAPI_Element_DeleteUserData", APIERR_BADDATABASE);
    EXPECT_EQ(DeleteBimUserData(wall), APIERR_BADDATABASE);
    // A failed delete must leave the record in place.
    EXPECT_TRUE(Stored(wall).hasUserData);

    Sim::FailNext("BMAllocateHandle", APIERR_MEMFULL);
    EXPECT_EQ(SetBimUserData(wall, SomeId()), APIERR_MEMFULL);

    // The log gathers one line per failure in call order, each naming the host call that failed.
    EXPECT_EQ(TestSupport::LogLines(), (std::vector<std::string>{
                                           "Error: ACAPI_Element_GetUserData: #APIERR_BADID",
                                           "Error: ACAPI_Element_GetUserData: #APIERR_GENERAL",
                                           "Error: ACAPI_Element_SetUserData: #APIERR_NOTEDITABLE",
                                           "Error: ACAPI_Element_DeleteUserData: #APIERR_BADDATABASE",
                                           "Error: BMAllocateHandle: #APIERR_MEMFULL",
                                       }));
}

} // namespace
