/*
 * Converts between the host's fills and JSON patterns made of hatch grids. Export describes a
 * vector fill by its grids when the lines are simple enough, a solid fill by an empty grid list,
 * and other non-empty fills by a fixed generic grid under a prefixed name. Import turns the grids
 * into a FillShape, the shape into a record with hatch lines, and lets the handler create and map
 * it. A prefixed name is looked up first, so that a fill exported in generic form is matched to
 * the original instead of being made anew. ImportPatterns ends by adding the empty fill.
 */
#include "Bim/Attributes/FillSection.hpp"
#include "Bim/Attributes/AttributeExport.hpp"
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/AttributeFields.hpp"
#include "Bim/Attributes/AttributeImport.hpp"
#include "Bim/Attributes/AttributeKeys.hpp"
#include "Bim/Attributes/AttributeRecords.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonReaders.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double RadiansToDegrees = 57.29577951308232;
constexpr double AngleTolerance = 0.001;
constexpr Int16 CreatedFillFlags = 0x000E;

constexpr const char* Id = "Id";
constexpr const char* HostOrientation = "HostOrientation";
constexpr const char* Target = "Target";
constexpr const char* PatternFillGrids = "PatternFillGrids";
constexpr const char* Angle = "Angle";
constexpr const char* Shift = "Shift";
constexpr const char* Offset = "Offset";
constexpr const char* GenericPrefix = "Generic fill: ";
constexpr const char* EmptyFillName = "Generic Fill: empty";

constexpr const char* SolidBitmap = "AA55AA55AA55AA55";
constexpr const char* DefaultBitmap = "0102040810204080";

Json::Value Grid(double angleDegrees, double offset) {
    Json::Value grid(Json::objectValue);
    grid[Angle] = angleDegrees;
    grid[Shift] = 0.0;
    grid[Offset] = offset;
    return grid;
}

bool IsNear(double a, double b) {
    return std::fabs(a - b) < AngleTolerance;
}

// The distance between a hatch line's lines: its spacing times the factor of
// the axis it runs along.
double Factor(const API_FilltypeType& fill, double direction) {
    // The direction is the line's own, before the fill's angle is added. Lines at a right angle
    // use the x spacing, lines near 0 or pi the y spacing; ShapeOf assigns its two factors to
    // match.
    return IsNear(Pi / 2, direction) ? fill.hXSpac : fill.hYSpac;
}

// The grids of a vector fill with one or two axis-parallel, undashed,
// perpendicular hatch lines; false when the fill is not of that form.
bool VectorGrids(const API_FilltypeType& fill, const API_FillLine* lines, Int64 count, Json::Value& grids) {
    const Int64 wanted = fill.hotLines;
    if (count < wanted || lines[0].lPartNumb >= 2)
        return false;
    double a0 = lines[0].lDir;
    NormalizeAngle(a0);
    // Directions near 0 and near pi are the same line, so both pass along with pi / 2.
    if (!(a0 < AngleTolerance || IsNear(Pi, a0) || IsNear(Pi / 2, a0)))
        return false;
    Json::Value result(Json::arrayValue);
    // The grid's angle is the fill's angle plus the line's direction, and its offset is the
    // spacing times lFreq. With hAngle pi / 4, direction 0, hYSpac 0.004 and lFreq 1 it becomes 45
    // degrees and 0.004.
    result.append(Grid((fill.hAngle + a0) * RadiansToDegrees, Factor(fill, a0) * lines[0].lFreq));
    if (wanted == 2) {
        if (lines[1].lPartNumb >= 2)
            return false;
        double a1 = lines[1].lDir;
        NormalizeAngle(a1);
        // The inner fabs accepts the second line on either side of the first: directions pi and pi
        // / 2 pass like 0 and pi / 2.
        if (std::fabs(std::fabs(a1 - a0) - Pi / 2) >= AngleTolerance)
            return false;
        result.append(Grid((a1 + fill.hAngle) * RadiansToDegrees, Factor(fill, a1) * lines[1].lFreq));
    }
    grids = result;
    return true;
}

bool IsInOpenBand(double angle, double low, double high) {
    return angle > low && angle < high;
}

