// Meta information on many elements: SET-META's writes and GET-META's reads
// against the parse of the same items' JSON as the floor.
#include "BenchHost.hpp"

#include "Bim/Properties/BimMetaInfo.hpp"
#include "Bim/Properties/MetaInfoProperties.hpp"
#include "SimDatabase.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Number of items in each generated list. It also multiplies the processed-item counts, so the
// reported rates are per item and not per element: 1000 elements make 10000 items in one
// iteration.
constexpr int NamesPerElement = 10;

Json::Value MetaInfoJson() {
    Json::Value list(Json::arrayValue);
    for (int n = 0; n < NamesPerElement; ++n) {
        Json::Value item(Json::objectValue);
        item["name"] = "Name " + std::to_string(n);
        // Cycles through 1 to 4: n = 3 gives 4 and n = 4 starts again at 1. Ten items thus hold
        // types 1 and 2 three times, and types 3 and 4 twice.
        item["valueType"] = 1 + n % 4;
        item["unitType"] = 0;
        item["doubleValue"] = n * 1.5;
        item["integerValue"] = n;
        item["stringValue"] = "Value " + std::to_string(n);
        list.append(item);
    }
    return list;
}

GS::Array<Bim::BimMetaInfo> MetaInfos() {
    GS::Array<Bim::BimMetaInfo> infos;
    Json::Value list = MetaInfoJson();
    for (const Json::Value& item : list) {
        Bim::BimMetaInfo info;
        // Filled through FromJson from the same list the floor parses, so the property benchmarks
        // and the floor work on equal items.
        info.FromJson(item);
        infos.Push(info);
    }
    return infos;
}

std::vector<API_Guid> MakeElements(int count) {
    std::vector<API_Guid> elements;
    // Even indexes become walls and odd ones slabs, so both element types take an equal share when
    // count is even.
    for (int i = 0; i < count; ++i)
        elements.push_back(Sim::GetDatabase().Create(i % 2 == 0 ? API_WallID : API_SlabID));
    return elements;
}

void BM_SetMetaInfo(benchmark::State& state) {
    BenchSupport::StartHost();
    std::vector<API_Guid> elements = MakeElements(static_cast<int>(state.range(0)));
    GS::Array<Bim::BimMetaInfo> infos = MetaInfos();
    // Each iteration writes the same values to the same elements. Only the first meets elements
    // without them; the later ones time rewriting.
    for (auto _ : state) {
        for (const API_Guid& element : elements)
            Bim::SetMetaInfoProperties(element, infos);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * NamesPerElement);
}

void BM_GetMetaInfo(benchmark::State& state) {
    BenchSupport::StartHost();
    std::vector<API_Guid> elements = MakeElements(static_cast<int>(state.range(0)));
    GS::Array<Bim::BimMetaInfo> infos = MetaInfos();
    // Written ahead of the timed loop, so that each read has its properties to find.
    for (const API_Guid& element : elements)
        Bim::SetMetaInfoProperties(element, infos);
    for (auto _ : state) {
        for (const API_Guid& element : elements) {
            // A fresh array for each element keeps one read from adding to another's result, and
            // puts its allocation and release into the measured time.
            GS::Array<Bim::BimMetaInfo> read;
            Bim::GetMetaInfoProperties(element, read);
            benchmark::DoNotOptimize(read);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * NamesPerElement);
}

// Floor: jsoncpp parsing the "metaInfo" lists of the same elements.
void BM_ParseMetaInfoJson(benchmark::State& state) {
    // Holds one element's list, written once outside the loop. The loop parses it once per
    // element, which gives the floor the same number of items.
    std::string text = Json::FastWriter().write(MetaInfoJson());
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) {
            Json::Value value;
            Json::Reader().parse(text, value);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * NamesPerElement);
}

} // namespace

BENCHMARK(BM_SetMetaInfo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetMetaInfo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMetaInfoJson)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
