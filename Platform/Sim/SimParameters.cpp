/*
 * Converts parameters between LibPartParameter, which holds its values in vectors, and the API's
 * fixed-size records, whose arrays live in separate memory handles. ToRecord and FromRecords are
 * the two directions, and the Param functions build single records. Each array record owns its
 * handle, so a list must be released with DisposeParamList, which frees the arrays before the list
 * itself. Dimensions and text lengths are bounded on both ways, since records have fixed fields
 * and their arrays may be shorter than declared.
 */
#include "SimParameters.hpp"
#include "BM.hpp"
#include "SimLibraries.hpp"

#include <algorithm>
#include <cstring>

namespace Sim {

namespace {

API_AddParType Empty(const char* name, API_AddParID type, const char16_t* description) {
    API_AddParType param;
    // The zero fill also provides the terminators: the name and description copies below stop one
    // unit short of their fields. A null description leaves the field empty.
    std::memset(&param, 0, sizeof(param));
    param.typeID = type;
    std::strncpy(param.name, name, sizeof(param.name) - 1);
    for (size_t n = 0; description != nullptr && n + 1 < API_UAddParDescLen && description[n] != 0; ++n)
        param.uDescname[n] = description[n];
    return param;
}

// Gives the length of the longest row, so rows of unequal length fit one rectangular table.
template <class Rows> size_t Columns(const Rows& rows) {
    size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    return columns;
}

} // namespace

API_AddParType NumberParam(const char* name, API_AddParID type, double value, const char16_t* description) {
    API_AddParType param = Empty(name, type, description);
    param.typeMod = API_ParSimple;
    param.value.real = value;
    return param;
}

API_AddParType TextParam(const char* name, const std::u16string& value, const char16_t* description) {
    API_AddParType param = Empty(name, APIParT_CString, description);
    param.typeMod = API_ParSimple;
    // Longer texts are cut to leave the last unit as the terminator that Empty has already zeroed.
    std::copy_n(value.begin(), std::min(value.size(), API_UAddParStrLen - 1), param.value.uStr);
    return param;
}

API_AddParType NumberArrayParam(const char* name, API_AddParID type,
                                const std::vector<std::vector<double>>& rows) {
    API_AddParType param = Empty(name, type, u"");
    param.typeMod = API_ParArray;
    size_t columns = Columns(rows);
    param.dim1 = static_cast<Int32>(rows.size());
    param.dim2 = static_cast<Int32>(columns);
    param.value.array =
        BMAllocateHandle(static_cast<Int32>(rows.size() * columns * sizeof(double)), ALLOCATE_CLEAR, 0);
    // A failed allocation leaves the record without its block; ParamList refuses it.
    if (param.value.array == nullptr)
        return param;
    // Cells lie row after row and the block starts cleared, so short rows end in zeros. Rows {1,
    // 2, 3} and {4} give three columns; the second row starts at cell 3, and cells 4 and 5 stay 0.
    double* cells = reinterpret_cast<double*>(*param.value.array);
    for (size_t r = 0; r < rows.size(); ++r)
        std::copy(rows[r].begin(), rows[r].end(), cells + r * columns);
    return param;
}

API_AddParType TextArrayParam(const char* name, const std::vector<std::vector<std::u16string>>& rows) {
    API_AddParType param = Empty(name, APIParT_CString, u"");
    param.typeMod = API_ParArray;
    size_t columns = Columns(rows);
    std::u16string packed;
    // Texts are packed one behind the other, each with its terminator, and a missing cell becomes
    // a lone terminator so that later cells keep their place. Rows {"a", "bc"} and {"d"} pack into
    // 8 units: a, 0, b, c, 0, d, 0, 0.
    for (const auto& row : rows) {
        for (size_t c = 0; c < columns; ++c) {
            if (c < row.size())
                packed += row[c];
            packed.push_back(u'\0');
        }
    }
    param.dim1 = static_cast<Int32>(rows.size());
    param.dim2 = static_cast<Int32>(columns);
    param.value.array =
        BMAllocateHandle(static_cast<Int32>(packed.size() * sizeof(char16_t)), ALLOCATE_CLEAR, 0);
    if (param.value.array != nullptr)
        std::memcpy(*param.value.array, packed.data(), packed.size() * sizeof(char16_t));
    return param;
}

// Only an array record owns memory. In a simple record the value is a number or text, which must
// not be taken for a handle.
void DisposeParam(API_AddParType& param) {
    if (param.typeMod == API_ParArray)
        BMKillHandle(&param.value.array);
}

// Copies the records but not their array blocks, so the list and the source records then share the
// same handles. Only one side may dispose of them. When null is returned, the arrays still belong
// to the source records.
GSHandle ParamListHandle(const std::vector<API_AddParType>& params) {
    GSHandle list =
        BMAllocateHandle(static_cast<Int32>(params.size() * sizeof(API_AddParType)), ALLOCATE_CLEAR, 0);
    if (list != nullptr && !params.empty())
        std::memcpy(*list, params.data(), params.size() * sizeof(API_AddParType));
    return list;
}

GSHandle ParamList(const std::vector<LibPartParameter>& params) {
    // The records are made where they are handed out, not copied there.
    GSHandle list =
        BMAllocateHandle(static_cast<Int32>(params.size() * sizeof(API_AddParType)), ALLOCATE_CLEAR, 0);
    if (list == nullptr)
        return nullptr;
    auto* records = reinterpret_cast<API_AddParType*>(*list);
    for (size_t i = 0; i < params.size(); ++i) {
        records[i] = ToRecord(params[i]);
        // A null block in an array record marks a failed allocation in ToRecord.
        if (records[i].typeMod == API_ParArray && records[i].value.array == nullptr) {
            // The host hands out all of a list or nothing; the records not made yet are clear.
            DisposeParamList(list);
            return nullptr;
        }
    }
    return list;
}

// The arrays go first because their handles are stored in the list's own block.
void DisposeParamList(GSHandle& list) {
    if (list == nullptr)
        return;
    size_t count = static_cast<size_t>(BMGetHandleSize(list)) / sizeof(API_AddParType);
    API_AddParType* params = reinterpret_cast<API_AddParType*>(*list);
    for (size_t i = 0; i < count; ++i)
        DisposeParam(params[i]);
    BMKillHandle(&list);
}

} // namespace Sim

