/*
 * Drives the conversions between polygon lists, host memos and JSON, and the comparisons the other
 * checks lean on. Vertex, Square and Triangle build closed contours in metres; StoreAsSlab writes
 * a list into a memo and keeps it on a simulated slab, from which the readers fetch it again. Memo
 * arrays are counted from one, with slot 0 set apart, while lists count from zero, so expected
 * indices differ by one. Faults, log lines and reports live in shared simulator state, which is
 * why the loops clear them before the next case.
 */
#include "Support/TestText.hpp"
#include "Bim/Values/BimPolygon.hpp"

#include "Support/ModelFixture.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"
#include "BM.hpp"
#include "Core/CommandLog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bim::BimPolygon;
using Bim::BimPolygonList;
using Bim::BimPolySegment;

// Coordinates are in metres. The flag and the angle are set independently, since comparison looks
// at the angle even when the flag is off.
BimPolySegment Vertex(double x, double y, bool isArc = false, double arcAngle = 0.0) {
    BimPolySegment segment;
    segment.x = x;
    segment.y = y;
    segment.isArc = isArc;
    segment.arcAngle = arcAngle;
    return segment;
}

// Five entries, the last repeating the first, because a contour has to be closed. The four corners
// of its own are at indices 0 to 3.
BimPolygon Square(double x, double y, double size) {
    return {Vertex(x, y), Vertex(x + size, y), Vertex(x + size, y + size), Vertex(x, y + size), Vertex(x, y)};
}

// A right angle with legs of one metre, closed like the square, so it counts as four vertices.
BimPolygon Triangle(double x, double y) {
    return {Vertex(x, y), Vertex(x + 1.0, y), Vertex(x, y + 1.0), Vertex(x, y)};
}

// Copies a handle's content, taking the element count from its byte size: three Int32 ends fill 12
// bytes, and 12 / 4 gives 3. A null handle gives an empty vector, so a caller cannot tell it from
// a handle of size zero.
template <class T> std::vector<T> Items(T** handle) {
    std::vector<T> items;
    if (handle != nullptr)
        items.assign(*handle,
                     *handle + BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(handle)) / sizeof(T));
    return items;
}

// Adds the slab helper to the model fixture. The suites BimPolygonCompare and BimPolygonJson do
// without it, as they touch neither the database nor the log.
class BimPolygonTest : public TestSupport::ModelFixture {
protected:
    // A slab whose memo holds the list, as the host would after creating it.
    API_Guid StoreAsSlab(const BimPolygonList& list, API_Polygon& header) {
        // The counts go out through header, which the caller then hands to the reader together
        // with the returned guid.
        API_Guid guid = Sim::GetDatabase().Create(API_SlabID);
        API_ElementMemo memo;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns a guid.
        EXPECT_EQ(Bim::MemoFromPolygonList(list, header.nCoords, header.nArcs, header.nSubPolys, memo),
                  NoError);
        Sim::GetDatabase().Find(guid)->polygon = Sim::PolygonFromMemo(memo);
        // Disposal comes after PolygonFromMemo has taken the content, since the memo's handles are
        // gone from here on.
        ACAPI_DisposeElemMemoHdls(&memo);
        return guid;
    }
};

