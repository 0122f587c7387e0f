// Fuzz target of GET-SELECTED-SLAB and REPLACE-SLAB on the fixture project,
// made afresh for every input. The first byte picks the selection (see
// FixtureSelection) and, in bits 5-6, the verb set into the request: as it
// came, GET-SELECTED-SLAB, REPLACE-SLAB, as it came. With bit 7, the next byte
// moves the fixture's slab before the request, as the user may have done since
// the capture: the low four bits by steps of 0.25 m along both axes, the high
// four by steps of 22.5 degrees about its first vertex. A following byte of
// 0x80 or more makes one host call fail. The rest is the request text.
#include "Harness/FixtureSelection.hpp"
#include "Harness/InjectedFault.hpp"
#include "Harness/PopulatedProject.hpp"
#include "Harness/ProjectChecks.hpp"
#include "Harness/ReplyChecks.hpp"
#include "Harness/SeedWriter.hpp"

#include "SimAttributes.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimSelection.hpp"
#include "SimUndo.hpp"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using FuzzSupport::Check;

// The low bits of a seed's fault byte are an index into this table, so reordering or inserting
// entries changes which call a stored input makes fail. WriteSeeds puts the after count at bit 5,
// right above the index, so the table must stay within 32 entries.
const char* const SlabCalls[] = {
    "ACAPI_Selection_Get",       "NTOE",
    "ACAPI_Element_Get",         "ACAPI_Element_GetMemo",
    "ACAPI_Element_Delete",      "ACAPI_Element_Create",
    "ACAPI_Element_GetDefaults", "ACAPI_CallUndoableCommand",
    "BMAllocateHandle",          "BMAllocatePtr",
    "ACAPI_Attribute_Get",
};
constexpr size_t SlabCallCount = sizeof(SlabCalls) / sizeof(SlabCalls[0]);

// Indexed by bits 5-6 of the choice byte; nullptr leaves the request's own verb. Entries 1 and 2
// are also what LLVMFuzzerTestOneInput compares the sent verb with, so their places are fixed
// twice over.
const char* const Verbs[] = {nullptr, "GET-SELECTED-SLAB", "REPLACE-SLAB", nullptr};

using Outline = std::vector<API_Coord>;

// The first contour without its closing repeat.
Outline OutlineOf(const Sim::Element& slab) {
    // Coordinates count from 1 and pends[1] is the index of the contour's closing point. With four
    // corners, pends is {0, 5} and the loop takes 1 to 4, leaving out point 5, which repeats point
    // 1.
    const Sim::MemoPolygon& polygon = slab.polygon;
    Outline outline;
    if (polygon.pends.size() < 2)
        return outline;
    // The second bound keeps the loop inside coords even when pends claims more points than there
    // are.
    for (Int32 i = 1; i < polygon.pends[1] && static_cast<size_t>(i) < polygon.coords.size(); ++i)
        outline.push_back(polygon.coords[static_cast<size_t>(i)]);
    return outline;
}

// Changes the stored slab directly, with no host call and no undo step. The slab must be in the
// database and have a vertex at index 1.
void MoveSlab(const API_Guid& slab, uint8_t motion) {
    Sim::Element* element = Sim::GetDatabase().Find(slab);
    // The motion byte 0x43 gives 3 * 0.25 = 0.75 m along both axes and 4 * 22.5 = 90 degrees. The
    // largest values are 3.75 m and 337.5 degrees.
    const double shift = 0.25 * (motion & 0x0F);
    const double angle = (motion >> 4) * 3.14159265358979323846 / 8.0;
    // A copy, not a reference: the loop's first pass overwrites this very vertex, and the others
    // must still turn about its old place.
    const API_Coord pivot = element->polygon.coords.at(1);
    // Goes through every contour and the closing repeats too, so each contour stays closed and
    // holes move along with the outer edge.
    for (size_t i = 1; i < element->polygon.coords.size(); ++i) {
        API_Coord& c = element->polygon.coords[i];
        // Both offsets are taken before c is assigned, as each new coordinate needs the old x and
        // the old y. For the pivot itself both are 0, so it is shifted but not turned.
        const double x = c.x - pivot.x;
        const double y = c.y - pivot.y;
        c = {pivot.x + x * std::cos(angle) - y * std::sin(angle) + shift,
             pivot.y + x * std::sin(angle) + y * std::cos(angle) + shift};
    }
}

