#include "Harness/RichAttributes.hpp"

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

Json::Value Separator(const char* name, bool dashed) {
    Json::Value line(Json::objectValue);
    line["Name"] = name;
    line["Type"] = dashed ? "DASHED" : "SOLID";
    if (dashed) {
        line["Period"] = 0.02;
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
        entry["Name"] = "Grid " + std::to_string(id++);
        entry["HostOrientation"] = "ToView";
        entry["Target"] = "Drafting";
        entry["PatternFillGrids"].append(Grid(g.angle, g.offset));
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

} // namespace FuzzSupport