// Pins the memo layout: nine vertices are 5 for the square and 4 for the triangle, closing
// vertices included, and the coordinate array has a tenth slot in front.
TEST_F(BimPolygonTest, SquareWithTriangleHoleGivesCountsEndsAndVertexIds) {
    BimPolygonList list = {Square(0, 0, 10), Triangle(2, 2)};
    // Starting at -1 shows that the function writes every count, even the arc count that comes out
    // as zero.
    Int32 nCoords = -1, nArcs = -1, nSubPolys = -1;
    API_ElementMemo memo;
    ASSERT_EQ(Bim::MemoFromPolygonList(list, nCoords, nArcs, nSubPolys, memo), NoError);
    EXPECT_EQ(nCoords, 9);
    EXPECT_EQ(nSubPolys, 2);
    EXPECT_EQ(nArcs, 0);
    // After the leading 0, an entry is the index of a contour's last vertex: the square ends at 5,
    // the triangle at 5 + 4 = 9.
    EXPECT_EQ(Items(memo.pends), (std::vector<Int32>{0, 5, 9}));
    // Slot 0 holds the highest id in use, 7. A closing vertex takes the id of the vertex it
    // repeats, so the square reads 1 2 3 4 1 and the triangle goes on with 5 6 7 5.
    EXPECT_EQ(Items(memo.vertexIDs), (std::vector<UInt32>{7, 1, 2, 3, 4, 1, 5, 6, 7, 5}));
    std::vector<API_Coord> coords = Items(memo.coords);
    ASSERT_EQ(coords.size(), 10u);
    // Index 2 is the square's second corner, index 6 the triangle's first, and index 9 its closing
    // vertex.
    EXPECT_DOUBLE_EQ(coords[2].x, 10.0);
    EXPECT_DOUBLE_EQ(coords[6].x, 2.0);
    EXPECT_DOUBLE_EQ(coords[9].y, 2.0);
    EXPECT_TRUE(Items(memo.parcs).empty());
    ACAPI_DisposeElemMemoHdls(&memo);
}

// An arc belongs to the list vertex it starts from and runs to the next one. With the shift by
// one, list vertex 1 gives the arc 2 to 3 and vertex 3 the arc 4 to 5, which ends on the closing
// vertex.
TEST_F(BimPolygonTest, ArcsAreWrittenFromTheirVertexAndReadBack) {
    BimPolygon contour = Square(0, 0, 4);
    contour[1].isArc = true;
    contour[1].arcAngle = -0.75;
    contour[3].isArc = true;
    contour[3].arcAngle = 1.25;
    API_Polygon header = {};
    API_Guid slab = StoreAsSlab({contour}, header);
    EXPECT_EQ(header.nArcs, 2);
    const std::vector<API_PolyArc>& arcs = Sim::GetDatabase().Find(slab)->polygon.arcs;
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0].begIndex, 2);
    EXPECT_EQ(arcs[0].endIndex, 3);
    EXPECT_EQ(arcs[1].begIndex, 4);
    EXPECT_EQ(arcs[1].endIndex, 5);

    BimPolygonList read;
    ASSERT_EQ(Bim::PolygonListFromMemo(slab, header, read), NoError);
    // This comparison covers flags and angles as well, so the negative angle has to come back with
    // its sign.
    EXPECT_TRUE(Bim::IsSamePolygonList(read, {contour}));
    EXPECT_DOUBLE_EQ(read[0][3].arcAngle, 1.25);
}

// Sends one list through the memo and then through JSON text. The memo keeps the arc; the JSON has
// no member for it, so that is the one expected difference.
TEST_F(BimPolygonTest, MemoToListToJsonAndBackLosesOnlyTheArcs) {
    BimPolygonList list = {Square(1.2345, -2, 3.5), Triangle(2, -1)};
    list[0][0].isArc = true;
    list[0][0].arcAngle = 0.5;
    API_Polygon header = {};
    API_Guid slab = StoreAsSlab(list, header);

    BimPolygonList read;
    ASSERT_EQ(Bim::PolygonListFromMemo(slab, header, read), NoError);
    ASSERT_TRUE(Bim::IsSamePolygonList(read, list));

    Json::Value object(Json::objectValue);
    object["polygonList"] = Bim::PolygonsToJson(read);
    EXPECT_EQ(object["polygonList"][0].size(), 5u);
    // JSON lengths are in millimetres: 1.2345 m is written as 1234.5.
    EXPECT_DOUBLE_EQ(object["polygonList"][0][0]["x"].asDouble(), 1234.5);

    BimPolygonList fromJson;
    // The object is turned into text and parsed again, so the numbers also have to survive being
    // printed.
    ASSERT_EQ(
        Bim::GetJsonPolygonList(TestSupport::ParseJson(TestSupport::CompactJson(object)), fromJson, true),
        StatusOk);
    EXPECT_FALSE(Bim::IsSamePolygonList(fromJson, list)) << "the arc has no JSON form";
    // Putting back the flag and the angle must make the lists equal, which proves that nothing
    // else was lost. Both are needed, as both are compared.
    fromJson[0][0].isArc = true;
    fromJson[0][0].arcAngle = 0.5;
    EXPECT_TRUE(Bim::IsSamePolygonList(fromJson, list));
}

