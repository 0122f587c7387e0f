// GET-SELECTED-COMPOSITES through the dispatcher with every element of a
// generated project selected, beside jsoncpp building the same reply from
// values at hand and writing it: the least any add-on must pay.
#include "Support/GeneratedProject.hpp"
#include "Support/JsonRebuild.hpp"
#include "Support/PeakMemory.hpp"

#include "SimAttributes.hpp"
#include "SimSelection.hpp"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <string>
#include <vector>

namespace {

using BenchSupport::ForgetOutput;
using BenchSupport::Handle;

const char* const Request = R"({"verb":"GET-SELECTED-COMPOSITES"})";

// The generator's composites have skins but no lines between them; a
// composite as ARCHICAD keeps it has one line more than skins, and only then
// does the reply carry its skins with their building materials.
void SeparateSkins() {
    Sim::Attributes& attributes = Sim::GetAttributes();
    API_Attribute lineType = {};
    lineType.header.typeID = API_LinetypeID;
    lineType.linetype.type = APILine_SolidLine;
    const API_AttributeIndex solid = attributes.Add(lineType, "Bench Solid Line");
    attributes.SetPen(1, 0.0, 0.0, 0.0);
    for (API_AttributeIndex index = 1; index <= attributes.Count(API_CompWallID); ++index) {
        Sim::StoredAttribute* composite = attributes.Find(API_CompWallID, index);
        if (composite == nullptr)
            continue;
        API_CWallLineComponent line = {};
        line.ltypeInd = solid;
        line.linePen = 1;
        composite->lines.assign(composite->skins.size() + 1, line);
    }
}

// The generator's walls are of composite structure, its slabs and roofs are
// not, and its openings and objects have no structure: a selection of all of
// them lists every wall and the composite with what it depends on.
size_t SelectEverything(size_t elements) {
    BenchSupport::StartGeneratedProject(elements);
    SeparateSkins();
    const auto& order = Sim::GetDatabase().Order();
    Sim::Select(std::vector<API_Guid>(order.begin(), order.end()));
    ForgetOutput();
    return Sim::GetDatabase().OfType(API_WallID).size();
}

// Whether the reply lists every wall with its composite, and so is no status text.
bool ListsWalls(const std::string& reply, size_t walls, Json::Value& document) {
    return Json::Reader().parse(reply, document, false) && document.isObject() &&
           document["Elements"].size() == walls && walls > 0 && document["Composites"].size() == 1 &&
           !document["BuildingMaterials"].empty();
}

void BM_GetSelectedComposites(benchmark::State& state) {
    const size_t walls = SelectEverything(static_cast<size_t>(state.range(0)));
    std::string response;
    const size_t peak = BenchSupport::PeakOf([&] { response = Handle(Request); });
    Json::Value document;
    if (!ListsWalls(response, walls, document)) {
        state.SkipWithError(("GET-SELECTED-COMPOSITES answered " + response.substr(0, 200)).c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ForgetOutput();
        state.ResumeTiming();
        response = Handle(Request);
        benchmark::DoNotOptimize(response.data());
    }
    state.counters["listed"] = static_cast<double>(walls);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(response.size()));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    Sim::Host::Shutdown();
}

std::string BuildAndWrite(const Json::Value& source) {
    return Json::FastWriter().write(BenchSupport::Rebuild(source));
}

void BM_GetSelectedComposites_Floor(benchmark::State& state) {
    const size_t walls = SelectEverything(static_cast<size_t>(state.range(0)));
    const std::string response = Handle(Request);
    Sim::Host::Shutdown();
    Json::Value source;
    if (!ListsWalls(response, walls, source)) {
        state.SkipWithError(("GET-SELECTED-COMPOSITES answered " + response.substr(0, 200)).c_str());
        return;
    }
    std::string text;
    const size_t peak = BenchSupport::PeakOf([&] { text = BuildAndWrite(source); });
    // The floor writes the very text the verb answered.
    if (text != response) {
        state.SkipWithError("the floor's document differs from GET-SELECTED-COMPOSITES'");
        return;
    }
    for (auto _ : state) {
        text = BuildAndWrite(source);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["listed"] = static_cast<double>(walls);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
}

} // namespace

BENCHMARK(BM_GetSelectedComposites)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetSelectedComposites_Floor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
