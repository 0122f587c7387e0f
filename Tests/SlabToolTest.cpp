// The slab tool through the dispatcher: the capture of the selected slab, the
// rigid match of the capture against the slab, and its replacement.
#include "Stavnik/RequestDispatcher.hpp"
#include "Support/AttributeSeeds.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/ProjectState.hpp"

#include "ACAPinc.h"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimMotion.hpp"
#include "SimOutput.hpp"
#include "SimSelection.hpp"
#include "SimToolbox.hpp"
#include "SimUndo.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

using namespace TestSupport;

namespace {

// Pi, as the motion functions take radians.
constexpr double HalfTurn = 3.14159265358979323846;
const char* const SelectionError = "{\"status\":\"ERR\",\"message\":\"selection error\"}";
const char* const JsonFormatError = "{\"status\":\"ERR\",\"message\":\"json format error\"}";
const char* const DatabaseError = "{\"status\":\"ERR\",\"message\":\"element database error\"}";
const char* const UnknownError = "{\"status\":\"ERR\",\"message\":\"unknown error\"}";
const char* const AttributeError = "{\"status\":\"ERR\",\"message\":\"attribute error\"}";
// Composites 1 to 7 are available for slabs, 8 only for walls.
constexpr int SlabComposites = 7;
// The number follows from SeedComposites(), which adds this composite after the seven for slabs.
constexpr int WallComposite = 8;

using Outline = std::vector<API_Coord>;

// response starts empty, so a request that is carried out without an answer gives "". The
// replacement tests read that as success.
std::string Handle(const std::string& request) {
    std::string response;
    HandleRequest(request, response, "Orvo", "1.0");
    return response;
}

std::string HandleJson(const Json::Value& request) {
    return Handle(Json::FastWriter().write(request));
}

Json::Value Parse(const std::string& text) {
    Json::Value root;
    EXPECT_TRUE(Json::Reader().parse(text, root)) << text;
    return root;
}

// A slab of one contour, each contour closed by a repeat of its first point;
// a second contour makes a hole.
API_Guid Slab(const std::vector<Outline>& contours, API_AttributeIndex composite = 0) {
    API_Element record;
    // Fields not set below stay zero, the thickness among them.
    std::memset(&record, 0, sizeof(record));
    record.header.typeID = API_SlabID;
    record.header.layer = 1;
    record.slab.modelElemStructureType = API_BasicStructure;
    record.slab.composite = composite;
    Sim::MemoPolygon polygon;
    // Slot 0 of both arrays is a filler, so real coordinates start at 1. Each entry of pends after
    // the first is the index of a contour's closing point. Square gives five coordinates and pends
    // {0, 5}; a triangular hole adds four, giving {0, 5, 9}, nCoords 9 and nSubPolys 2.
    polygon.coords.push_back({0, 0});
    polygon.pends.push_back(0);
    for (const Outline& contour : contours) {
        polygon.coords.insert(polygon.coords.end(), contour.begin(), contour.end());
        polygon.coords.push_back(contour.front());
        polygon.pends.push_back(static_cast<Int32>(polygon.coords.size() - 1));
    }
    record.slab.poly.nCoords = static_cast<Int32>(polygon.coords.size() - 1);
    record.slab.poly.nSubPolys = static_cast<Int32>(contours.size());
    // The slab goes straight into the database, not through an undoable command, so the tests can
    // expect an empty undo list before their request.
    return Sim::GetDatabase().Create(record, polygon);
}

const Outline Square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// The coordinates of a stored slab's memo, slot 0 left out.
Outline CoordsOf(const API_Guid& guid) {
    // The GUID must belong to a stored element, as the result of Find() is dereferenced at once.
    const Sim::MemoPolygon& polygon = Sim::GetDatabase().Find(guid)->polygon;
    return Outline(polygon.coords.begin() + 1, polygon.coords.end());
}

Json::Value Profile(const Outline& outline) {
    Json::Value profile(Json::arrayValue);
    // Edge i runs from point i to the next, and the modulo leads the last one back to the first,
    // so a triangle gives three edges. The model is in metres and the request in millimetres,
    // hence the factor of 1000.
    for (size_t i = 0; i < outline.size(); ++i) {
        Json::Value edge;
        edge["p"]["X"] = outline[i].x * 1000.0;
        edge["p"]["Y"] = outline[i].y * 1000.0;
        edge["q"]["X"] = outline[(i + 1) % outline.size()].x * 1000.0;
        edge["q"]["Y"] = outline[(i + 1) % outline.size()].y * 1000.0;
        profile.append(edge);
    }
    return profile;
}

Json::Value Struct(const Outline& outline, int composite) {
    Json::Value captured;
    captured["CompositeIndex"] = composite;
    captured["Profile"] = Profile(outline);
    return captured;
}

std::vector<API_Guid> Slabs() {
    // Copied, so a list taken before a change still tells what was there.
    const auto& slabs = Sim::GetDatabase().OfType(API_SlabID);
    return std::vector<API_Guid>(slabs.begin(), slabs.end());
}

std::vector<std::string> UndoNames() {
    std::vector<std::string> names;
    for (const Sim::UndoStep& step : Sim::GetUndo().steps)
        names.push_back(step.name);
    return names;
}

void ExpectNear(const Outline& actual, const Outline& expected) {
    // This ASSERT leaves just this helper when the counts differ; the calling test goes on with
    // the failure recorded.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "coordinate " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "coordinate " << i;
    }
}

} // namespace

