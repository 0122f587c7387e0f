// The fixture's own documents made richer, as the web platform may send them
// back: composites of several skins between separator lines, some of them
// dashed; fills of one and of two grids, in every proportion and direction
// that picks its own bitmap; GDL text arrays. Seeds start from these, so that
// every reader of the attribute sections and of the parameter lists is
// reached from the first input on.
#ifndef RICHATTRIBUTES_HPP
#define RICHATTRIBUTES_HPP

#include <json/json.h>

namespace FuzzSupport {

// `sections` holds "Composites", "BuildingMaterials" and "Patterns" (a
// project document's "Attributes", or a composite request itself).
void EnrichAttributes(Json::Value& sections);
// Appends text parameters, single and arrays, to an "attributeList".
void AddTextArrays(Json::Value& attributeList);
// The same in the simulated project, so that the writers of the sections
// meet them too: a dashed line type between every composite's skins (three
// of them), and the fixture's first fill of two hatch lines.
void EnrichFixtureAttributes();

} // namespace FuzzSupport

#endif
