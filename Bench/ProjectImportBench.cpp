// LOAD-PROJECT and UPDATE-PROJECT through the dispatcher on generated
// projects, beside jsoncpp parsing the same document: the least any import
// must pay; and beside the fair floors: the parse with the host calls the
// verb must make (the creations; the whole-model read and the changes).
#include "Core/BimUserData.hpp"

#include "Support/GeneratedProject.hpp"
#include "Support/HostCalls.hpp"
#include "Support/HostWork.hpp"
#include "Support/PeakMemory.hpp"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstring>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using BenchSupport::ForgetOutput;
using BenchSupport::Handle;

const char* const Kinds[] = {"Walls", "Slabs", "Roofs", "Openings", "Objects"};

Json::Value ExportProject() {
    Json::Value document;
    Json::Reader().parse(Handle(R"({"verb":"GET-PROJECT"})"), document, false);
    return document;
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
std::string LoadRequest(size_t elements, size_t& created) {
    BenchSupport::StartGeneratedProject(elements);
    Json::Value document = ExportProject();
    document["verb"] = "LOAD-PROJECT";
    created = ElementCount(document, "ElementsToCreate");
    DeleteAllElements();
    ForgetOutput();
    return Json::FastWriter().write(document);
}

void BM_LoadProject(benchmark::State& state) {
    size_t created = 0;
    const std::string request = LoadRequest(static_cast<size_t>(state.range(0)), created);
    std::string response;
    size_t kept = 0;
    const size_t peak = BenchSupport::PeakOf([&] { response = Handle(request); }, kept);
    // An import that fails answers a status text; one that skips elements leaves fewer.
    const size_t loaded = Sim::GetDatabase().Count();
    if (!response.empty() || created == 0 || loaded != created) {
        state.SkipWithError(("LOAD-PROJECT created " + std::to_string(loaded) + " of " +
                             std::to_string(created) + " elements and answered " + response)
                                .c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        DeleteAllElements();
        ForgetOutput();
        state.ResumeTiming();
        response = Handle(request);
        benchmark::DoNotOptimize(response.data());
    }
    state.counters["created"] = static_cast<double>(created);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(request.size()));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    BenchSupport::ReportKept(state, kept);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_LoadProject)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);

// Parsing the request the verb is given, and its peak: what every import pays.
void RunParseFloor(benchmark::State& state, const std::string& request, const char* group, size_t elements) {
    Json::Value document;
    const size_t peak = BenchSupport::PeakOf([&] { Json::Reader().parse(request, document, false); });
    if (ElementCount(document, group) != elements) {
        state.SkipWithError("the floor's request did not parse");
        return;
    }
    for (auto _ : state) {
        Json::Value parsed;
        Json::Reader().parse(request, parsed, false);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(request.size()));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
}

void BM_LoadProject_Floor(benchmark::State& state) {
    size_t created = 0;
    const std::string request = LoadRequest(static_cast<size_t>(state.range(0)), created);
    Sim::Host::Shutdown();
    RunParseFloor(state, request, "ElementsToCreate", created);
}
BENCHMARK(BM_LoadProject_Floor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);

// An element as LOAD-PROJECT made it, taken from the host once, untimed: the
// record and outline that the fair floor hands the host again. Turning the
// document's members into records is the add-on's own work, not the floor's.
struct Made {
    API_Element record;
    std::vector<API_Coord> coords;
    std::vector<Int32> pends;
    std::vector<API_PolyArc> parcs;
    std::vector<UInt32> vertexIDs;
    GS::Guid bimId;
};

template <typename T> std::vector<T> HandleItems(T** handle) {
    if (handle == nullptr)
        return {};
    const size_t count =
        static_cast<size_t>(BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(handle))) / sizeof(T);
    return std::vector<T>(*handle, *handle + count);
}

template <typename T> T** NewHandle(const std::vector<T>& items) {
    if (items.empty())
        return nullptr;
    T** handle = reinterpret_cast<T**>(
        BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0));
    std::memcpy(*handle, items.data(), items.size() * sizeof(T));
    return handle;
}

std::vector<Made> MadeElements() {
    std::vector<Made> made;
    for (const API_Guid& guid : Sim::GetDatabase().Order()) {
        Made element;
        std::memset(&element.record, 0, sizeof(element.record));
        element.record.header.guid = guid;
        ACAPI_Element_Get(&element.record);
        const API_ElemTypeID type = element.record.header.typeID;
        if (type == API_SlabID || type == API_RoofID) {
            MemoHolder memo;
            ACAPI_Element_GetMemo(guid, &memo.Get(), APIMemoMask_Polygon);
            element.coords = HandleItems(memo->coords);
            element.pends = HandleItems(memo->pends);
            element.parcs = HandleItems(memo->parcs);
            element.vertexIDs = HandleItems(memo->vertexIDs);
        }
        ReadStoredBimId(element.record.header, element.bimId);
        made.push_back(element);
    }
    return made;
}

