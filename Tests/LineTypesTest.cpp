/*
 * Checks how the separator line of a composite is written to JSON and read back, against a
 * simulated host. GetCompositeLineJSON makes a LineType and a Color object from a line type and a
 * pen; ImportLineType makes a line type from the LineType object and hands out its index. The two
 * sides hold dashes differently: the host keeps a dash's length and the gap after it, the JSON its
 * begin and length. So the writer adds up and the reader subtracts, and much of the checking is
 * about rounding and about dashes that would need a negative gap.
 */
#include "Support/AttributeFixture.hpp"
#include "Support/AttributeSeeds.hpp"
#include "Support/TestText.hpp"
#include "SimFaults.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/LineTypes.hpp"

#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace TestSupport;

class LineTypesTest : public AttributeFixture {
protected:
    // Used by the writer and as the source of the default line; ImportLineType takes no handler
    // and gives its result through the index argument.
    AttributeHandler handler;
};

TEST_F(LineTypesTest, SolidAndDashedSeparatorsAreWrittenWithTheirPenColour) {
    // A pen is its index, then red, green and blue.
    SetPens({{3, 10, 20, 30}});
    API_AttributeIndex solid = SeedLineType("Solid line");
    // Pairs of dash length and following gap, then the period: 0.01 + 0.005 + 0.002 + 0.003 =
    // 0.02.
    API_AttributeIndex dashed = SeedLineType("Dash dot", {{0.01, 0.005}, {0.002, 0.003}}, 0.02);
    Json::Value separator;
    ASSERT_EQ(GetCompositeLineJSON(handler, solid, 3, separator), StatusOk);
    EXPECT_EQ(separator, ParseJson(R"({"LineType": {"Name": "Solid line", "Type": "SOLID"},
                                       "Color": {"Red": 10, "Green": 20, "Blue": 30, "Type": "NORMAL"}})"));
    Json::Value dashedSeparator;
    // Pen 0 stands for no colour and is written as TRANSPARENT, while the Color object itself is
    // still there.
    ASSERT_EQ(GetCompositeLineJSON(handler, dashed, 0, dashedSeparator), StatusOk);
    const Json::Value& line = dashedSeparator["LineType"];
    EXPECT_EQ(line["Type"], "DASHED");
    EXPECT_EQ(line["Period"], 0.02);
    ASSERT_EQ(line["Dashes"].size(), 2u);
    EXPECT_EQ(line["Dashes"][0], ParseJson(R"({"Begin": 0.0, "Length": 0.01})"));
    // The second dash begins after the first dash and its gap, 0.01 + 0.005. As a computed sum it
    // is compared with a tolerance; the lengths and the period are passed on as they are and
    // compared exactly.
    EXPECT_DOUBLE_EQ(line["Dashes"][1]["Begin"].asDouble(), 0.015);
    EXPECT_EQ(line["Dashes"][1]["Length"], 0.002);
    EXPECT_EQ(dashedSeparator["Color"]["Type"], "TRANSPARENT");
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Info: Line export success: 'Solid line' #1",
                                                    "Info: Line export success: 'Dash dot' #2"}));
}

