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

// The "refLineLoc" texts, by location.
inline constexpr const char* RefLineNames[] = {"Outside",     "Center",     "Inside",
                                               "CoreOutside", "CoreCenter", "CoreInside"};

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
    using BimElementKind::BimElementKind;

    static constexpr KindTraits<API_WallType> Traits = {
        KindWall, "Wall", &API_Element::wall, {API_WallID, API_WallID}, false, false};
    static constexpr auto Rows = std::make_tuple(
        Row::Flag(ElementKeys::Flipped, &BimWallData::flipped, &API_WallType::flipped),
        Row::Extent(ElementKeys::Height, &BimWallData::height, &API_WallType::height),
        Row::Length(ElementKeys::OffsetZ, &BimWallData::offsetZ, &API_WallType::bottomOffset),
        Row::Extent(ElementKeys::Thickness, &BimWallData::thickness, &API_WallType::thickness),
        Row::Length(ElementKeys::RefOffset, &BimWallData::refOffset, &API_WallType::offset),
        Row::Line(ElementKeys::RefLine, &BimWallData::refLine, &API_WallType::begC, &API_WallType::endC,
                  Row::Ends::EachPoint),
        Row::Choice(ElementKeys::RefLineLoc, RefLineNames, &BimWallData::refLineLoc,
                    &API_WallType::referenceLineLocation),
        Row::Structure(&API_WallType::modelElemStructureType, &API_WallType::buildingMaterial,
                       &API_WallType::composite),
        Row::Surface(ElementKeys::RefMat, &BimWallData::refMat, &API_WallType::refMat),
        Row::Surface(ElementKeys::OppMat, &BimWallData::oppMat, &API_WallType::oppMat),
        Row::EdgeSurface(ElementKeys::SideMat, &BimWallData::sideMat, &API_WallType::sidMat));

    static bool IsExchanged(const API_WallType& wall);
    // Its openings' GUIDs.
    static bool CopyOwnFromHost(const API_Element& element, BimWallData& data, LibPartLookupCache*,
                                HostReadDepth);
    static void FillOwnNewRecord(const BimWallData& data, API_WallType& wall, const NewPart&);
    // The host's creation may choose its own height and base offset: they are set again.
    GSErrCode SetCreatedHeight(API_Element& record) const;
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
