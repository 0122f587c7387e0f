// Fuzz target of the composite verbs on the fixture project, made afresh for
// every input, with its curved wall and planar roof given the straight wall's
// composite (so that the similar switch reaches elements not selected) and its
// composites of three skins between dashed and solid lines. The
// first byte picks the selection (see FixtureSelection) and, in bits 5-7, the
// verb set into the request: as it came, GET-SELECTED-COMPOSITES,
// LOAD-COMPOSITE, MODIFY-COMPOSITES, UPDATE-SELECTED-COMPOSITE,
// UPDATE-SELECTED-COMPOSITES, UPDATE-SELECTED-AND-SIMILAR-COMPOSITES, as it
// came. A following byte of 0x80 or more makes one host call fail. The rest is
// the request text.
#include "Harness/FixtureSelection.hpp"
#include "Harness/InjectedFault.hpp"
#include "Harness/PopulatedProject.hpp"
#include "Harness/ProjectChecks.hpp"
#include "Harness/ReplyChecks.hpp"
#include "Harness/RichAttributes.hpp"
#include "Harness/SeedWriter.hpp"

#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimUndo.hpp"

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using FuzzSupport::Check;

// The host calls that an input may make fail. WriteSeeds puts a call's position into the low seven
// bits of the fault byte, so 0x83 stands for position 3, ACAPI_Element_Change. A new call is best
// added at the end, where it leaves the positions of the others as they are.
const char* const CompositeCalls[] = {
    "ACAPI_Selection_Get",
    "NTOE",
    "ACAPI_Element_Get",
    "ACAPI_Element_Change",
    "ACAPI_Element_GetElemList",
    "ACAPI_Element_GetDefaults",
    "ACAPI_Element_ChangeDefaults",
    "STBX",
    "ACAPI_CallUndoableCommand",
    "ACAPI_Attribute_Get",
    "ACAPI_Attribute_GetDef",
    "ACAPI_Attribute_GetDefExt",
    "ACAPI_Attribute_GetNum",
    "ACAPI_Attribute_Search",
    "ACAPI_Attribute_Create",
    "ACAPI_Attribute_CreateExt",
    "ACAPI_Attribute_Modify",
    "ACAPI_Attribute_ModifyExt",
    "BMAllocateHandle",
    "BMAllocatePtr",
};
constexpr size_t CompositeCallCount = sizeof(CompositeCalls) / sizeof(CompositeCalls[0]);

// Indexed by the top three bits of the first byte, so it must keep eight entries. A first byte of
// 0x41 gives 0x41 >> 5 = 2, LOAD-COMPOSITE, and leaves 1 in the low bits for the selection. A null
// entry means that no verb is set into the request.
const char* const Verbs[] = {nullptr,
                             "GET-SELECTED-COMPOSITES",
                             "LOAD-COMPOSITE",
                             "MODIFY-COMPOSITES",
                             "UPDATE-SELECTED-COMPOSITE",
                             "UPDATE-SELECTED-COMPOSITES",
                             "UPDATE-SELECTED-AND-SIMILAR-COMPOSITES",
                             nullptr};
const char* const ModifyStepName = "Quillane: modify composite of elements";

// An element's structure as the composite verbs see it.
struct Structure {
    // The word also serves as the expected "Type" of a listing entry.
    const char* word = nullptr; // none: not a kind with a composite
    bool composite = false;
    // Copied from the record whatever the structure type is, so it means something only while
    // `composite` is true.
    Int32 index = 0;
};

// Walls and slabs keep the structure type and composite in their own record, roofs and shells in
// the shellBase part. Any other kind comes back with the defaults, and its null word is what the
// checks test for.
Structure StructureOf(const API_Element& r) {
    Structure s;
    switch (r.header.typeID) {
    case API_WallID:
        s = {"wall", r.wall.modelElemStructureType == API_CompositeStructure, r.wall.composite};
        break;
    case API_SlabID:
        s = {"slab", r.slab.modelElemStructureType == API_CompositeStructure, r.slab.composite};
        break;
    case API_RoofID:
        s = {"roof", r.roof.shellBase.modelElemStructureType == API_CompositeStructure,
             r.roof.shellBase.composite};
        break;
    case API_ShellID:
        s = {"shell", r.shell.shellBase.modelElemStructureType == API_CompositeStructure,
             r.shell.shellBase.composite};
        break;
    default:
        break;
    }
    return s;
}

