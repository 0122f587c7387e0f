// GET-PROJECT through the dispatcher on generated projects, beside jsoncpp
// building and writing the same document: the least any export must pay.
#include "Core/AddOnState.hpp"
#include "Library/LibraryDownload.hpp"
#include "Stavnik/RequestDispatcher.hpp"

#include "BenchHost.hpp"
#include "SimFixtureProject.hpp"
#include "SimOutput.hpp"
#include "SimUndo.hpp"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void BuildProject(size_t elements) {
    BenchSupport::StartHost();
    AddOnGlobals() = AddOnState();
    GS::UniString downloads;
    if (GetDownloadFolder(downloads) != NoError) {
        std::fprintf(stderr, "no download folder\n");
        std::exit(1);
    }
    AddOnGlobals().downloadFolderPath = downloads.ToCStr(CC_UTF8).Str();
    Sim::GenerateModel(elements);
}

std::string GetProject() {
    std::string response;
    HandleRequest(R"({"verb":"GET-PROJECT"})", response, "Orvo", "1.0");
    return response;
}

// What the host keeps of each request (report lines, text windows, undo steps)
// would otherwise grow from one iteration to the next.
void ForgetOutput() {
    Sim::GetOutput().reports.clear();
    Sim::GetOutput().windows.clear();
    Sim::GetUndo().steps.clear();
    Sim::GetUndo().changes.clear();
}

size_t ElementCount(const Json::Value& document) {
    size_t count = 0;
    for (const char* set : {"Walls", "Slabs", "Roofs", "Openings", "Objects"})
        count += document["ElementsToCreate"][set].size();
    return count;
}

void BM_GetProject(benchmark::State& state) {
    const size_t elements = static_cast<size_t>(state.range(0));
    BuildProject(elements);
    // The first export stamps the ids; the measured ones read them back.
    std::string response = GetProject();
    for (auto _ : state) {
        state.PauseTiming();
        ForgetOutput();
        state.ResumeTiming();
        response = GetProject();
        benchmark::DoNotOptimize(response.data());
    }
    Json::Value document;
    Json::Reader().parse(response, document, false);
    state.counters["exported"] = static_cast<double>(ElementCount(document));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(response.size()));
    state.SetComplexityN(static_cast<int64_t>(elements));
    Sim::Host::Shutdown();
}
BENCHMARK(BM_GetProject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The same document built member by member in jsoncpp and written compact.
void BM_GetProjectWriterFloor(benchmark::State& state) {
    const size_t elements = static_cast<size_t>(state.range(0));
    BuildProject(elements);
    Json::Value source;
    Json::Reader().parse(GetProject(), source, false);
    Sim::Host::Shutdown();
    std::string text;
    for (auto _ : state) {
        Json::Value document(Json::objectValue);
        for (const std::string& member : source.getMemberNames()) {
            const Json::Value& value = source[member];
            if (value.isObject() && member == "ElementsToCreate") {
                Json::Value groups(Json::objectValue);
                for (const std::string& set : value.getMemberNames()) {
                    Json::Value array(Json::arrayValue);
                    for (const Json::Value& element : value[set])
                        array.append(element);
                    groups[set] = std::move(array);
                }
                document[member] = std::move(groups);
            } else {
                document[member] = value;
            }
        }
        text = Json::FastWriter().write(document);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["exported"] = static_cast<double>(ElementCount(source));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetComplexityN(static_cast<int64_t>(elements));
}
BENCHMARK(BM_GetProjectWriterFloor)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
