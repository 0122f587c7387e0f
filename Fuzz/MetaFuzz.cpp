// Fuzz target of SET-META and GET-META on the fixture project, made afresh for
// every input, with a selection the first byte picks:
//   bits 0-1: nothing selected, everything, the elements of one kind (bits
//             2-4 pick the kind), or a mix given by the next two bytes as a
//             mask over the elements in the order they were made;
//   bits 5-6: which elements carry a Bim id before the request: none, all,
//             every second one from the first, every second one from the second.
// A following byte of 0x80 or more makes one host call fail, at any of its
// calls (see InjectedFault). The rest is the request text as it came.
#include "Harness/FixtureSelection.hpp"
#include "Harness/InjectedFault.hpp"
#include "Harness/PopulatedProject.hpp"
#include "Harness/ProjectChecks.hpp"
#include "Harness/ReplyChecks.hpp"

#include "ACAPinc.h"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimProperties.hpp"
#include "SimUndo.hpp"

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using FuzzSupport::Check;

// What the meta verbs ask of the host: the selection, the elements, their Bim
// ids, their properties and the add-on's property group.
const char* const MetaCalls[] = {
    "ACAPI_Selection_Get",
    "ACAPI_Element_GetHeader",
    "ACAPI_Element_Get",
    "ACAPI_Element_GetMemo",
    "ACAPI_Element_GetUserData",
    "ACAPI_Element_SetUserData",
    "ACAPI_Element_GetPropertyDefinitions",
    "ACAPI_Element_GetProperties",
    "ACAPI_Element_SetProperties",
    "ACAPI_Element_SetProperty",
    "ACAPI_Property_GetPropertyGroups",
    "ACAPI_Property_CreatePropertyGroup",
    "ACAPI_Property_CreatePropertyDefinition",
    "ACAPI_Classification_GetClassificationSystems",
    "ACAPI_Classification_GetClassificationSystemRootItems",
    "ACAPI_Classification_GetClassificationItemChildren",
    "ACAPI_CallUndoableCommand",
    "BMAllocateHandle",
    "BMAllocatePtr",
};
constexpr size_t MetaCallCount = sizeof(MetaCalls) / sizeof(MetaCalls[0]);

void GiveBimId(const API_Guid& guid) {
    GS::Guid bimId;
    bimId.Generate();
    Sim::Element* element = Sim::GetDatabase().Find(guid);
    element->hasUserData = true;
    element->userData.version = 1;
    element->userData.platformSign = GS_WIN_PLATFORM_SIGN;
    element->userData.bytes.assign(reinterpret_cast<const char*>(&bimId),
                                   reinterpret_cast<const char*>(&bimId) + sizeof(bimId));
}

struct Shaped : FuzzSupport::FixtureSelection {
    FuzzSupport::InjectedFault fault;
    std::string request;
};

Shaped Shape(const uint8_t* data, size_t size) {
    Shaped shaped;
    static_cast<FuzzSupport::FixtureSelection&>(shaped) = FuzzSupport::StartFixtureProject();
    const uint8_t choice = size > 0 ? data[0] : 0;
    const size_t used = FuzzSupport::SelectByChoice(shaped, choice, data, size);
    const int stamping = (choice >> 5) & 3;
    for (size_t i = 0; i < shaped.elements.size(); ++i) {
        if (stamping == 1 || (stamping == 2 && i % 2 == 0) || (stamping == 3 && i % 2 == 1))
            GiveBimId(shaped.elements[i]);
    }
    FuzzSupport::ForgetSetUp();
    if (size > used) {
        data += used;
        size -= used;
        shaped.fault = FuzzSupport::TakeFault(data, size, MetaCalls, MetaCallCount);
        shaped.request.assign(reinterpret_cast<const char*>(data), size);
    }
    return shaped;
}

// What an element's property values say, in a form that compares.
std::string ValueText(const API_PropertyValue& value) {
    std::string text = std::to_string(static_cast<int>(value.singleVariant.variant.type)) + ":";
    const API_Variant& v = value.singleVariant.variant;
    text += std::to_string(v.intValue) + ":" + std::to_string(v.doubleValue) + ":" +
            std::to_string(v.boolValue) + ":" + v.uniStringValue.ToCStr(CC_UTF8).Get();
    for (const API_SingleVariant& item : value.listVariant)
        text += "|" + std::to_string(item.variant.intValue) + ":" + std::to_string(item.variant.doubleValue) +
                ":" + item.variant.uniStringValue.ToCStr(CC_UTF8).Get();
    return text;
}

std::map<std::string, std::string> PropertiesOf(const API_Guid& element) {
    std::map<std::string, std::string> texts;
    const Sim::Properties& properties = Sim::GetProperties();
    auto found = properties.values.find(element);
    if (found == properties.values.end())
        return texts;
    for (const auto& entry : found->second)
        texts[APIGuidToString(entry.first).ToCStr().Get()] = ValueText(entry.second);
    return texts;
}

struct ElementState {
    std::map<std::string, std::string> properties;
    bool hasUserData = false;
    std::string userData;
};

