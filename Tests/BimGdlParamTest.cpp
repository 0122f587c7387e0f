/*
 * Drives a library part parameter through its two sources, a host record and a JSON entry, and
 * through its two uses, writing JSON and being compared. Host records hold metres and radians
 * where JSON holds millimetres and degrees, and the comparison converts the incoming side by the
 * type of the host side. Attribute indexes among the values pass through an AttributeHandler
 * first, so tests that compare them must add mappings beforehand. Record owns the array handles of
 * the simulated host records. Logged lines and reports are shared by a whole test, so loops that
 * compare the full list clear it in each round.
 */
#include "Support/AttributeFixture.hpp"
#include "SimOutput.hpp"
#include "SimParameters.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Values/BimGdlParam.hpp"
#include "BM.hpp"
#include "Core/CommandLog.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Bim::BimGdlParam;
using TestSupport::AttributeFixture;

// Angle cases pair Pi / 2 on the host side with 90.0 in JSON.
constexpr double Pi = 3.14159265358979323846;

// A host record whose array handle goes back to the memory manager with it.
struct Record {
    // Takes over the array handle inside param, as copying the struct copies only the handle. The
    // struct it came from must not be disposed of as well.
    explicit Record(API_AddParType param) : param(param) {}
    ~Record() { Sim::DisposeParam(param); }
    // Not copyable, because two records holding the same handle would both dispose of it.
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    // Open to the tests, which alter fields to build malformed records. The destructor disposes of
    // whatever is here at that time, so a replaced handle must be stored back and a changed
    // typeMod restored.
    API_AddParType param;
};

std::string Compact(const Json::Value& value) {
    Json::FastWriter writer;
    std::string text = writer.write(value);
    // FastWriter ends its text with a newline, which would break comparisons with the literals.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// Through text, as a document travels.
Json::Value Reparsed(const Json::Value& value) {
    Json::Value parsed;
    Json::Reader reader;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so compile only
    // in functions returning void.
    EXPECT_TRUE(reader.parse(Compact(value), parsed));
    return parsed;
}

// Checks the status itself and returns the parameter even after a failed read, so callers can look
// at what a refused entry leaves behind.
BimGdlParam FromJsonText(const std::string& text, StatusCode expected = StatusOk) {
    Json::Value entry;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, entry)) << text;
    BimGdlParam param;
    EXPECT_EQ(param.FromJson(entry), expected) << text;
    return param;
}

class GdlParams : public AttributeFixture {};

