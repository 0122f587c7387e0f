// A named value of meta information, stored in ARCHICAD as a custom property.
#ifndef BIMMETAINFO_HPP
#define BIMMETAINFO_HPP

#include "Core/StatusCode.hpp"

#include "ACAPinc.h"
#include "Array.hpp"
#include "UniString.hpp"

#include <json/json.h>

namespace Bim {

// Value types as the web platform numbers them (ARCHICAD swaps 1 and 2).
enum BimMetaInfoType : Int32 {
    MetaInfoNone = 0,
    MetaInfoReal = 1,
    MetaInfoInteger = 2,
    MetaInfoString = 3,
    MetaInfoBoolean = 4
};

class BimMetaInfo {
public:
    BimMetaInfo() = default;
    explicit BimMetaInfo(const API_Property& property);

    void Set(const API_Property& property);
    StatusCode FromJson(const Json::Value& item);
    Json::Value ToJson() const;

    const GS::UniString& GetName() const { return name; }
    Int32 GetValueType() const { return valueType; }
    Int32 GetUnitType() const { return unitType; }
    Int32 GetIntegerValue() const { return integerValue; }
    double GetDoubleValue() const { return doubleValue; }
    const GS::UniString& GetStringValue() const { return stringValue; }

private:
    GS::UniString name;
    Int32 valueType = MetaInfoNone;
    Int32 unitType = 0;
    double doubleValue = 0.0;
    Int32 integerValue = 0;
    GS::UniString stringValue;
};

Json::Value MetaInfoToJson(const GS::Array<BimMetaInfo>& infos);

} // namespace Bim

#endif