// Three bands of width pi / 4 are centred on pi / 4, pi / 2 and 3 pi / 4; the rest, including the
// exact band limits, takes the last bitmap.
const char* OneGridBitmap(double direction) {
    if (IsInOpenBand(direction, Pi / 8, 3 * Pi / 8))
        return "0102040810204080";
    if (IsInOpenBand(direction, 3 * Pi / 8, 5 * Pi / 8))
        return "0808080808080808";
    if (IsInOpenBand(direction, 5 * Pi / 8, 7 * Pi / 8))
        return "8040201008040201";
    return "00000000FF000000";
}

// Diagonal directions have two ratio limits, the others four. Among the four, the outer limit is
// tested before the inner one, and swapping them would hide the outer: a ratio of 4 is also above
// 1.7, and 0.2 is also below 0.7.
const char* TwoGridBitmap(double firstDirection, double ratio) {
    if (IsInOpenBand(firstDirection, Pi / 8, 3 * Pi / 8) ||
        IsInOpenBand(firstDirection, 5 * Pi / 8, 7 * Pi / 8)) {
        if (ratio > 1.6)
            return "5122548815224588";
        if (ratio < 0.7)
            return "4522158854225188";
        return "4122140814224180";
    }
    if (ratio > 3.4)
        return "80FF80FF80FF80FF";
    if (ratio > 1.7)
        return "808080FF808080FF";
    if (ratio < 0.3)
        return "AAAAAAAAAAAAAAFF";
    if (ratio < 0.7)
        return "88888888888888FF";
    return "80808080808080FF";
}

// The text must hold at least 16 hexadecimal digits, two for each byte. The pair is copied out and
// terminated because strtoul would otherwise read on into the following digits.
void SetBitmap(const char* text, UInt8 (&bitmap)[8]) {
    for (int i = 0; i < 8; ++i) {
        const char pair[3] = {text[2 * i], text[2 * i + 1], '\0'};
        bitmap[i] = static_cast<UInt8>(std::strtoul(pair, nullptr, 16));
    }
}

// One received grid: its distance and its folded direction. A distance that
// is not a positive finite number would make a fill without lines.
StatusCode ReadGrid(const Json::Value& grid, double& offset, double& angle) {
    if (!grid.isObject()) {
        VerboseReport("Error: Pattern / PatternFillGrids item is not a json object.");
        return StatusJsonFormatError;
    }
    if (StatusCode status = GetJsonReal(grid, Offset, offset))
        return status;
    if (!std::isfinite(offset) || offset <= 0.0) {
        VerboseReport("Error: Pattern / PatternFillGrids Offset is not a positive number.");
        return StatusJsonFormatError;
    }
    if (StatusCode status = GetJsonAngle(grid, Angle, angle, true))
        return status;
    NormalizeAngle(angle);
    return StatusOk;
}

// What the grids make of a new fill.
struct FillShape {
    // These defaults are the answer to grids that cannot be represented: one line at 45 degrees
    // with factors of 0.004. ShapeOf changes them only when it recognises the grids.
    API_FillSubtype kind = APIFill_Vector;
    double angle = Pi / 4;
    double xFactor = 0.004;
    double yFactor = 0.004;
    Int32 lines = 1;
    bool secondLineAcross = false;
    const char* bitmap = DefaultBitmap;
    bool solid = false;
};

