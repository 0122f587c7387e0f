// The fixture project from the host to JSON text and back: what comes back is
// what the host holds, within the exchange's tolerances.
#include "Bim/Elements/BimElements.hpp"
#include "Core/BimUserData.hpp"

#include "Support/HostElement.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/TestText.hpp"
#include "SimDatabase.hpp"
#include "SimFixtureProject.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Values are scaled to the units of the document and back, for example metres to millimetres, and
// pass through decimal text. The last bits may differ, so lengths and angles are compared with
// this margin and not for equality.
constexpr double Tolerance = 1e-9;

class ElementRoundTripTest : public TestSupport::ModelFixture {
protected:
    // The base class is set up first, since the project is built into the simulated host that it
    // prepares. Every test gets its own copy of the project.
    void SetUp() override {
        ModelFixture::SetUp();
        fixture = Sim::BuildFixtureProject();
    }

    // Asks the host for the record by guid on each call, so the expected values come from the host
    // itself and not from the element object under test.
    static API_Element Host(const API_Guid& guid) { return TestSupport::HostElement(guid); }

    // Written, sent as text, read again as an element to create.
    template <class Kind> Kind RoundTrip(const Kind& exported) {
        // The JSON is turned into text and parsed again, not handed over as a value, so that the
        // writing and reading of numbers is part of the check. The result is read into a
        // default-constructed element, so what it holds cannot stem from the exported one. The
        // true argument reads it as a new element, which needs its members complete.
        Json::Value object;
        exported.ToJson(object);
        Json::Value sent = TestSupport::ParseJson(TestSupport::CompactJson(object));
        Kind read;
        EXPECT_EQ(read.FromJson(sent, true), StatusOk) << TestSupport::CompactJson(object);
        EXPECT_EQ(read.GetBimId(), exported.GetBimId());
        EXPECT_EQ(read.GetHead().typeID, exported.GetHead().typeID);
        EXPECT_EQ(read.GetHead().floorInd, exported.GetHead().floorInd);
        EXPECT_EQ(read.GetHead().layer, exported.GetHead().layer);
        return read;
    }

    // Suits the kinds that can be constructed from a host record. The element must be linked,
    // meaning its shape is supported, and must have an id before it is written, because RoundTrip
    // compares ids.
    template <class Kind> Kind Exported(const API_Guid& guid) {
        Kind element(Host(guid));
        EXPECT_TRUE(element.IsLinked());
        EXPECT_EQ(element.EnsureBimId(), NoError);
        return element;
    }

    static void ExpectSurface(const API_OverriddenAttribute& read, const API_OverriddenAttribute& host) {
        EXPECT_EQ(read.overridden, host.overridden);
        // The index is compared only under an active override; without one there is no surface to
        // carry over.
        if (host.overridden) {
            EXPECT_EQ(read.attributeIndex, host.attributeIndex);
        }
    }

    static void ExpectPoint(const API_Coord& read, const API_Coord& host) {
        EXPECT_NEAR(read.x, host.x, Tolerance);
        EXPECT_NEAR(read.y, host.y, Tolerance);
    }

    Sim::FixtureProject fixture;
};

TEST_F(ElementRoundTripTest, StraightWallComesBackAsTheHostHoldsIt) {
    Bim::BimElementWall wall = Exported<Bim::BimElementWall>(fixture.straightWall);
    // The guids of the openings are collected when the wall is read, window before door. The size
    // is asserted first because both places are indexed.
    ASSERT_EQ(wall.GetKindData().openings.GetSize(), 2u);
    EXPECT_EQ(wall.GetKindData().openings[0].apiGuid, fixture.window);
    EXPECT_EQ(wall.GetKindData().openings[1].apiGuid, fixture.door);
    ASSERT_EQ(wall.GetMetaInfos().GetSize(), 2u);

    Bim::BimElementWall read = RoundTrip(wall);
    const API_WallType host = Host(fixture.straightWall).wall;
    const Bim::BimWallData& data = read.GetKindData();
    EXPECT_EQ(data.structureType, static_cast<UInt32>(host.modelElemStructureType));
    EXPECT_EQ(data.compositeIndex, host.composite);
    // The wall is a composite, so it has no building material, and -1 stands for that absence.
    EXPECT_EQ(data.buildingMaterialIndex, -1);
    EXPECT_EQ(data.flipped, host.flipped);
    EXPECT_EQ(data.refLineLoc, static_cast<UInt32>(host.referenceLineLocation));
    EXPECT_NEAR(data.height, host.height, Tolerance);
    EXPECT_NEAR(data.offsetZ, host.bottomOffset, Tolerance);
    EXPECT_NEAR(data.thickness, host.thickness, Tolerance);
    EXPECT_NEAR(data.refOffset, host.offset, Tolerance);
    ExpectPoint(data.refLine[0], host.begC);
    ExpectPoint(data.refLine[1], host.endC);
    ExpectSurface(data.refMat, host.refMat);
    ExpectSurface(data.oppMat, host.oppMat);
    ExpectSurface(data.sideMat, host.sidMat);
    ASSERT_EQ(read.GetMetaInfos().GetSize(), 2u);
    EXPECT_EQ(read.GetMetaInfos()[0].GetName(), wall.GetMetaInfos()[0].GetName());
    EXPECT_EQ(read.GetMetaInfos()[1].GetDoubleValue(), wall.GetMetaInfos()[1].GetDoubleValue());
}

