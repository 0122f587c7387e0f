// The composite verbs through the dispatcher: the selection's composites, a
// composite for a tool's defaults, and new composites for selected elements.
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Tools/ToolDefaultComposite.hpp"
#include "Stavnik/RequestDispatcher.hpp"
#include "Support/AttributeSeeds.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/ProjectState.hpp"

#include "ACAPinc.h"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimSelection.hpp"
#include "SimToolbox.hpp"
#include "SimUndo.hpp"

#include <cstring>
#include <functional>
#include <sstream>

using namespace TestSupport;

namespace {

// Replies are compared as complete text. This one and the error replies carry no trailing newline,
// unlike the listing of an empty selection further down.
const char* const Ok = "{\"status\":\"OK\"}";
const char* const JsonFormatError = "{\"status\":\"ERR\",\"message\":\"json format error\"}";
const char* const ToolboxError = "{\"status\":\"ERR\",\"message\":\"toolbox setting error\"}";
const char* const SelectionError = "{\"status\":\"ERR\",\"message\":\"selection error\"}";
const char* const DatabaseError = "{\"status\":\"ERR\",\"message\":\"element database error\"}";
const char* const AttributeError = "{\"status\":\"ERR\",\"message\":\"attribute error\"}";
// Name under which the change of elements must appear in the host's undo list.
const char* const ModifyStepName = "Quillane: modify composite of elements";

// Sends a request through the dispatcher, just as `Handle` does with text that is already written
// out.
std::string HandleJson(const Json::Value& request) {
    std::string response;
    HandleRequest(Json::FastWriter().write(request), response, "Orvo", "1.0");
    return response;
}

std::string Handle(const std::string& request) {
    std::string response;
    HandleRequest(request, response, "Orvo", "1.0");
    return response;
}

// A text that can't be parsed marks the test as failed but doesn't stop it; later checks then run
// on whatever was parsed.
Json::Value Parse(const std::string& text) {
    Json::Value root;
    EXPECT_TRUE(Json::Reader().parse(text, root)) << text;
    return root;
}

std::string GuidText(const API_Guid& guid) {
    return APIGuidToString(guid).ToCStr(CC_UTF8).Str();
}

// An element of the type with its structure kind and composite where the host keeps them.
API_Guid Structured(API_ElemTypeID type, API_ModelElemStructureType structure, API_AttributeIndex composite) {
    API_Element record;
    // Zeroed so that fields not set below have a known value, in particular the composite of a
    // type that falls through the switch.
    std::memset(&record, 0, sizeof(record));
    record.header.typeID = type;
    record.header.layer = 1;
    switch (type) {
    case API_WallID:
        record.wall.modelElemStructureType = structure;
        record.wall.composite = composite;
        break;
    case API_SlabID:
        record.slab.modelElemStructureType = structure;
        record.slab.composite = composite;
        break;
    // Roofs and shells keep both fields one level deeper, in their shell base.
    case API_RoofID:
        record.roof.shellBase.modelElemStructureType = structure;
        record.roof.shellBase.composite = composite;
        break;
    case API_ShellID:
        record.shell.shellBase.modelElemStructureType = structure;
        record.shell.shellBase.composite = composite;
        break;
    // Other types, such as the column used below, are stored without the structure and composite
    // passed in.
    default:
        break;
    }
    // Slabs and roofs are created with an outline. Its first coordinate is a placeholder, the real
    // ones start at 1, and the last repeats the first to close the contour. The triangle thus
    // takes four coordinates, and `pends` ends its one contour at index 4.
    if (type == API_SlabID || type == API_RoofID) {
        Sim::MemoPolygon polygon;
        polygon.coords = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 0}};
        polygon.pends = {0, 4};
        return Sim::GetDatabase().Create(record, polygon);
    }
    return Sim::GetDatabase().Create(record);
}

// The structure kind and composite of a stored element, as "kind:index".
std::string StructureOf(const API_Guid& guid) {
    // The element must exist, since the result of `Find` is used without a check.
    const API_Element& r = Sim::GetDatabase().Find(guid)->record;
    switch (r.header.typeID) {
    case API_WallID:
        return std::to_string(r.wall.modelElemStructureType) + ":" + std::to_string(r.wall.composite);
    case API_SlabID:
        return std::to_string(r.slab.modelElemStructureType) + ":" + std::to_string(r.slab.composite);
    case API_RoofID:
        return std::to_string(r.roof.shellBase.modelElemStructureType) + ":" +
               std::to_string(r.roof.shellBase.composite);
    case API_ShellID:
        return std::to_string(r.shell.shellBase.modelElemStructureType) + ":" +
               std::to_string(r.shell.shellBase.composite);
    default:
        return "none";
    }
}

// A request edited into one that is refused (or answered) as `reply`, with
// the report line, when there is one.
struct EditCase {
    const char* name;
    // Applied last to an otherwise complete request, so a case describes just the one thing that
    // is wrong with it.
    std::function<void(Json::Value&)> edit;
    const char* reply;
    // Start of the expected report, or null when the case doesn't look for one.
    const char* report;
};

