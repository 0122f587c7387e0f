/*
 * Moves slab data between host records, JSON and the stored members. A host slab is copied field
 * by field, while a JSON slab is read in a fixed sequence that stops at the first failure. Export
 * turns stored metres into millimetres.
 */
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
    // The outline is fetched separately by GUID. If that fails, linked is not set, although the
    // fields above are already filled.
    if (PolygonListFromMemo(element.header.guid, slab.poly, data.polygonList) == NoError)
        linked = true;
}

StatusCode BimElementSlab::ReadMembers(const Json::Value& placement, bool required) {
    // The JSON height already includes the offset. An old offset left here would be added a second
    // time on the next export.
    data.levelOffset = 0.0;
    if (StatusCode status = GetJsonLength(placement, ElementKeys::OffsetZ, data.level, required))
        return status;
    if (StatusCode status = GetJsonLength(placement, ElementKeys::Thickness, data.thickness, required))
        return status;
    if (StatusCode status = GetJsonPolygonList(placement, data.polygonList, required))
        return status;
    if (StatusCode status = data.ReadStructure(placement, required))
        return status;
    ReadShellSurfaces(placement, data.topMat, data.sideMat, data.botMat);
    return StatusOk;
}

void BimElementSlab::WriteMembers(Json::Value& placement) const {
    data.ToJson(placement);
    // Has to follow ToJson, which replaces placement with a new object and would drop a list set
    // earlier.
    placement[ElementKeys::PolygonList] = PolygonsToJson(data.polygonList);
}

void BimSlabData::ToJson(Json::Value& placement) const {
    placement = Json::Value(Json::objectValue);
    WriteStructure(placement);
    placement[ElementKeys::Thickness] = thickness * MillimetresPerMetre;
    // A level of 3.0 with an offset of 0.2 is written as 3200.
    placement[ElementKeys::OffsetZ] = (level + levelOffset) * MillimetresPerMetre;
    WriteShellSurfaces(placement, topMat, sideMat, botMat);
}

} // namespace Bim