TEST_F(GdlParams, HostRecordsOfEveryTypeGoToJsonAndBackUnchanged) {
    // kind is the value kind that both the record's type and the JSON value lead to: 2 for texts,
    // 3 for booleans, 4 for integers and 5 for reals. Host numbers are rounded for integer types,
    // 2.6 to 3 and 4.4 to 4, and 0.4 counts as false for a boolean. A length of 1.2 becomes
    // 1200.0.
    struct Case {
        const char* what;
        API_AddParType param;
        UInt32 kind;
        const char* json;
    } cases[] = {
        {"integer", Sim::NumberParam("a", APIParT_Integer, 2.6), 4, R"({"id":"a","value":3})"},
        {"length", Sim::NumberParam("a", APIParT_Length, 1.2), 5, R"({"id":"a","value":1200.0})"},
        {"angle", Sim::NumberParam("a", APIParT_Angle, Pi / 2), 5, R"({"id":"a","value":90.0})"},
        {"real", Sim::NumberParam("a", APIParT_RealNum, 0.5), 5, R"({"id":"a","value":0.5})"},
        {"light switch", Sim::NumberParam("a", APIParT_LightSw, 1.0), 4, R"({"id":"a","value":1})"},
        {"rgb", Sim::NumberParam("a", APIParT_ColRGB, 0.5), 5, R"({"id":"a","value":0.5})"},
        {"intensity", Sim::NumberParam("a", APIParT_Intens, 0.25), 5, R"({"id":"a","value":0.25})"},
        {"rgb column", Sim::NumberArrayParam("a", APIParT_ColRGB, {{0.5}, {1.0}}), 5,
         R"({"id":"a","value":[[0.5],[1.0]]})"},
        {"name outside ASCII", Sim::NumberParam("T\xfcr", APIParT_Integer, 1.0), 4,
         "{\"id\":\"T\xc3\xbcr\",\"value\":1}"},
        {"line type", Sim::NumberParam("a", APIParT_LineTyp, 4.0), 4, R"({"id":"a","value":4})"},
        {"material", Sim::NumberParam("a", APIParT_Mater, 12.0), 4, R"({"id":"a","value":12})"},
        {"fill", Sim::NumberParam("a", APIParT_FillPat, 7.0), 4, R"({"id":"a","value":7})"},
        {"pen", Sim::NumberParam("a", APIParT_PenCol, 20.0), 4, R"({"id":"a","value":20})"},
        {"text", Sim::TextParam("a", u"T\u00fcr"), 2, "{\"id\":\"a\",\"value\":\"T\xc3\xbcr\"}"},
        {"boolean off", Sim::NumberParam("a", APIParT_Boolean, 0.4), 3, R"({"id":"a","value":false})"},
        {"boolean on", Sim::NumberParam("a", APIParT_Boolean, 1.0), 3, R"({"id":"a","value":true})"},
        {"building material", Sim::NumberParam("a", APIParT_BuildingMaterial, 5.0), 4,
         R"({"id":"a","value":5})"},
        {"profile", Sim::NumberParam("a", APIParT_Profile, 2.0), 4, R"({"id":"a","value":2})"},
        {"length column", Sim::NumberArrayParam("a", APIParT_Length, {{1.0}, {2.0}, {0.5}}), 5,
         R"({"id":"a","value":[[1000.0],[2000.0],[500.0]]})"},
        {"integer table", Sim::NumberArrayParam("a", APIParT_Integer, {{1, 2}, {3, 4.4}}), 4,
         R"({"id":"a","value":[[1,2],[3,4]]})"},
        {"boolean table", Sim::NumberArrayParam("a", APIParT_Boolean, {{1, 0}}), 3,
         R"({"id":"a","value":[[true,false]]})"},
        {"text table", Sim::TextArrayParam("a", {{u"x", u"y"}, {u"z", u""}}), 2,
         R"({"id":"a","value":[["x","y"],["z",""]]})"},
    };
    // As after an import that kept the attribute indexes.
    AttributeHandler handler{AttributeSectionSet()};
    // Incoming surface, fill and building material indexes are translated before they are
    // compared. Without these identity mappings 12, 7 and 5 would turn into 0 and no longer match
    // the host. Line types, pens and profiles are compared without a mapping.
    handler.AddMapping(AttributeHandler::Kind::Surface, 12, 12);
    handler.AddMapping(AttributeHandler::Kind::Fill, 7, 7);
    handler.AddMapping(AttributeHandler::Kind::BuildingMaterial, 5, 5);
    for (Case& c : cases) {
        // The record takes ownership here, so each case's array is released at the end of its
        // round.
        Record record(c.param);
        BimGdlParam current(record.param);
        EXPECT_EQ(current.GetApiType(), static_cast<UInt32>(record.param.typeID)) << c.what;
        EXPECT_EQ(current.GetValueKind(), c.kind) << c.what;
        Json::Value written = current.ToJson();
        Json::Value expected;
        ASSERT_TRUE(Json::Reader().parse(c.json, expected)) << c.what;
        EXPECT_EQ(written, expected) << c.what << ": " << Compact(written);
        // The JSON type matters as well as the value, since the reader derives the kind from it:
        // 1200.0 has to stay a real and 4 an integer.
        EXPECT_EQ(written["value"].type(), expected["value"].type()) << c.what;

        BimGdlParam incoming;
        ASSERT_EQ(incoming.FromJson(Reparsed(written)), StatusOk) << c.what;
        // JSON does not carry the host's parameter type, so it stays 0 after reading. That is why
        // the comparison goes by the type of its first argument, the host parameter.
        EXPECT_EQ(incoming.GetApiType(), 0u) << c.what;
        EXPECT_TRUE(Bim::IsSameGdlParam(current, incoming, handler)) << c.what;
    }
}

