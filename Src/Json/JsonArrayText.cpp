#include "Json/JsonArrayText.hpp"

#include <utility>

JsonArrayText::JsonArrayText() {
    writer.omitEndingLineFeed();
}

void JsonArrayText::Append(const Json::Value& item) {
    text += text.empty() ? '[' : ',';
    text += writer.write(item);
}

std::string JsonArrayText::Take() {
    if (text.empty())
        return "null";
    text += ']';
    return std::move(text);
}
