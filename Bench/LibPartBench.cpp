// The library-part verbs on generated projects of 10^3 to 10^5 placed doors,
// windows and objects, each beside its floor in the same run: jsoncpp
// building the same reply tree from values at hand and writing it (GET-ALL,
// GET-SELECTION), or parsing the same request (batch UPDATE, whose part file
// lies in the download folder already, so no item goes to the network); and
// beside the fair floors: that share with the verb's host calls made straight.
#include "Core/AddOnState.hpp"
#include "Json/JsonGdlParameter.hpp"
#include "Json/JsonReaders.hpp"
#include "Library/LibPartCache.hpp"
#include "Library/LibPartListing.hpp"
#include "Library/LibPartUpdate.hpp"
#include "Library/LibraryDownload.hpp"
#include "Stavnik/RequestDispatcher.hpp"

#include "BenchHost.hpp"
#include "Support/HostCalls.hpp"
#include "Support/HostWork.hpp"
#include "Support/PeakMemory.hpp"
#include "Support/PlacedPartsProject.hpp"
#include "Folder.hpp"
#include "SimLibraries.hpp"
#include "SimOutput.hpp"
#include "SimUndo.hpp"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace TestSupport;
using BenchSupport::PeakOf;
using BenchSupport::ReportPeak;

// std::exit does not unwind the stack, so a benchmark that fails here never reaches its own
// Sim::Host::Shutdown and no later benchmark runs. Use it for setup errors; a wrong reply goes to
// SkipWithError instead, which drops one run and lets the others go on.
void Fail(const char* what) {
    std::fprintf(stderr, "cannot set up the project: %s\n", what);
    std::exit(1);
}

// The add-on's state and part cache are global and outlive a benchmark function, so both are reset
// after the host starts and before any part is generated. Otherwise a run could start with what
// the previous project left there. The caller ends the run with Sim::Host::Shutdown.
PlacedPartsProject Project(benchmark::State& state, PartOrigin origin) {
    BenchSupport::StartHost();
    AddOnGlobals() = AddOnState();
    ClearLibPartCache();
    PlacedPartsProject project;
    if (!GeneratePlacedParts(static_cast<size_t>(state.range(0)), origin, project))
        Fail("a part file was not loaded");
    return project;
}

// The platform name and version are read from the global state at the time of the call, so Project
// must have run before the first request.
void Serve(const std::string& request, std::string& response) {
    const AddOnState& state = AddOnGlobals();
    HandleRequest(request, response, state.platformPluginName, state.platformPluginVersion);
}

// The journal of earlier iterations' undo steps and the log lines would only grow.
void ForgetHistory() {
    Sim::GetUndo().steps.clear();
    Sim::GetUndo().changes.clear();
    // With the step list emptied, an index kept from before would point past its end; -1 names no
    // step.
    Sim::GetUndo().current = -1;
    Sim::GetOutput().reports.clear();
    Sim::GetOutput().debugLines.clear();
}

// Call this after the timing loop, when state.iterations() holds the final count. `bytes` is the
// size of one iteration's document: 10 iterations over a 2,000,000-byte reply count as 20,000,000
// bytes. The project size goes in as N, which the Complexity() registrations fit their curve to.
void Finish(benchmark::State& state, size_t bytes, size_t peak) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.SetComplexityN(state.range(0));
    ReportPeak(state, peak);
}

// A listing verb through the dispatcher; its one untimed run is checked
// against the document the floor writes, so no error path is measured.
void Listing(benchmark::State& state, const char* request, const std::string& expected) {
    std::string response;
    // The peak is taken in a run of its own, so the timed iterations carry none of the measuring.
    // The same run gives the reply to check, and whatever a first request leaves in the add-on's
    // caches is there before timing starts.
    const size_t peak = PeakOf([&] { Serve(request, response); });
    // The whole text is compared, so the floor and the verb are known to produce the same bytes.
    // Returning here skips the loop but still goes back to the caller, which shuts the host down.
    if (response != expected) {
        state.SkipWithError(("the reply is not the project's listing: " + response.substr(0, 200)).c_str());
        return;
    }
    for (auto _ : state) {
        Serve(request, response);
        benchmark::DoNotOptimize(response.data());
    }
    Finish(state, response.size(), peak);
}

