// Fuzz target of the project document through LOAD-PROJECT and UPDATE-PROJECT
// on the fixture project, made afresh for every input. The first byte says:
//   bit 0: the verb, LOAD-PROJECT or UPDATE-PROJECT, set into the document;
//   bit 1: GET-PROJECT ran first, so that the elements carry the Bim ids of
//          the seeds' documents (the fixture's own export);
//   bit 2: the document is sent as it came, its own verb and all.
// A second byte of 0x80 or more makes one host call fail, at any of its calls
// (see InjectedFault).
// The rest is the document. Library downloads go to a loopback port nothing
// listens on (LoopbackDownloads).
#include "Harness/FixtureSelection.hpp"
#include "Harness/InjectedFault.hpp"
#include "Harness/PopulatedProject.hpp"
#include "Harness/ProjectChecks.hpp"
#include "Harness/ReplyChecks.hpp"
#include "Harness/RichAttributes.hpp"
#include "Harness/SeedWriter.hpp"

#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimStories.hpp"
#include "SimUndo.hpp"

#include "Guid.hpp"

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using FuzzSupport::Check;

// What the importer asks of the host: downloads and their libraries, the
// library search, the stories, the elements and their user data and
// properties, the attributes, the undo step and the memory manager.
const char* const ProjectCalls[] = {
    "ACAPI_LibPart_Search",
    "ACAPI_LibPart_Get",
    "ACAPI_LibPart_GetParams",
    "GLIB",
    "SLIB",
    "RLIB",
    "IO::Folder::CreateFolder",
    "GSTO",
    "CSTO",
    "ACAPI_CallUndoableCommand",
    "ACAPI_Element_GetElemList",
    "ACAPI_Element_Get",
    "ACAPI_Element_GetMemo",
    "ACAPI_Element_GetDefaults",
    "ACAPI_Element_Create",
    "ACAPI_Element_Change",
    "ACAPI_Element_Delete",
    "ACAPI_Element_GetUserData",
    "ACAPI_Element_SetUserData",
    "ACAPI_Element_SetProperties",
    "ACAPI_Element_SetProperty",
    "ACAPI_Property_CreatePropertyDefinition",
    "ACAPI_Attribute_Search",
    "ACAPI_Attribute_Create",
    "ACAPI_Attribute_Modify",
    "BMAllocateHandle",
    "BMReallocHandle",
    "BMAllocatePtr",
};
// Counted from the table, so a new entry gets its fault seeds without another edit. WriteSeeds
// puts the index into the low five bits of the fault byte, so the table can hold 32 entries at
// most. An entry put in the middle shifts the meaning of fault bytes already in a corpus, one at
// the end does not.
constexpr size_t ProjectCallCount = sizeof(ProjectCalls) / sizeof(ProjectCalls[0]);

const char* const LoadVerb = "LOAD-PROJECT";
const char* const UpdateVerb = "UPDATE-PROJECT";

// The fixture project, its composites and first fill made richer; when
// `exported`, after a GET-PROJECT, whose document comes back.
std::string StartProject(bool exported) {
    FuzzSupport::StartFixtureProject();
    FuzzSupport::EnrichFixtureAttributes();
    std::string document;
    if (exported)
        document = FuzzSupport::Exchange("{\"verb\":\"GET-PROJECT\"}");
    FuzzSupport::ForgetSetUp();
    return document;
}

// Goes by the story commands the simulator recorded, so the target empties that list just before
// it sends the request. Commands with other actions don't count, as they neither insert nor delete
// a story.
bool StoriesInsertedOrDeleted() {
    for (const API_StoryCmdType& command : Sim::GetStories().commands) {
        if (command.action == APIStory_Delete || command.action == APIStory_InsAbove ||
            command.action == APIStory_InsBelow)
            return true;
    }
    return false;
}

