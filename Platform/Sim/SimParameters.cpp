#include "SimParameters.hpp"
#include "BM.hpp"

#include <algorithm>
#include <cstring>

namespace Sim {

namespace {

API_AddParType Empty(const char* name, API_AddParID type, const char16_t* description) {
    API_AddParType param;
    std::memset(&param, 0, sizeof(param));
    param.typeID = type;
    std::strncpy(param.name, name, sizeof(param.name) - 1);
    std::u16string text = description ? description : u"";
    std::copy_n(text.begin(), std::min(text.size(), API_UAddParDescLen - 1), param.uDescname);
    return param;
}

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
    std::memcpy(*param.value.array, packed.data(), packed.size() * sizeof(char16_t));
    return param;
}

void DisposeParam(API_AddParType& param) {
    if (param.typeMod == API_ParArray)
        BMKillHandle(&param.value.array);
}

GSHandle ParamListHandle(const std::vector<API_AddParType>& params) {
    GSHandle list =
        BMAllocateHandle(static_cast<Int32>(params.size() * sizeof(API_AddParType)), ALLOCATE_CLEAR, 0);
    if (list != nullptr && !params.empty())
        std::memcpy(*list, params.data(), params.size() * sizeof(API_AddParType));
    return list;
}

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
