// Member names of the element JSON, written once for every kind.
#ifndef ELEMENTKEYS_HPP
#define ELEMENTKEYS_HPP

#include <json/json.h>

namespace Bim {
namespace ElementKeys {

// These spellings are part of the exchanged JSON, so changing one breaks reading of documents
// written before. As inline constants they are one object across the whole program, and as static
// strings JsonCpp can use them as keys without copying the text.
inline const Json::StaticString Type("type");
inline const Json::StaticString BimId("bimId");
inline const Json::StaticString MetaInfo("metaInfo");
inline const Json::StaticString PlacementInfo("placementInfo");
inline const Json::StaticString ObjectInfo("objectInfo");
inline const Json::StaticString LevelId("levelId");
inline const Json::StaticString LayerIndex("layerIndex");
inline const Json::StaticString PolygonList("polygonList");

// The value under this key decides which of the next two indexes counts; the other is written as
// -1.
inline const Json::StaticString StructureType("structureType");
inline const Json::StaticString BuildingMaterialIndex("buildingMaterialIndex");
inline const Json::StaticString CompositeIndex("compositeIndex");
// These three are values, not keys, hence plain text. The first two are compared without regard to
// case when read.
constexpr const char* BuildingMaterial = "BuildingMaterial";
constexpr const char* Composite = "Composite";
// Written for a structure that is neither of the two above; ReadStructure does not recognise it.
constexpr const char* Unknown = "Unknown";

inline const Json::StaticString Flipped("flipped");
inline const Json::StaticString RefLineLoc("refLineLoc");
inline const Json::StaticString Height("height");
// Shared by several kinds and given in millimetres. For a slab it is the level and the offset
// added together.
inline const Json::StaticString OffsetZ("offsetZ");
inline const Json::StaticString Thickness("thickness");
inline const Json::StaticString RefOffset("refOffset");
inline const Json::StaticString RefLine("refLine");
inline const Json::StaticString RefMat("refMat");
inline const Json::StaticString OppMat("oppMat");
// Used by walls and by the top, side and bottom surfaces of shells alike.
inline const Json::StaticString SideMat("sideMat");
inline const Json::StaticString TopMat("topMat");
inline const Json::StaticString BotMat("botMat");
inline const Json::StaticString Angle("angle");
inline const Json::StaticString BaseLine("baseLine");

inline const Json::StaticString HostId("hostId");
inline const Json::StaticString HostLocation("hostLocation");
inline const Json::StaticString SillHeight("sillHeight");
inline const Json::StaticString Width("width");
inline const Json::StaticString RevealDepth("revealDepth");
inline const Json::StaticString HandFlipped("handFlipped");
inline const Json::StaticString FaceFlipped("faceFlipped");
inline const Json::StaticString RotationZ("rotationZ");
inline const Json::StaticString Location("location");
inline const Json::StaticString Reflected("reflected");

inline const Json::StaticString Name("name");
inline const Json::StaticString Parent("parent");
// Read from requests, but exported as an empty text, with an empty array for the dependencies.
inline const Json::StaticString DownloadUrl("downloadUrl");
inline const Json::StaticString DownloadDependencies("downloadDependencies");
// May be missing or null in a request, which leaves the part's id unset.
inline const Json::StaticString ArchicadId("archicadId");
inline const Json::StaticString AttributeList("attributeList");

} // namespace ElementKeys
} // namespace Bim

#endif
