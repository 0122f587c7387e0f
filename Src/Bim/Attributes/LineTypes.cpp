/*
 * Turns a composite separator's line type into JSON and a received one back into a host line type.
 * On export the host's dash and gap lengths are summed into begin positions, and on import the
 * gaps are worked out again from those begins and the period. ImportLineType reads the name and
 * type first, lets ReadDashedLine and ReadDashes fill the record and its dash items when the type
 * is dashed, and then hands both to the handler. A malformed dash stops the import before anything
 * is created.
 */
#include "Bim/Attributes/LineTypes.hpp"
#include "Bim/Attributes/AttributeExport.hpp"
#include "Bim/Attributes/AttributeFields.hpp"
#include "Bim/Attributes/AttributeImport.hpp"
#include "Bim/Attributes/AttributeKeys.hpp"
#include "Bim/Attributes/AttributeRecords.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonReaders.hpp"

#include <cmath>
#include <limits>

namespace {

// The writer and the reader share these keys, so a changed spelling would also change which
// received documents can be read.
constexpr const char* Period = "Period";
constexpr const char* Dashes = "Dashes";
constexpr const char* Begin = "Begin";
constexpr const char* Length = "Length";
constexpr const char* Dashed = "DASHED";
constexpr const char* Solid = "SOLID";
constexpr Int16 CreatedLineTypeFlags = 1;

// What the sums of the writer's begins may miss a gap of zero by.
constexpr double GapTolerance = 1e-9;

// The dash items of a received dashed line type: each gap runs from the end
// of its dash to the next dash's begin, the last one to the end of the period.
// A negative length or gap has no form in the host's line type.
StatusCode ReadDashes(const Json::Value& dashes, double period, API_LinetypeItem* items) {
    const Json::ArrayIndex count = dashes.size();
    for (Json::ArrayIndex k = 0; k < count; ++k) {
        const Json::Value& dash = dashes[k];
        double length = 0.0, begin = 0.0;
        if (StatusCode status = GetJsonReal(dash, Length, length))
            return status;
        // The finite test is needed beside the sign test, because NaN compares false with 0 and
        // would pass as a length.
        if (!std::isfinite(length) || length < 0.0) {
            VerboseReport(
                "Error: Composite / Components Separator Line Dash Length is not a number of 0 or more.");
            return StatusJsonFormatError;
        }
        if (StatusCode status = GetJsonReal(dash, Begin, begin))
            return status;
        double next = period;
        // Looking one dash ahead is why the dashes must come in order of their begins: a next
        // begin that lies before this dash's end gives a negative gap.
        if (k + 1 < count) {
            if (StatusCode status = GetJsonReal(dashes[k + 1], Begin, next))
                return status;
        }
        // With period 10 and dashes of begin 0, length 3 and begin 5, length 2, the gaps are 5 - 3
        // = 2 and 10 - 7 = 3. A begin that is not finite shows up here as well, since it makes the
        // gap infinite or NaN.
        const double gap = next - (begin + length);
        // Dashes of 0.1 and 0.2 without gaps in a period of 0.3 end at 0.30000000000000004, so the
        // last gap is a tiny negative number. It passes here and is stored as 0 below.
        if (!std::isfinite(gap) || gap < -GapTolerance) {
            VerboseReport(
                k + 1 < count
                    ? "Error: Composite / Components Separator Line Dash ends beyond the next Begin."
                    : "Error: Composite / Components Separator Line Dash ends beyond the Period.");
            return StatusJsonFormatError;
        }
        items[k].lFreq = length;
        items[k].lPeriod = gap < 0.0 ? 0.0 : gap;
    }
    return StatusOk;
}

// The period and dashes of a dashed line type.
StatusCode ReadDashedLine(const Json::Value& lineType, API_LinetypeType& record, API_AttributeDef& defs) {
    record.type = APILine_DashedLine;
    if (StatusCode status = GetJsonReal(lineType, Period, record.period))
        return status;
    // A period that is not positive has no room for its dashes.
    if (!std::isfinite(record.period) || record.period <= 0.0) {
        VerboseReport("Error: Composite / Component Separator Line Period is not a positive number.");
        return StatusJsonFormatError;
    }
    const Json::Value& dashes = lineType[Dashes];
    if (!dashes.isArray()) {
        VerboseReport("Error: Composite / Components Separator Line Dashes is not an array.");
        return StatusJsonFormatError;
    }
    // The host keeps the dash count in 16 bits.
    if (dashes.size() > static_cast<Json::ArrayIndex>(std::numeric_limits<Int16>::max())) {
        VerboseReport("Error: Composite / Components Separator Line Dashes has too many items.");
        return StatusJsonFormatError;
    }
    // ReadDashes looks up keys in a dash and in the one after it, so the whole array is checked
    // before the first is read.
    for (const Json::Value& dash : dashes) {
        if (!dash.isObject()) {
            VerboseReport("Error: Composite / Components Separator Line Dash is not a json object.");
            return StatusJsonFormatError;
        }
    }
    // The handle goes straight into the caller's defs, so it stays with the holder in
    // ImportLineType even when ReadDashes fails halfway.
    defs.ltype_dashItems = AllocateRecords<API_LinetypeItem>(dashes.size());
    if (defs.ltype_dashItems == nullptr) {
        VerboseReport("Error: cannot allocate memory for Composite / Component Separator Line.");
        return StatusMemoryFull;
    }
    if (StatusCode status = ReadDashes(dashes, record.period, *defs.ltype_dashItems))
        return status;
    // The cast cannot overflow, as larger arrays were refused above. The count equals the number
    // of items that ReadDashes filled.
    record.nItems = static_cast<Int16>(dashes.size());
    return StatusOk;
}

// What a line type's fields bring.
struct ReceivedLineType {
    API_Attribute line = {};
    GS::UniString name;
    char typeText[JsonCStringSize];
};

using Field = FieldRow<ReceivedLineType>;
// Only what both kinds of line have in common is read here. Period and dashes are read later in
// ReadDashedLine, so a solid line need not carry them.
constexpr Field LineTypeFields[] = {
    Field::Of<ReadName, &ReceivedLineType::name>(AttributeKeys::Name),
    Field::Of<GetJsonCString, &ReceivedLineType::typeText>(AttributeKeys::Type),
};

// Line types are logged without an old index.
constexpr AttributeCreation Creation = {"Info: Line import success: '%s' #%d",
                                        "Warning: Line is exist: '%s' #%d", false, false};

} // namespace