// An absent or non-array value, more than two grids, or two grids that are not perpendicular keep
// the defaults and still succeed; a malformed grid that is read gives an error. An empty array
// means a solid fill, matching what DescribeFill writes for one.
StatusCode ShapeOf(const Json::Value& grids, FillShape& shape) {
    if (!grids.isArray())
        return StatusOk;
    if (grids.empty()) {
        shape.kind = APIFill_Solid;
        shape.lines = 0;
        shape.bitmap = SolidBitmap;
        shape.solid = true;
        return StatusOk;
    }
    double o0 = 0.0, a0 = 0.0;
    if (StatusCode status = ReadGrid(grids[0], o0, a0))
        return status;
    if (grids.size() == 1) {
        // The angle is kept below pi / 2 and the line is turned instead. A grid at 135 degrees
        // becomes a fill angle of 45 degrees with its line at 90, which add up to 135 again. Both
        // factors take the same distance, so it does not matter which axis the line uses.
        shape.angle = a0 < Pi / 2 ? a0 : a0 - Pi / 2;
        shape.xFactor = shape.yFactor = o0;
        shape.secondLineAcross = !(a0 < Pi / 2);
        shape.bitmap = OneGridBitmap(a0);
        return StatusOk;
    }
    if (grids.size() != 2)
        return StatusOk;
    double o1 = 0.0, a1 = 0.0;
    if (StatusCode status = ReadGrid(grids[1], o1, a1))
        return status;
    if (std::fabs(std::fabs(a1 - a0) - Pi / 2) > AngleTolerance)
        return StatusOk;
    // A direction of pi equals 0 and has to sort as the smaller one. Grids at 180 degrees with
    // offset 0.2 and at 90 degrees with offset 0.1 give b0 = 0 and b1 = pi / 2, hence angle 0,
    // xFactor 0.1 and yFactor 0.2.
    const double b0 = IsNear(Pi, a0) ? 0.0 : a0;
    const double b1 = IsNear(Pi, a1) ? 0.0 : a1;
    if (b1 > b0) {
        shape.angle = b0;
        shape.xFactor = o1;
        shape.yFactor = o0;
    } else {
        shape.angle = b1;
        shape.xFactor = o0;
        shape.yFactor = o1;
    }
    shape.lines = 2;
    shape.bitmap = TwoGridBitmap(b0, shape.xFactor / shape.yFactor);
    return StatusOk;
}

// How the writer gives a fill that is not empty: its grids, or, when `generic`
// comes back true, the generic grid under the prefixed name. The host's error
// when the hatch lines cannot be read.
GSErrCode DescribeFill(AttributeHandler::Index index, const API_FilltypeType& record, Json::Value& grids,
                       bool& generic) {
    grids = Json::Value(Json::arrayValue);
    // Generic until shown otherwise; only a solid fill or a successful VectorGrids clears it.
    generic = true;
    if (record.subType == APIFill_Solid) {
        generic = false;
    } else if (record.subType == APIFill_Vector && (record.hotLines == 1 || record.hotLines == 2)) {
        AttributeDefHolder holder;
        if (GSErrCode err = ACAPI_Attribute_GetDef(API_FilltypeID, index, &holder.defs))
            return err;
        const Int64 count = HandleCount(holder.defs.fill_lineItems);
        if (count > 0 && VectorGrids(record, *holder.defs.fill_lineItems, count, grids))
            generic = false;
    }
    if (generic) {
        grids = Json::Value(Json::arrayValue);
        grids.append(Grid(44.4, 0.00444));
    }
    return NoError;
}

// The fill that the writer gave this name: the generic grid's prefix before
// the name of a fill it cannot describe. Such a fill sent back is that fill,
// never a new one that would take its place in the elements. 0 when the name
// is no such fill's, or when a fill bears the whole name (the host answers
// that one as existing).
StatusCode FindGenericallyWrittenFill(const GS::UniString& name, AttributeHandler::Index& found) {
    found = 0;
    const GS::UniString prefix(GenericPrefix);
    if (!name.BeginsWith(prefix))
        return StatusOk;
    API_Attr_Head whole = {};
    GS::UniString wholeName = name;
    whole.typeID = API_FilltypeID;
    whole.uniStringNamePtr = &wholeName;
    GSErrCode err = ACAPI_Attribute_Search(&whole);
    if (err == NoError)
        return StatusOk;
    API_Attribute fill = {};
    GS::UniString ownName = name.GetSubstring(prefix.GetLength(), name.GetLength() - prefix.GetLength());
    fill.header.typeID = API_FilltypeID;
    fill.header.uniStringNamePtr = &ownName;
    // APIERR_BADNAME means that no fill has the whole name, and only then is the name without its
    // prefix tried. Any other error from either search passes both tests and is reported below.
    if (err == APIERR_BADNAME)
        err = ACAPI_Attribute_Search(&fill.header);
    if (err == APIERR_BADNAME)
        return StatusOk;
    if (err != NoError) {
        Log("Error: ACAPI_Attribute_Search: #%s", ApiErrorName(err));
        return StatusAttributeError;
    }
    if (GSErrCode getErr = ACAPI_Attribute_Get(&fill)) {
        Log("Error: ACAPI_Attribute_Get: %s", ApiErrorName(getErr));
        return StatusAttributeError;
    }
    // GetFillsJSON writes no entry for an empty fill, so the prefixed name cannot come from one.
    if (fill.filltype.subType == APIFill_Empty)
        return StatusOk;
    Json::Value grids;
    bool generic = false;
    // Repeats the export's own decision. For 'Generic fill: Brick', a fill Brick with three hatch
    // lines is generic and its index is returned; a solid Brick would have been sent without the
    // prefix, so found stays 0.
    if (GSErrCode defErr = DescribeFill(fill.header.index, fill.filltype, grids, generic)) {
        Log("Error: ACAPI_Attribute_GetDef: %s", ApiErrorName(defErr));
        return StatusAttributeError;
    }
    if (generic)
        found = fill.header.index;
    return StatusOk;
}