void StoreBimId(const API_Elem_Head& created, const GS::Guid& bimId) {
    API_ElementUserData data = {};
    data.dataVersion = 1;
    data.platformSign = GS_WIN_PLATFORM_SIGN;
    data.dataHdl = BMAllocateHandle(sizeof(bimId), ALLOCATE_CLEAR, 0);
    std::memcpy(*data.dataHdl, &bimId, sizeof(bimId));
    API_Elem_Head head = created;
    ACAPI_Element_SetUserData(&head, &data);
    BMKillHandle(&data.dataHdl);
}

void CreateMade(const std::vector<Made>& made) {
    std::unordered_map<API_Guid, API_Guid> walls;
    for (const Made& element : made) {
        API_Element record = element.record;
        API_ElementMemo memo = {};
        const API_ElemTypeID type = record.header.typeID;
        Int32 libInd = 0;
        if (type == API_WindowID || type == API_DoorID) {
            record.window.owner = walls[element.record.window.owner];
            libInd = record.window.openingBase.libInd;
        } else if (type == API_ObjectID || type == API_LampID) {
            libInd = record.object.libInd;
        } else if (type == API_SlabID || type == API_RoofID) {
            memo.coords = NewHandle(element.coords);
            memo.pends = NewHandle(element.pends);
            memo.parcs = NewHandle(element.parcs);
            memo.vertexIDs = NewHandle(element.vertexIDs);
        }
        if (libInd != 0) {
            double a = 0.0;
            double b = 0.0;
            Int32 count = 0;
            ACAPI_LibPart_GetParams(libInd, &a, &b, &count, &memo.params);
        }
        if (type != API_WallID) {
            ACAPI_Element_Create(&record, &memo);
            ACAPI_DisposeElemMemoHdls(&memo);
        } else {
            ACAPI_Element_Create(&record, nullptr);
            walls[element.record.header.guid] = record.header.guid;
            API_Element mask;
            ACAPI_ELEMENT_MASK_CLEAR(mask);
            ACAPI_ELEMENT_MASK_SET(mask, API_WallType, height);
            ACAPI_ELEMENT_MASK_SET(mask, API_WallType, bottomOffset);
            ACAPI_Element_Change(&record, &mask, nullptr, 0, true);
        }
        if (libInd != 0) {
            UInt32 flags = 0x10000000;
            ACAPI_Goodies(APIAny_RunGDLParScriptID, &record.header, &flags, nullptr, nullptr);
        }
        StoreBimId(record.header, element.bimId);
    }
}

// The floor's parse, then each element created as LOAD-PROJECT must create it
// and in its order: a slab's or roof's outline in memo handles, a placed part's
// parameters from its library part, the creation; a wall's height and offset
// set again, a placed part's parameter script run; its Bim id stored. All in
// one undoable step, as the import creates in one.
void LoadFairWork(const std::string& request, const std::vector<Made>& made) {
    Json::Value document;
    Json::Reader().parse(request, document, false);
    ACAPI_CallUndoableCommand("Quillane: Import project", [&]() -> GSErrCode {
        CreateMade(made);
        return NoError;
    });
}

void BM_LoadProject_FairFloor(benchmark::State& state) {
    size_t created = 0;
    const std::string request = LoadRequest(static_cast<size_t>(state.range(0)), created);
    std::string response;
    const BenchSupport::HostCalls verb = BenchSupport::CallsOf([&] { response = Handle(request); });
    std::map<API_ElemTypeID, size_t> kinds;
    for (const API_Guid& guid : Sim::GetDatabase().Order())
        ++kinds[Sim::GetDatabase().Find(guid)->record.header.typeID];
    const std::vector<Made> made = MadeElements();
    DeleteAllElements();
    ForgetOutput();
    size_t peak = 0;
    const BenchSupport::HostCalls floor =
        BenchSupport::CallsOf([&] { peak = BenchSupport::PeakOf([&] { LoadFairWork(request, made); }); });
    // The floor made the model the verb made: as many elements of each type.
    std::map<API_ElemTypeID, size_t> floorKinds;
    for (const API_Guid& guid : Sim::GetDatabase().Order())
        ++floorKinds[Sim::GetDatabase().Find(guid)->record.header.typeID];
    std::string error;
    if (!response.empty() || made.size() != created || floorKinds != kinds)
        error = "the floor created " + std::to_string(Sim::GetDatabase().Count()) + " elements of " +
                std::to_string(created) + "; LOAD-PROJECT answered " + response;
    if (error.empty())
        error = BenchSupport::SameHostWork(verb, floor,
                                           {"ACAPI_CallUndoableCommand", "ACAPI_Element_Create",
                                            "ACAPI_Element_Change", "ACAPI_LibPart_GetParams", "RPAS",
                                            "ACAPI_Element_SetUserData"});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        DeleteAllElements();
        ForgetOutput();
        state.ResumeTiming();
        LoadFairWork(request, made);
    }
    state.counters["created"] = static_cast<double>(created);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(request.size()));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_LoadProject_FairFloor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);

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

