// LOAD-PROJECT and UPDATE-PROJECT through the dispatcher on generated
// projects, beside jsoncpp parsing the same document: the least any import
// must pay.
#include "Core/AddOnState.hpp"
#include "Library/LibraryDownload.hpp"
#include "Stavnik/RequestDispatcher.hpp"

#include "BenchHost.hpp"
#include "SimDatabase.hpp"
#include "SimFixtureProject.hpp"
#include "SimOutput.hpp"
#include "SimUndo.hpp"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>

namespace {

const char* const Kinds[] = {"Walls", "Slabs", "Roofs", "Openings", "Objects"};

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

std::string Handle(const std::string& request) {
    std::string response;
    HandleRequest(request, response, "Orvo", "1.0");
    return response;
}

Json::Value ExportProject() {
    Json::Value document;
    Json::Reader().parse(Handle(R"({"verb":"GET-PROJECT"})"), document, false);
    return document;
}

// What the host keeps of each request would otherwise grow from one iteration to the next.
void ForgetOutput() {
    Sim::GetOutput().reports.clear();
    Sim::GetOutput().windows.clear();
    Sim::GetUndo().steps.clear();
    Sim::GetUndo().changes.clear();
    Sim::GetDatabase().changeCalls.clear();
}

void DeleteAllElements() {
    Sim::Database& database = Sim::GetDatabase();
    const std::list<API_Guid> elements = database.Order();
    for (const API_Guid& guid : elements)
        database.Remove(guid);
}

size_t ElementCount(const Json::Value& document, const char* group) {
    size_t count = 0;
    for (const char* kind : Kinds)
        count += document[group][kind].size();
    return count;
}

// The exported project as a LOAD-PROJECT request, the project emptied.
std::string LoadRequest(size_t elements, Json::Value& document) {
    BuildProject(elements);
    document = ExportProject();
    document["verb"] = "LOAD-PROJECT";
    DeleteAllElements();
    ForgetOutput();
    return Json::FastWriter().write(document);
}

void BM_LoadProject(benchmark::State& state) {
    Json::Value document;
    const std::string request = LoadRequest(static_cast<size_t>(state.range(0)), document);
    for (auto _ : state) {
        std::string response = Handle(request);
        benchmark::DoNotOptimize(response.data());
        state.PauseTiming();
        if (!response.empty())
            state.SkipWithError(response.c_str());
        DeleteAllElements();
        ForgetOutput();
        state.ResumeTiming();
    }
    state.counters["created"] = static_cast<double>(ElementCount(document, "ElementsToCreate"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(request.size()));
    state.SetComplexityN(state.range(0));
    Sim::Host::Shutdown();
}
BENCHMARK(BM_LoadProject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LoadProject_Floor(benchmark::State& state) {
    Json::Value document;
    const std::string request = LoadRequest(static_cast<size_t>(state.range(0)), document);
    Sim::Host::Shutdown();
    for (auto _ : state) {
        Json::Value parsed;
        Json::Reader().parse(request, parsed, false);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(request.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadProject_Floor)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// One member of each element that the update changes, and back.
void Change(Json::Value& element, const char* kind, double step) {
    Json::Value& placement = element["placementInfo"];
    const std::string k = kind;
    const char* member = k == "Walls"      ? "height"
                         : k == "Openings" ? "width"
                         : k == "Objects"  ? "rotationZ"
                                           : "thickness";
    Json::Value changed(Json::objectValue);
    changed[member] = placement[member].asDouble() + step;
    element["placementInfo"] = changed;
    element.removeMember("metaInfo");
    element.removeMember("objectInfo");
}

// The first `changed` elements of a 10^5-element project, as two UPDATE-PROJECT
// requests that change them there and back.
void UpdateRequests(size_t changed, std::string requests[2]) {
    BuildProject(100000);
    Json::Value exported = ExportProject();
    for (int side = 0; side < 2; ++side) {
        Json::Value update = exported;
        update["verb"] = "UPDATE-PROJECT";
        Json::Value modify(Json::objectValue);
        size_t taken = 0;
        for (const char* kind : Kinds) {
            modify[kind] = Json::Value(Json::arrayValue);
            for (const Json::Value& element : exported["ElementsToCreate"][kind]) {
                if (taken == changed)
                    break;
                Json::Value copy = element;
                Change(copy, kind, side == 0 ? 10.0 : 0.0);
                modify[kind].append(copy);
                ++taken;
            }
            update["ElementsToCreate"][kind] = Json::Value(Json::arrayValue);
        }
        update["ElementsToModify"] = modify;
        requests[side] = Json::FastWriter().write(update);
    }
    ForgetOutput();
}

void BM_UpdateProject(benchmark::State& state) {
    std::string requests[2];
    UpdateRequests(static_cast<size_t>(state.range(0)), requests);
    size_t side = 0;
    size_t calls = 0;
    for (auto _ : state) {
        std::string response = Handle(requests[side]);
        benchmark::DoNotOptimize(response.data());
        state.PauseTiming();
        if (!response.empty())
            state.SkipWithError(response.c_str());
        calls = Sim::GetDatabase().changeCalls.size();
        ForgetOutput();
        side = 1 - side;
        state.ResumeTiming();
    }
    state.counters["changed"] = static_cast<double>(calls);
    state.SetComplexityN(state.range(0));
    Sim::Host::Shutdown();
}
BENCHMARK(BM_UpdateProject)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_UpdateProject_Floor(benchmark::State& state) {
    std::string requests[2];
    UpdateRequests(static_cast<size_t>(state.range(0)), requests);
    Sim::Host::Shutdown();
    for (auto _ : state) {
        Json::Value parsed;
        Json::Reader().parse(requests[0], parsed, false);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_UpdateProject_Floor)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
