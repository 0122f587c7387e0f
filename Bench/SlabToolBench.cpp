// REPLACE-SLAB through the dispatcher: a slab of a long outline captured by
// GET-SELECTED-SLAB and replaced by its two halves, beside jsoncpp parsing the
// same request: the least any add-on must pay; and beside the fair floor:
// the parse with the host calls the replacement must make.
#include "Core/MemoHolder.hpp"

#include "Support/GeneratedProject.hpp"
#include "Support/HostCalls.hpp"
#include "Support/PeakMemory.hpp"

#include "BM.hpp"
#include "SimAttributes.hpp"
#include "SimSelection.hpp"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using BenchSupport::ForgetOutput;
using BenchSupport::Handle;

using Outline = std::vector<API_Coord>;

// A regular polygon of n vertices, 50 m across, anticlockwise.
Outline Circle(size_t n) {
    // The closing vertex is left out, so n points give n edges: for n = 4 the angles are 0, 90,
    // 180 and 270 degrees. StoreSlab and Struct each close the ring in their own way and would
    // double a vertex if it were repeated here.
    Outline outline(n);
    for (size_t i = 0; i < n; ++i) {
        const double angle = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        outline[i] = {25.0 * std::cos(angle), 25.0 * std::sin(angle)};
    }
    return outline;
}

// Lays the outline out as a memo polygon: an unused slot 0, the vertices, then the first vertex
// again. With 4 vertices coords holds 6 entries, nCoords is 5 and pends is {0, 5}. The outline
// must not be empty, since its front is read.
API_Guid StoreSlab(const Outline& outline) {
    API_Element record;
    std::memset(&record, 0, sizeof(record));
    record.header.typeID = API_SlabID;
    record.header.layer = 1;
    record.slab.modelElemStructureType = API_BasicStructure;
    Sim::MemoPolygon polygon;
    polygon.coords.push_back({0, 0});
    polygon.pends.push_back(0);
    polygon.coords.insert(polygon.coords.end(), outline.begin(), outline.end());
    polygon.coords.push_back(outline.front());
    polygon.pends.push_back(static_cast<Int32>(polygon.coords.size() - 1));
    record.slab.poly.nCoords = static_cast<Int32>(polygon.coords.size() - 1);
    record.slab.poly.nSubPolys = 1;
    return Sim::GetDatabase().Create(record, polygon);
}

// An outline as the web platform sends it: edges in millimetres.
Json::Value Struct(const Outline& outline, int composite) {
    // Each edge runs from a vertex to the next, and the modulo leads the last one back to vertex
    // 0, so the profile has as many edges as the outline has vertices.
    Json::Value captured(Json::objectValue);
    captured["CompositeIndex"] = composite;
    // The assignment yields a reference to the stored member, so the edges appended below land in
    // captured itself.
    Json::Value& profile = captured["Profile"] = Json::Value(Json::arrayValue);
    for (size_t i = 0; i < outline.size(); ++i) {
        const API_Coord& p = outline[i];
        const API_Coord& q = outline[(i + 1) % outline.size()];
        Json::Value edge(Json::objectValue);
        edge["p"]["X"] = p.x * 1000.0;
        edge["p"]["Y"] = p.y * 1000.0;
        edge["q"]["X"] = q.x * 1000.0;
        edge["q"]["Y"] = q.y * 1000.0;
        profile.append(edge);
    }
    return captured;
}

// The halves' composites 1 and 2, available for slabs.
void AddSlabComposites() {
    // The order counts: the requests name these composites by the indices 1 and 2 that BuildScene
    // hands to Struct.
    for (const char* name : {"Slab composite 1", "Slab composite 2"}) {
        Sim::StoredAttribute composite;
        std::memset(&composite.record, 0, sizeof(composite.record));
        composite.record.header.typeID = API_CompWallID;
        composite.record.header.flags = APICWall_ForSlab;
        composite.name = GS::UniString(name);
        composite.lines = {{1, 1}};
        Sim::GetAttributes().Add(std::move(composite));
    }
}

