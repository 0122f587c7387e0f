/*
 * Checks how BimMetaInfo is filled from JSON or from a host property and how it is written out,
 * alone and as a list. Reading from JSON is strict: the first bad member ends it with one report
 * and StatusJsonFormatError. Building from a property instead picks the one variant field that
 * fits its type. The refusal cases share the simulator's report list, which is cleared before each
 * of them.
 */
#include "Support/TestText.hpp"
#include "Bim/Properties/BimMetaInfo.hpp"

#include "Support/ModelFixture.hpp"
#include "SimOutput.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BimMetaInfoTest = TestSupport::ModelFixture;

TEST_F(BimMetaInfoTest, ReadsAllSixMembersAndWritesThemBack) {
    Bim::BimMetaInfo info;
    ASSERT_EQ(info.FromJson(TestSupport::ParseJson(
                  "{\"name\":\"Fire rating\",\"valueType\":3,\"unitType\":7,\"doubleValue\":1.5,"
                  "\"integerValue\":2,\"stringValue\":\"EI 60 \\u00e9\"}")),
              StatusOk);
    EXPECT_EQ(info.GetName(), GS::UniString("Fire rating"));
    // The value type is string, yet the integer and double members below keep what was read: the
    // type does not decide which members are stored.
    EXPECT_EQ(info.GetValueType(), Bim::MetaInfoString);
    EXPECT_EQ(info.GetUnitType(), 7);
    EXPECT_EQ(info.GetIntegerValue(), 2);
    EXPECT_DOUBLE_EQ(info.GetDoubleValue(), 1.5);
    EXPECT_EQ(info.GetStringValue(), GS::UniString("EI 60 \xc3\xa9", CC_UTF8));
    // JsonCpp sorts object members by name, so doubleValue comes first whatever the reading order,
    // and the accented letter is written as an escape.
    EXPECT_EQ(TestSupport::CompactJson(info.ToJson()),
              "{\"doubleValue\":1.5,\"integerValue\":2,\"name\":\"Fire rating\","
              "\"stringValue\":\"EI 60 \\u00e9\",\"unitType\":7,\"valueType\":3}\n");
}

// Reading stops at the first failure. The second case lacks both integerValue and doubleValue but
// reports integerValue alone, so that one is read first.
TEST_F(BimMetaInfoTest, EveryMemberIsRequiredInReadingOrder) {
    // A name of only blanks and tabs counts as empty, and a document that is not an object fails
    // like one whose name is not a string. The range check also covers numbers spelled as reals,
    // such as -3e10. 4294967298 is 2^32 + 2 and would pass as 2 if it were cut to 32 bits.
    struct Case {
        const char* json;
        std::string report;
    } cases[] = {
        {"{\"name\":\"A\",\"valueType\":3,\"doubleValue\":0,\"integerValue\":0,\"stringValue\":\"x\"}",
         "Error: unitType parameter in json object is malformed, it should be an integer."},
        {"{\"name\":\"A\",\"valueType\":1,\"unitType\":0,\"stringValue\":\"\"}",
         "Error: integerValue parameter in json object is malformed, it should be an integer."},
        {"{\"name\":\"A\",\"valueType\":1,\"unitType\":0,\"integerValue\":0,\"stringValue\":\"\"}",
         "Error: doubleValue parameter in json object is malformed, it should be a real number."},
        {"{\"name\":5,\"valueType\":1}",
         "Error: name parameter in json object is malformed, it should be string."},
        {"{\"name\":\" \\t \",\"valueType\":1,\"unitType\":0,\"doubleValue\":0,\"integerValue\":0,"
         "\"stringValue\":\"\"}",
         "Error: name parameter in json object is malformed, it should be a non-empty string."},
        {"{\"name\":\"\",\"valueType\":1,\"unitType\":0,\"doubleValue\":0,\"integerValue\":0,\"stringValue\":"
         "\"\"}",
         "Error: name parameter in json object is malformed, it should be a non-empty string."},
        {"[{\"name\":\"A\"}]", "Error: name parameter in json object is malformed, it should be string."},
        {"\"A\"", "Error: name parameter in json object is malformed, it should be string."},
        {"{\"name\":\"A\",\"valueType\":2,\"unitType\":0,\"doubleValue\":0,\"integerValue\":2147483648,"
         "\"stringValue\":\"\"}",
         "Error: integerValue parameter in json object is malformed, it should be a 32-bit integer."},
        {"{\"name\":\"A\",\"valueType\":2,\"unitType\":0,\"doubleValue\":0,\"integerValue\":-3e10,"
         "\"stringValue\":\"\"}",
         "Error: integerValue parameter in json object is malformed, it should be a 32-bit integer."},
        {"{\"name\":\"A\",\"valueType\":4294967298,\"unitType\":0,\"doubleValue\":0,\"integerValue\":0,"
         "\"stringValue\":\"\"}",
         "Error: valueType parameter in json object is malformed, it should be a 32-bit integer."},
    };
    for (const Case& c : cases) {
        // Reports add up across cases; without this the second comparison would also see the first
        // case's report.
        Sim::GetOutput().reports.clear();
        EXPECT_EQ(Bim::BimMetaInfo().FromJson(TestSupport::ParseJson(c.json)), StatusJsonFormatError)
            << c.json;
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{c.report}) << c.json;
    }
}

