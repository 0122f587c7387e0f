// The bridge's cost per byte, beside jsoncpp's own for the same documents:
// the reply envelope of a large response text (and a plain memory copy of it),
// a large request's road through WM_COPYDATA, and the round trip of a large
// request whose reply is a large listing.
#include "Core/AddOnState.hpp"
#include "Library/LibPartCache.hpp"
#include "Stavnik/ApplicationBridge.hpp"
#include "Support/LinkedAddOn.hpp"

#include "Support/PeakMemory.hpp"
#include "Support/PlacedPartsProject.hpp"
#include "ACAPinc.h"
#include "SimAddOn.hpp"
#include "SimBrowserHost.hpp"
#include "SimDesktop.hpp"
#include "SimDialogs.hpp"
#include "SimHost.hpp"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace TestSupport;
using BenchSupport::PeakOf;
using BenchSupport::ReportPeak;

void Fail(const char* what) {
    std::fprintf(stderr, "cannot set up the bridge: %s\n", what);
    std::exit(1);
}

void BridgeSizes(benchmark::internal::Benchmark* benchmark) {
    BenchSupport::Sizes(benchmark, {1 << 20, 16 << 20});
}

// A model document's shape: names, numbers and quotation marks to escape.
std::string ResponseText(size_t bytes) {
    std::string text = "[";
    while (text.size() < bytes)
        text += "{\"name\":\"Wall \\\"north\\\"\",\"thickness\":300.0,\"begin\":[0,0],\"end\":[5000,0]},";
    text.back() = ']';
    return text;
}

void Bytes(benchmark::State& state, size_t bytes, size_t peak) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    ReportPeak(state, peak);
}

void BM_ResponseEnvelope(benchmark::State& state) {
    const std::string response = ResponseText(static_cast<size_t>(state.range(0)));
    JsonText reply;
    const size_t peak = PeakOf([&] { reply = ResponseEnvelope("42", response); });
    for (auto _ : state) {
        reply = ResponseEnvelope("42", response);
        benchmark::DoNotOptimize(reply.Data());
    }
    Bytes(state, response.size(), peak);
}
BENCHMARK(BM_ResponseEnvelope)->Apply(BridgeSizes)->Unit(benchmark::kMillisecond);

// jsoncpp writing the response as a JSON string.
void BM_ResponseEnvelope_Floor(benchmark::State& state) {
    const Json::Value value(ResponseText(static_cast<size_t>(state.range(0))));
    Json::FastWriter writer;
    std::string text;
    const size_t peak = PeakOf([&] { text = writer.write(value); });
    for (auto _ : state) {
        text = writer.write(value);
        benchmark::DoNotOptimize(text.data());
    }
    Bytes(state, value.asString().size(), peak);
}
BENCHMARK(BM_ResponseEnvelope_Floor)->Apply(BridgeSizes)->Unit(benchmark::kMillisecond);

// The same bytes copied into a fresh text: what escaping can't go below.
void BM_ResponseEnvelope_Copy(benchmark::State& state) {
    const std::string response = ResponseText(static_cast<size_t>(state.range(0)));
    std::string copy;
    for (auto _ : state) {
        copy = std::string();
        copy.append(response);
        benchmark::DoNotOptimize(copy.data());
    }
    Bytes(state, response.size(), 0);
}
BENCHMARK(BM_ResponseEnvelope_Copy)->Apply(BridgeSizes)->Unit(benchmark::kMillisecond);

void Connect() {
    Sim::Host::Reset();
    AddOnGlobals() = AddOnState();
    ClearLibPartCache();
    const Sim::ModuleEntries entries = TestSupport::LinkedAddOnEntries();
    std::string error;
    if (!Sim::AttachAddOn(entries, Sim::Host::Get().MachinePath("Add-Ons/Quillane") + "/Quillane.so",
                          error) ||
        !Sim::StartAddOn(error))
        Fail(error.c_str());
    Sim::BrowserHost::Install();
    Sim::UseMenuItem(32500, 1);
    Sim::ClickButton(Sim::GetDialogs().FirstPalette()->buttons.front());
    Sim::GetDesktop().RunPending();
    if (Sim::GetBrowserHost().window == nullptr)
        Fail("the browser host did not start");
}

std::string Envelope(const std::string& request) {
    return "{\"Id\":\"1\",\"Request\":\"" + Sim::BrowserJsonEscape(request) + "\"}";
}

// The reply's response text, read as the browser host reads it.
std::string ResponseOf(const std::string& reply) {
    Json::Value root;
    if (!Json::Reader().parse(reply, root, false) || !root.isObject())
        return "<no envelope>";
    return root["response"].asString();
}

