// Openings and objects, and the library-part description they carry as
// "objectInfo".
#include "Bim/Elements/BimElements.hpp"

#include "Support/HostElement.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/TestText.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimOutput.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using TestSupport::ParseJson;

// Feeds JSON elements and simulated host elements to the opening, object and library-part readers
// and checks the fields they fill, the status they return and the JSON they write back. Most tests
// start from one of two complete sample texts and remove or replace single members, so a failure
// points at that member. The flag passed to FromJson separates create, where the members are
// required, from modify, where they may be missing. Tests on host elements build the fixture
// project first and judge the result by IsLinked, since SetFromApi is called for its effect on the
// element.
const char* const OpeningText = R"({"type": "Window", "bimId": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11",
    "objectInfo": {"name": "Fixture Window", "parent": "Window", "downloadUrl": "http://127.0.0.1/w.gsm",
        "downloadDependencies": ["http://127.0.0.1/a.png"], "archicadId": "3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A61",
        "attributeList": [{"id": "A", "value": 900}]},
    "placementInfo": {"hostId": "1D2C3E4F-7E2D-4F61-9A3B-3C1B5A10AAAA", "hostLocation": 1000,
        "sillHeight": 900, "width": 900, "height": 1200, "revealDepth": 100, "handFlipped": false,
        "faceFlipped": false, "levelId": 0}})";
// A complete object for create, though without "parent", which is optional. Lengths are in
// millimetres and the angle in degrees; the reader turns them into metres and radians.
const char* const ObjectText = R"({"type": "Object", "bimId": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A12",
    "objectInfo": {"name": "Fixture Chair", "downloadUrl": "", "downloadDependencies": [],
        "archicadId": "3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A63", "attributeList": []},
    "placementInfo": {"location": {"x": 1000, "y": 2000, "z": 300}, "rotationZ": 90, "reflected": true,
        "levelId": 1}})";

class BimElementOpeningTest : public TestSupport::ModelFixture {
protected:
    static API_Element Host(const API_Guid& guid) { return TestSupport::HostElement(guid); }
};

TEST_F(BimElementOpeningTest, FlagTableReadsAndWritesEveryRow) {
    // Mirrored is true when exactly one of the two flips is set, and both sides are the opposite
    // of faceFlipped. With both flips set, mirrored is therefore false and both sides are false.
    // The four rows give four different results, which is what lets the writer recover the flips.
    const struct {
        bool handFlipped;
        bool faceFlipped;
        bool mirrored;
        bool openingSide;
        bool referenceSide;
    } rows[] = {
        {false, false, false, true, true},
        {true, false, true, true, true},
        {false, true, true, false, false},
        {true, true, false, false, false},
    };
    for (const auto& row : rows) {
        Json::Value element = ParseJson(OpeningText);
        element["placementInfo"]["handFlipped"] = row.handFlipped;
        element["placementInfo"]["faceFlipped"] = row.faceFlipped;
        Bim::BimElementOpening opening;
        ASSERT_EQ(opening.FromJson(element, true), StatusOk);
        const Bim::BimOpeningData& data = opening.GetKindData();
        EXPECT_EQ(data.mirrored, row.mirrored) << row.handFlipped << row.faceFlipped;
        EXPECT_EQ(data.openingSide, row.openingSide) << row.handFlipped << row.faceFlipped;
        EXPECT_EQ(data.referenceSide, row.referenceSide) << row.handFlipped << row.faceFlipped;
        // The way back: in the last row the false sides give faceFlipped true, and mirrored false
        // together with it gives handFlipped true.
        Json::Value placement;
        data.ToJson(placement);
        EXPECT_EQ(placement["handFlipped"].asBool(), row.handFlipped);
        EXPECT_EQ(placement["faceFlipped"].asBool(), row.faceFlipped);
        // This field follows from faceFlipped and stays internal; it must not leak into the
        // written placement.
        EXPECT_FALSE(placement.isMember("referenceSide"));
    }
}

