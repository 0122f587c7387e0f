// A listing written item by item must be byte for byte what the JSON
// library's compact writer gives the array of the same items.
#include "Json/JsonArrayText.hpp"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The expected text. An empty list never reaches append, so array stays a null value and the
// writer gives null, not []; the item by item text has to match that too.
std::string WholeArray(const std::vector<Json::Value>& items) {
    Json::Value array;
    for (const Json::Value& item : items)
        array.append(item);
    Json::FastWriter writer;
    // Without this the writer ends its text with a line feed, which would count as a difference.
    writer.omitEndingLineFeed();
    return writer.write(array);
}

std::string ItemByItem(const std::vector<Json::Value>& items) {
    JsonArrayText text;
    for (const Json::Value& item : items)
        text.Append(item);
    return text.Take();
}

// Items nest objects and an array, so commas and brackets inside an item meet those of the
// listing. jsoncpp writes members in key order, not in the order they are set here.
Json::Value Listed(const std::string& id, const Json::Value& value) {
    Json::Value item;
    item["archicadId"] = id;
    item["plainIntelligentObject"]["platform"] = "archicad";
    Json::Value entry;
    entry["id"] = "A";
    entry["value"] = value;
    item["attributeList"].append(entry);
    return item;
}

TEST(JsonArrayTextTest, GivesTheWholeArraysBytes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The string with a NUL is given its length, 4 + 1 + 7 = 12 bytes; as a plain literal it would
    // end after the first 4.
    const std::vector<std::vector<Json::Value>> cases = {
        {},
        {Json::Value()},
        {Json::Value(Json::arrayValue), Json::Value(Json::objectValue)},
        {Listed("x", 1.5), Listed("y", 0.1), Listed("z", -0.0)},
        {Listed("a", nan), Listed("b", inf), Listed("c", -inf), Listed("d", 1e300)},
        {Listed("e", Json::Int64(-9200000000000000000)), Listed("f", true), Listed("g", 3.0)},
        {Listed("quote \" back \\ line \n tab \t", "\x01 control"),
         Listed("\xC3\xA4 umlaut", "\xE2\x82\xAC")},
        {Listed("ill \xFF formed", std::string("nul \0 inside", 12))},
        {Json::Value("text"), Json::Value(7), Listed("h", Json::Value())},
    };
    for (const auto& items : cases) {
        SCOPED_TRACE(WholeArray(items));
        EXPECT_EQ(ItemByItem(items), WholeArray(items));
    }
}

} // namespace
