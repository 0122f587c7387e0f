/*
 * Holds one GDL parameter and carries it between the host's record, the JSON document and a
 * comparison of the two. The value kind and the array flag together select which of the four
 * stores counts: the single number, the single text, the number table or the text table. Numbers
 * stay in the units of their source, host units after FromApi and JSON units after FromJson.
 * Conversion happens only when ToJson writes a value or IsSameGdlParam compares two. That
 * comparison therefore expects the host's parameter first and the one read from JSON second.
 */
#include "Bim/Values/BimGdlParam.hpp"
#include "Bim/Values/SameRows.hpp"
#include "Bim/Attributes/AttributeHandler.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonGdlParameter.hpp"
#include "Json/JsonInt32.hpp"
#include "Json/JsonReaders.hpp"
#include "Core/Units.hpp"
#include "Core/HostText.hpp"

#include "BM.hpp"
#include "Round.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Bim {

namespace {

// Applied in host units: for a length it is 0.01 mm, so 500 and 500.005 mm count as equal while
// 500 and 500.02 mm do not.
constexpr double RealTolerance = 1e-5;

const char* const IdKey = "id";
const char* const ValueKey = "value";

// Attribute references such as surfaces, fills and pens are indexes, hence whole numbers. A type
// not listed here gives back the caller's kind, so FromApi keeps what the parameter already had.
UInt32 KindOfApiType(UInt32 type, UInt32 unchanged) {
    switch (type) {
    case APIParT_Integer:
    case APIParT_LightSw:
    case APIParT_LineTyp:
    case APIParT_Mater:
    case APIParT_FillPat:
    case APIParT_PenCol:
    case APIParT_BuildingMaterial:
    case APIParT_Profile:
        return BimGdlParam::KindInteger;
    case APIParT_Length:
    case APIParT_Angle:
    case APIParT_RealNum:
    // Colour channels and intensities run from 0 to 1: rounding would lose them.
    case APIParT_ColRGB:
    case APIParT_Intens:
        return BimGdlParam::KindReal;
    case APIParT_CString:
        return BimGdlParam::KindString;
    case APIParT_Boolean:
        return BimGdlParam::KindBool;
    // Separators and titles carry no value; this kind makes GdlParamsToJson leave them out.
    case APIParT_Separator:
    case APIParT_Title:
        return BimGdlParam::KindNone;
    default:
        return unchanged;
    }
}

// The kind follows the way the number was written, not what the parameter means: 500 is an integer
// and 500.0 a real, even for the same length.
UInt32 KindOfJsonNumber(const Json::Value& value) {
    if (value.isBool())
        return BimGdlParam::KindBool;
    return value.type() == Json::realValue ? BimGdlParam::KindReal : BimGdlParam::KindInteger;
}

bool IsNumberKind(UInt32 kind) {
    return kind == BimGdlParam::KindBool || kind == BimGdlParam::KindInteger || kind == BimGdlParam::KindReal;
}

bool IsJsonNumber(const Json::Value& value) {
    return value.isBool() || value.isNumeric();
}

// The number a JSON scalar stands for; integers as a 32-bit integer, as the
// integer reader converts them. Reals must be finite, integers within 32 bits.
StatusCode ReadJsonNumber(const Json::Value& value, const GS::UniString& name, double& number) {
    if (value.isBool()) {
        number = value.asBool() ? 1.0 : 0.0;
        return StatusOk;
    }
    if (value.type() == Json::realValue) {
        number = value.asDouble();
        if (std::isfinite(number))
            return StatusOk;
        VerboseReportF("Error: %s parameter in json object is malformed, it should be a finite number.",
                       name.ToCStr(CC_UTF8).Get());
        return StatusJsonFormatError;
    }
    // Checked before asInt, which JsonCpp refuses for a value outside the int range: 3000000000 is
    // reported under the parameter's name instead.
    if (!FitsInt32(value))
        return ReportNotInt32(name.ToCStr(CC_UTF8).Get());
    number = static_cast<double>(value.asInt());
    return StatusOk;
}

// Turns a JSON number into what the host stores: a length of 500 becomes 0.5 and an angle of 180
// becomes pi. Other types are the same on both sides.
double ToHostUnits(UInt32 apiType, double value) {
    if (apiType == APIParT_Length)
        return value * MetresPerMillimetre;
    if (apiType == APIParT_Angle)
        return value * RadiansPerDegree;
    return value;
}

// An old index as the handler's maps key it; a value no key can hold has no entry.
double MappedIndex(UInt32 apiType, double oldIndex, const AttributeHandler& handler) {
    // The negated form also catches NaN, for which both comparisons are false. Converting such a
    // value, or one beyond the int range, to int would be undefined.
    if (!(oldIndex >= std::numeric_limits<int>::min() && oldIndex <= std::numeric_limits<int>::max()))
        return 0.0;
    int key = static_cast<int>(oldIndex);
    switch (apiType) {
    case APIParT_Mater:
        return handler.GetSurfaceIndex(key);
    case APIParT_FillPat:
        return handler.GetFillIndex(key);
    case APIParT_BuildingMaterial:
        return handler.GetBuildingMaterialIndex(key);
    // Only surfaces, fills and building materials are translated; pens, line types, profiles and
    // plain integers are compared by the number they came with.
    default:
        return oldIndex;
    }
}

// The two values are not interchangeable: only the incoming one is mapped or converted, since the
// current one already has the host's indexes and units. The kind is the current parameter's, so an
// incoming 2.6 for an integer parameter counts as 3.
bool IsSameNumber(const BimGdlParam& current, double currentValue, double incomingValue,
                  const AttributeHandler& handler) {
    UInt32 kind = current.GetValueKind();
    if (kind == BimGdlParam::KindBool || kind == BimGdlParam::KindInteger) {
        // Whole numbers compared at full width: two indexes that differ beyond
        // 16 bits are different values.
        double currentWhole = std::round(currentValue);
        double incomingWhole = MappedIndex(current.GetApiType(), std::round(incomingValue), handler);
        // Exact on purpose, as both sides are whole by now; neighbouring indexes are different
        // attributes.
        return currentWhole == incomingWhole;
    }
    return std::fabs(currentValue - ToHostUnits(current.GetApiType(), incomingValue)) <= RealTolerance;
}

} // namespace