// What the benchmarks share about one prepared slab. A non-empty error means that BuildScene
// stopped early, leaving request empty and vertices at 0, so it has to be looked at before a
// measurement is reported.
struct Scene {
    API_Guid slab;
    Sim::Element saved;
    size_t vertices = 0;
    std::string request;
    std::string error;
};

// A slab of n vertices in a fresh host, captured as the platform would, and
// the request that replaces it by the two halves of its outline.
Scene BuildScene(size_t n) {
    BenchSupport::StartGeneratedProject(0);
    AddSlabComposites();
    Scene scene;
    const Outline outline = Circle(n);
    scene.slab = StoreSlab(outline);
    // A copy by value, taken while the slab still stands: the replacement deletes the element, and
    // PutBack needs its full state afterwards.
    scene.saved = *Sim::GetDatabase().Find(scene.slab);
    Sim::Select({scene.slab});
    Json::Value capture;
    const std::string captured = Handle(R"({"verb":"GET-SELECTED-SLAB"})");
    // The capture has to show all n edges before it is built into the request; otherwise the
    // benchmark would time a smaller or failed job.
    if (!Json::Reader().parse(captured, capture, false) ||
        capture["SelectedSlab"]["CapturedStruct"]["Profile"].size() != n) {
        scene.error = "GET-SELECTED-SLAB answered " + captured.substr(0, 200);
        return scene;
    }
    Json::Value request(Json::objectValue);
    request["verb"] = "REPLACE-SLAB";
    // Taken over whole from the reply, so the request also carries the slab's UniqeId, by which
    // ReplaceFairWork finds the element.
    request["SelectedSlab"] = capture["SelectedSlab"];
    Json::Value& halves = request["ReplacementStructs"] = Json::Value(Json::arrayValue);
    // Both halves contain the vertices at the ends of the cut. For n = 1000 the first takes
    // vertices 0 to 500 and the second 500 to 999 plus vertex 0, 501 each, so vertices becomes
    // 1002, two more than the outline has.
    halves.append(Struct(Outline(outline.begin(), outline.begin() + static_cast<long>(n / 2 + 1)), 1));
    Outline second(outline.begin() + static_cast<long>(n / 2), outline.end());
    second.push_back(outline.front());
    halves.append(Struct(second, 2));
    scene.vertices = n / 2 + 1 + second.size();
    scene.request = Json::FastWriter().write(request);
    ForgetOutput();
    return scene;
}

// The slab as it was, and none of the slabs placed for it.
void PutBack(const Scene& scene) {
    Sim::Database& database = Sim::GetDatabase();
    // Held in a list of its own, because the loop changes the database's slabs while walking it.
    // The original is cleared too if it is still there, so this works whether or not a replacement
    // took place.
    const Sim::Database::GuidList slabs = database.OfType(API_SlabID);
    for (const API_Guid& guid : slabs)
        database.Restore(guid, nullptr);
    database.Restore(scene.slab, &scene.saved);
    ForgetOutput();
}

// Whether the slab went and its halves stand, with every vertex of theirs.
bool Replaced(const Scene& scene) {
    Sim::Database& database = Sim::GetDatabase();
    if (database.Find(scene.slab) != nullptr || database.OfType(API_SlabID).size() != 2)
        return false;
    // For n = 1000 each half is stored with 503 coordinates, of which 501 count; the two add up to
    // the expected 1002.
    size_t vertices = 0;
    for (const API_Guid& guid : database.OfType(API_SlabID))
        vertices += database.Find(guid)->polygon.coords.size() - 2; // slot 0 and the closing repeat
    return vertices == scene.vertices;
}

