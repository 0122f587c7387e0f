// What a project document must hold before anything of it is applied, and
// what an update leaves alone: members of the wrong kind or half sent,
// texts outside their tables, attributes the document does not bring, one id
// listed twice, parameters sent in another number kind, oversized tables.
#include "Support/ImportFixture.hpp"
#include "Support/TestText.hpp"

#include "Bim/Elements/BimElements.hpp"
#include "Bim/Values/BimGdlParam.hpp"
#include "Core/StatusJson.hpp"

#include "SimAttributes.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimOutput.hpp"
#include "SimStories.hpp"
#include "SimToolbox.hpp"
#include "SimUndo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace TestSupport;

namespace {

// Copies the object representation, padding and pointer values included. That suits flat records
// compared with themselves within one run; strings and vectors need the helpers below, since their
// own bytes don't hold their contents.
template <class T> void AppendBytes(std::string& to, const T& value) {
    to.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The length goes in front so that neighbouring lists can't run together: {1},{2,3} and {1,2},{3}
// hold the same values but give different bytes.
template <class T> void AppendVector(std::string& to, const std::vector<T>& values) {
    AppendBytes(to, values.size());
    // The data pointer of an empty vector may be null, and its length already records that it is
    // empty.
    if (!values.empty())
        to.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// The length counts UTF-16 units, while the copy needs bytes: a text of three units adds its
// length and then 6 bytes.
void AppendText(std::string& to, const std::u16string& text) {
    AppendBytes(to, text.size());
    to.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

// The stand-in's elements as bytes, in their order.
std::string ElementBytes() {
    // Walking the database in its own order makes a created, deleted or moved element change the
    // result, not just an edited one. Each id in that order must be found, since the lookup is
    // dereferenced unchecked.
    std::string bytes;
    for (const API_Guid& guid : Sim::GetDatabase().Order()) {
        const Sim::Element& element = *Sim::GetDatabase().Find(guid);
        AppendBytes(bytes, guid);
        AppendBytes(bytes, element.record);
        AppendVector(bytes, element.polygon.coords);
        AppendVector(bytes, element.polygon.pends);
        AppendVector(bytes, element.polygon.arcs);
        AppendVector(bytes, element.polygon.vertexIds);
        // The flag is kept apart from the bytes, so an element with empty user data differs from
        // one that has none.
        AppendBytes(bytes, element.hasUserData);
        AppendVector(bytes, element.userData.bytes);
        for (const Sim::LibPartParameter& p : element.params) {
            bytes += p.name;
            AppendBytes(bytes, p.typeCode);
            AppendBytes(bytes, p.dim1);
            AppendBytes(bytes, p.dim2);
            AppendVector(bytes, p.numbers);
            for (const std::u16string& text : p.texts)
                AppendText(bytes, text);
        }
    }
    return bytes;
}

std::string StoryBytes() {
    std::string bytes;
    // The lowest index comes first, so the same stories numbered from another floor give different
    // bytes.
    AppendBytes(bytes, Sim::GetStories().Lowest());
    for (const Sim::Story& story : Sim::GetStories().All()) {
        AppendBytes(bytes, story.level);
        AppendBytes(bytes, story.height);
        AppendText(bytes, story.name);
    }
    return bytes;
}

std::string AttributeBytes() {
    std::string bytes;
    // Counts in Int32 because an enum has no increment, and casts back for each lookup. The range
    // includes API_LastAttributeID.
    for (Int32 type = API_PenID; type <= API_LastAttributeID; ++type) {
        const API_AttrTypeID id = static_cast<API_AttrTypeID>(type);
        const API_AttributeIndex count = Sim::GetAttributes().Count(id);
        AppendBytes(bytes, count);
        // Attribute indexes start at 1, and the count itself is a valid index.
        for (API_AttributeIndex index = 1; index <= count; ++index) {
            const Sim::StoredAttribute* attribute = Sim::GetAttributes().Find(id, index);
            // The flag records whether the slot is filled, so an attribute that vanishes while the
            // count stays the same still shows.
            AppendBytes(bytes, attribute != nullptr);
            if (attribute == nullptr)
                continue;
            AppendBytes(bytes, attribute->record);
            AppendText(bytes, attribute->name.ToU16());
            AppendVector(bytes, attribute->skins);
            AppendVector(bytes, attribute->lines);
        }
    }
    return bytes;
}

// The stand-in's elements, stories and attributes as bytes, in their order.
std::string ProjectBytes() {
    return ElementBytes() + StoryBytes() + AttributeBytes();
}

// Takes the document by value, so the caller's copy keeps its timestamp. Two exports of an
// unchanged project may differ in that member and should still compare equal.
Json::Value WithoutTimestamp(Json::Value document) {
    document.removeMember("timestamp");
    return document;
}

// The exported element of the id, in the group of its kind.
Json::Value ExportedElement(const Json::Value& exported, const char* kind, const std::string& id) {
    for (const Json::Value& element : exported["ElementsToCreate"][kind]) {
        if (element["bimId"].asString() == id)
            return element;
    }
    // ASSERT macros can't be used in a function that returns a value, so the failure is recorded
    // here and the caller goes on with a null value. The test fails even if its later checks
    // happen to pass.
    ADD_FAILURE() << "no exported element " << id;
    return Json::Value();
}

// Compares whole lines, not parts of them, and ignores their order and any other lines between
// them.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The element must exist, since the lookup is dereferenced unchecked; a missing parameter gives
// null. The result points into the element's own list, so fetch it again after anything that may
// rewrite the parameters.
const Sim::LibPartParameter* ParamOf(const API_Guid& element, const char* name) {
    for (const Sim::LibPartParameter& p : Sim::GetDatabase().Find(element)->params) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

} // namespace

// Adds the wording of the refusal line to the shared import fixture. The tests call Load to have
// the exported project at hand, and Fresh to start again before a further import; the exported
// document is still used after Fresh.
class ImportDocumentChecksTest : public ImportFixture {
protected:
    // The element's line that the document's refusal writes.
    static std::string RefusalLine(const std::string& member, const std::string& id) {
        return "Error: " + member + " parameter of element '" + id + "' is malformed.";
    }
};

// Every case: an element to modify of the fixture with one malformed member
// in an otherwise empty update. The document answers 6 and changes nothing.
TEST_F(ImportDocumentChecksTest, AMalformedMemberOfAnElementToModifyRefusesTheWholeDocument) {
    const struct {
        const char* kind;
        const char* type;
        // A pointer to member, because the table is built before Load runs: it can name which
        // element is meant, while the id itself is read from the fixture inside the loop.
        API_Guid Sim::FixtureProject::*element;
        // Where the malformed member goes: "placementInfo", "objectInfo" or the element itself.
        const char* in;
        const char* member;
        // JSON text, not a plain value, so a row also chooses the kind: "3200" in quotes is a
        // string, -10 a number of the right kind but out of range. 4294967296 is 2 to the power of
        // 32, one more than an unsigned 32-bit integer holds; cut to 32 bits it would pass as 0.
        const char* value;
        // The reader's own line, when it writes one.
        const char* readerLine;
    } cases[] = {
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "height", R"("3200")",
         "Error: height parameter in json object is malformed, it should be a real number."},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "height", "-10", nullptr},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "thickness", "true", nullptr},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "thickness", "-1", nullptr},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "offsetZ", "[]", nullptr},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "flipped", R"("false")",
         "Error: flipped parameter in json object is malformed, it should be a boolean"},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "refLine",
         R"([{"x":0,"y":0}])", "Warning: parameter is not a coord object."},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "refLine",
         R"([{"x":0,"y":0},{"x":6000}])",
         "Error: y parameter in json object is malformed, it should be a real number."},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "refLine", R"("none")",
         nullptr},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "refLineLoc", "1", nullptr},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "structureType", "1", nullptr},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "compositeIndex", R"("2")",
         "Error: compositeIndex parameter in json object is malformed, it should be an integer."},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "compositeIndex", "4294967296",
         "Error: compositeIndex parameter in json object is malformed, it should be a 32-bit integer."},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "levelId", R"("1")", nullptr},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "levelId", "4294967296",
         "Error: levelId parameter in json object is malformed, it should be a 32-bit integer."},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "layerIndex", R"("1")",
         "Error: layerIndex parameter in json object is malformed, it should be an integer."},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "layerIndex", "4294967296",
         nullptr},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "refMat", R"("4")",
         "Error: refMat parameter in json object is malformed, it should be an integer."},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "placementInfo", "refMat", "4.5", nullptr},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "element", "metaInfo", R"("none")",
         "Error: metaInfo parameter in json object is malformed, it should be array."},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "element", "metaInfo", "7", nullptr},
        {"Walls", "Wall", &Sim::FixtureProject::straightWall, "element", "placementInfo", R"("none")",
         "Error: placementInfo parameter in json object is malformed, it should be object."},
        {"Slabs", "Slab", &Sim::FixtureProject::slab, "placementInfo", "polygonList", R"("none")",
         "Warning: polygonList parameter is not a array."},
        {"Slabs", "Slab", &Sim::FixtureProject::slab, "placementInfo", "polygonList", "[]", nullptr},
        {"Slabs", "Slab", &Sim::FixtureProject::slab, "placementInfo", "thickness", "-250", nullptr},
        {"Slabs", "Slab", &Sim::FixtureProject::slab, "placementInfo", "buildingMaterialIndex", "4294967296",
         nullptr},
        {"Slabs", "Slab", &Sim::FixtureProject::slab, "placementInfo", "topMat", "true", nullptr},
        {"Roofs", "Roof", &Sim::FixtureProject::planarRoof, "placementInfo", "angle", "true", nullptr},
        {"Roofs", "Roof", &Sim::FixtureProject::planarRoof, "placementInfo", "baseLine", "[]", nullptr},
        {"Roofs", "Roof", &Sim::FixtureProject::planarRoof, "placementInfo", "baseLine", R"([{"x":0,"y":0}])",
         nullptr},
        {"Roofs", "Roof", &Sim::FixtureProject::planarRoof, "placementInfo", "polygonList", R"({})", nullptr},
        {"Openings", "Window", &Sim::FixtureProject::window, "placementInfo", "width", R"("900")", nullptr},
        {"Openings", "Window", &Sim::FixtureProject::window, "placementInfo", "height", "-1200", nullptr},
        {"Openings", "Window", &Sim::FixtureProject::window, "placementInfo", "handFlipped", R"("true")",
         nullptr},
        {"Openings", "Window", &Sim::FixtureProject::window, "placementInfo", "hostId", "5", nullptr},
        {"Openings", "Window", &Sim::FixtureProject::window, "element", "objectInfo", R"("none")", nullptr},
        {"Openings", "Window", &Sim::FixtureProject::window, "objectInfo", "attributeList", R"("none")",
         "Error: attributeList parameter in json object is malformed, it should be array."},
        {"Openings", "Window", &Sim::FixtureProject::window, "objectInfo", "name", "5", nullptr},
        {"Openings", "Window", &Sim::FixtureProject::window, "objectInfo", "downloadDependencies", "[1]",
         nullptr},
        {"Objects", "Object", &Sim::FixtureProject::object, "placementInfo", "location", R"({"x":1500})",
         "Error: y parameter in json object is malformed, it should be a real number."},
        {"Objects", "Object", &Sim::FixtureProject::object, "placementInfo", "location", "[1500, 0, 0]",
         "Warning: location parameter is not a coord3d object."},
        {"Objects", "Object", &Sim::FixtureProject::object, "placementInfo", "rotationZ", R"("90")", nullptr},
        {"Objects", "Object", &Sim::FixtureProject::object, "placementInfo", "reflected", R"("false")",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.member + " " + c.value);
        // Each row gets a project of its own, so a row that wrongly changed something can't
        // disturb the rows after it.
        Fresh();
        Load();
        const std::string id = Id(fixture.*c.element);
        Json::Value element;
        element["type"] = c.type;
        element["bimId"] = id;
        // A placementInfo that is no object is an error of its own, so an empty one is supplied
        // and the row's member stays the single thing wrong. The row that tests placementInfo
        // itself overwrites it below.
        element["placementInfo"] = Json::Value(Json::objectValue);
        // Wrapping the text in an object lets strings, numbers, booleans and arrays be parsed the
        // same way: -10 becomes {"v":-10}, and the member v is taken out again.
        const Json::Value value = ParseJson(std::string("{\"v\":") + c.value + "}")["v"];
        if (std::string(c.in) == "element") {
            element[c.member] = value;
        } else if (std::string(c.in) == "objectInfo") {
            // Starts from the exported objectInfo, so its other members are well formed and the
            // refusal can be put down to the replaced one.
            element["objectInfo"] = ExportedElement(exported, c.kind, id)["objectInfo"];
            element["objectInfo"][c.member] = value;
        } else {
            element["placementInfo"][c.member] = value;
        }
        Json::Value update = Bare(exported);
        update["ElementsToModify"][c.kind].append(element);

        const std::string before = ProjectBytes();
        // Taken after Load, so only a step added by the refused update would make a difference.
        const size_t steps = Sim::GetUndo().steps.size();
        // Drops the lines written while loading and exporting, so they can't satisfy the checks
        // below.
        Sim::GetOutput().reports.clear();
        EXPECT_EQ(Send("UPDATE-PROJECT", update), StatusJson(StatusJsonFormatError));
        // EXPECT_TRUE on the comparison keeps a failure from printing two long binary strings,
        // which EXPECT_EQ would do.
        EXPECT_TRUE(ProjectBytes() == before);
        EXPECT_EQ(Sim::GetUndo().steps.size(), steps);
        // The byte comparison can't see a write of equal values; the list of change calls can.
        EXPECT_TRUE(Sim::GetDatabase().changeCalls.empty());
        EXPECT_TRUE(WindowHas("Error: Json in load."));
        const std::vector<std::string> reports = ReportTexts();
        // The line names the member that holds the bad value and the element's id, so a refusal
        // for some other reason doesn't pass.
        EXPECT_TRUE(HasLine(reports, RefusalLine(c.member, id))) << CompactJson(element);
        // Null means that the row makes no claim about a reader's line, not that none is written.
        if (c.readerLine != nullptr) {
            EXPECT_TRUE(HasLine(reports, c.readerLine));
        }
        // Exporting again also checks the project as a client sees it, beyond the bytes compared
        // above.
        EXPECT_EQ(WithoutTimestamp(ExportProject()), WithoutTimestamp(exported));
    }
}