TEST_F(ElementRoundTripTest, SlabKeepsItsOutlineHoleAndArc) {
    Bim::BimElementSlab slab = Exported<Bim::BimElementSlab>(fixture.slab);
    Bim::BimElementSlab read = RoundTrip(slab);
    const API_SlabType host = Host(fixture.slab).slab;
    const Bim::BimSlabData& data = read.GetKindData();
    EXPECT_EQ(data.structureType, 0u);
    EXPECT_EQ(data.buildingMaterialIndex, host.buildingMaterial);
    EXPECT_NEAR(data.thickness, host.thickness, Tolerance);
    // The export folds the second offset into the level; the reader keeps it there.
    EXPECT_NEAR(data.level, host.level + host.offsetFromTop, Tolerance);
    // Must be zero, or the offset would count twice: a level of 0.5 with an offset of 0.2 comes
    // back as a level of 0.7 and an offset of 0.
    EXPECT_EQ(data.levelOffset, 0.0);
    ExpectSurface(data.topMat, host.topMat);
    ExpectSurface(data.botMat, host.botMat);
    // Vertices travel, arcs have no JSON form: the host's arc edge comes back straight.
    const Bim::BimPolygonList& sent = slab.GetKindData().polygonList;
    // The first contour is the outline, the second the hole. The sizes are asserted before the
    // loops, which index both lists side by side.
    ASSERT_EQ(sent.GetSize(), 2u);
    ASSERT_EQ(data.polygonList.GetSize(), 2u);
    // Counts the arcs on the sending side. Without it, the check that no read vertex is an arc
    // would also pass for a slab that never had one.
    int hostArcs = 0;
    for (UIndex c = 0; c < sent.GetSize(); ++c) {
        ASSERT_EQ(data.polygonList[c].GetSize(), sent[c].GetSize());
        for (UIndex v = 0; v < sent[c].GetSize(); ++v) {
            EXPECT_NEAR(data.polygonList[c][v].x, sent[c][v].x, Tolerance);
            EXPECT_NEAR(data.polygonList[c][v].y, sent[c][v].y, Tolerance);
            EXPECT_FALSE(data.polygonList[c][v].isArc);
            hostArcs += sent[c][v].isArc ? 1 : 0;
        }
    }
    EXPECT_EQ(hostArcs, 1);
    EXPECT_EQ(sent[1].GetSize(), 4u);
}

TEST_F(ElementRoundTripTest, PlanarRoofKeepsItsSlopeAndBaseLine) {
    Bim::BimElementRoof roof = Exported<Bim::BimElementRoof>(fixture.planarRoof);
    Bim::BimElementRoof read = RoundTrip(roof);
    const API_RoofType host = Host(fixture.planarRoof).roof;
    const Bim::BimRoofData& data = read.GetKindData();
    EXPECT_NEAR(data.angle, host.planeRoof.angle, Tolerance);
    EXPECT_NEAR(data.offsetZ, host.shellBase.level, Tolerance);
    EXPECT_NEAR(data.thickness, host.shellBase.thickness, Tolerance);
    ExpectPoint(data.baseLine[0], host.planeRoof.baseLineBegC);
    ExpectPoint(data.baseLine[1], host.planeRoof.baseLineEndC);
    ExpectSurface(data.botMat, host.shellBase.botMat);
    EXPECT_EQ(data.buildingMaterialIndex, host.shellBase.buildingMaterial);
    // Compared with the polygon read from the host by the exporting element, since the host's
    // outline lies in the memo and not in the roof record.
    EXPECT_TRUE(Bim::IsSamePolygonList(data.polygonList, roof.GetKindData().polygonList));
}

