/*
 * Runs the JSON readers over fitting, missing, wrong-kind and out-of-range input and checks
 * together the returned status, what is left in the target and the lines reported. Most cases sit
 * in one table: Parse turns the text into a value, RunReader calls the chosen reader on a target
 * holding a stale value and renders the result as text, and Reports collects the simulated output.
 * The tests after it cover what the table cannot, such as exceptions, buffer limits and very long
 * keys. Reports accumulate, so they must be cleared before each case that compares them.
 */
#include "Json/JsonReaders.hpp"

#include "Support/HostFixture.hpp"
#include "SimOutput.hpp"
#include "Core/AddOnState.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Selects the call RunReader makes. Some entries share a target type and some share a function
// name with another overload, and a failing case is traced by the number of its entry.
enum class Reader {
    Bool,
    Real,
    Length,
    Angle,
    Int,
    Short,
    LayerIndex,
    CString,
    String,
    StringArray,
    Guid,
    ApiGuid,
    ArchicadId,
    ApiArchicadId,
    Color
};

// What each target holds before the reader runs, as rendered below.
constexpr const char* StaleBool = "true";
// Has to be the text of the -777 that RunReader puts into its numeric targets; the two must change
// together.
constexpr const char* StaleNumber = "-777";
constexpr const char* StaleText = "stale";
constexpr const char* StaleArray = "[stale]";
// Differs from both GUIDs below, so a target left alone cannot pass for one that was stored or set
// to null.
constexpr const char* StaleGuid = "11111111-2222-3333-4444-555555555555";
// No colour case expects -7 as a converted channel, so a -7 in the result marks a channel that was
// never written.
constexpr const char* StaleColor = "-7 -7 -7";

// In upper case, as the GUID is rendered, so it serves both as input and as expected text.
constexpr const char* SomeGuid = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";
constexpr const char* NullGuidText = "00000000-0000-0000-0000-000000000000";

std::string Number(double value) {
    char buffer[64];
    // 17 significant digits tell any two doubles apart, so equal texts mean equal values. Short
    // values stay short: 2.5 is still written as 2.5.
    std::snprintf(buffer, sizeof(buffer), "%.17g", value);
    return buffer;
}

std::string Utf8(const GS::UniString& text) {
    return text.ToCStr(CC_UTF8).Str();
}

struct Outcome {
    StatusCode status;
    std::string target;
};