// The Bim ids that the document's elements to modify name, as user data holds them.
std::set<std::string> ModifiedIds(const Json::Value& document) {
    std::set<std::string> ids;
    const Json::Value& groups =
        document.isObject() ? document["ElementsToModify"] : Json::Value::nullSingleton();
    if (!groups.isObject())
        return ids;
    for (const std::string& kind : groups.getMemberNames()) {
        if (!groups[kind].isArray())
            continue;
        for (const Json::Value& element : groups[kind]) {
            if (!element.isObject() || !element["bimId"].isString())
                continue;
            GS::Guid id;
            id.ConvertFromString(element["bimId"].asCString());
            ids.insert(std::string(reinterpret_cast<const char*>(&id), sizeof(id)));
        }
    }
    return ids;
}

// An accepted update changes no element that its elements to modify do not name.
void CheckOnlyNamedChanged(const FuzzSupport::ProjectSnapshot& before, const Json::Value& document) {
    const std::set<std::string> named = ModifiedIds(document);
    for (const auto& entry : before.elements) {
        const Sim::Element* now = Sim::GetDatabase().Find(entry.first);
        if (now == nullptr)
            continue;
        const std::string id(entry.second.userData.bytes.begin(), entry.second.userData.bytes.end());
        if (entry.second.hasUserData && named.count(id) != 0)
            continue;
        Check(FuzzSupport::SameElement(*now, entry.second), "an update changed an element it did not name");
    }
}

// The object test must come first: JsonCpp refuses a lookup by name on an array, a text or a
// number. A request without a verb in text gives an empty string, which equals neither project
// verb.
std::string VerbOf(const Json::Value& request) {
    return request.isObject() && request["verb"].isString() ? request["verb"].asString() : "";
}

void Enrich(Json::Value& document) {
    FuzzSupport::EnrichAttributes(document["Attributes"]);
    for (const char* group : {"ElementsToCreate", "ElementsToModify"}) {
        for (const char* kind : {"Openings", "Objects"}) {
            for (Json::Value& element : document[group][kind])
                FuzzSupport::AddTextArrays(element["objectInfo"]["attributeList"]);
        }
    }
}