TEST_F(LineTypesTest, AWrittenDashedLineReadsBackWithTheSameGaps) {
    const struct {
        std::vector<API_LinetypeItem> dashes;
        double period;
    } cases[] = {
        {{{0.01, 0.005}, {0.002, 0.003}}, 0.02},
        // Dashes that fill their period: the second begins at 0.1 + 0.2, a little
        // more than 0.3, and the last gap is still 0.
        {{{0.1, 0.2}, {0.3, 0.0}}, 0.6},
    };
    for (const auto& c : cases) {
        Sim::Host::Reset();
        API_AttributeIndex dashed = SeedLineType("Dash dot", c.dashes, c.period);
        Json::Value separator;
        ASSERT_EQ(GetCompositeLineJSON(handler, dashed, 0, separator), StatusOk);
        // Drops the seeded line, so that the reader has to make one from the JSON and can't find
        // the old one by its name.
        Sim::Host::Reset();
        AttributeHandler::Index index = 0;
        ASSERT_EQ(ImportLineType(separator["LineType"], index), StatusOk)
            << ::testing::PrintToString(ReportLines());
        const Sim::StoredAttribute& line = Stored(API_LinetypeID, index);
        EXPECT_EQ(line.record.linetype.type, APILine_DashedLine);
        EXPECT_EQ(line.record.linetype.period, c.period);
        EXPECT_EQ(line.record.linetype.nItems, 2);
        EXPECT_EQ(line.record.header.flags, 1);
        ASSERT_EQ(line.dashItems.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_DOUBLE_EQ(line.dashItems[k].lFreq, c.dashes[k].lFreq) << k;
            // A gap is worked out anew from the begins: 0.015 - 0.01 = 0.005 for the first dash,
            // and from the period for the last, 0.02 - 0.015 - 0.002 = 0.003. That can be off by a
            // rounding error, hence the tolerance.
            EXPECT_NEAR(line.dashItems[k].lPeriod, c.dashes[k].lPeriod, 1e-12) << k;
            // In the second case 0.1 + 0.2 + 0.3 comes out slightly above 0.6 in doubles. The
            // reader must neither refuse the line for that nor store the tiny negative gap.
            EXPECT_GE(line.dashItems[k].lPeriod, 0.0) << k;
        }
    }
}

