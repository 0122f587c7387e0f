#include "Json/JsonGdlParameter.hpp"
#include "Core/CommandLog.hpp"
#include "Core/StatusJson.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

const char* const AttributeListKey = "attributeList";
const char* const AttributeArrayError = "json attribute array error";
const char* const AttributeError = "json attribute error";
const char* const AttributeIdError = "json attribute id error";
const char* const MissingIdName = "---";

// Null counts as a number, so a missing value, which reads as null, becomes 0; true and false
// become 1 and 0.
bool IsScalarNumber(const Json::Value& value) {
    return value.isNull() || value.isNumeric() || value.isBool();
}

double AsNumber(const Json::Value& value) {
    return value.isNull() ? 0.0 : value.asDouble();
}

// The name and the text must fit their fields whole: a cut name could name
// another parameter, a cut text would be stored silently shortened.
template <size_t N> bool CopyField(const std::string& value, char (&field)[N]) {
    // A text of N characters is already too long, since the terminating zero needs a place. An
    // embedded NUL is refused because readers of the field would stop there.
    if (value.size() >= N || value.find('\0') != std::string::npos)
        return false;
    std::memcpy(field, value.c_str(), value.size() + 1);
    return true;
}

// Scalars are converted to text, so ["a", 1, null] gives "a", "1" and an empty text. Nested arrays
// and objects are skipped, as asString throws on them.
std::vector<std::string> TextRow(const Json::Value& array) {
    std::vector<std::string> row;
    for (const Json::Value& element : array) {
        if (!element.isArray() && !element.isObject())
            row.push_back(element.asString());
    }
    return row;
}

// Stricter than TextRow: in a table row anything but a string is dropped, and later cells move
// left, so ["a", 1, "b"] gives two cells.
std::vector<std::string> StringsOnly(const Json::Value& array) {
    std::vector<std::string> row;
    for (const Json::Value& element : array) {
        if (element.isString())
            row.push_back(element.asString());
    }
    return row;
}

// Elements that are no scalar numbers are dropped without a gap: [1, "x", null] gives 1 and 0.
std::vector<double> NumberRow(const Json::Value& array) {
    std::vector<double> row;
    for (const Json::Value& element : array) {
        if (IsScalarNumber(element))
            row.push_back(AsNumber(element));
    }
    return row;
}

// The first element decides the form; an empty array holds one null.
const Json::Value& FirstElement(const Json::Value& array) {
    // Static, so that the returned reference outlives the call.
    static const Json::Value null;
    return array.empty() ? null : array[0u];
}

enum class ArrayReading { Read, UnknownKind, TooLarge };

// A flat array becomes a single row, an array of arrays one row per element. Strings go to
// stringRows and numbers to numberRows, never both for one value.
ArrayReading ReadRows(const Json::Value& value, JsonGdlParameter& parameter) {
    const Json::Value& first = FirstElement(value);
    if (first.isString()) {
        parameter.stringRows.push_back(TextRow(value));
        return ArrayReading::Read;
    }
    if (IsScalarNumber(first)) {
        if (value.empty())
            parameter.numberRows.push_back({0.0});
        else
            parameter.numberRows.push_back(NumberRow(value));
        return ArrayReading::Read;
    }
    if (!first.isArray())
        return ArrayReading::UnknownKind;
    // Checked before any row is read: a longer table is refused whatever it holds.
    if (value.size() > MaxGdlTableRows)
        return ArrayReading::TooLarge;
    // The first cell of the first row decides for the whole table. With [[], ["a"]] the empty row
    // counts as null, so the table is numeric: its first row holds 0 and its second stays empty.
    const Json::Value& kind = FirstElement(first);
    if (kind.isString()) {
        // An element that is no array still adds an empty row, so the rows after it keep their
        // index.
        for (const Json::Value& row : value)
            parameter.stringRows.push_back(row.isArray() ? StringsOnly(row) : std::vector<std::string>());
        return ArrayReading::Read;
    }
    if (IsScalarNumber(kind)) {
        for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
            const Json::Value& row = value[i];
            std::vector<double> numbers = row.isArray() ? NumberRow(row) : std::vector<double>();
            // An empty first row counts as holding one null, as an empty value does.
            if (i == 0 && row.empty())
                numbers.push_back(0.0);
            parameter.numberRows.push_back(numbers);
        }
        return ArrayReading::Read;
    }
    return ArrayReading::UnknownKind;
}

// Rows of one and three cells count as 2 * 3 = 6 cells, not four. The product is taken in 64 bits,
// and only after both factors have passed their own limits.
template <class Row> bool WithinTableBounds(const std::vector<Row>& rows) {
    uint64_t columns = 0;
    for (const Row& row : rows)
        columns = std::max<uint64_t>(columns, row.size());
    // Short rows are filled up to the longest, so the cells are rows times that.
    return rows.size() <= MaxGdlTableRows && columns <= MaxGdlTableColumns &&
           static_cast<uint64_t>(rows.size()) * columns <= MaxGdlTableCells;
}