// The tree builder comes in as a function pointer and is called inside the loop, so each iteration
// pays for building the tree as well as for writing it. BM_GetAll_WriteOnly leaves the building
// out.
void ListingFloor(benchmark::State& state, Json::Value (*tree)(const PlacedPartsProject&),
                  const PlacedPartsProject& project) {
    std::string text;
    const size_t peak = PeakOf([&] { text = WriteListingJson(tree(project)); });
    for (auto _ : state) {
        text = WriteListingJson(tree(project));
        benchmark::DoNotOptimize(text.data());
    }
    Finish(state, text.size(), peak);
}

void BM_GetAll(benchmark::State& state) {
    const PlacedPartsProject project = Project(state, PartOrigin::ProjectLibrary);
    // The expected text is built as an argument, before Listing starts, so it falls outside both
    // the peak and the timed loop.
    Listing(state, R"({"verb":"GET-ALL"})", WriteListingJson(GetAllReplyTree(project)));
    Sim::Host::Shutdown();
}
// Complexity() without an argument lets the library pick the curve that fits the times best, over
// the N that Finish sets for each size.
BENCHMARK(BM_GetAll)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond)->Complexity();

void BM_GetAll_Floor(benchmark::State& state) {
    const PlacedPartsProject project = Project(state, PartOrigin::ProjectLibrary);
    ListingFloor(state, GetAllReplyTree, project);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_GetAll_Floor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond)->Complexity();

void BM_GetSelection(benchmark::State& state) {
    // The parts lie in the download folder here because this verb reads parameters just for parts
    // whose file is there, as ReadSelectedPlacedParts does. With PartOrigin::ProjectLibrary the
    // listing would not have the placed parts to measure.
    const PlacedPartsProject project = Project(state, PartOrigin::DownloadFolder);
    SelectAllPlacedParts(project);
    Listing(state, R"({"verb":"GET-SELECTION"})", WriteListingJson(GetSelectionReplyTree(project)));
    Sim::Host::Shutdown();
}
BENCHMARK(BM_GetSelection)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond)->Complexity();

void BM_GetSelection_Floor(benchmark::State& state) {
    const PlacedPartsProject project = Project(state, PartOrigin::DownloadFolder);
    ListingFloor(state, GetSelectionReplyTree, project);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_GetSelection_Floor)
    ->Apply(BenchSupport::ProjectSizes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// GET-ALL's host reads: each listed type's elements, each one's record and parameters.
void ReadAllPlacedParts() {
    for (API_ElemTypeID type : {API_DoorID, API_WindowID, API_ObjectID}) {
        GS::Array<API_Guid> guids;
        ACAPI_Element_GetElemList(type, &guids, APIFilt_IsInStructureDisplay, APIVarId_Generic, APINULLGuid);
        for (const API_Guid& guid : guids) {
            API_Element element = {};
            // The guid is all that ACAPI_Element_Get needs to find the element; the rest of the
            // record starts as zeroes and is filled by the call.
            element.header.guid = guid;
            ACAPI_Element_Get(&element);
            // A new holder for each element, so no parameters are read into a memo that still has
            // the previous element's.
            MemoHolder memo;
            ACAPI_Element_GetMemo(guid, &memo.Get(), GdlParamsMemoMask);
        }
    }
}

// GET-SELECTION's host reads: the selection with each item's type, each
// placed part's record, its library part (where its file lies) and parameters.
void ReadSelectedPlacedParts() {
    const std::string& folder = AddOnGlobals().downloadFolderPath;
    for (const API_Neig& item : BenchSupport::ReadSelectionItems()) {
        // The host call takes a pointer to data it may change, and `item` is const, so the ID is
        // copied first.
        API_NeigID neigID = item.neigID;
        API_ElemTypeID type = API_ZombieElemID;
        ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neigID, &type);
        if (type != API_WindowID && type != API_DoorID && type != API_ObjectID)
            continue;
        API_Element element = {};
        element.header.guid = item.guid;
        ACAPI_Element_Get(&element);
        API_LibPart part = {};
        // Doors and windows share one record layout in the API, so element.window serves for both;
        // objects keep their library index in a member of their own.
        part.index = type == API_ObjectID ? element.object.libInd : element.window.openingBase.libInd;
        ACAPI_LibPart_Get(&part);
        // A part without a location counts as outside the folder. Otherwise the test is whether
        // the folder's path occurs in the part's native path.
        const bool inFolder =
            part.location != nullptr && part.location->NativePath().find(folder) != std::string::npos;
        // The host allocates the location and leaves it to the caller to free. It is deleted
        // before the `continue` below, so parts outside the folder are covered too; deleting null
        // does nothing.
        delete part.location;
        if (!inFolder)
            continue;
        MemoHolder memo;
        ACAPI_Element_GetMemo(item.guid, &memo.Get(), GdlParamsMemoMask);
    }
}