// Every `stride`-th element of a generated project of `elements` in the
// document's order, all kinds alike (stride 0: the first element only), as two
// UPDATE-PROJECT requests that change them there and back; gives their number.
size_t UpdateRequests(size_t elements, size_t stride, std::string requests[2]) {
    BenchSupport::StartGeneratedProject(elements);
    Json::Value exported = ExportProject();
    size_t changed = 0;
    for (int side = 0; side < 2; ++side) {
        Json::Value update = exported;
        update["verb"] = "UPDATE-PROJECT";
        Json::Value modify(Json::objectValue);
        size_t at = 0;
        changed = 0;
        for (const char* kind : Kinds) {
            modify[kind] = Json::Value(Json::arrayValue);
            for (const Json::Value& element : exported["ElementsToCreate"][kind]) {
                const bool taken = stride == 0 ? at == 0 : at % stride == 0;
                ++at;
                if (!taken)
                    continue;
                Json::Value copy = element;
                Change(copy, kind, side == 0 ? 10.0 : 0.0);
                modify[kind].append(copy);
                ++changed;
            }
            update["ElementsToCreate"][kind] = Json::Value(Json::arrayValue);
        }
        update["ElementsToModify"] = modify;
        requests[side] = Json::FastWriter().write(update);
    }
    ForgetOutput();
    return changed;
}

// The update of a project of `elements`, each request undoing the one before.
void RunUpdate(benchmark::State& state, size_t elements, size_t stride) {
    std::string requests[2];
    const size_t changed = UpdateRequests(elements, stride, requests);
    std::string response;
    size_t kept = 0;
    const size_t peak = BenchSupport::PeakOf([&] { response = Handle(requests[0]); }, kept);
    // Each changed element is one change of the host; an update that changes
    // nothing would measure only the reading.
    const size_t calls = Sim::GetDatabase().changeCalls.size();
    if (!response.empty() || changed == 0 || calls != changed) {
        state.SkipWithError(("UPDATE-PROJECT made " + std::to_string(calls) + " changes of " +
                             std::to_string(changed) + " and answered " + response)
                                .c_str());
        Sim::Host::Shutdown();
        return;
    }
    size_t side = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetOutput();
        state.ResumeTiming();
        response = Handle(requests[side]);
        benchmark::DoNotOptimize(response.data());
        side = 1 - side;
    }
    state.counters["changed"] = static_cast<double>(changed);
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    BenchSupport::ReportKept(state, kept);
    Sim::Host::Shutdown();
}

void RunUpdateFloor(benchmark::State& state, size_t elements, size_t stride) {
    std::string requests[2];
    const size_t changed = UpdateRequests(elements, stride, requests);
    Sim::Host::Shutdown();
    RunParseFloor(state, requests[0], "ElementsToModify", changed);
}

// The host elements of the request's elements to modify, in the request's order.
std::vector<API_Guid> ElementsToModify(const std::string& request) {
    std::map<std::string, API_Guid> byBimId;
    for (const API_Guid& guid : Sim::GetDatabase().Order()) {
        API_Elem_Head head = {};
        head.guid = guid;
        GS::Guid bimId;
        if (ReadStoredBimId(head, bimId) == NoError)
            byBimId[bimId.ToUniString().ToCStr(CC_UTF8).Str()] = guid;
    }
    Json::Value document;
    Json::Reader().parse(request, document, false);
    std::vector<API_Guid> guids;
    for (const char* kind : Kinds) {
        for (const Json::Value& element : document["ElementsToModify"][kind])
            guids.push_back(byBimId[element["bimId"].asString()]);
    }
    return guids;
}