// The origin is taken off each vertex: the corner (10, 20) becomes (0, 0) and the opposite one
// (11, 21) becomes (1, 1).
TEST_F(BimPolygonTest, ReadingSubtractsTheOrigin) {
    API_Polygon header = {};
    API_Guid slab = StoreAsSlab({Square(10, 20, 1)}, header);
    BimPolygonList read;
    ASSERT_EQ(Bim::PolygonListFromMemoAt(slab, header, read, API_Coord{10, 20}), NoError);
    EXPECT_TRUE(Bim::IsSamePolygonList(read, {Square(0, 0, 1)}));
}

TEST_F(BimPolygonTest, ReadingTrustsTheHeaderOnlyAsFarAsTheMemoReaches) {
    API_Polygon header = {};
    API_Guid slab = StoreAsSlab({Square(0, 0, 1)}, header);
    // A header that claims more than the memo holds reads what is there.
    API_Polygon claimed = {header.nCoords + 5, header.nSubPolys + 3, header.nArcs + 4};
    // The contour's end moves from 5 to 40, far past the stored coordinates. The reader still has
    // to return the five real vertices, so it must limit the end as well as the claimed counts.
    Sim::GetDatabase().Find(slab)->polygon.pends.back() = 40;
    BimPolygonList read;
    ASSERT_EQ(Bim::PolygonListFromMemo(slab, claimed, read), NoError);
    EXPECT_TRUE(Bim::IsSamePolygonList(read, {Square(0, 0, 1)}));

    // Zero counts are a valid empty polygon, not an error. The list still holds the square from
    // the read above, so the reader must also empty it.
    API_Polygon none = {0, 0, 0};
    ASSERT_EQ(Bim::PolygonListFromMemo(slab, none, read), NoError);
    EXPECT_TRUE(read.IsEmpty());
}

TEST_F(BimPolygonTest, FailedMemoReadIsLoggedAndGivesNoPolygon) {
    API_Polygon header = {};
    API_Guid slab = StoreAsSlab({Square(0, 0, 1)}, header);
    // Armed after StoreAsSlab, so that the fault meets the reader's call and not the preparation.
    Sim::FailNext("ACAPI_Element_GetMemo", APIERR_BADID);
    // A filled list shows that a failed read clears the target instead of leaving old contours in
    // it.
    BimPolygonList read = {Square(5, 5, 5)};
    EXPECT_EQ(Bim::PolygonListFromMemo(slab, header, read), APIERR_BADID);
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Error: ACAPI_Element_GetMemo: APIERR_BADID"});
}

// Lets the first, second, third and fourth allocation fail in turn. All four rounds expect an
// error, so even a square without arcs takes at least four handles.
TEST_F(BimPolygonTest, EveryFailedAllocationReleasesWhatWasTaken) {
    for (int after = 0; after < 4; ++after) {
        SCOPED_TRACE(after);
        ClearLog();
        // The last argument is the number of allocations that succeed before the failing one. The
        // injected memory error must come out as APIERR_MEMFULL.
        Sim::FailNext("BMAllocateHandle", ErrMemoryFull, 1, after);
        API_ElementMemo memo;
        Int32 nCoords = 0, nArcs = 0, nSubPolys = 0;
        EXPECT_EQ(Bim::MemoFromPolygonList({Square(0, 0, 1)}, nCoords, nArcs, nSubPolys, memo),
                  APIERR_MEMFULL);
        EXPECT_EQ(memo.coords, nullptr);
        EXPECT_EQ(memo.vertexIDs, nullptr);
        EXPECT_EQ(LogLines(), std::vector<std::string>{
                                  "Error: Not enough memory to create polygon data: #APIERR_MEMFULL"});
        // Drops whatever is left of this round's fault, so the next round counts its allocations
        // from the start.
        Sim::ClearFaults();
    }
}