// Writes straight into the simulated database's record, without any host call. The element must
// exist, as the result of Find is used at once; a kind other than wall or roof is left as it is.
void GiveComposite(const API_Guid& guid, Int32 composite) {
    API_Element& r = Sim::GetDatabase().Find(guid)->record;
    if (r.header.typeID == API_WallID) {
        r.wall.modelElemStructureType = API_CompositeStructure;
        r.wall.composite = static_cast<API_AttributeIndex>(composite);
    } else if (r.header.typeID == API_RoofID) {
        r.roof.shellBase.modelElemStructureType = API_CompositeStructure;
        r.roof.shellBase.composite = static_cast<API_AttributeIndex>(composite);
    }
}

// Both the seed writer and each fuzz input begin here, so the seeds' attribute indices are taken
// from a project built the same way as the one they are later run on.
FuzzSupport::FixtureSelection StartProject() {
    FuzzSupport::FixtureSelection project = FuzzSupport::StartFixtureProject();
    FuzzSupport::EnrichFixtureAttributes();
    // The index is read from the straight wall rather than written as a number, so the three
    // elements share a composite whatever index the fixture gave it.
    const Int32 shared = StructureOf(Sim::GetDatabase().Find(project.fixture.straightWall)->record).index;
    GiveComposite(project.fixture.curvedWall, shared);
    GiveComposite(project.fixture.planarRoof, shared);
    return project;
}

// The type tests come first because jsoncpp refuses a member lookup on a value such as a number or
// an array. A request without a text verb gives an empty string, which matches no composite verb.
std::string VerbOf(const Json::Value& request) {
    return request.isObject() && request["verb"].isString() ? request["verb"].asString() : "";
}

// Compares GUIDs as text because a reply names its elements that way. The result points into the
// snapshot and is valid only as long as that is; it is null for an element the snapshot lacks.
const Sim::Element* Before(const FuzzSupport::ProjectSnapshot& before, const std::string& guid) {
    for (const auto& entry : before.elements) {
        if (FuzzSupport::GuidText(entry.first) == guid)
            return &entry.second;
    }
    return nullptr;
}

// The listing names selected elements of composite structure, each with its
// composite; without a fault, every one of them.
void CheckListing(const Json::Value& reply, const FuzzSupport::FixtureSelection& project,
                  const FuzzSupport::ProjectSnapshot& before, bool faulted) {
    Check(reply["Elements"].isArray(), "listing without its elements");
    Check(reply["plainIntelligentObject"]["platform"] == "archicad" &&
              reply["plainIntelligentObject"]["lang"] == "en" && reply["plainIntelligentObject"].size() == 2,
          "listing without its header");
    for (const char* section : {"Composites", "BuildingMaterials", "Surfaces", "Patterns"})
        Check(!reply.isMember(section) || reply[section].isArray(), "listing section is no array");
    Check(reply["Layers"].isArray() && reply["Layers"].empty(), "listing with layers");
    for (const Json::Value& entry : reply["Elements"]) {
        const std::string id = entry["UniqueId"].isString() ? entry["UniqueId"].asString() : "";
        // Tested before the lookup in the snapshot, whose result is used without a null test.
        Check(project.selected.count(id) == 1, "listing names an element not selected");
        const Structure s = StructureOf(Before(before, id)->record);
        // The word must be known to be non-null before the next check makes a JSON value of it.
        Check(s.word != nullptr && s.composite && s.index >= 0, "listing names an element of no composite");
        Check(entry["Type"] == s.word && entry["CompositeIndex"] == s.index, "listing entry says otherwise");
    }
    // A failed host call may cost the listing some elements, so only the count is skipped then;
    // the entries it does hold have been checked above.
    if (faulted)
        return;
    // Counts the selected elements by the same three conditions that each listed entry had to
    // meet.
    size_t expected = 0;
    for (const API_Guid& guid : project.selection) {
        const Structure s = StructureOf(Sim::GetDatabase().Find(guid)->record);
        if (s.word != nullptr && s.composite && s.index >= 0)
            ++expected;
    }
    Check(reply["Elements"].size() == expected, "listing misses an element of composite structure");
}

