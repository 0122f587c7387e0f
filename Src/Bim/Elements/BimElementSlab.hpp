// Slabs: every host slab whose outline can be read is exchanged.
#ifndef BIMELEMENTSLAB_HPP
#define BIMELEMENTSLAB_HPP

#include "Bim/Elements/BimElementKind.hpp"

namespace Bim {

struct BimSlabData : BimShellMembers {
    // With level 3.0 and levelOffset -0.25 the exported sum is 2.75. Setting only one of the two
    // on a slab read from the host therefore moves the exported height by that change.
    double level = 0.0;
    // The host slab's reference-plane offset; 0 for slabs read from JSON. The
    // export writes level + levelOffset as "offsetZ".
    double levelOffset = 0.0;

    void ToJson(Json::Value& placement) const;
};

// There is no IsExchanged here, so unlike roofs and walls this class excludes no slab by its
// shape.
class BimElementSlab : public BimElementKind<BimElementSlab, BimSlabData> {
public:
    static constexpr auto Outline = Row::Host(&API_SlabType::poly);
    using BimElementKind::BimElementKind;

    static constexpr KindTraits<API_SlabType> Traits = {
        KindSlab, "Slab", &API_Element::slab, {API_SlabID, API_SlabID}, false, true};
    // The first row ties two record fields and two host fields to the single "offsetZ" member,
    // because the exchange carries one height where the host keeps a level and an offset.
    static constexpr auto Rows = std::make_tuple(
        Row::OffsetLength(ElementKeys::OffsetZ, &BimSlabData::level, &BimSlabData::levelOffset,
                          &API_SlabType::level, &API_SlabType::offsetFromTop),
        Row::Extent(ElementKeys::Thickness, &BimSlabData::thickness, &API_SlabType::thickness),
        Row::Outline(&BimSlabData::polygonList),
        Row::Structure(&API_SlabType::modelElemStructureType, &API_SlabType::buildingMaterial,
                       &API_SlabType::composite),
        Row::Surface(ElementKeys::TopMat, &BimSlabData::topMat, &API_SlabType::topMat),
        Row::EdgeSurface(ElementKeys::SideMat, &BimSlabData::sideMat, &API_SlabType::sideMat),
        Row::Surface(ElementKeys::BotMat, &BimSlabData::botMat, &API_SlabType::botMat));

    static void FillOwnNewRecord(const BimSlabData&, API_SlabType& slab, const NewPart&) {
        // Set for each new slab regardless of the data, as no row carries these switches.
        slab.switchesAfterLevel[0] = 1;
        slab.switchesAfterLevel[1] = 1;
    }
};

} // namespace Bim

#endif