// Sends the envelope as the browser host does. What the host holds doesn't
// count to the add-on's peak: Windows' copy of the request, while the add-on
// runs, and its copy of the reply beside the browser host's own.
void RoundTrip(benchmark::State& state, const std::string& envelope, const std::string& expected) {
    Sim::BrowserHost& browser = Sim::GetBrowserHost();
    std::vector<Sim::BrowserReply> replies;
    size_t peak = PeakOf([&] {
        browser.SendPayload(envelope);
        replies = browser.TakeReplies();
    });
    if (replies.size() != 1 || ResponseOf(replies[0].bytes.c_str()) != expected) {
        state.SkipWithError("the request is not answered with its listing");
        return;
    }
    const size_t kept = envelope.size() + 1 + 2 * replies[0].bytes.capacity();
    peak = peak > kept ? peak - kept : 0;
    replies.clear();
    for (auto _ : state) {
        browser.SendPayload(envelope);
        replies = browser.TakeReplies();
        benchmark::DoNotOptimize(replies.data());
    }
    Bytes(state, envelope.size(), peak);
}

// A large GET-ALL request on an empty project: the request's road alone.
void BM_LargeRequestRoad(benchmark::State& state) {
    Connect();
    PlacedPartsProject project;
    if (!GeneratePlacedParts(0, PartOrigin::ProjectLibrary, project))
        Fail("no project");
    RoundTrip(state, Envelope(PaddedGetAllRequest(static_cast<size_t>(state.range(0)))), "null");
    Sim::Host::Shutdown();
}
BENCHMARK(BM_LargeRequestRoad)->Apply(BridgeSizes)->Unit(benchmark::kMillisecond);

// jsoncpp reading the envelope and then the request it carries.
void BM_LargeRequestRoad_Floor(benchmark::State& state) {
    const std::string envelope = Envelope(PaddedGetAllRequest(static_cast<size_t>(state.range(0))));
    auto parse = [&] {
        Json::Value root;
        Json::Reader().parse(envelope.data(), envelope.data() + envelope.size(), root, false);
        Json::Value request;
        const char* begin = nullptr;
        const char* end = nullptr;
        root["Request"].getString(&begin, &end);
        Json::Reader().parse(begin, end, request, false);
        benchmark::DoNotOptimize(request);
    };
    const size_t peak = PeakOf(parse);
    for (auto _ : state)
        parse();
    Bytes(state, envelope.size(), peak);
}
BENCHMARK(BM_LargeRequestRoad_Floor)->Apply(BridgeSizes)->Unit(benchmark::kMillisecond);

// Elements whose GET-ALL listing is about `bytes` long.
size_t ElementsForListing(size_t bytes) {
    Sim::Host::Reset();
    PlacedPartsProject sample;
    if (!GeneratePlacedParts(30, PartOrigin::ProjectLibrary, sample))
        Fail("no project");
    const size_t perElement = WriteListingJson(GetAllReplyTree(sample)).size() / 30;
    Sim::Host::Shutdown();
    return bytes / perElement;
}

// A large GET-ALL request answered with a listing of about the same size.
void BM_BridgeRoundTrip(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    const size_t elements = ElementsForListing(bytes);
    Connect();
    PlacedPartsProject project;
    if (!GeneratePlacedParts(elements, PartOrigin::ProjectLibrary, project))
        Fail("no project");
    RoundTrip(state, Envelope(PaddedGetAllRequest(bytes)), WriteListingJson(GetAllReplyTree(project)));
    state.counters["elements"] = static_cast<double>(elements);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_BridgeRoundTrip)->Apply(BridgeSizes)->Unit(benchmark::kMillisecond);

// jsoncpp's share of the same round trip: reading the envelope and its
// request, building and writing the listing, writing the reply envelope.
void BM_BridgeRoundTrip_Floor(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    const size_t elements = ElementsForListing(bytes);
    Sim::Host::Reset();
    PlacedPartsProject project;
    if (!GeneratePlacedParts(elements, PartOrigin::ProjectLibrary, project))
        Fail("no project");
    const std::string envelope = Envelope(PaddedGetAllRequest(bytes));
    auto trip = [&] {
        Json::Value root;
        Json::Reader().parse(envelope.data(), envelope.data() + envelope.size(), root, false);
        const char* begin = nullptr;
        const char* end = nullptr;
        root["Request"].getString(&begin, &end);
        Json::Value request;
        Json::Reader().parse(begin, end, request, false);
        Json::Value reply;
        reply["id"] = root["Id"];
        reply["status"] = "Success";
        reply["progress"] = 100;
        reply["response"] = WriteListingJson(GetAllReplyTree(project));
        reply["errorMessage"] = "";
        std::string text = WriteListingJson(reply);
        benchmark::DoNotOptimize(text.data());
    };
    const size_t peak = PeakOf(trip);
    for (auto _ : state)
        trip();
    Bytes(state, envelope.size(), peak);
    state.counters["elements"] = static_cast<double>(elements);
    Sim::Host::Shutdown();
}
BENCHMARK(BM_BridgeRoundTrip_Floor)->Apply(BridgeSizes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