TEST_F(ElementRoundTripTest, OpeningsKeepTheirWallSizesFlagsAndPart) {
    Bim::BimElementWall wall = Exported<Bim::BimElementWall>(fixture.straightWall);
    for (const API_Guid& guid : {fixture.window, fixture.door}) {
        Bim::BimElementOpening opening;
        // Openings and objects are filled through SetFromApi on an empty element, so they do not
        // go through Exported and its two checks are repeated here.
        opening.SetFromApi(Host(guid));
        ASSERT_TRUE(opening.IsLinked());
        ASSERT_EQ(opening.EnsureBimId(), NoError);
        EXPECT_EQ(opening.GetKindData().host.apiGuid, fixture.straightWall);
        // An opening read from the host knows its wall only by the host's guid, while the document
        // names it by Bim id. The id is filled in from the wall by hand; without this step the
        // comparison of host.bimGuid after the round trip would fail.
        opening.GetKindData().host.bimGuid = wall.GetBimId();

        Bim::BimElementOpening read = RoundTrip(opening);
        // The window member of the record is read for the door as well, so both share the same
        // checks.
        const API_WindowType host = Host(guid).window;
        const Bim::BimOpeningData& data = read.GetKindData();
        EXPECT_EQ(data.host.bimGuid, wall.GetBimId());
        EXPECT_NEAR(data.width, host.openingBase.width, Tolerance);
        EXPECT_NEAR(data.height, host.openingBase.height, Tolerance);
        EXPECT_NEAR(data.hostLocation, host.objLoc, Tolerance);
        EXPECT_NEAR(data.sillHeight, host.lower, Tolerance);
        EXPECT_NEAR(data.revealDepth, host.openingBase.revealDepthOffset, Tolerance);
        EXPECT_EQ(data.mirrored, host.openingBase.reflected);
        EXPECT_EQ(data.openingSide, host.openingBase.oSide);
        EXPECT_EQ(data.referenceSide, host.openingBase.refSide);
        EXPECT_EQ(data.libraryPart.archicadId, opening.GetKindData().libraryPart.archicadId);
        // Two null ids would also be equal, so the id is checked to be present.
        EXPECT_FALSE(data.libraryPart.archicadId.IsNull());
        EXPECT_EQ(data.libraryPart.name, opening.GetKindData().libraryPart.name);
        EXPECT_EQ(data.libraryPart.parameters.GetSize(),
                  opening.GetKindData().libraryPart.parameters.GetSize());
    }
}

TEST_F(ElementRoundTripTest, ObjectsAndLampsKeepPlaceRotationMirrorAndParameters) {
    // The lamp goes through the same class and the same record member as the two objects.
    // RoundTrip compares the type id, which keeps a lamp from coming back as an object.
    for (const API_Guid& guid : {fixture.object, fixture.objectWithFills, fixture.lamp}) {
        Bim::BimElementObject object;
        object.SetFromApi(Host(guid));
        ASSERT_TRUE(object.IsLinked());
        ASSERT_EQ(object.EnsureBimId(), NoError);
        Bim::BimElementObject read = RoundTrip(object);
        const API_ObjectType host = Host(guid).object;
        const Bim::BimObjectData& data = read.GetKindData();
        EXPECT_NEAR(data.x, host.pos.x, Tolerance);
        EXPECT_NEAR(data.y, host.pos.y, Tolerance);
        EXPECT_NEAR(data.z, host.level, Tolerance);
        EXPECT_NEAR(data.rotationZ, host.angle, Tolerance);
        EXPECT_EQ(data.reflected, host.reflected);
        const Bim::BimGdlParamTable& sent = object.GetKindData().libraryPart.parameters;
        // Only the number of parameters is compared here; the values of one array are looked at in
        // the test of the object with fills.
        EXPECT_EQ(data.libraryPart.parameters.GetSize(), sent.GetSize());
    }
}

// Reading an unsupported shape must leave it alone: the element stays unlinked and no user data is
// attached in the host. EnsureBimId is deliberately absent here, as the check is on reading alone.
TEST_F(ElementRoundTripTest, UnsupportedShapesStayUnlinkedWithoutUserData) {
    Bim::BimElementWall curved(Host(fixture.curvedWall));
    Bim::BimElementRoof nonPlanar(Host(fixture.nonPlanarRoof));
    Bim::BimElementObject loose;
    loose.SetFromApi(Host(fixture.looseLamp));
    EXPECT_FALSE(curved.IsLinked());
    EXPECT_FALSE(nonPlanar.IsLinked());
    EXPECT_FALSE(loose.IsLinked());
    for (const API_Guid& guid : {fixture.curvedWall, fixture.nonPlanarRoof, fixture.looseLamp}) {
        API_Elem_Head head = Host(guid).header;
        EXPECT_FALSE(HasBimUserData(head));
    }
    // A column is no supported kind at all, so it is already turned away by its type id.
    EXPECT_EQ(Bim::BimElement::KindFromTypeId(Host(fixture.column).header.typeID), Bim::KindNone);
}

TEST_F(ElementRoundTripTest, ObjectWithFillsCarriesTheHostIntegersToJson) {
    Bim::BimElementObject object;
    object.SetFromApi(Host(fixture.objectWithFills));
    const Bim::BimGdlParam* fills = object.GetKindData().libraryPart.parameters.GetPtr("seat_fills");
    // The parameter is looked up by name and may be absent, so the pointer is asserted before it
    // is used.
    ASSERT_NE(fills, nullptr);
    ASSERT_EQ(fills->GetNumberTable().GetSize(), 1u);
    // The host's integers arrive as doubles in a single row. The extra parentheses keep the commas
    // of the list from splitting the macro's arguments.
    EXPECT_EQ(fills->GetNumberTable()[0], (GS::Array<double>{3.0, 3.0, 5.0}));
}

} // namespace