// Flat arrays get their size check here, after reading, since ReadRows limits only the row count
// of tables. On a refusal the rows are cleared, so no partial table stays in the parameter.
ArrayReading ReadArrayValue(const Json::Value& value, JsonGdlParameter& parameter) {
    ArrayReading reading = ReadRows(value, parameter);
    if (reading == ArrayReading::Read &&
        !(WithinTableBounds(parameter.stringRows) && WithinTableBounds(parameter.numberRows)))
        reading = ArrayReading::TooLarge;
    if (reading != ArrayReading::Read) {
        parameter.stringRows.clear();
        parameter.numberRows.clear();
    }
    parameter.kind = GdlValueKind::Array;
    return reading;
}

} // namespace

StatusCode ParseAttributeList(const Json::Value& request, GS::Array<JsonGdlParameter>& parameters,
                              std::string& response) {
    parameters.Clear();
    const Json::Value& list = request.isObject() ? request[AttributeListKey] : Json::Value::nullSingleton();
    if (!list.isArray()) {
        response = ErrorJson(AttributeArrayError);
        VerboseReportF("Warning: %s parameter is not a array.", AttributeListKey);
        return StatusJsonFormatError;
    }
    VerboseReport("Following attributes have arrived with the request:");
    for (const Json::Value& entry : list) {
        if (!entry.isObject()) {
            VerboseReport("Error: attribute is malformed, should be JSON object.");
            response = ErrorJson(AttributeError);
            return StatusJsonFormatError;
        }
        const Json::Value& id = entry["id"];
        if (!id.isString()) {
            VerboseReport("Error: attribute is malformed, it should be string.");
            response = ErrorJson(AttributeIdError);
            return StatusJsonFormatError;
        }
        const std::string name = id.asString();
        const Json::Value& value = entry["value"];
        JsonGdlParameter parameter;
        if (!CopyField(name, parameter.name)) {
            VerboseReportF("!! ERR with param %s, the name is too long !!", name.c_str());
            continue;
        }
        if (IsScalarNumber(value)) {
            parameter.number = AsNumber(value);
            VerboseReportF("  *  name=%s / value=%g  *", parameter.name, parameter.number);
        } else if (value.isString()) {
            parameter.kind = GdlValueKind::Text;
            if (!CopyField(value.asString(), parameter.text)) {
                VerboseReportF("!! ERR with param %s, the text value is too long !!", parameter.name);
                continue;
            }
            VerboseReportF("  *  name=%s / value=%s  *", parameter.name, parameter.text);
        } else if (value.isArray()) {
            ArrayReading reading = ReadArrayValue(value, parameter);
            if (reading == ArrayReading::TooLarge) {
                ReportGdlTableTooLarge(parameter.name);
                parameters.Clear();
                response = ErrorJson(AttributeError);
                return StatusJsonFormatError;
            }
            if (reading == ArrayReading::UnknownKind) {
                VerboseReportF("!! ERR with param %s, value type inside array is unknown !!", parameter.name);
                continue;
            }
            VerboseReportF("  *  name=%s / value=[array]  *", parameter.name);
        } else {
            VerboseReportF("!! ERR with param %s, value type is unknown !!", parameter.name);
            continue;
        }
        parameters.Push(std::move(parameter));
    }
    return StatusOk;
}

// A true result does not mean that every entry was stored: entries with an unfit name or text, or
// with an array or object as value, are left out without a message.
bool ReadBatchAttributeList(const Json::Value& attributeList, GS::Array<JsonGdlParameter>& parameters) {
    parameters.Clear();
    if (!attributeList.isArray())
        return false;
    for (const Json::Value& entry : attributeList) {
        if (!entry.isObject())
            return false;
        // Only a missing "id" stands for "---"; one of another kind, null included, fails the item.
        const bool hasId = entry.isMember("id");
        const Json::Value& id = entry["id"];
        if (hasId && !id.isString())
            return false;
        JsonGdlParameter parameter;
        const Json::Value& value = entry["value"];
        if (!CopyField(hasId ? id.asString() : std::string(MissingIdName), parameter.name))
            continue;
        if (IsScalarNumber(value)) {
            parameter.number = AsNumber(value);
        } else if (value.isString()) {
            parameter.kind = GdlValueKind::Text;
            if (!CopyField(value.asString(), parameter.text))
                continue;
        } else {
            continue;
        }
        parameters.Push(std::move(parameter));
    }
    return true;
}

void ReportGdlTableTooLarge(const char* name) {
    VerboseReportF(
        "Error: attribute %s is malformed, its array is larger than %zu rows, %zu columns or %zu cells.",
        name, MaxGdlTableRows, MaxGdlTableColumns, MaxGdlTableCells);
}
