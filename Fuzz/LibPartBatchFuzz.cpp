// Fuzz target of the batch UPDATE on a populated project whose libraries are
// loaded, with a host call made to fail when the input asks for it (see
// Harness/InjectedFault.hpp). The next byte picks the form: the request text as it came, or, when
// it is a JSON array, with every item's integer "archicadId" n replaced by the
// GUID text of the project's n-th placed element (counted from 0, modulo their
// number), so that mutations reach real elements.
#include "Harness/LibPartRequestRun.hpp"
#include "Harness/ReplyChecks.hpp"

#include "ACAPinc.h"

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartPopulatedProject();
    std::atexit(FuzzSupport::StopProject);
    // For writing seeds: the GUID texts of the placed elements, in order.
    if (std::getenv("QUILLANE_FUZZ_LIST_ELEMENTS") != nullptr) {
        for (const API_Guid& guid : FuzzSupport::StartPopulatedProject().elements)
            std::printf("%s\n", APIGuidToString(guid).ToCStr().Get());
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzSupport::InjectedFault fault = FuzzSupport::TakeFault(data, size);
    if (size == 0)
        return 0;
    const int form = data[0] % 2;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    FuzzSupport::RunLibPartRequest(
        [&](const FuzzSupport::PopulatedProject& project) {
            Json::Value root;
            if (form == 0 || !FuzzSupport::ParseJson(text, root) || !root.isArray())
                return text;
            for (Json::Value& item : root) {
                if (!item.isObject() || !item.isMember("archicadId") || !item["archicadId"].isUInt())
                    continue;
                const API_Guid& guid =
                    project.elements[item["archicadId"].asUInt() % project.elements.size()];
                item["archicadId"] = APIGuidToString(guid).ToCStr().Get();
            }
            return Json::FastWriter().write(root);
        },
        fault);
    return 0;
}
