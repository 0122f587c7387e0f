// Attributes put straight into the simulated project, as a user would have
// made them, and read back from it.
#ifndef ATTRIBUTESEEDS_HPP
#define ATTRIBUTESEEDS_HPP

#include "SimAttributes.hpp"

#include <string>
#include <vector>

namespace TestSupport {

API_AttributeIndex SeedFill(const std::string& name, API_FillSubtype kind, double angle = 0.0,
                            double xFactor = 0.0, double yFactor = 0.0, std::vector<API_FillLine> lines = {});
API_FillLine HatchLine(double spacing, double direction, Int16 dashParts = 0);

API_AttributeIndex SeedLineType(const std::string& name, std::vector<API_LinetypeItem> dashes = {},
                                double period = 0.0);
API_AttributeIndex SeedLayer(const std::string& name, Int16 flags = 0, Int32 priority = 0);
// The project's own layer 1 (which every project has) named and flagged so.
void SeedFirstLayer(const std::string& name, Int16 flags = 0, Int32 priority = 0);
API_AttributeIndex SeedSurface(const std::string& name, Int16 fill = 0, API_RGBColor color = {0.0, 0.0, 0.0});
API_AttributeIndex SeedBuildingMaterial(const std::string& name, Int16 cutFill = 0, Int16 surface = 0,
                                        Int16 pen = 0);
API_CWallComponent Skin(API_AttributeIndex material, Int16 flags, double thickness);
API_AttributeIndex SeedComposite(const std::string& name, Int16 usage, std::vector<API_CWallComponent> skins,
                                 std::vector<API_CWallLineComponent> lines);

// The stored attribute; fails the test when there is none.
Sim::StoredAttribute& Stored(API_AttrTypeID type, API_AttributeIndex index);
// How many attributes of the type the project holds.
int AttributeCount(API_AttrTypeID type);

} // namespace TestSupport

#endif
