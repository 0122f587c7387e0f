// Member names of the "Attributes" object and of its colour objects.
#ifndef ATTRIBUTEKEYS_HPP
#define ATTRIBUTEKEYS_HPP

namespace AttributeKeys {

constexpr const char* Patterns = "Patterns";
constexpr const char* Surfaces = "Surfaces";
constexpr const char* BuildingMaterials = "BuildingMaterials";
constexpr const char* Composites = "Composites";
constexpr const char* Layers = "Layers";

constexpr const char* CutPatternID = "CutPatternID";
constexpr const char* SurfacePatternID = "SurfacePatternID";

constexpr const char* Red = "Red";
constexpr const char* Green = "Green";
constexpr const char* Blue = "Blue";
// In a composite's component the value under this key is BuildingMaterial or Separator.
constexpr const char* Type = "Type";
constexpr const char* Normal = "NORMAL";
constexpr const char* Transparent = "TRANSPARENT";
constexpr const char* WindowBackground = "WINDOWBACKGROUND";

constexpr const char* Name = "Name";
// Lower case, unlike its neighbours. JSON member names are case-sensitive, so export and import
// meet on this exact spelling.
constexpr const char* Index = "index";
// LineType and Color are both read from the data object of a composite's separator.
constexpr const char* LineType = "LineType";
constexpr const char* Color = "Color";

} // namespace AttributeKeys

#endif
