/*
 * Builds a table from index to name for each of five attribute sections, then walks a copy of the
 * JSON and swaps references through those tables. The tables are read from the caller's input,
 * which stays unchanged, so they don't depend on the "Id" and "index" members that the copy loses.
 * Attributes are handled first, then the elements of the three change groups, and reals are
 * rounded at the end.
 */
#include "AttributesByName.hpp"

#include <cmath>

namespace TestSupport {

namespace {

using Names = std::map<int, std::string>;

// A missing section reads as null and gives an empty table. When two entries share an index, the
// later name wins.
Names NamesOf(const Json::Value& section, const char* indexKey, const char* nameKey) {
    Names names;
    for (const Json::Value& entry : section)
        names[entry[indexKey].asInt()] = entry[nameKey].asString();
    return names;
}

// The name of an index, or the index as text ("-1" for none).
Json::Value NameOf(const Names& names, const Json::Value& index) {
    // Null and text pass through unchanged, so a reference that is already a name stays one.
    if (!index.isNumeric())
        return index;
    // An index that the section doesn't list stays visible as text: 7 becomes "7", so it still
    // differs from another dangling index.
    auto found = names.find(index.asInt());
    return found == names.end() ? Json::Value(std::to_string(index.asInt())) : Json::Value(found->second);
}

// Works in place and descends through objects and arrays, so one call on the root reaches every
// nested real.
void RoundReals(Json::Value& value) {
    // isDouble also holds for integers, so the isIntegral test is what keeps them from being
    // turned into reals. A value of 0.12345678 becomes 0.123457.
    if (value.isDouble() && !value.isIntegral()) {
        value = std::round(value.asDouble() * 1e6) / 1e6;
    } else if (value.isObject()) {
        for (const std::string& key : value.getMemberNames())
            RoundReals(value[key]);
    } else if (value.isArray()) {
        for (Json::Value& item : value)
            RoundReals(item);
    }
}

struct SectionNames {
    Names fills, surfaces, materials, composites, layers;

    // The keys differ by section: patterns are numbered by "Id", and layers keep their name under
    // a lower-case "name".
    explicit SectionNames(const Json::Value& attributes)
        : fills(NamesOf(attributes["Patterns"], "Id", "Name")),
          surfaces(NamesOf(attributes["Surfaces"], "index", "Name")),
          materials(NamesOf(attributes["BuildingMaterials"], "index", "Name")),
          composites(NamesOf(attributes["Composites"], "index", "Name")),
          layers(NamesOf(attributes["Layers"], "index", "name")) {}

    // Any text other than the first four sections gets the layer table, so callers must pass an
    // exact section name.
    const Names& Of(const std::string& section) const {
        if (section == "Patterns")
            return fills;
        if (section == "Surfaces")
            return surfaces;
        if (section == "BuildingMaterials")
            return materials;
        return section == "Composites" ? composites : layers;
    }
};

// Every number of a parameter value (a scalar or rows of values) by name.
Json::Value ValueByName(const Names& names, const Json::Value& value) {
    if (!value.isArray())
        return NameOf(names, value);
    // The nesting is kept: rows [[3], [4]] become [["Oak"], ["Pine"]] when 3 and 4 carry those
    // names.
    Json::Value result(Json::arrayValue);
    for (const Json::Value& item : value)
        result.append(ValueByName(names, item));
    return result;
}

// Changes the element in place. Looking up "placementInfo" or "objectInfo" adds a null member when
// the element has none.
void ElementByName(const SectionNames& names, const std::map<std::string, std::string>& parameters,
                   Json::Value& element) {
    static const struct {
        const char* key;
        const char* section;
    } references[] = {{"layerIndex", "Layers"},
                      {"compositeIndex", "Composites"},
                      {"buildingMaterialIndex", "BuildingMaterials"},
                      {"refMat", "Surfaces"},
                      {"oppMat", "Surfaces"},
                      {"sideMat", "Surfaces"},
                      {"topMat", "Surfaces"},
                      {"botMat", "Surfaces"}};
    Json::Value& placement = element["placementInfo"];
    for (const auto& reference : references) {
        // The isMember test keeps absent references absent; indexing without it would add a null
        // member.
        if (placement.isMember(reference.key))
            placement[reference.key] = NameOf(names.Of(reference.section), placement[reference.key]);
    }
    for (Json::Value& parameter : element["objectInfo"]["attributeList"]) {
        // A parameter that isn't in the map keeps its numbers, since nothing in the value itself
        // tells an index from a quantity.
        auto found = parameters.find(parameter["id"].asString());
        if (found != parameters.end())
            parameter["value"] = ValueByName(names.Of(found->second), parameter["value"]);
    }
}

} // namespace

Json::Value AttributesByName(const Json::Value& attributes) {
    const SectionNames names(attributes);
    Json::Value result = attributes;
    for (Json::Value& fill : result["Patterns"])
        fill.removeMember("Id");
    for (Json::Value& surface : result["Surfaces"]) {
        surface.removeMember("index");
        surface["SurfacePatternID"] = NameOf(names.fills, surface["SurfacePatternID"]);
    }
    for (Json::Value& material : result["BuildingMaterials"]) {
        material.removeMember("index");
        material["CutPatternID"] = NameOf(names.fills, material["CutPatternID"]);
        material["SurfaceIndex"] = NameOf(names.surfaces, material["SurfaceIndex"]);
    }
    for (Json::Value& composite : result["Composites"]) {
        composite.removeMember("index");
        // Components without a "MaterialIndex" are left as they are.
        for (Json::Value& component : composite["Components"]) {
            if (component.isMember("MaterialIndex"))
                component["MaterialIndex"] = NameOf(names.materials, component["MaterialIndex"]);
        }
    }
    for (Json::Value& layer : result["Layers"]) {
        layer.removeMember("index");
        layer.removeMember("archicadId");
    }
    RoundReals(result);
    return result;
}

Json::Value DocumentByName(const Json::Value& document,
                           const std::map<std::string, std::string>& parameters) {
    // Taken from the input document, because the converted attributes no longer hold the indexes
    // that the elements refer to.
    const SectionNames names(document["Attributes"]);
    Json::Value result = document;
    result.removeMember("timestamp");
    result["Attributes"] = AttributesByName(document["Attributes"]);
    for (const char* group : {"ElementsToCreate", "ElementsToModify", "ElementsToDelete"}) {
        // A group that is absent has no member names, so its loop does nothing.
        for (const std::string& kind : result[group].getMemberNames()) {
            for (Json::Value& element : result[group][kind])
                ElementByName(names, parameters, element);
        }
    }
    // AttributesByName has rounded only its own section; this pass reaches the elements and the
    // rest of the document.
    RoundReals(result);
    return result;
}

} // namespace TestSupport