// Builds the requests from the listing the add-on itself gives for the fixture, so that they carry
// real attributes and indices and get past the first tests of a verb. Each edit then spoils or
// changes one thing in a copy of that request.
void WriteSeeds(const std::string& folder) {
    FuzzSupport::FixtureSelection project = StartProject();
    FuzzSupport::SelectByChoice(project, 1, nullptr, 0);
    Json::Value listing;
    Check(FuzzSupport::ParseJson(FuzzSupport::Exchange("{\"verb\":\"GET-SELECTED-COMPOSITES\"}"), listing),
          "fixture listing");
    Json::Value request = listing;
    request.removeMember("Elements");
    request.removeMember("Layers");
    // The request's composite_index names the first listed composite, so the plain request refers
    // to a composite it also carries.
    const Json::Value composite = listing["Composites"][0]["index"];
    request["plainIntelligentObject"]["composite_index"] = composite;
    request["plainIntelligentObject"]["type"] = "wall";
    Json::Value modify = request;
    for (Json::Value& entry : modify["Composites"]) {
        // The old name must be saved before the new one is written over it: a composite "A" is
        // sent with OldName "A" and Name "A renamed".
        entry["OldName"] = entry["Name"];
        entry["Name"] = entry["Name"].asString() + " renamed";
    }
    struct Edit {
        const char* name;
        Json::Value value;
    };
    // Takes the base by value, so every edit starts from the same request and none leaks into the
    // next.
    auto with = [](Json::Value base, const char* key, const Json::Value& value) {
        base["plainIntelligentObject"][key] = value;
        return base;
    };
    Json::Value noComponents = request;
    noComponents["Composites"][0]["Components"] = Json::arrayValue;
    Json::Value noSections = Json::objectValue;
    noSections["plainIntelligentObject"] = request["plainIntelligentObject"];
    Json::Value noHeader = request;
    noHeader.removeMember("plainIntelligentObject");
    Json::Value badComposite = request;
    badComposite["Composites"][0].removeMember("AvailableTypes");
    // Several skins between dashed and solid lines, fills of every grid form.
    Json::Value rich = request;
    FuzzSupport::EnrichAttributes(rich);
    Json::Value richModify = modify;
    FuzzSupport::EnrichAttributes(richModify);
    const Edit requests[] = {
        {"wall", request},
        {"modify", modify},
        {"slab", with(request, "type", "slab")},
        {"roof", with(request, "type", "roof")},
        {"shell", with(request, "type", "shell")},
        {"door", with(request, "type", "door")},
        {"not-received", with(request, "composite_index", 77)},
        {"index-as-text", with(request, "composite_index", "2")},
        {"index-negative", with(request, "composite_index", -1)},
        {"index-huge", with(request, "composite_index", Json::Value(Json::Int64(1) << 40))},
        {"no-components", noComponents},
        {"no-sections", noSections},
        {"no-header", noHeader},
        {"composite-without-types", badComposite},
        {"rich", rich},
        {"rich-modify", richModify},
    };
    // Choices: everything selected, the walls, the roofs, the slab, nothing.
    const uint8_t selections[] = {1, 2 | (0 << 2), 2 | (4 << 2), 2 | (3 << 2), 0};
    // Runs from 1 to 6 to leave out the null entries at both ends of Verbs. The listing gives 5
    // seeds, one for each selection, and the other five verbs 5 * 16 * 2 = 160.
    for (size_t v = 1; v <= 6; ++v) {
        for (const Edit& edit : requests) {
            for (uint8_t selection : selections) {
                // The listing reads no request: one on every selection; the
                // others on everything and on the walls.
                if (v == 1 ? edit.name != std::string("wall") : selection != 1 && selection != 2)
                    continue;
                Json::Value sent = edit.value;
                sent["verb"] = Verbs[v];
                // The selection stays within the low five bits (the largest here is 18), so it
                // can't touch the verb. Selection 2 with verb 6 gives 2 | 192 = 0xC2, and 0xC2 >>
                // 5 is 6 again.
                const std::string lead(1, static_cast<char>(selection | (v << 5)));
                FuzzSupport::WriteSeed(
                    folder, std::string(Verbs[v]) + "-" + edit.name + "-" + std::to_string(selection), lead,
                    FuzzSupport::Compact(sent));
            }
        }
    }
    // A mix of the straight wall and the curved wall by mask; every call failing once.
    const std::string wall = FuzzSupport::Compact(requests[0].value);
    for (size_t v = 1; v <= 6; ++v) {
        // Three verbs stand for the rest here: the listing, the load and the replacement with the
        // widest reach. With 20 calls that makes 60 seeds.
        for (size_t i = 0; i < CompositeCallCount && (v == 1 || v == 2 || v == 6); ++i) {
            // Choice 1 is followed directly by the fault byte. For LOAD-COMPOSITE and position 5
            // the lead is 0x41 0x85, a failing ACAPI_Element_GetDefaults.
            const std::string lead = std::string(1, static_cast<char>(1 | (v << 5))) +
                                     static_cast<char>(0x80 | static_cast<int>(i));
            FuzzSupport::WriteSeed(folder, std::string("fault-") + Verbs[v] + "-" + CompositeCalls[i], lead,
                                   wall);
        }
        // Choice 3 is followed by two mask bytes, 0x09 having bits 0 and 3 set. The explicit
        // length 2 keeps the zero byte, at which a plain literal would end.
        FuzzSupport::WriteSeed(folder, std::string("mask-") + Verbs[v],
                               std::string(1, static_cast<char>(3 | (v << 5))) + std::string("\x09\x00", 2),
                               wall);
    }
    // A first byte of 1 has its top three bits clear, so Verbs gives null and the text keeps its
    // own verb, or its broken JSON.
    FuzzSupport::WriteSeed(folder, "as-it-came-listing", "\x01", "{\"verb\":\"GET-SELECTED-COMPOSITES\"}");
    FuzzSupport::WriteSeed(folder, "as-it-came-broken", "\x01", "{\"verb\":\"LOAD-COMPOSITE\",");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartTarget(WriteSeeds);
    return 0;
}