BimGdlParam::BimGdlParam(const API_AddParType& param) {
    FromApi(param);
}

void BimGdlParam::FromApi(const API_AddParType& param) {
    // The length is bounded by the field, so a name that fills it without a terminating zero is
    // not read past its end.
    name = GS::UniString(param.name, static_cast<USize>(strnlen(param.name, sizeof(param.name))), CC_Default);
    description = HostFieldText(param.uDescname);
    apiType = static_cast<UInt32>(param.typeID);
    if (param.typeMod == API_ParSimple)
        isArray = false;
    else if (param.typeMod == API_ParArray)
        isArray = true;
    // Set before the value is read and also for records that return early, so a separator still
    // gets its kind.
    valueKind = KindOfApiType(apiType, valueKind);

    if (param.typeMod == API_ParSimple) {
        if (apiType == APIParT_CString)
            stringValue = HostFieldText(param.value.uStr);
        else
            numValue = param.value.real;
        return;
    }
    // Only an array record carries a handle; the cells are read within its size.
    if (param.typeMod != API_ParArray || param.value.array == nullptr || param.dim1 < 1 || param.dim2 < 1)
        return;
    // The size in bytes limits both loops below; the dimensions alone could ask for more cells
    // than the handle holds.
    const Int32 size = BMGetHandleSize(param.value.array);
    if (apiType == APIParT_CString) {
        // Text cells lie one after another, row by row, each ended by a zero and each of its own
        // length. For two rows of two columns, the units A 0 B C 0 0 D 0 give the rows "A", "BC"
        // and "", "D".
        const GS::uchar_t* text = reinterpret_cast<const GS::uchar_t*>(*param.value.array);
        const size_t units = static_cast<size_t>(size) / sizeof(GS::uchar_t);
        size_t at = 0;
        for (Int32 row = 0; row < param.dim1 && at < units; ++row) {
            GS::Array<GS::UniString> cells;
            for (Int32 column = 0; column < param.dim2 && at < units; ++column) {
                size_t end = at;
                while (end < units && text[end] != 0)
                    ++end;
                cells.Push(GS::UniString(std::u16string(text + at, end - at)));
                // Steps over the zero. If the last text has none, this lands one past the end,
                // which stops both loops.
                at = end + 1;
            }
            stringTable.Push(std::move(cells));
        }
        return;
    }
    // Numbers are stored row by row without gaps. A handle of 40 bytes holds five doubles, so
    // dimensions of 2 by 3 give a row of three and a row of two.
    const double* cells = reinterpret_cast<const double*>(*param.value.array);
    const size_t count = static_cast<size_t>(size) / sizeof(double);
    size_t at = 0;
    for (Int32 row = 0; row < param.dim1 && at < count; ++row) {
        GS::Array<double> numbers;
        for (Int32 column = 0; column < param.dim2 && at < count; ++column)
            numbers.Push(cells[at++]);
        numberTable.Push(std::move(numbers));
    }
}