// Builds the text `StructureOf` gives for an element of composite structure, so the two can be
// compared directly.
std::string Composite(API_AttributeIndex index) {
    return std::to_string(API_CompositeStructure) + ":" + std::to_string(index);
}

} // namespace

// Each test starts with three composites: A of brick, B of stone and C of both. Tests that run
// several cases call `Restart` and then `Seed` to get the same start again.
class CompositeToolsTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        Seed();
    }

    // Kept apart from `SetUp` so that loops can call it after `Restart`. The order matters:
    // composites refer to building materials and lines by index, so those are created first. The
    // index members are overwritten on each call.
    void Seed() {
        Sim::GetAttributes().SetPen(1, 0.2, 0.4, 0.6);
        SeedFill("Solid", APIFill_Solid);
        line = SeedLineType("Solid line");
        SeedSurface("Plaster", 1);
        brick = SeedBuildingMaterial("Brick", 1, 1, 1);
        stone = SeedBuildingMaterial("Stone", 1, 1, 1);
        // A composite has one line more than it has skins: A and B have one skin and two lines, C
        // has two skins and three lines.
        compositeA = SeedComposite("Composite A", 0x0F, {Skin(brick, 2, 0.2)}, {{line, 1}, {line, 1}});
        compositeB = SeedComposite("Composite B", 0x0F, {Skin(stone, 2, 0.3)}, {{line, 1}, {line, 1}});
        compositeC = SeedComposite("Composite C", 0x0F, {Skin(brick, 2, 0.1), Skin(stone, 0, 0.1)},
                                   {{line, 1}, {line, 1}, {line, 1}});
    }

    // The attribute sections of one composite, as the web platform sends them back.
    Json::Value RequestFor(const char* verb, API_AttributeIndex composite, const char* type = "wall") {
        // Takes the sections from the project as it is now, through a handler of its own. The
        // composite must therefore still exist when this is called; tests that need it gone delete
        // it afterwards.
        AttributeHandler handler;
        handler.AddComposite(composite);
        Json::Value request(Json::objectValue);
        EXPECT_EQ(handler.GetAttributesJSON(request), StatusOk);
        request.removeMember("Layers");
        request["verb"] = verb;
        // Names the composite by the same index as in the sections, which is how the receiving
        // side finds out which of the imported composites is meant.
        request["plainIntelligentObject"]["composite_index"] = static_cast<Int32>(composite);
        // Passing null leaves the type out of the request.
        if (type != nullptr)
            request["plainIntelligentObject"]["type"] = type;
        return request;
    }

    bool Reported(const std::string& prefix) const {
        for (const std::string& text : ReportTexts()) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            if (text.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }

    API_AttributeIndex line = 0, brick = 0, stone = 0;
    API_AttributeIndex compositeA = 0, compositeB = 0, compositeC = 0;
};