void WriteSeeds(const std::string& folder) {
    Json::Value exported;
    Check(FuzzSupport::ParseJson(StartProject(true), exported) && exported.isObject(), "fixture export");
    const char* const Kinds[] = {"Walls", "Slabs", "Roofs", "Openings", "Objects"};
    // Library parts are in the fixture's libraries already: no download.
    Json::Value local = exported;
    for (const char* kind : {"Openings", "Objects"}) {
        for (Json::Value& element : local["ElementsToCreate"][kind])
            element["objectInfo"]["downloadUrl"] = "";
    }
    Json::Value modify = local;
    modify["ElementsToModify"] = local["ElementsToCreate"];
    for (const char* kind : Kinds)
        modify["ElementsToCreate"][kind] = Json::Value(Json::arrayValue);

    using Edit = std::function<void(Json::Value&)>;
    const struct {
        const char* name;
        const Json::Value& base;
        Edit edit;
    } documents[] = {
        {"export", exported, [](Json::Value&) {}},
        {"local", local, [](Json::Value&) {}},
        {"modify", modify, [](Json::Value&) {}},
        {"modify-moved", modify,
         [](Json::Value& d) {
             for (Json::Value& wall : d["ElementsToModify"]["Walls"])
                 wall["placementInfo"]["height"] = 4200;
             for (Json::Value& object : d["ElementsToModify"]["Objects"])
                 object["placementInfo"]["angle"] = 1.5;
         }},
        {"modify-and-delete", modify,
         [](Json::Value& d) {
             d["ElementsToDelete"]["Openings"] = d["ElementsToModify"]["Openings"];
             d["ElementsToDelete"]["Walls"].append(d["ElementsToModify"]["Walls"][0]);
         }},
        {"delete-everything", modify,
         [&](Json::Value& d) {
             d["ElementsToDelete"] = d["ElementsToModify"];
             for (const char* kind : Kinds)
                 d["ElementsToModify"][kind] = Json::Value(Json::arrayValue);
         }},
        {"delete-bare-ids", modify,
         [&](Json::Value& d) {
             for (const char* kind : Kinds) {
                 Json::Value bare(Json::arrayValue);
                 for (const Json::Value& e : d["ElementsToModify"][kind]) {
                     Json::Value item;
                     item["type"] = e["type"];
                     item["bimId"] = e["bimId"];
                     bare.append(item);
                 }
                 d["ElementsToDelete"][kind] = bare;
             }
         }},
        {"modify-and-create-twice", modify,
         [](Json::Value& d) { d["ElementsToCreate"] = d["ElementsToModify"]; }},
        {"create-twice-in-one", local,
         [](Json::Value& d) { d["ElementsToCreate"]["Walls"].append(d["ElementsToCreate"]["Walls"][0]); }},
        {"opening-without-its-wall", local,
         [](Json::Value& d) { d["ElementsToCreate"]["Walls"] = Json::Value(Json::arrayValue); }},
        {"unknown-platform", local, [](Json::Value& d) { d["plainIntelligentObject"]["platform"] = "cad"; }},
        {"header-as-array", local, [](Json::Value& d) { d["plainIntelligentObject"] = Json::arrayValue; }},
        {"attributes-as-array", local, [](Json::Value& d) { d["Attributes"] = Json::arrayValue; }},
        {"attributes-as-text", local, [](Json::Value& d) { d["Attributes"] = "all"; }},
        {"no-levels", local, [](Json::Value& d) { d.removeMember("Levels"); }},
        {"level-without-name", local, [](Json::Value& d) { d["Levels"][1].removeMember("name"); }},
        // The story reader's own members, so that the seeds move, rename,
        // insert and delete stories.
        {"levels-moved-renamed", local,
         [](Json::Value& d) {
             Json::Value& level = d["Levels"][d["Levels"].size() - 1];
             level["level"] = level["level"].asDouble() + 500;
             level["name"] = "Renamed";
         }},
        {"levels-inserted", local,
         [](Json::Value& d) {
             Json::Value above = d["Levels"][d["Levels"].size() - 1];
             Json::Value below = d["Levels"][0];
             above["uniqueId"] = above["uniqueId"].asInt() + 1;
             above["level"] = above["level"].asDouble() + 3000;
             above["name"] = "Roof";
             below["uniqueId"] = below["uniqueId"].asInt() - 1;
             below["level"] = below["level"].asDouble() - 3000;
             below["name"] = "Basement";
             d["Levels"].append(above);
             d["Levels"].append(below);
         }},
        {"levels-deleted", local, [](Json::Value& d) { d["Levels"].resize(d["Levels"].size() - 1); }},
        {"levels-gap", local,
         [](Json::Value& d) {
             Json::Value level = d["Levels"][d["Levels"].size() - 1];
             level["uniqueId"] = level["uniqueId"].asInt() + 3;
             d["Levels"].append(level);
         }},
        {"levels-empty", local, [](Json::Value& d) { d["Levels"] = Json::arrayValue; }},
        {"create-as-array", local, [](Json::Value& d) { d["ElementsToCreate"] = Json::arrayValue; }},
        {"modify-as-number", modify, [](Json::Value& d) { d["ElementsToModify"] = 3; }},
        {"walls-to-modify-as-object", modify,
         [](Json::Value& d) { d["ElementsToModify"]["Walls"] = Json::objectValue; }},
        {"objects-to-delete-as-text", modify, [](Json::Value& d) { d["ElementsToDelete"]["Objects"] = "x"; }},
        {"wall-without-height", local,
         [](Json::Value& d) { d["ElementsToCreate"]["Walls"][0]["placementInfo"].removeMember("height"); }},
        {"element-of-unknown-type", local,
         [](Json::Value& d) { d["ElementsToCreate"]["Slabs"][0]["type"] = "Beam"; }},
        {"wrong-kinds", local,
         [](Json::Value& d) {
             d["ElementsToCreate"]["Walls"][0]["bimId"] = 12;
             d["ElementsToCreate"]["Slabs"][0]["placementInfo"] = "flat";
             d["ElementsToCreate"]["Objects"][0]["objectInfo"]["attributeList"] = Json::objectValue;
         }},
        {"unknown-part", local,
         [](Json::Value& d) {
             d["ElementsToCreate"]["Objects"][0]["objectInfo"]["archicadId"] =
                 "01234567-89AB-CDEF-0123-456789ABCDEF";
         }},
        {"download-urls", exported,
         [](Json::Value& d) {
             const char* urls[] = {"http://example.invalid/parts/Chair.gsm", "https://10.1.2.3:8443/a/b.gsm",
                                   "ftp://127.0.0.1/x.gsm", "file:///etc/passwd", "http://127.0.0.1/../x"};
             int i = 0;
             for (Json::Value& object : d["ElementsToCreate"]["Objects"]) {
                 object["objectInfo"]["downloadUrl"] = urls[i++ % 5];
                 object["objectInfo"]["downloadDependencies"].append(urls[i % 5]);
             }
         }},
        // Composites of several skins between dashed and solid lines, fills
        // of every grid form, GDL text arrays.
        {"rich", local, Enrich},
        {"modify-rich", modify, Enrich},
        {"empty-groups", local,
         [&](Json::Value& d) {
             for (const char* kind : Kinds)
                 d["ElementsToCreate"][kind] = Json::Value(Json::arrayValue);
         }},
    };
    std::string lead;
    for (const auto& doc : documents) {
        Json::Value document = doc.base;
        doc.edit(document);
        const std::string text = FuzzSupport::Compact(document);
        // The round trips on every form; the broken documents loaded, and updated on the export.
        const bool roundTrip = &doc.base == &exported || std::string(doc.name) == "local" ||
                               std::string(doc.name).compare(0, 6, "modify") == 0 ||
                               std::string(doc.name).compare(0, 6, "delete") == 0 ||
                               std::string(doc.name) == "rich";
        for (int choice = 0; choice < 4; ++choice)
            if (roundTrip || choice == 0 || choice == 3)
                FuzzSupport::WriteSeed(folder,
                                       std::string(choice & 1 ? "update-" : "load-") +
                                           (choice & 2 ? "stamped-" : "") + doc.name,
                                       std::string(1, static_cast<char>(choice)), text);
    }
    // Every host call failing once, on the round trip of the fixture: at its
    // first call, in the middle and at its last, so that the update pass's own
    // reads fail too.
    const std::string loadText = FuzzSupport::Compact(local);
    const std::string updateText = FuzzSupport::Compact(modify);
    Json::Value rich = local;
    Enrich(rich);
    const std::string richText = FuzzSupport::Compact(rich);
    const struct {
        const char* name;
        char choice;
        const std::string& text;
    } trips[] = {{"load", '\0', loadText}, {"update", '\3', updateText}, {"load-rich", '\0', richText}};
    for (const auto& trip : trips) {
        std::vector<int> before(ProjectCallCount);
        StartProject((trip.choice & 2) != 0);
        for (size_t i = 0; i < ProjectCallCount; ++i)
            before[i] = Sim::CallCount(ProjectCalls[i]);
        FuzzSupport::Exchange(trip.text);
        for (size_t i = 0; i < ProjectCallCount; ++i) {
            const int calls = Sim::CallCount(ProjectCalls[i]) - before[i];
            for (int after : std::set<int>{0, calls / 2, calls - 1}) {
                if (after < 0 || (after > 0 && after >= calls))
                    continue;
                FuzzSupport::WriteSeed(
                    folder,
                    std::string("fault-") + trip.name + "-" + ProjectCalls[i] + "-" + std::to_string(after),
                    std::string(1, trip.choice) + FuzzSupport::FaultLead(i, after), trip.text);
            }
        }
    }
    for (const char* text :
         {"", "{", "[]", "null", "{\"verb\":\"LOAD-PROJECT\"}", "{\"verb\":\"UPDATE-PROJECT\"}",
          "{\"verb\":\"LOAD-PROJECT\",\"ElementsToCreate\":{\"Walls\":[{}]}}"}) {
        static int n = 0;
        FuzzSupport::WriteSeed(folder, "small-" + std::to_string(n++), "\4", text);
    }
}

} // namespace