// Fills the line type and colour keys of separator. The line type is built in an object of its own
// and attached once complete, so a failed read leaves separator as it was.
StatusCode GetCompositeLineJSON(const AttributeHandler& handler, AttributeHandler::Index lineType,
                                unsigned short pen, Json::Value& separator) {
    API_Attribute line = {};
    GS::UniString name;
    if (StatusCode status = ReadAttribute(API_LinetypeID, lineType, "GetCompositeLineJSON", line, name))
        return status;
    const std::string utf8Name = Utf8(name);
    Json::Value object(Json::objectValue);
    object[AttributeKeys::Name] = utf8Name;
    if (line.linetype.type == APILine_DashedLine) {
        object[AttributeKeys::Type] = Dashed;
        object[Period] = line.linetype.period;
        AttributeDefHolder holder;
        if (GSErrCode err = ACAPI_Attribute_GetDef(API_LinetypeID, lineType, &holder.defs)) {
            Log("Error: ACAPI_Attribute_GetDef: 'GetCompositeLineJSON' #%d #%s", static_cast<int>(lineType),
                ApiErrorName(err));
            return StatusAttributeError;
        }
        Json::Value dashes(Json::arrayValue);
        const Int64 stored = HandleCount(holder.defs.ltype_dashItems);
        // The record's count and the handle's size come from two separate host calls; taking the
        // smaller keeps the loop inside the handle. A record count of 5 with 3 stored items writes
        // 3 dashes.
        const Int64 count = line.linetype.nItems < stored ? line.linetype.nItems : stored;
        // The host stores no positions, so begin is the running sum of the dashes and gaps before
        // it. Items of 3 + 2 and 2 + 3 are written with begins 0 and 5.
        double begin = 0.0;
        for (Int64 k = 0; k < count; ++k) {
            const API_LinetypeItem& item = (*holder.defs.ltype_dashItems)[k];
            Json::Value dash(Json::objectValue);
            dash[Begin] = begin;
            dash[Length] = item.lFreq;
            dashes.append(dash);
            begin += item.lFreq + item.lPeriod;
        }
        object[Dashes] = dashes;
    } else {
        object[AttributeKeys::Type] = Solid;
    }
    separator[AttributeKeys::LineType] = object;
    Json::Value color(Json::objectValue);
    // A pen whose colour cannot be had only leaves the colour key out; the line type is still
    // exported.
    if (handler.GetPenColorJSON(pen, color) == StatusOk)
        separator[AttributeKeys::Color] = color;
    Log("Info: Line export success: '%s' #%d", Utf8(name).c_str(), static_cast<int>(lineType));
    return StatusOk;
}

// Sets index only on success, so the caller must not use it after an error status.
StatusCode ImportLineType(const Json::Value& lineType, AttributeHandler::Index& index) {
    ReceivedLineType received;
    if (StatusCode status =
            ReadEntry(lineType, "Error: Composite / Component Separator LineType is not a json object.",
                      LineTypeFields, received))
        return status;
    API_Attribute& line = received.line;
    line.header.typeID = API_LinetypeID;
    line.header.flags = CreatedLineTypeFlags;
    SetRecordName(line.header, received.name);

    AttributeDefHolder holder;
    if (std::string(received.typeText) == Dashed) {
        if (StatusCode status = ReadDashedLine(lineType, line.linetype, holder.defs))
            return status;
    } else {
        // Any type text other than the dashed one ends up here, and its period and dashes are
        // ignored.
        line.linetype.type = APILine_SolidLine;
    }
    if (StatusCode status = AttributeHandler::CreateNamed(Creation, line, &holder.defs, received.name, 0))
        return status;
    // The index is taken from the header after the call, because the record was sent without one.
    index = line.header.index;
    return StatusOk;
}