TEST_F(LineTypesTest, ReaderCases) {
    // kind and dashes count only when the status is StatusOk. "dashed" in lower case is read as a
    // solid line, and its unusable Period is then not looked at. An empty Dashes array is allowed,
    // but a missing or non-positive Period is not. In the overlap cases, 0 + 0.05 lies beyond the
    // next begin 0.04, and 0.06 + 0.05 = 0.11 beyond the period 0.1.
    struct Case {
        const char* json;
        StatusCode status;
        API_LtypTypeID kind; // when made
        int dashes;
        const char* report; // part of the one report line, or nullptr
    } cases[] = {
        {R"({"Name": "L", "Type": "SOLID"})", StatusOk, APILine_SolidLine, 0, nullptr},
        {R"({"Name": "L", "Type": "dashed", "Period": "x"})", StatusOk, APILine_SolidLine, 0, nullptr},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.1, "Dashes": []})", StatusOk, APILine_DashedLine, 0,
         nullptr},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.1, "Dashes": [{"Begin": 0, "Length": 0.05}]})",
         StatusOk, APILine_DashedLine, 1, nullptr},
        {R"("L")", StatusJsonFormatError, APILine_SolidLine, 0,
         "Error: Composite / Component Separator LineType is not a json object."},
        {R"({"Type": "SOLID"})", StatusJsonFormatError, APILine_SolidLine, 0, "Name parameter"},
        {R"({"Name": "L"})", StatusJsonFormatError, APILine_SolidLine, 0, "Type parameter"},
        {R"({"Name": "L", "Type": "DASHED", "Dashes": []})", StatusJsonFormatError, APILine_SolidLine, 0,
         "Period parameter"},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0, "Dashes": []})", StatusJsonFormatError,
         APILine_SolidLine, 0, "Period is not a positive number"},
        {R"({"Name": "L", "Type": "DASHED", "Period": -1, "Dashes": []})", StatusJsonFormatError,
         APILine_SolidLine, 0, "Period is not a positive number"},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.1, "Dashes": {}})", StatusJsonFormatError,
         APILine_SolidLine, 0, "Error: Composite / Components Separator Line Dashes is not an array."},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.1, "Dashes": [{"Begin": 0, "Length": 0.05}, 3]})",
         StatusJsonFormatError, APILine_SolidLine, 0, "Dash is not a json object"},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.1, "Dashes": [{"Begin": 0}]})", StatusJsonFormatError,
         APILine_SolidLine, 0, "Length parameter"},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.1, "Dashes": [{"Length": 0.1}]})",
         StatusJsonFormatError, APILine_SolidLine, 0, "Begin parameter"},
        // Dashes that touch each other and the period's end have gaps of 0.
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.3,
             "Dashes": [{"Begin": 0, "Length": 0.1}, {"Begin": 0.1, "Length": 0.2}]})",
         StatusOk, APILine_DashedLine, 2, nullptr},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.1, "Dashes": [{"Begin": 0, "Length": 0}]})", StatusOk,
         APILine_DashedLine, 1, nullptr},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.1, "Dashes": [{"Begin": 0, "Length": -0.01}]})",
         StatusJsonFormatError, APILine_SolidLine, 0,
         "Error: Composite / Components Separator Line Dash Length is not a number of 0 or more."},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.1,
             "Dashes": [{"Begin": 0, "Length": 0.05}, {"Begin": 0.04, "Length": 0.01}]})",
         StatusJsonFormatError, APILine_SolidLine, 0,
         "Error: Composite / Components Separator Line Dash ends beyond the next Begin."},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.1,
             "Dashes": [{"Begin": 0, "Length": 0.05}, {"Begin": 0.06, "Length": 0.05}]})",
         StatusJsonFormatError, APILine_SolidLine, 0,
         "Error: Composite / Components Separator Line Dash ends beyond the Period."},
        {R"({"Name": "L", "Type": "DASHED", "Period": 0.1, "Dashes": [{"Begin": 0.2, "Length": 0.01}]})",
         StatusJsonFormatError, APILine_SolidLine, 0,
         "Error: Composite / Components Separator Line Dash ends beyond the Period."},
    };
    for (const Case& c : cases) {
        Sim::Host::Reset();
        // A value no made line type has, so that a failed import can be seen to leave the caller's
        // index alone.
        AttributeHandler::Index index = -3;
        EXPECT_EQ(ImportLineType(ParseJson(c.json), index), c.status) << c.json;
        std::vector<std::string> reports = ReportLines();
        if (c.report == nullptr) {
            EXPECT_TRUE(reports.empty()) << c.json;
        } else {
            ASSERT_EQ(reports.size(), 1u) << c.json;
            EXPECT_NE(reports[0].find(c.report), std::string::npos) << c.json << ": " << reports[0];
        }
        if (c.status != StatusOk) {
            EXPECT_EQ(index, -3) << c.json;
            // The host was reset for this case, so 0 means that the refused line left nothing
            // behind, even where an earlier dash was good.
            EXPECT_EQ(AttributeCount(API_LinetypeID), 0) << c.json;
            // There is no stored line to look up under -3.
            continue;
        }
        const Sim::StoredAttribute& line = Stored(API_LinetypeID, index);
        EXPECT_EQ(line.record.linetype.type, c.kind) << c.json;
        EXPECT_EQ(line.record.linetype.nItems, c.dashes) << c.json;
        // The count in the record and the list of dashes are stored apart and have to agree.
        EXPECT_EQ(line.dashItems.size(), static_cast<size_t>(c.dashes)) << c.json;
        for (const API_LinetypeItem& dash : line.dashItems) {
            EXPECT_GE(dash.lFreq, 0.0) << c.json;
            EXPECT_GE(dash.lPeriod, 0.0) << c.json;
        }
    }
}

TEST_F(LineTypesTest, TheDefaultSeparatorLineIsMadeOnceAndFoundByNameAfterwards) {
    AttributeHandler::Index first = 0, second = 0;
    ASSERT_EQ(ImportLineType(handler.DefaultSeparatorLine(), first), StatusOk);
    // Importing a name that is there succeeds with the index of the existing line and logs a
    // warning instead of the success line.
    ASSERT_EQ(ImportLineType(handler.DefaultSeparatorLine(), second), StatusOk);
    EXPECT_EQ(first, second);
    EXPECT_EQ(AttributeCount(API_LinetypeID), 1);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Info: Line import success: 'QLE default line' #1",
                                                    "Warning: Line is exist: 'QLE default line' #1"}));
}

