// The bridge's cost per byte: the reply envelope of a large response text, and
// a large request's whole road through WM_COPYDATA, against jsoncpp's own
// writing and reading of the same text as the floor.
#include "Support/LinkedAddOn.hpp"
#include "Core/AddOnState.hpp"
#include "Stavnik/ApplicationBridge.hpp"

#include "SimAddOn.hpp"
#include "SimBrowserHost.hpp"
#include "SimDesktop.hpp"
#include "SimDialogs.hpp"
#include "SimHost.hpp"
#include "ACAPinc.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <string>

namespace {

// A model document's shape: names, numbers and quotation marks to escape.
std::string ResponseText(size_t bytes) {
    std::string text = "[";
    while (text.size() < bytes)
        text += "{\"name\":\"Wall \\\"north\\\"\",\"thickness\":300.0,\"begin\":[0,0],\"end\":[5000,0]},";
    text.back() = ']';
    return text;
}

void BM_ResponseEnvelope(benchmark::State& state) {
    const std::string response = ResponseText(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ResponseEnvelope("42", response));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(response.size()));
}
BENCHMARK(BM_ResponseEnvelope)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_JsonWriterFloor(benchmark::State& state) {
    const Json::Value value(ResponseText(static_cast<size_t>(state.range(0))));
    Json::FastWriter writer;
    for (auto _ : state)
        benchmark::DoNotOptimize(writer.write(value));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(value.asString().size()));
}
BENCHMARK(BM_JsonWriterFloor)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void Connect() {
    Sim::Host::Reset();
    AddOnGlobals() = AddOnState();
    const Sim::ModuleEntries entries = TestSupport::LinkedAddOnEntries();
    std::string error;
    Sim::AttachAddOn(entries, Sim::Host::Get().MachinePath("Add-Ons/Quillane") + "/Quillane.so", error);
    Sim::StartAddOn(error);
    Sim::BrowserHost::Install();
    Sim::UseMenuItem(32500, 1);
    Sim::ClickButton(Sim::GetDialogs().FirstPalette()->buttons.front());
    Sim::GetDesktop().RunPending();
}

// A large request that the dispatcher refuses after reading it: the road's copies and parses.
void BM_LargeRequestRoad(benchmark::State& state) {
    Connect();
    const std::string request =
        "{\"verb\":\"NOT-SERVED\",\"items\":" + ResponseText(static_cast<size_t>(state.range(0))) + "}";
    size_t replies = 0;
    for (auto _ : state) {
        Sim::GetBrowserHost().SendRequest("1", request);
        replies += Sim::GetBrowserHost().TakeReplies().size();
    }
    state.counters["replies"] = static_cast<double>(replies) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(request.size()));
    Sim::Host::Shutdown();
}
BENCHMARK(BM_LargeRequestRoad)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_JsonReaderFloor(benchmark::State& state) {
    const std::string request =
        "{\"verb\":\"NOT-SERVED\",\"items\":" + ResponseText(static_cast<size_t>(state.range(0))) + "}";
    for (auto _ : state) {
        Json::Value root;
        Json::Reader().parse(request, root, false);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(request.size()));
}
BENCHMARK(BM_JsonReaderFloor)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
