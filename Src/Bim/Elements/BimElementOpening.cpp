#include "Bim/Elements/BimElementOpening.hpp"
#include "Bim/Elements/GdlParamLookup.hpp"
#include "Core/Units.hpp"

namespace Bim {

void BimOpeningData::SetFlags(bool handFlipped, bool faceFlipped) {
    openingSide = !faceFlipped;
    referenceSide = !faceFlipped;
    mirrored = faceFlipped ? !handFlipped : handFlipped;
}

void BimOpeningData::ToJson(Json::Value& placement) const {
    placement = Json::Value(Json::objectValue);
    placement[ElementKeys::HostId] = host.bimGuid.ToUniString().ToCStr(CC_UTF8).Str();
    placement[ElementKeys::HostLocation] = hostLocation * MillimetresPerMetre;
    placement[ElementKeys::SillHeight] = sillHeight * MillimetresPerMetre;
    placement[ElementKeys::Width] = width * MillimetresPerMetre;
    placement[ElementKeys::Height] = height * MillimetresPerMetre;
    placement[ElementKeys::FaceFlipped] = FaceFlipped();
    placement[ElementKeys::HandFlipped] = HandFlipped();
    placement[ElementKeys::RevealDepth] = revealDepth * MillimetresPerMetre;
}

void BimElementOpening::SetFromApi(const API_Element& element, LibPartLookupCache* cache) {
    SetHead(element.header);
    CopyApiOpening(element, cache);
}

void BimElementOpening::CopyApiOpening(const API_Element& element, LibPartLookupCache* cache) {
    // Windows and doors share their record's layout up to the sill height.
    const API_WindowType& opening = element.window;
    const API_OpeningBaseType& base = opening.openingBase;
    data.width = base.width;
    data.height = base.height;
    data.mirrored = base.reflected;
    data.openingSide = base.oSide;
    data.referenceSide = base.refSide;
    data.revealDepth = base.revealDepthOffset;
    data.extraFlag = base.extraFlag != 0;
    data.host.apiGuid = opening.owner;
    data.hostLocation = opening.objLoc;
    data.sillHeight = opening.lower;
    if (ReadElementLibPart(element.header.guid, base.libInd, data.libraryPart, cache) == NoError)
        linked = true;
}

StatusCode BimElementOpening::ReadMembers(const MemberReader& members) {
    if (StatusCode status = members.Length(ElementKeys::HostLocation, data.hostLocation))
        return status;
    if (StatusCode status = members.Length(ElementKeys::SillHeight, data.sillHeight))
        return status;
    if (StatusCode status = members.Length(ElementKeys::Width, data.width))
        return status;
    if (StatusCode status = members.Extent(ElementKeys::Height, data.height))
        return status;
    if (StatusCode status = members.Length(ElementKeys::RevealDepth, data.revealDepth))
        return status;
    bool handFlipped = false;
    bool faceFlipped = false;
    if (StatusCode status = members.Bool(ElementKeys::HandFlipped, handFlipped))
        return status;
    if (StatusCode status = members.Bool(ElementKeys::FaceFlipped, faceFlipped))
        return status;
    data.SetFlags(handFlipped, faceFlipped);
    data.extraFlag = false;
    GS::Guid hostId;
    if (StatusCode status = members.Guid(ElementKeys::HostId, hostId))
        return status;
    data.host.bimGuid = hostId;
    data.host.apiGuid = APINULLGuid;
    return StatusOk;
}

} // namespace Bim
