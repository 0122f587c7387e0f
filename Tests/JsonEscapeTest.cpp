// The escaping copies runs that need nothing whole and looks at the bytes
// between them one by one: every kind of byte must come out the same wherever
// it falls against those runs, and a reader must get the text back.
#include "Json/JsonEscape.hpp"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

namespace {

const std::string R = "\xEF\xBF\xBD"; // U+FFFD

struct Case {
    std::string text;
    std::string escaped;
};

const Case Cases[] = {
    {"\"", "\\\""},
    {"\\", "\\\\"},
    {"\n", "\\n"},
    {"\t", "\\t"},
    {"\b", "\\b"},
    {"\f", "\\f"},
    {"\r", "\\r"},
    {std::string(1, '\0'), "\\u0000"},
    {"\x01", "\\u0001"},
    {"\x1F", "\\u001f"},
    {" ", " "},
    {"\x7F", "\x7F"},
    {"/", "/"},
    {"\xC3\xA9", "\xC3\xA9"},
    {"\xE2\x82\xAC", "\xE2\x82\xAC"},
    {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {"\x80", R},
    {"\xC3", R},
    {"\xE2\x82", R},
    {"\xF0\x9F\x98", R},
    {"\xC0\xAF", R + R},
    {"\xED\xA0\x80", R + R + R},
    {"\xF4\x90\x80\x80", R + R + R + R},
    {"\xFF", R},
    {"\"\\\"", "\\\"\\\\\\\""},
};

TEST(JsonEscapeTest, EveryKindOfByteAtEveryPlaceOfARun) {
    for (const Case& c : Cases) {
        for (size_t before = 0; before <= 17; ++before) {
            for (size_t after : {0, 1, 7, 8, 9, 16}) {
                const std::string head(before, 'a');
                const std::string tail(after, 'z');
                EXPECT_EQ(EscapeJsonString(head + c.text + tail), head + c.escaped + tail)
                    << "text " << testing::PrintToString(c.text) << " after " << before << " before "
                    << after;
            }
        }
    }
}

TEST(JsonEscapeTest, AppendsToWhatIsThere) {
    std::string out = "x\"";
    AppendJsonEscaped(out, "a\"b", 3);
    EXPECT_EQ(out, "x\"a\\\"b");
    AppendJsonEscaped(out, nullptr, 0);
    EXPECT_EQ(out, "x\"a\\\"b");
}

// Every byte from 0 to 127 and long runs between them: jsoncpp reads the text back.
TEST(JsonEscapeTest, AReaderGetsTheTextBack) {
    std::string text;
    for (int round = 0; round < 3; ++round) {
        for (int byte = 0; byte < 128; ++byte) {
            text += static_cast<char>(byte);
            text += std::string(static_cast<size_t>(byte % 19), 'm');
            text += "\xC3\xA9\xE2\x82\xAC";
        }
    }
    Json::Value value;
    ASSERT_TRUE(Json::Reader().parse("\"" + EscapeJsonString(text) + "\"", value));
    EXPECT_EQ(value.asString(), text);
}

} // namespace