// The object test comes first because JsonCpp does not allow a member lookup on an array or a
// plain value. A missing verb or one that is no string gives "", which equals neither slab verb.
std::string VerbOf(const Json::Value& request) {
    return request.isObject() && request["verb"].isString() ? request["verb"].asString() : "";
}

// A profile as REPLACE-SLAB reads it, in metres.
Outline ProfileOf(const Json::Value& captured) {
    // Takes only the start point p of each edge; q is never read here. Hence a seed can change an
    // outline by changing p alone.
    Outline outline;
    for (const Json::Value& edge : captured["Profile"])
        outline.push_back({edge["p"]["X"].asDouble() / 1000.0, edge["p"]["Y"].asDouble() / 1000.0});
    return outline;
}

// A replacement as it is placed: a last point on the first only closes it.
Outline PlacedProfileOf(const Json::Value& replacement) {
    Outline outline = ProfileOf(replacement);
    // The size test comes first because front and back need a point, and a single point would be
    // dropped as its own repeat. Five points ending on the first become four; at most one point is
    // removed.
    if (outline.size() >= 2 && std::fabs(outline.front().x - outline.back().x) < 1e-6 &&
        std::fabs(outline.front().y - outline.back().y) < 1e-6)
        outline.pop_back();
    return outline;
}

// The fixture's composites have no usage; composite 1 is made one for slabs,
// so that sound replacements are placed and those of composite 2 refused.
void MakeCompositeOneForSlabs() {
    // The flag lives in the fixture, so this has to run again after each StartFixtureProject, in
    // the seeds as well as in the test.
    if (Sim::StoredAttribute* composite = Sim::GetAttributes().Find(API_CompWallID, 1))
        composite->record.header.flags |= APICWall_ForSlab;
}

double Distance(const API_Coord& a, const API_Coord& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. For (0,0), (1,0), (0,1) it is 1, and for (0,-1) it is -1.
double Cross(const API_Coord& o, const API_Coord& a, const API_Coord& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The placed outline is the replacement moved as the slab moved since the
// capture: the same distances to the slab's first two vertices, on the same side.
void CheckPlacedByTheMotion(const Outline& placed, const Outline& replacement, const Outline& current,
                            const Outline& captured) {
    Check(placed.size() == replacement.size(), "placed slab of another point count");
    // Starting at 1 keeps the tolerance from shrinking below 1e-6 m for outlines close to the
    // origin.
    double scale = 1.0;
    for (const Outline* o : {&replacement, &current, &captured}) {
        for (const API_Coord& c : *o)
            scale = std::max({scale, std::fabs(c.x), std::fabs(c.y)});
    }
    // Far beyond any building the comparison says nothing.
    if (!std::isfinite(scale) || scale > 1e6)
        return;
    // Rounding errors grow with the coordinates, so the tolerance does too: 1e-6 m near the
    // origin, 2 mm at 2000 m.
    const double tolerance = 1e-6 * scale;
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t k = 0; k < 2; ++k)
            Check(std::fabs(Distance(placed[i], current[k]) - Distance(replacement[i], captured[k])) <=
                      tolerance,
                  "placed slab not moved as the captured one");
        const double was = Cross(captured[0], captured[1], replacement[i]);
        const double is = Cross(current[0], current[1], placed[i]);
        // A cross product is an area, so an error in a coordinate is multiplied by a length; hence
        // the further factor of scale. At scale 10 the tolerance is 1e-5 m and the areas may
        // differ by 4e-4 square metres.
        Check(std::fabs(was - is) <= tolerance * scale * 4, "placed slab mirrored");
    }
}

