// A JSON array written one item at a time, with the bytes the JSON library's
// compact writer gives the whole array: a long listing then never holds the
// tree of every item at once.
#ifndef JSONARRAYTEXT_HPP
#define JSONARRAYTEXT_HPP

#include <json/json.h>

#include <string>

class JsonArrayText {
public:
    JsonArrayText();

    void Append(const Json::Value& item);
    // The array's text; "null" when nothing was appended, as for a value never made an array.
    std::string Take();

private:
    Json::FastWriter writer;
    std::string text;
};

#endif
