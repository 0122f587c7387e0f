// Walls, slabs and roofs: which host shapes are exchanged, which members an
// element to create needs, and what the writers put into placementInfo.
#include "Bim/Elements/BimElements.hpp"

#include "Support/HostElement.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/TestText.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using TestSupport::ParseJson;

// Pi/2 in radians, the slant of a vertical wall. The shape cases step 1e-6 and 2e-6 away from it
// to bracket the tolerance.
constexpr double RightAngle = 1.5707963267948966;

// A complete wall in document units: lengths are millimetres, so height 3000 is read as 3.0. Tests
// parse a fresh copy and remove or replace members, so a member dropped here would make the create
// cases fail for the wrong reason.
const char* const WallPlacement = R"({"flipped": true, "height": 3000, "offsetZ": 100, "thickness": 300,
    "refOffset": 50, "refLine": [{"x": 0, "y": 0}, {"x": 5000, "y": 0}], "refLineLoc": "Center",
    "structureType": "Composite", "compositeIndex": 2, "refMat": 4, "oppMat": -1, "sideMat": -1,
    "levelId": 0})";
// The outline repeats its first point at the end. The structure is a building material, so this
// placement carries buildingMaterialIndex where the wall and the roof carry compositeIndex.
const char* const SlabPlacement = R"({"offsetZ": 700, "thickness": 250, "structureType": "BuildingMaterial",
    "buildingMaterialIndex": 3, "polygonList": [[{"x": 0, "y": 0}, {"x": 1000, "y": 0}, {"x": 0, "y": 1000},
    {"x": 0, "y": 0}]], "topMat": 5, "levelId": 0})";
// The angle is in degrees here and in radians once read. Level 1 differs from the 0 of the other
// placements, so a floor index that was never read would show up.
const char* const RoofPlacement = R"({"offsetZ": 3000, "thickness": 200, "angle": 45,
    "polygonList": [[{"x": 0, "y": 0}, {"x": 1000, "y": 0}, {"x": 0, "y": 1000}, {"x": 0, "y": 0}]],
    "baseLine": [{"x": 0, "y": 0}, {"x": 1000, "y": 0}], "structureType": "Composite", "compositeIndex": 7,
    "levelId": 1})";

// Wraps a placement in the envelope FromJson takes, with a fixed identifier. A null placement is
// allowed and gives an element whose placementInfo is null.
Json::Value ElementWith(const char* type, const Json::Value& placement) {
    Json::Value element = ParseJson(std::string("{\"type\": \"") + type +
                                    "\", \"bimId\": \"6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11\"}");
    element["placementInfo"] = placement;
    return element;
}

// Kind is deduced from the element passed in. With required true the placement is read as for an
// element to create, with false as for one to modify.
template <class Kind>
StatusCode Read(const char* type, const Json::Value& placement, bool required, Kind& into) {
    return into.FromJson(ElementWith(type, placement), required);
}

class BimElementWallTest : public TestSupport::ModelFixture {
protected:
    // The base class sets up first, then the project is built anew for each test, so elements that
    // one test duplicates or creates are not in the guids another starts from.
    void SetUp() override {
        ModelFixture::SetUp();
        fixture = Sim::BuildFixtureProject();
    }
    // Returns the element by value, so a test can alter fields such as wall.angle in its own copy
    // before wrapping it.
    static API_Element Host(const API_Guid& guid) { return TestSupport::HostElement(guid); }
    Sim::FixtureProject fixture;
};

