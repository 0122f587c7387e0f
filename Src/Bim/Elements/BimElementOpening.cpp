#include "Bim/Elements/BimElementOpening.hpp"
#include "Bim/Elements/GdlParamLookup.hpp"

namespace Bim {

namespace {

// The door's and window's wall-cut setting of a new opening.
constexpr Int32 NewOpeningWallCut = 3;

bool SentBool(const SentMembers& sent, const char* key, bool fallback) {
    return sent.Has(key) && sent.Get(key).isBool() ? sent.Get(key).asBool() : fallback;
}

} // namespace

// Turns two JSON flags into three host flags so that HandFlipped and FaceFlipped can undo it. With
// both flipped, openingSide and referenceSide become false and mirrored becomes false; reading
// back gives face = !false = true and hand = !false = true.
void BimOpeningData::SetFlags(bool handFlipped, bool faceFlipped) {
    openingSide = !faceFlipped;
    referenceSide = !faceFlipped;
    mirrored = faceFlipped ? !handFlipped : handFlipped;
}

void BimOpeningData::ToJson(Json::Value& placement) const {
    WritePlacement<BimElementOpening>(*this, placement);
}

StatusCode BimElementOpening::ReadOwnMembers(const MemberReader& members, BimOpeningData& data) {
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

void BimElementOpening::WriteOwnMembers(const BimOpeningData& data, Json::Value& placement) {
    placement[ElementKeys::HostId] = data.host.bimGuid.ToUniString().ToCStr(CC_UTF8).Str();
    placement[ElementKeys::FaceFlipped] = data.FaceFlipped();
    placement[ElementKeys::HandFlipped] = data.HandFlipped();
}

bool BimElementOpening::CopyOwnFromHost(const API_Element& element, BimOpeningData& data,
                                        LibPartLookupCache* cache, HostReadDepth depth) {
    const API_OpeningBaseType& base = element.window.openingBase;
    data.mirrored = base.reflected;
    data.openingSide = base.oSide;
    data.referenceSide = base.refSide;
    data.revealDepth = base.revealDepthOffset;
    data.extraFlag = base.extraFlag != 0;
    data.host.apiGuid = element.window.owner;
    return ReadElementLibPart(element.header.guid, base.libInd, data.libraryPart, cache, depth) == NoError;
}

void BimElementOpening::FillOwnNewRecord(const BimOpeningData& data, API_WindowType& window,
                                         const NewPart& part) {
    API_OpeningBaseType& base = window.openingBase;
    for (UInt8& flag : base.switchesBeforeWidth)
        flag = 1;
    base.reflected = data.mirrored;
    base.oSide = data.openingSide;
    base.refSide = data.referenceSide;
    base.wallCutUsing = NewOpeningWallCut;
    base.revealDepthFromSide = data.revealDepth;
    base.extraFlag = data.extraFlag ? 1 : 0;
    base.libInd = part.libInd;
    window.owner = data.host.apiGuid;
}

void BimElementOpening::ChangeOwn(const MemberChange& members, const BimOpeningData& now,
                                  const BimOpeningData& to, API_WindowType& window, API_WindowType& mask) {
    const SentMembers& sent = members.sent;
    HostChange& change = members.change;
    API_OpeningBaseType& base = window.openingBase;
    const bool faceSent = sent.Has(ElementKeys::FaceFlipped);
    if (sent.Has(ElementKeys::HandFlipped) || faceSent) {
        BimOpeningData flags;
        flags.SetFlags(SentBool(sent, ElementKeys::HandFlipped, now.HandFlipped()),
                       SentBool(sent, ElementKeys::FaceFlipped, now.FaceFlipped()));
        if (flags.mirrored != now.mirrored)
            change.Apply(base.reflected, mask.openingBase.reflected, flags.mirrored);
        if (faceSent && flags.openingSide != now.openingSide) {
            change.Apply(base.oSide, mask.openingBase.oSide, flags.openingSide);
            base.refSide = flags.referenceSide;
            Mark(mask.openingBase.refSide);
        }
    }
    if (sent.Has(ElementKeys::RevealDepth) && Differs(now.revealDepth, to.revealDepth)) {
        change.Apply(base.revealDepthFromSide, mask.openingBase.revealDepthFromSide, to.revealDepth);
        base.wallCutUsing = 0;
        base.extraFlag = to.extraFlag ? 1 : 0;
        Mark(mask.openingBase.wallCutUsing);
        Mark(mask.openingBase.extraFlag);
    }
}

} // namespace Bim
