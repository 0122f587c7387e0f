// Attribute index maps and GDL parameter conversion at model sizes: the import
// of n attributes and the conversion of n parameters must grow linearly in n.
#include "SimAttributes.hpp"
#include "SimHost.hpp"
#include "SimParameters.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Values/BimGdlParam.hpp"
#include "Support/SurfaceImport.hpp"

#include "ACAPinc.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Old indexes are 16-bit before the 23 build; keep them in range there.
int OldIndex(int i) {
    // Yields 1 to 30000 and then repeats: i = 0 gives 1, i = 29999 gives 30000, i = 30000 gives 1
    // again. The top stays below 32767, the largest signed 16-bit value, and 0 is not produced.
    return 1 + (i % 30000);
}

// Creates (or finds) one surface per entry and maps its old index, as a section does.
class SurfaceImport : public AttributeSection {
public:
    StatusCode Import(AttributeHandler& handler, const Json::Value& section, bool) override {
        return TestSupport::ImportSurfacesByName(handler, section);
    }
    // Does nothing and reports success, as the benchmarks here only import.
    StatusCode Write(AttributeHandler&, Json::Value&, AttributeIndexSet&) override { return StatusOk; }
};

void MapsAndUsedSets(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The braces matter: with round brackets this line would declare a function instead of a
        // handler. A new handler per iteration keeps the maps from filling up across iterations.
        AttributeHandler handler{AttributeSectionSet()};
        for (int i = 0; i < n; ++i) {
            handler.AddMapping(AttributeHandler::Kind::Composite, i,
                               static_cast<API_AttributeIndex>(OldIndex(i)));
            handler.AddComposite(static_cast<API_AttributeIndex>(OldIndex(i)));
        }
        long sum = 0;
        // Only Composite mappings were added above, so the composite lookup finds an entry for
        // each i while the surface lookup asks for an index that was not mapped.
        for (int i = 0; i < n; ++i)
            sum += handler.GetCompositeIndex(i) + handler.GetSurfaceIndex(i);
        // Hands the sum to the library so that the compiler can't drop the lookups as unused work.
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
// Runs at 1000, 10000 and 30000. The last equals the period of OldIndex, so no old index occurs
// twice within a run.
BENCHMARK(MapsAndUsedSets)->RangeMultiplier(10)->Range(1000, 30000)->Complexity(benchmark::oN);

void ImportThroughTheHost(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Json::Value surfaces(Json::arrayValue);
    for (int i = 0; i < n; ++i) {
        Json::Value entry;
        entry["Id"] = OldIndex(i);
        entry["Name"] = "Surface " + std::to_string(i);
        surfaces.append(entry);
    }
    SurfaceImport section;
    AttributeSectionSet sections;
    // The set is given the address of a local, so section has to stay alive for as long as
    // handlers made from the set are in use; it is declared first and so destroyed last.
    sections.Set(AttributeKind::Surface, &section);
    Sim::Host::Reset();
    for (int pen = 1; pen <= 255; ++pen)
        Sim::GetAttributes().SetPen(static_cast<API_AttributeIndex>(pen), pen / 255.0, 0.5, 0.25);
    for (auto _ : state) {
        // Deletes surfaces 1 to n off the clock. Otherwise the names left by the iteration before
        // would be found again, and the timed import would look up surfaces instead of creating
        // them.
        state.PauseTiming();
        for (int i = 1; i <= n; ++i)
            Sim::GetAttributes().Delete(API_MaterialID, static_cast<API_AttributeIndex>(i));
        state.ResumeTiming();
        AttributeHandler handler(sections);
        // The five sections go in as composites, building materials, surfaces, fills and layers.
        // Only the third has entries here; the others are null values.
        StatusCode status = handler.ImportAttributes(Json::Value(), Json::Value(), surfaces, Json::Value(),
                                                     Json::Value(), false);
        benchmark::DoNotOptimize(status);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
// Sized within the 16-bit index range of the 21 and 22 builds.
BENCHMARK(ImportThroughTheHost)->Arg(1000)->Arg(3000)->Arg(10000)->Complexity(benchmark::oN);

std::vector<API_AddParType> HostParams(int n) {
    std::vector<API_AddParType> params;
    for (int i = 0; i < n; ++i) {
        std::string name = "p" + std::to_string(i);
        // Cycles through five parameter shapes, so a run of any size has the same mix: p5 is a
        // length of 0.005, p6 material 6, p7 a text, p8 a false boolean and p9 a 2 by 2 array.
        switch (i % 5) {
        case 0:
            params.push_back(Sim::NumberParam(name.c_str(), APIParT_Length, 0.001 * i));
            break;
        case 1:
            // Stays within 0 to 99, the surface indexes that JsonToParamsAndCompare maps; p101
            // gets material 1.
            params.push_back(Sim::NumberParam(name.c_str(), APIParT_Mater, i % 100));
            break;
        case 2:
            params.push_back(Sim::TextParam(name.c_str(), u"Oak veneer"));
            break;
        case 3:
            params.push_back(Sim::NumberParam(name.c_str(), APIParT_Boolean, i % 2));
            break;
        default:
            params.push_back(Sim::NumberArrayParam(name.c_str(), APIParT_Length, {{1.0, 2.0}, {3.0, 4.0}}));
            break;
        }
    }
    return params;
}

// Releases what the Sim calls in HostParams set up for each record. The vector keeps its length,
// but its records are not to be read afterwards.
void Dispose(std::vector<API_AddParType>& params) {
    for (API_AddParType& param : params)
        Sim::DisposeParam(param);
}

void ParamsToJson(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<API_AddParType> params = HostParams(n);
    for (auto _ : state) {
        Bim::BimGdlParamTable table;
        for (const API_AddParType& record : params) {
            Bim::BimGdlParam param(record);
            // The names p0, p1 and so on are distinct, so the table ends up with one entry per
            // record.
            table.Add(param.GetName(), param);
        }
        Json::Value list = Bim::GdlParamsToJson(table);
        benchmark::DoNotOptimize(list);
    }
    // Has to wait until after the loop, because each iteration converts the records afresh.
    Dispose(params);
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ParamsToJson)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void JsonToParamsAndCompare(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<API_AddParType> params = HostParams(n);
    std::vector<Bim::BimGdlParam> current;
    Json::Value entries(Json::arrayValue);
    for (const API_AddParType& record : params) {
        current.emplace_back(record);
        entries.append(current.back().ToJson());
    }
    // From here on only current and entries are read, so the host records can go before the timing
    // starts.
    Dispose(params);
    // Maps surfaces 0 to 99 to themselves, so a material index read from JSON stands for the same
    // surface as the one in current.
    AttributeHandler handler{AttributeSectionSet()};
    for (int i = 0; i < 100; ++i)
        handler.AddMapping(AttributeHandler::Kind::Surface, i, static_cast<API_AttributeIndex>(i));
    for (auto _ : state) {
        int same = 0;
        for (int i = 0; i < n; ++i) {
            Bim::BimGdlParam incoming;
            // Both sides come from the same record. The comparison runs only if the entry was read
            // with StatusOk, so an entry that fails to read is not counted.
            if (incoming.FromJson(entries[i]) == StatusOk &&
                Bim::IsSameGdlParam(current[i], incoming, handler))
                ++same;
        }
        benchmark::DoNotOptimize(same);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(JsonToParamsAndCompare)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// The floor: jsoncpp's own write and parse of the same "attributeList".
void JsonWriteAndParseFloor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<API_AddParType> params = HostParams(n);
    Json::Value list(Json::arrayValue);
    for (const API_AddParType& record : params)
        list.append(Bim::BimGdlParam(record).ToJson());
    Dispose(params);
    for (auto _ : state) {
        std::string text = Json::FastWriter().write(list);
        Json::Value parsed;
        Json::Reader().parse(text, parsed);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(JsonWriteAndParseFloor)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

} // namespace

// Written out instead of BENCHMARK_MAIN because the parameter benchmarks use the simulated host
// without resetting it themselves. Initialize comes first, as it takes the library's own flags out
// of argv.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Sim::Host::Reset();
    benchmark::RunSpecifiedBenchmarks();
    Sim::Host::Shutdown();
    return 0;
}