// Runs one reader on a target primed with a stale value and renders the target
// afterwards, so that untouched, cleared and stored targets all show.
Outcome RunReader(Reader reader, const Json::Value& object, const char* key, bool required) {
    // The status is overwritten in every branch; the target is rendered only after the reader has
    // run.
    Outcome outcome{StatusOk, ""};
    switch (reader) {
    case Reader::Bool: {
        // Starts at true, so the table can prove a store only with a JSON false, and an untouched
        // target reads as true.
        bool target = true;
        outcome.status = GetJsonBool(object, key, target, required);
        outcome.target = target ? "true" : "false";
        break;
    }
    case Reader::Real:
    case Reader::Length:
    case Reader::Angle: {
        double target = -777.0;
        // GetJsonReal takes no required flag: it fails on a missing or wrong value whatever the
        // case says.
        outcome.status = reader == Reader::Real     ? GetJsonReal(object, key, target)
                         : reader == Reader::Length ? GetJsonLength(object, key, target, required)
                                                    : GetJsonAngle(object, key, target, required);
        outcome.target = Number(target);
        break;
    }
    case Reader::Int: {
        Int32 target = -777;
        outcome.status = GetJsonInt(object, key, target, required);
        outcome.target = std::to_string(target);
        break;
    }
    case Reader::Short:
    case Reader::LayerIndex: {
        Int16 target = -777;
        // GetJsonLayerIndex takes neither key nor flag. It looks for layerIndex, spelled exactly
        // so, and leaves the target alone when that is missing or no number.
        outcome.status = reader == Reader::Short ? GetJsonShort(object, key, target, required)
                                                 : GetJsonLayerIndex(object, target);
        outcome.target = std::to_string(target);
        break;
    }
    case Reader::CString: {
        char target[JsonCStringSize] = "stale";
        outcome.status = GetJsonCString(object, key, target);
        // The copy ends at the first NUL, so a text with an embedded NUL, ab then cd, shows as ab.
        outcome.target = target;
        break;
    }
    case Reader::String: {
        GS::UniString target(StaleText);
        outcome.status = GetJsonString(object, key, target, required);
        outcome.target = Utf8(target);
        break;
    }
    case Reader::StringArray: {
        GS::Array<GS::UniString> target;
        // The old element shows whether the reader clears the array first: untouched renders as
        // [stale], cleared as [].
        target.Push(GS::UniString(StaleText));
        outcome.status = GetJsonStringArray(object, key, target, required);
        std::string joined = "[";
        for (UIndex i = 0; i < target.GetSize(); ++i)
            joined += (i > 0 ? "|" : "") + Utf8(target[i]);
        outcome.target = joined + "]";
        break;
    }
    case Reader::Guid:
    case Reader::ArchicadId: {
        GS::Guid target(StaleGuid);
        // The archicadId reader has its key built in, so those cases pass an empty key and expect
        // archicadId in the report.
        outcome.status = reader == Reader::Guid ? GetJsonGuid(object, key, target, required)
                                                : GetJsonArchicadId(object, target, required);
        outcome.target = Utf8(target.ToUniString());
        break;
    }
    case Reader::ApiGuid:
    case Reader::ApiArchicadId: {
        // The same two function names as above, but the target type picks the API_Guid overloads,
        // which must behave alike.
        API_Guid target = APIGuidFromString(StaleGuid);
        outcome.status = reader == Reader::ApiGuid ? GetJsonGuid(object, key, target, required)
                                                   : GetJsonArchicadId(object, target, required);
        outcome.target = Utf8(APIGuidToString(target));
        break;
    }
    case Reader::Color: {
        API_RGBColor target{-7.0, -7.0, -7.0};
        // The channels are stored one by one, so a failure in the middle leaves a mix. With Green
        // missing the target renders as 1 -7 -7.
        outcome.status = GetJsonColor(object, key, target);
        outcome.target = Number(target.f_red) + " " + Number(target.f_green) + " " + Number(target.f_blue);
        break;
    }
    }
    return outcome;
}

Json::Value Parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a parse error the test goes on but is already marked as failed.
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        << text << ": " << errors;
    return value;
}

// Builds the expected report line. The kind brings its own ending, because the reader for booleans
// reports without a full stop and the others with one.
std::string Malformed(const std::string& key, const std::string& kind) {
    return "Error: " + key + " parameter in json object is malformed, it should be " + kind;
}

class JsonReadersTest : public TestSupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // Readers report only in verbose mode; without it the expected lines below would be
        // missing.
        AddOnGlobals().verboseMode = true;
    }

    std::vector<std::string> Reports() const {
        std::vector<std::string> lines;
        for (const Sim::ReportLine& line : Sim::GetOutput().reports) {
            // No report may open a dialog. This is checked here, so each test that collects lines
            // checks it as well.
            EXPECT_FALSE(line.withDialog) << line.text;
            lines.push_back(line.text);
        }
        return lines;
    }
};

// One row of the table. The json member is a bare pointer, so a text built at run time must
// outlive the loop over the cases.
struct ReaderCase {
    const char* json;
    Reader reader;
    const char* key;
    bool required;
    // 0 is StatusOk and 6 is StatusJsonFormatError.
    StatusCode status;
    std::string target;
    std::string report; // empty: nothing reported
};