// A received fill: its record, the definition that holds its hatch lines
// (there once the grids are read) and what its fields bring beside them.
struct ReceivedFill {
    GS::UniString name;
    API_Attribute fill = {};
    std::optional<AttributeDefHolder> holder;
    Int32 oldIndex = 0;
};

// The writer's name of a fill the host holds may be longer than a name by the
// generic grid's prefix; a fill made under a name must fit it.
StatusCode ReadFillName(const Json::Value& entry, const char* key, ReceivedFill& received) {
    // Allows HostNameLength plus the 14 characters of the prefix; ImportFill applies the plain
    // limit later, once it knows that a new fill is needed.
    return ReadAttributeName(entry, key, received.name,
                             HostNameLength + GS::UniString(GenericPrefix).GetLength());
}

// The grids make the record and its hatch lines.
StatusCode ReadPattern(const Json::Value& entry, const char* key, ReceivedFill& received) {
    API_Attribute& fill = received.fill;
    fill.header.typeID = API_FilltypeID;
    fill.header.flags = CreatedFillFlags;
    SetRecordName(fill.header, received.name);
    FillShape shape;
    if (StatusCode status = ShapeOf(entry[key], shape))
        return status;
    API_FilltypeType& record = fill.filltype;
    record.subType = shape.kind;
    record.hAngle = shape.solid ? 0.0 : shape.angle;
    record.hXSpac = shape.solid ? 0.0 : shape.xFactor;
    record.hYSpac = shape.solid ? 0.0 : shape.yFactor;
    record.hotLines = shape.lines;
    record.percent = shape.solid ? 1.0 : 0.0;
    SetBitmap(shape.bitmap, record.bitPat);

    // The holder is made even for a solid fill, which has no lines, because ImportFill
    // dereferences it without a test.
    API_AttributeDef& defs = received.holder.emplace().defs;
    if (shape.lines > 0) {
        defs.fill_lineItems = AllocateRecords<API_FillLine>(shape.lines);
        if (defs.fill_lineItems == nullptr) {
            VerboseReport("Error: cannot allocate memory for Fill / OffsettedLines.");
            return StatusMemoryFull;
        }
        API_FillLine* lines = *defs.fill_lineItems;
        // A frequency of 1 makes the spacing factor itself the distance, since the export
        // multiplies the two.
        lines[0].lFreq = 1.0;
        lines[0].lDir = shape.secondLineAcross ? Pi / 2 : 0.0;
        if (shape.lines == 2) {
            lines[1].lFreq = 1.0;
            lines[1].lDir = Pi / 2;
        }
    }
    return StatusOk;
}

using Field = FieldRow<ReceivedFill>;
// Name has to stay before PatternFillGrids, since ReadPattern puts the name already read into the
// record.
constexpr Field FillFields[] = {
    Field::With(AttributeKeys::Name, ReadFillName),
    Field::With(PatternFillGrids, ReadPattern),
    Field::Of<ReadJsonInt, &ReceivedFill::oldIndex>(Id),
};

