/*
 * Joins the import and export functions of five attribute kinds into one table that callers can
 * use without knowing the kinds. Each row is a SectionRow that keeps two function pointers and
 * calls them from the virtual Import and Write. The sections do not share one signature, so two
 * small templates adapt those that need no composite flag or no set of empty fills.
 * AttributeSectionTable builds the rows and the table on its first call and hands out the same
 * table afterwards.
 */
#include "Bim/Attributes/AttributeSection.hpp"
#include "Bim/Attributes/BuildingMaterialSection.hpp"
#include "Bim/Attributes/CompositeSection.hpp"
#include "Bim/Attributes/FillSection.hpp"
#include "Bim/Attributes/LayerSection.hpp"
#include "Bim/Attributes/SurfaceSection.hpp"

namespace {

// A section of the table: its import and its writer.
class SectionRow : public AttributeSection {
public:
    using ImportFunction = StatusCode (*)(AttributeHandler&, const Json::Value&, bool);
    using WriteFunction = StatusCode (*)(AttributeHandler&, Json::Value&, AttributeIndexSet&);

    SectionRow(ImportFunction import, WriteFunction write) : import(import), write(write) {}
    StatusCode Import(AttributeHandler& handler, const Json::Value& section, bool modifyComposites) override {
        return import(handler, section, modifyComposites);
    }
    StatusCode Write(AttributeHandler& handler, Json::Value& entries,
                     AttributeIndexSet& emptyFills) override {
        return write(handler, entries, emptyFills);
    }

private:
    ImportFunction import;
    WriteFunction write;
};

// Only composites look at the flag and only fills put indexes into emptyFills.
template <StatusCode (*ImportAll)(AttributeHandler&, const Json::Value&)>
StatusCode WithoutFlag(AttributeHandler& handler, const Json::Value& section, bool) {
    return ImportAll(handler, section);
}

// The wrapped function is a template argument, so each instantiation is a plain function that fits
// WriteFunction; a capturing lambda would not convert to that pointer type.
template <StatusCode (*WriteAll)(AttributeHandler&, Json::Value&)>
StatusCode WithoutEmptyFills(AttributeHandler& handler, Json::Value& entries, AttributeIndexSet&) {
    return WriteAll(handler, entries);
}

} // namespace

const AttributeSectionSet& AttributeSectionTable() {
    static SectionRow fills(WithoutFlag<FillSection::ImportPatterns>, FillSection::GetFillsJSON);
    static SectionRow surfaces(WithoutFlag<SurfaceSection::ImportSurfaces>,
                               WithoutEmptyFills<SurfaceSection::GetSurfacesJSON>);
    static SectionRow buildingMaterials(WithoutFlag<BuildingMaterialSection::ImportBuildingMaterials>,
                                        WithoutEmptyFills<BuildingMaterialSection::GetBuildingMaterialsJSON>);
    static SectionRow composites(CompositeSection::ImportComposites,
                                 WithoutEmptyFills<CompositeSection::GetCompositesJSON>);
    static SectionRow layers(WithoutFlag<LayerSection::ImportLayers>,
                             WithoutEmptyFills<LayerSection::GetLayersJSON>);
    // The rows are static because the table gets their addresses and outlives the call. They stand
    // before the table, so they are constructed by the time the lambda, which runs once, takes
    // those addresses.
    static const AttributeSectionSet table = [] {
        AttributeSectionSet set;
        set.Set(AttributeKind::Fill, &fills);
        set.Set(AttributeKind::Surface, &surfaces);
        set.Set(AttributeKind::BuildingMaterial, &buildingMaterials);
        set.Set(AttributeKind::Composite, &composites);
        set.Set(AttributeKind::Layer, &layers);
        return set;
    }();
    return table;
}