TEST_F(JsonReadersTest, EveryReaderGivesItsStatusTargetAndReportLine) {
    const std::string boolean = Malformed("b", "a boolean");
    const std::string real = Malformed("r", "a real number.");
    const std::string integer = Malformed("i", "an integer.");
    const std::string text = Malformed("s", "string.");
    const std::string array = Malformed("a", "array.");
    const std::string guid = Malformed("g", "guid.");
    const std::string validGuid = Malformed("g", "valid guid.");
    const std::string colour = "Warning: c parameter is not a color object, default value will be used.";
    // Kept as named locals because the table stores only their c_str() pointers; a temporary would
    // be gone before the loop reads it.
    const std::string someGuidJson = std::string("{\"g\":\"") + SomeGuid + "\"}";
    const std::string nullGuidJson = std::string("{\"g\":\"") + NullGuidText + "\"}";

    // As a rule a missing or wrong-kind value gives 6 and a report when required, and 0 without a
    // report when optional. The exceptions are an array with a wrong element and a GUID text that
    // is null or invalid, which fail whatever the flag. Lengths are divided by 1000, so 2500 gives
    // 2.5. Short integers keep the low 16 bits: 70000 - 65536 = 4464 and 40000 - 65536 = -25536.
    // Colour channels are truncated to integers and divided by 255, so 255.9 gives 1 and 510 gives
    // 2.
    const ReaderCase cases[] = {
        // Booleans: numbers and texts are other kinds.
        {"{\"b\":false}", Reader::Bool, "b", true, 0, "false", ""},
        {"{\"b\":1}", Reader::Bool, "b", true, 6, StaleBool, boolean},
        {"{\"b\":1}", Reader::Bool, "b", false, 0, StaleBool, ""},
        {"{\"b\":\"false\"}", Reader::Bool, "b", false, 0, StaleBool, ""},
        {"{}", Reader::Bool, "b", true, 6, StaleBool, boolean},
        {"{\"b\":null}", Reader::Bool, "b", true, 6, StaleBool, boolean},
        {"null", Reader::Bool, "b", true, 6, StaleBool, boolean},
        {"null", Reader::Bool, "b", false, 0, StaleBool, ""},

        // Reals are always required.
        {"{\"r\":3}", Reader::Real, "r", false, 0, "3", ""},
        {"{\"r\":-2.25}", Reader::Real, "r", false, 0, "-2.25", ""},
        {"{\"r\":18446744073709551615}", Reader::Real, "r", false, 0, "1.8446744073709552e+19", ""},
        {"{\"r\":\"3\"}", Reader::Real, "r", false, 6, StaleNumber, real},
        {"{\"r\":true}", Reader::Real, "r", false, 6, StaleNumber, real},
        {"{\"r\":null}", Reader::Real, "r", false, 6, StaleNumber, real},

        // Lengths and angles: millimetres and degrees to metres and radians.
        {"{\"r\":2500}", Reader::Length, "r", true, 0, "2.5", ""},
        {"{\"r\":3000000000}", Reader::Length, "r", true, 0, "3000000", ""},
        {"{\"r\":\"2500\"}", Reader::Length, "r", true, 6, StaleNumber, real},
        {"{\"r\":\"2500\"}", Reader::Length, "r", false, 0, StaleNumber, ""},
        {"{}", Reader::Length, "r", false, 0, StaleNumber, ""},
        {"{\"r\":90}", Reader::Angle, "r", true, 0, "1.5707963267948966", ""},
        {"{\"r\":-180.0}", Reader::Angle, "r", false, 0, "-3.1415926535897931", ""},
        {"{}", Reader::Angle, "r", true, 6, StaleNumber, real},
        {"{\"r\":[90]}", Reader::Angle, "r", false, 0, StaleNumber, ""},

        // 32-bit integers: reals truncate toward zero.
        {"{\"i\":3.9}", Reader::Int, "i", true, 0, "3", ""},
        {"{\"i\":-3.9}", Reader::Int, "i", true, 0, "-3", ""},
        {"{\"i\":-0.5}", Reader::Int, "i", true, 0, "0", ""},
        {"{\"i\":2147483647}", Reader::Int, "i", true, 0, "2147483647", ""},
        {"{\"i\":-2147483648}", Reader::Int, "i", true, 0, "-2147483648", ""},
        {"{\"i\":2147483647.0}", Reader::Int, "i", true, 0, "2147483647", ""},
        {"{\"i\":true}", Reader::Int, "i", true, 6, StaleNumber, integer},
        {"{\"i\":true}", Reader::Int, "i", false, 0, StaleNumber, ""},
        {"{\"i\":\"5\"}", Reader::Int, "i", true, 6, StaleNumber, integer},
        {"{\"i\":null}", Reader::Int, "i", true, 6, StaleNumber, integer},

        // 16-bit integers: the low 16 bits, signed.
        {"{\"i\":70000}", Reader::Short, "i", true, 0, "4464", ""},
        {"{\"i\":40000}", Reader::Short, "i", true, 0, "-25536", ""},
        {"{\"i\":65535}", Reader::Short, "i", true, 0, "-1", ""},
        {"{\"i\":-32768}", Reader::Short, "i", true, 0, "-32768", ""},
        {"{\"i\":-70000}", Reader::Short, "i", true, 0, "-4464", ""},
        {"{\"i\":3.9}", Reader::Short, "i", true, 0, "3", ""},
        {"{\"i\":{}}", Reader::Short, "i", true, 6, StaleNumber, integer},
        {"{}", Reader::Short, "i", false, 0, StaleNumber, ""},

        // The layer index is never required and never reported.
        {"{}", Reader::LayerIndex, "layerIndex", false, 0, StaleNumber, ""},
        {"null", Reader::LayerIndex, "layerIndex", false, 0, StaleNumber, ""},
        {"{\"layerIndex\":\"2\"}", Reader::LayerIndex, "layerIndex", false, 0, StaleNumber, ""},
        {"{\"layerIndex\":null}", Reader::LayerIndex, "layerIndex", false, 0, StaleNumber, ""},
        {"{\"layerIndex\":2.7}", Reader::LayerIndex, "layerIndex", false, 0, "2", ""},
        {"{\"layerIndex\":70000}", Reader::LayerIndex, "layerIndex", false, 0, "4464", ""},
        {"{\"LayerIndex\":2}", Reader::LayerIndex, "layerIndex", false, 0, StaleNumber, ""},

        // The character buffer is emptied first and always required.
        {"{\"s\":\"abc\"}", Reader::CString, "s", false, 0, "abc", ""},
        {"{\"s\":\"\"}", Reader::CString, "s", false, 0, "", ""},
        {"{\"s\":\"\\u00dcr\\u00fc \\u20ac \\ud83d\\ude00\"}", Reader::CString, "s", false, 0,
         "\xC3\x9Cr\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80", ""},
        {"{\"s\":\"ab\\u0000cd\"}", Reader::CString, "s", false, 0, "ab", ""},
        {"{}", Reader::CString, "s", false, 6, "", text},
        {"{\"s\":5}", Reader::CString, "s", false, 6, "", text},
        {"{\"s\":null}", Reader::CString, "s", false, 6, "", text},

        // The text is cleared first.
        {"{\"s\":\"abc\"}", Reader::String, "s", true, 0, "abc", ""},
        {"{\"s\":\"\\u00e9\\u20ac\\ud83d\\ude00\"}", Reader::String, "s", true, 0,
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", ""},
        {"{\"s\":\"\"}", Reader::String, "s", true, 0, "", ""},
        {"{\"s\":5}", Reader::String, "s", false, 0, "", ""},
        {"{\"s\":5}", Reader::String, "s", true, 6, "", text},
        {"{}", Reader::String, "s", false, 0, "", ""},
        {"{\"s\":null}", Reader::String, "s", true, 6, "", text},

        // Arrays of texts stop at the first other element, without a report.
        {"{\"a\":[\"x\",\"\\u00e9\"]}", Reader::StringArray, "a", true, 0, "[x|\xC3\xA9]", ""},
        {"{\"a\":[]}", Reader::StringArray, "a", true, 0, "[]", ""},
        {"{\"a\":[\"x\",5,\"y\"]}", Reader::StringArray, "a", true, 6, "[x]", ""},
        {"{\"a\":[\"x\",5,\"y\"]}", Reader::StringArray, "a", false, 6, "[x]", ""},
        {"{\"a\":[null]}", Reader::StringArray, "a", false, 6, "[]", ""},
        {"{\"a\":\"x\"}", Reader::StringArray, "a", true, 6, "[]", array},
        {"{\"a\":\"x\"}", Reader::StringArray, "a", false, 0, "[]", ""},
        {"{\"a\":{\"0\":\"x\"}}", Reader::StringArray, "a", false, 0, "[]", ""},
        {"{}", Reader::StringArray, "a", true, 6, "[]", array},

        // GUIDs: the null GUID is refused whatever the flag.
        {someGuidJson.c_str(), Reader::Guid, "g", true, 0, SomeGuid, ""},
        {"{\"g\":\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\"}", Reader::Guid, "g", true, 0, SomeGuid, ""},
        {"{\"g\":\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\"}", Reader::Guid, "g", false, 0, SomeGuid, ""},
        {"{\"g\":\"\"}", Reader::Guid, "g", false, 6, StaleGuid, validGuid},
        {nullGuidJson.c_str(), Reader::Guid, "g", false, 6, StaleGuid, validGuid},
        {"{\"g\":\"not a guid at all, but long enough\"}", Reader::Guid, "g", true, 6, StaleGuid, validGuid},
        {"{\"g\":5}", Reader::Guid, "g", false, 0, StaleGuid, ""},
        {"{\"g\":5}", Reader::Guid, "g", true, 6, StaleGuid, guid},
        {"{}", Reader::Guid, "g", true, 6, StaleGuid, guid},
        {"{\"g\":null}", Reader::Guid, "g", false, 0, StaleGuid, ""},
        {someGuidJson.c_str(), Reader::ApiGuid, "g", true, 0, SomeGuid, ""},
        {nullGuidJson.c_str(), Reader::ApiGuid, "g", false, 6, StaleGuid, validGuid},
        {"{\"g\":true}", Reader::ApiGuid, "g", false, 0, StaleGuid, ""},

        // The archicadId readers name their fixed key.
        {"{\"archicadId\":\"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9\"}", Reader::ArchicadId, "", true, 0,
         SomeGuid, ""},
        {"{\"g\":\"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9\"}", Reader::ArchicadId, "", true, 6, StaleGuid,
         Malformed("archicadId", "guid.")},
        {"{\"archicadId\":\"00000000-0000-0000-0000-000000000000\"}", Reader::ApiArchicadId, "", false, 6,
         StaleGuid, Malformed("archicadId", "valid guid.")},
        {"{\"archicadId\":\"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9\"}", Reader::ApiArchicadId, "", false, 0,
         SomeGuid, ""},

        // Colours: defaults for anything but an object, channels unclamped.
        {"{}", Reader::Color, "c", false, 0, "0.5 0.5 0.5", colour},
        {"null", Reader::Color, "c", false, 0, "0.5 0.5 0.5", colour},
        {"{\"c\":null}", Reader::Color, "c", false, 0, "0.5 0.5 0.5", colour},
        {"{\"c\":\"red\"}", Reader::Color, "c", false, 0, "0.5 0.5 0.5", colour},
        {"{\"c\":[255,0,0]}", Reader::Color, "c", false, 0, "0.5 0.5 0.5", colour},
        {"{\"c\":{\"Red\":255,\"Green\":0,\"Blue\":255}}", Reader::Color, "c", false, 0, "1 0 1", ""},
        {"{\"c\":{\"Red\":510,\"Green\":-255,\"Blue\":255.9}}", Reader::Color, "c", false, 0, "2 -1 1", ""},
        {"{\"c\":{\"Red\":255,\"Blue\":0}}", Reader::Color, "c", false, 6, "1 -7 -7",
         Malformed("Green", "an integer.")},
        {"{\"c\":{\"Red\":\"255\",\"Green\":0,\"Blue\":0}}", Reader::Color, "c", false, 6, StaleColor,
         Malformed("Red", "an integer.")},
        {"{\"c\":{\"Red\":0,\"Green\":0,\"Blue\":false}}", Reader::Color, "c", false, 6, "0 0 -7",
         Malformed("Blue", "an integer.")},
        {"{\"c\":{}}", Reader::Color, "c", false, 6, StaleColor, Malformed("Red", "an integer.")},
    };

    for (const ReaderCase& c : cases) {
        // Many rows share the same JSON and differ only in flag or reader, so all of these are
        // needed to find a failing one.
        SCOPED_TRACE(std::string(c.json) + " key " + c.key + (c.required ? " required" : " optional") +
                     " reader " + std::to_string(static_cast<int>(c.reader)));
        Sim::GetOutput().reports.clear();
        Json::Value object = Parse(c.json);
        Outcome outcome = RunReader(c.reader, object, c.key, c.required);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.target, c.target);
        // The whole list is compared, so an extra line fails a case just as a missing one does.
        std::vector<std::string> expected;
        if (!c.report.empty())
            expected.push_back(c.report);
        EXPECT_EQ(Reports(), expected);
    }
}