TEST_F(BimElementWallTest, OnlyStraightVerticalPlainWallsAreSupported) {
    // Each row changes one property of the same straight wall, so a wrong result points at a
    // single check. An arc angle of -1e-6 passes and 2e-6 does not, and the slants behave the same
    // way around a right angle. The signs vary because the distance counts, not the direction.
    const struct {
        const char* shape;
        std::function<void(API_WallType&)> change;
        bool supported;
    } cases[] = {
        {"straight", [](API_WallType&) {}, true},
        {"arc within tolerance", [](API_WallType& w) { w.angle = -1e-6; }, true},
        {"curved", [](API_WallType& w) { w.angle = 2e-6; }, false},
        {"curved the other way", [](API_WallType& w) { w.angle = -0.3; }, false},
        {"slant within tolerance", [](API_WallType& w) { w.slantAlpha = RightAngle + 1e-6; }, true},
        {"slanted alpha", [](API_WallType& w) { w.slantAlpha = RightAngle + 2e-6; }, false},
        {"slanted beta", [](API_WallType& w) { w.slantBeta = RightAngle - 2e-6; }, false},
        {"trapezoid", [](API_WallType& w) { w.type = APIWtyp_Trapez; }, false},
        {"polygonal", [](API_WallType& w) { w.type = APIWtyp_Poly; }, false},
        {"profile", [](API_WallType& w) { w.modelElemStructureType = API_ProfileStructure; }, false},
        {"building material", [](API_WallType& w) { w.modelElemStructureType = API_BasicStructure; }, true},
    };
    for (const auto& c : cases) {
        API_Element element = Host(fixture.straightWall);
        c.change(element.wall);
        Bim::BimElementWall wall(element);
        EXPECT_EQ(wall.IsLinked(), c.supported) << c.shape;
        if (!c.supported) {
            // A refused wall must keep its default data; a height other than zero would mean host
            // values were copied before the shape was checked.
            EXPECT_EQ(wall.GetKindData().height, 0.0) << c.shape;
        }
    }
}

TEST_F(BimElementWallTest, OnlyPlanarRoofsAndReadableOutlinesAreSupported) {
    EXPECT_TRUE(Bim::BimElementRoof(Host(fixture.planarRoof)).IsLinked());
    Bim::BimElementRoof other(Host(fixture.nonPlanarRoof));
    EXPECT_FALSE(other.IsLinked());
    // As with walls, a refused roof takes over no host data.
    EXPECT_EQ(other.GetKindData().thickness, 0.0);
    EXPECT_TRUE(Bim::BimElementSlab(Host(fixture.slab)).IsLinked());

    // Slabs and planar roofs need the memo for their outline, so a failed memo read leaves them
    // unlinked. A wall behaves differently: it loses only its openings.
    for (const API_Guid& guid : {fixture.slab, fixture.planarRoof}) {
        API_Element element = Host(guid);
        // Cleared in each round because the log is compared as a whole below, and the slab's error
        // would otherwise still be there for the roof.
        ClearLog();
        // Makes the next memo call fail. It has to be armed again for each element, right before
        // the constructor that consumes it.
        Sim::FailNext("ACAPI_Element_GetMemo", APIERR_MEMFULL);
        if (element.header.typeID == API_SlabID)
            EXPECT_FALSE(Bim::BimElementSlab(element).IsLinked());
        else
            EXPECT_FALSE(Bim::BimElementRoof(element).IsLinked());
        EXPECT_EQ(LogLines(), (std::vector<std::string>{"Error: ACAPI_Element_GetMemo: APIERR_MEMFULL"}));
    }
}

TEST_F(BimElementWallTest, WallListsWindowsBeforeDoorsAndSurvivesAFailedMemo) {
    // The copied window gives the wall three openings, which also tests the order among windows:
    // the first window, its copy, then the door.
    API_Guid secondWindow = Sim::GetDatabase().Duplicate(fixture.window);
    Bim::BimElementWall wall(Host(fixture.straightWall));
    ASSERT_EQ(wall.GetKindData().openings.GetSize(), 3u);
    EXPECT_EQ(wall.GetKindData().openings[0].apiGuid, fixture.window);
    EXPECT_EQ(wall.GetKindData().openings[1].apiGuid, secondWindow);
    EXPECT_EQ(wall.GetKindData().openings[2].apiGuid, fixture.door);
    // Openings read from the host carry only the host's guid at this point; the bimGuid is still
    // null.
    EXPECT_TRUE(wall.GetKindData().openings[0].bimGuid.IsNull());

    // The wall's one memo read is its openings'.
    Sim::FailNext("ACAPI_Element_GetMemo", APIERR_BADID);
    // A failed memo is logged but not fatal for a wall: it stays linked, with an empty opening
    // list.
    Bim::BimElementWall failed(Host(fixture.straightWall));
    EXPECT_TRUE(failed.IsLinked());
    EXPECT_TRUE(failed.GetKindData().openings.IsEmpty());
    EXPECT_TRUE(Logged("Error: Cannot get Memo: #APIERR_BADID"));

    API_Element bare = Host(Sim::GetDatabase().Create(API_WallID));
    // Both slants are set by hand so that the wall passes the vertical check whatever values
    // Create leaves in them.
    bare.wall.slantAlpha = bare.wall.slantBeta = RightAngle;
    // Counted right before construction. A wall without openings must not ask for a memo, so the
    // count has to be the same afterwards.
    const int memoCalls = Sim::CallCount("ACAPI_Element_GetMemo");
    Bim::BimElementWall empty(bare);
    EXPECT_TRUE(empty.IsLinked());
    EXPECT_EQ(Sim::CallCount("ACAPI_Element_GetMemo"), memoCalls);
}

