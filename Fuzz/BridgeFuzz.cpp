// Fuzz target of the bridge's payload handling and of the dispatcher. The first
// byte picks the road: the whole WM_COPYDATA payload from the browser window,
// a request text in a well-formed envelope, or the dispatcher on its own.
#include "Harness/PopulatedProject.hpp"
#include "Core/CommandLog.hpp"
#include "Core/AddOnState.hpp"
#include "Stavnik/RequestDispatcher.hpp"

#include "SimAddOn.hpp"
#include "SimBrowserHost.hpp"
#include "SimHost.hpp"
#include "SimOutput.hpp"
#include "ACAPinc.h"

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "BridgeFuzz: %s\n", what);
        std::abort();
    }
}

bool IsJson(const std::string& text, Json::Value& root) {
    Json::Reader reader;
    return reader.parse(text, root, false);
}

// Every reply is an envelope whose response is JSON text or empty.
void CheckReplies() {
    for (const Sim::BrowserReply& reply : Sim::GetBrowserHost().TakeReplies()) {
        Check(reply.NulTerminated(), "reply without its terminating NUL");
        Json::Value envelope;
        Check(IsJson(reply.Text(), envelope) && envelope.isObject(), "reply is no JSON object");
        Check(envelope["status"].asString() == "Success", "reply status");
        Json::Value response;
        const std::string text = envelope["response"].asString();
        Check(text.empty() || IsJson(text, response), "response is no JSON");
    }
}

void StartHost() {
    Sim::Host::Reset();
    FuzzSupport::ConnectBrowserHost();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartHost();
    std::atexit([] { Sim::Host::Shutdown(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Sim::BrowserHost& browser = Sim::GetBrowserHost();
    switch (data[0] % 3) {
    case 0:
        browser.SendPayload(text, false);
        break;
    case 1:
        browser.SendRequest("fuzz", text);
        break;
    default: {
        std::string response;
        HandleRequest(text, response, "Orvo \"fuzz\"", "1\\0");
        // A listing with nothing in it answers null, so any JSON value will do.
        Json::Value parsed;
        Check(IsJson(response, parsed), "dispatcher response is no JSON");
        break;
    }
    }
    CheckReplies();
    // Each input starts from the connected state.
    AddOnGlobals().browserWindow = browser.window;
    AddOnGlobals().browserStartPending = 0;
    Sim::GetOutput().reports.clear();
    ClearLog();
    return 0;
}