constexpr AttributeCreation Creation = {"Info: Fill import success: '%s' #%d -> %d",
                                        "Warning: Fill is exist: '%s' #%d -> %d", false, true};
constexpr AttributeCreation EmptyFillCreation = {"Info: Empty fill create success: '%s' #%d",
                                                 "Warning: Empty fill is exist: '%s' #%d", false, false};

} // namespace

StatusCode FillSection::GetFillsJSON(AttributeHandler& handler, Json::Value& patterns,
                                     AttributeIndexSet& emptyFills) {
    return ForEachUsedAttribute(
        handler, AttributeKind::Fill, API_FilltypeID, "GetFillsJSON",
        [&](AttributeHandler::Index index, API_Attribute& fill, const GS::UniString& name) {
            const std::string utf8Name = Utf8(name);
            Json::Value entry(Json::objectValue);
            entry[Id] = static_cast<Int32>(index);
            entry[AttributeKeys::Name] = utf8Name;
            entry[HostOrientation] = "ToView";
            entry[Target] = "Drafting";
            // An empty fill only reports its index through emptyFills; the entry begun above is
            // dropped.
            if (fill.filltype.subType == APIFill_Empty) {
                emptyFills.Add(index);
                return StatusOk;
            }
            Json::Value grids;
            bool generic = true;
            if (GSErrCode err = DescribeFill(index, fill.filltype, grids, generic)) {
                Log("Error: ACAPI_Attribute_GetDef: 'GetFillsJSON' #%d #%s", static_cast<int>(index),
                    ApiErrorName(err));
                return StatusAttributeError;
            }
            if (generic)
                entry[AttributeKeys::Name] = GenericPrefix + utf8Name;
            entry[PatternFillGrids] = grids;
            Log("Info: Fill export success: '%s' #%d", Utf8(name).c_str(), static_cast<int>(index));
            patterns.append(entry);
            return StatusOk;
        });
}

StatusCode FillSection::ImportPatterns(AttributeHandler& handler, const Json::Value& section) {
    StatusCode status = ImportEachEntry(section, "Error: Patterns section is not an array.",
                                        [&](const Json::Value& entry) { return ImportFill(handler, entry); });
    if (status != StatusOk)
        return status;
    // Reached only when all entries were imported without error.
    return CreateEmptyFill(handler);
}

StatusCode FillSection::ImportFill(AttributeHandler& handler, const Json::Value& entry) {
    ReceivedFill received;
    if (StatusCode status = ReadEntry(entry, "Error: Pattern is not a json object.", FillFields, received))
        return status;
    const GS::UniString& name = received.name;
    AttributeHandler::Index written = 0;
    if (StatusCode status = FindGenericallyWrittenFill(name, written))
        return status;
    // 0 means no match. On a match the received grids are discarded and the sender's index is
    // mapped to the existing fill.
    if (written != 0) {
        handler.MapExisting(AttributeKind::Fill, Creation.reused, name, received.oldIndex, written);
        return StatusOk;
    }
    if (name.GetLength() > HostNameLength)
        return ReportNameTooLong(AttributeKeys::Name);
    return handler.CreateAndMap(AttributeKind::Fill, Creation, received.fill, &received.holder->defs, name,
                                received.oldIndex);
}

StatusCode FillSection::CreateEmptyFill(AttributeHandler& handler) {
    API_Attribute fill = {};
    GS::UniString name;
    fill.header.typeID = API_FilltypeID;
    fill.header.flags = CreatedFillFlags;
    SetRecordName(fill.header, EmptyFillName, name);
    fill.filltype.subType = APIFill_Empty;
    // The typed null tells CreateAndMap which definition type is meant, as it is also called with
    // API_AttributeDefExt. The -1 takes the place of a sender's index, since no entry brought this
    // fill.
    return handler.CreateAndMap(AttributeKind::Fill, EmptyFillCreation, fill,
                                static_cast<API_AttributeDef*>(nullptr), name, -1);
}
