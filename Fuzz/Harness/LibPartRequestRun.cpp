#include "Harness/LibPartRequestRun.hpp"
#include "Harness/OutcomeChecks.hpp"
#include "Harness/ProjectChecks.hpp"
#include "Harness/ReplyChecks.hpp"
#include "Core/AddOnState.hpp"

#include "SimBrowserHost.hpp"
#include "SimDesktop.hpp"
#include "SimFaults.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {

bool IsLoadVerb(const Json::Value& request) {
    return request.isObject() && (request["verb"] == "LOAD" || request["verb"] == "LOAD-MODULES");
}

} // namespace

void RunLibPartRequest(const std::function<std::string(const PopulatedProject&)>& shape,
                       const InjectedFault& fault) {
    const PopulatedProject project = StartPopulatedProject();
    const std::string request = shape(project);
    const ProjectSnapshot before = TakeSnapshot();
    Arm(fault);

    Json::Value sent;
    const bool parsed = ParseJson(request, sent);
    const std::string response = Exchange(request);
    // For reading a finding: what went in and what came back.
    if (std::getenv("QUILLANE_FUZZ_SHOW") != nullptr)
        std::fprintf(stderr, "request: %s\nresponse: %s\n", request.c_str(), response.c_str());

    size_t changes = 0;
    if (parsed && sent.isArray()) {
        const BatchOutcome outcome = CheckBatchReply(sent, response);
        changes = outcome.named ? outcome.Changes() : static_cast<size_t>(-1);
        CheckBatchApplied(sent, outcome, before);
    } else if (parsed && IsLoadVerb(sent)) {
        CheckStatusReply(response);
        if (response == "{\"status\":\"OK\"}")
            CheckLoadApplied(sent);
        // The browser host makes way for ARCHICAD whatever the outcome.
        const Sim::Window* browser = Sim::GetDesktop().Find(Sim::GetBrowserHost().window);
        Check(browser != nullptr && browser->showState == SW_SHOWMINIMIZED, "browser host not minimised");
    } else {
        // Other verbs: a listing may be any JSON value; a status stays a known one.
        Json::Value root;
        Check(ParseJson(response, root), "response is no JSON");
        if (root.isObject() && root.isMember("status"))
            CheckStatusReply(response);
        // A listing changes nothing; other verbs are not checked here.
        changes = static_cast<size_t>(-1);
    }
    Sim::ClearFaults();
    CheckProjectConsistent(before);
    CheckUndoRestores(before, changes);
    CheckNothingOutstanding(before);
}

} // namespace FuzzSupport