// Compares the reply with the snapshot taken before the request, not with the database, so the
// expected values cannot be touched by the request itself.
void CheckCapture(const Json::Value& reply, const FuzzSupport::FixtureSelection& project,
                  const FuzzSupport::ProjectSnapshot& before, bool faulted) {
    Check(project.selection.size() == 1, "a capture of other than one selected element");
    const Sim::Element* slab = nullptr;
    // The pointer goes into the snapshot's own elements and is valid only as long as the snapshot
    // is.
    for (const auto& entry : before.elements) {
        if (entry.first == project.selection[0])
            slab = &entry.second;
    }
    Check(slab != nullptr && slab->record.header.typeID == API_SlabID, "a capture of no slab");
    const Json::Value& selected = reply["SelectedSlab"];
    Check(selected["UniqeId"] == FuzzSupport::GuidText(project.selection[0]), "capture of another slab");
    const Json::Value& captured = selected["CapturedStruct"];
    Check(captured["CompositeIndex"].isInt() && captured["CompositeIndex"] == slab->record.slab.composite,
          "capture of another composite");
    Check(captured["Profile"].isArray(), "capture without its profile");
    // With a fault chosen, an empty profile is accepted. A partly filled one is not: it still has
    // to match the whole contour below.
    if (faulted && captured["Profile"].empty())
        return;
    const Outline outline = OutlineOf(*slab);
    Check(captured["Profile"].size() == outline.size(), "capture of another contour");
    for (Json::ArrayIndex i = 0; i < captured["Profile"].size(); ++i) {
        const Json::Value& edge = captured["Profile"][i];
        const API_Coord& p = outline[i];
        // The remainder closes the ring: with four vertices, edge 3 runs from outline[3] back to
        // outline[0].
        const API_Coord& q = outline[(i + 1) % outline.size()];
        Check(std::fabs(edge["p"]["X"].asDouble() - p.x * 1000) < 1e-6 &&
                  std::fabs(edge["p"]["Y"].asDouble() - p.y * 1000) < 1e-6 &&
                  std::fabs(edge["q"]["X"].asDouble() - q.x * 1000) < 1e-6 &&
                  std::fabs(edge["q"]["Y"].asDouble() - q.y * 1000) < 1e-6,
              "capture's edge is not the slab's");
    }
}

// Tells three outcomes apart. OK means that the slab is gone and all replacements are placed;
// "unknown error" may leave part of the work done; any other answer must leave the project as it
// was. The caller turns an empty response into status OK before coming here.
void CheckReplacement(const Json::Value& sent, const Json::Value& reply,
                      const FuzzSupport::ProjectSnapshot& before) {
    const Sim::Database& database = Sim::GetDatabase();
    const Sim::Undo& undo = Sim::GetUndo();
    size_t ran = 0;
    // Only steps that ended in NoError count, so a refused replacement may have tried a step as
    // long as that step failed.
    for (const Sim::UndoStep& step : undo.steps)
        ran += step.result == NoError ? 1 : 0;
    const bool ok = reply["status"] == "OK";
    const bool late = reply["message"] == "unknown error";
    if (!ok && !late) {
        Check(ran == 0 && FuzzSupport::ElementsUnchanged(before),
              "a refused replacement changed the project");
        return;
    }
    // Only the named slab goes; each new element is a slab of one contour.
    // The id names the slab as the add-on reads it: in either case.
    GS::Guid namedId;
    if (namedId.ConvertFromString(sent["SelectedSlab"]["UniqeId"].asString().c_str()) != NoError)
        namedId = GS::Guid();
    const API_Guid named = GSGuid2APIGuid(namedId);
    const Sim::Element* slab = nullptr;
    for (const auto& entry : before.elements) {
        const Sim::Element* now = const_cast<Sim::Database&>(database).Find(entry.first);
        if (entry.first == named) {
            slab = &entry.second;
            // After "unknown error" the slab may be gone or still there, but if it is there it
            // must be untouched.
            Check(now == nullptr || !ok, "the replaced slab stayed");
            if (now != nullptr)
                Check(FuzzSupport::SameElement(*now, entry.second), "the slab changed in place");
            continue;
        }
        Check(now != nullptr && FuzzSupport::SameElement(*now, entry.second),
              "a replacement changed another element");
    }
    Check(slab != nullptr && slab->record.header.typeID == API_SlabID, "a replacement of no slab");
    std::vector<const Sim::Element*> placed;
    // The new elements are collected in database order and paired by index with the replacements
    // below. Slabs must therefore be placed in request order, and after a late error those present
    // must be the first ones of the request.
    for (const API_Guid& guid : database.Order()) {
        const bool old = std::any_of(before.elements.begin(), before.elements.end(),
                                     [&guid](const auto& entry) { return entry.first == guid; });
        if (!old)
            placed.push_back(const_cast<Sim::Database&>(database).Find(guid));
    }
    const Json::Value& structs = sent["ReplacementStructs"];
    Check(ok ? placed.size() == structs.size() : placed.size() <= structs.size(),
          "placed slabs do not match the replacements");
    // One step for the deletion and one for each placed slab at most: two squares allow three.
    Check(ran <= 1 + placed.size(), "more undo steps than changes");
    // The slab as the snapshot has it, after MoveSlab, against the outline the request claims; the
    // difference between the two is the motion the placed slabs must follow.
    const Outline current = OutlineOf(*slab);
    const Outline captured = ProfileOf(sent["SelectedSlab"]["CapturedStruct"]);
    for (size_t i = 0; i < placed.size(); ++i) {
        Check(placed[i]->record.header.typeID == API_SlabID, "a replacement placed no slab");
        // Two entries are the leading one and the end of the first contour; a hole would add a
        // third.
        Check(placed[i]->polygon.pends.size() == 2, "placed slab of more than one contour");
        CheckPlacedByTheMotion(OutlineOf(*placed[i]),
                               PlacedProfileOf(structs[static_cast<Json::ArrayIndex>(i)]), current, captured);
    }
}