// A contour's last vertex merely closes it, so one with a single entry has no vertex of its own.
// The message names the contour by its position from zero, and the outline is held to the same
// rule as a hole.
TEST_F(BimPolygonTest, ContoursWithoutAVertexOfTheirOwnAreRefused) {
    const struct Case {
        const char* what;
        BimPolygonList list;
        std::string line;
    } cases[] = {
        {"an empty hole",
         {Square(0, 0, 10), BimPolygon()},
         "Error: Cannot create polygon data, contour 1 has fewer than two vertices: #APIERR_BADPOLY"},
        {"an empty outline",
         {BimPolygon(), Square(0, 0, 10)},
         "Error: Cannot create polygon data, contour 0 has fewer than two vertices: #APIERR_BADPOLY"},
        {"a closing vertex only",
         {Square(0, 0, 10), {Vertex(1, 1)}, Triangle(2, 2)},
         "Error: Cannot create polygon data, contour 1 has fewer than two vertices: #APIERR_BADPOLY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        // A refused list must leave these handles null, so the loop has nothing to dispose of.
        API_ElementMemo memo;
        Int32 nCoords = 0, nArcs = 0, nSubPolys = 0;
        EXPECT_EQ(Bim::MemoFromPolygonList(c.list, nCoords, nArcs, nSubPolys, memo), APIERR_BADPOLY);
        EXPECT_EQ(memo.coords, nullptr);
        EXPECT_EQ(memo.vertexIDs, nullptr);
        EXPECT_EQ(LogLines(), std::vector<std::string>{c.line});
    }
}

// Two equal neighbours in pends describe a subpolygon without vertices: in 0, 5, 5, 9 the second
// one would run from 6 to 5. The reader has to skip it wherever it stands and keep the others in
// order.
TEST_F(BimPolygonTest, EmptySubpolygonsOfTheHostAreLeftOut) {
    const struct Case {
        const char* what;
        std::vector<Int32> pends;
    } cases[] = {
        {"between outline and hole", {0, 5, 5, 9}},
        {"before the outline", {0, 0, 5, 9}},
        {"after the hole", {0, 5, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        API_Polygon header = {};
        API_Guid slab = StoreAsSlab({Square(0, 0, 10), Triangle(2, 2)}, header);
        Sim::GetDatabase().Find(slab)->polygon.pends = c.pends;
        // Raised from 2 to match the additional entry in pends; otherwise the reader could stop
        // before the last subpolygon.
        header.nSubPolys = 3;
        BimPolygonList read;
        ASSERT_EQ(Bim::PolygonListFromMemo(slab, header, read), NoError);
        EXPECT_TRUE(Bim::IsSamePolygonList(read, {Square(0, 0, 10), Triangle(2, 2)}));

        // What was read builds a memo again, and its JSON imports.
        API_ElementMemo memo;
        Int32 nCoords = 0, nArcs = 0, nSubPolys = 0;
        // An empty contour left in the list would be refused here with APIERR_BADPOLY, and by the
        // JSON reader below.
        EXPECT_EQ(Bim::MemoFromPolygonList(read, nCoords, nArcs, nSubPolys, memo), NoError);
        ACAPI_DisposeElemMemoHdls(&memo);
        Json::Value object(Json::objectValue);
        object["polygonList"] = Bim::PolygonsToJson(read);
        BimPolygonList imported;
        EXPECT_EQ(Bim::GetJsonPolygonList(object, imported, true), StatusOk);
        EXPECT_EQ(imported.GetSize(), 2u);
    }
}

// An empty list succeeds and still yields the leading slots: a highest vertex id of 0 and a single
// end of 0. The memo owns handles even then and has to be disposed of.
TEST_F(BimPolygonTest, EmptyListGivesEmptyMemo) {
    API_ElementMemo memo;
    Int32 nCoords = -1, nArcs = -1, nSubPolys = -1;
    ASSERT_EQ(Bim::MemoFromPolygonList({}, nCoords, nArcs, nSubPolys, memo), NoError);
    EXPECT_EQ(nCoords + nArcs + nSubPolys, 0);
    EXPECT_EQ(Items(memo.vertexIDs), std::vector<UInt32>{0});
    EXPECT_EQ(Items(memo.pends), std::vector<Int32>{0});
    ACAPI_DisposeElemMemoHdls(&memo);
}

// Positions count as equal while they differ by less than 0.000001 m; exactly that much is already
// different. The position cases start from zero, so the difference is the very number written,
// without rounding. The angle cases stay clear of their limit, which lies between 0.000005 and
// 0.00002.
TEST(BimPolygonCompare, ToleranceEdges) {
    struct Case {
        const char* what;
        BimPolySegment a, b;
        bool same;
    } cases[] = {
        {"0.0000009 m apart in x", Vertex(0, 0), Vertex(0.0000009, 0), true},
        {"0.000001 m apart in x", Vertex(0, 0), Vertex(0.000001, 0), false},
        {"0.000001 m apart in y", Vertex(0, 0), Vertex(0, -0.000001), false},
        {"arc angles 0.000005 apart", Vertex(0, 0, true, 1.0), Vertex(0, 0, true, 1.000005), true},
        {"arc angles 0.00002 apart", Vertex(0, 0, true, 1.0), Vertex(0, 0, true, 1.00002), false},
        {"arc flag differs", Vertex(0, 0, true, 0), Vertex(0, 0, false, 0), false},
        {"angles compared without arcs", Vertex(0, 0, false, 0.5), Vertex(0, 0, false, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bim::IsSameSegment(c.a, c.b), c.same) << c.what;
}

TEST(BimPolygonCompare, ListsDifferInContoursVerticesOrPositions) {
    BimPolygonList square = {Square(0, 0, 1)};
    BimPolygonList shifted = {Square(0, 0, 1)};
    shifted[0][2].x += 0.01;
    BimPolygonList longer = {Square(0, 0, 1)};
    // The sixth vertex equals the closing one, so nothing but the vertex count tells the two
    // contours apart.
    longer[0].Push(Vertex(0, 0));
    EXPECT_TRUE(Bim::IsSamePolygonList({}, {}));
    EXPECT_TRUE(Bim::IsSamePolygonList(square, {Square(0, 0, 1)}));
    EXPECT_FALSE(Bim::IsSamePolygonList(square, {Square(0, 0, 1), Triangle(0, 0)}));
    EXPECT_FALSE(Bim::IsSamePolygonList(square, longer));
    EXPECT_FALSE(Bim::IsSamePolygonList(square, shifted));
}

// An empty list is written as null, not as an empty array. An empty contour inside a list also
// becomes null but keeps its place, so the triangle stays at index 1 with its four points.
TEST(BimPolygonJson, WritersUseMillimetresAndNullForEmpty) {
    EXPECT_EQ(TestSupport::CompactJson(Bim::Coord2ToJson({1.2345, -0.5})), "{\"x\":1234.5,\"y\":-500.0}\n");
    EXPECT_EQ(TestSupport::CompactJson(Bim::Coord3ToJson({0.001, 2, 3})),
              "{\"x\":1.0,\"y\":2000.0,\"z\":3000.0}\n");
    EXPECT_TRUE(Bim::PolygonsToJson({}).isNull());
    Json::Value withEmpty = Bim::PolygonsToJson({BimPolygon(), Triangle(0, 0)});
    ASSERT_TRUE(withEmpty.isArray());
    EXPECT_TRUE(withEmpty[0].isNull());
    EXPECT_EQ(withEmpty[1].size(), 4u);
}

TEST_F(BimPolygonTest, PolygonListReaderCases) {
    // Four points in millimetres, the last repeating the first. That leaves three distinct points
    // off one line, the least a contour needs to be accepted.
    const char* square = "[{\"x\":0,\"y\":0},{\"x\":1000,\"y\":0},{\"x\":1000,\"y\":1000},{\"x\":0,\"y\":0}]";
    // The expected contour count includes those read before a failure: a good contour followed by
    // 7 gives status 6 with one contour kept. An optional list may be missing, but once present
    // its contours are checked as strictly as a required one. The two slivers put the line
    // tolerance between 0.0005 and 0.002 mm.
    struct Case {
        std::string json;
        bool required;
        StatusCode status;
        unsigned contours;
        std::vector<std::string> reports;
    } cases[] = {
        {"{}", false, 0, 0, {}},
        {"{}", true, 6, 0, {"Warning: polygonList parameter is not a array."}},
        {"{\"polygonList\":5}", true, 6, 0, {"Warning: polygonList parameter is not a array."}},
        {"{\"polygonList\":[]}", true, 0, 0, {}},
        {std::string("{\"polygonList\":[") + square + "," + square + "]}", true, 0, 2, {}},
        {std::string("{\"polygonList\":[") + square + ",7]}", true, 6, 1, {}},
        {std::string("{\"polygonList\":[") + square + ",[null]]}",
         true,
         6,
         1,
         {"Warning: parameter is not a segment object."}},
        {"{\"polygonList\":[[{\"x\":0}]]}",
         true,
         6,
         0,
         {"Error: y parameter in json object is malformed, it should be a real number."}},
        {std::string("{\"polygonList\":[") + square + ",[]]}",
         true,
         6,
         1,
         {"Warning: polygonList contour 1 is empty, not closed or without three distinct points "
          "off one line."}},
        {"{\"polygonList\":[[{\"x\":0,\"y\":0},{\"x\":1000,\"y\":0},{\"x\":1000,\"y\":1000}]]}",
         false,
         6,
         0,
         {"Warning: polygonList contour 0 is empty, not closed or without three distinct points "
          "off one line."}},
        {"{\"polygonList\":[[{\"x\":0,\"y\":0}]]}",
         true,
         6,
         0,
         {"Warning: polygonList contour 0 is empty, not closed or without three distinct points "
          "off one line."}},
        {std::string("{\"polygonList\":[") + square + ",[{\"x\":5,\"y\":5},{\"x\":5,\"y\":5}]]}",
         true,
         6,
         1,
         {"Warning: polygonList contour 1 is empty, not closed or without three distinct points "
          "off one line."}},
        {"{\"polygonList\":[[{\"x\":0,\"y\":0},{\"x\":1000,\"y\":0},{\"x\":0,\"y\":0}]]}",
         true,
         6,
         0,
         {"Warning: polygonList contour 0 is empty, not closed or without three distinct points "
          "off one line."}},
        {"{\"polygonList\":[[{\"x\":0,\"y\":0},{\"x\":0,\"y\":0},{\"x\":1000,\"y\":0},"
         "{\"x\":1000,\"y\":0},{\"x\":0,\"y\":0}]]}",
         true,
         6,
         0,
         {"Warning: polygonList contour 0 is empty, not closed or without three distinct points "
          "off one line."}},
        {"{\"polygonList\":[[{\"x\":0,\"y\":0},{\"x\":0,\"y\":0},{\"x\":1000,\"y\":0},"
         "{\"x\":0,\"y\":1000},{\"x\":0,\"y\":0}]]}",
         true,
         0,
         1,
         {}},
        // Three distinct points on one line, and a sliver within the tolerance of one.
        {"{\"polygonList\":[[{\"x\":0,\"y\":0},{\"x\":1000,\"y\":0},{\"x\":2000,\"y\":0},"
         "{\"x\":0,\"y\":0}]]}",
         true,
         6,
         0,
         {"Warning: polygonList contour 0 is empty, not closed or without three distinct points "
          "off one line."}},
        {"{\"polygonList\":[[{\"x\":0,\"y\":0},{\"x\":1000,\"y\":0},{\"x\":500,\"y\":0.0005},"
         "{\"x\":0,\"y\":0}]]}",
         true,
         6,
         0,
         {"Warning: polygonList contour 0 is empty, not closed or without three distinct points "
          "off one line."}},
        {"{\"polygonList\":[[{\"x\":0,\"y\":0},{\"x\":1000,\"y\":0},{\"x\":500,\"y\":0.002},"
         "{\"x\":0,\"y\":0}]]}",
         true,
         0,
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Sim::GetOutput().reports.clear();
        // Three contours are more than any case expects, so a target that was not emptied first
        // shows up in the count.
        BimPolygonList target = {Triangle(9, 9), Triangle(9, 9), Triangle(9, 9)};
        EXPECT_EQ(Bim::GetJsonPolygonList(TestSupport::ParseJson(c.json), target, c.required), c.status);
        EXPECT_EQ(target.GetSize(), c.contours);
        EXPECT_EQ(ReportTexts(), c.reports);
    }
}

// The contour is closed and has three points off one line, so it passes the contour check and the
// conversion can be seen: 1234.5 mm becomes 1.2345 m and -2 mm becomes -0.002 m.
TEST_F(BimPolygonTest, PolygonListReaderConvertsToMetres) {
    BimPolygonList target;
    ASSERT_EQ(Bim::GetJsonPolygonList(
                  TestSupport::ParseJson(
                      "{\"polygonList\":[[{\"x\":1234.5,\"y\":0},{\"x\":0,\"y\":-2},{\"x\":0,\"y\":9},"
                      "{\"x\":1234.5,\"y\":0}]]}"),
                  target, true),
              StatusOk);
    ASSERT_EQ(target.GetSize(), 1u);
    EXPECT_DOUBLE_EQ(target[0][0].x, 1.2345);
    EXPECT_DOUBLE_EQ(target[0][1].y, -0.002);
    EXPECT_FALSE(target[0][0].isArc);
}

// Each read of a missing or unusable point gives zeros when optional and status 6 when required.
// The point is preset to 7 wherever the zeros are checked, so that they must come from the reader.
TEST_F(BimPolygonTest, PointReaders) {
    API_Coord point = {7, 7};
    EXPECT_EQ(Bim::GetJsonCoordAt(Json::Value(), 0, point, false), StatusOk);
    EXPECT_EQ(point.x, 0.0);
    EXPECT_EQ(point.y, 0.0);

    point = {7, 7};
    // Index 1 lies past the single entry and is reported as not being a coord object. A null entry
    // that does exist gets as far as its missing x, hence the different messages in the list
    // below.
    EXPECT_EQ(Bim::GetJsonCoordAt(TestSupport::ParseJson("[{\"x\":1}]"), 1, point, true), 6);
    EXPECT_EQ(Bim::GetJsonCoordAt(TestSupport::ParseJson("[{\"x\":1500,\"y\":-250}]"), 0, point, true),
              StatusOk);
    EXPECT_DOUBLE_EQ(point.x, 1.5);
    EXPECT_DOUBLE_EQ(point.y, -0.25);
    EXPECT_EQ(Bim::GetJsonCoordAt(TestSupport::ParseJson("[null]"), 0, point, true), 6);
    EXPECT_EQ(Bim::GetJsonCoordAt(TestSupport::ParseJson("[null]"), 0, point, false), StatusOk);
    // A point of another kind reads as one without members, not as a library error.
    EXPECT_EQ(Bim::GetJsonCoordAt(TestSupport::ParseJson("[5]"), 0, point, true), 6);
    EXPECT_EQ(Bim::GetJsonCoordAt(TestSupport::ParseJson("[[1000,0]]"), 0, point, true), 6);
    point = {7, 7};
    EXPECT_EQ(Bim::GetJsonCoordAt(TestSupport::ParseJson("[\"p\"]"), 0, point, false), StatusOk);
    EXPECT_EQ(point.x + point.y, 0.0);

    API_Coord3D location = {7, 7, 7};
    // A required location of the wrong kind fails, yet the old 7s are still overwritten with
    // zeros.
    EXPECT_EQ(Bim::GetJsonLocation(TestSupport::ParseJson("{\"location\":5}"), location, true), 6);
    EXPECT_EQ(location.x + location.y + location.z, 0.0);
    EXPECT_EQ(Bim::GetJsonLocation(TestSupport::ParseJson("{}"), location, false), StatusOk);
    EXPECT_EQ(Bim::GetJsonLocation(TestSupport::ParseJson("{\"location\":{\"x\":1,\"y\":2,\"z\":3000}}"),
                                   location, true),
              StatusOk);
    EXPECT_DOUBLE_EQ(location.z, 3.0);
    EXPECT_DOUBLE_EQ(location.x, 0.001);

    // Reports stand in call order, one for each refused read. The optional reads with nothing
    // usable add none.
    EXPECT_EQ(ReportTexts(),
              (std::vector<std::string>{
                  "Warning: parameter is not a coord object.",
                  "Error: x parameter in json object is malformed, it should be a real number.",
                  "Error: x parameter in json object is malformed, it should be a real number.",
                  "Error: x parameter in json object is malformed, it should be a real number.",
                  "Warning: location parameter is not a coord3d object.",
              }));
}

} // namespace