// Drives the tool as a client would: Capture() gets the slab's description, ReplaceRequest() wraps
// it with the new outlines, and HandleJson() sends it. After Restart() the GUIDs and captures of
// the earlier project no longer apply.
class SlabToolTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        SeedComposites();
    }
    // A fresh project holds the composites again.
    void Restart() {
        ModelFixture::Restart();
        SeedComposites();
    }
    static void SeedComposites() {
        // The tests name composites by number, so the order matters: the slab ones must be seeded
        // first to become 1 to 7.
        for (int i = 1; i <= SlabComposites; ++i)
            SeedComposite("Slab composite " + std::to_string(i), APICWall_ForSlab, {}, {{1, 1}});
        SeedComposite("Wall composite", APICWall_ForWall, {}, {{1, 1}});
    }

    // GET-SELECTED-SLAB of the slab, selected alone.
    Json::Value Capture(const API_Guid& slab) {
        Sim::Select({slab});
        return Parse(Handle(R"({"verb":"GET-SELECTED-SLAB"})"));
    }

    static Json::Value ReplaceRequest(const Json::Value& capture,
                                      const std::vector<Json::Value>& replacements) {
        Json::Value request;
        request["verb"] = "REPLACE-SLAB";
        request["SelectedSlab"] = capture["SelectedSlab"];
        // Set as an array explicitly, so that no replacements are sent as an empty list and not as
        // a missing or null member.
        request["ReplacementStructs"] = Json::Value(Json::arrayValue);
        for (const Json::Value& replacement : replacements)
            request["ReplacementStructs"].append(replacement);
        return request;
    }
};

TEST_F(SlabToolTest, TheCaptureHoldsTheSlabsIdCompositeAndOuterEdgesInMillimetres) {
    // The second contour is a triangular hole. It must not show in the answer, which has just the
    // four edges of the square.
    const API_Guid slab = Slab({Square, {{0.2, 0.2}, {0.4, 0.2}, {0.2, 0.4}}}, 7);
    // The raw text is kept unparsed, so the comparison also fixes the order of the members, the
    // form of the numbers (0.0, not 0) and the closing line break.
    const std::string response = [&] {
        Sim::Select({slab});
        return Handle(R"({"verb":"GET-SELECTED-SLAB"})");
    }();
    const std::string id = APIGuidToString(slab).ToCStr(CC_UTF8).Str();
    EXPECT_EQ(
        response,
        "{\"ReplacementStructs\":[],\"SelectedSlab\":{\"CapturedStruct\":{\"CompositeIndex\":7,\"Profile\":["
        "{\"p\":{\"X\":0.0,\"Y\":0.0},\"q\":{\"X\":1000.0,\"Y\":0.0}},"
        "{\"p\":{\"X\":1000.0,\"Y\":0.0},\"q\":{\"X\":1000.0,\"Y\":1000.0}},"
        "{\"p\":{\"X\":1000.0,\"Y\":1000.0},\"q\":{\"X\":0.0,\"Y\":1000.0}},"
        "{\"p\":{\"X\":0.0,\"Y\":1000.0},\"q\":{\"X\":0.0,\"Y\":0.0}}]},\"UniqeId\":\"" +
            id +
            "\"},\"timestamp\":\"2018 - 06 - 22T08:24 : 15.5651185 + 02 : 00\",\"verb\":\"GET-SELECTED-"
            "SLAB\"}\n");
}