// libFuzzer calls this once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartTarget(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t choice = size > 0 ? data[0] : 0;
    if (size > 0) {
        ++data;
        --size;
    }
    StartProject((choice & 2) != 0);
    const FuzzSupport::InjectedFault fault =
        FuzzSupport::TakeFault(data, size, ProjectCalls, ProjectCallCount);
    const char* setVerb = (choice & 4) != 0 ? nullptr : (choice & 1) != 0 ? UpdateVerb : LoadVerb;
    Json::Value sent;
    const std::string request = FuzzSupport::RequestWithVerb(data, size, setVerb, sent);
    Sim::GetStories().commands.clear();
    const FuzzSupport::ProjectSnapshot before = FuzzSupport::TakeSnapshot();
    FuzzSupport::Arm(fault);
    const std::string response = FuzzSupport::Exchange(request);
    Sim::ClearFaults();
    if (std::getenv("QUILLANE_FUZZ_SHOW") != nullptr)
        std::fprintf(stderr, "fault: %s after %d\nrequest: %s\nresponse: %s\n", fault.call.c_str(),
                     fault.after, request.c_str(), response.c_str());

    const std::string verb = VerbOf(sent);
    if (verb != LoadVerb && verb != UpdateVerb) {
        // The document mutated into another verb: its own target checks it.
        Json::Value root;
        Check(response.empty() || FuzzSupport::ParseJson(response, root), "response is no JSON");
        FuzzSupport::CheckNothingOutstanding(before);
        return 0;
    }
    // Success is answered with nothing; everything else with its status.
    const bool success = response.empty();
    if (!success)
        FuzzSupport::CheckStatusReply(response);
    Check(response != "{\"status\":\"OK\"}", "a project verb answered OK");

    const Sim::Undo& undo = Sim::GetUndo();
    Check(undo.steps.size() <= 1, "the undo step opened more than once");
    if (success)
        Check(undo.steps.size() == 1 && undo.steps[0].result == NoError, "success without its undo step");
    // A story deleted renumbers the elements beyond it outside the undo step,
    // as the host does: then the records can't be compared.
    const bool storiesMoved = StoriesInsertedOrDeleted();
    if (!success && !storiesMoved)
        Check(FuzzSupport::ElementsUnchanged(before), "a refused request changed elements");
    // A document refused for its form is refused before anything of it is applied.
    if (response == "{\"status\":\"ERR\",\"message\":\"json format error\"}") {
        Check(Sim::GetStories().commands.empty(), "a malformed document ran a story command");
        Check(undo.steps.empty(), "a malformed document opened the undo step");
    }
    if (success && verb == UpdateVerb && fault.call.empty() && !storiesMoved)
        CheckOnlyNamedChanged(before, sent);
    FuzzSupport::CheckProjectSound();
    const std::set<std::string> names = {verb == LoadVerb ? "Quillane: Import project"
                                                          : "Quillane: Update project"};
    // A document refused, or one whose stories can't be made, is refused before
    // any story command; only a failing story command stops them halfway.
    const bool refused = response == "{\"status\":\"ERR\",\"message\":\"json format error\"}" ||
                         response == "{\"status\":\"ERR\",\"message\":\"attribute error\"}";
    if (refused && fault.call != "CSTO")
        Check(Sim::GetStories().commands.empty(), "a refused request changed stories");
    if (storiesMoved) {
        FuzzSupport::CheckUndoNames(names);
        // A story goes only when no element stands on it: undoing the step
        // gives every element back, perhaps on a renumbered story.
        Sim::Undo& undo = Sim::GetUndo();
        while (undo.UndoLast()) {
        }
        for (const auto& entry : before.elements)
            Check(Sim::GetDatabase().Find(entry.first) != nullptr, "an element went with its story");
    } else {
        FuzzSupport::CheckUndoGivesBack(before, names);
    }
    FuzzSupport::CheckNothingOutstanding(before);
    return 0;
}
