// The "BuildingMaterials" section: the used building materials with their
// texts, cut fill, pens, surface and physical values; received ones created
// (or the existing one of the same name reused) with their references mapped.
#ifndef BUILDINGMATERIALSECTION_HPP
#define BUILDINGMATERIALSECTION_HPP

#include "Bim/Attributes/AttributeSection.hpp"

class BuildingMaterialSection {
public:
    static StatusCode GetBuildingMaterialsJSON(AttributeHandler& handler, Json::Value& buildingMaterials);
    static StatusCode ImportBuildingMaterials(AttributeHandler& handler, const Json::Value& section);
    static StatusCode ImportBuildingMaterial(AttributeHandler& handler, const Json::Value& entry);
};

#endif