TEST_F(BimElementWallTest, MembersRequiredOnCreateAndOptionalOnModify) {
    // Each row names one member to take out of an otherwise complete placement. The structure
    // index listed is the one its structure type uses: compositeIndex for the composite wall and
    // roof, buildingMaterialIndex for the slab.
    const struct {
        const char* type;
        const char* placement;
        const char* member;
    } cases[] = {
        {"Wall", WallPlacement, "flipped"},
        {"Wall", WallPlacement, "height"},
        {"Wall", WallPlacement, "offsetZ"},
        {"Wall", WallPlacement, "thickness"},
        {"Wall", WallPlacement, "refOffset"},
        {"Wall", WallPlacement, "refLine"},
        {"Wall", WallPlacement, "refLineLoc"},
        {"Wall", WallPlacement, "compositeIndex"},
        {"Wall", WallPlacement, "levelId"},
        {"Slab", SlabPlacement, "offsetZ"},
        {"Slab", SlabPlacement, "thickness"},
        {"Slab", SlabPlacement, "polygonList"},
        {"Slab", SlabPlacement, "buildingMaterialIndex"},
        {"Roof", RoofPlacement, "offsetZ"},
        {"Roof", RoofPlacement, "thickness"},
        {"Roof", RoofPlacement, "angle"},
        {"Roof", RoofPlacement, "polygonList"},
        {"Roof", RoofPlacement, "baseLine"},
        {"Roof", RoofPlacement, "compositeIndex"},
    };
    for (const auto& c : cases) {
        Json::Value placement = ParseJson(c.placement);
        placement.removeMember(c.member);
        // Every pass builds a new element, so values read in the create pass cannot carry over
        // into the modify pass.
        for (bool required : {true, false}) {
            StatusCode status = StatusOk;
            // Converted to std::string because comparing two const char* values would compare
            // addresses, not text.
            if (std::string(c.type) == "Wall") {
                Bim::BimElementWall wall;
                status = Read(c.type, placement, required, wall);
            } else if (std::string(c.type) == "Slab") {
                Bim::BimElementSlab slab;
                status = Read(c.type, placement, required, slab);
            } else {
                Bim::BimElementRoof roof;
                status = Read(c.type, placement, required, roof);
            }
            // The same gap is a format error on create and is accepted on modify.
            EXPECT_EQ(status, required ? StatusJsonFormatError : StatusOk) << c.type << " " << c.member;
        }
    }
    // Surfaces are never required.
    Json::Value placement = ParseJson(WallPlacement);
    for (const char* surface : {"refMat", "oppMat", "sideMat"})
        placement.removeMember(surface);
    Bim::BimElementWall wall;
    EXPECT_EQ(Read("Wall", placement, true, wall), StatusOk);
}

TEST_F(BimElementWallTest, CompleteMembersReadIntoHostUnits) {
    Bim::BimElementWall wall;
    ASSERT_EQ(Read("Wall", ParseJson(WallPlacement), true, wall), StatusOk);
    const Bim::BimWallData& w = wall.GetKindData();
    EXPECT_TRUE(w.flipped);
    EXPECT_DOUBLE_EQ(w.height, 3.0);
    EXPECT_DOUBLE_EQ(w.refLine[1].x, 5.0);
    EXPECT_EQ(w.refLineLoc, Bim::RefLineCenter);
    EXPECT_EQ(w.structureType, Bim::StructureComposite);
    EXPECT_EQ(w.compositeIndex, 2);
    // An index of 0 or more switches the override on; the -1 of the other two surfaces leaves it
    // off.
    EXPECT_TRUE(w.refMat.overridden);
    EXPECT_EQ(w.refMat.attributeIndex, 4);
    EXPECT_FALSE(w.oppMat.overridden);
    EXPECT_FALSE(w.sideMat.overridden);
    EXPECT_EQ(w.sideMat.attributeIndex, -1);

    Bim::BimElementRoof roof;
    ASSERT_EQ(Read("Roof", ParseJson(RoofPlacement), true, roof), StatusOk);
    // 45 degrees is read as pi/4 radians.
    EXPECT_DOUBLE_EQ(roof.GetKindData().angle, 0.7853981633974483);
    EXPECT_EQ(roof.GetHead().floorInd, 1);

    Bim::BimElementSlab slab;
    ASSERT_EQ(Read("Slab", ParseJson(SlabPlacement), true, slab), StatusOk);
    EXPECT_DOUBLE_EQ(slab.GetKindData().level, 0.7);
    // The whole offsetZ goes into level, 700 giving 0.7, and levelOffset stays zero. The writer
    // adds the two up again.
    EXPECT_EQ(slab.GetKindData().levelOffset, 0.0);
    EXPECT_EQ(slab.GetKindData().buildingMaterialIndex, 3);
}

