// SET-META on many selected elements and GET-META of many elements, one
// request each, through the dispatcher on a generated project, beside
// jsoncpp's own share of the same documents: parsing SET-META's request,
// building and writing GET-META's replies from values at hand; and beside
// each fair floor: that share with the host calls the verb must make, made
// straight from a loop over the same elements.
#include "Core/AddOnState.hpp"
#include "Stavnik/RequestDispatcher.hpp"

#include "BenchHost.hpp"
#include "Support/HostCalls.hpp"
#include "Support/HostWork.hpp"
#include "Support/JsonRebuild.hpp"
#include "Support/PeakMemory.hpp"
#include "SimDatabase.hpp"
#include "SimFixtureProject.hpp"
#include "SimOutput.hpp"
#include "SimSelection.hpp"
#include "SimUndo.hpp"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <string>
#include <vector>

namespace {

// The request's length, the item counters and the checks of the replies all rest on this number,
// so it can be changed here alone.
constexpr int ItemsPerElement = 10;

// The value types go round from 1 to 4: item 0 has type 1, item 3 has type 4, item 4 has type 1
// again. Ten items give types 1 and 2 three times each, types 3 and 4 twice. Each item carries a
// double, an integer and a string, and its type decides which one counts, as in ItemValue.
std::string SetMetaRequest() {
    Json::Value request(Json::objectValue);
    request["verb"] = "SET-META";
    // The assignment yields a reference to the member inside `request`, so the items appended
    // below go straight into the document.
    Json::Value& list = request["metaInfo"] = Json::Value(Json::arrayValue);
    for (int n = 0; n < ItemsPerElement; ++n) {
        Json::Value item(Json::objectValue);
        item["name"] = "Name " + std::to_string(n);
        item["valueType"] = 1 + n % 4;
        item["unitType"] = 0;
        item["doubleValue"] = n * 1.5;
        item["integerValue"] = n;
        item["stringValue"] = "Value " + std::to_string(n);
        list.append(item);
    }
    return Json::FastWriter().write(request);
}

// For SET-META an empty reply means success, which is how the callers test it; GET-META answers
// with a document.
std::string Handle(const std::string& request) {
    std::string response;
    HandleRequest(request, response, "Orvo", "1.0");
    return response;
}

// The host's report lines and undo steps would otherwise grow from one iteration to the next.
void ForgetOutput() {
    Sim::GetOutput().reports.clear();
    Sim::GetOutput().windows.clear();
    Sim::GetUndo().steps.clear();
    Sim::GetUndo().changes.clear();
}

// A generated project of `count` elements, every one given the meta information
// of SET-META's request (which also stamps their ids).
std::vector<API_Guid> BuildProject(size_t count, std::string& error) {
    // A failure is handed back through `error` and does not stop the caller, which has to test it
    // before its timing loop. The host is left running for the caller to shut down.
    BenchSupport::StartHost();
    AddOnGlobals() = AddOnState();
    Sim::GenerateModel(count);
    const auto& order = Sim::GetDatabase().Order();
    std::vector<API_Guid> elements(order.begin(), order.end());
    // SET-META works on the selection. It stays in place after this function returns, and the
    // SET-META benchmarks rely on that for their own requests.
    Sim::Select(elements);
    // After this request the properties exist, so the later requests write to definitions that are
    // already there. The fair floors need them too: ResetAndWrite looks definitions up by name and
    // creates none.
    const std::string response = Handle(SetMetaRequest());
    ForgetOutput();
    if (elements.size() != count || !response.empty())
        error = "SET-META answered " + response;
    return elements;
}

void BM_SetMeta(benchmark::State& state) {
    std::string error;
    const std::vector<API_Guid> elements = BuildProject(static_cast<size_t>(state.range(0)), error);
    const std::string request = SetMetaRequest();
    std::string response;
    size_t kept = 0;
    // This is the project's second SET-META, after the one in BuildProject, so the figures are
    // those of rewriting existing values. The overload with `kept` gives a second figure, reported
    // by ReportKept.
    const size_t peak = BenchSupport::PeakOf([&] { response = Handle(request); }, kept);
    if (!error.empty() || !response.empty()) {
        // The joined message is a temporary, but it lives until the whole call has ended, so its
        // c_str() is valid for SkipWithError.
        state.SkipWithError(error.empty() ? ("SET-META answered " + response).c_str() : error.c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing at the start of an iteration also removes the output of the untimed run before
        // the first timed request.
        ForgetOutput();
        state.ResumeTiming();
        response = Handle(request);
        benchmark::DoNotOptimize(response.data());
    }
    // An item is one value on one element: 3 iterations over 1000 elements count as 3 * 1000 * 10
    // = 30,000.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * ItemsPerElement);
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    BenchSupport::ReportKept(state, kept);
    Sim::Host::Shutdown();
}

// What any add-on on jsoncpp pays for SET-META's document: reading the request.
void BM_SetMeta_Floor(benchmark::State& state) {
    // The request does not grow with the number of elements, so this floor parses the same text at
    // every size, while BM_SetMeta has more elements to write.
    const std::string request = SetMetaRequest();
    Json::Value document;
    const size_t peak = BenchSupport::PeakOf([&] { Json::Reader().parse(request, document, false); });
    // The untimed parse is checked by its item count, so the loop is not spent on a text that
    // jsoncpp rejects.
    if (document["metaInfo"].size() != ItemsPerElement) {
        state.SkipWithError("the request did not parse");
        return;
    }
    for (auto _ : state) {
        Json::Value parsed;
        Json::Reader().parse(request, parsed, false);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
}

// Every selected element read as the exporter must read it, its header first.
std::vector<API_Guid> ReadSelectedElements(const API_PropertyGroup& group) {
    std::vector<API_Guid> read;
    // One ParentSearches serves all elements of a call. SetMetaFairWork reads the whole selection
    // in one call, whereas ReadAndWriteEach calls once for each element and so starts with a new
    // one each time.
    BenchSupport::ParentSearches parents;
    for (const API_Guid& guid : BenchSupport::ReadSelection()) {
        API_Elem_Head head = {};
        head.guid = guid;
        ACAPI_Element_GetHeader(&head);
        BenchSupport::ReadElement(guid, group, parents);
        read.push_back(guid);
    }
    return read;
}

// The variant's type and the field that is filled must agree, since the type tells the host which
// field to read. Type 4 goes through the default branch and takes its truth from the integer: item
// 3 has integerValue 3 and becomes true.
API_Variant ItemValue(const Json::Value& item) {
    API_Variant variant;
    switch (item["valueType"].asInt()) {
    case 1:
        variant.type = API_PropertyRealValueType;
        variant.doubleValue = item["doubleValue"].asDouble();
        break;
    case 2:
        variant.type = API_PropertyIntegerValueType;
        variant.intValue = item["integerValue"].asInt();
        break;
    case 3:
        variant.type = API_PropertyStringValueType;
        variant.uniStringValue = GS::UniString(item["stringValue"].asCString(), CC_UTF8);
        break;
    default:
        variant.type = API_PropertyBooleanValueType;
        variant.boolValue = item["integerValue"].asInt() != 0;
        break;
    }
    return variant;
}

// SET-META's host work on one element: the group's properties reset to their
// defaults, then each item written to its definition of the element.
void ResetAndWrite(const API_Guid& element, const Json::Value& items, const API_PropertyGroup& known) {
    GS::Array<API_Property> properties = BenchSupport::GroupProperties(element, known);
    // An element without properties in the group gets no reset call.
    if (!properties.IsEmpty()) {
        for (API_Property& property : properties)
            property.isDefault = true;
        ACAPI_Element_SetProperties(element, properties);
    }
    // The group is asked for again after the reset, and its guid is the one that the definitions
    // below are matched with.
    const API_PropertyGroup group = BenchSupport::AskGroup(known);
    GS::Array<API_PropertyDefinition> definitions;
    ACAPI_Element_GetPropertyDefinitions(element, API_PropertyDefinitionFilter_All, definitions);
    for (const Json::Value& item : items) {
        const GS::UniString name(item["name"].asCString(), CC_UTF8);
        for (const API_PropertyDefinition& definition : definitions) {
            // A definition fits when it is a custom one, lies in the group and has the item's
            // name; the name alone could also belong to another group. The `break` at the end
            // keeps it to one write for each item, and an item without a definition is not
            // written.
            if (definition.definitionType != API_PropertyCustomDefinitionType ||
                definition.groupGuid != group.guid || definition.name != name)
                continue;
            API_Property property;
            property.definition = definition;
            // A property marked as default takes its definition's default value, so the mark must
            // be off for the value below to count.
            property.isDefault = false;
            property.value.singleVariant.variant = ItemValue(item);
#if AC_VERSION >= 22
            ACAPI_Element_SetProperty(element, property);
#else
            GS::Array<API_Property> one;
            one.Push(property);
            ACAPI_Element_SetProperties(element, one);
#endif
            break;
        }
    }
}

// Where one value is written: its own call, or a list of one in the 21 build.
#if AC_VERSION >= 22
const char* const OneValueWrite = "ACAPI_Element_SetProperty";
#else
// The reset goes through the same function in this build, so both kinds of write fall under one
// name. An element whose ten items are all found then has 1 + 10 = 11 calls of it; with the
// single-value call there is 1 of one and 10 of the other.
const char* const OneValueWrite = "ACAPI_Element_SetProperties";
#endif

// The floor's parse, the selection, each selected element's reads, then its
// properties reset and the request's values written, in the verb's order.
void SetMetaFairWork(const std::string& request, const API_PropertyGroup& known) {
    Json::Value document;
    Json::Reader().parse(request, document, false);
    // The whole selection is read before the first element is written, so no read sees a value
    // written in the same pass.
    const std::vector<API_Guid> read = ReadSelectedElements(known);
    for (const API_Guid& element : read)
        ResetAndWrite(element, document["metaInfo"], known);
}

void BM_SetMeta_FairFloor(benchmark::State& state) {
    std::string error;
    // The returned guids are not needed, because the floor takes its elements from the selection
    // that BuildProject leaves.
    BuildProject(static_cast<size_t>(state.range(0)), error);
    const std::string request = SetMetaRequest();
    // Looked up before either CallsOf, so finding the group is counted neither for the verb nor
    // for the floor.
    const API_PropertyGroup known = BenchSupport::KnownGroup();
    const BenchSupport::HostCalls verb = BenchSupport::CallsOf([&] {
        // Handle stands first in the condition, so the request runs and its calls are counted even
        // if the setup already failed. The second test keeps the earlier error from being
        // overwritten.
        if (!Handle(request).empty() && error.empty())
            error = "SET-META failed";
    });
    ForgetOutput();
    size_t peak = 0;
    const BenchSupport::HostCalls floor =
        BenchSupport::CallsOf([&] { peak = BenchSupport::PeakOf([&] { SetMetaFairWork(request, known); }); });
    // The calls are compared just when the request succeeded, and the first error found is the one
    // reported.
    if (error.empty())
        error = BenchSupport::SameHostWork(
            verb, floor,
            {"ACAPI_Selection_Get", "ACAPI_Element_GetHeader", "ACAPI_Element_Get",
             "ACAPI_Element_GetUserData", "ACAPI_Element_GetMemo", "ACAPI_Element_GetPropertyDefinitions",
             "ACAPI_Element_GetProperties", "ACAPI_Element_SetProperties", OneValueWrite});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ForgetOutput();
        state.ResumeTiming();
        SetMetaFairWork(request, known);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * ItemsPerElement);
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    Sim::Host::Shutdown();
}

// GET-META of each element in turn, the one element selected per request.
std::vector<std::string> GetMetaOfEach(const std::vector<API_Guid>& elements) {
    // Selecting the element is part of the measured work here, and ReadAndWriteEach does the same,
    // so both sides bear its cost. Afterwards the last element is the one selected.
    std::vector<std::string> replies;
    replies.reserve(elements.size());
    for (const API_Guid& element : elements) {
        Sim::Select({element});
        replies.push_back(Handle(R"({"verb":"GET-META"})"));
    }
    return replies;
}

bool Answered(const std::string& reply, Json::Value& document) {
    // The parse comes first and fills `document`, which the floors go on to use as the source of
    // their own replies. isObject() has to precede the lookups by name, because jsoncpp does not
    // allow those on an array or a plain value.
    return Json::Reader().parse(reply, document, false) && document.isObject() &&
           document["verb"] == "GET-META" && document["metaInfo"].size() == ItemsPerElement &&
           document["bimId"].isString();
}

void BM_GetMeta(benchmark::State& state) {
    std::string error;
    const std::vector<API_Guid> elements = BuildProject(static_cast<size_t>(state.range(0)), error);
    std::vector<std::string> replies;
    // The replies of all elements are held together, so this peak includes the collected texts and
    // grows with the number of elements; it is not the peak of a single request.
    const size_t peak = BenchSupport::PeakOf([&] { replies = GetMetaOfEach(elements); });
    for (const std::string& reply : replies) {
        Json::Value document;
        if (error.empty() && !Answered(reply, document))
            error = "GET-META answered " + reply;
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        replies = GetMetaOfEach(elements);
        benchmark::DoNotOptimize(replies.data());
    }
    // Here an item is one element with its one request, not one value as in the SET-META counters.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    Sim::Host::Shutdown();
}

std::vector<std::string> BuildAndWriteEach(const std::vector<Json::Value>& sources) {
    std::vector<std::string> texts;
    texts.reserve(sources.size());
    for (const Json::Value& source : sources)
        texts.push_back(Json::FastWriter().write(BenchSupport::Rebuild(source)));
    return texts;
}

void BM_GetMeta_Floor(benchmark::State& state) {
    std::string error;
    const std::vector<API_Guid> elements = BuildProject(static_cast<size_t>(state.range(0)), error);
    const std::vector<std::string> replies = GetMetaOfEach(elements);
    // The replies are plain strings by now and the floor makes no host calls, so the host can go
    // before the measuring starts. That is why no later path in this function shuts it down.
    Sim::Host::Shutdown();
    std::vector<Json::Value> sources(replies.size());
    for (size_t i = 0; i < replies.size(); ++i) {
        // Answered does two jobs here: it checks the reply and parses it into sources[i]. After a
        // first error the remaining sources stay null; the error is tested before the timing loop.
        if (error.empty() && !Answered(replies[i], sources[i]))
            error = "GET-META answered " + replies[i];
    }
    std::vector<std::string> texts;
    const size_t peak = BenchSupport::PeakOf([&] { texts = BuildAndWriteEach(sources); });
    // The floor writes the very texts the verb answered.
    if (error.empty() && texts != replies)
        error = "the floor's documents differ from GET-META's";
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        texts = BuildAndWriteEach(sources);
        benchmark::DoNotOptimize(texts.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
}

// GET-META's host work for each element in turn: the one element selected,
// the selection read, the element read as the exporter must, then the
// floor's building and writing of its reply.
std::vector<std::string> ReadAndWriteEach(const std::vector<API_Guid>& elements,
                                          const std::vector<Json::Value>& sources,
                                          const API_PropertyGroup& known) {
    std::vector<std::string> texts;
    texts.reserve(sources.size());
    // `elements` and `sources` run in step: GetMetaOfEach gives one reply for each element in
    // order, and the sources are parsed from those replies by index.
    for (size_t i = 0; i < elements.size(); ++i) {
        Sim::Select({elements[i]});
        // The returned list is dropped, as the reads themselves are what is wanted. With one
        // element selected, this reads that element alone.
        ReadSelectedElements(known);
        texts.push_back(Json::FastWriter().write(BenchSupport::Rebuild(sources[i])));
    }
    return texts;
}

void BM_GetMeta_FairFloor(benchmark::State& state) {
    std::string error;
    const std::vector<API_Guid> elements = BuildProject(static_cast<size_t>(state.range(0)), error);
    const API_PropertyGroup known = BenchSupport::KnownGroup();
    std::vector<std::string> replies;
    const BenchSupport::HostCalls verb = BenchSupport::CallsOf([&] { replies = GetMetaOfEach(elements); });
    std::vector<Json::Value> sources(replies.size());
    for (size_t i = 0; i < replies.size(); ++i) {
        if (error.empty() && !Answered(replies[i], sources[i]))
            error = "GET-META answered " + replies[i];
    }
    std::vector<std::string> texts;
    size_t peak = 0;
    const BenchSupport::HostCalls floor = BenchSupport::CallsOf(
        [&] { peak = BenchSupport::PeakOf([&] { texts = ReadAndWriteEach(elements, sources, known); }); });
    // Equal texts are required before the host calls are compared, so the floor is known to do the
    // verb's whole job and not a smaller one.
    if (error.empty() && texts != replies)
        error = "the floor's documents differ from GET-META's";
    if (error.empty())
        error = BenchSupport::SameHostWork(verb, floor,
                                           {"ACAPI_Selection_Get", "ACAPI_Element_GetHeader",
                                            "ACAPI_Element_Get", "ACAPI_Element_GetUserData",
                                            "ACAPI_Element_GetMemo", "ACAPI_Element_GetPropertyDefinitions",
                                            "ACAPI_Element_GetProperties"});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        Sim::Host::Shutdown();
        return;
    }
    for (auto _ : state) {
        // The new texts are complete before they replace the old ones, so two sets are held for a
        // moment in each iteration, as in BM_GetMeta's loop.
        texts = ReadAndWriteEach(elements, sources, known);
        benchmark::DoNotOptimize(texts.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
    BenchSupport::ReportPeak(state, peak);
    Sim::Host::Shutdown();
}

void MetaSizes(benchmark::internal::Benchmark* benchmark) {
    BenchSupport::Sizes(benchmark, {1000, 10000});
}

} // namespace

BENCHMARK(BM_SetMeta)->Apply(MetaSizes)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SetMeta_Floor)->Apply(MetaSizes)->Unit(benchmark::kMillisecond)->Complexity();
// No complexity fit: this library version crashes on one over a skipped run.
BENCHMARK(BM_SetMeta_FairFloor)->Apply(MetaSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetMeta)->Apply(MetaSizes)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_GetMeta_Floor)->Apply(MetaSizes)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_GetMeta_FairFloor)->Apply(MetaSizes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
