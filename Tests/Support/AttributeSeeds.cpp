/*
 * Fills the simulated host's attribute tables with known entries and looks them up again. Most
 * seeders start from a zeroed record, set the fields a test cares about, and add it to the host,
 * which answers with its index. Those indices feed later seeders: fills and surfaces go into
 * building materials, and building materials into the skins of composites, so seed in that order.
 */
#include "AttributeSeeds.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace TestSupport {

namespace {

Sim::StoredAttribute Blank(API_AttrTypeID type, const std::string& name) {
    Sim::StoredAttribute attribute;
    // Only the plain record is zeroed; the name, id and vectors beside it are C++ objects that a
    // memset would corrupt.
    std::memset(&attribute.record, 0, sizeof(attribute.record));
    attribute.record.header.typeID = type;
    attribute.name = GS::UniString(name.c_str(), CC_UTF8);
    return attribute;
}

API_AttributeIndex Added(Sim::StoredAttribute attribute) {
    API_AttributeIndex index = Sim::GetAttributes().Add(std::move(attribute));
    // A failed expectation does not stop the test, so the caller still receives the 0.
    EXPECT_NE(index, 0) << "the seed's name is taken";
    return index;
}

} // namespace

API_AttributeIndex SeedFill(const std::string& name, API_FillSubtype kind, double angle, double xFactor,
                            double yFactor, std::vector<API_FillLine> lines) {
    Sim::StoredAttribute fill = Blank(API_FilltypeID, name);
    fill.record.filltype.subType = kind;
    fill.record.filltype.hAngle = angle;
    fill.record.filltype.hXSpac = xFactor;
    fill.record.filltype.hYSpac = yFactor;
    // The count is read before the move below, which hands the lines over to the attribute.
    fill.record.filltype.hotLines = static_cast<Int32>(lines.size());
    fill.fillLines = std::move(lines);
    return Added(std::move(fill));
}

API_FillLine HatchLine(double spacing, double direction, Int16 dashParts) {
    API_FillLine line = {};
    line.lFreq = spacing;
    line.lDir = direction;
    line.lPartNumb = dashParts;
    return line;
}

API_AttributeIndex SeedLineType(const std::string& name, std::vector<API_LinetypeItem> dashes,
                                double period) {
    Sim::StoredAttribute line = Blank(API_LinetypeID, name);
    // Solid needs both no dashes and a zero period: no dashes with a period of 5.0 gives a dashed
    // type with zero items.
    line.record.linetype.type = dashes.empty() && period == 0.0 ? APILine_SolidLine : APILine_DashedLine;
    line.record.linetype.period = period;
    line.record.linetype.nItems = static_cast<Int16>(dashes.size());
    line.dashItems = std::move(dashes);
    return Added(std::move(line));
}

API_AttributeIndex SeedLayer(const std::string& name, Int16 flags, Int32 priority) {
    Sim::StoredAttribute layer = Blank(API_LayerID, name);
    layer.record.header.flags = flags;
    layer.record.layer.conClassId = priority;
    return Added(std::move(layer));
}

// Changes layer 1 in place instead of adding one, so that layer must already exist; if it does
// not, the lookup throws after the rename has been reported as failed.
void SeedFirstLayer(const std::string& name, Int16 flags, Int32 priority) {
    EXPECT_TRUE(Sim::GetAttributes().Rename(API_LayerID, 1, GS::UniString(name.c_str(), CC_UTF8)));
    Sim::StoredAttribute& layer = Stored(API_LayerID, 1);
    layer.record.header.flags = flags;
    layer.record.layer.conClassId = priority;
}

API_AttributeIndex SeedSurface(const std::string& name, Int16 fill, API_RGBColor color) {
    Sim::StoredAttribute surface = Blank(API_MaterialID, name);
    surface.record.material.ifill = fill;
    surface.record.material.surfaceRGB = color;
    // Fixed non-zero values, distinguishable from the zeroes of a blank record.
    surface.record.material.ambientPc = 10;
    surface.record.material.shine = 42;
    return Added(std::move(surface));
}

API_AttributeIndex SeedBuildingMaterial(const std::string& name, Int16 cutFill, Int16 surface, Int16 pen) {
    Sim::StoredAttribute material = Blank(API_BuildingMaterialID, name);
    material.record.buildingMaterial.cutFill = cutFill;
    material.record.buildingMaterial.cutSurface = surface;
    material.record.buildingMaterial.cutFillPen = pen;
    material.record.buildingMaterial.cutFillBackgroundPen = pen;
    material.record.buildingMaterial.connPriority = 7;
    material.record.buildingMaterial.density = 1800.0;
    material.id = GS::UniString("ID-", CC_UTF8);
    return Added(std::move(material));
}

API_CWallComponent Skin(API_AttributeIndex material, Int16 flags, double thickness) {
    API_CWallComponent skin = {};
    skin.buildingMaterial = material;
    skin.flagBits = flags;
    skin.fillThick = thickness;
    skin.framePen = 1;
    return skin;
}

API_AttributeIndex SeedComposite(const std::string& name, Int16 usage, std::vector<API_CWallComponent> skins,
                                 std::vector<API_CWallLineComponent> lines) {
    Sim::StoredAttribute composite = Blank(API_CompWallID, name);
    composite.record.header.flags = usage;
    composite.record.compWall.nComps = static_cast<Int16>(skins.size());
    // The sum starts from the blank record's zero and must finish before the skins are moved away;
    // skins of 0.1 and 0.2 total 0.3.
    for (const API_CWallComponent& skin : skins)
        composite.record.compWall.totalThick += skin.fillThick;
    composite.skins = std::move(skins);
    composite.lines = std::move(lines);
    return Added(std::move(composite));
}

Sim::StoredAttribute& Stored(API_AttrTypeID type, API_AttributeIndex index) {
    Sim::StoredAttribute* attribute = Sim::GetAttributes().Find(type, index);
    // A reference cannot stand for a missing attribute, so the failure is recorded with type and
    // index, and the throw keeps the caller from going on.
    if (attribute == nullptr) {
        ADD_FAILURE() << "no attribute of type " << type << " at " << index;
        throw std::runtime_error("missing attribute");
    }
    return *attribute;
}

int AttributeCount(API_AttrTypeID type) {
    int count = 0;
    // Indices start at 1 and may have gaps, so empty slots are skipped: a table whose count is 5
    // with two slots empty yields 3.
    for (API_AttributeIndex i = 1; i <= Sim::GetAttributes().Count(type); ++i)
        count += Sim::GetAttributes().Find(type, i) != nullptr ? 1 : 0;
    return count;
}

} // namespace TestSupport