TEST_F(GdlParams, HostRecordsCarryNameDescriptionAndTheirArraysShape) {
    Record column(Sim::NumberArrayParam("col", APIParT_Length, {{1.0}, {2.0}, {3.0}}));
    BimGdlParam param(column.param);
    EXPECT_TRUE(param.IsArray());
    // dim1 counts rows and dim2 the cells in a row, so a column of three is 3 by 1 and is written
    // as three rows of one cell.
    EXPECT_EQ(param.GetDim1(), 3u);
    EXPECT_EQ(param.GetDim2(), 1u);
    EXPECT_EQ(Compact(param.ToJson()), R"({"id":"col","value":[[1000.0],[2000.0],[3000.0]]})");

    Record described(Sim::NumberParam("A", APIParT_Length, 1.0, u"Width \u00e9"));
    BimGdlParam width(described.param);
    EXPECT_EQ(width.GetName(), GS::UniString("A"));
    EXPECT_EQ(width.GetDescription(), GS::UniString(u"Width \u00e9"));
    EXPECT_FALSE(width.IsArray());
    // A simple parameter has dimensions of 0, not 1 by 1.
    EXPECT_EQ(width.GetDim1(), 0u);

    // Separators and titles have no value, so their JSON holds the name alone, without a "value"
    // member.
    for (API_AddParID none : {APIParT_Separator, APIParT_Title}) {
        Record record(Sim::NumberParam("s", none, 0.0));
        BimGdlParam separator(record.param);
        EXPECT_EQ(separator.GetValueKind(), BimGdlParam::KindNone);
        EXPECT_EQ(Compact(separator.ToJson()), R"({"id":"s"})");
    }
}

TEST_F(GdlParams, MalformedHostRecordsAreReadWithinTheirBounds) {
    // A name that fills its field without a NUL.
    Record full(Sim::NumberParam("", APIParT_Integer, 1.0));
    // Fills the whole field and leaves no terminator. The name must then end at the size of the
    // field and not run on into the members behind it.
    std::memset(full.param.name, 'n', sizeof(full.param.name));
    EXPECT_EQ(BimGdlParam(full.param).GetName().GetLength(), sizeof(full.param.name));

    // Dimensions that claim more cells than the handle holds.
    Record shortNumbers(Sim::NumberArrayParam("a", APIParT_RealNum, {{1, 2}, {3, 4}}));
    // 3 by 3 claims nine cells while the handle holds four. Cells are taken row by row until the
    // handle runs out, which leaves a full row 1, 2, 3 and a short one with 4.
    shortNumbers.param.dim1 = 3;
    shortNumbers.param.dim2 = 3;
    BimGdlParam numbers(shortNumbers.param);
    EXPECT_EQ(Compact(numbers.ToJson()), R"({"id":"a","value":[[1.0,2.0,3.0],[4.0]]})");

    // Texts whose last one lacks its NUL.
    Record texts(Sim::TextArrayParam("t", {{u"ab", u"cd"}}));
    // "ab" and "cd" with their terminators take six characters. Keeping five cuts off the last
    // terminator, and the second text must still be read whole.
    GSHandle cut = BMReallocHandle(texts.param.value.array, 5 * sizeof(char16_t), 0, 0);
    ASSERT_NE(cut, nullptr);
    // Stored back because reallocation may move the handle, and Record disposes of the one it
    // finds in param.
    texts.param.value.array = cut;
    EXPECT_EQ(Compact(BimGdlParam(texts.param).ToJson()), R"({"id":"t","value":[["ab","cd"]]})");

    // Only an array record's value is a handle.
    Record odd(Sim::NumberParam("o", APIParT_Integer, 9.0));
    // A modifier that does not mark an array. The value is still the number 9.0, and following it
    // as a handle would read from a meaningless address.
    odd.param.typeMod = 1;
    BimGdlParam oddParam(odd.param);
    EXPECT_FALSE(oddParam.IsArray());
    EXPECT_TRUE(oddParam.GetNumberTable().IsEmpty());
    // Restored before the destructor runs, so that the record is disposed of as the simple one it
    // was created as.
    odd.param.typeMod = API_ParSimple;
}