void BM_ReplaceSlab(benchmark::State& state) {
    Scene scene = BuildScene(static_cast<size_t>(state.range(0)));
    std::string response;
    size_t kept = 0;
    // This first run gives the memory figures and also the result checked below. It uses up the
    // slab, which is why even the first timed iteration has to begin with PutBack.
    const size_t peak = BenchSupport::PeakOf([&] { response = Handle(scene.request); }, kept);
    // The verb answers success with an empty text, so any text is an error. An error from
    // BuildScene is kept rather than overwritten by the failure that follows from it.
    if (scene.error.empty() && (!response.empty() || !Replaced(scene)))
        scene.error = "REPLACE-SLAB answered \"" + response + "\" or placed other slabs";
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        // Restoring the scene is needed before every request, since the previous one deleted the
        // slab it names, but its cost stays out of the measured time.
        state.PauseTiming();
        PutBack(scene);
        state.ResumeTiming();
        response = Handle(scene.request);
        benchmark::DoNotOptimize(response.data());
    }
    // Throughput is counted on the request, as the reply to a successful replacement is empty.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(scene.request.size()));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    BenchSupport::ReportKept(state, kept);
    Sim::Host::Shutdown();
}

void BM_ReplaceSlab_Floor(benchmark::State& state) {
    const Scene scene = BuildScene(static_cast<size_t>(state.range(0)));
    // Parsing needs only the request text, so the host is gone before memory and time are
    // measured.
    Sim::Host::Shutdown();
    Json::Value document;
    const size_t peak = BenchSupport::PeakOf([&] { Json::Reader().parse(scene.request, document, false); });
    if (!scene.error.empty() || document["ReplacementStructs"].size() != 2) {
        state.SkipWithError(scene.error.empty() ? "the floor's request did not parse" : scene.error.c_str());
        return;
    }
    for (auto _ : state) {
        // A new document in each iteration, so that building the tree and destroying it are both
        // timed.
        Json::Value parsed;
        Json::Reader().parse(scene.request, parsed, false);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(scene.request.size()));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
}

// The handle comes back zeroed, so slot 0 of the coordinates and the first entry of pends need no
// writing. Items are reached as (*handle)[i].
template <class T> T** NewItems(size_t count) {
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(count * sizeof(T)), ALLOCATE_CLEAR, 0));
}

// One replacement placed as it must be: the slab tool's defaults, the
// composite, the outline in memo handles, the creation in its undoable step.
// (The slab was not moved since the capture: its motion changes no point.)
void PlaceReplacement(const Json::Value& replacement) {
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.typeID = API_SlabID;
    // The type must be set before this call, as it selects the tool whose defaults are read; the
    // structure and composite are set after it so that the defaults do not overwrite them.
    ACAPI_Element_GetDefaults(&element, nullptr);
    element.slab.modelElemStructureType = API_CompositeStructure;
    element.slab.composite = replacement["CompositeIndex"].asInt();
    const Json::Value& profile = replacement["Profile"];
    const size_t n = profile.size();
    MemoHolder memo;
    // For a half of 501 edges this is 503 slots: slot 0, the vertices in 1 to 501 and the closing
    // repeat in 502, which is also the value of nCoords and of pends[1].
    memo->coords = NewItems<API_Coord>(n + 2);
    memo->pends = NewItems<Int32>(2);
    // No arcs: every edge of the outline is straight.
    memo->parcs = NewItems<API_PolyArc>(0);
    // Only the start of each edge is read, since its end is the start of the next one. Division by
    // 1000 turns the millimetres of the request back into metres.
    for (Json::ArrayIndex i = 0; i < n; ++i)
        (*memo->coords)[i + 1] = {profile[i]["p"]["X"].asDouble() / 1000.0,
                                  profile[i]["p"]["Y"].asDouble() / 1000.0};
    (*memo->coords)[n + 1] = (*memo->coords)[1];
    (*memo->pends)[1] = static_cast<Int32>(n + 1);
    element.slab.poly.nCoords = static_cast<Int32>(n + 1);
    element.slab.poly.nSubPolys = 1;
    ACAPI_CallUndoableCommand("Place Slab", [&]() { return ACAPI_Element_Create(&element, &memo.Get()); });
}