TEST_F(BimElementWallTest, StructureAndReferenceLineTexts) {
    // The last four columns are compared only for rows that read successfully. In them structure
    // type 1 is a composite and 0 a building material. A missing or null structureType counts as
    // composite even on create, while an unknown text on modify leaves the defaults, so
    // compositeIndex 3 is not taken over. Texts match regardless of case, as "buildingmaterial"
    // and "coreinside" show.
    const struct {
        const char* members;
        bool required;
        StatusCode status;
        UInt32 structureType;
        Int32 composite;
        Int32 material;
        UInt32 refLineLoc;
    } cases[] = {
        {R"("compositeIndex": 3)", true, StatusOk, 1, 3, -1, 0},
        {R"("structureType": null, "compositeIndex": 3)", true, StatusOk, 1, 3, -1, 0},
        {R"("structureType": "buildingmaterial", "buildingMaterialIndex": 8)", true, StatusOk, 0, -1, 8, 0},
        {R"("structureType": "Unknown", "compositeIndex": 3)", true, StatusJsonFormatError, 0, -1, -1, 0},
        {R"("structureType": "Unknown", "compositeIndex": 3)", false, StatusOk, 0, -1, -1, 0},
        {R"("structureType": 1, "compositeIndex": 3)", true, StatusJsonFormatError, 0, -1, -1, 0},
        // A text outside the table is passed over on modify; a number is no text at all.
        {R"("structureType": 1, "compositeIndex": 3)", false, StatusJsonFormatError, 0, -1, -1, 0},
        {R"("compositeIndex": 3, "refLineLoc": "coreinside")", true, StatusOk, 1, 3, -1, 5},
        {R"("compositeIndex": 3, "refLineLoc": "Unknown")", true, StatusJsonFormatError, 0, -1, -1, 0},
        {R"("compositeIndex": 3, "refLineLoc": "Sideways")", false, StatusOk, 1, 3, -1, 0},
    };
    for (const auto& c : cases) {
        Json::Value placement = ParseJson(WallPlacement);
        // Without this the base placement's own values, such as compositeIndex 2, could stand in
        // for a member the row leaves out.
        for (const char* member : {"structureType", "compositeIndex", "refLineLoc"})
            placement.removeMember(member);
        // A create needs refLineLoc, so rows that do not mention it get "Outside", which reads as
        // 0. Otherwise they would fail for that member and not for the one under test.
        if (std::string(c.members).find("refLineLoc") == std::string::npos)
            placement["refLineLoc"] = "Outside";
        Json::Value extra = ParseJson(std::string("{") + c.members + "}");
        for (const std::string& name : extra.getMemberNames())
            placement[name] = extra[name];
        Bim::BimElementWall wall;
        EXPECT_EQ(Read("Wall", placement, c.required, wall), c.status) << c.members;
        // After a failed read the element may be partly filled, so its members are not compared.
        if (c.status != StatusOk)
            continue;
        EXPECT_EQ(wall.GetKindData().structureType, c.structureType) << c.members;
        EXPECT_EQ(wall.GetKindData().compositeIndex, c.composite) << c.members;
        EXPECT_EQ(wall.GetKindData().buildingMaterialIndex, c.material) << c.members;
        EXPECT_EQ(wall.GetKindData().refLineLoc, c.refLineLoc) << c.members;
    }
}