// Takes a real capture of the fixture and builds the requests from it, so ids and coordinates fit
// the project that each input starts with. The prefix bytes must follow the order in which
// LLVMFuzzerTestOneInput consumes them: choice, motion, fault.
void WriteSeeds(const std::string& folder) {
    FuzzSupport::FixtureSelection project = FuzzSupport::StartFixtureProject();
    MakeCompositeOneForSlabs();
    Sim::Select({project.fixture.slab});
    Json::Value capture;
    Check(FuzzSupport::ParseJson(FuzzSupport::Exchange("{\"verb\":\"GET-SELECTED-SLAB\"}"), capture),
          "fixture capture");
    const Json::Value& captured = capture["SelectedSlab"]["CapturedStruct"];
    // The capture's reply serves as the request: a copy keeps SelectedSlab and gains the verb and
    // the replacements.
    auto replace = [&](const Json::Value& structs) {
        Json::Value request = capture;
        request["verb"] = "REPLACE-SLAB";
        request["ReplacementStructs"] = structs;
        return request;
    };
    // Corners run counterclockwise in millimetres, and the last edge's q returns to the first
    // corner. square(1000, 0, 1000, 1) spans x from 1000 to 2000 and shares an edge with square(0,
    // 0, 1000, 1).
    auto square = [](double x, double y, double side, int composite) {
        Json::Value s;
        s["CompositeIndex"] = composite;
        const double px[] = {x, x + side, x + side, x};
        const double py[] = {y, y, y + side, y + side};
        for (int i = 0; i < 4; ++i) {
            Json::Value edge;
            edge["p"]["X"] = px[i];
            edge["p"]["Y"] = py[i];
            edge["q"]["X"] = px[(i + 1) % 4];
            edge["q"]["Y"] = py[(i + 1) % 4];
            s["Profile"].append(edge);
        }
        return s;
    };
    Json::Value same(Json::arrayValue);
    Json::Value again = captured;
    // Composite 1 is the one MakeCompositeOneForSlabs has flagged, so this outline goes back with
    // a composite usable for slabs.
    again["CompositeIndex"] = 1;
    same.append(again);
    Json::Value two(Json::arrayValue);
    two.append(square(0, 0, 1000, 1));
    two.append(square(1000, 0, 1000, 1));
    // Here and in the next two variants only the second replacement is bad. If it is refused,
    // CheckReplacement fails should the sound first one have been placed already.
    Json::Value notForSlabs = two;
    notForSlabs[1]["CompositeIndex"] = 2;
    Json::Value onOneLine = two;
    // The start points become x = 1000, 2000, 3000 and 4000, all at y = 0, so the outline has four
    // points but no area.
    onOneLine[1]["Profile"][2]["p"]["X"] = 3000.0;
    onOneLine[1]["Profile"][2]["p"]["Y"] = 0.0;
    onOneLine[1]["Profile"][3]["p"]["X"] = 4000.0;
    onOneLine[1]["Profile"][3]["p"]["Y"] = 0.0;
    Json::Value malformed = two;
    malformed[1]["Profile"][0]["p"]["X"] = "1000";
    Json::Value twoPoints = two;
    twoPoints[0]["Profile"].resize(2);
    Json::Value realIndex = two;
    // A whole number stored as a real, to try the index's type rather than its value.
    realIndex[0]["CompositeIndex"] = 3.0;
    const struct {
        const char* name;
        Json::Value request;
    } requests[] = {
        {"same-outline", replace(same)},
        {"two-squares", replace(two)},
        {"none", replace(Json::Value(Json::arrayValue))},
        {"malformed-second", replace(malformed)},
        {"two-points", replace(twoPoints)},
        {"real-index", replace(realIndex)},
        {"structs-as-object", replace(Json::Value(Json::objectValue))},
        {"composite-not-for-slabs", replace(notForSlabs)},
        {"outline-on-one-line", replace(onOneLine)},
    };
    const uint8_t slabOnly = 3; // a mask of the slab alone
    for (const auto& r : requests) {
        // As captured; the slab moved or turned since; another selection.
        FuzzSupport::WriteSeed(folder, std::string("replace-") + r.name,
                               std::string(1, static_cast<char>(2 << 5)), FuzzSupport::Compact(r.request));
        // The motion byte 0x08 shifts the slab by 8 * 0.25 = 2 m without turning it.
        FuzzSupport::WriteSeed(folder, std::string("replace-moved-") + r.name,
                               std::string(1, static_cast<char>(0x80 | (2 << 5))) + "\x08",
                               FuzzSupport::Compact(r.request));
        // The motion byte 0x43 shifts by 0.75 m and turns by 90 degrees.
        FuzzSupport::WriteSeed(folder, std::string("replace-turned-") + r.name,
                               std::string(1, static_cast<char>(0x80 | (2 << 5))) + "\x43",
                               FuzzSupport::Compact(r.request));
    }
    Json::Value capturedBroken = replace(two);
    Json::Value& moved = capturedBroken["SelectedSlab"]["CapturedStruct"]["Profile"][2]["p"]["Y"];
    // Moves one captured vertex by 0.02 mm, so the captured outline is no longer the slab's under
    // any motion.
    moved = moved.asDouble() + 0.02;
    FuzzSupport::WriteSeed(folder, "replace-reshaped", std::string(1, static_cast<char>(2 << 5)),
                           FuzzSupport::Compact(capturedBroken));
    Json::Value otherId = replace(two);
    otherId["SelectedSlab"]["UniqeId"] = FuzzSupport::GuidText(project.fixture.straightWall);
    FuzzSupport::WriteSeed(folder, "replace-a-wall", std::string(1, static_cast<char>(2 << 5)),
                           FuzzSupport::Compact(otherId));
    Json::Value noId = replace(two);
    noId["SelectedSlab"].removeMember("UniqeId");
    FuzzSupport::WriteSeed(folder, "replace-without-id", std::string(1, static_cast<char>(2 << 5)),
                           FuzzSupport::Compact(noId));
    // GET-SELECTED-SLAB on every kind, on everything, on nothing, on the slab by mask.
    for (uint8_t kind = 0; kind < 8; ++kind)
        FuzzSupport::WriteSeed(folder, "capture-kind-" + std::to_string(kind),
                               std::string(1, static_cast<char>(2 | (kind << 2) | (1 << 5))),
                               "{\"verb\":\"GET-SELECTED-SLAB\"}");
    FuzzSupport::WriteSeed(folder, "capture-everything", std::string(1, static_cast<char>(1 | (1 << 5))),
                           "{\"verb\":\"GET-SELECTED-SLAB\"}");
    FuzzSupport::WriteSeed(folder, "capture-nothing", std::string(1, static_cast<char>(1 << 5)),
                           "{\"verb\":\"GET-SELECTED-SLAB\"}");
    // The explicit length 2 is needed because the mask's second byte is zero; read as a plain C
    // string it would end after the first.
    FuzzSupport::WriteSeed(folder, "capture-mask-slab",
                           std::string(1, static_cast<char>(slabOnly | (1 << 5))) +
                               std::string("\x20\x00", 2),
                           "{\"verb\":\"GET-SELECTED-SLAB\"}");
    const std::string twoText = FuzzSupport::Compact(replace(two));
    for (size_t i = 0; i < SlabCallCount; ++i) {
        for (int after : {0, 1}) {
            // For ACAPI_Element_Create, index 5, with after 1 this is 0x80 | 0x20 | 5 = 0xA5. Bit
            // 7 of the choice byte is clear in these seeds, so no motion byte comes between the
            // two.
            const char fault = static_cast<char>(0x80 | (after << 5) | static_cast<int>(i));
            FuzzSupport::WriteSeed(folder,
                                   std::string("fault-replace-") + SlabCalls[i] + "-" + std::to_string(after),
                                   std::string(1, static_cast<char>(2 << 5)) + fault, twoText);
            FuzzSupport::WriteSeed(folder,
                                   std::string("fault-capture-") + SlabCalls[i] + "-" + std::to_string(after),
                                   std::string(1, static_cast<char>(2 | (3 << 2) | (1 << 5))) + fault,
                                   "{\"verb\":\"GET-SELECTED-SLAB\"}");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartTarget(WriteSeeds);
    return 0;
}

// The order of steps matters: set-up and motion first, then the snapshot, then the fault armed
// around the one exchange. The reply is judged by the verb actually sent, and the undo check comes
// after the checks of the state that the request left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FixtureSelection project = FuzzSupport::StartFixtureProject();
    MakeCompositeOneForSlabs();
    const uint8_t choice = size > 0 ? data[0] : 0;
    // Capping at size keeps the subtraction below from wrapping around when the selection wants
    // more bytes than the input has, as with an empty input.
    const size_t used = std::min(size, FuzzSupport::SelectByChoice(project, choice, data, size));
    data += used;
    size -= used;
    if ((choice & 0x80) != 0 && size > 0) {
        MoveSlab(project.fixture.slab, data[0]);
        ++data;
        --size;
    }
    FuzzSupport::ForgetSetUp();
    // Request text starting with "{" (0x7B) lies below 0x80 and so is not mistaken for a fault
    // byte.
    const FuzzSupport::InjectedFault fault = FuzzSupport::TakeFault(data, size, SlabCalls, SlabCallCount);
    Json::Value sent;
    const std::string request = FuzzSupport::RequestWithVerb(data, size, Verbs[(choice >> 5) & 3], sent);
    // Taken after MoveSlab, so the moved slab counts as the original state, and before Arm, so the
    // fault cannot strike here.
    const FuzzSupport::ProjectSnapshot before = FuzzSupport::TakeSnapshot();
    FuzzSupport::Arm(fault);
    const std::string response = FuzzSupport::Exchange(request);
    // Disarmed at once, so that a fault the request never reached does not fail a host call made
    // by the checks.
    Sim::ClearFaults();
    if (std::getenv("QUILLANE_FUZZ_SHOW") != nullptr)
        std::fprintf(stderr, "selected %zu, fault: %s after %d\nrequest: %s\nresponse: %s\n",
                     project.selected.size(), fault.call.c_str(), fault.after, request.c_str(),
                     response.c_str());

    // Read from the request, not from the choice byte: where Verbs holds nullptr, the text may
    // still name either slab verb itself.
    const std::string verb = VerbOf(sent);
    if (verb != Verbs[1] && verb != Verbs[2]) {
        Json::Value root;
        Check(response.empty() || FuzzSupport::ParseJson(response, root), "response is no JSON");
        FuzzSupport::CheckNothingOutstanding(before);
        return 0;
    }
    // A replacement that went through is answered with nothing.
    Json::Value reply;
    if (verb == Verbs[2] && response.empty())
        reply["status"] = "OK";
    else
        Check(FuzzSupport::ParseJson(response, reply) && reply.isObject(), "response is no JSON object");
    // Tests the raw response, since reply may hold the status filled in above.
    Check(response != "{\"status\":\"OK\"}", "a slab verb answered OK");
    if (verb == Verbs[1]) {
        // A capture carries no status, so its presence marks an error answer.
        if (reply.isMember("status")) {
            FuzzSupport::CheckStatusReply(response);
            Check(reply["status"] == "ERR", "a capture answered OK");
        } else {
            CheckCapture(reply, project, before, !fault.call.empty());
        }
        Check(Sim::GetUndo().steps.empty() && FuzzSupport::ElementsUnchanged(before),
              "a capture changed the project");
    } else {
        if (!response.empty())
            FuzzSupport::CheckStatusReply(response);
        CheckReplacement(sent, reply, before);
    }
    // Looks at the project as the request left it, so it has to come before CheckUndoGivesBack,
    // which is given the snapshot to return to and the names of the two undo steps.
    FuzzSupport::CheckProjectSound();
    FuzzSupport::CheckUndoGivesBack(before, {"Delete Element", "Place Slab"});
    FuzzSupport::CheckNothingOutstanding(before);
    return 0;
}