TEST_F(BimElementOpeningTest, OpeningAndObjectMembersOnCreateAndModify) {
    for (const char* member : {"hostLocation", "sillHeight", "width", "height", "revealDepth", "handFlipped",
                               "faceFlipped", "hostId"}) {
        // Parsed anew for each member, so that exactly one is missing at a time and each is shown
        // to be required by itself.
        Json::Value element = ParseJson(OpeningText);
        element["placementInfo"].removeMember(member);
        Bim::BimElementOpening created;
        EXPECT_EQ(created.FromJson(element, true), StatusJsonFormatError) << member;
        // A separate element for modify, so nothing left by the refused create can influence it.
        Bim::BimElementOpening modified;
        EXPECT_EQ(modified.FromJson(element, false), StatusOk) << member;
    }
    // The same rule for objects; the location counts as one member, whatever its coordinates are.
    for (const char* member : {"rotationZ", "location", "reflected"}) {
        Json::Value object = ParseJson(ObjectText);
        object["placementInfo"].removeMember(member);
        Bim::BimElementObject created;
        EXPECT_EQ(created.FromJson(object, true), StatusJsonFormatError) << member;
        Bim::BimElementObject modified;
        EXPECT_EQ(modified.FromJson(object, false), StatusOk) << member;
    }
    // With the flips and the host left out, modify falls back to the unflipped state: both sides
    // true, not mirrored, and a null host id. A missing host is thus accepted, unlike a null id
    // that is spelled out.
    Json::Value element = ParseJson(OpeningText);
    element["placementInfo"].removeMember("handFlipped");
    element["placementInfo"].removeMember("faceFlipped");
    element["placementInfo"].removeMember("hostId");
    Bim::BimElementOpening modified;
    ASSERT_EQ(modified.FromJson(element, false), StatusOk);
    EXPECT_TRUE(modified.GetKindData().openingSide);
    EXPECT_TRUE(modified.GetKindData().referenceSide);
    EXPECT_FALSE(modified.GetKindData().mirrored);
    EXPECT_TRUE(modified.GetKindData().host.bimGuid.IsNull());

    // The null GUID is no host, required or not.
    element["placementInfo"]["hostId"] = "00000000-0000-0000-0000-000000000000";
    Bim::BimElementOpening nullHost;
    EXPECT_EQ(nullHost.FromJson(element, false), StatusJsonFormatError);
}

TEST_F(BimElementOpeningTest, OpeningOfAWallThatWasNotExportedIsWrittenWithTheNullHost) {
    // Filled by hand instead of from JSON, so the host id keeps its null default. The writer still
    // emits the member, as the all-zero text, and does not leave it out.
    Bim::BimOpeningData data;
    data.width = 0.9;
    Json::Value placement;
    data.ToJson(placement);
    EXPECT_EQ(placement["hostId"], "00000000-0000-0000-0000-000000000000");
    // Metres become millimetres on writing: 0.9 gives 900.
    EXPECT_DOUBLE_EQ(placement["width"].asDouble(), 900.0);
}

TEST_F(BimElementOpeningTest, ObjectLocationRotationAndMirror) {
    Bim::BimElementObject object;
    ASSERT_EQ(object.FromJson(ParseJson(ObjectText), true), StatusOk);
    const Bim::BimObjectData& data = object.GetKindData();
    // Divided by 1000 on reading: 1000, 2000 and 300 become 1.0, 2.0 and 0.3.
    EXPECT_DOUBLE_EQ(data.x, 1.0);
    EXPECT_DOUBLE_EQ(data.y, 2.0);
    EXPECT_DOUBLE_EQ(data.z, 0.3);
    // 90 degrees times pi / 180 is half of pi.
    EXPECT_DOUBLE_EQ(data.rotationZ, 1.5707963267948966);
    EXPECT_TRUE(data.reflected);
    Json::Value written;
    object.ToJson(written);
    // Writing reverses both conversions, so the numbers of the sample text come back.
    EXPECT_DOUBLE_EQ(written["placementInfo"]["rotationZ"].asDouble(), 90.0);
    EXPECT_DOUBLE_EQ(written["placementInfo"]["location"]["z"].asDouble(), 300.0);
    EXPECT_EQ(written["placementInfo"]["levelId"], 1);

    Json::Value element = ParseJson(ObjectText);
    element["placementInfo"].removeMember("location");
    Bim::BimElementObject created;
    EXPECT_EQ(created.FromJson(element, true), StatusJsonFormatError);
    Bim::BimElementObject modified;
    ASSERT_EQ(modified.FromJson(element, false), StatusOk);
    // Coordinates that were not sent read as 0.0, the same as a real origin; the status does not
    // tell the two apart.
    EXPECT_EQ(modified.GetKindData().x, 0.0);
    EXPECT_EQ(modified.GetKindData().z, 0.0);
}