TEST_F(JsonReadersTest, ReportsNothingWithoutVerboseModeButStillFails) {
    AddOnGlobals().verboseMode = false;
    // The member is a text that looks like a number; the readers must not convert it.
    Json::Value object = Parse("{\"n\":\"12\"}");
    double real = 1.0;
    Int32 integer = 1;
    GS::UniString text("kept");
    EXPECT_EQ(GetJsonReal(object, "n", real), StatusJsonFormatError);
    EXPECT_EQ(GetJsonInt(object, "n", integer, true), StatusJsonFormatError);
    EXPECT_EQ(GetJsonString(object, "missing", text, true), StatusJsonFormatError);
    EXPECT_EQ(real, 1.0);
    EXPECT_EQ(integer, 1);
    // The text is emptied even though the call failed, while the two numbers above keep their
    // values.
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(Sim::GetOutput().reports.empty());
}

// The integer readers hand the conversion to jsoncpp, which throws for a number that does not fit.
// Callers must therefore expect an exception besides the status.
TEST_F(JsonReadersTest, NumbersBeyondThirtyTwoBitsRaiseTheLibrarysErrorAndLeaveTheTarget) {
    // The values with .5 would fit after truncation, yet they are refused too: the range is
    // checked on the number as written.
    const char* const numbers[] = {"2147483648",    "-2147483649", "4294967296",          "2147483647.5",
                                   "-2147483648.5", "1e300",       "18446744073709551615"};
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        // The number stands under two keys because the layer index reader looks only at its own.
        Json::Value object = Parse(std::string("{\"n\":") + number + ",\"layerIndex\":" + number + "}");
        Int32 integer = -777;
        Int16 shortValue = -777;
        Int16 layer = -777;
        // The optional flag does not help here: it forgives a missing value or a wrong kind, not a
        // number out of range.
        EXPECT_THROW(GetJsonInt(object, "n", integer, false), Json::LogicError);
        // The short reader goes through 32 bits first. So 70000 wraps to 4464, as the table shows,
        // but 2147483648 throws.
        EXPECT_THROW(GetJsonShort(object, "n", shortValue, false), Json::LogicError);
        EXPECT_THROW(GetJsonLayerIndex(object, layer), Json::LogicError);
        EXPECT_EQ(integer, -777);
        EXPECT_EQ(shortValue, -777);
        EXPECT_EQ(layer, -777);

        // Real readers take the same numbers.
        double real = 0.0;
        EXPECT_EQ(GetJsonReal(object, "n", real), StatusOk);
        // Compares with jsoncpp's own conversion, so rounding of the large values is the same on
        // both sides.
        EXPECT_EQ(real, Json::Value(object["n"]).asDouble());
    }
    // The failure travels in the exception alone; no line is reported, although verbose mode is
    // on.
    EXPECT_TRUE(Sim::GetOutput().reports.empty());
}

