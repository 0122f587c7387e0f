/*
 * Checks how a JSON attribute list becomes an array of JsonGdlParameter, through
 * ParseAttributeList for requests and ReadBatchAttributeList for batch items. Each test parses a
 * request text, runs the reader and compares the status, the reply text, the stored parameters and
 * the simulated report lines. The two readers differ in strictness: the first reports and fills a
 * reply on failure, the second works silently and returns a bool. Reports pile up in
 * Sim::GetOutput(), so the loops that read them clear them before each case.
 */
#include "Support/TestText.hpp"
#include "Json/JsonGdlParameter.hpp"
#include "Core/AddOnState.hpp"
#include "Support/HostFixture.hpp"

#include "SimOutput.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TextRows = std::vector<std::vector<std::string>>;
using NumberRows = std::vector<std::vector<double>>;

class AttributeListTest : public TestSupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The tests compare report lines, so verbose mode is on by default; the test with the very
        // long list turns it off again.
        AddOnGlobals().verboseMode = true;
    }
};

TEST_F(AttributeListTest, ValueKinds) {
    // One attribute value and what must be stored for it. A value that is refused drops its own
    // entry and leaves a report line, but the list as a whole still succeeds.
    struct Case {
        std::string value; // the entry's "value" member, or empty for none
        bool added;
        std::string text;
        double number;
        // A row that begins with a text becomes a text row. Numbers and booleans in a flat row are
        // written as text and null becomes an empty one, while nested arrays and objects are left
        // out: ["x", 2, true, null, [1], {}] gives x, 2, true and an empty text. In a table of
        // text rows the number is dropped: [["a", 1], ["b"]] gives a and b.
        TextRows textRows;
        // A row that begins with a number keeps numbers, with true, false and null as 1 or 0, and
        // leaves texts out: [1, "x", 2, false, null] gives 1, 2, 0, 0. An empty array becomes a
        // single 0, also as a row of a table. An element beside the rows that is no array gives an
        // empty row, as the 4 in [[1, 2], [3], 4].
        NumberRows numberRows;
        std::string line;
    } cases[] = {
        {"", true, "", 0, {}, {}, "  *  name=p / value=0  *"},
        {"null", true, "", 0, {}, {}, "  *  name=p / value=0  *"},
        {"true", true, "", 1, {}, {}, "  *  name=p / value=1  *"},
        {"false", true, "", 0, {}, {}, "  *  name=p / value=0  *"},
        {"2.5", true, "", 2.5, {}, {}, "  *  name=p / value=2.5  *"},
        {"-7", true, "", -7, {}, {}, "  *  name=p / value=-7  *"},
        {"\"Oak 50%\"", true, "Oak 50%", 0, {}, {}, "  *  name=p / value=Oak 50%  *"},
        {"[]", true, "", 0, {}, {{0}}, "  *  name=p / value=[array]  *"},
        {"[\"x\", 2, true, null, [1], {}]",
         true,
         "",
         0,
         {{"x", "2", "true", ""}},
         {},
         "  *  name=p / value=[array]  *"},
        {"[1, \"x\", 2, false, null]", true, "", 0, {}, {{1, 2, 0, 0}}, "  *  name=p / value=[array]  *"},
        {"[[\"a\", 1], [\"b\"]]", true, "", 0, {{"a"}, {"b"}}, {}, "  *  name=p / value=[array]  *"},
        {"[[1, 2], [3], 4]", true, "", 0, {}, {{1, 2}, {3}, {}}, "  *  name=p / value=[array]  *"},
        {"[[], [5]]", true, "", 0, {}, {{0}, {5}}, "  *  name=p / value=[array]  *"},
        {"[[[1]]]", false, "", 0, {}, {}, "!! ERR with param p, value type inside array is unknown !!"},
        {"[{\"a\": 1}]", false, "", 0, {}, {}, "!! ERR with param p, value type inside array is unknown !!"},
        {"{\"a\": 1}", false, "", 0, {}, {}, "!! ERR with param p, value type is unknown !!"},
    };
    for (const Case& c : cases) {
        Sim::GetOutput().reports.clear();
        // An empty value leaves the member out altogether, unlike the text null, which writes it.
        // Both must end as the number 0.
        std::string entry = c.value.empty() ? "{\"id\":\"p\"}" : "{\"id\":\"p\",\"value\":" + c.value + "}";
        GS::Array<JsonGdlParameter> parameters;
        std::string response = "untouched";
        // The status is 0 even for the refused kinds, whose entry is merely skipped.
        ASSERT_EQ(ParseAttributeList(TestSupport::ParseJson("{\"attributeList\":[" + entry + "]}"),
                                     parameters, response),
                  0)
            << c.value;
        // On success the reply is left for the caller, so the marker text must survive.
        EXPECT_EQ(response, "untouched");
        EXPECT_EQ(TestSupport::ReportLines(),
                  (std::vector<std::string>{"Following attributes have arrived with the request:", c.line}))
            << c.value;
        ASSERT_EQ(parameters.GetSize(), c.added ? 1u : 0u) << c.value;
        if (!c.added)
            continue;
        EXPECT_STREQ(parameters[0].name, "p");
        EXPECT_STREQ(parameters[0].text, c.text.c_str()) << c.value;
        EXPECT_EQ(parameters[0].number, c.number) << c.value;
        EXPECT_EQ(parameters[0].stringRows, c.textRows) << c.value;
        EXPECT_EQ(parameters[0].numberRows, c.numberRows) << c.value;
        // Derives the expected kind from the first character of the JSON text. Missing values,
        // null and booleans fall through to Number; for an empty string, index 0 reads the
        // terminating NUL.
        const GdlValueKind kind = c.value[0] == '"'   ? GdlValueKind::Text
                                  : c.value[0] == '[' ? GdlValueKind::Array
                                                      : GdlValueKind::Number;
        EXPECT_EQ(parameters[0].kind, kind) << c.value;
    }
}

