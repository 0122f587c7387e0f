#include "Bim/Elements/BimElementSlab.hpp"
#include "Core/Units.hpp"

namespace Bim {

BimElementSlab::BimElementSlab(const API_Element& element) : BimElementKind(element.header) {
    CopyApiSlab(element);
}

void BimElementSlab::CopyApiSlab(const API_Element& element) {
    const API_SlabType& slab = element.slab;
    data.StructureFromApi(slab.modelElemStructureType, slab.buildingMaterial, slab.composite);
    data.thickness = slab.thickness;
    data.level = slab.level;
    data.levelOffset = slab.offsetFromTop;
    data.topMat = slab.topMat;
    data.sideMat = slab.sideMat;
    data.botMat = slab.botMat;
    if (PolygonListFromMemo(element.header.guid, slab.poly, data.polygonList) == NoError)
        linked = true;
}

StatusCode BimElementSlab::ReadMembers(const MemberReader& members) {
    data.levelOffset = 0.0;
    if (StatusCode status = members.Length(ElementKeys::OffsetZ, data.level))
        return status;
    if (StatusCode status = members.Extent(ElementKeys::Thickness, data.thickness))
        return status;
    if (StatusCode status = members.Polygons(data.polygonList))
        return status;
    if (StatusCode status = data.ReadStructure(members))
        return status;
    return ReadShellSurfaces(members, data.topMat, data.sideMat, data.botMat);
}

void BimElementSlab::WriteMembers(Json::Value& placement) const {
    data.ToJson(placement);
    placement[ElementKeys::PolygonList] = PolygonsToJson(data.polygonList);
}

void BimSlabData::ToJson(Json::Value& placement) const {
    placement = Json::Value(Json::objectValue);
    WriteStructure(placement);
    placement[ElementKeys::Thickness] = thickness * MillimetresPerMetre;
    placement[ElementKeys::OffsetZ] = (level + levelOffset) * MillimetresPerMetre;
    WriteShellSurfaces(placement, topMat, sideMat, botMat);
}

} // namespace Bim