TEST_F(BimElementWallTest, SurfaceOverrideTakesTheLowSixteenBitsOfJsonIntegers) {
    // The low sixteen bits are taken as a signed number: 65540 is 65536 + 4 and gives 4, while
    // 65535 gives -1 and so no override. -2 is stored as it is, also without an override. Anything
    // but a JSON integer, 3.0 included, gives -1.
    const struct {
        const char* value;
        bool overridden;
        Int32 index;
    } cases[] = {
        {"0", true, 0},       {"12", true, 12},    {"65540", true, 4},  {"4294967297", true, 1},
        {"65535", false, -1}, {"-2", false, -2},   {"-1", false, -1},   {"3.0", false, -1},
        {"\"3\"", false, -1}, {"null", false, -1}, {"true", false, -1},
    };
    for (const auto& c : cases) {
        Json::Value placement = ParseJson(std::string(R"({"topMat": )") + c.value + "}");
        // Starts with index 0 and no override, so the -1 expected for unusable values proves that
        // the reader wrote it.
        API_OverriddenAttribute surface = {};
        Bim::ReadSurface(placement, "topMat", surface);
        EXPECT_EQ(surface.overridden, c.overridden) << c.value;
        EXPECT_EQ(static_cast<Int32>(surface.attributeIndex), c.index) << c.value;
    }
    // A negative index leaves a flag that was set.
    API_OverriddenAttribute surface = {true, 3};
    Bim::ReadSurface(ParseJson(R"({"topMat": -1})"), "topMat", surface);
    // Reading can switch the override on but does not switch it off, so a caller who needs it off
    // has to clear it beforehand.
    EXPECT_TRUE(surface.overridden);
}

TEST_F(BimElementWallTest, WritersPutStructureSurfacesAndUnitsIntoPlacement) {
    Bim::BimWallData wall;
    wall.height = 2.5;
    // 9 lies outside the reference line table and is written as "Unknown", a text that the reader
    // refuses on create.
    wall.refLineLoc = 9;
    Json::Value placement;
    wall.ToJson(placement);
    EXPECT_EQ(placement["structureType"], "BuildingMaterial");
    EXPECT_EQ(placement["compositeIndex"], -1);
    EXPECT_EQ(placement["buildingMaterialIndex"], -1);
    EXPECT_EQ(placement["refLineLoc"], "Unknown");
    EXPECT_EQ(placement["height"].asDouble(), 2500.0);
    for (const char* surface : {"refMat", "oppMat", "sideMat"})
        EXPECT_EQ(placement[surface], -1) << surface;

    Bim::BimSlabData slab;
    // Structure type 2 has no text for slabs either and also comes out as "Unknown".
    slab.structureType = 2;
    slab.level = 0.5;
    slab.levelOffset = 0.2;
    // Index 0 with the override set is a real choice and is written as 0. The top surface, with no
    // override, is written as -1.
    slab.botMat = {true, 0};
    slab.ToJson(placement);
    EXPECT_EQ(placement["structureType"], "Unknown");
    EXPECT_EQ(placement["buildingMaterialIndex"], -1);
    // offsetZ is the sum of level and levelOffset in millimetres: (0.5 + 0.2) * 1000 = 700.
    EXPECT_DOUBLE_EQ(placement["offsetZ"].asDouble(), 700.0);
    EXPECT_EQ(placement["botMat"], 0);
    EXPECT_EQ(placement["topMat"], -1);

    Bim::BimRoofData roof;
    roof.angle = 0.7853981633974483;
    roof.ToJson(placement);
    EXPECT_DOUBLE_EQ(placement["angle"].asDouble(), 45.0);
    // The base line is written with both points even when it was never set.
    EXPECT_EQ(placement["baseLine"].size(), 2u);
}

TEST_F(BimElementWallTest, ModifiedElementWithoutLinesKeepsOrigins) {
    Json::Value placement = ParseJson(RoofPlacement);
    placement.removeMember("baseLine");
    Bim::BimElementRoof roof;
    ASSERT_EQ(Read("Roof", placement, false, roof), StatusOk);
    // A modify without baseLine succeeds and leaves both points at the origin, so zero points do
    // not tell whether a line was given.
    EXPECT_EQ(roof.GetKindData().baseLine[0].x, 0.0);
    EXPECT_EQ(roof.GetKindData().baseLine[1].x, 0.0);

    Bim::BimElementWall wall;
    // Even a null placementInfo is accepted on modify, and the data keeps its defaults, such as -1
    // for the composite.
    ASSERT_EQ(wall.FromJson(ElementWith("Wall", Json::Value()), false), StatusOk);
    EXPECT_EQ(wall.GetKindData().compositeIndex, -1);
    EXPECT_EQ(wall.GetKindData().refLine[1].x, 0.0);
}

} // namespace