// A listing's fair floor: its host reads, then the floor's building and
// writing of the same tree; checked once against the verb's reply and calls.
void FairListingFloor(benchmark::State& state, const char* request, void (*reads)(),
                      Json::Value (*tree)(const PlacedPartsProject&), const PlacedPartsProject& project) {
    std::string response;
    // One untimed request gives both things the floor is held to: the verb's reply and the host
    // calls it made.
    const BenchSupport::HostCalls verb = BenchSupport::CallsOf([&] { Serve(request, response); });
    std::string text;
    size_t peak = 0;
    // PeakOf runs inside CallsOf, so a single run of the floor yields its text, its peak and its
    // host calls.
    const BenchSupport::HostCalls floor = BenchSupport::CallsOf([&] {
        peak = PeakOf([&] {
            reads();
            text = WriteListingJson(tree(project));
        });
    });
    // The texts are compared first, and the host calls just when the texts agree. An empty string
    // means that both match.
    const std::string error =
        text != response
            ? "the floor's listing differs from the verb's"
            : BenchSupport::SameHostWork(verb, floor, {"ACAPI_Element_Get", "ACAPI_Element_GetMemo"});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // The reads' results are not passed on: the tree is built from the project's known values.
        // The loop therefore times the host calls plus jsoncpp's work, with no conversion between
        // the two.
        reads();
        text = WriteListingJson(tree(project));
        benchmark::DoNotOptimize(text.data());
    }
    Finish(state, text.size(), peak);
}

void BM_GetAll_FairFloor(benchmark::State& state) {
    const PlacedPartsProject project = Project(state, PartOrigin::ProjectLibrary);
    FairListingFloor(state, R"({"verb":"GET-ALL"})", ReadAllPlacedParts, GetAllReplyTree, project);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_GetAll_FairFloor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);

void BM_GetSelection_FairFloor(benchmark::State& state) {
    const PlacedPartsProject project = Project(state, PartOrigin::DownloadFolder);
    SelectAllPlacedParts(project);
    FairListingFloor(state, R"({"verb":"GET-SELECTION"})", ReadSelectedPlacedParts, GetSelectionReplyTree,
                     project);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_GetSelection_FairFloor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);

// One entry on a text parameter that every element has: every element is compared and listed.
void BM_GetAllFiltered(benchmark::State& state) {
    const PlacedPartsProject project = Project(state, PartOrigin::ProjectLibrary);
    // The expected text is the unfiltered listing, since the filter's value fits every element. A
    // filter that dropped even one element would make the reply differ and the run would be
    // skipped.
    Listing(state, R"({"verb":"GET-ALL","attributeFilterList":[{"id":"Manufacturer","value":"Acme"}]})",
            WriteListingJson(GetAllReplyTree(project)));
    Sim::Host::Shutdown();
}
BENCHMARK(BM_GetAllFiltered)
    ->Apply([](benchmark::internal::Benchmark* b) {
        BenchSupport::Sizes(b, {1000, 10000});
    })
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// jsoncpp writing the tree only, built beforehand: the writer's share of the floor.
void BM_GetAll_WriteOnly(benchmark::State& state) {
    const PlacedPartsProject project = Project(state, PartOrigin::ProjectLibrary);
    // Built once, outside the loop. For the same project size, BM_GetAll_Floor's time less this
    // one's is roughly what building the tree costs.
    const Json::Value listed = GetAllReplyTree(project);
    std::string text;
    for (auto _ : state) {
        text = WriteListingJson(listed);
        benchmark::DoNotOptimize(text.data());
    }
    // Nothing here runs under PeakOf, so 0 is passed as the peak.
    Finish(state, text.size(), 0);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_GetAll_WriteOnly)
    ->Apply([](benchmark::internal::Benchmark* b) {
        BenchSupport::Sizes(b, {1000, 10000});
    })
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The batch keeps this size while the project grows, so time that rises with range(0) comes from
// the project's size and not from the number of items.
constexpr size_t BatchItems = 1000;