TEST_F(BimMetaInfoTest, ValueFromEachKindOfProperty) {
    // Each row names the one member that may be filled; the others must stay at zero or empty. A
    // boolean is carried in integerValue as 1, and a GUID has no counterpart, so it gives
    // MetaInfoNone and no value.
    struct Case {
        API_VariantType type;
        Int32 valueType;
        Int32 integerValue;
        double doubleValue;
        const char* stringValue;
    } cases[] = {
        {API_PropertyIntegerValueType, Bim::MetaInfoInteger, 42, 0, ""},
        {API_PropertyRealValueType, Bim::MetaInfoReal, 0, 2.5, ""},
        {API_PropertyStringValueType, Bim::MetaInfoString, 0, 0, "text"},
        {API_PropertyBooleanValueType, Bim::MetaInfoBoolean, 1, 0, ""},
        {API_PropertyGuidValueType, Bim::MetaInfoNone, 0, 0, ""},
    };
    for (const Case& c : cases) {
        API_Property property;
        property.definition.name = "Name";
        API_Variant& variant = property.value.singleVariant.variant;
        // All fields are set whatever the type, so reading the wrong one shows up: a boolean
        // property must give 1 and not the 42 in intValue, and a real one must leave integerValue
        // at 0.
        variant.type = c.type;
        variant.intValue = 42;
        variant.doubleValue = 2.5;
        variant.boolValue = true;
        variant.uniStringValue = "text";
        Bim::BimMetaInfo info(property);
        EXPECT_EQ(info.GetName(), GS::UniString("Name"));
        EXPECT_EQ(info.GetValueType(), c.valueType) << c.type;
        EXPECT_EQ(info.GetIntegerValue(), c.integerValue) << c.type;
        EXPECT_EQ(info.GetDoubleValue(), c.doubleValue) << c.type;
        EXPECT_EQ(info.GetStringValue(), GS::UniString(c.stringValue)) << c.type;
        EXPECT_EQ(info.GetUnitType(), 0);
    }
}

TEST_F(BimMetaInfoTest, ListJsonIsAnArrayEvenWhenEmpty) {
    // An empty list still gives an array, not null, so a reader can rely on the type.
    EXPECT_EQ(TestSupport::CompactJson(Bim::MetaInfoToJson({})), "[]\n");
    // Default entries are not skipped. They are written with all six members and an empty name,
    // which FromJson would refuse, so writing does not check what reading requires.
    Json::Value list = Bim::MetaInfoToJson({Bim::BimMetaInfo(), Bim::BimMetaInfo()});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(TestSupport::CompactJson(list[1]),
              "{\"doubleValue\":0.0,\"integerValue\":0,\"name\":\"\",\"stringValue\":\"\","
              "\"unitType\":0,\"valueType\":0}\n");
}

} // namespace