TEST_F(LineTypesTest, HostFailuresOfReaderAndWriter) {
    // The dashes are read by a call of their own, so the writer has two host calls that can fail.
    API_AttributeIndex dashed = SeedLineType("Dashed", {{0.01, 0.01}}, 0.02);
    struct Case {
        const char* call;
        StatusCode status;
        const char* line;
        const char* report;
    } cases[] = {
        {"ACAPI_Attribute_Get", StatusAttributeError,
         "Error: ACAPI_Attribute_Get: 'GetCompositeLineJSON' #1 #APIERR_GENERAL", nullptr},
        {"ACAPI_Attribute_GetDef", StatusAttributeError,
         "Error: ACAPI_Attribute_GetDef: 'GetCompositeLineJSON' #1 #APIERR_GENERAL", nullptr},
    };
    for (const Case& c : cases) {
        ClearLog();
        Sim::FailNext(c.call, APIERR_GENERAL);
        // Starts as an empty object rather than null, to show below that a failed writer adds no
        // member to it.
        Json::Value separator(Json::objectValue);
        EXPECT_EQ(GetCompositeLineJSON(handler, dashed, 0, separator), c.status) << c.call;
        EXPECT_EQ(separator, Json::Value(Json::objectValue)) << "untouched";
        EXPECT_EQ(LogLines(), std::vector<std::string>{c.line});
    }

    ClearLog();
    // The two last arguments let one call through and fail the one after it: the line type is
    // read, then the pen's colour fails. Unlike an unreadable line type, that costs only the Color
    // member.
    Sim::FailNext("ACAPI_Attribute_Get", APIERR_GENERAL, 1, 1);
    SetPens({{2, 1, 1, 1}});
    Json::Value withoutColor;
    EXPECT_EQ(GetCompositeLineJSON(handler, dashed, 2, withoutColor), StatusOk)
        << "a colour that can't be read";
    EXPECT_FALSE(withoutColor.isMember("Color"));
    EXPECT_TRUE(withoutColor.isMember("LineType"));

    const Json::Value dashedJson = ParseJson(
        R"({"Name": "New", "Type": "DASHED", "Period": 0.1, "Dashes": [{"Begin": 0, "Length": 0.05}]})");
    ClearLog();
    AttributeHandler::Index index = 0;
    Sim::FailNext("ACAPI_Attribute_Create", APIERR_GENERAL);
    EXPECT_EQ(ImportLineType(dashedJson, index), StatusAttributeError);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Error: ACAPI_Attribute_Create: APIERR_GENERAL"});
    // Running out of memory has its own status and a report line, where the failed create above
    // gives an attribute error and a log line.
    Sim::FailNext("BMAllocateHandle", APIERR_GENERAL);
    EXPECT_EQ(ImportLineType(dashedJson, index), StatusMemoryFull);
    EXPECT_EQ(ReportLines().back(),
              "Error: cannot allocate memory for Composite / Component Separator Line.");
    // Covers both failed imports, as nothing was reset between them.
    EXPECT_EQ(Sim::GetAttributes().FindByName(API_LinetypeID, "New"), 0);
}

TEST_F(LineTypesTest, MoreDashesThanTheHostCountHoldsAreRefused) {
    // The last dash begins at 32767 * 2 = 65534 and ends at 65535, well inside the period of
    // 100000, and the dashes lie 1 apart. So the number of dashes is the only thing to refuse.
    Json::Value line = ParseJson(R"({"Name": "Many", "Type": "DASHED", "Period": 100000})");
    Json::Value dashes(Json::arrayValue);
    for (int i = 0; i < 32768; ++i) {
        Json::Value dash;
        dash["Begin"] = i * 2.0;
        dash["Length"] = 1.0;
        dashes.append(dash);
    }
    line["Dashes"] = dashes;
    AttributeHandler::Index index = 0;
    EXPECT_EQ(ImportLineType(line, index), StatusJsonFormatError);
    EXPECT_EQ(AttributeCount(API_LinetypeID), 0);
    // One dash fewer is 32767, the largest signed 16-bit number, and the same line is accepted.
    line["Dashes"].resize(32767);
    ASSERT_EQ(ImportLineType(line, index), StatusOk);
    EXPECT_EQ(Stored(API_LinetypeID, index).record.linetype.nItems, 32767);
}

} // namespace