TEST_F(GdlParams, JsonEntriesOfEveryShape) {
    // Numbers and texts of an array go into separate tables, so [[1,"x"],[2,"y"]] gives two rows
    // in each, one cell wide. The last cell decides the kind: [2.5,true] is 3 and ["x",[1,2]] is
    // 4. In the latter the dimensions 1 by 2 are those of the number table. A missing or null
    // value has its own status, 14, while a wrong shape or name gives 6.
    struct Case {
        const char* json;
        StatusCode status;
        UInt32 kind;
        bool isArray;
        USize numberRows, textRows, dim1, dim2;
        double num;
    } cases[] = {
        {R"({"id":"a","value":true})", 0, 3, false, 0, 0, 0, 0, 1.0},
        {R"({"id":"a","value":false})", 0, 3, false, 0, 0, 0, 0, 0.0},
        {R"({"id":"a","value":12})", 0, 4, false, 0, 0, 0, 0, 12.0},
        {R"({"id":"a","value":-3.5})", 0, 5, false, 0, 0, 0, 0, -3.5},
        {R"({"id":"a","value":"x"})", 0, 2, false, 0, 0, 0, 0, 0.0},
        {R"({"id":"a","value":[1,2,3]})", 0, 4, true, 3, 0, 3, 1, 0.0},
        {R"({"id":"a","value":[[1],[2],[3]]})", 0, 4, true, 3, 3, 3, 1, 0.0},
        {R"({"id":"a","value":[[1,"x"],[2,"y"]]})", 0, 2, true, 2, 2, 2, 1, 0.0},
        {R"({"id":"a","value":["x",[1,2]]})", 0, 4, true, 1, 2, 1, 2, 0.0},
        {R"({"id":"a","value":[1,2.5]})", 0, 5, true, 2, 0, 2, 1, 0.0},
        {R"({"id":"a","value":[2.5,true]})", 0, 3, true, 2, 0, 2, 1, 0.0},
        {R"({"id":"a","value":[]})", 0, 0, true, 0, 0, 0, 0, 0.0},
        {R"({"id":"a","value":null})", 14, 0, false, 0, 0, 0, 0, 0.0},
        {R"({"id":"a"})", 14, 0, false, 0, 0, 0, 0, 0.0},
        {R"({"id":"a","value":{}})", 6, 0, false, 0, 0, 0, 0, 0.0},
        {R"({"id":"a","value":[null]})", 6, 0, true, 0, 0, 0, 0, 0.0},
        {R"({"id":"a","value":[[1,{}]]})", 6, 4, true, 0, 0, 0, 0, 0.0},
        {R"({"value":1})", 6, 0, false, 0, 0, 0, 0, 0.0},
        {R"({"id":5,"value":1})", 6, 0, false, 0, 0, 0, 0, 0.0},
        {R"([{"id":"a","value":1}])", 6, 0, false, 0, 0, 0, 0, 0.0},
    };
    // Refused entries are checked too. [[1,{}]] keeps its array flag and the kind of the cell
    // already read, but no rows and no dimensions.
    for (const Case& c : cases) {
        BimGdlParam param = FromJsonText(c.json, c.status);
        EXPECT_EQ(param.GetValueKind(), c.kind) << c.json;
        EXPECT_EQ(param.IsArray(), c.isArray) << c.json;
        EXPECT_EQ(param.GetNumberTable().GetSize(), c.numberRows) << c.json;
        EXPECT_EQ(param.GetStringTable().GetSize(), c.textRows) << c.json;
        EXPECT_EQ(param.GetDim1(), c.dim1) << c.json;
        EXPECT_EQ(param.GetDim2(), c.dim2) << c.json;
        EXPECT_EQ(param.GetNumValue(), c.num) << c.json;
    }
    BimGdlParam mixed = FromJsonText(R"({"id":"W","value":[[1,"x"],[2,"y"]]})");
    // "y" is the second cell of its JSON row but the first in the text table, because the number
    // before it went into the other table.
    EXPECT_EQ(mixed.GetStringTable()[1][0], GS::UniString("y"));
    EXPECT_EQ(mixed.GetNumberTable()[1][0], 2.0);
    BimGdlParam empty = FromJsonText(R"({"id":"E","value":[]})");
    // An empty list has no value kind, yet it is written back as [] and not left out as for a
    // separator, since the parameter still counts as an array.
    EXPECT_EQ(Compact(empty.ToJson()), R"({"id":"E","value":[]})");
    BimGdlParam text = FromJsonText("{\"id\":\"T\",\"value\":\"\xc3\xa9t\xc3\xa9\"}");
    EXPECT_EQ(text.GetStringValue(), GS::UniString(u"\u00e9t\u00e9"));
}

