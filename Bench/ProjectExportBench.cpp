// GET-PROJECT through the dispatcher on generated projects, beside jsoncpp
// building and writing the same document: the least any export must pay;
// and beside that the fair floor: the same with the host reads of every element.
#include "Core/AddOnState.hpp"
#include "Library/LibraryDownload.hpp"
#include "Stavnik/RequestDispatcher.hpp"

#include "BenchHost.hpp"
#include "Support/HostCalls.hpp"
#include "Support/HostWork.hpp"
#include "Support/JsonRebuild.hpp"
#include "Support/PeakMemory.hpp"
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
    GetProject();
    ForgetOutput();
    std::string response;
    const size_t peak = BenchSupport::PeakOf([&] { response = GetProject(); });
    Json::Value document;
    if (!Json::Reader().parse(response, document, false) || ElementCount(document) == 0) {
        state.SkipWithError("GET-PROJECT answered no document");
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ForgetOutput();
        state.ResumeTiming();
        response = GetProject();
        benchmark::DoNotOptimize(response.data());
    }
    state.counters["exported"] = static_cast<double>(ElementCount(document));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(response.size()));
    state.SetComplexityN(static_cast<int64_t>(elements));
    BenchSupport::ReportPeak(state, peak);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_GetProject)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond)->Complexity();

// The same document built member by member in jsoncpp and written compact.
std::string BuildAndWrite(const Json::Value& source) {
    return Json::FastWriter().write(BenchSupport::Rebuild(source));
}

void BM_GetProject_Floor(benchmark::State& state) {
    const size_t elements = static_cast<size_t>(state.range(0));
    BuildProject(elements);
    const std::string response = GetProject();
    Sim::Host::Shutdown();
    Json::Value source;
    Json::Reader().parse(response, source, false);
    std::string text;
    const size_t peak = BenchSupport::PeakOf([&] { text = BuildAndWrite(source); });
    // The floor writes the very text the verb answered.
    if (text != response) {
        state.SkipWithError("the floor's document differs from GET-PROJECT's");
        return;
    }
    for (auto _ : state) {
        text = BuildAndWrite(source);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["exported"] = static_cast<double>(ElementCount(source));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetComplexityN(static_cast<int64_t>(elements));
    BenchSupport::ReportPeak(state, peak);
}
BENCHMARK(BM_GetProject_Floor)
    ->Apply(BenchSupport::ProjectSizes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Every element read from the host as the export must, in the one undoable
// step in which it stamps ids, then the floor's document.
std::string ReadAndWrite(const Json::Value& source, const API_PropertyGroup& group) {
    ACAPI_CallUndoableCommand("Quillane: Set BimGuids", [&]() -> GSErrCode {
        BenchSupport::ReadWholeModel(group);
        return NoError;
    });
    return BuildAndWrite(source);
}

void BM_GetProject_FairFloor(benchmark::State& state) {
    const size_t elements = static_cast<size_t>(state.range(0));
    BuildProject(elements);
    GetProject();
    ForgetOutput();
    std::string response;
    const BenchSupport::HostCalls verb = BenchSupport::CallsOf([&] { response = GetProject(); });
    Json::Value source;
    Json::Reader().parse(response, source, false);
    const API_PropertyGroup group = BenchSupport::KnownGroup();
    std::string text;
    size_t peak = 0;
    const BenchSupport::HostCalls floor = BenchSupport::CallsOf(
        [&] { peak = BenchSupport::PeakOf([&] { text = ReadAndWrite(source, group); }); });
    std::string error = text == response ? "" : "the floor's document differs from GET-PROJECT's";
    if (error.empty())
        error = BenchSupport::SameHostWork(verb, floor,
                                           {"ACAPI_CallUndoableCommand", "ACAPI_Element_GetElemList",
                                            "ACAPI_Element_Get", "ACAPI_Element_GetUserData",
                                            "ACAPI_Element_GetMemo", "ACAPI_Property_GetPropertyGroup",
                                            "ACAPI_LibPart_Get"});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        text = ReadAndWrite(source, group);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["exported"] = static_cast<double>(ElementCount(source));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetComplexityN(static_cast<int64_t>(elements));
    BenchSupport::ReportPeak(state, peak);
    Sim::Host::Shutdown();
}
// No complexity fit: this library version crashes on one over a skipped run.
BENCHMARK(BM_GetProject_FairFloor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
