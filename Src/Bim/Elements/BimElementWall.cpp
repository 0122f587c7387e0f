/*
 * Decides which host walls take part in the exchange, reads the GUIDs of their windows and doors,
 * and completes the records of walls to create. The shape test and the new record belong together:
 * the type and slants set for a new wall are the ones the test accepts. After the host has created
 * a wall, SetCreatedHeight writes height and base offset once more with a change call. The
 * reference-line helpers both work on the one name table, so reading and checking agree.
 */
#include "Bim/Elements/BimElementWall.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/MemoHolder.hpp"

#include "BM.hpp"

#include <cmath>

namespace Bim {

namespace {

// Used for angles in radians: a slant of 1.5707968 is about 4.7e-7 off the right angle and still
// passes, while one that is 0.001 off does not.
constexpr double ShapeTolerance = 1e-6;
constexpr double RightAngle = 1.5707963267948966;
// Taken from the table itself, now 6, so a name added there is known to both lookups below.
constexpr UInt32 RefLineCount = sizeof(RefLineNames) / sizeof(RefLineNames[0]);

// The GUIDs of a memo block of API_Guid records; a missing block adds nothing.
void AppendGuids(API_Guid** block, GS::Array<API_Guid>& target) {
    if (block == nullptr)
        return;
    // The block stores no count, so it follows from the byte size: 32 bytes of 16-byte GUIDs are 2
    // entries.
    const Int32 count =
        BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(block)) / static_cast<Int32>(sizeof(API_Guid));
    for (Int32 i = 0; i < count; ++i)
        target.Push((*block)[i]);
}

} // namespace

bool IsSupportedWall(const API_WallType& wall) {
    // A wall.angle other than zero means a curved wall. Both slants must be right angles, so a
    // wall with one leaning face is excluded too.
    return wall.type == APIWtyp_Normal && wall.modelElemStructureType != API_ProfileStructure &&
           std::fabs(wall.angle) <= ShapeTolerance &&
           std::fabs(wall.slantAlpha - RightAngle) <= ShapeTolerance &&
           std::fabs(wall.slantBeta - RightAngle) <= ShapeTolerance;
}

GSErrCode ReadWallOpeningGuids(const API_Guid& wall, GS::Array<API_Guid>& windows,
                               GS::Array<API_Guid>& doors) {
    MemoHolder memo;
    // One call fetches both lists. If it fails, neither array has been touched.
    if (GSErrCode err =
            ACAPI_Element_GetMemo(wall, &memo.Get(), APIMemoMask_WallWindows | APIMemoMask_WallDoors)) {
        Log("Error: Cannot get Memo: #%s", ApiErrorName(err));
        return err;
    }
    AppendGuids(memo->wallWindows, windows);
    AppendGuids(memo->wallDoors, doors);
    return NoError;
}

bool BimElementWall::IsExchanged(const API_WallType& wall) {
    return IsSupportedWall(wall);
}

bool BimElementWall::CopyOwnFromHost(const API_Element& element, BimWallData& data, LibPartLookupCache*,
                                     HostReadDepth) {
    // The flags spare a memo read for walls without openings.
    if (!element.wall.hasWindow && !element.wall.hasDoor)
        return true;
    GS::Array<API_Guid> windows;
    GS::Array<API_Guid> doors;
    // A failed read has already been logged; the wall then simply gets no openings and the result
    // is still true.
    if (ReadWallOpeningGuids(element.header.guid, windows, doors) == NoError) {
        for (const GS::Array<API_Guid>* list : {&windows, &doors}) {
            for (const API_Guid& guid : *list) {
                BimApiGuid link;
                link.apiGuid = guid;
                data.openings.Push(link);
            }
        }
    }
    return true;
}

void BimElementWall::FillOwnNewRecord(const BimWallData& data, API_WallType& wall, const NewPart&) {
    wall.type = APIWtyp_Normal;
    wall.slantAlpha = RightAngle;
    wall.slantBeta = RightAngle;
    // The rows fill only thickness, so thickness1 gets the same value here.
    wall.thickness1 = data.thickness;
    wall.switchAfterOffset = 1;
}

GSErrCode BimElementWall::SetCreatedHeight(API_Element& record) const {
    API_Element mask;
    // Cleared first, so that only the two fields marked below are changed on the created wall.
    std::memset(&mask, 0, sizeof(mask));
    record.wall.height = data.height;
    record.wall.bottomOffset = data.offsetZ;
    Mark(mask.wall.height);
    Mark(mask.wall.bottomOffset);
    if (GSErrCode err = ACAPI_Element_Change(&record, &mask, nullptr, 0, true)) {
        Log("Error: ACAPI_Element_Change: #%s", ApiErrorName(err));
        return err;
    }
    return NoError;
}

bool RefLineLocFromText(const GS::UniString& text, UInt32& location) {
    return ChoiceFromText(text, RefLineNames, RefLineCount, location);
}

bool IsKnownRefLineLoc(const Json::Value& member) {
    return IsKnownChoice(member, RefLineNames, RefLineCount);
}

void BimWallData::ToJson(Json::Value& placement) const {
    WritePlacement<BimElementWall>(*this, placement);
}

} // namespace Bim