// Reads the input from the front: selection, then fault, then request text. It sends the request
// once and compares the project with a snapshot taken just before. What is demanded of the result
// depends on the verb sent and on whether a fault was chosen.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FixtureSelection project = StartProject();
    const uint8_t choice = size > 0 ? data[0] : 0;
    // The bytes taken are held to the input's size. For an empty input a count of 1 would
    // otherwise wrap `size` round to a huge number and move `data` past its end.
    const size_t used = std::min(size, FuzzSupport::SelectByChoice(project, choice, data, size));
    data += used;
    size -= used;
    FuzzSupport::ForgetSetUp();
    const FuzzSupport::InjectedFault fault =
        FuzzSupport::TakeFault(data, size, CompositeCalls, CompositeCallCount);
    Json::Value sent;
    const std::string request = FuzzSupport::RequestWithVerb(data, size, Verbs[choice >> 5], sent);
    // Taken after all the setting up and before the request, so any difference found later is the
    // request's doing.
    const FuzzSupport::ProjectSnapshot before = FuzzSupport::TakeSnapshot();
    // Armed only now and cleared right after the exchange, so that the fault meets the add-on's
    // handling of the request and not the snapshot or the checks.
    FuzzSupport::Arm(fault);
    const std::string response = FuzzSupport::Exchange(request);
    Sim::ClearFaults();
    if (std::getenv("QUILLANE_FUZZ_SHOW") != nullptr)
        std::fprintf(stderr, "selected %zu, fault: %s after %d\nrequest: %s\nresponse: %s\n",
                     project.selected.size(), fault.call.c_str(), fault.after, request.c_str(),
                     response.c_str());

    // The verb is read from the request, not from the first byte, because a request sent as it
    // came may name a composite verb itself.
    const std::string verb = VerbOf(sent);
    bool known = false;
    for (const char* v : Verbs)
        known = known || (v != nullptr && verb == v);
    // Any other verb, or none, may rightly do things the checks below forbid, so it is held only
    // to an empty or JSON response and to leaving nothing outstanding.
    if (!known) {
        Json::Value root;
        Check(response.empty() || FuzzSupport::ParseJson(response, root), "response is no JSON");
        FuzzSupport::CheckNothingOutstanding(before);
        return 0;
    }
    Json::Value reply;
    Check(FuzzSupport::ParseJson(response, reply) && reply.isObject(), "response is no JSON object");
    const bool listing = verb == "GET-SELECTED-COMPOSITES";
    // A listing that carries a status is an answer of the other form, so it is checked as a status
    // reply.
    if (listing && !reply.isMember("status"))
        CheckListing(reply, project, before, !fault.call.empty());
    else
        FuzzSupport::CheckStatusReply(response);

    // The first 15 characters, "UPDATE-SELECTED", are shared by the three verbs that replace
    // composites in elements and by no other in Verbs.
    const bool replaces = verb.compare(0, 15, "UPDATE-SELECTED") == 0;
    const bool similar = verb == "UPDATE-SELECTED-AND-SIMILAR-COMPOSITES";
    const Sim::Undo& undo = Sim::GetUndo();
    // Loading and modifying composites may change attributes, so only the elements and the undo
    // steps are held still here.
    if (!replaces) {
        Check(undo.steps.empty(), "a composite verb that changes no element opened an undo step");
        Check(FuzzSupport::ElementsUnchanged(before), "a composite verb that changes no element changed one");
    } else {
        // No step at all is allowed too, as when nothing selected can take the composite.
        Check(undo.steps.size() <= 1, "the undo step opened more than once");
        if (reply["status"] != "OK")
            Check(FuzzSupport::ElementsUnchanged(before), "a refused replacement changed elements");
        // What changed is a composite of an element of composite structure,
        // selected unless the similar switch reached it.
        for (const auto& entry : before.elements) {
            const Sim::Element* now = Sim::GetDatabase().Find(entry.first);
            // Records are compared byte for byte, and an element that is the same as before needs
            // no reason to be so.
            if (std::memcmp(&now->record, &entry.second.record, sizeof(API_Element)) == 0)
                continue;
            const Structure was = StructureOf(entry.second.record);
            const Structure is = StructureOf(now->record);
            // The element must have been of composite structure before and still be so: a
            // replacement may swap one composite for another, but not turn a basic wall into a
            // composite one.
            Check(was.word != nullptr && was.composite && is.composite && was.index >= 0,
                  "an element of no composite structure changed");
            Check(similar || project.selected.count(FuzzSupport::GuidText(entry.first)) == 1,
                  "an element not selected changed");
            // Puts the old composite back into a copy of the new record, after which the two must
            // be equal in every byte. If a wall went from composite 2 to 5 and its height changed
            // as well, the 5 is undone but the height still differs, and the check fails.
            API_Element back = now->record;
            if (back.header.typeID == API_WallID)
                back.wall.composite = entry.second.record.wall.composite;
            else if (back.header.typeID == API_SlabID)
                back.slab.composite = entry.second.record.slab.composite;
            else if (back.header.typeID == API_RoofID)
                back.roof.shellBase.composite = entry.second.record.roof.shellBase.composite;
            else if (back.header.typeID == API_ShellID)
                back.shell.shellBase.composite = entry.second.record.shell.shellBase.composite;
            Check(std::memcmp(&back, &entry.second.record, sizeof(API_Element)) == 0,
                  "a replacement changed more than the composite");
        }
    }
    // These come after the comparisons above, which need the elements as the request left them.
    // They run for every composite verb, whether it succeeded, was refused or met a fault.
    FuzzSupport::CheckProjectConsistent(before);
    FuzzSupport::CheckUndoGivesBack(before, {ModifyStepName});
    FuzzSupport::CheckNothingOutstanding(before);
    return 0;
}
