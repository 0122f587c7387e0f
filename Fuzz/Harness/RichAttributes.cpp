/*
 * Builds layered composites, hatch patterns and text parameters twice over: as JSON in a document
 * passed by reference, and as stored records in the simulated project. The JSON side assembles
 * small values in the local helpers and touches nothing but its argument. The simulated side
 * writes to the shared attribute store, so it has to run once the fixture project exists and
 * before an export that should carry its data. Both sides keep a composite's outer edges and inner
 * joints as separators, one more than its skins.
 */
#include "Harness/RichAttributes.hpp"

#include "SimAttributes.hpp"

#include <cstring>
#include <string>

namespace FuzzSupport {

namespace {

Json::Value Colour(int red, int green, int blue) {
    Json::Value colour(Json::objectValue);
    colour["Red"] = red;
    colour["Green"] = green;
    colour["Blue"] = blue;
    colour["Type"] = "NORMAL";
    return colour;
}

// A solid line carries neither "Period" nor "Dashes"; a dashed one has both.
Json::Value Separator(const char* name, bool dashed) {
    Json::Value line(Json::objectValue);
    line["Name"] = name;
    line["Type"] = dashed ? "DASHED" : "SOLID";
    if (dashed) {
        line["Period"] = 0.02;
        // Two dashes fill one period of 0.02: 0 to 0.008, a gap of 0.004, 0.012 to 0.016, and
        // another gap of 0.004. The fixture's dashed line type uses the same lengths, so keep the
        // two in step.
        for (double begin : {0.0, 0.012}) {
            Json::Value dash(Json::objectValue);
            dash["Begin"] = begin;
            dash["Length"] = begin == 0.0 ? 0.008 : 0.004;
            line["Dashes"].append(dash);
        }
    }
    Json::Value separator(Json::objectValue);
    separator["Type"] = "Separator";
    separator["Data"]["LineType"] = line;
    separator["Data"]["Color"] = Colour(20, 40, 60);
    return separator;
}

Json::Value Skin(const Json::Value& material, const char* function, double thickness) {
    Json::Value skin(Json::objectValue);
    skin["Type"] = "BuildingMaterial";
    skin["MaterialIndex"] = material;
    skin["Function"] = function;
    skin["Thickness"] = thickness;
    return skin;
}

// The angle is in degrees, unlike the radians of the simulated fill lines.
Json::Value Grid(double angle, double offset) {
    Json::Value grid(Json::objectValue);
    grid["Angle"] = angle;
    grid["Shift"] = 0.0;
    grid["Offset"] = offset;
    return grid;
}

} // namespace

void EnrichAttributes(Json::Value& sections) {
    const Json::Value& materials = sections["BuildingMaterials"];
    // Without any material the index falls back to 1, and with a single material both kinds of
    // skin share it.
    const Json::Value first = materials.size() > 0 ? materials[0]["index"] : Json::Value(1);
    const Json::Value second = materials.size() > 1 ? materials[1]["index"] : first;
    for (Json::Value& composite : sections["Composites"]) {
        Json::Value components(Json::arrayValue);
        components.append(Separator("Dashed edge", true));
        components.append(Skin(first, "Structure", 200));
        components.append(Separator("Solid line", false));
        components.append(Skin(second, "Insulation", 100));
        components.append(Separator("Fine dashes", true));
        components.append(Skin(first, "Membrane", 1));
        components.append(Separator("Solid line", false));
        // Replaces whatever components the composite had, while the patterns below are added to
        // those already there. A second call would therefore repeat the grids under the same ids.
        composite["Components"] = components;
        for (const char* usage : {"ForWall", "ForSlab", "ForRoof", "ForShell"})
            composite["AvailableTypes"][usage] = true;
    }
    // One grid, then two grids at right angles along the axes and on the
    // diagonals, in proportions from wide to narrow.
    const struct {
        double angle, offset, secondOffset; // no second: 0
    } grids[] = {
        {30, 100, 0},  {0, 100, 400},  {0, 100, 200},  {0, 400, 100},  {0, 200, 100},
        {0, 100, 100}, {45, 100, 200}, {45, 200, 100}, {45, 100, 100}, {135, 300, 100},
    };
    Json::Value& patterns = sections["Patterns"];
    int id = 100;
    for (const auto& g : grids) {
        Json::Value entry(Json::objectValue);
        entry["Id"] = id;
        // The increment comes after "Id" is set, so number and name agree: the first entry is 100
        // and "Grid 100", the last of the ten 109.
        entry["Name"] = "Grid " + std::to_string(id++);
        entry["HostOrientation"] = "ToView";
        entry["Target"] = "Drafting";
        entry["PatternFillGrids"].append(Grid(g.angle, g.offset));
        // The row {135, 300, 100} gives grids at 135 and 225 degrees, whereas {30, 100, 0} gets
        // one grid only.
        if (g.secondOffset > 0)
            entry["PatternFillGrids"].append(Grid(g.angle + 90, g.secondOffset));
        patterns.append(entry);
    }
}

void AddTextArrays(Json::Value& attributeList) {
    Json::Value single(Json::objectValue);
    single["id"] = "Manufacturer";
    single["value"] = "Oak & Ash";
    attributeList.append(single);
    Json::Value table(Json::objectValue);
    table["id"] = "labels";
    // Three shapes of "value" are covered: a plain string above, two rows of two texts here, and a
    // flat list of two below.
    table["value"].append(Json::Value(Json::arrayValue));
    table["value"][0].append("left");
    table["value"][0].append("right");
    table["value"].append(Json::Value(Json::arrayValue));
    table["value"][1].append("top");
    table["value"][1].append("bottom");
    attributeList.append(table);
    Json::Value row(Json::objectValue);
    row["id"] = "names";
    row["value"].append("one");
    row["value"].append("two");
    attributeList.append(row);
}

void EnrichFixtureAttributes() {
    Sim::Attributes& attributes = Sim::GetAttributes();
    Sim::StoredAttribute line;
    std::memset(&line.record, 0, sizeof(line.record));
    line.record.header.typeID = API_LinetypeID;
    line.record.linetype.type = APILine_SolidLine;
    line.name = GS::UniString("Fixture solid", CC_UTF8);
    const API_AttributeIndex solid = attributes.Add(line);
    // The same record is reused for the dashed type, so only what differs from the solid one is
    // set. The item count must match the two dash and gap pairs, which add up to the period.
    line.record.linetype.type = APILine_DashedLine;
    line.record.linetype.period = 0.02;
    line.record.linetype.nItems = 2;
    line.dashItems = {{0.008, 0.004}, {0.004, 0.004}};
    line.name = GS::UniString("Fixture dashes", CC_UTF8);
    const API_AttributeIndex dashes = attributes.Add(line);
    const API_AttributeIndex material = attributes.Count(API_BuildingMaterialID) > 0 ? 1 : 0;
    // The separators' pens, whose colours the sections carry.
    for (API_AttributeIndex pen = 1; pen <= 3; ++pen) {
        if (attributes.Find(API_PenID, pen) == nullptr)
            attributes.SetPen(pen, 0.1 * pen, 0.2 * pen, 0.3 * pen);
    }
    for (API_AttributeIndex i = 1; i <= attributes.Count(API_CompWallID); ++i) {
        Sim::StoredAttribute* composite = attributes.Find(API_CompWallID, i);
        if (composite == nullptr)
            continue;
        composite->skins = {{material, 1, APICWallComp_Core, 0.2},
                            {material, 1, 0, 0.1},
                            {material, 1, APICWallComp_Core, 0.0005}};
        // Four lines enclose three skins. Their line types were added first because the composites
        // refer to them by index, and their pens are the 1 to 3 ensured above.
        composite->lines = {{dashes, 1}, {solid, 2}, {dashes, 3}, {solid, 1}};
        composite->record.compWall.nComps = 3;
        // The sum of the skins, 0.2 + 0.1 + 0.0005, written by hand: change it together with any
        // thickness, and the component count with the number of skins.
        composite->record.compWall.totalThick = 0.3005;
    }
    if (Sim::StoredAttribute* fill = attributes.Find(API_FilltypeID, 1)) {
        fill->record.filltype.subType = APIFill_Vector;
        fill->record.filltype.hotLines = 2;
        fill->record.filltype.hXSpac = 1.0;
        fill->record.filltype.hYSpac = 1.0;
        API_FillLine along = {}, across = {};
        along.lFreq = 0.1;
        across.lFreq = 0.25;
        // A right angle in radians, so the second hatch line crosses the first, whose direction
        // stays zero.
        across.lDir = 1.5707963267948966;
        fill->fillLines = {along, across};
    }
}

} // namespace FuzzSupport
