// The library-part verbs on large projects: GET-ALL over every placed door,
// window and object (against jsoncpp writing a value of the same shape as the
// floor), and a batch of UPDATE items, whose part file lies in the download
// folder already so that no item goes to the network.
#include "Library/LibPartListing.hpp"
#include "Json/JsonGdlParameter.hpp"
#include "Json/JsonReaders.hpp"
#include "Library/LibPartRequests.hpp"
#include "Library/LibPartUpdate.hpp"
#include "Library/LibraryDownload.hpp"
#include "Core/AddOnState.hpp"

#include "BenchHost.hpp"
#include "Support/PartFiles.hpp"
#include "SimDatabase.hpp"
#include "SimLibraries.hpp"
#include "SimOutput.hpp"
#include "SimUndo.hpp"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;

// Never contacted: the file of that name is in the download folder.
const char* const PartUrl = "http://127.0.0.1:9/Part.gsm";

// Fifteen simple parameters of mixed types and one array.
const char* const Parameters = R"(
    { "name": "A", "type": 2, "value": 0.9 },
    { "name": "B", "type": 2, "value": 2.1 },
    { "name": "ZZYZX", "type": 2, "value": 0.05 },
    { "name": "Manufacturer", "type": 12, "value": "Acme" },
    { "name": "Model", "type": 12, "value": "Series \"7\"" },
    { "name": "Finish", "type": 12, "value": "Oak, oiled" },
    { "name": "Code", "type": 12, "value": "QX-1200" },
    { "name": "count", "type": 1, "value": 2 },
    { "name": "leaves", "type": 1, "value": 1 },
    { "name": "pen", "type": 11, "value": 5 },
    { "name": "mat", "type": 9, "value": 12 },
    { "name": "angle", "type": 3, "value": 1.5 },
    { "name": "lining", "type": 13, "value": 1 },
    { "name": "hidden", "type": 13, "value": 0 },
    { "name": "mirrored", "type": 13, "value": 0 },
    { "name": "widths", "type": 2, "dim1": 2, "dim2": 3, "values": [0.1, 0.2, 0.3, 0.4, 0.5, 0.6] })";

std::string Part(const std::string& name, const std::string& guid, const std::string& parent,
                 const std::string& type) {
    return PartFile(name, guid, parent, type, Parameters);
}

void Fail(const char* what) {
    std::fprintf(stderr, "cannot set up the project: %s\n", what);
    std::exit(1);
}

// A started host with the project's library, the download folder holding
// Part.gsm (both in the library list), and the placed elements in turn door,
// window, object.
std::vector<API_Guid> BuildProject(size_t elements) {
    BenchSupport::StartHost();
    AddOnGlobals() = AddOnState();
    GS::UniString downloads;
    if (GetDownloadFolder(downloads) != NoError)
        Fail("no download folder");
    AddOnGlobals().downloadFolderPath = downloads.ToCStr(CC_UTF8).Str();

    const std::string library = Sim::Host::Get().MachinePath("Library");
    WritePart(library, "Door.gsm", Part("Door", "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", DoorSubtype, "door"));
    WritePart(library, "Window.gsm",
              Part("Window", "7B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", WindowSubtype, "window"));
    WritePart(library, "Chair.gsm",
              Part("Chair", "8B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object"));
    WritePart(AddOnGlobals().downloadFolderPath, "Part.gsm",
              Part("Part", "9B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object"));

    Sim::Libraries& libraries = Sim::GetLibraries();
    for (const std::string& folder : {library, AddOnGlobals().downloadFolderPath}) {
        API_LibraryInfo info;
        info.location = IO::Location(GS::UniString(folder.c_str(), CC_UTF8));
        libraries.libraries.push_back(info);
    }
    libraries.Load();

    const struct {
        API_ElemTypeID type;
        Int32 libInd;
    } kinds[] = {{API_DoorID, IndexOfPart("Door")},
                 {API_WindowID, IndexOfPart("Window")},
                 {API_ObjectID, IndexOfPart("Chair")}};
    for (const auto& kind : kinds) {
        if (kind.libInd == 0)
            Fail("a part file was not loaded");
    }
    if (IndexOfPart("Part") == 0)
        Fail("the downloaded part was not loaded");

    std::vector<API_Guid> guids;
    guids.reserve(elements);
    for (size_t i = 0; i < elements; ++i) {
        const auto& kind = kinds[i % 3];
        API_Guid guid = Sim::GetDatabase().Create(kind.type);
        Sim::Element& element = *Sim::GetDatabase().Find(guid);
        if (kind.type == API_ObjectID)
            element.record.object.libInd = kind.libInd;
        else
            element.record.door.openingBase.libInd = kind.libInd;
        element.params = libraries.Part(kind.libInd)->parameters;
        guids.push_back(guid);
    }
    return guids;
}

