/*
 * Finds GDL parameters by name, checks that a requested value suits one, and writes texts and
 * arrays into it. An array is first built in a fresh memory block; the parameter's old block and
 * dimensions are replaced only once that has succeeded, so a refused table leaves the parameter
 * unchanged. Callers should ask GdlParamAccepts first, since the setters do not check the
 * parameter's type.
 */
#include "Library/LibPartGdlParams.hpp"
#include "Core/CommandLog.hpp"
#include "Core/HostText.hpp"

#include "Core/GdlParamMemo.hpp"

#include "BM.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

// The name field may be filled to its last byte without a NUL, hence the bounded length.
std::string GdlParamName(const API_AddParType& param) {
    return std::string(param.name, strnlen(param.name, sizeof(param.name)));
}

// The match is exact and the first one wins. The result points into the handle's block, so it is
// valid only while that block is neither resized nor disposed of.
API_AddParType* FindGdlParam(API_AddParType** params, const char* name) {
    Int32 count = GdlParamCount(params);
    for (Int32 i = 0; i < count; ++i) {
        if (GdlParamName((*params)[i]) == name)
            return &(*params)[i];
    }
    return nullptr;
}

bool GdlParamAccepts(const API_AddParType& param, const JsonGdlParameter& value) {
    // Any type other than a text counts as numeric here. An array must also have rows of the
    // matching sort: number rows are refused for a text array.
    const bool text = param.typeID == APIParT_CString;
    bool accepted = false;
    if (param.typeMod == API_ParArray)
        accepted = value.kind == GdlValueKind::Array &&
                   !(text ? value.stringRows.empty() : value.numberRows.empty());
    else
        accepted = value.kind == (text ? GdlValueKind::Text : GdlValueKind::Number);
    if (!accepted)
        VerboseReportF("Warning: %s parameter is not set, its value is of another kind; it keeps its value.",
                       value.name);
    return accepted;
}

void SetGdlParamText(API_AddParType& param, const char* utf8) {
    CopyToHostField(GS::UniString(utf8, CC_UTF8), param.value.uStr);
}

namespace {

template <class Row> uint64_t LongestRow(const std::vector<Row>& rows) {
    uint64_t longest = 0;
    for (const Row& row : rows)
        longest = std::max<uint64_t>(longest, row.size());
    return longest;
}

// The host sizes a block in 32 bits: a table must be within the request's
// bounds and its block within that before anything is allocated.
bool FitsBlock(uint64_t dim1, uint64_t dim2, uint64_t bytes) {
    // The product is taken in 64 bits, as 65535 * 65535 would overflow a signed 32-bit integer.
    return dim1 <= MaxGdlTableRows && dim2 <= MaxGdlTableColumns && dim1 * dim2 <= MaxGdlTableCells &&
           bytes <= static_cast<uint64_t>(std::numeric_limits<Int32>::max());
}

GSHandle NewBlock(uint64_t dim1, uint64_t dim2, uint64_t bytes) {
    if (!FitsBlock(dim1, dim2, bytes))
        return nullptr;
    return BMAllocateHandle(static_cast<Int32>(bytes), ALLOCATE_CLEAR, 0);
}

void ReplaceBlock(API_AddParType& param, GSHandle block, uint64_t dim1, uint64_t dim2) {
    // Runs only with the new block in hand; the parameter then owns it.
    BMKillHandle(&param.value.array);
    param.value.array = block;
    param.dim1 = static_cast<Int32>(dim1);
    param.dim2 = static_cast<Int32>(dim2);
}

} // namespace

bool SetGdlParamTextArray(API_AddParType& param, const std::vector<std::vector<std::string>>& rows,
                          bool& extended) {
    extended = false;
    const uint64_t dim1 = rows.size(), dim2 = LongestRow(rows);
    // The byte count is not known until the texts are converted, so only the dimensions are tested
    // here, before the reserve. NewBlock tests again with the real size.
    if (!FitsBlock(dim1, dim2, 0))
        return false;
    std::vector<std::u16string> cells;
    cells.reserve(static_cast<size_t>(dim1 * dim2));
    uint64_t units = 0;
    for (const auto& row : rows) {
        for (uint64_t column = 0; column < dim2; ++column) {
            if (column < row.size())
                cells.push_back(GS::UniString(row[column].c_str(), CC_UTF8).ToU16());
            else {
                cells.emplace_back();
                extended = true;
            }
            // One more unit for the NUL: cells "ab" and "" take 3 + 1 = 4 units, or 8 bytes.
            units += cells.back().size() + 1;
        }
    }
    GSHandle block = NewBlock(dim1, dim2, units * sizeof(char16_t));
    if (block == nullptr)
        return false;
    // Each cell's text ends with a NUL, the texts packed one after another.
    char16_t* at = reinterpret_cast<char16_t*>(*block);
    for (const std::u16string& cell : cells) {
        std::copy(cell.begin(), cell.end(), at);
        // Steps over the NUL, which is already there because the block was allocated cleared.
        at += cell.size() + 1;
    }
    ReplaceBlock(param, block, dim1, dim2);
    return true;
}

bool SetGdlParamNumberArray(API_AddParType& param, const std::vector<std::vector<double>>& rows,
                            bool& extended) {
    extended = false;
    const uint64_t dim1 = rows.size(), dim2 = LongestRow(rows);
    GSHandle block = NewBlock(dim1, dim2, dim1 * dim2 * sizeof(double));
    if (block == nullptr)
        return false;
    double* cells = reinterpret_cast<double*>(*block);
    for (const auto& row : rows) {
        // Short rows keep the cleared block's zeros at their end: {1, 2, 3} and {4} are stored as
        // 1, 2, 3, 4, 0, 0.
        std::copy(row.begin(), row.end(), cells);
        extended = extended || row.size() < dim2;
        cells += dim2;
    }
    ReplaceBlock(param, block, dim1, dim2);
    return true;
}