// Builds a JSON array text: Repeated("1", 3) gives [1,1,1]. Passing such a text as the item gives
// a table.
std::string Repeated(const std::string& item, size_t count) {
    std::string text = "[";
    for (size_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : ",") + item;
    return text + "]";
}

// A table's cells are all allocated when it is written, so its rows, columns
// and cells are bounded when it is read: short rows count as long as the longest.
TEST_F(AttributeListTest, ArraysBeyondTheBoundsAreRefused) {
    const std::string longRow = Repeated("1", 1001);
    // One row of 1001 cells and 999 empty rows hold only 1001 values, but as a table they count as
    // 1000 x 1001 = 1001000 cells, above the limit of 1000000. The case with 1000 x 1000 cells
    // meets the limit exactly and passes.
    std::string uneven = "[" + longRow;
    for (int i = 0; i < 999; ++i)
        uneven += ",[]";
    uneven += "]";
    struct Case {
        // Names the case in a failure, since the values are far too long to print.
        const char* label;
        std::string value;
        bool refused;
    } cases[] = {
        {"a row of 65535 numbers", Repeated("1", 65535), false},
        {"a row of 65536 numbers", Repeated("1", 65536), true},
        {"a row of 65536 texts", Repeated("\"a\"", 65536), true},
        {"65535 rows", Repeated("[1]", 65535), false},
        {"65536 rows", Repeated("[1]", 65536), true},
        {"65536 rows of texts", Repeated("[\"a\"]", 65536), true},
        {"1000 rows of 1000 cells", Repeated(Repeated("1", 1000), 1000), false},
        {"1000 rows, the longest of 1001 cells", uneven, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Sim::GetOutput().reports.clear();
        GS::Array<JsonGdlParameter> parameters;
        std::string response = "untouched";
        StatusCode status = ParseAttributeList(
            TestSupport::ParseJson(
                "{\"attributeList\":[{\"id\":\"q\",\"value\":1},{\"id\":\"p\",\"value\":" + c.value + "}]}"),
            parameters, response);
        if (!c.refused) {
            EXPECT_EQ(status, StatusOk);
            EXPECT_EQ(parameters.GetSize(), 2u);
            continue;
        }
        EXPECT_EQ(status, StatusJsonFormatError);
        EXPECT_EQ(response, "{\"status\":\"ERR\",\"message\":\"json attribute error\"}");
        EXPECT_TRUE(parameters.IsEmpty());
        // Only the last line is compared, because lines for the list and its earlier entries may
        // come before it.
        EXPECT_EQ(TestSupport::ReportLines().back(),
                  "Error: attribute p is malformed, its array is larger than 65535 rows, 65535 columns or "
                  "1000000 cells.");
    }
}

TEST_F(AttributeListTest, MalformedListsFailWithTheirReply) {
    struct Case {
        std::string request;
        // The reply tells the three failures apart: the list is no array, an entry is no object,
        // or an id is missing or no text.
        std::string response;
        std::string line;
    } cases[] = {
        {"{}", "{\"status\":\"ERR\",\"message\":\"json attribute array error\"}",
         "Warning: attributeList parameter is not a array."},
        {"{\"attributeList\":null}", "{\"status\":\"ERR\",\"message\":\"json attribute array error\"}",
         "Warning: attributeList parameter is not a array."},
        {"{\"attributeList\":{\"id\":\"p\"}}",
         "{\"status\":\"ERR\",\"message\":\"json attribute array error\"}",
         "Warning: attributeList parameter is not a array."},
        {"{\"attributeList\":[{\"id\":\"a\",\"value\":1}, 5]}",
         "{\"status\":\"ERR\",\"message\":\"json attribute error\"}",
         "Error: attribute is malformed, should be JSON object."},
        {"{\"attributeList\":[{\"id\":3,\"value\":1}]}",
         "{\"status\":\"ERR\",\"message\":\"json attribute id error\"}",
         "Error: attribute is malformed, it should be string."},
        {"{\"attributeList\":[{\"value\":1}]}",
         "{\"status\":\"ERR\",\"message\":\"json attribute id error\"}",
         "Error: attribute is malformed, it should be string."},
    };
    for (const Case& c : cases) {
        Sim::GetOutput().reports.clear();
        GS::Array<JsonGdlParameter> parameters;
        parameters.Push(JsonGdlParameter());
        std::string response;
        // 6 is the value of StatusJsonFormatError.
        EXPECT_EQ(ParseAttributeList(TestSupport::ParseJson(c.request), parameters, response), 6)
            << c.request;
        EXPECT_EQ(response, c.response) << c.request;
        EXPECT_EQ(TestSupport::ReportLines().back(), c.line) << c.request;
    }
}

// Reads a number row, a text row and a plain number in sequence. Rows carried over from one entry
// to the next would show up in b or c.
TEST_F(AttributeListTest, EachParameterOwnsItsRows) {
    GS::Array<JsonGdlParameter> parameters;
    std::string response;
    ASSERT_EQ(ParseAttributeList(
                  TestSupport::ParseJson("{\"attributeList\":[{\"id\":\"a\",\"value\":[1,2]},"
                                         "{\"id\":\"b\",\"value\":[\"x\"]},{\"id\":\"c\",\"value\":3}]}"),
                  parameters, response),
              0);
    ASSERT_EQ(parameters.GetSize(), 3u);
    EXPECT_EQ(parameters[0].numberRows, (NumberRows{{1, 2}}));
    EXPECT_TRUE(parameters[0].stringRows.empty());
    EXPECT_EQ(parameters[1].stringRows, (TextRows{{"x"}}));
    EXPECT_TRUE(parameters[1].numberRows.empty());
    EXPECT_TRUE(parameters[2].stringRows.empty() && parameters[2].numberRows.empty());
}

TEST_F(AttributeListTest, TextsBeyondTheFieldsAreLeftOutWhole) {
    GS::Array<JsonGdlParameter> parameters;
    std::string response;
    // Each is one byte longer than the longest accepted text: 63 bytes for a name and 255 for a
    // value. Such an entry is dropped, not cut, and the call still succeeds, so only the third of
    // the three entries remains.
    std::string longName(64, 'n'), longText(256, 't');
    ASSERT_EQ(ParseAttributeList(TestSupport::ParseJson("{\"attributeList\":[{\"id\":\"" + longName +
                                                        "\",\"value\":1},"
                                                        "{\"id\":\"t\",\"value\":\"" +
                                                        longText +
                                                        "\"},"
                                                        "{\"id\":\"" +
                                                        std::string(63, 'k') + "\",\"value\":\"" +
                                                        std::string(255, 'v') + "\"}]}"),
                                 parameters, response),
              0);
    ASSERT_EQ(parameters.GetSize(), 1u);
    EXPECT_EQ(std::string(parameters[0].name), std::string(63, 'k'));
    EXPECT_EQ(std::string(parameters[0].text), std::string(255, 'v'));
}

TEST_F(AttributeListTest, ListsBeyond65535EntriesAreReadWhole) {
    Json::Value request;
    // A reference into the request, so the entries appended below are part of what
    // ParseAttributeList reads.
    Json::Value& list = request["attributeList"];
    // More entries than a 16-bit index can count: such an index would wrap at 65536 and come to
    // only 4464 for the full length.
    for (int i = 0; i < 70000; ++i) {
        Json::Value entry;
        entry["id"] = "p" + std::to_string(i);
        entry["value"] = i;
        list.append(entry);
    }
    // In verbose mode every entry would add its own report line.
    AddOnGlobals().verboseMode = false;
    GS::Array<JsonGdlParameter> parameters;
    std::string response;
    ASSERT_EQ(ParseAttributeList(request, parameters, response), 0);
    ASSERT_EQ(parameters.GetSize(), 70000u);
    EXPECT_EQ(parameters[69999].number, 69999);
    // The array still holds the entries of the call before. The size stays at 70000, so the batch
    // reader replaces the content and does not append.
    ASSERT_TRUE(ReadBatchAttributeList(list, parameters));
    EXPECT_EQ(parameters.GetSize(), 70000u);
}

TEST_F(AttributeListTest, BatchItemReading) {
    GS::Array<JsonGdlParameter> parameters;
    ASSERT_TRUE(ReadBatchAttributeList(
        TestSupport::ParseJson("[{\"value\":2}, {\"id\":\"t\",\"value\":\"x\"}, {\"id\":\"a\",\"value\":[1]},"
                               "{\"id\":\"o\",\"value\":{}}, {\"id\":\"b\",\"value\":true}, {\"id\":\"n\"}]"),
        parameters));
    // Six entries go in. The one with an array and the one with an object are left out without
    // failing the list.
    ASSERT_EQ(parameters.GetSize(), 4u);
    // A batch entry without an id gets this placeholder name, where ParseAttributeList would fail.
    EXPECT_STREQ(parameters[0].name, "---");
    EXPECT_EQ(parameters[0].number, 2);
    EXPECT_STREQ(parameters[1].text, "x");
    EXPECT_STREQ(parameters[2].name, "b");
    EXPECT_EQ(parameters[2].number, 1);
    EXPECT_STREQ(parameters[3].name, "n");
    EXPECT_EQ(parameters[3].number, 0);
    for (const JsonGdlParameter& p : parameters)
        EXPECT_TRUE(p.stringRows.empty() && p.numberRows.empty());
    // Verbose mode is on, yet skipped entries leave no line.
    EXPECT_TRUE(Sim::GetOutput().reports.empty());

    // The whole list fails when it is no array, when an entry is no object, or when an id is
    // present but no text. A null id counts as present, unlike a missing one.
    for (const char* bad : {"{}", "null", "[5]", "[{\"id\":3,\"value\":1}]", "[{\"id\":null,\"value\":1}]"})
        EXPECT_FALSE(ReadBatchAttributeList(TestSupport::ParseJson(bad), parameters)) << bad;
}

} // namespace