TEST_F(JsonReadersTest, ColourChannelBeyondThirtyTwoBitsRaisesAfterTheEarlierChannels) {
    // Green lies beyond 32 bits, between two channels that would be accepted.
    Json::Value object = Parse("{\"c\":{\"Red\":255,\"Green\":3000000000,\"Blue\":0}}");
    API_RGBColor colour{-7.0, -7.0, -7.0};
    EXPECT_THROW(GetJsonColor(object, "c", colour), Json::LogicError);
    // Red was converted and stored before Green threw, so the caller is left with a half-written
    // colour.
    EXPECT_EQ(colour.f_red, 1.0);
    EXPECT_EQ(colour.f_green, -7.0);
    EXPECT_EQ(colour.f_blue, -7.0);
}

// Looking up a key in an array, text, number or boolean makes jsoncpp throw. A null holder is
// different: it counts as an object without members, as the null rows of the table show.
TEST_F(JsonReadersTest, AnythingButAnObjectOrNullRaisesTheLibrarysTypeError) {
    const char* const holders[] = {"[1,2]", "\"text\"", "5", "true"};
    for (const char* holder : holders) {
        SCOPED_TRACE(holder);
        Json::Value object = Parse(holder);
        bool flag = false;
        Int16 layer = 0;
        char text[JsonCStringSize];
        GS::Array<GS::UniString> texts;
        GS::Guid guid;
        API_RGBColor colour{};
        // The flag is false here and below, so even optional reads throw on such a holder.
        EXPECT_THROW(GetJsonBool(object, "b", flag, false), Json::LogicError);
        EXPECT_THROW(GetJsonLayerIndex(object, layer), Json::LogicError);
        EXPECT_THROW(GetJsonCString(object, "s", text), Json::LogicError);
        EXPECT_THROW(GetJsonStringArray(object, "a", texts, false), Json::LogicError);
        EXPECT_THROW(GetJsonGuid(object, "g", guid, false), Json::LogicError);
        EXPECT_THROW(GetJsonColor(object, "c", colour), Json::LogicError);
    }
}

