// Member names of the element JSON, written once for every kind.
#ifndef ELEMENTKEYS_HPP
#define ELEMENTKEYS_HPP

namespace Bim {
namespace ElementKeys {

constexpr const char* Type = "type";
constexpr const char* BimId = "bimId";
constexpr const char* MetaInfo = "metaInfo";
constexpr const char* PlacementInfo = "placementInfo";
constexpr const char* ObjectInfo = "objectInfo";
constexpr const char* LevelId = "levelId";
constexpr const char* LayerIndex = "layerIndex";
constexpr const char* PolygonList = "polygonList";

constexpr const char* StructureType = "structureType";
constexpr const char* BuildingMaterialIndex = "buildingMaterialIndex";
constexpr const char* CompositeIndex = "compositeIndex";
constexpr const char* BuildingMaterial = "BuildingMaterial";
constexpr const char* Composite = "Composite";
constexpr const char* Unknown = "Unknown";

constexpr const char* Flipped = "flipped";
constexpr const char* RefLineLoc = "refLineLoc";
constexpr const char* Height = "height";
constexpr const char* OffsetZ = "offsetZ";
constexpr const char* Thickness = "thickness";
constexpr const char* RefOffset = "refOffset";
constexpr const char* RefLine = "refLine";
constexpr const char* RefMat = "refMat";
constexpr const char* OppMat = "oppMat";
constexpr const char* SideMat = "sideMat";
constexpr const char* TopMat = "topMat";
constexpr const char* BotMat = "botMat";
constexpr const char* Angle = "angle";
constexpr const char* BaseLine = "baseLine";

constexpr const char* HostId = "hostId";
constexpr const char* HostLocation = "hostLocation";
constexpr const char* SillHeight = "sillHeight";
constexpr const char* Width = "width";
constexpr const char* RevealDepth = "revealDepth";
constexpr const char* HandFlipped = "handFlipped";
constexpr const char* FaceFlipped = "faceFlipped";
constexpr const char* RotationZ = "rotationZ";
constexpr const char* Location = "location";
constexpr const char* Reflected = "reflected";

constexpr const char* Name = "name";
constexpr const char* Parent = "parent";
constexpr const char* DownloadUrl = "downloadUrl";
constexpr const char* DownloadDependencies = "downloadDependencies";
constexpr const char* ArchicadId = "archicadId";
constexpr const char* AttributeList = "attributeList";

} // namespace ElementKeys
} // namespace Bim

#endif