// An element is listed when its structure is composite and its composite index is not negative. A
// basic slab is passed over even though its record holds an index, and a column has no composite
// at all.
TEST_F(CompositeToolsTest, TheSelectionsElementsOfCompositeStructureAreListedWithTheirComposites) {
    struct Element {
        API_ElemTypeID type;
        API_ModelElemStructureType structure;
        int composite; // 1, 2, 3: A, B, C; other values as they stand
    };
    struct Case {
        const char* name;
        std::vector<Element> selection;
        // Names instead of indexes, because the indexes are known only after `Seed` has run.
        std::vector<std::string> entries; // "Type:composite name" of each listed element
        std::vector<std::string> composites;
    };
    const Case cases[] = {
        {"composite wall, basic slab, column",
         {{API_WallID, API_CompositeStructure, 1},
          {API_SlabID, API_BasicStructure, 2},
          {API_ColumnID, {}, 0}},
         {"wall:Composite A"},
         {"Composite A"}},
        {"two walls of one composite",
         {{API_WallID, API_CompositeStructure, 2}, {API_WallID, API_CompositeStructure, 2}},
         {"wall:Composite B", "wall:Composite B"},
         {"Composite B"}},
        {"roof and shell by their shell base",
         {{API_RoofID, API_CompositeStructure, 1}, {API_ShellID, API_CompositeStructure, 3}},
         {"roof:Composite A", "shell:Composite C"},
         {"Composite A", "Composite C"}},
        {"a profiled wall and a composite index below 0",
         {{API_WallID, API_ProfileStructure, 1}, {API_SlabID, API_CompositeStructure, -1}},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Seed();
        // The entry at 0 fills the gap so that 1, 2 and 3 lead straight to A, B and C.
        const API_AttributeIndex indexes[] = {0, compositeA, compositeB, compositeC};
        std::vector<API_Guid> selected;
        for (const Element& e : c.selection) {
            // Anything outside 1 to 3 is passed on unchanged, which lets a case store -1.
            const API_AttributeIndex index =
                e.composite >= 1 && e.composite <= 3 ? indexes[e.composite] : e.composite;
            selected.push_back(Structured(e.type, e.structure, index));
        }
        Sim::Select(selected);

        const Json::Value reply = Parse(Handle(R"({"verb":"GET-SELECTED-COMPOSITES"})"));
        // Built from the reply's own composites and then used to name those of the elements. An
        // element whose composite is missing from the reply would show up with an empty name.
        std::map<int, std::string> names;
        std::vector<std::string> composites;
        for (const Json::Value& composite : reply["Composites"]) {
            names[composite["index"].asInt()] = composite["Name"].asString();
            composites.push_back(composite["Name"].asString());
        }
        std::vector<std::string> entries;
        for (const Json::Value& entry : reply["Elements"]) {
            entries.push_back(entry["Type"].asString() + ":" + names[entry["CompositeIndex"].asInt()]);
            EXPECT_TRUE(entry["UniqueId"].isString());
        }
        // Elements are expected in the order of selection, once for each element, while a
        // composite shared by two walls is listed a single time.
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(composites, c.composites);
        EXPECT_EQ(reply["Layers"], Json::Value(Json::arrayValue));
        EXPECT_EQ(reply["plainIntelligentObject"], Parse(R"({"lang":"en","platform":"archicad"})"));
        if (!c.entries.empty()) {
            // Holds because, in the cases that list anything, the first selected element is among
            // those listed. A new case that begins with a skipped element would need a different
            // check.
            EXPECT_EQ(reply["Elements"][0]["UniqueId"].asString(), GuidText(selected[0]));
        }
    }
}

// Even with nothing to list, the reply has every section as an empty array together with the
// platform data.
TEST_F(CompositeToolsTest, AnEmptySelectionGivesTheEmptyReply) {
    Sim::Select({});
    EXPECT_EQ(Handle(R"({"verb":"GET-SELECTED-COMPOSITES"})"),
              "{\"BuildingMaterials\":[],\"Composites\":[],\"Elements\":[],\"Layers\":[],\"Patterns\":[],"
              "\"Surfaces\":[],\"plainIntelligentObject\":{\"lang\":\"en\",\"platform\":\"archicad\"}}\n");
}

TEST_F(CompositeToolsTest, AnUnreadableElementIsSkippedWithAWarningAndTheListGoesOn) {
    const API_Guid first = Structured(API_WallID, API_CompositeStructure, compositeA);
    const API_Guid second = Structured(API_WallID, API_CompositeStructure, compositeB);
    Sim::Select({first, second});
    // Fails a single read, the one of the first element. The second is still listed, and the
    // composite of the skipped element stays out of the reply.
    Sim::FailNext("ACAPI_Element_Get", APIERR_BADID);
    const Json::Value reply = Parse(Handle(R"({"verb":"GET-SELECTED-COMPOSITES"})"));
    ASSERT_EQ(reply["Elements"].size(), 1u);
    EXPECT_EQ(reply["Elements"][0]["UniqueId"].asString(), GuidText(second));
    ASSERT_EQ(reply["Composites"].size(), 1u);
    EXPECT_EQ(reply["Composites"][0]["Name"], "Composite B");
    EXPECT_TRUE(Reported("Warning: selected element " + GuidText(first) + " is skipped"));
}

// The two failures are told apart: an unreadable selection is a selection error, and a composite
// that can't be written is an attribute error, not a list with a gap.
TEST_F(CompositeToolsTest, FailuresOfTheSelectionAndOfTheSectionsAnswerTheirStatus) {
    Sim::Select({Structured(API_WallID, API_CompositeStructure, compositeA)});
    Sim::FailNext("ACAPI_Selection_Get", APIERR_GENERAL);
    EXPECT_EQ(Handle(R"({"verb":"GET-SELECTED-COMPOSITES"})"), SelectionError);
    // A composite the project does not hold cannot be written: no reply without it.
    Sim::Select({Structured(API_WallID, API_CompositeStructure, 40)});
    EXPECT_EQ(Handle(R"({"verb":"GET-SELECTED-COMPOSITES"})"), AttributeError);
}

// Runs the whole way for the four types that can have composites: import the sections, map the
// received index to the new one, write it into the tool's defaults and make that tool the current
// one.
TEST_F(CompositeToolsTest, LoadCompositeImportsTheCompositeAndMakesItTheToolsDefault) {
    const struct {
        const char* word;
        API_ElemTypeID type;
    } types[] = {{"wall", API_WallID}, {"slab", API_SlabID}, {"roof", API_RoofID}, {"shell", API_ShellID}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.word);
        Restart();
        Seed();
        // Written while the composite still exists; the deletion below must not come earlier.
        Json::Value request = RequestFor("LOAD-COMPOSITE", compositeC, t.word);
        // The project no longer holds it: the import makes it afresh.
        ASSERT_TRUE(Sim::GetAttributes().Delete(API_CompWallID, compositeC));
        EXPECT_EQ(HandleJson(request), Ok);
        const API_AttributeIndex imported =
            Sim::GetAttributes().FindByName(API_CompWallID, GS::UniString("Composite C"));
        // A higher index than before shows that the composite was created anew and that the tool
        // must have been given the mapped index, not the received one.
        ASSERT_GT(imported, compositeC);
        API_Element defaults = Sim::GetToolbox().Defaults(t.type).record;
        // The defaults are placed as an element because `StructureOf` reads stored elements by
        // their identifier.
        const API_Guid placed = Sim::GetDatabase().Create(defaults);
        EXPECT_EQ(StructureOf(placed), Composite(imported));
        EXPECT_EQ(Sim::GetToolbox().current.typeID, t.type);
        EXPECT_EQ(Sim::GetToolbox().current.variationID, APIVarId_Generic);
    }
}

