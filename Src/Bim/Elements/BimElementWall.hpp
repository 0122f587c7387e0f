// Walls: only straight, vertical walls of the plain geometry type and of a
// building-material or composite structure are exchanged.
#ifndef BIMELEMENTWALL_HPP
#define BIMELEMENTWALL_HPP

#include "Bim/Elements/BimApiGuid.hpp"
#include "Bim/Elements/BimElementKind.hpp"
#include "Bim/Elements/BimStructure.hpp"

namespace Bim {

enum BimRefLineLocation : UInt32 {
    RefLineOutside = 0,
    RefLineCenter = 1,
    RefLineInside = 2,
    RefLineCoreOutside = 3,
    RefLineCoreCenter = 4,
    RefLineCoreInside = 5
};

struct BimWallData : BimStructureMembers {
    bool flipped = false;
    UInt32 refLineLoc = RefLineOutside;
    double height = 0.0;
    double offsetZ = 0.0;
    double thickness = 0.0;
    double refOffset = 0.0;
    API_Coord refLine[2] = {{0.0, 0.0}, {0.0, 0.0}};
    API_OverriddenAttribute refMat = {};
    API_OverriddenAttribute oppMat = {};
    API_OverriddenAttribute sideMat = {};
    // Windows first, then doors, as the host lists them; filled from the host only.
    GS::Array<BimApiGuid> openings;

    void ToJson(Json::Value& placement) const;
};

class BimElementWall : public BimElementKind<BimElementWall, BimWallData> {
public:
    static constexpr UInt32 KindId = KindWall;
    static constexpr bool HasLibraryPart = false;

    BimElementWall() = default;
    explicit BimElementWall(const API_Element& element);

    void CopyApiWall(const API_Element& element);

    StatusCode ReadMembers(const MemberReader& members);
    void WriteMembers(Json::Value& placement) const { data.ToJson(placement); }
};

// Whether a host wall has the shape the exchange supports.
bool IsSupportedWall(const API_WallType& wall);

// The location of a name of the table, in any letter case; false leaves it.
bool RefLineLocFromText(const GS::UniString& text, UInt32& location);
// A "refLineLoc" text of the table ("Unknown", which the writer writes, is not).
bool IsKnownRefLineLoc(const Json::Value& member);

GSErrCode ReadWallOpeningGuids(const API_Guid& wall, GS::Array<API_Guid>& windows,
                               GS::Array<API_Guid>& doors);

} // namespace Bim

#endif
