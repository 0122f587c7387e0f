// Slabs: every host slab whose outline can be read is exchanged.
#ifndef BIMELEMENTSLAB_HPP
#define BIMELEMENTSLAB_HPP

#include "Bim/Elements/BimElementKind.hpp"
#include "Bim/Elements/BimStructure.hpp"
#include "Bim/Values/BimPolygon.hpp"

namespace Bim {

struct BimSlabData : BimStructureMembers {
    double thickness = 0.0;
    double level = 0.0;
    // The host slab's reference-plane offset; 0 for slabs read from JSON. The
    // export writes level + levelOffset as "offsetZ".
    double levelOffset = 0.0;
    API_OverriddenAttribute topMat = {};
    API_OverriddenAttribute sideMat = {};
    API_OverriddenAttribute botMat = {};
    BimPolygonList polygonList;

    void ToJson(Json::Value& placement) const;
};

class BimElementSlab : public BimElementKind<BimElementSlab, BimSlabData> {
public:
    static constexpr UInt32 KindId = KindSlab;
    static constexpr bool HasLibraryPart = false;

    BimElementSlab() = default;
    explicit BimElementSlab(const API_Element& element);

    void CopyApiSlab(const API_Element& element);

    StatusCode ReadMembers(const MemberReader& members);
    void WriteMembers(Json::Value& placement) const;
};

} // namespace Bim

#endif
