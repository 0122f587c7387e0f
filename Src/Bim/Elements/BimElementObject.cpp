#include "Bim/Elements/BimElementObject.hpp"
#include "Bim/Elements/GdlParamLookup.hpp"
#include "Bim/Values/BimPolygon.hpp"
#include "Core/Units.hpp"

namespace Bim {

void BimObjectData::ToJson(Json::Value& placement) const {
    placement = Json::Value(Json::objectValue);
    placement[ElementKeys::Location] = Coord3ToJson({x, y, z});
    placement[ElementKeys::RotationZ] = rotationZ * DegreesPerRadian;
    placement[ElementKeys::Reflected] = reflected;
}

void BimElementObject::SetFromApi(const API_Element& element, LibPartLookupCache* cache) {
    SetHead(element.header);
    CopyApiObject(element, cache);
}

void BimElementObject::CopyApiObject(const API_Element& element, LibPartLookupCache* cache) {
    const API_ObjectType& object = element.object;
    data.x = object.pos.x;
    data.y = object.pos.y;
    data.z = object.level;
    data.rotationZ = object.angle;
    data.reflected = object.reflected;
    if (ReadElementLibPart(element.header.guid, object.libInd, data.libraryPart, cache) != NoError)
        return;
    // Silently left out: the web platform knows only parts of the fixed subtype.
    if (IsFixedSubtypeDescendant(data.libraryPart, cache))
        linked = true;
}

StatusCode BimElementObject::ReadMembers(const MemberReader& members) {
    if (StatusCode status = members.Angle(ElementKeys::RotationZ, data.rotationZ))
        return status;
    API_Coord3D location = {0.0, 0.0, 0.0};
    if (StatusCode status = members.Location(location))
        return status;
    data.x = location.x;
    data.y = location.y;
    data.z = location.z;
    return members.Bool(ElementKeys::Reflected, data.reflected);
}

} // namespace Bim
