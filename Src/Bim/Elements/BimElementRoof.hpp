// Roofs: only planar roofs are exchanged.
#ifndef BIMELEMENTROOF_HPP
#define BIMELEMENTROOF_HPP

#include "Bim/Elements/BimElementKind.hpp"
#include "Bim/Elements/BimStructure.hpp"
#include "Bim/Values/BimPolygon.hpp"

namespace Bim {

struct BimRoofData : BimStructureMembers {
    double offsetZ = 0.0;
    double thickness = 0.0;
    API_OverriddenAttribute topMat = {};
    API_OverriddenAttribute sideMat = {};
    API_OverriddenAttribute botMat = {};
    // Slope of the plane, radians.
    double angle = 0.0;
    API_Coord baseLine[2] = {{0.0, 0.0}, {0.0, 0.0}};
    BimPolygonList polygonList;

    void ToJson(Json::Value& placement) const;
};

class BimElementRoof : public BimElementKind<BimElementRoof, BimRoofData> {
public:
    static constexpr UInt32 KindId = KindRoof;
    static constexpr bool HasLibraryPart = false;

    BimElementRoof() = default;
    explicit BimElementRoof(const API_Element& element);

    void CopyApiRoof(const API_Element& element);

    StatusCode ReadMembers(const MemberReader& members);
    void WriteMembers(Json::Value& placement) const;
};

} // namespace Bim

#endif
