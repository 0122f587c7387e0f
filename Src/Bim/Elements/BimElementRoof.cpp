/*
 * Converts single-plane roofs between the host record, the element's data and JSON. Slope is held
 * in radians and lengths in metres, and both are scaled for JSON. The outline is handled apart
 * from the other members: it comes from the element's memo and is written by the element, not by
 * its data.
 */
#include "Bim/Elements/BimElementRoof.hpp"
#include "Core/Units.hpp"

namespace Bim {

// The base constructor has read the head, Bim id and meta information by the time the roof's own
// values are copied.
BimElementRoof::BimElementRoof(const API_Element& element) : BimElementKind(element.header) {
    CopyApiRoof(element);
}

void BimElementRoof::CopyApiRoof(const API_Element& element) {
    const API_RoofType& roof = element.roof;
    // Roofs of another class have no single slope and base line to copy. They keep the default
    // data and stay unlinked.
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
    // The roof record does not contain the outline's coordinates, so they are fetched by guid.
    // Without an outline the roof is not marked as linked, though its other values are set.
    if (PolygonListFromMemo(element.header.guid, roof.planeRoof.poly, data.polygonList) == NoError)
        linked = true;
}

StatusCode BimElementRoof::ReadMembers(const Json::Value& placement, bool required) {
    if (StatusCode status = GetJsonLength(placement, ElementKeys::OffsetZ, data.offsetZ, required))
        return status;
    if (StatusCode status = GetJsonLength(placement, ElementKeys::Thickness, data.thickness, required))
        return status;
    if (StatusCode status = GetJsonAngle(placement, ElementKeys::Angle, data.angle, required))
        return status;
    if (StatusCode status = GetJsonPolygonList(placement, data.polygonList, required))
        return status;
    const Json::Value& baseLine = placement[ElementKeys::BaseLine];
    // The base line is exactly two points, beginning then end. Each is reset to the origin before
    // reading, so no coordinate of an earlier line remains.
    for (Json::ArrayIndex i = 0; i < 2; ++i) {
        data.baseLine[i] = {0.0, 0.0};
        if (StatusCode status = GetJsonCoordAt(baseLine, i, data.baseLine[i], required))
            return status;
    }
    if (StatusCode status = data.ReadStructure(placement, required))
        return status;
    // Gives no status, so the surfaces cannot make the reading of a roof fail.
    ReadShellSurfaces(placement, data.topMat, data.sideMat, data.botMat);
    return StatusOk;
}

void BimElementRoof::WriteMembers(Json::Value& placement) const {
    // Must come first, because it replaces placement with a new object and would drop a polygon
    // list added earlier.
    data.ToJson(placement);
    placement[ElementKeys::PolygonList] = PolygonsToJson(data.polygonList);
}

void BimRoofData::ToJson(Json::Value& placement) const {
    placement = Json::Value(Json::objectValue);
    WriteStructure(placement);
    placement[ElementKeys::Thickness] = thickness * MillimetresPerMetre;
    placement[ElementKeys::OffsetZ] = offsetZ * MillimetresPerMetre;
    // Radians become degrees: a slope of pi/6 is written as 30.
    placement[ElementKeys::Angle] = angle * DegreesPerRadian;
    // The order of the two points matters, as ReadMembers takes them back by position.
    Json::Value line(Json::arrayValue);
    line.append(Coord2ToJson(baseLine[0]));
    line.append(Coord2ToJson(baseLine[1]));
    placement[ElementKeys::BaseLine] = line;
    WriteShellSurfaces(placement, topMat, sideMat, botMat);
}

} // namespace Bim