// Reads one entry of the document. The host type is not touched, because JSON does not carry it;
// the number is kept as written, in millimetres or degrees where the parameter is a length or an
// angle.
StatusCode BimGdlParam::FromJson(const Json::Value& entry) {
    if (!entry.isObject())
        return StatusJsonFormatError;
    // The name is read first because the error reports for the value quote it.
    if (StatusCode status = GetJsonString(entry, IdKey, name, true))
        return status;
    // A lookup by find tells a missing member by a null pointer; an explicit null is answered the
    // same way.
    const Json::Value* value = entry.find(ValueKey, ValueKey + std::strlen(ValueKey));
    if (value == nullptr || value->isNull())
        return StatusMissingJsonValue;
    if (value->isArray())
        return ReadArray(*value);
    if (value->isString()) {
        valueKind = KindString;
        stringValue = GS::UniString(value->asCString(), CC_UTF8);
        isArray = false;
        return StatusOk;
    }
    if (!IsJsonNumber(*value))
        return StatusJsonFormatError;
    // Read into a local, so a refused number leaves the stored value and kind unchanged.
    double number = 0.0;
    if (StatusCode status = ReadJsonNumber(*value, name, number))
        return status;
    valueKind = KindOfJsonNumber(*value);
    numValue = number;
    isArray = false;
    return StatusOk;
}

// Accepts a flat list or a list of rows. The flat list 1, 2, 3 becomes three rows of one cell, not
// one row of three.
StatusCode BimGdlParam::ReadArray(const Json::Value& rows) {
    isArray = true;
    // A table counts padded to its longest row, as it is applied; checked before
    // each row is taken, so that a refused table holds no more than the bound.
    USize longest = 0;
    for (const Json::Value& element : rows) {
        // A flat element adds a row to one table and a nested row adds one to both, so the larger
        // size is the number of rows read. The 64-bit arithmetic keeps the product from wrapping.
        // With an earlier row of four cells, a third row of two counts as 3 times 4, or 12 cells.
        const uint64_t nextRows = std::max(numberTable.GetSize(), stringTable.GetSize()) + 1ULL;
        const uint64_t columns = std::max<uint64_t>(longest, element.isArray() ? element.size() : 1);
        if (nextRows * columns > MaxGdlTableCells) {
            ReportGdlTableTooLarge(name.ToCStr(CC_UTF8).Get());
            return StatusJsonFormatError;
        }
        if (IsJsonNumber(element)) {
            double number = 0.0;
            if (StatusCode status = ReadJsonNumber(element, name, number))
                return status;
            numberTable.Push({number});
            longest = std::max<USize>(longest, 1);
            valueKind = KindOfJsonNumber(element);
        } else if (element.isString()) {
            stringTable.Push({GS::UniString(element.asCString(), CC_UTF8)});
            longest = std::max<USize>(longest, 1);
            valueKind = KindString;
        } else if (element.isArray()) {
            GS::Array<double> numbers;
            GS::Array<GS::UniString> texts;
            for (const Json::Value& cell : element) {
                if (IsJsonNumber(cell)) {
                    double number = 0.0;
                    if (StatusCode status = ReadJsonNumber(cell, name, number))
                        return status;
                    numbers.Push(number);
                    valueKind = KindOfJsonNumber(cell);
                } else if (cell.isString()) {
                    texts.Push(GS::UniString(cell.asCString(), CC_UTF8));
                    valueKind = KindString;
                } else {
                    // Cells must be scalars: a null, an object or a further nested array refuses
                    // the whole parameter.
                    return StatusJsonFormatError;
                }
            }
            longest = std::max(longest, std::max(numbers.GetSize(), texts.GetSize()));
            // Both tables get a row, even an empty one, so row numbers stay in step whichever
            // table is read later. An empty JSON row adds an empty row to each and leaves the kind
            // alone.
            numberTable.Push(std::move(numbers));
            stringTable.Push(std::move(texts));
        } else {
            return StatusJsonFormatError;
        }
    }
    return StatusOk;
}

// Expects host units and undoes ToHostUnits: a stored length of 0.5 is written as 500.0. A kind
// that is not numeric gives null.
Json::Value BimGdlParam::NumberToJson(double value) const {
    switch (valueKind) {
    case KindBool:
        return Json::Value(RoundToLong(value) != 0);
    case KindInteger:
        return Json::Value(RoundToLong(value));
    case KindReal:
        if (apiType == APIParT_Length)
            return Json::Value(value * MillimetresPerMetre);
        if (apiType == APIParT_Angle)
            return Json::Value(value * DegreesPerRadian);
        return Json::Value(value);
    default:
        return Json::Value();
    }
}

