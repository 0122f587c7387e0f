/*
 * Finds a GDL parameter record by name and writes texts or whole tables into it. Both array
 * setters flatten their rows into one run of bytes, row after row, with each row as wide as the
 * longest one, and leave the swap of the host block to ReplaceBlock. FindParameter returns a
 * pointer into the block behind `params`, so it must not be used once that handle is resized or
 * freed.
 */
#include "Library/LibPartParameters.hpp"
#include "Core/HostText.hpp"

#include "Core/GdlParameterMemo.hpp"

#include "BM.hpp"

#include <algorithm>
#include <cstring>

std::string RecordName(const API_AddParType& param) {
    return std::string(param.name, strnlen(param.name, sizeof(param.name)));
}

API_AddParType* FindParameter(API_AddParType** params, const char* name) {
    Int32 count = ParameterCount(params);
    for (Int32 i = 0; i < count; ++i) {
        if (RecordName((*params)[i]) == name)
            return &(*params)[i];
    }
    return nullptr;
}

void SetParameterText(API_AddParType& param, const char* utf8) {
    CopyToHostField(GS::UniString(utf8, CC_UTF8), param.value.uStr);
}

namespace {

template <class Row> size_t LongestRow(const std::vector<Row>& rows) {
    size_t longest = 0;
    for (const Row& row : rows)
        longest = std::max(longest, row.size());
    return longest;
}

// The new block is allocated and filled before the old one is freed, so a failed allocation leaves
// the parameter with its block and dimensions intact. From then on the parameter owns the block.
bool ReplaceBlock(API_AddParType& param, const std::vector<char>& bytes, size_t dim1, size_t dim2) {
    GSHandle block = BMAllocateHandle(static_cast<Int32>(bytes.size()), ALLOCATE_CLEAR, 0);
    if (block == nullptr)
        return false;
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (!bytes.empty())
        std::memcpy(*block, bytes.data(), bytes.size());
    BMKillHandle(&param.value.array);
    param.value.array = block;
    param.dim1 = static_cast<Int32>(dim1);
    param.dim2 = static_cast<Int32>(dim2);
    return true;
}

} // namespace

// Cells are stored as NUL-terminated UTF-16 texts back to back, and a missing cell is a lone NUL.
// The rows {"ab"} and {"c", "d"} give dimensions 2 by 2 and 3 + 1 + 2 + 2 = 8 units, or 16 bytes,
// with `extended` set.
bool SetTextArray(API_AddParType& param, const std::vector<std::vector<std::string>>& rows, bool& extended) {
    extended = false;
    size_t dim2 = LongestRow(rows);
    std::vector<char> bytes;
    for (const auto& row : rows) {
        for (size_t column = 0; column < dim2; ++column) {
            std::u16string cell;
            if (column < row.size())
                cell = GS::UniString(row[column].c_str(), CC_UTF8).ToU16();
            else
                extended = true;
            cell.push_back(0);
            const char* raw = reinterpret_cast<const char*>(cell.data());
            bytes.insert(bytes.end(), raw, raw + cell.size() * sizeof(char16_t));
        }
    }
    return ReplaceBlock(param, bytes, rows.size(), dim2);
}

// The rows {1, 2, 3} and {4} become 1, 2, 3, 4, 0, 0 with dimensions 2 by 3; the cell at row r and
// column c, counted from 0, has index r * 3 + c.
bool SetNumberArray(API_AddParType& param, const std::vector<std::vector<double>>& rows, bool& extended) {
    extended = false;
    size_t dim2 = LongestRow(rows);
    std::vector<double> cells;
    for (const auto& row : rows) {
        for (size_t column = 0; column < dim2; ++column) {
            if (column < row.size()) {
                cells.push_back(row[column]);
            } else {
                cells.push_back(0.0);
                extended = true;
            }
        }
    }
    // The end is computed in doubles and cast afterwards, so the range covers whole cells, not one
    // byte for each.
    std::vector<char> bytes(reinterpret_cast<const char*>(cells.data()),
                            reinterpret_cast<const char*>(cells.data() + cells.size()));
    return ReplaceBlock(param, bytes, rows.size(), dim2);
}
