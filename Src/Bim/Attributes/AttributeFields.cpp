#include "Bim/Attributes/AttributeFields.hpp"
#include "Bim/Attributes/AttributeKeys.hpp"

Json::Value FieldJson(const API_RGBColor& color) {
    Json::Value object(Json::objectValue);
    object[AttributeKeys::Red] = static_cast<Int32>(color.f_red * 255.0);
    object[AttributeKeys::Green] = static_cast<Int32>(color.f_green * 255.0);
    object[AttributeKeys::Blue] = static_cast<Int32>(color.f_blue * 255.0);
    object[AttributeKeys::Type] = AttributeKeys::Normal;
    return object;
}
