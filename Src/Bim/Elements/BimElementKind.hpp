// The reading and writing protocol that every element kind follows, written
// once: the base, the library part of openings and objects, the placementInfo
// gate, level and layer, then the kind's own members.
#ifndef BIMELEMENTKIND_HPP
#define BIMELEMENTKIND_HPP

#include "Bim/Elements/BimElement.hpp"
#include "Bim/Elements/ElementKeys.hpp"
#include "Bim/Elements/MemberReader.hpp"
#include "Bim/Values/BimGdlParam.hpp"
#include "Json/JsonReaders.hpp"

namespace Bim {

// Kind supplies KindId, HasLibraryPart, ReadMembers (a MemberReader of placementInfo)
// and WriteMembers (placementInfo); Data is its record.
template <class Kind, class Data> class BimElementKind : public BimElement {
public:
    BimElementKind() : BimElement(Kind::KindId) {}
    explicit BimElementKind(const API_Elem_Head& hostHead) : BimElement(hostHead) {}

    StatusCode FromJson(const Json::Value& object, bool required);
    // The type name as BimElement::ToJson takes it.
    void ToJson(Json::Value& object, const char* typeName = nullptr) const;

    Data& GetKindData() { return data; }
    const Data& GetKindData() const { return data; }

protected:
    Data data;
};

template <class Kind, class Data>
StatusCode BimElementKind<Kind, Data>::FromJson(const Json::Value& object, bool required) {
    // The set an element stands in chooses its reader; its "type" only sets kind and head.
    if (BimElement::FromJson(object) != StatusOk || kind == KindNone)
        return StatusJsonFormatError;
    if constexpr (Kind::HasLibraryPart) {
        if (StatusCode status = data.libraryPart.FromJson(object, required, bimId))
            return status;
    }
    const Json::Value& placement = object[ElementKeys::PlacementInfo];
    if (!required && placement.isNull())
        return StatusOk;
    if (!placement.isObject()) {
        ReportMalformedObject(ElementKeys::PlacementInfo);
        return MemberReader(object, required, bimId).Refuse(ElementKeys::PlacementInfo);
    }
    const MemberReader members(placement, required, bimId);
    if (StatusCode status = members.Short(ElementKeys::LevelId, head.floorInd))
        return status;
    // The JSON layer is 16-bit in every build.
    Int16 layer = static_cast<Int16>(head.layer);
    if (StatusCode status = members.Layer(layer))
        return status;
    if (layer != static_cast<Int16>(head.layer))
        head.layer = layer;
    return static_cast<Kind*>(this)->ReadMembers(members);
}

template <class Kind, class Data>
void BimElementKind<Kind, Data>::ToJson(Json::Value& object, const char* typeName) const {
    BimElement::ToJson(object, typeName);
    Json::Value placement;
    static_cast<const Kind*>(this)->WriteMembers(placement);
    placement[ElementKeys::LevelId] = static_cast<Int32>(head.floorInd);
    placement[ElementKeys::LayerIndex] = static_cast<Int32>(static_cast<Int16>(head.layer));
    object[ElementKeys::PlacementInfo] = std::move(placement);
    if constexpr (Kind::HasLibraryPart) {
        Json::Value objectInfo;
        data.libraryPart.ToJson(objectInfo);
        objectInfo[ElementKeys::AttributeList] = GdlParamsToJson(data.libraryPart.parameters);
        object[ElementKeys::ObjectInfo] = std::move(objectInfo);
    }
}

} // namespace Bim

#endif