// One member changed as the update must: the current record read, the field
// set and marked, a placed part's parameters read, the change asked of the host.
void ChangeElement(const API_Guid& guid, const std::string& kind, const Json::Value& placement) {
    API_Element record;
    std::memset(&record, 0, sizeof(record));
    record.header.guid = guid;
    ACAPI_Element_Get(&record);
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    MemoHolder memo;
    if (kind == "Walls") {
        record.wall.height = placement["height"].asDouble() * 0.001;
        ACAPI_ELEMENT_MASK_SET(mask, API_WallType, height);
    } else if (kind == "Slabs") {
        record.slab.thickness = placement["thickness"].asDouble() * 0.001;
        ACAPI_ELEMENT_MASK_SET(mask, API_SlabType, thickness);
    } else if (kind == "Roofs") {
        record.roof.shellBase.thickness = placement["thickness"].asDouble() * 0.001;
        ACAPI_ELEMENT_MASK_SET(mask, API_RoofType, shellBase.thickness);
    } else if (kind == "Openings") {
        record.window.openingBase.width = placement["width"].asDouble() * 0.001;
        ACAPI_ELEMENT_MASK_SET(mask, API_WindowType, openingBase.width);
        ACAPI_Element_GetMemo(guid, &memo.Get(), APIMemoMask_AddPars);
    } else {
        record.object.angle = placement["rotationZ"].asDouble() * 0.017453292519943295;
        ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, angle);
        ACAPI_Element_GetMemo(guid, &memo.Get(), APIMemoMask_AddPars);
    }
    ACAPI_Element_Change(&record, &mask, &memo.Get(), 0, true);
}

// The floor's parse, the whole model read as the update must read it, then
// each element to modify changed.
void UpdateFairWork(const std::string& request, const std::vector<API_Guid>& guids,
                    const API_PropertyGroup& group) {
    Json::Value document;
    Json::Reader().parse(request, document, false);
    // One undoable step, as the update reads and changes in one: the host
    // keeps each changed element's former state.
    ACAPI_CallUndoableCommand("Quillane: Update project", [&]() -> GSErrCode {
        // Without stamping ids, one read of each element's user data tells its Bim id.
        BenchSupport::ReadWholeModel(group, BenchSupport::UserDataReads::ReadOnly);
        size_t at = 0;
        for (const char* kind : Kinds) {
            for (const Json::Value& element : document["ElementsToModify"][kind])
                ChangeElement(guids[at++], kind, element["placementInfo"]);
        }
        return NoError;
    });
}

void RunUpdateFairFloor(benchmark::State& state, size_t elements, size_t stride) {
    std::string requests[2];
    const size_t changed = UpdateRequests(elements, stride, requests);
    const std::vector<API_Guid> guids = ElementsToModify(requests[0]);
    const API_PropertyGroup group = BenchSupport::KnownGroup();
    std::string response;
    const BenchSupport::HostCalls verb = BenchSupport::CallsOf([&] { response = Handle(requests[0]); });
    ForgetOutput();
    size_t peak = 0;
    const BenchSupport::HostCalls floor = BenchSupport::CallsOf(
        [&] { peak = BenchSupport::PeakOf([&] { UpdateFairWork(requests[1], guids, group); }); });
    // The floor undid the verb's changes, one change call for each.
    const size_t calls = Sim::GetDatabase().changeCalls.size();
    std::string error;
    if (!response.empty() || calls != changed || guids.size() != changed)
        error = "the floor made " + std::to_string(calls) + " changes of " + std::to_string(changed) +
                "; UPDATE-PROJECT answered " + response;
    if (error.empty())
        error = BenchSupport::SameHostWork(verb, floor,
                                           {"ACAPI_CallUndoableCommand", "ACAPI_Element_GetElemList",
                                            "ACAPI_Element_Get", "ACAPI_Element_GetUserData",
                                            "ACAPI_Element_GetMemo", "ACAPI_Element_Change",
                                            "ACAPI_LibPart_Get"});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        Sim::Host::Shutdown();
        return;
    }
    size_t side = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetOutput();
        state.ResumeTiming();
        UpdateFairWork(requests[side], guids, group);
        side = 1 - side;
    }
    state.counters["changed"] = static_cast<double>(changed);
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    Sim::Host::Shutdown();
}

// One element changed in a project of N.
void BM_UpdateProject(benchmark::State& state) {
    RunUpdate(state, static_cast<size_t>(state.range(0)), 0);
}
void BM_UpdateProject_Floor(benchmark::State& state) {
    RunUpdateFloor(state, static_cast<size_t>(state.range(0)), 0);
}
void BM_UpdateProject_FairFloor(benchmark::State& state) {
    RunUpdateFairFloor(state, static_cast<size_t>(state.range(0)), 0);
}

// Every tenth element of a project of N changed: 10^4 elements of 10^5 at the largest size.
void BM_UpdateProjectTenth(benchmark::State& state) {
    RunUpdate(state, static_cast<size_t>(state.range(0)), 10);
}
void BM_UpdateProjectTenth_Floor(benchmark::State& state) {
    RunUpdateFloor(state, static_cast<size_t>(state.range(0)), 10);
}
void BM_UpdateProjectTenth_FairFloor(benchmark::State& state) {
    RunUpdateFairFloor(state, static_cast<size_t>(state.range(0)), 10);
}

} // namespace

BENCHMARK(BM_UpdateProject)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateProject_Floor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateProject_FairFloor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateProjectTenth)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateProjectTenth_Floor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateProjectTenth_FairFloor)->Apply(BenchSupport::ProjectSizes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
