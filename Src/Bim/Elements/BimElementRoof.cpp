#include "Bim/Elements/BimElementRoof.hpp"
#include "Core/Units.hpp"

namespace Bim {

BimElementRoof::BimElementRoof(const API_Element& element) : BimElementKind(element.header) {
    CopyApiRoof(element);
}

void BimElementRoof::CopyApiRoof(const API_Element& element) {
    const API_RoofType& roof = element.roof;
    if (roof.roofClass != API_PlaneRoofID)
        return;
    const API_ShellBaseType& shell = roof.shellBase;
    data.StructureFromApi(shell.modelElemStructureType, shell.buildingMaterial, shell.composite);
    data.offsetZ = shell.level;
    data.thickness = shell.thickness;
    data.angle = roof.planeRoof.angle;
    data.baseLine[0] = roof.planeRoof.baseLineBegC;
    data.baseLine[1] = roof.planeRoof.baseLineEndC;
    data.topMat = shell.topMat;
    data.sideMat = shell.sidMat;
    data.botMat = shell.botMat;
    if (PolygonListFromMemo(element.header.guid, roof.planeRoof.poly, data.polygonList) == NoError)
        linked = true;
}

StatusCode BimElementRoof::ReadMembers(const MemberReader& members) {
    if (StatusCode status = members.Length(ElementKeys::OffsetZ, data.offsetZ))
        return status;
    if (StatusCode status = members.Extent(ElementKeys::Thickness, data.thickness))
        return status;
    if (StatusCode status = members.Angle(ElementKeys::Angle, data.angle))
        return status;
    if (StatusCode status = members.Polygons(data.polygonList))
        return status;
    if (StatusCode status = members.Line(ElementKeys::BaseLine, data.baseLine))
        return status;
    if (StatusCode status = data.ReadStructure(members))
        return status;
    return ReadShellSurfaces(members, data.topMat, data.sideMat, data.botMat);
}

void BimElementRoof::WriteMembers(Json::Value& placement) const {
    data.ToJson(placement);
    placement[ElementKeys::PolygonList] = PolygonsToJson(data.polygonList);
}

void BimRoofData::ToJson(Json::Value& placement) const {
    placement = Json::Value(Json::objectValue);
    WriteStructure(placement);
    placement[ElementKeys::Thickness] = thickness * MillimetresPerMetre;
    placement[ElementKeys::OffsetZ] = offsetZ * MillimetresPerMetre;
    placement[ElementKeys::Angle] = angle * DegreesPerRadian;
    Json::Value line(Json::arrayValue);
    line.append(Coord2ToJson(baseLine[0]));
    line.append(Coord2ToJson(baseLine[1]));
    placement[ElementKeys::BaseLine] = line;
    WriteShellSurfaces(placement, topMat, sideMat, botMat);
}

} // namespace Bim