TEST_F(ImportDocumentChecksTest, ElementsToCreateFollowTheSameRules) {
    Load();
    // Taken once before the loop; each row changes its own copy, so a broken member doesn't carry
    // over into the next row.
    const Json::Value slab = ExportedElement(exported, "Slabs", Id(fixture.slab));
    const struct {
        const char* what;
        // A null member stands for the whole placementInfo, which is then removed instead of given
        // a bad value.
        const char* member;
        const char* value;
        const char* reportLine;
    } cases[] = {
        {"a slab without a contour", "polygonList", "[]", nullptr},
        {"a negative thickness", "thickness", "-1", nullptr},
        {"no placementInfo", nullptr, nullptr,
         "Error: placementInfo parameter in json object is malformed, it should be object."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Json::Value created = slab;
        // An id other than the exported slab's, so the refusal line looked for below can only be
        // about this element.
        created["bimId"] = "0F0F0F0F-1111-4222-8333-444455556666";
        if (c.member != nullptr)
            created["placementInfo"][c.member] = ParseJson(std::string("{\"v\":") + c.value + "}")["v"];
        else
            created.removeMember("placementInfo");
        Json::Value document = Bare(exported);
        document["ElementsToCreate"]["Slabs"].append(created);
        const std::string before = ProjectBytes();
        EXPECT_EQ(Send("LOAD-PROJECT", document), StatusJson(StatusJsonFormatError));
        EXPECT_TRUE(ProjectBytes() == before);
        // The refusal has to come before the first creation. An element created and then deleted
        // would leave the project bytes the same, but not this count.
        EXPECT_EQ(Sim::CallCount("ACAPI_Element_Create"), 0);
        const std::vector<std::string> reports = ReportTexts();
        // For the row without a member the refusal names placementInfo, the part that is missing.
        EXPECT_TRUE(HasLine(reports, RefusalLine(c.member != nullptr ? c.member : "placementInfo",
                                                 created["bimId"].asString())));
        if (c.reportLine != nullptr) {
            EXPECT_TRUE(HasLine(reports, c.reportLine));
        }
    }
}

// The exporter writes "Unknown" for what has no name; sent back, it changes nothing.
TEST_F(ImportDocumentChecksTest, ATextOutsideItsTableLeavesTheWallsOwnValue) {
    Load();
    const std::string id = Id(fixture.straightWall);
    // A copy, because the update writes to the stored record; the reference taken after the update
    // would otherwise be compared with itself.
    const API_WallType before = Sim::GetDatabase().Find(fixture.straightWall)->record.wall;
    // The test needs a composite wall: with another structure type, an unchanged composite index
    // would say little about the ignored values.
    ASSERT_EQ(before.modelElemStructureType, API_CompositeStructure);
    Json::Value wall = ExportedElement(exported, "Walls", id);
    wall["placementInfo"]["refLineLoc"] = "Unknown";
    wall["placementInfo"]["structureType"] = "Unknown";
    // An index of -1 is expected to leave the wall's own attribute in place, as "Unknown" does for
    // the texts.
    wall["placementInfo"]["buildingMaterialIndex"] = -1;
    wall["placementInfo"]["compositeIndex"] = -1;
    // The one real change in the element. It shows that the update was applied and not skipped as
    // a whole: 3200 in the document is 3.2 in the host's record.
    wall["placementInfo"]["height"] = 3200;
    Json::Value update = Bare(exported);
    update["ElementsToModify"]["Walls"].append(wall);
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(WindowHas("Info: Wall update success: '" + id + "'"));
    const API_WallType& after = Sim::GetDatabase().Find(fixture.straightWall)->record.wall;
    EXPECT_DOUBLE_EQ(after.height, 3.2);
    EXPECT_EQ(after.referenceLineLocation, before.referenceLineLocation);
    EXPECT_EQ(after.modelElemStructureType, before.modelElemStructureType);
    EXPECT_EQ(after.composite, before.composite);
    EXPECT_EQ(after.buildingMaterial, before.buildingMaterial);
}

// The shape the example session sends: the exported values with empty
// attribute sections. Nothing the sections did not bring is written.
TEST_F(ImportDocumentChecksTest, AnAttributeTheDocumentDoesNotBringKeepsTheElementsOwn) {
    Load();
    Json::Value update = AsModify(exported);
    for (const char* section : {"BuildingMaterials", "Composites", "Layers", "Patterns", "Surfaces"})
        update["Attributes"][section] = Json::Value(Json::arrayValue);
    // Layer 1 is the host's own and needs no entry; another layer does.
    for (Json::Value& slab : update["ElementsToModify"]["Slabs"])
        slab["placementInfo"]["layerIndex"] = 7;
    ServeLibraryParts(update, "ElementsToModify");
    // Attributes are left out of this snapshot; the claim here is about elements and stories.
    const std::string before = ElementBytes() + StoryBytes();
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    // Putting the element's own value back would leave the bytes the same, so the test also
    // demands that no change call was made.
    EXPECT_TRUE(Sim::GetDatabase().changeCalls.empty()) << Sim::GetDatabase().changeCalls.size();
    EXPECT_TRUE(ElementBytes() + StoryBytes() == before);
    const std::string wall = Id(fixture.straightWall);
    const std::string chair = Id(fixture.objectWithFills);
    const std::string keeps = " names an attribute the document does not bring, the element keeps its own.";
    // One line for each way an element refers to an attribute: composite, surface, layer and
    // building material in the placement, and material and fill parameters of library parts.
    for (const std::string& line :
         {"Warning: compositeIndex of '" + wall + "'" + keeps, "Warning: refMat of '" + wall + "'" + keeps,
          "Warning: layerIndex of '" + Id(fixture.slab) + "'" + keeps,
          "Warning: buildingMaterialIndex of '" + Id(fixture.slab) + "'" + keeps,
          "Warning: botMat of '" + Id(fixture.planarRoof) + "'" + keeps,
          "Warning: frame_mat of '" + Id(fixture.window) + "'" + keeps,
          "Warning: seat_fills of '" + chair + "'" + keeps})
        EXPECT_TRUE(WindowHas(line)) << line;
    // Only the slabs were moved to layer 7. The wall keeps its exported layer, which needs no
    // entry, so it must not be warned about.
    EXPECT_FALSE(WindowHas("Warning: layerIndex of '" + wall + "'"));

    // A new element takes the tool's defaults instead.
    Fresh();
    // Set to recognisable values, so the created wall can be told from one with a zeroed record:
    // its composite must come out as 5 and its overriding surface as 6.
    Sim::GetToolbox().Defaults(API_WallID).record.wall.composite = 5;
    Sim::GetToolbox().Defaults(API_WallID).record.wall.refMat = {true, 6};
    Json::Value load = Bare(exported);
    // The same empty attribute sections as in the update, so the wall's composite and surface
    // again have no entry to refer to.
    load["Attributes"] = update["Attributes"];
    load["ElementsToCreate"]["Walls"].append(ExportedElement(exported, "Walls", wall));
    EXPECT_EQ(Send("LOAD-PROJECT", load), "");
    // Stops the test here if the wall is missing, because front() on an empty list is undefined.
    ASSERT_EQ(Sim::GetDatabase().OfType(API_WallID).size(), 1u);
    const API_Element& created =
        Sim::GetDatabase().Find(Sim::GetDatabase().OfType(API_WallID).front())->record;
    EXPECT_EQ(created.wall.composite, 5);
    EXPECT_TRUE(created.wall.refMat.overridden);
    EXPECT_EQ(created.wall.refMat.attributeIndex, 6);
    EXPECT_TRUE(WindowHas("Warning: compositeIndex of '" + wall +
                          "' names an attribute the document does not bring, the tool default is kept."));

    // The tool's defaults that can't be read are not taken for nothing.
    Fresh();
    // Without the defaults there is nothing to fall back on for the attributes the document lacks,
    // so the wall must not be created at all.
    Sim::FailNext("ACAPI_Element_GetDefaults", APIERR_GENERAL);
    // The answer is empty even though the wall fails: it speaks for the document, and the failure
    // of a single element is told in the window.
    EXPECT_EQ(Send("LOAD-PROJECT", load), "");
    EXPECT_TRUE(Sim::GetDatabase().OfType(API_WallID).empty());
    EXPECT_TRUE(WindowHas("Error: ACAPI_Element_GetDefaults: #APIERR_GENERAL"));
    EXPECT_TRUE(WindowHas("Error: Wall creation failed: '" + wall + "'"));
}

TEST_F(ImportDocumentChecksTest, AnIdListedTwiceToModifyIsAppliedOnce) {
    Load();
    const std::string id = Id(fixture.straightWall);
    Json::Value update = Bare(exported);
    // Two different heights show which entry counts. The first one wins, so the wall ends at 3.2
    // and not at 3.5.
    for (int height : {3200, 3500}) {
        // Holds nothing but type, id and height: an element to modify may bring just the members
        // it changes.
        Json::Value wall;
        wall["type"] = "Wall";
        wall["bimId"] = id;
        wall["placementInfo"]["height"] = height;
        update["ElementsToModify"]["Walls"].append(wall);
    }
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_DOUBLE_EQ(Sim::GetDatabase().Find(fixture.straightWall)->record.wall.height, 3.2);
    // The height alone would also be right if the second entry were written first and then
    // overwritten; a single change call rules that out.
    EXPECT_EQ(Sim::GetDatabase().changeCalls.size(), 1u);
    EXPECT_TRUE(WindowHas("Warning: Wall not updated, its Bim id is listed twice: '" + id + "'"));
}

TEST_F(ImportDocumentChecksTest, AnElementThatCannotTakeItsIdIsDeletedAgain) {
    Load();
    // Read from the export before Fresh, to be sent into the new project as an element to create.
    const Json::Value wall = ExportedElement(exported, "Walls", Id(fixture.straightWall));
    Fresh();
    Json::Value document = Bare(exported);
    document["ElementsToCreate"]["Walls"].append(wall);
    // The wall is created before its id is stored, so this fault hits when the element already
    // exists. Left in place without its id, it could not be matched with the document later.
    Sim::FailNext("ACAPI_Element_SetUserData", APIERR_GENERAL);
    EXPECT_EQ(Send("LOAD-PROJECT", document), "");
    EXPECT_TRUE(Sim::GetDatabase().OfType(API_WallID).empty());
    const std::string id = wall["bimId"].asString();
    EXPECT_TRUE(WindowHas("Error: Element deleted again, its Bim id can't be stored: '" + id + "'"));
    EXPECT_TRUE(WindowHas("Error: Wall creation failed: '" + id + "'"));
    // Sent again, it is made once.
    EXPECT_EQ(Send("LOAD-PROJECT", document), "");
    // The fault was used up by the first send. Exactly one wall shows that the failed attempt left
    // nothing behind that would count as a second.
    EXPECT_EQ(Sim::GetDatabase().OfType(API_WallID).size(), 1u);

    // A deletion that fails too is said.
    Fresh();
    Sim::FailNext("ACAPI_Element_SetUserData", APIERR_GENERAL);
    // Both faults are armed together: storing the id fails first, then the deletion meant to clean
    // up after it. The window line then carries the error of the deletion.
    Sim::FailNext("ACAPI_Element_Delete", APIERR_GENERAL);
    EXPECT_EQ(Send("LOAD-PROJECT", document), "");
    EXPECT_TRUE(
        WindowHas("Error: Element without its Bim id can't be deleted: '" + id + "' #APIERR_GENERAL"));
}

TEST_F(ImportDocumentChecksTest, ParametersAreComparedByTheHostsTypeAndUnknownNamesChangeNothing) {
    Load();
    const std::string id = Id(fixture.window);
    Json::Value window = ExportedElement(exported, "Openings", id);
    // Leaves the parameters as the only thing the update brings, so a change call could come from
    // nowhere else.
    window.removeMember("placementInfo");
    // As a JavaScript client writes the exported 900.0.
    for (Json::Value& item : window["objectInfo"]["attributeList"]) {
        // The export holds a real number and this is an integer, which JSON readers keep apart.
        // Compared by the host's parameter type both are 900, so nothing counts as changed.
        if (item["id"] == "A")
            item["value"] = 900;
    }
    Json::Value lacking;
    lacking["id"] = "no_such_parameter";
    lacking["value"] = 1;
    window["objectInfo"]["attributeList"].append(lacking);
    Json::Value update = Bare(exported);
    update["ElementsToModify"]["Openings"].append(window);
    ServeLibraryParts(update, "ElementsToModify");
    // Counted before the update, because loading may already have made such calls; the update
    // itself must add none while the values stay equal.
    const int scripts = Sim::CallCount("RPAS");
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    EXPECT_TRUE(Sim::GetDatabase().changeCalls.empty());
    EXPECT_EQ(Sim::CallCount("RPAS"), scripts);
    EXPECT_TRUE(WindowHas("Warning: Parameter 'no_such_parameter' of '" + id +
                          "' is not a parameter of its library part, skipped."));
    // An update that finds nothing to write still counts as a success, and the skipped parameter
    // doesn't turn it into a failure.
    EXPECT_TRUE(WindowHas("Info: Opening update success: '" + id + "'"));

    // A value that differs is still written.
    for (Json::Value& item : update["ElementsToModify"]["Openings"][0]["objectInfo"]["attributeList"]) {
        // Changes the one entry in the document already sent, so the second update differs from
        // the first in this value alone.
        if (item["id"] == "glazing")
            item["value"] = "triple";
    }
    EXPECT_EQ(Send("UPDATE-PROJECT", update), "");
    // The first update made no change call, so the single one here belongs to the differing value.
    ASSERT_EQ(Sim::GetDatabase().changeCalls.size(), 1u);
    // Stops before the next line dereferences a null pointer if the parameter is missing.
    ASSERT_NE(ParamOf(fixture.window, "glazing"), nullptr);
    EXPECT_EQ(ParamOf(fixture.window, "glazing")->texts, std::vector<std::u16string>{u"triple"});
}

TEST_F(ImportDocumentChecksTest, AParameterTableCountsItsPaddedCells) {
    // One long row among short ones: padded to 5000 columns it would hold 25 million cells.
    Json::Value rows(Json::arrayValue);
    Json::Value wide(Json::arrayValue);
    for (int i = 0; i < 5000; ++i)
        wide.append(1);
    rows.append(wide);
    for (int i = 1; i < 5000; ++i)
        rows.append(Json::Value(Json::arrayValue).append(1));
    Json::Value entry;
    entry["id"] = "table";
    entry["value"] = rows;
    Bim::BimGdlParam param;
    // Neither 5000 rows nor 5000 columns is over its own limit of 65535. The product, 25000000
    // cells, is over the limit of 1000000.
    EXPECT_EQ(param.FromJson(entry), StatusJsonFormatError);
    // The refusal has to come before the table is filled: at a width of 5000, no more than 200
    // rows fit within 1000000 cells.
    EXPECT_LE(static_cast<size_t>(param.GetNumberTable().GetSize()) * 5000, 1000000u);
    EXPECT_TRUE(HasLine(ReportTexts(), "Error: attribute table is malformed, its array is larger than 65535 "
                                       "rows, 65535 columns or 1000000 cells."));

    // A table within the bound reads whole.
    Json::Value square(Json::arrayValue);
    Json::Value row(Json::arrayValue);
    // 1000 rows of 1000 cells make exactly 1000000, so the test also fixes that the limit itself
    // is still allowed.
    for (int i = 0; i < 1000; ++i)
        row.append(2.5);
    for (int i = 0; i < 1000; ++i)
        square.append(row);
    entry["value"] = square;
    // A new parameter, so nothing left from the refused table can influence this reading.
    Bim::BimGdlParam whole;
    EXPECT_EQ(whole.FromJson(entry), StatusOk);
    EXPECT_EQ(whole.GetDim1(), 1000u);
    EXPECT_EQ(whole.GetDim2(), 1000u);
}

TEST_F(ImportDocumentChecksTest, AnObjectWithoutWrittenParametersExportsAnEmptyListThatReadsBack) {
    Load();
    Bim::BimElementObject object;
    ASSERT_EQ(object.FromJson(ExportedElement(exported, "Objects", Id(fixture.object)), true), StatusOk);
    // Clears the list after a valid read, which leaves an object that is complete except for its
    // parameters.
    object.GetKindData().libraryPart.parameters.Clear();
    Json::Value written;
    object.ToJson(written);
    // The type matters here: a member that was never set would read as null, which does not equal
    // an empty array, and attributeList has to be an array to be read back.
    EXPECT_EQ(written["objectInfo"]["attributeList"], Json::Value(Json::arrayValue));
    Bim::BimElementObject again;
    // Reads the written form into a second object, so nothing kept in the first one can hide a
    // member missing from the JSON.
    EXPECT_EQ(again.FromJson(written, true), StatusOk);
}