TEST_F(GdlParams, IntegersBeyondThirtyTwoBitsAreRefusedWithAReport) {
    // The first two lie one step outside the signed 32-bit range. The third fits only an unsigned
    // 64-bit integer, and the last two put the oversized number into a flat list and into a nested
    // row.
    const char* cases[] = {
        R"({"id":"Count","value":2147483648})",
        R"({"id":"Count","value":-2147483649})",
        R"({"id":"Count","value":18446744073709551615})",
        R"({"id":"Count","value":[1,2147483648]})",
        R"({"id":"Count","value":[[1,2],[3,4294967296]]})",
    };
    for (const char* text : cases) {
        // Cleared in each round so that the comparison proves exactly one report per entry, also
        // when the bad number sits deep in an array.
        Sim::GetOutput().reports.clear();
        FromJsonText(text, StatusJsonFormatError);
        EXPECT_EQ(Reports(),
                  std::vector<std::string>{"Error: Count parameter in json object is malformed, it "
                                           "should be a 32-bit integer."})
            << text;
    }
    // Both ends of the range are still accepted.
    BimGdlParam edges = FromJsonText(R"({"id":"a","value":[2147483647,-2147483648]})");
    EXPECT_EQ(edges.GetNumberTable()[1][0], -2147483648.0);
}

TEST_F(GdlParams, NonFiniteNumbersAreRefusedWithAReport) {
    // Built as JSON values directly, because JSON text has no notation for infinity or NaN.
    const double infinite = std::numeric_limits<double>::infinity();
    Json::Value scalar;
    scalar["id"] = "Width";
    scalar["value"] = infinite;
    Json::Value cell;
    cell["id"] = "Width";
    // Appends an empty row first, so the NaN ends up in a nested cell, [[NaN]], and the check is
    // shown to reach into arrays.
    cell["value"].append(Json::Value(Json::arrayValue));
    cell["value"][0].append(std::nan(""));
    for (const Json::Value& entry : {scalar, cell}) {
        Sim::GetOutput().reports.clear();
        BimGdlParam param;
        EXPECT_EQ(param.FromJson(entry), StatusJsonFormatError);
        EXPECT_EQ(Reports(),
                  std::vector<std::string>{"Error: Width parameter in json object is malformed, it "
                                           "should be a finite number."});
    }
}

