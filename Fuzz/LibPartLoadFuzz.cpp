// Fuzz target of LOAD and LOAD-MODULES on a populated project whose libraries
// are loaded, with a host call made to fail when the input asks for it (see
// Harness/InjectedFault.hpp). The next byte picks the form: the request text as it came, or
// a JSON object with its verb set to LOAD or LOAD-MODULES, so that mutations
// of the members stay on the road of the library-part defaults.
#include "Harness/LibPartRequestRun.hpp"
#include "Harness/ReplyChecks.hpp"

#include <json/json.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartPopulatedProject();
    std::atexit(FuzzSupport::StopProject);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzSupport::InjectedFault fault = FuzzSupport::TakeFault(data, size);
    if (size == 0)
        return 0;
    const int form = data[0] % 3;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    FuzzSupport::RunLibPartRequest(
        [&](const FuzzSupport::PopulatedProject&) {
            Json::Value root;
            if (form == 0 || !FuzzSupport::ParseJson(text, root) || !root.isObject())
                return text;
            root["verb"] = form == 1 ? "LOAD" : "LOAD-MODULES";
            return Json::FastWriter().write(root);
        },
        fault);
    return 0;
}