// The floor's parse, the slab and its outline read, its deletion in an
// undoable step, then each replacement placed.
void ReplaceFairWork(const std::string& request) {
    // The deletion and each placement are undoable steps of their own, so a request with two
    // halves makes three. BM_ReplaceSlab_FairFloor compares these calls with the verb's, so
    // adding, merging or dropping one here can break that comparison.
    Json::Value document;
    Json::Reader().parse(request, document, false);
    API_Element slab;
    std::memset(&slab, 0, sizeof(slab));
    slab.header.guid = GSGuid2APIGuid(GS::Guid(document["SelectedSlab"]["UniqeId"].asCString()));
    ACAPI_Element_Get(&slab);
    {
        MemoHolder memo;
        ACAPI_Element_GetMemo(slab.header.guid, &memo.Get(), 9);
    }
    ACAPI_CallUndoableCommand("Delete Element", [&]() {
#if AC_VERSION >= 23
        // From version 23 on the deletion takes an array of guids; before that it takes a handle
        // of element heads, which is allocated and released here.
        GS::Array<API_Guid> guids;
        guids.Push(slab.header.guid);
        return ACAPI_Element_Delete(guids);
#else
        GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), ALLOCATE_CLEAR, 0);
        reinterpret_cast<API_Elem_Head*>(*heads)->guid = slab.header.guid;
        // The result is kept in a variable so that the handle can be released before the undoable
        // step returns it.
        const GSErrCode err = ACAPI_Element_Delete(reinterpret_cast<API_Elem_Head**>(heads), 1);
        BMKillHandle(&heads);
        return err;
#endif
    });
    for (const Json::Value& replacement : document["ReplacementStructs"])
        PlaceReplacement(replacement);
}

void BM_ReplaceSlab_FairFloor(benchmark::State& state) {
    Scene scene = BuildScene(static_cast<size_t>(state.range(0)));
    std::string response;
    const BenchSupport::HostCalls verb = BenchSupport::CallsOf([&] { response = Handle(scene.request); });
    if (scene.error.empty() && (!response.empty() || !Replaced(scene)))
        scene.error = "REPLACE-SLAB answered \"" + response + "\" or placed other slabs";
    // The verb has just deleted the slab; the floor must start from the same state for its calls
    // to be comparable.
    PutBack(scene);
    size_t peak = 0;
    // The two measurements are nested so that a single run gives both the host calls and the peak;
    // a second run would need another PutBack.
    const BenchSupport::HostCalls floor =
        BenchSupport::CallsOf([&] { peak = BenchSupport::PeakOf([&] { ReplaceFairWork(scene.request); }); });
    // The floor's slabs are the verb's: the two halves with every vertex.
    if (scene.error.empty() && !Replaced(scene))
        scene.error = "the floor placed other slabs";
    // An empty text means that both did the same host work in the calls named here; otherwise the
    // text becomes the reason for skipping the benchmark.
    if (scene.error.empty())
        scene.error = BenchSupport::SameHostWork(verb, floor,
                                                 {"ACAPI_Element_Get", "ACAPI_Element_GetMemo",
                                                  "ACAPI_CallUndoableCommand", "ACAPI_Element_Delete",
                                                  "ACAPI_Element_GetDefaults", "ACAPI_Element_Create"});
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The floor deletes the slab just as the verb does, so it too needs a restored scene each
        // time, outside the timing.
        PutBack(scene);
        state.ResumeTiming();
        ReplaceFairWork(scene.request);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(scene.request.size()));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    Sim::Host::Shutdown();
}

// Counts of outline vertices, not of project elements: they reach BuildScene as n, giving halves
// of 501 and 5001 vertices.
void OutlineSizes(benchmark::internal::Benchmark* benchmark) {
    BenchSupport::Sizes(benchmark, {1000, 10000});
}

} // namespace

// All three take the same sizes, so the verb can be set against both floors at each outline
// length.
BENCHMARK(BM_ReplaceSlab)->Apply(OutlineSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceSlab_Floor)->Apply(OutlineSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceSlab_FairFloor)->Apply(OutlineSizes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