// kIsRate divides the items by the elapsed time and kInvert turns the result over, which gives
// seconds per item. With 5 iterations of 1000 items in 10 seconds, 5000 items make 500 per second,
// shown as 0.002 seconds each.
void PerItemCounters(benchmark::State& state, size_t count) {
    const double items = static_cast<double>(state.iterations()) * static_cast<double>(count);
    state.SetItemsProcessed(static_cast<int64_t>(items));
    state.counters["per_item"] =
        benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 10^3 UPDATE items spread over a project of range(0) elements, through the
// dispatcher. Every item reloads the libraries, as the batch update must.
void BM_BatchUpdate(benchmark::State& state) {
    const PlacedPartsProject project = Project(state, PartOrigin::ProjectLibrary);
    const std::string request = WriteListingJson(BatchUpdateItems(project, BatchItems));
    std::string response;
    // Taken before the untimed run, so that run's reloads are part of the difference computed
    // below.
    const int loadsBefore = Sim::GetLibraries().loadCount;
    const size_t peak = PeakOf([&] { Serve(request, response); });
    ForgetHistory();
    if (response != "{\"status\":\"OK\"}") {
        state.SkipWithError(response.substr(0, 300).c_str());
        return;
    }
    for (auto _ : state) {
        Serve(request, response);
        // Clearing the simulated host's history is no part of the verb's work, so the clock stands
        // still for it.
        state.PauseTiming();
        ForgetHistory();
        state.ResumeTiming();
    }
    PerItemCounters(state, BatchItems);
    // The 1 added to the iterations is the untimed run under PeakOf. With 3 iterations the divisor
    // is 4 * 1000 = 4000, so 4000 reloads in all would show as 1 per item.
    state.counters["reloads_per_item"] =
        static_cast<double>(Sim::GetLibraries().loadCount - loadsBefore) /
        (static_cast<double>(state.iterations() + 1) * static_cast<double>(BatchItems));
    // The request's size is counted here, unlike in the listings, because the reply is the same
    // short status whatever the batch holds.
    Finish(state, request.size(), peak);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_BatchUpdate)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond)->Complexity();