// The caller's 256-byte buffer with a guard behind it.
struct GuardedBuffer {
    char text[JsonCStringSize];
    // Follows text without padding, since both are char arrays, so a write past the end of text
    // lands here.
    char guard[16];
};

TEST_F(JsonReadersTest, CStringTakesTextsUpTo255BytesAndRefusesLongerOnes) {
    const std::string e = "\xC3\xA9"; // two bytes
    struct Case {
        std::string text;
        bool fits;
    };
    // The limit is 255 bytes of UTF-8 plus the terminator, counted in bytes and not characters:
    // 253 + 2 = 255 fits, 254 + 2 = 256 does not. The invalid byte FF counts as three, so 252 + 3
    // fits and 254 + 3 does not.
    const Case cases[] = {
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
        {std::string(253, 'a') + e, true},
        // The last character would straddle the end: refused whole, never split.
        {std::string(254, 'a') + e, false},
        {std::string(252, 'a') + "\xE2\x82\xAC", true},
        {std::string(253, 'a') + "\xE2\x82\xAC", false},
        // An invalid byte becomes a three-byte replacement character.
        {std::string(254, 'a') + "\xFF", false},
        {std::string(252, 'a') + "\xFF", true},
        {std::string(511, 'a'), false},
        {std::string(5000, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        Sim::GetOutput().reports.clear();
        GuardedBuffer buffer;
        // Fills text and guard alike. The buffer then holds no NUL of its own, so a terminator
        // found later was written by the reader.
        std::memset(&buffer, 'x', sizeof(buffer));
        Json::Value object(Json::objectValue);
        object["s"] = c.text;
        StatusCode status = GetJsonCString(object, "s", buffer.text);
        // Checked for both outcomes, since a refused text must not spill over the end either.
        EXPECT_EQ(std::string(buffer.guard, sizeof(buffer.guard)), std::string(sizeof(buffer.guard), 'x'));
        if (c.fits) {
            EXPECT_EQ(status, StatusOk);
            // Both sides are decoded before the comparison, because for FF the buffer holds the
            // replacement character and not the original byte.
            EXPECT_EQ(GS::UniString(buffer.text, CC_UTF8), GS::UniString(c.text.c_str(), CC_UTF8));
            EXPECT_TRUE(Sim::GetOutput().reports.empty());
        } else {
            EXPECT_EQ(status, StatusJsonFormatError);
            // A refused text leaves an empty string, not its first 255 bytes.
            EXPECT_EQ(buffer.text[0], '\0');
            EXPECT_EQ(Reports(), std::vector<std::string>{Malformed("s", "string.")});
        }
    }
}

TEST_F(JsonReadersTest, GuidTextsBeyond511BytesAreRefusedWhateverTheFlag) {
    // A GUID text has 36 characters; the spaces bring it to exactly 511 bytes. Trailing spaces do
    // not disturb the conversion.
    const std::string fits = SomeGuid + std::string(511 - 36, ' ');
    const std::string tooLong = fits + " ";

    Json::Value object(Json::objectValue);
    object["g"] = fits;
    GS::Guid guid(StaleGuid);
    EXPECT_EQ(GetJsonGuid(object, "g", guid, false), StatusOk);
    EXPECT_EQ(guid, GS::Guid(SomeGuid));

    object["g"] = tooLong;
    object["archicadId"] = tooLong;
    // The successful read above changed the target, so it is set back to show that the refusal
    // leaves it alone.
    guid = GS::Guid(StaleGuid);
    API_Guid apiGuid = APIGuidFromString(StaleGuid);
    // A text that is too long is treated as an invalid GUID, not as a missing one, so the optional
    // flag does not excuse it.
    EXPECT_EQ(GetJsonGuid(object, "g", guid, false), StatusJsonFormatError);
    EXPECT_EQ(GetJsonArchicadId(object, apiGuid, false), StatusJsonFormatError);
    EXPECT_EQ(guid, GS::Guid(StaleGuid));
    EXPECT_EQ(apiGuid, APIGuidFromString(StaleGuid));
    // Exactly two lines in the order of the two refusals; the read that fitted added none.
    EXPECT_EQ(Reports(), (std::vector<std::string>{Malformed("g", "valid guid."),
                                                   Malformed("archicadId", "valid guid.")}));
}

TEST_F(JsonReadersTest, ReportLinesStayWithin511CharactersForLongKeys) {
    // Longer than the whole report line may be, so the limit falls inside the key.
    const std::string key(600, 'k');
    Json::Value object(Json::objectValue);
    bool flag = false;
    EXPECT_EQ(GetJsonBool(object, key.c_str(), flag, true), StatusJsonFormatError);
    std::vector<std::string> lines = Reports();
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(lines.size(), 1u);
    // The prefix takes 7 characters, which leaves 504 of the 600 letters; the rest of the sentence
    // is cut off.
    EXPECT_EQ(lines[0], ("Error: " + key).substr(0, 511));
}

} // namespace
