// Host elements of mixed kinds read and written as JSON text, against jsoncpp
// writing the same document as the floor.
#include "BenchHost.hpp"

#include "Bim/Elements/BimElements.hpp"
#include "SimFixtureProject.hpp"
#include "Support/HostElement.hpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// Works for any element class with IsLinked, EnsureBimId and ToJson. An element that is not linked
// is left out of the set, so the arrays can be shorter than the host's lists.
template <class Kind> void Append(Kind& element, bool ensureId, Json::Value& set) {
    if (!element.IsLinked())
        return;
    // Comes before ToJson, so that an id given here already exists when the element is written.
    if (ensureId)
        element.EnsureBimId();
    Json::Value object;
    element.ToJson(object);
    set.append(std::move(object));
}

// What an export does per element: read it from the host, convert it, write it.
Json::Value ExportDocument(bool ensureIds) {
    // Shared by all openings and objects of one export, then dropped, so each export starts with
    // an empty cache.
    Bim::LibPartLookupCache cache;
    Json::Value document(Json::objectValue);
    Json::Value walls(Json::arrayValue), slabs(Json::arrayValue), roofs(Json::arrayValue),
        openings(Json::arrayValue), objects(Json::arrayValue);
    for (API_ElemTypeID type :
         {API_WallID, API_SlabID, API_RoofID, API_WindowID, API_DoorID, API_ObjectID, API_LampID}) {
        GS::Array<API_Guid> list;
        ACAPI_Element_GetElemList(type, &list, 0x10000000);
        for (const API_Guid& guid : list) {
            API_Element element = TestSupport::HostElement(guid);
            if (type == API_WallID) {
                Bim::BimElementWall wall(element);
                Append(wall, ensureIds, walls);
            } else if (type == API_SlabID) {
                Bim::BimElementSlab slab(element);
                Append(slab, ensureIds, slabs);
            } else if (type == API_RoofID) {
                Bim::BimElementRoof roof(element);
                Append(roof, ensureIds, roofs);
            } else if (type == API_WindowID || type == API_DoorID) {
                // Windows and doors go into the same array, just as objects and lamps share the
                // last branch. Both are filled through SetFromApi, which takes the shared cache.
                Bim::BimElementOpening opening;
                opening.SetFromApi(element, &cache);
                Append(opening, ensureIds, openings);
            } else {
                Bim::BimElementObject object;
                object.SetFromApi(element, &cache);
                Append(object, ensureIds, objects);
            }
        }
    }
    // Moved rather than copied, because copying a Json::Value would duplicate the whole tree
    // within the timed export.
    document["Walls"] = std::move(walls);
    document["Slabs"] = std::move(slabs);
    document["Roofs"] = std::move(roofs);
    document["Openings"] = std::move(openings);
    document["Objects"] = std::move(objects);
    return document;
}

// Starts a new host for each run, so sizes don't add up. The timed exports can then pass false and
// leave the ids alone.
void PrepareModel(benchmark::State& state) {
    BenchSupport::StartHost();
    Sim::GenerateModel(static_cast<size_t>(state.range(0)));
    // Every element gets its Bim id once, as a first export leaves them.
    ExportDocument(true);
}

void BM_ElementsToJsonText(benchmark::State& state) {
    PrepareModel(state);
    for (auto _ : state) {
        // Times reading, converting and writing together; taking away the floor's time at the same
        // size leaves roughly the cost of reading and converting.
        std::string text = Json::FastWriter().write(ExportDocument(false));
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Floor: jsoncpp writing the finished document.
void BM_JsonWriteFloor(benchmark::State& state) {
    PrepareModel(state);
    // Built once outside the loop, so only the writing is timed.
    Json::Value document = ExportDocument(false);
    for (auto _ : state) {
        std::string text = Json::FastWriter().write(document);
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Runs at 1000, 10000 and 100000. Complexity without an argument lets the library pick the curve
// that fits best.
BENCHMARK(BM_ElementsToJsonText)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_JsonWriteFloor)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