Json::Value ParseJson(const std::string& text) {
    Json::Value value;
    Json::Reader().parse(text, value, false);
    return value;
}

void GetAll(benchmark::State& state, const Json::Value& attributeFilter) {
    const size_t elements = static_cast<size_t>(state.range(0));
    BuildProject(elements);
    const Json::Value typeFilter(0);
    std::string reply;
    for (auto _ : state) {
        if (GetAllGdlElements(reply, attributeFilter, typeFilter) != StatusOk) {
            state.SkipWithError("GET-ALL failed");
            break;
        }
        benchmark::DoNotOptimize(reply.data());
    }
    state.counters["listed"] = static_cast<double>(ParseJson(reply).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
    state.SetComplexityN(static_cast<int64_t>(elements));
    Sim::Host::Shutdown();
}

void BM_GetAll(benchmark::State& state) {
    GetAll(state, Json::Value());
}
BENCHMARK(BM_GetAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// One entry on a text parameter that every element has.
void BM_GetAllFiltered(benchmark::State& state) {
    GetAll(state, ParseJson("[{\"id\":\"Manufacturer\",\"value\":\"Acme\"}]"));
}
BENCHMARK(BM_GetAllFiltered)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The reply's shape built in jsoncpp and written: the least GET-ALL can cost.
void BM_GetAllWriterFloor(benchmark::State& state) {
    const size_t elements = static_cast<size_t>(state.range(0));
    Json::Value listed;
    const char* const types[] = {"Door", "Window", "Object"};
    for (size_t i = 0; i < elements; ++i) {
        Json::Value item;
        item["archicadId"] = "6B9C1E52-1F44-4C3A-9D1B-" + std::to_string(100000000000 + i);
        item["plainIntelligentObject"]["element_type"] = types[i % 3];
        item["plainIntelligentObject"]["platform"] = "archicad";
        item["plainIntelligentObject"]["lang"] = "de";
        Json::Value& list = item["attributeList"];
        const struct {
            const char* id;
            Json::Value value;
        } entries[] = {{"A", 0.9},
                       {"B", 2.1},
                       {"ZZYZX", 0.05},
                       {"Manufacturer", "Acme"},
                       {"Model", "Series \"7\""},
                       {"Finish", "Oak, oiled"},
                       {"Code", "QX-1200"},
                       {"count", 2},
                       {"leaves", 1},
                       {"pen", 5},
                       {"mat", 12},
                       {"angle", 1.5},
                       {"lining", true},
                       {"hidden", false},
                       {"mirrored", false}};
        for (const auto& entry : entries) {
            Json::Value parameter;
            parameter["id"] = entry.id;
            parameter["value"] = entry.value;
            list.append(parameter);
        }
        listed.append(item);
    }
    Json::FastWriter writer;
    writer.omitEndingLineFeed();
    std::string text;
    for (auto _ : state) {
        text = writer.write(listed);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetComplexityN(static_cast<int64_t>(elements));
}
BENCHMARK(BM_GetAllWriterFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The journal of earlier iterations' undo steps and the log lines would only grow.
void ForgetHistory() {
    Sim::GetUndo().steps.clear();
    Sim::GetUndo().changes.clear();
    Sim::GetUndo().current = -1;
    Sim::GetOutput().reports.clear();
    Sim::GetOutput().debugLines.clear();
}

// UPDATE items for elements spread evenly over the project.
Json::Value UpdateItems(const std::vector<API_Guid>& guids, size_t count) {
    Json::Value items(Json::arrayValue);
    const size_t stride = guids.size() / count;
    for (size_t i = 0; i < count; ++i) {
        Json::Value item;
        item["archicadId"] = APIGuidToString(guids[i * stride]).ToCStr(CC_UTF8).Str();
        item["verb"] = "UPDATE";
        item["plainIntelligentObject"]["url"] = PartUrl;
        item["plainIntelligentObject"]["elementname"] = "Part";
        item["plainIntelligentObject"]["subcategory"] = "s";
        Json::Value& list = item["attributeList"];
        list[0]["id"] = "A";
        list[0]["value"] = 1.0;
        list[1]["id"] = "Manufacturer";
        list[1]["value"] = "X";
        items.append(item);
    }
    return items;
}

void PerItemCounters(benchmark::State& state, size_t count) {
    const double items = static_cast<double>(state.iterations()) * static_cast<double>(count);
    state.SetItemsProcessed(static_cast<int64_t>(items));
    state.counters["per_item"] =
        benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// range(0) items on a project of range(1) elements.
void BatchUpdate(benchmark::State& state, int64_t complexityN) {
    const size_t count = static_cast<size_t>(state.range(0));
    const Json::Value items = UpdateItems(BuildProject(static_cast<size_t>(state.range(1))), count);
    const int loadsBefore = Sim::GetLibraries().loadCount;
    std::string response;
    for (auto _ : state) {
        HandleBatchUpdate(items, response);
        if (response != "{\"status\":\"OK\"}") {
            state.SkipWithError(response.substr(0, 300).c_str());
            break;
        }
        state.PauseTiming();
        ForgetHistory();
        state.ResumeTiming();
    }
    PerItemCounters(state, count);
    state.counters["reloads_per_item"] =
        static_cast<double>(Sim::GetLibraries().loadCount - loadsBefore) /
        (static_cast<double>(state.iterations()) * static_cast<double>(count));
    state.SetComplexityN(complexityN);
    Sim::Host::Shutdown();
}

// Linear in the number of items.
void BM_BatchUpdate(benchmark::State& state) {
    BatchUpdate(state, state.range(0));
}
BENCHMARK(BM_BatchUpdate)
    ->Args({100, 10000})
    ->Args({1000, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same number of items on projects ten times apart: constant in the project's size.
void BM_BatchUpdateProjectSize(benchmark::State& state) {
    BatchUpdate(state, state.range(1));
}
BENCHMARK(BM_BatchUpdateProjectSize)
    ->Args({100, 1000})
    ->Args({100, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::o1);

// What each item spends on making the download folder's part known: the
// existing file found, then the libraries reloaded.
void BM_DownloadAndLoadLibrary(benchmark::State& state) {
    BuildProject(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        if (!DownloadAndLoadLibrary(PartUrl)) {
            state.SkipWithError("DownloadAndLoadLibrary failed");
            break;
        }
    }
    PerItemCounters(state, 1);
    state.SetComplexityN(state.range(0));
    Sim::Host::Shutdown();
}
BENCHMARK(BM_DownloadAndLoadLibrary)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::o1);

// An item's change of its element without the reload: 100 elements of a project of range(0).
void BM_UpdateElement(benchmark::State& state) {
    const size_t count = 100;
    const Json::Value items = UpdateItems(BuildProject(static_cast<size_t>(state.range(0))), count);
    GS::Array<JsonGdlParameter> parameters;
    if (!ReadBatchAttributeList(items[0]["attributeList"], parameters))
        Fail("the attribute list does not read");
    for (auto _ : state) {
        for (const Json::Value& item : items) {
            if (UpdateLibPartElement(item["archicadId"].asCString(), "Part", "s", parameters) != StatusOk) {
                state.SkipWithError("UpdateLibPartElement failed");
                break;
            }
        }
        state.PauseTiming();
        ForgetHistory();
        state.ResumeTiming();
    }
    PerItemCounters(state, count);
    state.SetComplexityN(state.range(0));
    Sim::Host::Shutdown();
}
BENCHMARK(BM_UpdateElement)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::o1);

} // namespace

BENCHMARK_MAIN();
