/*
 * Builds the section table once, on the first call, and returns the same one afterwards. The table
 * holds bare pointers, so the five sections are static as well and outlive the call.
 */
#include "Bim/Attributes/AttributeSection.hpp"
#include "Bim/Attributes/BuildingMaterialSection.hpp"
#include "Bim/Attributes/CompositeSection.hpp"
#include "Bim/Attributes/FillSection.hpp"
#include "Bim/Attributes/LayerSection.hpp"
#include "Bim/Attributes/SurfaceSection.hpp"

const AttributeSectionSet& AttributeSectionTable() {
    static FillSection fills;
    static SurfaceSection surfaces;
    static BuildingMaterialSection buildingMaterials;
    static CompositeSection composites;
    static LayerSection layers;
    static const AttributeSectionSet table = [] {
        AttributeSectionSet set;
        // A kind without a row here would make Get return null.
        set.Set(AttributeKind::Fill, &fills);
        set.Set(AttributeKind::Surface, &surfaces);
        set.Set(AttributeKind::BuildingMaterial, &buildingMaterials);
        set.Set(AttributeKind::Composite, &composites);
        set.Set(AttributeKind::Layer, &layers);
        return set;
    }();
    return table;
}