TEST_F(GdlParams, SameParamComparesByKindNameShapeAndValueInHostUnits) {
    using Kind = AttributeHandler::Kind;
    AttributeHandler handler{AttributeSectionSet()};
    // The incoming index comes first and the host's second: 7 in JSON means surface 12 here. Each
    // kind maps different numbers, so looking into the wrong map would not go unnoticed.
    handler.AddMapping(Kind::Surface, 7, 12);
    handler.AddMapping(Kind::Fill, 3, 5);
    handler.AddMapping(Kind::BuildingMaterial, 4, 9);
    // Lengths are compared in metres: 1500.009 is 0.000009 off and the same, 1500.02 is 0.00002
    // off and different. An index without a mapping becomes 0, so 8 equals a host surface of 0.
    // 70000 and 4464 share their low sixteen bits, so narrowing the numbers would make them look
    // equal. A flat list stands for a column, while a missing cell or an extra row makes a
    // difference even if the extra cell is 0.
    struct Case {
        const char* what;
        API_AddParType current;
        const char* incoming;
        bool same;
    } cases[] = {
        {"length in mm", Sim::NumberParam("a", APIParT_Length, 1.5), R"({"id":"a","value":1500.0})", true},
        {"length 0.00002 m off", Sim::NumberParam("a", APIParT_Length, 1.5), R"({"id":"a","value":1500.02})",
         false},
        {"length within 1e-5 m", Sim::NumberParam("a", APIParT_Length, 1.5), R"({"id":"a","value":1500.009})",
         true},
        // Compared by the host parameter's type: a client that writes 1500.0 as 1500 changes nothing.
        {"integer JSON for a length", Sim::NumberParam("a", APIParT_Length, 1.5),
         R"({"id":"a","value":1500})", true},
        {"real JSON for an integer", Sim::NumberParam("a", APIParT_Integer, 3), R"({"id":"a","value":3.0})",
         true},
        {"number for a text", Sim::TextParam("a", u"3"), R"({"id":"a","value":3})", false},
        {"angle in degrees", Sim::NumberParam("a", APIParT_Angle, Pi / 2), R"({"id":"a","value":90.0})",
         true},
        {"material through the surface map", Sim::NumberParam("a", APIParT_Mater, 12),
         R"({"id":"a","value":7})", true},
        {"unmapped material", Sim::NumberParam("a", APIParT_Mater, 7), R"({"id":"a","value":7})", false},
        {"unmapped material is 0", Sim::NumberParam("a", APIParT_Mater, 0), R"({"id":"a","value":8})", true},
        {"fill through the fill map", Sim::NumberParam("a", APIParT_FillPat, 5), R"({"id":"a","value":3})",
         true},
        {"building material map", Sim::NumberParam("a", APIParT_BuildingMaterial, 9),
         R"({"id":"a","value":4})", true},
        {"pens are not mapped", Sim::NumberParam("a", APIParT_PenCol, 12), R"({"id":"a","value":7})", false},
        {"integers apart beyond 16 bits", Sim::NumberParam("a", APIParT_Integer, 70000),
         R"({"id":"a","value":4464})", false},
        {"integers rounded", Sim::NumberParam("a", APIParT_Integer, 2.6), R"({"id":"a","value":3})", true},
        {"half an rgb channel is not a whole one", Sim::NumberParam("a", APIParT_ColRGB, 0.5),
         R"({"id":"a","value":1})", false},
        {"rgb channel", Sim::NumberParam("a", APIParT_ColRGB, 0.5), R"({"id":"a","value":0.5})", true},
        {"intensities below a half differ", Sim::NumberParam("a", APIParT_Intens, 0.4),
         R"({"id":"a","value":0.2})", false},
        {"boolean", Sim::NumberParam("a", APIParT_Boolean, 1), R"({"id":"a","value":true})", true},
        {"boolean differs", Sim::NumberParam("a", APIParT_Boolean, 1), R"({"id":"a","value":false})", false},
        {"names ignore case", Sim::NumberParam("Width", APIParT_Integer, 1), R"({"id":"wIDTH","value":1})",
         true},
        {"other name", Sim::NumberParam("Width", APIParT_Integer, 1), R"({"id":"Height","value":1})", false},
        {"texts keep case", Sim::TextParam("a", u"Oak"), R"({"id":"a","value":"oak"})", false},
        {"texts equal", Sim::TextParam("a", u"Oak"), R"({"id":"a","value":"Oak"})", true},
        {"scalar against array", Sim::NumberParam("a", APIParT_Integer, 1), R"({"id":"a","value":[1]})",
         false},
        {"column flat", Sim::NumberArrayParam("a", APIParT_Length, {{1.0}, {2.0}}),
         R"({"id":"a","value":[1000.0,2000.0]})", true},
        {"column rows", Sim::NumberArrayParam("a", APIParT_Length, {{1.0}, {2.0}}),
         R"({"id":"a","value":[[1000.0],[2001.0]]})", false},
        {"more rows", Sim::NumberArrayParam("a", APIParT_Length, {{1.0}, {2.0}}),
         R"({"id":"a","value":[[1000.0],[2000.0],[0.0]]})", false},
        {"a shorter row", Sim::NumberArrayParam("a", APIParT_Integer, {{1, 2}, {3, 4}}),
         R"({"id":"a","value":[[1,2],[3]]})", false},
        {"mapped cells", Sim::NumberArrayParam("a", APIParT_Mater, {{12, 12}}),
         R"({"id":"a","value":[[7,7]]})", true},
        {"text cells keep case", Sim::TextArrayParam("a", {{u"A", u"b"}}),
         R"({"id":"a","value":[["A","B"]]})", false},
        {"text cells equal", Sim::TextArrayParam("a", {{u"A", u"b"}}), R"({"id":"a","value":[["A","b"]]})",
         true},
    };
    for (Case& c : cases) {
        Record record(c.current);
        BimGdlParam current(record.param);
        BimGdlParam incoming = FromJsonText(c.incoming);
        // The order of the arguments matters: the host parameter comes first and supplies the type
        // by which the incoming value is converted, rounded or mapped.
        EXPECT_EQ(Bim::IsSameGdlParam(current, incoming, handler), c.same) << c.what;
    }
}