TEST_F(BimElementOpeningTest, ObjectInfoOnCreateAndModify) {
    // On create the name, the URL, the dependencies and the attribute list must all be there,
    // while the first row shows that archicadId may be missing. On modify each may be absent, but
    // one that is present must be well formed: a number among the dependencies, a bad or null id,
    // or an array in place of the object is refused.
    const struct {
        const char* objectInfo;
        bool required;
        StatusCode status;
        USize parameters;
    } cases[] = {
        {R"({"name": "P", "downloadUrl": "", "downloadDependencies": [], "attributeList": []})", true,
         StatusOk, 0},
        {R"({"downloadUrl": "", "downloadDependencies": [], "attributeList": []})", true,
         StatusJsonFormatError, 0},
        {R"({"name": "P", "downloadDependencies": [], "attributeList": []})", true, StatusJsonFormatError, 0},
        {R"({"name": "P", "downloadUrl": "", "attributeList": []})", true, StatusJsonFormatError, 0},
        {R"({"name": "P", "downloadUrl": "", "downloadDependencies": [3], "attributeList": []})", false,
         StatusJsonFormatError, 0},
        {R"({"name": "P", "downloadUrl": "", "downloadDependencies": []})", true, StatusJsonFormatError, 0},
        {R"({"name": "P"})", false, StatusOk, 0},
        {R"({"name": "P", "archicadId": "nonsense"})", false, StatusJsonFormatError, 0},
        {R"({"name": "P", "archicadId": "00000000-0000-0000-0000-000000000000"})", false,
         StatusJsonFormatError, 0},
        {"[]", false, StatusJsonFormatError, 0},
        {R"({"attributeList": [{"id": "A", "value": 1}, {"id": "B"}, {"id": "A", "value": 2}]})", false,
         StatusOk, 1},
        {R"({"attributeList": [{"id": "A", "value": 1}, "B"]})", false, StatusJsonFormatError, 1},
    };
    for (const auto& c : cases) {
        Json::Value element = ParseJson(ObjectText);
        element["objectInfo"] = ParseJson(c.objectInfo);
        // The reader takes the whole element and finds "objectInfo" in it by itself, so the case
        // text is put into a full object first.
        Bim::BimLibraryPart part;
        EXPECT_EQ(part.FromJson(element, c.required), c.status) << c.objectInfo;
        // Checked after failures too. Of A, B without a value and a second A, one parameter
        // remains and the status is still good. In the last row A is kept although the text "B"
        // then fails the call.
        EXPECT_EQ(part.parameters.GetSize(), c.parameters) << c.objectInfo;
    }
}

TEST_F(BimElementOpeningTest, LibraryPartReadsFirstOfEqualNamesAndWritesNoDownloadPlaces) {
    // Equal names with different values show which one wins, and B has no value to store.
    Json::Value element = ParseJson(OpeningText);
    element["objectInfo"]["attributeList"] =
        ParseJson(R"([{"id": "A", "value": 900}, {"id": "A", "value": 1}, {"id": "B"}])");
    // Both members are optional even on create: the id then stays null and the parent name empty.
    element["objectInfo"].removeMember("archicadId");
    element["objectInfo"].removeMember("parent");
    Bim::BimElementOpening opening;
    ASSERT_EQ(opening.FromJson(element, true), StatusOk);
    const Bim::BimLibraryPart& part = opening.GetKindData().libraryPart;
    EXPECT_TRUE(part.archicadId.IsNull());
    EXPECT_TRUE(part.parent.IsEmpty());
    EXPECT_EQ(part.downloadUrl, GS::UniString("http://127.0.0.1/w.gsm"));
    ASSERT_EQ(part.parameters.GetSize(), 1u);
    // The first A, 900, is kept; the later 1 does not overwrite it.
    EXPECT_EQ(part.parameters.Get("A").GetNumValue(), 900.0);

    Json::Value written;
    opening.ToJson(written);
    // Both download members are always written, but empty, even though a URL and a dependency were
    // read.
    EXPECT_EQ(written["objectInfo"]["downloadUrl"], "");
    EXPECT_TRUE(written["objectInfo"]["downloadDependencies"].isArray());
    EXPECT_EQ(written["objectInfo"]["downloadDependencies"].size(), 0u);
    EXPECT_EQ(written["objectInfo"]["name"], "Fixture Window");
    EXPECT_EQ(written["objectInfo"]["attributeList"].size(), 1u);
}