void BM_BatchUpdate_Floor(benchmark::State& state) {
    // The floor makes no host call of its own; the project is needed so that the request has the
    // same items as BM_BatchUpdate's.
    const PlacedPartsProject project = Project(state, PartOrigin::ProjectLibrary);
    const std::string request = WriteListingJson(BatchUpdateItems(project, BatchItems));
    // The root lives inside the lambda, so each timed call builds the tree and frees it again.
    auto parse = [&] {
        Json::Value root;
        Json::Reader().parse(request, root, false);
        benchmark::DoNotOptimize(root);
    };
    const size_t peak = PeakOf(parse);
    for (auto _ : state)
        parse();
    Finish(state, request.size(), peak);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_BatchUpdate_Floor)
    ->Apply(BenchSupport::ProjectSizes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// One item's part file found in the download folder, the folder found among
// the project's libraries and the libraries reloaded, as each item must.
void ReloadForItem(const IO::Location& folder, const GS::UniString& fileName) {
    // The answer is not used: the lookup is made for its cost, as one of the steps an item has to
    // pay for.
    IO::Folder(folder).Contains(fileName);
    GS::Array<API_LibraryInfo> libraries;
    ACAPI_Environment(APIEnv_GetLibrariesID, &libraries);
    bool known = false;
    for (const API_LibraryInfo& library : libraries)
        known = known || library.location == folder;
    // The reload depends on the folder being among the project's libraries, which is why the list
    // has to be read first.
    if (known)
        ACAPI_Automate(APIDo_ReloadLibrariesID);
}

// One item's change: its part searched by name, the element read, its part
// and its parameters set, the change in an undoable step of its own.
void ChangeForItem(const Json::Value& item, const GS::UniString& undoName) {
    API_LibPart part;
    // The copy below brings no terminator with it; these zeroes end the name in docu_UName.
    std::memset(&part, 0, sizeof(part));
    const GS::UniString name(item["plainIntelligentObject"]["elementname"].asCString(), CC_UTF8);
    std::copy_n(name.ToUStr(), name.GetLength(), part.docu_UName);
    ACAPI_LibPart_Search(&part, false);
    delete part.location;
    API_Element element = {};
    element.header.guid = GSGuid2APIGuid(GS::Guid(item["archicadId"].asCString()));
    ACAPI_Element_Get(&element);
    API_Element mask;
    // An empty mask changes nothing of the element's record, so the branches below mark the
    // library index alone. An element of another type would keep its record and could change in
    // its parameters only.
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    if (element.header.typeID == API_ObjectID) {
        element.object.libInd = part.index;
        ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, libInd);
    } else if (element.header.typeID == API_DoorID || element.header.typeID == API_WindowID) {
        element.window.openingBase.libInd = part.index;
        ACAPI_ELEMENT_MASK_SET(mask, API_WindowType, openingBase.libInd);
    }
    MemoHolder memo;
    ACAPI_Element_GetMemo(element.header.guid, &memo.Get(), GdlParamsMemoMask);
    // The parameters come as a handle without a count, so its byte size is divided by the size of
    // one entry: a handle of 5 * sizeof(API_AddParType) bytes gives 5. Null parameters give 0 and
    // the loop over them does not run.
    const Int32 count = memo->params == nullptr
                            ? 0
                            : BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(memo->params)) /
                                  static_cast<Int32>(sizeof(API_AddParType));
    for (const Json::Value& value : item["attributeList"]) {
        for (Int32 i = 0; i < count; ++i) {
            API_AddParType& param = (*memo->params)[i];
            // Array parameters are passed over, and the `break` below ends the search at the first
            // simple parameter of that name. An attribute whose name is not found changes nothing.
            if (param.typeMod != API_ParSimple || value["id"].asString() != param.name)
                continue;
            if (param.typeID == APIParT_CString) {
                const GS::UniString text(value["value"].asCString(), CC_UTF8);
                // One unit is held back for the terminator written below, so a longer text is cut
                // to API_UAddParStrLen - 1 units.
                const size_t length = std::min<size_t>(text.GetLength(), API_UAddParStrLen - 1);
                std::copy_n(text.ToUStr(), length, param.value.uStr);
                param.value.uStr[length] = 0;
            } else {
                param.value.real = value["value"].asDouble();
            }
            break;
        }
    }
    // The element and memo changed above are local copies; this call is what puts them into the
    // project. One command for each item gives the one undo step per item that
    // BM_BatchUpdate_FairFloor counts.
    ACAPI_CallUndoableCommand(undoName, [&]() -> GSErrCode {
        return ACAPI_Element_Change(&element, &mask, &memo.Get(), APIMemoMask_AddPars, true);
    });
}

// The floor's parse, then for each item the reload and the change.
void BatchUpdateFairWork(const std::string& request, const IO::Location& folder,
                         const GS::UniString& undoName) {
    Json::Value items;
    Json::Reader().parse(request, items, false);
    for (const Json::Value& item : items) {
        const std::string url = item["plainIntelligentObject"]["url"].asString();
        // The file name is what follows the last slash: in "parts/door.gsm" rfind gives 5 and
        // substr(6) gives "door.gsm". Without a slash, npos + 1 wraps round to 0 and the whole
        // text is taken.
        ReloadForItem(folder, GS::UniString(url.substr(url.rfind('/') + 1).c_str(), CC_UTF8));
        ChangeForItem(item, undoName);
    }
}