// The old name finds the composite, which then keeps its index under the new name. The slab tool
// can be set to the same index for that reason.
TEST_F(CompositeToolsTest, ModifyCompositesRewritesTheCompositeFoundByItsOldName) {
    Json::Value request = RequestFor("MODIFY-COMPOSITES", compositeA, "slab");
    request["Composites"][0]["OldName"] = "Composite A";
    request["Composites"][0]["Name"] = "Composite A, revised";
    EXPECT_EQ(HandleJson(request), Ok);
    EXPECT_EQ(Stored(API_CompWallID, compositeA).name, GS::UniString("Composite A, revised"));
    EXPECT_EQ(Sim::GetToolbox().Defaults(API_SlabID).record.slab.composite, compositeA);
    EXPECT_EQ(Sim::GetToolbox().Defaults(API_SlabID).record.slab.modelElemStructureType,
              API_CompositeStructure);
}

// Fails in turn each of the three host calls that setting a tool depends on. In every round the
// reply is the toolbox error and the current tool stays the one set at the start.
TEST_F(CompositeToolsTest, ARefusedToolChangeAnswersToolboxSettingErrorAndLeavesTheToolAlone) {
    for (const char* call : {"ACAPI_Element_GetDefaults", "ACAPI_Element_ChangeDefaults", "STBX"}) {
        SCOPED_TRACE(call);
        Restart();
        Seed();
        Json::Value request = RequestFor("LOAD-COMPOSITE", compositeB, "wall");
        Sim::FailNext(call, APIERR_GENERAL);
        EXPECT_EQ(HandleJson(request), ToolboxError);
        EXPECT_EQ(Sim::GetToolbox().current.typeID, API_ZombieElemID);
        // The wall's defaults are checked for the first two calls. For the last one the test makes
        // no statement about them.
        if (std::string(call) != "STBX") {
            EXPECT_NE(Sim::GetToolbox().Defaults(API_WallID).record.wall.composite, compositeB);
        }
    }
}

// With LOAD-COMPOSITE the sections are imported before the target is examined, so a bad target
// leaves the new composite in the project but no tool changed. An index that was not among the
// received composites is no error: the reply is OK and the tools stay as they were. An index given
// as text ends in the unknown error reply.
TEST_F(CompositeToolsTest, MalformedTargetsChangeNothingAfterTheImport) {
    const EditCase cases[] = {
        {"no plainIntelligentObject", [](Json::Value& r) { r.removeMember("plainIntelligentObject"); },
         JsonFormatError, "Error: PlainIntelligentObject is not a json object."},
        {"a type of no composite", [](Json::Value& r) { r["plainIntelligentObject"]["type"] = "door"; },
         JsonFormatError, "Error: PlainIntelligentObject / type is invalid."},
        {"a composite that was not received",
         [](Json::Value& r) { r["plainIntelligentObject"]["composite_index"] = 77; }, Ok, nullptr},
        {"a composite index given as text",
         [](Json::Value& r) { r["plainIntelligentObject"]["composite_index"] = "2"; },
         "{\"status\":\"ERR\",\"message\":\"unknown error\"}", nullptr},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Seed();
        Json::Value request = RequestFor("LOAD-COMPOSITE", compositeC, "wall");
        // With the composite gone, finding it again further down proves that the import took
        // place.
        ASSERT_TRUE(Sim::GetAttributes().Delete(API_CompWallID, compositeC));
        c.edit(request);
        EXPECT_EQ(HandleJson(request), c.reply);
        if (c.report != nullptr) {
            EXPECT_TRUE(Reported(c.report));
            // The sections were imported all the same.
            EXPECT_NE(Sim::GetAttributes().FindByName(API_CompWallID, GS::UniString("Composite C")), 0);
        }
        // Checked for the successful case too, since an unknown index must not switch the tool
        // either.
        EXPECT_EQ(Sim::GetToolbox().current.typeID, API_ZombieElemID);
        EXPECT_EQ(Sim::GetToolbox().Defaults(API_WallID).record.wall.composite, 0);
    }
}