TEST_F(BimElementOpeningTest, HostOpeningsAndObjectsNeedTheirLibraryPart) {
    Sim::FixtureProject fixture = Sim::BuildFixtureProject();
    Bim::BimElementOpening window;
    // Reads the window and its library part from the simulated host. The element counts as linked
    // only if that succeeds, so this is asserted before the data is looked at.
    window.SetFromApi(Host(fixture.window));
    ASSERT_TRUE(window.IsLinked());
    const Bim::BimOpeningData& data = window.GetKindData();
    EXPECT_TRUE(data.extraFlag);
    EXPECT_EQ(data.libraryPart.name, GS::UniString("Fixture Window"));
    EXPECT_EQ(data.libraryPart.archicadId, GS::Guid("3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A61"));
    EXPECT_EQ(data.libraryPart.libInd, fixture.windowPart);
    EXPECT_FALSE(data.libraryPart.location.IsEmpty());
    // The parent is a built-in subtype, no part of the libraries: its name stays empty.
    EXPECT_TRUE(data.libraryPart.parent.IsEmpty());
    // Reading the window by itself does not fill in the Bim id of the wall that holds it.
    EXPECT_TRUE(data.host.bimGuid.IsNull());

    const struct {
        const char* call;
        const char* line;
    } failures[] = {{"ACAPI_LibPart_Get", "Error: ACAPI_LibPart_Get: APIERR_BADINDEX"},
                    {"ACAPI_Element_GetMemo", "Error: ACAPI_Element_GetMemo: APIERR_BADINDEX"}};
    // Either call failing must leave the element unlinked and its error in the log, so that
    // half-read data is not taken for a complete element.
    for (const auto& failure : failures) {
        ClearLog();
        Sim::FailNext(failure.call, APIERR_BADINDEX);
        Bim::BimElementOpening opening;
        opening.SetFromApi(Host(fixture.door));
        EXPECT_FALSE(opening.IsLinked()) << failure.call;
        EXPECT_TRUE(Logged(failure.line)) << failure.call;

        // Armed a second time because an injected failure serves one call, and the opening above
        // has used it up.
        Sim::FailNext(failure.call, APIERR_BADINDEX);
        Bim::BimElementObject object;
        object.SetFromApi(Host(fixture.object));
        EXPECT_FALSE(object.IsLinked()) << failure.call;
    }

    // Not of the fixed subtype: left out without a line.
    ClearLog();
    Bim::BimElementObject loose;
    loose.SetFromApi(Host(fixture.looseLamp));
    EXPECT_FALSE(loose.IsLinked());
    EXPECT_TRUE(LogLines().empty());
    // The lamp depends on this call as well: when it fails, the element stays unlinked. Only the
    // link is checked here, not the log.
    Sim::FailNext("CLPS", APIERR_GENERAL);
    Bim::BimElementObject refused;
    refused.SetFromApi(Host(fixture.lamp));
    EXPECT_FALSE(refused.IsLinked());
}

TEST_F(BimElementOpeningTest, PlacedPartOfAKnownParentNamesIt) {
    Sim::FixtureProject fixture = Sim::BuildFixtureProject();
    // Places one chair whose library part has the fixture chair as its parent, which gives the
    // parent lookup something to find in the libraries.
    const API_Guid placed = TestSupport::PlaceChildChairs(fixture, 1).front();
    Bim::BimElementObject object;
    object.SetFromApi(Host(placed));
    EXPECT_TRUE(object.IsLinked());
    EXPECT_EQ(object.GetKindData().libraryPart.parent, GS::UniString("Fixture Chair"));
    EXPECT_EQ(object.GetKindData().libraryPart.parentGuid, GS::Guid("3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A63"));

    // A failed parent search is a debugger line only; the element is still read.
    Sim::FailNext("ACAPI_LibPart_Search", APIERR_GENERAL);
    Bim::BimElementObject unnamed;
    unnamed.SetFromApi(Host(placed));
    EXPECT_TRUE(unnamed.IsLinked());
    EXPECT_TRUE(unnamed.GetKindData().libraryPart.parent.IsEmpty());
    // The last debugger line is the one from this read. The log stays empty, since a missing
    // parent name does not make the element unusable.
    EXPECT_EQ(Sim::GetOutput().debugLines.back(), "Debug: ACAPI_LibPart_Search: APIERR_GENERAL");
    EXPECT_TRUE(LogLines().empty());
}

} // namespace