TEST_F(GdlParams, ParameterTablesLeaveOutValuelessParametersAndReportUnknownTypes) {
    Bim::BimGdlParamTable onlySeparators;
    for (API_AddParID type : {APIParT_Separator, APIParT_Title}) {
        // Separate names give the table, which is keyed by name, two different entries.
        Record record(Sim::NumberParam(type == APIParT_Title ? "t" : "s", type, 0.0));
        BimGdlParam param(record.param);
        onlySeparators.Add(param.GetName(), param);
    }
    // An empty list, not null: the reader refuses a null "attributeList" of an element to create.
    EXPECT_EQ(Bim::GdlParamsToJson(onlySeparators), Json::Value(Json::arrayValue));
    EXPECT_EQ(Bim::GdlParamsToJson(Bim::BimGdlParamTable()), Json::Value(Json::arrayValue));
    // Leaving out separators and titles is normal and must not be logged.
    EXPECT_TRUE(LogLines().empty());

    // Starts from the table with the separators, so they are shown to be left out among parameters
    // with values as well.
    Bim::BimGdlParamTable table = onlySeparators;
    Record b(Sim::NumberParam("B", APIParT_Length, 0.25));
    // Type 99 stands for a type the code does not know. Such a parameter stays in the list with
    // its name only, and one "Error" line is logged for it.
    Record unknown(Sim::NumberParam("U", static_cast<API_AddParID>(99), 1.0));
    Record a(Sim::TextParam("A", u"x"));
    // Goes through pointers because an initializer list copies its elements and Record cannot be
    // copied.
    for (Record* record : {&b, &unknown, &a}) {
        BimGdlParam param(record->param);
        table.Add(param.GetName(), param);
    }
    // The output follows the order in which parameters were added, B, U, A, and is not sorted by
    // name.
    EXPECT_EQ(Compact(Bim::GdlParamsToJson(table)),
              R"([{"id":"B","value":250.0},{"id":"U"},{"id":"A","value":"x"}])");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Error"});
}

TEST_F(GdlParams, CopiesAreDeep) {
    Record record(Sim::TextArrayParam("t", {{u"a"}}));
    BimGdlParam original(record.param);
    BimGdlParam copy(original);
    // Overwrites the original after copying. If the copy shared the text table or the name, it
    // would lose them here.
    original = BimGdlParam();
    EXPECT_EQ(copy.GetStringTable()[0][0], GS::UniString("a"));
    EXPECT_EQ(copy.GetName(), GS::UniString("t"));
}

} // namespace
