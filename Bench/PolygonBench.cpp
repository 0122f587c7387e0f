// Polygons with many arc edges: reading the memo, building it, and the JSON
// writer, against jsoncpp writing the same document as the floor.
#include "BenchHost.hpp"

#include "Bim/Values/BimPolygon.hpp"
#include "SimDatabase.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A closed contour of n vertices whose edges are all arcs.
Bim::BimPolygonList ArcPolygon(int n) {
    Bim::BimPolygon contour;
    for (int i = 0; i < n; ++i) {
        Bim::BimPolySegment segment;
        // Spreads the vertices evenly on a circle of radius 10. With n = 1000, i = 250 gives a
        // quarter turn and the point (0, 10), up to rounding.
        double angle = 2.0 * M_PI * i / n;
        segment.x = 10.0 * std::cos(angle);
        segment.y = 10.0 * std::sin(angle);
        segment.isArc = true;
        segment.arcAngle = 0.01;
        contour.Push(segment);
    }
    // Repeats the first vertex by copying it, so the contour closes exactly and not just within
    // rounding. This needs n to be at least 1. The copy starts no edge, hence no arc: n = 1000
    // gives 1001 vertices and 1000 arcs.
    Bim::BimPolySegment closing = contour[0];
    closing.isArc = false;
    contour.Push(closing);
    return {contour};
}

API_Guid StoreAsSlab(const Bim::BimPolygonList& list, API_Polygon& header) {
    API_Guid guid = Sim::GetDatabase().Create(API_SlabID);
    API_ElementMemo memo;
    // Fills the caller's header with the three counts, which PolygonListFromMemo is later given
    // along with the slab's guid.
    Bim::MemoFromPolygonList(list, header.nCoords, header.nArcs, header.nSubPolys, memo);
    Sim::GetDatabase().Find(guid)->polygon = Sim::PolygonFromMemo(memo);
    // Released only after the polygon has been taken from the memo, whose handles belong to this
    // function.
    ACAPI_DisposeElemMemoHdls(&memo);
    return guid;
}

void BM_PolygonListFromMemo(benchmark::State& state) {
    BenchSupport::StartHost();
    // Zeroed first, because StoreAsSlab sets only the three counts.
    API_Polygon header = {};
    API_Guid slab = StoreAsSlab(ArcPolygon(static_cast<int>(state.range(0))), header);
    for (auto _ : state) {
        Bim::BimPolygonList read;
        Bim::PolygonListFromMemo(slab, header, read);
        benchmark::DoNotOptimize(read);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MemoFromPolygonList(benchmark::State& state) {
    BenchSupport::StartHost();
    Bim::BimPolygonList list = ArcPolygon(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        API_ElementMemo memo;
        Int32 nCoords = 0, nArcs = 0, nSubPolys = 0;
        Bim::MemoFromPolygonList(list, nCoords, nArcs, nSubPolys, memo);
        // Disposal has to happen in each iteration, or the handles would pile up; its cost is
        // therefore part of the measured time.
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PolygonsToJsonText(benchmark::State& state) {
    Bim::BimPolygonList list = ArcPolygon(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Times both building the document and writing it. The floor builds its document once
        // before the loop, so the gap between the two is roughly the cost of PolygonsToJson.
        std::string text = Json::FastWriter().write(Bim::PolygonsToJson(list));
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Floor: jsoncpp writing the finished document.
void BM_JsonWriteFloor(benchmark::State& state) {
    Json::Value document = Bim::PolygonsToJson(ArcPolygon(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::string text = Json::FastWriter().write(document);
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Runs with 1000, 10000 and 100000 vertices; the complexity fit uses the size each benchmark
// passes to SetComplexityN.
BENCHMARK(BM_PolygonListFromMemo)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(BM_MemoFromPolygonList)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(BM_PolygonsToJsonText)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(BM_JsonWriteFloor)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

BENCHMARK_MAIN();
