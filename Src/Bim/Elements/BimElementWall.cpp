#include "Bim/Elements/BimElementWall.hpp"
#include "Bim/Values/BimPolygon.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/MemoHolder.hpp"
#include "Core/Units.hpp"

#include "BM.hpp"

#include <cmath>

namespace Bim {

namespace {

constexpr double ShapeTolerance = 1e-6;
constexpr double RightAngle = 1.5707963267948966;

const char* const RefLineNames[] = {"Outside", "Center", "Inside", "CoreOutside", "CoreCenter", "CoreInside"};

// The GUIDs of a memo block of API_Guid records; a missing block adds nothing.
void AppendGuids(API_Guid** block, GS::Array<API_Guid>& target) {
    if (block == nullptr)
        return;
    const Int32 count =
        BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(block)) / static_cast<Int32>(sizeof(API_Guid));
    for (Int32 i = 0; i < count; ++i)
        target.Push((*block)[i]);
}

Json::Value RefLineLocToJson(UInt32 location) {
    return location < sizeof(RefLineNames) / sizeof(RefLineNames[0]) ? RefLineNames[location] : "Unknown";
}

} // namespace

bool IsSupportedWall(const API_WallType& wall) {
    return wall.type == APIWtyp_Normal && wall.modelElemStructureType != API_ProfileStructure &&
           std::fabs(wall.angle) <= ShapeTolerance &&
           std::fabs(wall.slantAlpha - RightAngle) <= ShapeTolerance &&
           std::fabs(wall.slantBeta - RightAngle) <= ShapeTolerance;
}

GSErrCode ReadWallOpeningGuids(const API_Guid& wall, GS::Array<API_Guid>& windows,
                               GS::Array<API_Guid>& doors) {
    MemoHolder memo;
    if (GSErrCode err =
            ACAPI_Element_GetMemo(wall, &memo.Get(), APIMemoMask_WallWindows | APIMemoMask_WallDoors)) {
        Log("Error: Cannot get Memo: #%s", ApiErrorName(err));
        return err;
    }
    AppendGuids(memo->wallWindows, windows);
    AppendGuids(memo->wallDoors, doors);
    return NoError;
}

BimElementWall::BimElementWall(const API_Element& element) : BimElementKind(element.header) {
    CopyApiWall(element);
}

void BimElementWall::CopyApiWall(const API_Element& element) {
    const API_WallType& wall = element.wall;
    if (!IsSupportedWall(wall))
        return;
    data.StructureFromApi(wall.modelElemStructureType, wall.buildingMaterial, wall.composite);
    data.flipped = wall.flipped;
    data.refLineLoc = static_cast<UInt32>(wall.referenceLineLocation);
    data.height = wall.height;
    data.offsetZ = wall.bottomOffset;
    data.thickness = wall.thickness;
    data.refOffset = wall.offset;
    data.refLine[0] = wall.begC;
    data.refLine[1] = wall.endC;
    data.refMat = wall.refMat;
    data.oppMat = wall.oppMat;
    data.sideMat = wall.sidMat;
    if (wall.hasWindow || wall.hasDoor) {
        GS::Array<API_Guid> windows;
        GS::Array<API_Guid> doors;
        if (ReadWallOpeningGuids(element.header.guid, windows, doors) == NoError) {
            for (const GS::Array<API_Guid>* list : {&windows, &doors}) {
                for (const API_Guid& guid : *list) {
                    BimApiGuid link;
                    link.apiGuid = guid;
                    data.openings.Push(link);
                }
            }
        }
    }
    linked = true;
}

StatusCode BimElementWall::ReadMembers(const MemberReader& members) {
    if (StatusCode status = members.Bool(ElementKeys::Flipped, data.flipped))
        return status;
    if (StatusCode status = members.Extent(ElementKeys::Height, data.height))
        return status;
    if (StatusCode status = members.Length(ElementKeys::OffsetZ, data.offsetZ))
        return status;
    if (StatusCode status = members.Extent(ElementKeys::Thickness, data.thickness))
        return status;
    if (StatusCode status = members.Length(ElementKeys::RefOffset, data.refOffset))
        return status;
    if (StatusCode status = members.Line(ElementKeys::RefLine, data.refLine))
        return status;
    GS::UniString location;
    if (StatusCode status = members.Text(ElementKeys::RefLineLoc, location))
        return status;
    if (!RefLineLocFromText(location, data.refLineLoc) && members.Required())
        return members.Refuse(ElementKeys::RefLineLoc);
    if (StatusCode status = data.ReadStructure(members))
        return status;
    for (const auto& surface : {std::make_pair(ElementKeys::RefMat.c_str(), &data.refMat),
                                std::make_pair(ElementKeys::OppMat.c_str(), &data.oppMat),
                                std::make_pair(ElementKeys::SideMat.c_str(), &data.sideMat)}) {
        if (StatusCode status = members.Surface(surface.first, *surface.second))
            return status;
    }
    return StatusOk;
}

bool RefLineLocFromText(const GS::UniString& text, UInt32& location) {
    for (UInt32 i = 0; i < sizeof(RefLineNames) / sizeof(RefLineNames[0]); ++i) {
        if (text.IsEqual(RefLineNames[i], GS::CaseInsensitive)) {
            location = i;
            return true;
        }
    }
    return false;
}

bool IsKnownRefLineLoc(const Json::Value& member) {
    UInt32 location = 0;
    return member.isString() && RefLineLocFromText(GS::UniString(member.asCString(), CC_UTF8), location);
}

void BimWallData::ToJson(Json::Value& placement) const {
    placement = Json::Value(Json::objectValue);
    WriteStructure(placement);
    placement[ElementKeys::RefLineLoc] = RefLineLocToJson(refLineLoc);
    placement[ElementKeys::Flipped] = flipped;
    placement[ElementKeys::Height] = height * MillimetresPerMetre;
    placement[ElementKeys::OffsetZ] = offsetZ * MillimetresPerMetre;
    placement[ElementKeys::Thickness] = thickness * MillimetresPerMetre;
    placement[ElementKeys::RefOffset] = refOffset * MillimetresPerMetre;
    Json::Value line(Json::arrayValue);
    line.append(Coord2ToJson(refLine[0]));
    line.append(Coord2ToJson(refLine[1]));
    placement[ElementKeys::RefLine] = line;
    placement[ElementKeys::RefMat] = SurfaceToJson(refMat);
    placement[ElementKeys::OppMat] = SurfaceToJson(oppMat);
    placement[ElementKeys::SideMat] = SurfaceToJson(sideMat);
}

} // namespace Bim