ElementState StateOf(const API_Guid& guid) {
    ElementState state;
    state.properties = PropertiesOf(guid);
    const Sim::Element* element = Sim::GetDatabase().Find(guid);
    state.hasUserData = element->hasUserData;
    state.userData.assign(element->userData.bytes.begin(), element->userData.bytes.end());
    return state;
}

bool Same(const ElementState& a, const ElementState& b) {
    return a.properties == b.properties && a.hasUserData == b.hasUserData && a.userData == b.userData;
}

// Elements the exchange leaves alone however they are selected.
bool NeverWritten(const Sim::FixtureProject& f, const API_Guid& guid) {
    return guid == f.column || guid == f.curvedWall || guid == f.nonPlanarRoof;
}

void CheckGetMetaDocument(const Json::Value& root) {
    Check(root["verb"] == "GET-META", "GET-META answered with another verb");
    Check(root["bimId"].isString() && !root["bimId"].asString().empty(), "GET-META without its Bim id");
    Check(root["metaInfo"].isArray(), "GET-META without its meta information");
    Check(root["plainIntelligentObject"].isObject(), "GET-META without its version");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartEmptyHost();
    std::atexit(FuzzSupport::StopProject);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Shaped shaped = Shape(data, size);
    std::vector<ElementState> before;
    for (const API_Guid& guid : shaped.elements)
        before.push_back(StateOf(guid));
    const FuzzSupport::ProjectSnapshot snapshot = FuzzSupport::TakeSnapshot();

    Json::Value sent;
    const bool parsed = FuzzSupport::ParseJson(shaped.request, sent);
    FuzzSupport::Arm(shaped.fault);
    const std::string response = FuzzSupport::Exchange(shaped.request);
    Sim::ClearFaults();
    const bool faulted = !shaped.fault.call.empty();
    if (std::getenv("QUILLANE_FUZZ_SHOW") != nullptr)
        std::fprintf(stderr, "selected %zu, fault: %s after %d\nrequest: %s\nresponse: %s\n",
                     shaped.selected.size(), shaped.fault.call.c_str(), shaped.fault.after,
                     shaped.request.c_str(), response.c_str());

    const std::string verb =
        parsed && sent.isObject() && sent["verb"].isString() ? sent["verb"].asString() : "";
    Json::Value root;
    bool document = false;
    if (verb == "SET-META" && response.empty()) {
        // Written without a word: something was selected.
        Check(!shaped.selected.empty(), "SET-META succeeded without a selection");
    } else {
        Check(FuzzSupport::ParseJson(response, root), "response is no JSON");
        if (verb == "GET-META" && root.isObject() && !root.isMember("status")) {
            CheckGetMetaDocument(root);
            document = true;
        } else if (verb == "GET-META" || verb == "SET-META") {
            FuzzSupport::CheckStatusReply(response);
        }
        // Other requests (the seeds' mutations reach every verb): valid JSON is all.
    }
    if (verb != "GET-META" && verb != "SET-META") {
        // Mutations reach other verbs too (GET-PROJECT stamps every element,
        // LOAD-PROJECT creates them): their own targets check them.
        FuzzSupport::CheckNothingOutstanding(snapshot);
        return 0;
    }
    // A host failure that raises (the property service's assertion) ends the
    // writes where it happens: the elements written before it keep theirs.
    const bool refused = root.isObject() && root["status"] == "ERR" &&
                         root["message"] != "element database error" && root["message"] != "unknown error";

    // Only selected elements the exchange handles change; GET-META may stamp
    // a Bim id on its one element but writes no meta information; a request
    // refused before its writes changes nothing.
    size_t stamped = 0;
    for (size_t i = 0; i < shaped.elements.size(); ++i) {
        const API_Guid& guid = shaped.elements[i];
        const ElementState after = StateOf(guid);
        if (Same(after, before[i]))
            continue;
        Check(shaped.selected.count(APIGuidToString(guid).ToCStr().Get()) == 1,
              "an element that is not selected changed");
        Check(!NeverWritten(shaped.fixture, guid), "an element of a kind not exchanged changed");
        if (verb == "GET-META" || refused) {
            Check(after.properties == before[i].properties, "meta information written by a reading request");
            Check(!before[i].hasUserData && after.hasUserData, "a Bim id replaced");
            ++stamped;
        } else {
            Check(!before[i].hasUserData || after.userData == before[i].userData, "a Bim id replaced");
        }
    }
    if (verb == "GET-META") {
        Check(stamped <= 1, "GET-META stamped more than its one element");
        // A failed read after the stamp may still refuse the request.
        Check(document || stamped == 0 || faulted, "GET-META stamped an element and answered no document");
    }

    // The meta verbs store ids and meta information outside any undo step,
    // and open none; such a change may touch only the selection.
    Check(Sim::GetUndo().steps.empty(), "a meta verb opened an undo step");
    auto& changes = Sim::GetUndo().changes;
    for (const Sim::ChangeRecord& change : changes)
        Check(shaped.selected.count(APIGuidToString(change.guid).ToCStr().Get()) == 1,
              "an element that is not selected recorded a change");
    changes.clear();
    FuzzSupport::CheckProjectConsistent(snapshot);
    FuzzSupport::CheckNothingOutstanding(snapshot);
    return 0;
}