// Elements are replaced when they are selected, of the requested type and of composite structure.
// The similar pass extends this to unselected elements of that type which have one of the
// composites just replaced.
TEST_F(CompositeToolsTest, SelectedElementsGetTheNewCompositeAndTheSimilarSwitchReachesTheirKin) {
    struct Case {
        const char* verb;
        bool similar;
    };
    const Case cases[] = {
        {"UPDATE-SELECTED-COMPOSITE", false},
        {"UPDATE-SELECTED-COMPOSITES", false},
        {"UPDATE-SELECTED-AND-SIMILAR-COMPOSITES", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        Restart();
        Seed();
        const API_Guid selectedWall = Structured(API_WallID, API_CompositeStructure, compositeA);
        // Has the replaced composite in its record but isn't of composite structure, so it has to
        // stay as it is.
        const API_Guid basicWall = Structured(API_WallID, API_BasicStructure, compositeA);
        const API_Guid selectedSlab = Structured(API_SlabID, API_CompositeStructure, compositeC);
        const API_Guid kinWall = Structured(API_WallID, API_CompositeStructure, compositeA);
        // Shares composite C with the selected slab. As the slab is of another type and is not
        // replaced, C doesn't count as a replaced composite, and this wall is left alone even in
        // the similar pass.
        const API_Guid otherWall = Structured(API_WallID, API_CompositeStructure, compositeC);
        const API_Guid kinSlab = Structured(API_SlabID, API_CompositeStructure, compositeA);
        Sim::Select({selectedWall, basicWall, selectedSlab});
        // Counted from here, so that steps made earlier don't matter: the request must add exactly
        // one.
        const size_t stepsBefore = Sim::GetUndo().steps.size();

        EXPECT_EQ(HandleJson(RequestFor(c.verb, compositeB, "wall")), Ok);
        EXPECT_EQ(StructureOf(selectedWall), Composite(compositeB));
        EXPECT_EQ(StructureOf(basicWall),
                  std::to_string(API_BasicStructure) + ":" + std::to_string(compositeA));
        EXPECT_EQ(StructureOf(selectedSlab), Composite(compositeC)) << "another type";
        EXPECT_EQ(StructureOf(kinWall), Composite(c.similar ? compositeB : compositeA));
        EXPECT_EQ(StructureOf(otherWall), Composite(compositeC));
        EXPECT_EQ(StructureOf(kinSlab), Composite(compositeA)) << "another type";

        ASSERT_EQ(Sim::GetUndo().steps.size(), stepsBefore + 1);
        EXPECT_EQ(Sim::GetUndo().steps.back().name, ModifyStepName);
        // Only the composite index is changed.
        ASSERT_FALSE(Sim::GetDatabase().changeCalls.empty());
        // The change must name the composite field alone. A wider mask would write further fields
        // of the record over those of the element.
        for (const Sim::ChangeCall& call : Sim::GetDatabase().changeCalls) {
            EXPECT_TRUE(ACAPI_ELEMENT_MASK_CHECK(call.mask, API_WallType, composite));
            EXPECT_FALSE(ACAPI_ELEMENT_MASK_CHECK(call.mask, API_WallType, modelElemStructureType));
            EXPECT_EQ(call.memoMask, 0u);
        }
        // One undo takes the whole change back.
        ASSERT_TRUE(Sim::GetUndo().UndoLast());
        // The kin wall is checked as well, because its change must belong to the same step as that
        // of the selection.
        EXPECT_EQ(StructureOf(selectedWall), Composite(compositeA));
        EXPECT_EQ(StructureOf(kinWall), Composite(compositeA));
    }
}

// Without a selected element there is no composite to look for, so the similar pass must not touch
// the wall either, although it is of the right type and structure.
TEST_F(CompositeToolsTest, ReplacingWithNothingSelectedChangesNothing) {
    const API_Guid wall = Structured(API_WallID, API_CompositeStructure, compositeA);
    Sim::Select({});
    for (const char* verb : {"UPDATE-SELECTED-COMPOSITES", "UPDATE-SELECTED-AND-SIMILAR-COMPOSITES"}) {
        SCOPED_TRACE(verb);
        EXPECT_EQ(HandleJson(RequestFor(verb, compositeB, "wall")), Ok);
        EXPECT_EQ(StructureOf(wall), Composite(compositeA));
        EXPECT_TRUE(Sim::GetDatabase().changeCalls.empty());
    }
}

TEST_F(CompositeToolsTest, ReplaceFailuresAnswerTheirStatusAndTakeTheStepBack) {
    const API_Guid first = Structured(API_WallID, API_CompositeStructure, compositeA);
    const API_Guid second = Structured(API_WallID, API_CompositeStructure, compositeA);
    Sim::Select({first, second});
    // Lets the first change through and fails the second. The first wall has then already been
    // changed, and finding composite A on it again shows that the whole step was taken back.
    Sim::FailNext("ACAPI_Element_Change", APIERR_NOTEDITABLE, 1, 1);
    EXPECT_EQ(HandleJson(RequestFor("UPDATE-SELECTED-COMPOSITES", compositeB, "wall")), DatabaseError);
    EXPECT_EQ(StructureOf(first), Composite(compositeA));
    EXPECT_EQ(StructureOf(second), Composite(compositeA));

    // The selection made above still stands; here reading it fails, which has a status of its own.
    Sim::FailNext("ACAPI_Selection_Get", APIERR_GENERAL);
    EXPECT_EQ(HandleJson(RequestFor("UPDATE-SELECTED-COMPOSITES", compositeB, "wall")), SelectionError);

    // The list of similar elements cannot be read: not an OK with the kin left unchanged.
    Sim::FailNext("ACAPI_Element_GetElemList", APIERR_GENERAL);
    EXPECT_EQ(HandleJson(RequestFor("UPDATE-SELECTED-AND-SIMILAR-COMPOSITES", compositeB, "wall")),
              DatabaseError);
    EXPECT_EQ(StructureOf(first), Composite(compositeA));
}

// MODIFY-COMPOSITES checks the target and every composite before it writes the first one, unlike
// LOAD-COMPOSITE, which imports ahead of the target. The faults in the second composite prove
// this: the first is sound in those cases and must still remain unchanged.
TEST_F(CompositeToolsTest, ARefusedModifyCompositesChangesNoComposite) {
    const EditCase cases[] = {
        {"a type of no composite", [](Json::Value& r) { r["plainIntelligentObject"]["type"] = "door"; },
         JsonFormatError, "Error: PlainIntelligentObject / type is invalid."},
        {"a type of no composite with an index that was not received",
         [](Json::Value& r) {
             // Both members are wrong here. The type is judged first, otherwise an index that was
             // not received could hide it behind an OK.
             r["plainIntelligentObject"]["type"] = "door";
             r["plainIntelligentObject"]["composite_index"] = 77;
         },
         JsonFormatError, "Error: PlainIntelligentObject / type is invalid."},
        {"a type given as a number", [](Json::Value& r) { r["plainIntelligentObject"]["type"] = 8; },
         JsonFormatError, "Error: PlainIntelligentObject / type is invalid."},
        {"no plainIntelligentObject", [](Json::Value& r) { r.removeMember("plainIntelligentObject"); },
         JsonFormatError, "Error: PlainIntelligentObject is not a json object."},
        {"a composite index given as text",
         [](Json::Value& r) { r["plainIntelligentObject"]["composite_index"] = "2"; },
         "{\"status\":\"ERR\",\"message\":\"unknown error\"}", nullptr},
        {"the second composite without ForSlab",
         [](Json::Value& r) { r["Composites"][1]["AvailableTypes"].removeMember("ForSlab"); },
         JsonFormatError, "Error: Composite type ForSlab is not a json boolean value."},
        {"the second composite's old name unknown",
         [](Json::Value& r) { r["Composites"][1]["OldName"] = "Composite Z"; }, AttributeError, nullptr},
        {"the second composite's components in the wrong order",
         [](Json::Value& r) {
             Json::Value& components = r["Composites"][1]["Components"];
             // The list has been shortened to one component by now, so this leaves two equal ones
             // side by side and breaks the required order.
             components.insert(0, components[0]);
         },
         JsonFormatError,
         "Error: Composite / Components order of Separators and Building Materials is invalid."},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Seed();
        Json::Value request = RequestFor("MODIFY-COMPOSITES", compositeA, "slab");
        const Json::Value second = RequestFor("MODIFY-COMPOSITES", compositeB, "slab")["Composites"][0];
        request["Composites"].append(second);
        // Changes the name, the wall flag and the components of both composites, so that writing
        // either of them would show in the checks below.
        for (Json::Value& composite : request["Composites"]) {
            composite["OldName"] = composite["Name"];
            composite["Name"] = composite["Name"].asString() + ", revised";
            composite["AvailableTypes"]["ForWall"] = false;
            composite["Components"].resize(1);
        }
        // Has to follow the loop, which sets `OldName` on both composites and would overwrite the
        // unknown name one of the cases puts there.
        c.edit(request);
        EXPECT_EQ(HandleJson(request), c.reply);
        if (c.report != nullptr) {
            EXPECT_TRUE(Reported(c.report));
        }
        for (API_AttributeIndex index : {compositeA, compositeB}) {
            const Sim::StoredAttribute& stored = Stored(API_CompWallID, index);
            EXPECT_EQ(stored.name, GS::UniString(index == compositeA ? "Composite A" : "Composite B"));
            // Still the flags from `Seed`; a write would have cleared the one for walls.
            EXPECT_EQ(stored.record.header.flags, 0x0F);
            EXPECT_EQ(stored.skins.size(), 1u);
        }
        EXPECT_EQ(Sim::GetToolbox().Defaults(API_SlabID).record.slab.composite, 0);
        EXPECT_EQ(Sim::GetToolbox().current.typeID, API_ZombieElemID);
    }
    // The same request, sound, rewrites both.
    Restart();
    Seed();
    Json::Value request = RequestFor("MODIFY-COMPOSITES", compositeA, "slab");
    // Built as in the cases above, but the components are left whole so that the request can be
    // carried out.
    request["Composites"].append(RequestFor("MODIFY-COMPOSITES", compositeB, "slab")["Composites"][0]);
    for (Json::Value& composite : request["Composites"]) {
        composite["OldName"] = composite["Name"];
        composite["Name"] = composite["Name"].asString() + ", revised";
        composite["AvailableTypes"]["ForWall"] = false;
    }
    EXPECT_EQ(HandleJson(request), Ok);
    EXPECT_EQ(Stored(API_CompWallID, compositeA).name, GS::UniString("Composite A, revised"));
    EXPECT_EQ(Stored(API_CompWallID, compositeB).name, GS::UniString("Composite B, revised"));
    // Taking walls out of the available types clears the lowest bit: 0x0F becomes 0x0E.
    EXPECT_EQ(Stored(API_CompWallID, compositeB).record.header.flags, 0x0E);
    EXPECT_EQ(Sim::GetToolbox().Defaults(API_SlabID).record.slab.composite, compositeA);
}

// The host's answer decides the reply. A deleted or invalid index means that the request names no
// composite of the project and is a format error; any other failure to read is an attribute error.
TEST_F(CompositeToolsTest, ACompositeTheProjectDoesNotHoldIsWrittenNowhere) {
    // The index the import maps to is read once more just before it is
    // written; the host answering that it has no such composite stands for
    // one gone in between.
    struct Case {
        GSErrCode error;
        const char* reply;
        std::string report;
    };
    for (const char* verb : {"LOAD-COMPOSITE", "MODIFY-COMPOSITES", "UPDATE-SELECTED-COMPOSITES",
                             "UPDATE-SELECTED-AND-SIMILAR-COMPOSITES"}) {
        const Case cases[] = {
            {APIERR_DELETED, JsonFormatError,
             "Error: PlainIntelligentObject / composite_index #" + std::to_string(compositeB) +
                 " names no composite of the project."},
            {APIERR_BADINDEX, JsonFormatError,
             "Error: PlainIntelligentObject / composite_index #" + std::to_string(compositeB) +
                 " names no composite of the project."},
            {APIERR_GENERAL, AttributeError, "Error: ACAPI_Attribute_Get: APIERR_GENERAL"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(verb) + " " + c.report);
            // Once through, to count the host's reads up to the last one.
            int reads = 0;
            // The first pass runs without a fault and counts the reads, the second repeats it and
            // fails the last one. Both start from a fresh project, because the count is of use
            // only when the two passes make the same calls.
            for (bool fault : {false, true}) {
                Restart();
                Seed();
                const API_Guid wall = Structured(API_WallID, API_CompositeStructure, compositeA);
                Sim::Select({wall});
                Json::Value request = RequestFor(verb, compositeB, "wall");
                // This verb finds the composite to rewrite by its old name, which the written
                // sections don't contain.
                if (std::string(verb) == "MODIFY-COMPOSITES")
                    request["Composites"][0]["OldName"] = "Composite B";
                if (!fault) {
                    // Taken after the request has been built, since writing the sections reads
                    // attributes too and would raise the count.
                    const int before = Sim::CallCount("ACAPI_Attribute_Get");
                    ASSERT_EQ(HandleJson(request), Ok);
                    reads = Sim::CallCount("ACAPI_Attribute_Get") - before;
                    continue;
                }
                // With 12 reads counted, for example, 11 would pass and the twelfth would fail.
                // The fault is set after `RequestFor`, so that its reads don't use up the ones let
                // through.
                Sim::FailNext("ACAPI_Attribute_Get", c.error, 1, reads - 1);
                EXPECT_EQ(HandleJson(request), c.reply);
                EXPECT_TRUE(Reported(c.report));
                // At this point the import is already done, but neither the element nor the tool
                // may have been given the composite.
                EXPECT_EQ(StructureOf(wall), Composite(compositeA));
                EXPECT_EQ(Sim::GetToolbox().Defaults(API_WallID).record.wall.composite, 0);
                EXPECT_EQ(Sim::GetToolbox().current.typeID, API_ZombieElemID);
            }
        }
    }
}

// Elements that are locked or on a hidden layer are left out of the similar pass without spoiling
// the reply, which is still OK. They have the replaced composite, so nothing but their state keeps
// them from being changed.
TEST_F(CompositeToolsTest, TheSimilarPassReachesOnlyEditableElementsOnVisibleLayers) {
    const API_Guid selected = Structured(API_WallID, API_CompositeStructure, compositeA);
    const API_Guid kin = Structured(API_WallID, API_CompositeStructure, compositeA);
    const API_Guid locked = Structured(API_WallID, API_CompositeStructure, compositeA);
    const API_Guid hidden = Structured(API_WallID, API_CompositeStructure, compositeA);
    Sim::GetDatabase().Find(locked)->editable = false;
    Sim::GetDatabase().Find(hidden)->onVisibleLayer = false;
    Sim::Select({selected});
    EXPECT_EQ(HandleJson(RequestFor("UPDATE-SELECTED-AND-SIMILAR-COMPOSITES", compositeB, "wall")), Ok);
    EXPECT_EQ(StructureOf(selected), Composite(compositeB));
    EXPECT_EQ(StructureOf(kin), Composite(compositeB));
    EXPECT_EQ(StructureOf(locked), Composite(compositeA));
    EXPECT_EQ(StructureOf(hidden), Composite(compositeA));
}

// Both walls are of composite structure with the index -1. The selected one is not replaced, and
// -1 must not be collected as a composite to search for, or the other wall would match it.
TEST_F(CompositeToolsTest, AnElementOfANegativeCompositeIndexIsLeftAsItWas) {
    for (const char* verb : {"UPDATE-SELECTED-COMPOSITES", "UPDATE-SELECTED-AND-SIMILAR-COMPOSITES"}) {
        SCOPED_TRACE(verb);
        Restart();
        Seed();
        const API_Guid selected = Structured(API_WallID, API_CompositeStructure, -1);
        const API_Guid kin = Structured(API_WallID, API_CompositeStructure, -1);
        Sim::Select({selected});
        EXPECT_EQ(HandleJson(RequestFor(verb, compositeB, "wall")), Ok);
        EXPECT_EQ(StructureOf(selected), Composite(-1));
        EXPECT_EQ(StructureOf(kin), Composite(-1)) << "-1 is no replaced composite";
        EXPECT_TRUE(Sim::GetDatabase().changeCalls.empty());
    }
}

// Calls the tool function directly, as the dispatcher already refuses a door by its type word.
TEST_F(CompositeToolsTest, ADoorIsNoToolOfComposites) {
    // A copy, not a reference, so that the bytes can be compared with the defaults after the call.
    const API_Element before = Sim::GetToolbox().Defaults(API_DoorID).record;
    EXPECT_EQ(SetToolDefaultComposite(API_DoorID, compositeA), APIERR_BADELEMENTTYPE);
    EXPECT_EQ(std::memcmp(&Sim::GetToolbox().Defaults(API_DoorID).record, &before, sizeof(API_Element)), 0);
    // The type is refused before the host is asked to change anything.
    EXPECT_EQ(Sim::CallCount("ACAPI_Element_ChangeDefaults"), 0);
    EXPECT_EQ(Sim::GetToolbox().current.typeID, API_ZombieElemID);
}
// The host refuses to open the undoable command, so none of the element changes inside it may
// happen. The rounds need no restart: an element changed in one of them would be found by its
// checks at the end.
TEST_F(CompositeToolsTest, ARefusedUndoableCommandAnswersElementDatabaseErrorAndChangesNoElement) {
    const API_Guid selected = Structured(API_WallID, API_CompositeStructure, compositeA);
    const API_Guid kin = Structured(API_WallID, API_CompositeStructure, compositeA);
    Sim::Select({selected});
    for (const char* verb : {"UPDATE-SELECTED-COMPOSITE", "UPDATE-SELECTED-COMPOSITES",
                             "UPDATE-SELECTED-AND-SIMILAR-COMPOSITES"}) {
        SCOPED_TRACE(verb);
        const Json::Value request = RequestFor(verb, compositeB, "wall");
        // Taken after the request is built and before the fault is set, so the difference covers
        // just the handling of the request.
        const ProjectState before = TakeProjectState();
        Sim::FailNext("ACAPI_CallUndoableCommand", APIERR_GENERAL);
        EXPECT_EQ(HandleJson(request), DatabaseError);
        // The attribute sections are imported before the command, outside it.
        std::string elementChanges;
        std::istringstream changes(ProjectChanges(before, TakeProjectState()));
        // Keeps the differences that concern elements and passes over those of imported
        // attributes. The `line` declared here is a line of text and hides the fixture's member of
        // that name.
        for (std::string line; std::getline(changes, line);) {
            if (line.rfind("element ", 0) == 0)
                elementChanges += line + "\n";
        }
        // Compared as text instead of by count, so a failure prints which elements were changed.
        EXPECT_EQ(elementChanges, "");
        EXPECT_EQ(StructureOf(selected), Composite(compositeA));
        EXPECT_EQ(StructureOf(kin), Composite(compositeA));
        EXPECT_TRUE(Sim::GetDatabase().changeCalls.empty());
    }
}