TEST_F(SlabToolTest, OnlyOneSelectedSlabIsCaptured) {
    const API_Guid first = Slab({Square});
    const API_Guid second = Slab({Square});
    API_Element wall;
    std::memset(&wall, 0, sizeof(wall));
    wall.header.typeID = API_WallID;
    const API_Guid aWall = Sim::GetDatabase().Create(wall);
    const struct {
        const char* name;
        std::vector<API_Guid> selection;
    } cases[] = {{"two slabs", {first, second}}, {"a wall", {aWall}}, {"nothing", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim::Select(c.selection);
        EXPECT_EQ(Handle(R"({"verb":"GET-SELECTED-SLAB"})"), SelectionError);
    }
    Sim::Select({first});
    // The selection itself is fine here and the read of the element fails, so the answer is the
    // unknown error, not the selection error.
    Sim::FailNext("ACAPI_Element_Get", APIERR_BADID);
    EXPECT_EQ(Handle(R"({"verb":"GET-SELECTED-SLAB"})"), UnknownError);
    // Without its memo the slab is still captured, with no edges.
    Sim::FailNext("ACAPI_Element_GetMemo", APIERR_MEMFULL);
    const Json::Value capture = Parse(Handle(R"({"verb":"GET-SELECTED-SLAB"})"));
    // The profile must be an empty array, not null or absent.
    EXPECT_EQ(capture["SelectedSlab"]["CapturedStruct"]["Profile"], Json::Value(Json::arrayValue));
    EXPECT_EQ(capture["SelectedSlab"]["UniqeId"].asString(), APIGuidToString(first).ToCStr(CC_UTF8).Str());
}

TEST_F(SlabToolTest, TheCaptureMatchesTheSlabUpToARigidMotionVertexByVertex) {
    // The motion of the user between capture and replacement, and a change of the capture itself.
    struct Case {
        const char* name;
        // Runs after the capture, so the request describes the slab where it stood before.
        std::function<void(const API_Guid&)> userMotion;
        std::function<void(Json::Value& profile)> editCapture;
        // What the slab's first capture point and edge direction became; nullptr: no match.
        std::function<API_Coord(const API_Coord&)> motion;
    };
    const auto identity = [](const API_Coord& p) { return p; };
    const auto none = [](const API_Guid&) {};
    const auto unchanged = [](Json::Value&) {};
    // The edits of a single point bracket the tolerance: 0.005 mm off still matches, 0.02 mm does
    // not. They change p alone, while the q of the edge before keeps the old value, so it is p
    // that decides.
    const Case cases[] = {
        {"unchanged", none, unchanged, identity},
        {"moved 2 m along X", [](const API_Guid& g) { Sim::MoveElements({g}, 2.0, 0.0); }, unchanged,
         [](const API_Coord& p) {
             return API_Coord{p.x + 2.0, p.y};
         }},
        {"rotated +90 degrees about the first vertex",
         [](const API_Guid& g) { Sim::RotateElements({g}, HalfTurn / 2, 0.0, 0.0); }, unchanged,
         [](const API_Coord& p) {
             // A quarter turn takes (x, y) to (-y, x): the replacement point (0.5, 0.25) ends at
             // (-0.25, 0.5).
             return API_Coord{-p.y, p.x};
         }},
        {"moved and rotated about another point",
         [](const API_Guid& g) {
             Sim::MoveElements({g}, 3.0, -1.0);
             Sim::RotateElements({g}, -0.3, 10.0, 5.0);
         },
         unchanged,
         [](const API_Coord& p) {
             // The same two steps as the user's: first the shift by (3, -1), then the turn by -0.3
             // about (10, 5). Swapping them would give another place.
             const double x = p.x + 3.0 - 10.0, y = p.y - 1.0 - 5.0;
             return API_Coord{10.0 + std::cos(-0.3) * x - std::sin(-0.3) * y,
                              5.0 + std::sin(-0.3) * x + std::cos(-0.3) * y};
         }},
        {"a vertex off by 0.005 mm", none, [](Json::Value& p) { p[2]["p"]["X"] = 2500.005; }, identity},
        {"a vertex off by 0.02 mm", none, [](Json::Value& p) { p[2]["p"]["X"] = 2500.02; }, nullptr},
        {"the first edge 0.02 mm longer", none, [](Json::Value& p) { p[1]["p"]["X"] = 2000.02; }, nullptr},
        {"a capture of two points", none, [](Json::Value& p) { p.resize(2); }, nullptr},
        {"the same outline from another vertex", none,
         [](Json::Value& p) {
             // The list starts at the second vertex. The outline is the same, but points are
             // paired by position, so the distances no longer agree.
             Json::Value turned(Json::arrayValue);
             for (Json::ArrayIndex i = 0; i < p.size(); ++i)
                 turned.append(p[(i + 1) % p.size()]);
             p = turned;
         },
         nullptr},
        {"the same outline in the other direction", none,
         [](Json::Value& p) {
             // For four edges the order becomes 0, 3, 2, 1: the same starting vertex, then round
             // the other way. This is a mirrored pairing, which no rotation or shift can produce.
             Json::Value reversed(Json::arrayValue);
             for (Json::ArrayIndex i = 0; i < p.size(); ++i)
                 reversed.append(p[(p.size() - i) % p.size()]);
             p = reversed;
         },
         nullptr},
    };
    const Outline replacement = {{0.0, 0.0}, {0.5, 0.0}, {0.5, 0.25}};
    // No symmetry of its own: only one motion puts it onto itself.
    const Outline irregular = {{0, 0}, {2, 0}, {2.5, 1}, {0, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const API_Guid slab = Slab({irregular});
        Json::Value capture = Capture(slab);
        c.userMotion(slab);
        // The capture is edited after the slab was moved, just before it is sent; the slab itself
        // is not touched by this.
        c.editCapture(capture["SelectedSlab"]["CapturedStruct"]["Profile"]);
        const std::string reply = HandleJson(ReplaceRequest(capture, {Struct(replacement, 2)}));
        // A row with nullptr leaves the std::function empty, which tests as false and marks a
        // request that must be refused.
        if (!c.motion) {
            EXPECT_EQ(reply, DatabaseError);
            EXPECT_EQ(Slabs(), std::vector<API_Guid>{slab}) << "nothing deleted";
            EXPECT_TRUE(UndoNames().empty());
            continue;
        }
        EXPECT_EQ(reply, "");
        const std::vector<API_Guid> slabs = Slabs();
        ASSERT_EQ(slabs.size(), 1u);
        ASSERT_NE(slabs[0], slab);
        // Each replacement point moved as the slab was, and the closing repeat.
        Outline expected;
        // Replacements are given relative to the captured position, so the tool must carry them
        // along by the motion it found.
        for (const API_Coord& p : replacement)
            expected.push_back(c.motion(p));
        expected.push_back(expected.front());
        ExpectNear(CoordsOf(slabs[0]), expected);
        // Three corners and the closing repeat put the end of the only contour at 4.
        EXPECT_EQ(Sim::GetDatabase().Find(slabs[0])->polygon.pends, (std::vector<Int32>{0, 4}));
    }
}

TEST_F(SlabToolTest, TheReplacementsAreSlabsOfTheToolsDefaultsWithTheirCompositeEachItsOwnStep) {
    // The tool's default structure is basic: the placed slabs are composite all the same.
    API_Element& defaults = Sim::GetToolbox().Defaults(API_SlabID).record;
    defaults.slab.modelElemStructureType = API_BasicStructure;
    // The replaced slab has no building material and zero thickness, so 5 and 0.35 in the placed
    // slabs can only come from the tool's defaults.
    defaults.slab.buildingMaterial = 5;
    defaults.slab.thickness = 0.35;
    const API_Guid slab = Slab({Square}, 3);
    const Json::Value capture = Capture(slab);
    const Outline left = {{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}};
    const Outline right = {{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}};
    EXPECT_EQ(HandleJson(ReplaceRequest(capture, {Struct(left, 4), Struct(right, 6)})), "");

    const std::vector<API_Guid> slabs = Slabs();
    ASSERT_EQ(slabs.size(), 2u);
    // The order of the store follows that of the request: composite 4 for the left half, 6 for the
    // right.
    const int composites[] = {4, 6};
    for (size_t i = 0; i < 2; ++i) {
        const API_SlabType& placed = Sim::GetDatabase().Find(slabs[i])->record.slab;
        EXPECT_EQ(placed.modelElemStructureType, API_CompositeStructure);
        EXPECT_EQ(placed.composite, composites[i]);
        EXPECT_EQ(placed.buildingMaterial, 5);
        EXPECT_EQ(placed.thickness, 0.35);
        // Four corners and the closing repeat.
        EXPECT_EQ(placed.poly.nCoords, 5);
        EXPECT_EQ(placed.poly.nSubPolys, 1);
        EXPECT_EQ(placed.poly.nArcs, 0);
    }
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Delete Element", "Place Slab", "Place Slab"}));
    // Each undo takes back one step: the second slab, then the first, then the deletion.
    ASSERT_TRUE(Sim::GetUndo().UndoLast());
    EXPECT_EQ(Slabs(), std::vector<API_Guid>{slabs[0]});
    ASSERT_TRUE(Sim::GetUndo().UndoLast());
    ASSERT_TRUE(Sim::GetUndo().UndoLast());
    // The original returns under its own GUID.
    EXPECT_EQ(Slabs(), std::vector<API_Guid>{slab});
}

TEST_F(SlabToolTest, AnEmptyListOfReplacementsDeletesTheSlab) {
    const API_Guid slab = Slab({Square});
    EXPECT_EQ(HandleJson(ReplaceRequest(Capture(slab), {})), "");
    EXPECT_TRUE(Slabs().empty());
    // With nothing to place, the deletion is the single step.
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Delete Element"});
}

TEST_F(SlabToolTest, AMalformedRequestIsRefusedBeforeAnythingIsDeleted) {
    const Outline triangle = {{0, 0}, {1, 0}, {0, 1}};
    struct Case {
        const char* name;
        std::function<void(Json::Value& request)> edit;
        const char* reply;
    };
    // Each row spoils one thing in a sound request. A whole number written as a real, such as 3.0,
    // is refused as an index. The text "slab" has the right type, so it passes the format check
    // and fails when the element is looked up. An index of 65536 + 3 would become a valid 3 if it
    // were cut to 16 bits.
    const Case cases[] = {
        {"no SelectedSlab", [](Json::Value& r) { r.removeMember("SelectedSlab"); }, JsonFormatError},
        {"UniqeId not a text", [](Json::Value& r) { r["SelectedSlab"]["UniqeId"] = 5; }, JsonFormatError},
        {"UniqeId no GUID", [](Json::Value& r) { r["SelectedSlab"]["UniqeId"] = "slab"; }, DatabaseError},
        {"no CapturedStruct", [](Json::Value& r) { r["SelectedSlab"].removeMember("CapturedStruct"); },
         JsonFormatError},
        {"captured CompositeIndex 3.0",
         [](Json::Value& r) { r["SelectedSlab"]["CapturedStruct"]["CompositeIndex"] = 3.0; },
         JsonFormatError},
        {"captured X as text",
         [](Json::Value& r) { r["SelectedSlab"]["CapturedStruct"]["Profile"][1]["p"]["X"] = "1000"; },
         JsonFormatError},
        {"captured edge without p",
         [](Json::Value& r) { r["SelectedSlab"]["CapturedStruct"]["Profile"][1].removeMember("p"); },
         JsonFormatError},
        {"ReplacementStructs not an array",
         [](Json::Value& r) { r["ReplacementStructs"] = Json::objectValue; }, JsonFormatError},
        {"a replacement that is no object", [](Json::Value& r) { r["ReplacementStructs"].append(4); },
         JsonFormatError},
        {"a replacement of two points",
         [](Json::Value& r) { r["ReplacementStructs"][1]["Profile"].resize(2); }, JsonFormatError},
        {"a replacement composite given as a real",
         [](Json::Value& r) { r["ReplacementStructs"][1]["CompositeIndex"] = 2.0; }, JsonFormatError},
        {"a replacement composite beyond every index",
         [](Json::Value& r) { r["ReplacementStructs"][1]["CompositeIndex"] = Json::Int64(1) << 40; },
         JsonFormatError},
#if AC_VERSION < 23
        {"a replacement composite beyond 16 bits",
         [](Json::Value& r) { r["ReplacementStructs"][1]["CompositeIndex"] = 65536 + 3; }, JsonFormatError},
#endif
        {"a replacement point as null",
         [](Json::Value& r) { r["ReplacementStructs"][0]["Profile"][2]["p"]["Y"] = Json::Value(); },
         JsonFormatError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const API_Guid slab = Slab({Square});
        // Both replacements are sound before the edit. Several rows spoil just the second, so an
        // untouched slab shows that the whole list is checked before the deletion.
        Json::Value request = ReplaceRequest(Capture(slab), {Struct(triangle, 1), Struct(triangle, 2)});
        c.edit(request);
        EXPECT_EQ(HandleJson(request), c.reply);
        EXPECT_EQ(Slabs(), std::vector<API_Guid>{slab});
        EXPECT_TRUE(UndoNames().empty());
    }
}

TEST_F(SlabToolTest, EachReplacementNeedsAnOutlineWithAreaAndACompositeForSlabs) {
    const Outline triangle = {{0, 0}, {1, 0}, {0, 1}};
    const std::string unknown = "Error: ReplacementStructs / CompositeIndex #";
    struct Case {
        const char* name;
        int composite;
        Outline outline;
        const char* reply;
        std::string report; // the reported line, when there is one
        Outline placed;     // the placed outline, closing repeat included, when it is placed
        // Rows that leave this out run without an injected fault.
        const char* fault = nullptr;
    };
    // A closing point in the request is not doubled: the closed triangle is placed with four
    // coordinates, not five. A vertex repeated inside is kept. Outlines without area are refused,
    // down to the sliver whose height of 0.0000005 m over a base of 1 m counts as none.
    const Case cases[] = {
        {"a triangle", 3, triangle, "", "", {{0, 0}, {1, 0}, {0, 1}, {0, 0}}},
        {"a triangle closed by its first point",
         3,
         {{0, 0}, {1, 0}, {0, 1}, {0, 0}},
         "",
         "",
         {{0, 0}, {1, 0}, {0, 1}, {0, 0}}},
        {"a vertex repeated inside",
         3,
         {{0, 0}, {1, 0}, {1, 0}, {0, 1}},
         "",
         "",
         {{0, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 0}}},
        {"three equal points", 3, {{1, 1}, {1, 1}, {1, 1}}, JsonFormatError, "", {}},
        {"three points on one line", 3, {{0, 0}, {1, 0}, {2, 0}}, JsonFormatError, "", {}},
        {"two points closed by the first", 3, {{0, 0}, {1, 0}, {0, 0}}, JsonFormatError, "", {}},
        {"points on one line closed by the first",
         3,
         {{0, 0}, {1, 0}, {2, 0}, {0, 0}},
         JsonFormatError,
         "",
         {}},
        {"a sliver 0.0005 mm wide", 3, {{0, 0}, {1, 0}, {0.5, 0.0000005}}, JsonFormatError, "", {}},
        {"composite 999",
         999,
         triangle,
         JsonFormatError,
         unknown + "999 names no composite of the project.",
         {}},
        {"composite 32767",
         32767,
         triangle,
         JsonFormatError,
         unknown + "32767 names no composite of the project.",
         {}},
        {"composite 0", 0, triangle, JsonFormatError, unknown + "0 names no composite of the project.", {}},
        {"composite -1",
         -1,
         triangle,
         JsonFormatError,
         unknown + "-1 names no composite of the project.",
         {}},
        {"a deleted composite",
         5,
         triangle,
         JsonFormatError,
         unknown + "5 names no composite of the project.",
         {}},
        {"a composite only for walls",
         WallComposite,
         triangle,
         JsonFormatError,
         unknown + std::to_string(WallComposite) + " names a composite that is not available for slabs.",
         {}},
        {"an unreadable composite",
         3,
         triangle,
         AttributeError,
         "Error: ACAPI_Attribute_Get: APIERR_GENERAL",
         {},
         "ACAPI_Attribute_Get"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Done in each case, as Restart() seeds all composites again. Number 5 then names nothing,
        // although 6 to 8 still exist.
        ASSERT_TRUE(Sim::GetAttributes().Delete(API_CompWallID, 5));
        const API_Guid slab = Slab({Square}, 2);
        // A copy, not the pointer, so there is an earlier state to compare with after the request.
        const Sim::Element before = *Sim::GetDatabase().Find(slab);
        // The first replacement is sound: nothing of it may be placed when the second is refused.
        const Json::Value request =
            ReplaceRequest(Capture(slab), {Struct(triangle, 1), Struct(c.outline, c.composite)});
        Sim::GetOutput().reports.clear();
        // Armed after the capture and right before the request, so the set-up can't use the fault
        // up.
        if (c.fault != nullptr)
            Sim::FailNext(c.fault, APIERR_GENERAL);
        EXPECT_EQ(HandleJson(request), c.reply);
        if (!c.report.empty()) {
            const std::vector<std::string> reports = ReportTexts();
            // Other reported lines are allowed; the expected one just has to be among them.
            EXPECT_NE(std::find(reports.begin(), reports.end(), c.report), reports.end()) << c.report;
        }
        // An empty placed outline marks a refusal: the slab must then be the same byte for byte,
        // with its outline and no undo step.
        if (c.placed.empty()) {
            ASSERT_EQ(Slabs(), std::vector<API_Guid>{slab});
            EXPECT_EQ(
                std::memcmp(&Sim::GetDatabase().Find(slab)->record, &before.record, sizeof(API_Element)), 0);
            ExpectNear(CoordsOf(slab),
                       Outline(before.polygon.coords.begin() + 1, before.polygon.coords.end()));
            EXPECT_TRUE(UndoNames().empty());
            continue;
        }
        const std::vector<API_Guid> slabs = Slabs();
        ASSERT_EQ(slabs.size(), 2u);
        // slabs[0] is the sound first replacement, slabs[1] the one under test.
        ExpectNear(CoordsOf(slabs[1]), c.placed);
        EXPECT_EQ(Sim::GetDatabase().Find(slabs[1])->record.slab.composite, c.composite);
    }
}

TEST_F(SlabToolTest, TheSlabMustStillBeThereAsASlabWithItsOutline) {
    const API_Guid slab = Slab({Square});
    // No replacements are asked for, so a request that went through would delete the slab, and
    // that would show at once.
    const Json::Value request = ReplaceRequest(Capture(slab), {});
    struct Case {
        const char* name;
        const char* call;
    };
    for (const Case& c : {Case{"unreadable element", "ACAPI_Element_Get"},
                          Case{"unreadable outline", "ACAPI_Element_GetMemo"}}) {
        SCOPED_TRACE(c.name);
        Sim::FailNext(c.call, APIERR_GENERAL);
        EXPECT_EQ(HandleJson(request), DatabaseError);
        EXPECT_EQ(Slabs(), std::vector<API_Guid>{slab});
    }
    API_Element wall;
    std::memset(&wall, 0, sizeof(wall));
    wall.header.typeID = API_WallID;
    Json::Value onWall = request;
    // The capture stays that of the slab and only the GUID is exchanged, so the refusal comes from
    // the type of the element found.
    onWall["SelectedSlab"]["UniqeId"] =
        APIGuidToString(Sim::GetDatabase().Create(wall)).ToCStr(CC_UTF8).Str();
    EXPECT_EQ(HandleJson(onWall), DatabaseError);
    EXPECT_TRUE(UndoNames().empty());
}

TEST_F(SlabToolTest, RefusedChangesAnswerUnknownErrorAndKeepWhatWasPlaced) {
    const Outline triangle = {{0, 0}, {1, 0}, {0, 1}};
    {
        const API_Guid slab = Slab({Square});
        Json::Value request = ReplaceRequest(Capture(slab), {Struct(triangle, 1)});
        // The deletion comes first. When it is refused the triangle must not be placed beside the
        // slab that stays.
        Sim::FailNext("ACAPI_Element_Delete", APIERR_NOTEDITABLE);
        EXPECT_EQ(HandleJson(request), UnknownError);
        EXPECT_EQ(Slabs(), std::vector<API_Guid>{slab});
    }
    Restart();
    const API_Guid slab = Slab({Square});
    Json::Value request = ReplaceRequest(Capture(slab), {Struct(triangle, 1), Struct(triangle, 2)});
    // The last argument lets one call through: the first triangle is created, the second fails.
    // The deletion and the first placement are not taken back, so a single slab with composite 1
    // remains.
    Sim::FailNext("ACAPI_Element_Create", APIERR_GENERAL, 1, 1);
    EXPECT_EQ(HandleJson(request), UnknownError);
    const std::vector<API_Guid> slabs = Slabs();
    ASSERT_EQ(slabs.size(), 1u);
    EXPECT_EQ(Sim::GetDatabase().Find(slabs[0])->record.slab.composite, 1);
    // Placing needs the tool's defaults; without them nothing is placed.
    Restart();
    const API_Guid another = Slab({Square});
    request = ReplaceRequest(Capture(another), {Struct(triangle, 1)});
    Sim::FailNext("ACAPI_Element_GetDefaults", APIERR_GENERAL);
    EXPECT_EQ(HandleJson(request), UnknownError);
    // The defaults are read after the deletion, so the old slab is gone although nothing takes its
    // place.
    EXPECT_TRUE(Slabs().empty());
}

TEST_F(SlabToolTest, AnUnreadableSelectionOrElementTypeCapturesNothing) {
    const API_Guid slab = Slab({Square});
    Sim::Select({slab});
    for (const char* call : {"ACAPI_Selection_Get", "NTOE"}) {
        SCOPED_TRACE(call);
        const ProjectState before = TakeProjectState();
        Sim::FailNext(call, APIERR_GENERAL);
        EXPECT_EQ(Handle(R"({"verb":"GET-SELECTED-SLAB"})"), SelectionError);
        // Proves that the call was really reached, since the selection error could also come from
        // another cause.
        EXPECT_GT(Sim::CallCount(call), 0);
        EXPECT_EQ(ProjectChanges(before, TakeProjectState()), "");
        EXPECT_TRUE(UndoNames().empty());
    }
}

TEST_F(SlabToolTest, ARefusedUndoableStepAnswersUnknownErrorAndKeepsWhatWentBefore) {
    const Outline triangle = {{0, 0}, {1, 0}, {0, 1}};
    const struct {
        const char* name;
        int after;          // undoable commands that go through first
        size_t slabs;       // slabs standing afterwards
        bool originalStays; // the replaced slab
    } cases[] = {
        {"the deletion", 0, 1, true},
        {"the first placement", 1, 0, false},
        {"the second placement", 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const API_Guid slab = Slab({Square});
        const Json::Value request = ReplaceRequest(Capture(slab), {Struct(triangle, 1), Struct(triangle, 2)});
        const ProjectState before = TakeProjectState();
        Sim::FailNext("ACAPI_CallUndoableCommand", APIERR_GENERAL, 1, c.after);
        EXPECT_EQ(HandleJson(request), UnknownError);
        const std::vector<API_Guid> slabs = Slabs();
        EXPECT_EQ(slabs.size(), c.slabs);
        EXPECT_EQ(std::find(slabs.begin(), slabs.end(), slab) != slabs.end(), c.originalStays);
        // Only a refused deletion leaves the project as it was; in the other cases the slab is
        // already gone.
        if (c.originalStays) {
            EXPECT_EQ(ProjectChanges(before, TakeProjectState()), "");
        }
    }
}

TEST_F(SlabToolTest, AnOutlineThatCanNotBeAllocatedIsNotPlacedAndTheDeletionStays) {
    const Outline triangle = {{0, 0}, {1, 0}, {0, 1}};
    // The placement's own allocations come after those of the reads: the first
    // failure that leaves the slab deleted is one of them.
    bool found = false;
    // Each pass starts a new project and fails one allocation later than the last. While the slab
    // survives, the failure hit a read before the deletion and the search goes on.
    for (int after = 0; after < 64 && !found; ++after) {
        Restart();
        const API_Guid slab = Slab({Square});
        const Json::Value request = ReplaceRequest(Capture(slab), {Struct(triangle, 1)});
        // Armed after the capture, so after counts the allocations of the replacement request
        // alone.
        Sim::FailNext("BMAllocateHandle", APIERR_MEMFULL, 1, after);
        const std::string response = HandleJson(request);
        if (Sim::GetDatabase().Find(slab) != nullptr)
            continue;
        found = true;
        SCOPED_TRACE("allocation " + std::to_string(after));
        // If no allocation had failed, the triangle would have been placed with an empty answer,
        // and this check and the next would report it.
        EXPECT_EQ(response, UnknownError);
        EXPECT_TRUE(Slabs().empty());
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Delete Element"});
    }
    // Without this the test would pass silently if the slab survived all 64 passes.
    EXPECT_TRUE(found);
}