void BM_BatchUpdate_FairFloor(benchmark::State& state) {
    const PlacedPartsProject project = Project(state, PartOrigin::ProjectLibrary);
    const std::string request = WriteListingJson(BatchUpdateItems(project, BatchItems));
    // The folder and the undo name are prepared once, ahead of CallsOf and the loop, so neither
    // the floor's calls nor its time include them.
    const IO::Location folder(GS::UniString(AddOnGlobals().downloadFolderPath.c_str(), CC_UTF8));
    GS::UniString undoName;
    ACAPI_Resource_GetLocUStr(undoName, 32530, 5, ACAPI_GetOwnResModule());
    std::string response;
    const BenchSupport::HostCalls verb = BenchSupport::CallsOf([&] { Serve(request, response); });
    // This has to stand between the two runs, because the check below counts the undo steps in the
    // journal. With the verb's 1000 steps still there, the floor's 1000 would make 2000 and the
    // benchmark would be skipped.
    ForgetHistory();
    size_t peak = 0;
    const BenchSupport::HostCalls floor = BenchSupport::CallsOf(
        [&] { peak = PeakOf([&] { BatchUpdateFairWork(request, folder, undoName); }); });
    // Each item is one undo step of the verb's name, one change each.
    std::string error =
        response == "{\"status\":\"OK\"}" && Sim::GetUndo().steps.size() == BatchItems
            ? BenchSupport::SameHostWork(verb, floor,
                                         {"GLIB", "RLIB", "ACAPI_LibPart_Search", "ACAPI_Element_Get",
                                          "ACAPI_Element_GetMemo", "ACAPI_CallUndoableCommand",
                                          "ACAPI_Element_Change"})
            : "the batch answered " + response.substr(0, 200) + " or the floor made " +
                  std::to_string(Sim::GetUndo().steps.size()) + " undo steps";
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        BatchUpdateFairWork(request, folder, undoName);
        state.PauseTiming();
        ForgetHistory();
        state.ResumeTiming();
    }
    PerItemCounters(state, BatchItems);
    Finish(state, request.size(), peak);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_BatchUpdate_FairFloor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);

// What each item spends on making the download folder's part known: the
// existing file found, then the libraries reloaded.
void BM_DownloadAndLoadLibrary(benchmark::State& state) {
    // The returned description is not needed; the call is made for the host, state and library
    // parts it sets up.
    Project(state, PartOrigin::ProjectLibrary);
    for (auto _ : state) {
        if (!DownloadAndLoadLibrary(PlacedPartsUpdateUrl)) {
            state.SkipWithError("DownloadAndLoadLibrary failed");
            // SkipWithError does not leave a range-based loop by itself, so the break has to.
            break;
        }
    }
    PerItemCounters(state, 1);
    state.SetComplexityN(state.range(0));
    Sim::Host::Shutdown();
}
// The fit is to a constant: the time is expected not to depend on the project's size, and a large
// error of the fit would show that it does.
BENCHMARK(BM_DownloadAndLoadLibrary)
    ->Apply([](benchmark::internal::Benchmark* b) {
        BenchSupport::Sizes(b, {1000, 10000});
    })
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::o1);

// An item's change of its element without the reload: 100 elements of a project of range(0).
void BM_UpdateElement(benchmark::State& state) {
    const size_t count = 100;
    // The project's description is a temporary that ends with this statement; the items keep what
    // the loop needs as JSON.
    const Json::Value items = BatchUpdateItems(Project(state, PartOrigin::ProjectLibrary), count);
    GS::Array<JsonGdlParameter> parameters;
    // The first item's list is read once and serves all 100 elements, so reading attributes from
    // JSON is left out of the timing.
    if (!ReadBatchAttributeList(items[0]["attributeList"], parameters))
        Fail("the attribute list does not read");
    for (auto _ : state) {
        for (const Json::Value& item : items) {
            if (UpdateLibPartElement(item["archicadId"].asCString(), PlacedPartsUpdateName, "s",
                                     parameters) != StatusOk) {
                state.SkipWithError("UpdateLibPartElement failed");
                break;
            }
        }
        state.PauseTiming();
        ForgetHistory();
        state.ResumeTiming();
    }
    // One iteration changes `count` elements, so 50 iterations are counted as 5000 items.
    PerItemCounters(state, count);
    state.SetComplexityN(state.range(0));
    Sim::Host::Shutdown();
}
BENCHMARK(BM_UpdateElement)
    ->Apply([](benchmark::internal::Benchmark* b) {
        BenchSupport::Sizes(b, {1000, 10000});
    })
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::o1);

} // namespace

// This expands to a main function, so the file makes a program of its own and cannot be linked
// with another that has one.
BENCHMARK_MAIN();