Json::Value BimGdlParam::ToJson() const {
    Json::Value entry(Json::objectValue);
    // UTF-8 like every text of the document, so that a name outside ASCII comes back as itself.
    entry[IdKey] = name.ToCStr(CC_UTF8).Str();
    // A single parameter without a kind is written with its id alone. FromJson would answer such
    // an entry with StatusMissingJsonValue.
    if (!isArray) {
        if (valueKind == KindString)
            entry[ValueKey] = stringValue.ToCStr(CC_UTF8).Str();
        else if (valueKind != KindNotSet && valueKind != KindNone)
            entry[ValueKey] = NumberToJson(numValue);
        return entry;
    }
    // Each row is written as an array, even with one cell, so a column of 1 and 2 comes out as
    // [[1],[2]]. ReadArray takes that form as well as the flat one.
    Json::Value rows(Json::arrayValue);
    if (valueKind == KindString) {
        for (const GS::Array<GS::UniString>& row : stringTable) {
            Json::Value cells(Json::arrayValue);
            for (const GS::UniString& cell : row)
                cells.append(cell.ToCStr(CC_UTF8).Str());
            rows.append(std::move(cells));
        }
    } else {
        for (const GS::Array<double>& row : numberTable) {
            Json::Value cells(Json::arrayValue);
            for (double cell : row)
                cells.append(NumberToJson(cell));
            rows.append(std::move(cells));
        }
    }
    entry[ValueKey] = std::move(rows);
    return entry;
}

// Zero means a single value, and also an array without rows. The kind picks the table to count.
USize BimGdlParam::GetDim1() const {
    if (!isArray)
        return 0;
    return valueKind == KindString ? stringTable.GetSize() : numberTable.GetSize();
}

// Rows may differ in length, so the width is that of the longest: rows of three and two cells give
// 3.
USize BimGdlParam::GetDim2() const {
    if (!isArray)
        return 0;
    USize longest = 0;
    if (valueKind == KindString) {
        for (const auto& row : stringTable)
            longest = std::max(longest, row.GetSize());
    } else {
        for (const auto& row : numberTable)
            longest = std::max(longest, row.GetSize());
    }
    return longest;
}

// Tells whether writing the incoming parameter would change the current one. The order of the
// arguments matters: type, units and index mapping are all taken from the current, host-side
// parameter.
bool IsSameGdlParam(const BimGdlParam& current, const BimGdlParam& incoming,
                    const AttributeHandler& handler) {
    // Numbers are compared by the host parameter's type, whatever JSON kind
    // they came in: 500 is the length the export wrote as 500.0.
    const bool numbers = IsNumberKind(current.GetValueKind()) && IsNumberKind(incoming.GetValueKind());
    // Bool, integer and real may stand for one another; a text never equals a number, so "1" and 1
    // differ.
    if (!numbers && current.GetValueKind() != incoming.GetValueKind())
        return false;
    // Names that differ only in case mean the same parameter.
    if (!current.GetName().IsEqual(incoming.GetName(), GS::CaseInsensitive))
        return false;
    if (current.IsArray() != incoming.IsArray())
        return false;
    const bool texts = current.GetValueKind() == BimGdlParam::KindString;
    if (!current.IsArray()) {
        if (texts)
            return current.GetStringValue() == incoming.GetStringValue();
        return IsSameNumber(current, current.GetNumValue(), incoming.GetNumValue(), handler);
    }
    // The same dimensions, so as many rows.
    if (current.GetDim1() != incoming.GetDim1() || current.GetDim2() != incoming.GetDim2())
        return false;
    if (texts) {
        return IsSameRows(current.GetStringTable(), incoming.GetStringTable(),
                          [](const GS::UniString& a, const GS::UniString& b) { return a == b; });
    }
    // The current cell must stay the first argument, as IsSameNumber converts only the second.
    return IsSameRows(current.GetNumberTable(), incoming.GetNumberTable(),
                      [&](double a, double b) { return IsSameNumber(current, a, b, handler); });
}

Json::Value GdlParamsToJson(const BimGdlParamTable& params) {
    // Empty, not null, when nothing is written: the document reads back.
    Json::Value list(Json::arrayValue);
    for (const auto& entry : params) {
        const BimGdlParam& param = entry.second;
        if (param.GetValueKind() == BimGdlParam::KindNone)
            continue;
        // A parameter whose kind was never set is logged but still listed, so it does not vanish
        // from the document unnoticed.
        if (param.GetValueKind() == BimGdlParam::KindNotSet)
            Log("Error");
        list.append(param.ToJson());
    }
    return list;
}

} // namespace Bim