namespace Sim {

API_AddParType ToRecord(const LibPartParameter& p) {
    auto type = static_cast<API_AddParID>(p.typeCode);
    const char16_t* description = p.description.c_str();
    if (!p.array) {
        static const std::u16string NoText;
        return type == APIParT_CString
                   ? TextParam(p.name.c_str(), p.texts.empty() ? NoText : p.texts[0], description)
                   : NumberParam(p.name.c_str(), type, p.numbers.empty() ? 0.0 : p.numbers[0], description);
    }
    // Negative dimensions count as 0 before the conversion to size_t, where they would turn into
    // huge sizes.
    size_t rows = static_cast<size_t>(std::max(p.dim1, 0)),
           columns = static_cast<size_t>(std::max(p.dim2, 0));
    API_AddParType record;
    if (type == APIParT_CString) {
        std::vector<std::vector<std::u16string>> cells(rows, std::vector<std::u16string>(columns));
        // Maps the flat list to rows and columns: with 3 columns, value 4 goes to row 1, column 1.
        // Surplus values are dropped and missing ones stay empty. With no columns the bound is 0,
        // so the divisions below are not reached.
        for (size_t i = 0; i < rows * columns && i < p.texts.size(); ++i)
            cells[i / columns][i % columns] = p.texts[i];
        record = TextArrayParam(p.name.c_str(), cells);
    } else {
        std::vector<std::vector<double>> cells(rows, std::vector<double>(columns, 0.0));
        for (size_t i = 0; i < rows * columns && i < p.numbers.size(); ++i)
            cells[i / columns][i % columns] = p.numbers[i];
        record = NumberArrayParam(p.name.c_str(), type, cells);
    }
    // The array builders take no description, so it is added here, again leaving the last unit as
    // terminator.
    std::copy_n(p.description.begin(), std::min(p.description.size(), API_UAddParDescLen - 1),
                record.uDescname);
    return record;
}

// The caller takes over the array handles of the records. Unlike ParamList, this doesn't stop at
// an array whose block could not be allocated.
std::vector<API_AddParType> ToRecords(const std::vector<LibPartParameter>& params) {
    std::vector<API_AddParType> records;
    records.reserve(params.size());
    for (const LibPartParameter& p : params)
        records.push_back(ToRecord(p));
    return records;
}

// Copies everything out of the records and leaves the handle and its arrays with the caller. The
// number of records follows from the handle's size, so it must hold whole records.
std::vector<LibPartParameter> FromRecords(API_AddParType** params) {
    std::vector<LibPartParameter> result;
    if (params == nullptr)
        return result;
    size_t count =
        static_cast<size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(params))) / sizeof(API_AddParType);
    result.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const API_AddParType& record = (*params)[i];
        LibPartParameter p;
        // The search is limited to the field, so a name that fills it without a terminator is
        // still read within bounds.
        p.name.assign(record.name, strnlen(record.name, sizeof(record.name)));
        p.typeCode = record.typeID;
        size_t d = 0;
        while (d < API_UAddParDescLen && record.uDescname[d] != 0)
            ++d;
        p.description.assign(record.uDescname, d);
        if (record.typeMod != API_ParArray) {
            if (record.typeID == APIParT_CString) {
                size_t n = 0;
                while (n < API_UAddParStrLen && record.value.uStr[n] != 0)
                    ++n;
                p.texts.push_back(std::u16string(record.value.uStr, n));
            } else {
                p.numbers.push_back(record.value.real);
            }
        } else {
            p.array = true;
            p.dim1 = record.dim1;
            p.dim2 = record.dim2;
            // Reading is bounded both by the declared cells and by the real size of the block, so
            // dimensions larger than the data give fewer values instead of a read past the end.
            size_t cells =
                static_cast<size_t>(std::max(record.dim1, 0)) * static_cast<size_t>(std::max(record.dim2, 0));
            size_t bytes = record.value.array ? static_cast<size_t>(BMGetHandleSize(record.value.array)) : 0;
            if (record.typeID == APIParT_CString) {
                const char16_t* units =
                    record.value.array ? reinterpret_cast<const char16_t*>(*record.value.array) : nullptr;
                size_t total = bytes / sizeof(char16_t), at = 0;
                // Walks the packed texts and steps over one terminator each time. From a, 0, b, c,
                // 0 it takes "a" at 0 and "bc" at 2, then stops at 5. Two terminators in a row
                // give an empty text, which keeps the following cells in place.
                for (size_t c = 0; c < cells && at < total; ++c) {
                    size_t end = at;
                    while (end < total && units[end] != 0)
                        ++end;
                    p.texts.push_back(std::u16string(units + at, end - at));
                    at = end + 1;
                }
            } else {
                const double* numbers =
                    record.value.array ? reinterpret_cast<const double*>(*record.value.array) : nullptr;
                for (size_t c = 0; c < cells && c < bytes / sizeof(double); ++c)
                    p.numbers.push_back(numbers[c]);
            }
        }
        result.push_back(std::move(p));
    }
    return result;
}

} // namespace Sim
