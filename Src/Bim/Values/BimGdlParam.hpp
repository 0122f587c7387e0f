// One GDL parameter of a placed library part: from the host's parameter record
// or from an "attributeList" entry {"id", "value"}, and back to JSON.
#ifndef BIMGDLPARAM_HPP
#define BIMGDLPARAM_HPP

#include "Core/StatusCode.hpp"

#include "APIdefs_LibParts.h"
#include "Array.hpp"
#include "HashTable.hpp"
#include "UniString.hpp"

#include <json/json.h>

class AttributeHandler;

namespace Bim {

class BimGdlParam {
public:
    enum ValueKind : UInt32 {
        KindNotSet = 0,
        KindNone = 1,
        KindString = 2,
        KindBool = 3,
        KindInteger = 4,
        KindReal = 5
    };

    BimGdlParam() = default;
    explicit BimGdlParam(const API_AddParType& param);

    void FromApi(const API_AddParType& param);
    // 6 for a wrong shape, 14 for a missing or null "value"; the fields read so
    // far stay. Values stay in JSON units (millimetres, degrees).
    StatusCode FromJson(const Json::Value& entry);
    Json::Value ToJson() const;

    UInt32 GetApiType() const { return apiType; }
    UInt32 GetValueKind() const { return valueKind; }
    bool IsArray() const { return isArray; }
    double GetNumValue() const { return numValue; }
    const GS::UniString& GetName() const { return name; }
    const GS::UniString& GetDescription() const { return description; }
    const GS::UniString& GetStringValue() const { return stringValue; }
    const GS::Array<GS::Array<GS::UniString>>& GetStringTable() const { return stringTable; }
    const GS::Array<GS::Array<double>>& GetNumberTable() const { return numberTable; }
    // Puts what `map` makes of each number in its place: the value, or every
    // cell of an array.
    template <class Map> void MapNumbers(Map map) {
        numValue = map(numValue);
        for (auto& row : numberTable) {
            for (double& cell : row)
                cell = map(cell);
        }
    }
    // Rows and longest row of the table of the parameter's kind; 0 when not an array.
    USize GetDim1() const;
    USize GetDim2() const;

private:
    StatusCode ReadArray(const Json::Value& rows);
    Json::Value NumberToJson(double value) const;

    UInt32 apiType = 0;
    UInt32 valueKind = KindNotSet;
    GS::UniString name;
    GS::UniString description;
    GS::UniString stringValue;
    double numValue = 0.0;
    bool isArray = false;
    GS::Array<GS::Array<GS::UniString>> stringTable;
    GS::Array<GS::Array<double>> numberTable;
};

using BimGdlParamTable = GS::HashTable<GS::UniString, BimGdlParam>;

// Whether an incoming parameter (from JSON) holds the current one's value (from the host).
bool IsSameGdlParam(const BimGdlParam& current, const BimGdlParam& incoming, const AttributeHandler& handler);
// The "attributeList" array; empty when no parameter is written.
Json::Value GdlParamsToJson(const BimGdlParamTable& params);

} // namespace Bim

#endif
