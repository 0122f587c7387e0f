/*
 * Drives the fill import and export of FillSection against a simulated host and checks what ends
 * up in the project, in the JSON, in the log and in the reports. Import goes from a JSON entry
 * through an AttributeHandler, which maps the entry's Id to a host index, to a stored attribute;
 * export goes from fills added to a handler back to JSON. Host state outlives a handler, so tests
 * that loop over cases reset the host, take a fresh handler or clear the log wherever one case
 * could colour the next. Host failures are armed just before the call under test, after the
 * seeding.
 */
#include "Support/AttributeFixture.hpp"
#include "Support/AttributeSeeds.hpp"
#include "Support/TestText.hpp"
#include "SimFaults.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Attributes/FillSection.hpp"

#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace TestSupport;

constexpr double Pi = 3.14159265358979323846;

// Writes each byte as two upper-case hex digits, high half first, so the 8 bytes give 16
// characters and a mismatch prints readably. The byte 0x08 becomes "08": 0x08 >> 4 is 0 and 0x08 &
// 0xF is 8. Both halves lie in 0..15, so the digit look-up stays in range.
std::string BitmapText(const UInt8 (&bitmap)[8]) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (UInt8 byte : bitmap) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

class FillSectionTest : public AttributeFixture {
protected:
    // Imports one entry {"Id": 5, "Name": "F", "PatternFillGrids": grids}.
    StatusCode ImportGrids(const char* grids) {
        // A null pointer leaves the PatternFillGrids key out altogether, which is not the same as
        // passing "[]": an absent array gives the default vector fill, an empty one a solid fill.
        std::string text = std::string(R"({"Id": 5, "Name": "F")") +
                           (grids == nullptr ? "" : std::string(R"(, "PatternFillGrids": )") + grids) + "}";
        return FillSection::ImportFill(handler, ParseJson(text));
    }
    // Finds the fill through the handler's mapping of Id 5, so it means something only after an
    // import that mapped that Id. Callers assert the import's status first.
    const API_FilltypeType& Imported() {
        return Stored(API_FilltypeID, handler.GetFillIndex(5)).record.filltype;
    }
    // The hatch lines are stored beside the attribute record, not in it, so they need their own
    // accessor. The same precondition holds: Id 5 must be mapped.
    const std::vector<API_FillLine>& ImportedLines() {
        return Stored(API_FilltypeID, handler.GetFillIndex(5)).fillLines;
    }

    // Shared by the helpers above and the test body. A test that imports Id 5 several times has to
    // replace it, because the first mapping of an Id stays.
    AttributeHandler handler;
};

TEST_F(FillSectionTest, GridsChooseKindAngleFactorsLinesAndBitmap) {
    struct Case {
        const char* grids; // nullptr: absent
        API_FillSubtype kind;
        // The angle is in radians although the JSON gives degrees. The factors are in the same
        // unit as Offset, and a single grid sets both of them to its offset.
        double angle, xFactor, yFactor;
        // Relative to the fill's own angle, in the order of the stored lines. The length doubles
        // as the expected hotLines count, and an empty list goes with the solid fill.
        std::vector<double> lineDirections;
        // The eight pattern bytes as BitmapText prints them. With two axis grids they depend on x
        // / y alone: 0.001 / 0.004 and 0.001 / 0.001 pick different patterns.
        const char* bitmap;
    } cases[] = {
        {"[]", APIFill_Solid, 0, 0, 0, {}, "AA55AA55AA55AA55"},
        {R"([{"Angle": 90, "Offset": 0.002}])",
         APIFill_Vector,
         0,
         0.002,
         0.002,
         {Pi / 2},
         "0808080808080808"},
        {R"([{"Angle": 0, "Offset": 0.01}])", APIFill_Vector, 0, 0.01, 0.01, {0}, "00000000FF000000"},
        {R"([{"Angle": 45, "Offset": 0.01}])", APIFill_Vector, Pi / 4, 0.01, 0.01, {0}, "0102040810204080"},
        {R"([{"Angle": 135, "Offset": 0.01}])",
         APIFill_Vector,
         Pi / 4,
         0.01,
         0.01,
         {Pi / 2},
         "8040201008040201"},
        {R"([{"Angle": 22.5, "Offset": 0.01}])", APIFill_Vector, Pi / 8, 0.01, 0.01, {0}, "00000000FF000000"},
        {R"([{"Angle": 180, "Offset": 0.01}])",
         APIFill_Vector,
         Pi / 2,
         0.01,
         0.01,
         {Pi / 2},
         "00000000FF000000"},
        {R"([{"Angle": -90, "Offset": 0.01}])", APIFill_Vector, 0, 0.01, 0.01, {Pi / 2}, "0808080808080808"},
        // Two axis grids: the ratio x / y picks the bitmap.
        {R"([{"Angle": 0, "Offset": 0.004}, {"Angle": 90, "Offset": 0.001}])",
         APIFill_Vector,
         0,
         0.001,
         0.004,
         {0, Pi / 2},
         "AAAAAAAAAAAAAAFF"},
        {R"([{"Angle": 0, "Offset": 0.002}, {"Angle": 90, "Offset": 0.001}])",
         APIFill_Vector,
         0,
         0.001,
         0.002,
         {0, Pi / 2},
         "88888888888888FF"},
        {R"([{"Angle": 0, "Offset": 0.001}, {"Angle": 90, "Offset": 0.001}])",
         APIFill_Vector,
         0,
         0.001,
         0.001,
         {0, Pi / 2},
         "80808080808080FF"},
        {R"([{"Angle": 0, "Offset": 0.001}, {"Angle": 90, "Offset": 0.002}])",
         APIFill_Vector,
         0,
         0.002,
         0.001,
         {0, Pi / 2},
         "808080FF808080FF"},
        {R"([{"Angle": 0, "Offset": 0.001}, {"Angle": 90, "Offset": 0.004}])",
         APIFill_Vector,
         0,
         0.004,
         0.001,
         {0, Pi / 2},
         "80FF80FF80FF80FF"},
        // 180 folds to 0 for the comparison; the x factor comes from the 90-degree grid.
        {R"([{"Angle": 180, "Offset": 0.003}, {"Angle": 90, "Offset": 0.001}])",
         APIFill_Vector,
         0,
         0.001,
         0.003,
         {0, Pi / 2},
         "88888888888888FF"},
        // Two diagonal grids: the first grid's direction decides the band.
        {R"([{"Angle": 45, "Offset": 0.001}, {"Angle": 135, "Offset": 0.001}])",
         APIFill_Vector,
         Pi / 4,
         0.001,
         0.001,
         {0, Pi / 2},
         "4122140814224180"},
        {R"([{"Angle": 45, "Offset": 0.001}, {"Angle": 135, "Offset": 0.002}])",
         APIFill_Vector,
         Pi / 4,
         0.002,
         0.001,
         {0, Pi / 2},
         "5122548815224588"},
        {R"([{"Angle": 135, "Offset": 0.001}, {"Angle": 45, "Offset": 0.002}])",
         APIFill_Vector,
         Pi / 4,
         0.001,
         0.002,
         {0, Pi / 2},
         "4522158854225188"},
        // Not perpendicular, three grids, or no grid array: the default fill.
        {R"([{"Angle": 0, "Offset": 0.001}, {"Angle": 60, "Offset": 0.001}])",
         APIFill_Vector,
         Pi / 4,
         0.004,
         0.004,
         {0},
         "0102040810204080"},
        {R"([{"Angle": 0, "Offset": 0.001}, {"Angle": 90, "Offset": 0.001}, {"Angle": 0, "Offset": 0.001}])",
         APIFill_Vector,
         Pi / 4,
         0.004,
         0.004,
         {0},
         "0102040810204080"},
        {nullptr, APIFill_Vector, Pi / 4, 0.004, 0.004, {0}, "0102040810204080"},
        {R"({"Angle": 0})", APIFill_Vector, Pi / 4, 0.004, 0.004, {0}, "0102040810204080"},
    };
    for (const Case& c : cases) {
        // The entries of this table share the name "F" and the Id 5. Without a reset the second
        // case would find the first case's fill by name and reuse it unchanged, and with the old
        // handler Id 5 would still point to it.
        Sim::Host::Reset();
        handler = AttributeHandler();
        const char* what = c.grids == nullptr ? "absent" : c.grids;
        // Stops the test on failure, because the accessors below look up a mapping that a failed
        // import does not leave behind.
        ASSERT_EQ(ImportGrids(c.grids), StatusOk) << what;
        const API_FilltypeType& fill = Imported();
        EXPECT_EQ(fill.subType, c.kind) << what;
        // The angle is converted from degrees and split between fill and line, so it gets a
        // tolerance. The factors below are compared as equal doubles, as the offset is taken over
        // without a change of unit.
        EXPECT_NEAR(fill.hAngle, c.angle, 1e-9) << what;
        EXPECT_DOUBLE_EQ(fill.hXSpac, c.xFactor) << what;
        EXPECT_DOUBLE_EQ(fill.hYSpac, c.yFactor) << what;
        // Full coverage marks the solid fill; a vector fill carries 0 here.
        EXPECT_EQ(fill.percent, c.kind == APIFill_Solid ? 1.0 : 0.0) << what;
        EXPECT_EQ(fill.hotLines, static_cast<Int32>(c.lineDirections.size())) << what;
        EXPECT_EQ(Stored(API_FilltypeID, handler.GetFillIndex(5)).record.header.flags, 0x000E) << what;
        const std::vector<API_FillLine>& lines = ImportedLines();
        // The loop indexes the expected directions by the stored line count, so a difference in
        // size has to end the test before it reads past them.
        ASSERT_EQ(lines.size(), c.lineDirections.size()) << what;
        for (size_t i = 0; i < lines.size(); ++i) {
            // The spacing sits wholly in the x and y factors, so an imported line keeps a
            // frequency of 1.
            EXPECT_EQ(lines[i].lFreq, 1.0) << what;
            EXPECT_NEAR(lines[i].lDir, c.lineDirections[i], 1e-12) << what;
        }
        EXPECT_EQ(BitmapText(fill.bitPat), c.bitmap) << what;
    }
}

// A refused entry must leave no trace: one report line, no attribute and no mapping. That is why
// the cases can share one handler and one host without a reset. The entries whose second grid is
// bad show that a valid first grid does not lead to a partial fill.
TEST_F(FillSectionTest, BadEntriesAndGridsAreRefusedWithFormatErrorAndCreateNothing) {
    struct Case {
        const char* entry;
        // Matched as a substring, so the wording around the named parameter is free to change.
        const char* report; // a part of the one report line
    } cases[] = {
        {R"("fill")", "Error: Pattern is not a json object."},
        {R"({"Id": 5, "PatternFillGrids": []})", "Name parameter"},
        {R"({"Name": "F", "PatternFillGrids": []})", "Id parameter"},
        {R"({"Id": 5, "Name": "F", "PatternFillGrids": [{"Offset": 0.01}]})", "Angle parameter"},
        {R"({"Id": 5, "Name": "F", "PatternFillGrids": [{"Angle": 0}]})", "Offset parameter"},
        {R"({"Id": 5, "Name": "F", "PatternFillGrids": [7]})", "PatternFillGrids item is not a json object"},
        {R"({"Id": 5, "Name": "F", "PatternFillGrids": [{"Angle": 0, "Offset": 0.1}, []]})",
         "PatternFillGrids item is not a json object"},
        {R"({"Id": 5, "Name": "F", "PatternFillGrids": [{"Angle": 0, "Offset": 0}]})",
         "Offset is not a positive"},
        {R"({"Id": 5, "Name": "F", "PatternFillGrids": [{"Angle": 0, "Offset": -0.1}]})",
         "Offset is not a positive"},
        {R"({"Id": 5, "Name": "F", "PatternFillGrids": [{"Angle": 0, "Offset": 0.1}, {"Angle": 90, "Offset": 0}]})",
         "Offset is not a positive"},
    };
    for (const Case& c : cases) {
        // Reports pile up in the simulated output. Clearing them for each case is what lets the
        // test demand exactly one line.
        Sim::GetOutput().reports.clear();
        EXPECT_EQ(FillSection::ImportFill(handler, ParseJson(c.entry)), StatusJsonFormatError) << c.entry;
        std::vector<std::string> reports = ReportLines();
        // reports[0] is read next, so an empty list must stop the test here.
        ASSERT_EQ(reports.size(), 1u) << c.entry;
        EXPECT_NE(reports[0].find(c.report), std::string::npos) << c.entry << ": " << reports[0];
        EXPECT_EQ(AttributeCount(API_FilltypeID), 0) << c.entry;
        EXPECT_EQ(handler.GetFillIndex(5), 0) << c.entry;
    }
    // JSON text has no way to write infinity, so the entry is parsed without an Offset and the
    // value is set on the parsed tree. Infinity is greater than 0, so a plain sign check would let
    // it through.
    Json::Value infinite = ParseJson(R"({"Id": 5, "Name": "F", "PatternFillGrids": [{"Angle": 0}]})");
    infinite["PatternFillGrids"][0]["Offset"] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FillSection::ImportFill(handler, infinite), StatusJsonFormatError);
    EXPECT_EQ(AttributeCount(API_FilltypeID), 0);
}

// The limit of 255 counts characters, not UTF-8 bytes. The two bytes C3 A4 are one character, so
// the longest accepted name here takes 510 bytes.
TEST_F(FillSectionTest, NamesAreBoundedByTheHostsCharactersAndANulCutsNone) {
    std::string longest;
    for (int i = 0; i < 255; ++i)
        longest += "\xC3\xA4";
    // One entry is reused throughout; the name, and later the Id, are replaced in it.
    Json::Value entry = ParseJson(R"({"Id": 5, "PatternFillGrids": []})");
    entry["Name"] = longest;
    ASSERT_EQ(FillSection::ImportFill(handler, entry), StatusOk) << ::testing::PrintToString(ReportLines());
    // Looking the fill up by the full name shows that it was stored uncut, and comparing with the
    // mapping shows that it is the fill Id 5 refers to.
    EXPECT_EQ(Sim::GetAttributes().FindByName(API_FilltypeID, GS::UniString(longest.c_str(), CC_UTF8)),
              handler.GetFillIndex(5));
    // One character more, and two names that a NUL would cut into one "A".
    const std::string refused[] = {longest + "b", std::string("A\0x", 3), std::string("A\0y", 3)};
    for (const std::string& name : refused) {
        Sim::GetOutput().reports.clear();
        // Assigned as a std::string, which carries its length, so the NUL and the letter after it
        // reach the importer. A C string would end at "A" before the import ever saw the rest.
        entry["Name"] = name;
        // Id 5 is already mapped by the accepted entry. A different Id lets the check after the
        // loop see whether a refused entry left a mapping.
        entry["Id"] = 6;
        EXPECT_EQ(FillSection::ImportFill(handler, entry), StatusJsonFormatError) << name.size();
        ASSERT_EQ(ReportLines().size(), 1u);
        EXPECT_EQ(ReportLines()[0].find("Error: Name parameter in json object "), 0u) << ReportLines()[0];
    }
    EXPECT_EQ(handler.GetFillIndex(6), 0);
    // The accepted 255-character fill is still the only one. The next check rules out a fill named
    // "A", which a name cut at its NUL would have made.
    EXPECT_EQ(AttributeCount(API_FilltypeID), 1);
    EXPECT_EQ(Sim::GetAttributes().FindByName(API_FilltypeID, "A"), 0);
}

// Fills the JSON cannot describe are written as "Generic fill: " plus their own name. Reading such
// an entry back in the same project must lead to the original fill instead of making a near copy
// under the longer name.
TEST_F(FillSectionTest, TheWritersGenericNameOfAFillIsThatFill) {
    // The prefix has 14 characters, so the written name has 14 + 250 = 264. That is more than the
    // 255 a host name may have, though the fill's own name fits.
    std::string longName(250, 's');
    const API_AttributeIndex symbols = SeedFill("Symbols", APIFill_Symbol);
    const API_AttributeIndex longSymbols = SeedFill(longName, APIFill_Symbol);
    // The third argument makes the line dashed, which the grids cannot express, so this vector
    // fill gets the generic name while the plain one below keeps its own.
    const API_AttributeIndex dashed = SeedFill("Dashed", APIFill_Vector, 0.0, 0.1, 0.1, {HatchLine(1, 0, 2)});
    const API_AttributeIndex hatch = SeedFill("Hatch", APIFill_Vector, 0.0, 0.1, 0.1, {HatchLine(1, 0)});
    const API_AttributeIndex empty = SeedFill("Nothing", APIFill_Empty);
    // The project's own document: what the writer gives each fill.
    AttributeHandler writer;
    // The order matters: entries come out in the order the fills were added, so written[1] is the
    // long symbol fill and written[3] the plain hatch.
    for (API_AttributeIndex fill : {symbols, longSymbols, dashed, hatch})
        writer.AddFill(fill);
    Json::Value written(Json::arrayValue);
    AttributeIndexSet emptyFills;
    ASSERT_EQ(FillSection::GetFillsJSON(writer, written, emptyFills), StatusOk);
    ASSERT_EQ(written[1]["Name"].asString(), "Generic fill: " + longName) << "264 characters";
    ASSERT_EQ(written[3]["Name"], "Hatch");
    // Counted before the import so that reused fills and newly made ones can be told apart.
    const int fills = AttributeCount(API_FilltypeID);
    // Drops the writer's lines, so that the first log line checked below belongs to the import.
    ClearLog();
    ASSERT_EQ(FillSection::ImportPatterns(handler, written), StatusOk)
        << ::testing::PrintToString(ReportLines());
    // A written Id is the fill's index in the project it came from. In that same project a correct
    // match therefore maps each index to itself.
    EXPECT_EQ(handler.GetFillIndex(symbols), symbols);
    EXPECT_EQ(handler.GetFillIndex(longSymbols), longSymbols);
    EXPECT_EQ(handler.GetFillIndex(dashed), dashed);
    EXPECT_EQ(handler.GetFillIndex(hatch), hatch);
    // The section import also provides an empty fill under a name of its own. The seeded "Nothing"
    // is empty too, but it bears another name and is not taken for it.
    EXPECT_EQ(AttributeCount(API_FilltypeID), fills + 1) << "the empty fill alone is new";
    // The log shows the name as it came in the JSON, prefix included, not the name of the fill
    // that was found.
    EXPECT_EQ(LogLines()[0], "Warning: Fill is exist: 'Generic fill: Symbols' #" + std::to_string(symbols) +
                                 " -> " + std::to_string(symbols));

    // Not the writer's form of an existing fill: made under the name it came with.
    struct Case {
        const char* name;
        bool made;
    } cases[] = {
        {"Generic fill: Hatch", true},   // the writer gives "Hatch" its own name
        {"Generic fill: Nothing", true}, // an empty fill is never written
        {"Generic fill: Elsewhere", true},
        {"Generic fill:Symbols", true},
    };
    // None of these names may be resolved to a seeded fill. The grid is the one the writer uses
    // for generic fills, so the name alone decides the outcome.
    for (const Case& c : cases) {
        // The cases share Id 40, and a handler keeps the first mapping of an Id, so each case
        // needs its own.
        AttributeHandler fresh;
        Json::Value entry =
            ParseJson(R"({"Id": 40, "PatternFillGrids": [{"Angle": 44.4, "Offset": 0.00444}]})");
        entry["Name"] = c.name;
        ASSERT_EQ(FillSection::ImportFill(fresh, entry), StatusOk) << c.name;
        const API_AttributeIndex made = Sim::GetAttributes().FindByName(API_FilltypeID, c.name);
        EXPECT_NE(made, 0) << c.name;
        EXPECT_EQ(fresh.GetFillIndex(40), made) << c.name;
        EXPECT_NE(made, empty);
    }
    // A fill that bears the whole name is the one.
    AttributeHandler again;
    // The loop above made a fill of exactly this name. A full match wins over stripping the
    // prefix, so Id 41 goes to that fill and not to "Hatch", and the empty grid array does not
    // turn it solid.
    Json::Value entry = ParseJson(R"({"Id": 41, "Name": "Generic fill: Hatch", "PatternFillGrids": []})");
    ASSERT_EQ(FillSection::ImportFill(again, entry), StatusOk);
    EXPECT_EQ(again.GetFillIndex(41), Sim::GetAttributes().FindByName(API_FilltypeID, "Generic fill: Hatch"));

    // Into a project without the fill, a name longer than the host holds is refused.
    Sim::Host::Reset();
    // The JSON written earlier does not depend on the host and survives the reset. The entry that
    // was accepted for its match above now has no fill to match, so its 264 characters count
    // against it.
    AttributeHandler elsewhere;
    Sim::GetOutput().reports.clear();
    EXPECT_EQ(FillSection::ImportFill(elsewhere, written[1]), StatusJsonFormatError);
    EXPECT_EQ(ReportLines(),
              std::vector<std::string>{"Error: Name parameter in json object is too long for a "
                                       "name, it should hold at most 255 characters."});
    EXPECT_EQ(AttributeCount(API_FilltypeID), 0);
}

// A host error during the look-up must not be taken for "no such fill". The import stops with an
// attribute error, and it makes and maps nothing.
TEST_F(FillSectionTest, AFailedLookUpOfTheWritersGenericNameIsAnAttributeError) {
    SeedFill("Symbols", APIFill_Symbol);
    SeedFill("Hatch", APIFill_Vector, 0.0, 0.1, 0.1, {HatchLine(1, 0)});
    struct Case {
        const char* name;
        const char* call;
        // The number of calls let through before the failure. Values 0 and 1 for the search hit
        // the two searches made for a prefixed name. The vector fill "Hatch" gets as far as
        // GetDef, since its lines decide whether the writer would have used the generic name.
        int after;
        const char* line;
    } cases[] = {
        {"Generic fill: Symbols", "ACAPI_Attribute_Search", 0,
         "Error: ACAPI_Attribute_Search: #APIERR_GENERAL"},
        {"Generic fill: Symbols", "ACAPI_Attribute_Search", 1,
         "Error: ACAPI_Attribute_Search: #APIERR_GENERAL"},
        {"Generic fill: Symbols", "ACAPI_Attribute_Get", 0, "Error: ACAPI_Attribute_Get: APIERR_GENERAL"},
        {"Generic fill: Hatch", "ACAPI_Attribute_GetDef", 0, "Error: ACAPI_Attribute_GetDef: APIERR_GENERAL"},
    };
    // Taken once for the whole loop, as no case may add a fill.
    const int fills = AttributeCount(API_FilltypeID);
    for (const Case& c : cases) {
        ClearLog();
        AttributeHandler fresh;
        Sim::FailNext(c.call, APIERR_GENERAL, 1, c.after);
        Json::Value entry =
            ParseJson(R"({"Id": 5, "PatternFillGrids": [{"Angle": 44.4, "Offset": 0.00444}]})");
        entry["Name"] = c.name;
        EXPECT_EQ(FillSection::ImportFill(fresh, entry), StatusAttributeError) << c.call << c.after;
        EXPECT_EQ(LogLines(), std::vector<std::string>{c.line}) << c.call << c.after;
        EXPECT_EQ(fresh.GetFillIndex(5), 0);
        EXPECT_EQ(AttributeCount(API_FilltypeID), fills) << "no fill made after a failed look-up";
    }
}

// An entry whose name exists maps to that fill and leaves it alone: the empty grid array asks for
// a solid fill, yet the stored one stays a vector fill. The second entry repeats Id 5, so its fill
// is made but the mapping keeps pointing to the first.
TEST_F(FillSectionTest, AnExistingNameIsReusedUnchangedAndTheFirstMappingStays) {
    API_AttributeIndex existing = SeedFill("Brick hatch", APIFill_Vector, 0.3, 0.5, 0.5, {HatchLine(1, 0)});
    Json::Value section = ParseJson(R"([
        {"Id": 5, "Name": "Brick hatch", "PatternFillGrids": []},
        {"Id": 5, "Name": "Other", "PatternFillGrids": []}])");
    ASSERT_EQ(FillSection::ImportPatterns(handler, section), StatusOk);
    EXPECT_EQ(handler.GetFillIndex(5), existing);
    EXPECT_EQ(Stored(API_FilltypeID, existing).record.filltype.subType, APIFill_Vector) << "left as it was";
    EXPECT_NE(Sim::GetAttributes().FindByName(API_FilltypeID, "Other"), 0)
        << "the second entry is still made";
    // The section import adds this fill itself, after the entries, and maps it from -1. The
    // capital F in its name sets it apart from the writer's "Generic fill: " prefix.
    API_AttributeIndex empty = Sim::GetAttributes().FindByName(API_FilltypeID, "Generic Fill: empty");
    ASSERT_NE(empty, 0);
    EXPECT_EQ(handler.GetFillIndex(-1), empty);
    EXPECT_EQ(Stored(API_FilltypeID, empty).record.filltype.subType, APIFill_Empty);
    const std::string otherIndex = std::to_string(Sim::GetAttributes().FindByName(API_FilltypeID, "Other"));
    // The whole log is compared, so the order counts too: the entries as they stand in the
    // section, then the empty fill.
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{
                  "Warning: Fill is exist: 'Brick hatch' #5 -> " + std::to_string(existing),
                  "Info: Fill import success: 'Other' #5 -> " + otherIndex,
                  "Info: Empty fill create success: 'Generic Fill: empty' #" + std::to_string(empty),
              }));
}

// The empty fill does not depend on the section having entries. The second import finds it by name
// and maps it again, so repeated imports do not pile up empty fills.
TEST_F(FillSectionTest, TheEmptyFillIsMadeForAnEmptySectionAndFoundTheSecondTime) {
    ASSERT_EQ(FillSection::ImportPatterns(handler, Json::Value(Json::arrayValue)), StatusOk);
    const API_AttributeIndex empty = handler.GetFillIndex(-1);
    EXPECT_NE(empty, 0);
    ClearLog();
    // A new handler has no mapping for -1, so the index it ends with must come from the host's
    // fill.
    AttributeHandler second;
    ASSERT_EQ(FillSection::ImportPatterns(second, Json::Value(Json::arrayValue)), StatusOk);
    EXPECT_EQ(second.GetFillIndex(-1), empty);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Warning: Empty fill is exist: 'Generic Fill: empty' #" +
                                                   std::to_string(empty)});
    EXPECT_EQ(AttributeCount(API_FilltypeID), 1);
}

// A failure ends the section import where it happens, with no roll-back. If the second create
// fails, the fill "F" from the first stays in the project (fills is 1) and only the empty fill is
// missing. Running out of memory is told to the user as a report and has its own status.
TEST_F(FillSectionTest, HostFailuresOfTheReader) {
    struct Case {
        const char* call;
        int after; // calls that go through first
        StatusCode status;
        const char* line;   // log line, or nullptr
        const char* report; // report line, or nullptr
        int fills;          // fills in the project afterwards
    } cases[] = {
        {"ACAPI_Attribute_Create", 0, StatusAttributeError, "Error: ACAPI_Attribute_Create: APIERR_GENERAL",
         nullptr, 0},
        {"ACAPI_Attribute_Create", 1, StatusAttributeError, "Error: ACAPI_Attribute_Create: APIERR_GENERAL",
         nullptr, 1},
        {"BMAllocateHandle", 0, StatusMemoryFull, nullptr,
         "Error: cannot allocate memory for Fill / OffsettedLines.", 0},
    };
    for (const Case& c : cases) {
        Sim::Host::Reset();
        ClearLog();
        AttributeHandler fresh;
        Sim::FailNext(c.call, APIERR_GENERAL, 1, c.after);
        Json::Value section =
            ParseJson(R"([{"Id": 5, "Name": "F", "PatternFillGrids": [{"Angle": 0, "Offset": 1}]}])");
        EXPECT_EQ(FillSection::ImportPatterns(fresh, section), c.status) << c.call << c.after;
        // Only the last line is compared, because when the second create fails the log already
        // holds the success line of "F".
        std::vector<std::string> log = LogLines();
        if (c.line != nullptr) {
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.back(), c.line) << c.call;
        }
        if (c.report != nullptr) {
            EXPECT_EQ(ReportLines(), std::vector<std::string>{c.report});
        }
        EXPECT_EQ(AttributeCount(API_FilltypeID), c.fills) << c.call << c.after;
        // In each case the import stops before it reaches or completes the empty fill. An index of
        // 0 stands for no mapping.
        EXPECT_EQ(fresh.GetFillIndex(-1), 0) << "the empty fill is not mapped";
    }
}

// A line's grid angle is the fill's angle plus the line's direction, and its offset is the
// frequency times the factor across it. For the turned line that is 45 + 90 = 135 degrees and 2 *
// 0.003 = 0.006, taken from the x factor. Fills that do not come down to one line or two
// perpendicular ones along the fill's axes get the generic name and grid.
TEST_F(FillSectionTest, WriterDescribesVectorAndSolidFillsAndFallsBackToTheGenericGrid) {
    struct Case {
        const char* what;
        API_FillSubtype kind;
        double angle, xFactor, yFactor;
        std::vector<API_FillLine> lines;
        // Null where generic is set, since the expected grid is then the fixed one chosen in the
        // loop.
        const char* grids; // JSON of "PatternFillGrids"
        bool generic;
    } cases[] = {
        {"solid", APIFill_Solid, 0, 0, 0, {}, "[]", false},
        {"two perpendicular lines",
         APIFill_Vector,
         0,
         0.01,
         0.02,
         {HatchLine(1, 0), HatchLine(1, Pi / 2)},
         R"([{"Angle": 0, "Shift": 0, "Offset": 0.02}, {"Angle": 90, "Shift": 0, "Offset": 0.01}])",
         false},
        {"one line across, turned",
         APIFill_Vector,
         Pi / 4,
         0.003,
         0.005,
         {HatchLine(2, Pi / 2)},
         R"([{"Angle": 135, "Shift": 0, "Offset": 0.006}])",
         false},
        {"one line folded from below zero",
         APIFill_Vector,
         0,
         0.003,
         0.005,
         {HatchLine(1, -Pi)},
         R"([{"Angle": 0, "Shift": 0, "Offset": 0.005}])",
         false},
        {"dashed first line", APIFill_Vector, 0, 0.01, 0.01, {HatchLine(1, 0, 2)}, nullptr, true},
        {"line at 30 degrees", APIFill_Vector, 0, 0.01, 0.01, {HatchLine(1, Pi / 6)}, nullptr, true},
        {"not perpendicular",
         APIFill_Vector,
         0,
         0.01,
         0.01,
         {HatchLine(1, 0), HatchLine(1, Pi)},
         nullptr,
         true},
        {"dashed second line",
         APIFill_Vector,
         0,
         0.01,
         0.01,
         {HatchLine(1, 0), HatchLine(1, Pi / 2, 3)},
         nullptr,
         true},
        {"three lines",
         APIFill_Vector,
         0,
         0.01,
         0.01,
         {HatchLine(1, 0), HatchLine(1, 0), HatchLine(1, 0)},
         nullptr,
         true},
        {"symbol fill", APIFill_Symbol, 0, 0.01, 0.01, {}, nullptr, true},
    };
    for (const Case& c : cases) {
        Sim::Host::Reset();
        ClearLog();
        API_AttributeIndex index = SeedFill("Fill", c.kind, c.angle, c.xFactor, c.yFactor, c.lines);
        AttributeHandler fresh;
        // The writer goes through the fills its handler has collected, not through the whole
        // project, so an index that was not added would not be written.
        fresh.AddFill(index);
        Json::Value patterns(Json::arrayValue);
        AttributeIndexSet empty;
        ASSERT_EQ(FillSection::GetFillsJSON(fresh, patterns, empty), StatusOk) << c.what;
        ASSERT_EQ(patterns.size(), 1u) << c.what;
        const Json::Value& entry = patterns[0];
        EXPECT_EQ(entry["Id"], index) << c.what;
        EXPECT_EQ(entry["HostOrientation"], "ToView") << c.what;
        EXPECT_EQ(entry["Target"], "Drafting") << c.what;
        EXPECT_EQ(entry["Name"], c.generic ? "Generic fill: Fill" : "Fill") << c.what;
        Json::Value expected =
            ParseJson(c.generic ? R"([{"Angle": 44.4, "Shift": 0, "Offset": 0.00444}])" : c.grids);
        ASSERT_EQ(entry["PatternFillGrids"].size(), expected.size()) << c.what;
        for (Json::ArrayIndex i = 0; i < expected.size(); ++i) {
            // The values have been through a conversion from radians to degrees, so they are
            // compared as numbers with a tolerance and not as JSON text.
            for (const char* key : {"Angle", "Shift", "Offset"})
                EXPECT_NEAR(entry["PatternFillGrids"][i][key].asDouble(), expected[i][key].asDouble(), 1e-9)
                    << c.what << " " << key;
        }
        // The log names the fill by its own name even when the JSON carries the generic one.
        EXPECT_EQ(LogLines(),
                  std::vector<std::string>{"Info: Fill export success: 'Fill' #" + std::to_string(index)})
            << c.what;
    }
}

// An empty fill has no entry in the JSON. Its index goes into a separate set instead, so that a
// caller can still recognise references to it.
TEST_F(FillSectionTest, EmptyFillsAreLeftOutAndCollectedAndIndexZeroIsSkipped) {
    API_AttributeIndex empty = SeedFill("Nothing", APIFill_Empty);
    API_AttributeIndex solid = SeedFill("Solid", APIFill_Solid);
    handler.AddFill(empty);
    handler.AddFill(solid);
    // Puts index 0 into the handler on purpose. It stands for no attribute, and the writer has to
    // pass over it instead of asking the host and failing.
    handler.AddMapping(AttributeKind::Fill, 0, 0);
    Json::Value patterns(Json::arrayValue);
    AttributeIndexSet emptyFills;
    ASSERT_EQ(FillSection::GetFillsJSON(handler, patterns, emptyFills), StatusOk);
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0]["Name"], "Solid");
    EXPECT_TRUE(emptyFills.Contains(empty));
    EXPECT_EQ(emptyFills.GetSize(), 1u);
}

// A fill that cannot be read stops the export, and the array stays empty instead of holding a
// half-described entry.
TEST_F(FillSectionTest, HostFailuresOfTheWriterStopWithAttributeError) {
    struct Case {
        const char* call;
        // The "#1" is the index of the fill: after the reset the seeded fill is the first one in
        // the project.
        const char* line;
    } cases[] = {
        {"ACAPI_Attribute_Get", "Error: ACAPI_Attribute_Get: 'GetFillsJSON' #1 #APIERR_GENERAL"},
        {"ACAPI_Attribute_GetDef", "Error: ACAPI_Attribute_GetDef: 'GetFillsJSON' #1 #APIERR_GENERAL"},
    };
    for (const Case& c : cases) {
        Sim::Host::Reset();
        ClearLog();
        API_AttributeIndex index = SeedFill("Fill", APIFill_Vector, 0, 0.01, 0.01, {HatchLine(1, 0)});
        AttributeHandler fresh;
        fresh.AddFill(index);
        // Armed after the seeding and the handler's own set-up, so that the writer's call is the
        // one that fails.
        Sim::FailNext(c.call, APIERR_GENERAL);
        Json::Value patterns(Json::arrayValue);
        AttributeIndexSet empty;
        EXPECT_EQ(FillSection::GetFillsJSON(fresh, patterns, empty), StatusAttributeError) << c.call;
        EXPECT_EQ(patterns.size(), 0u);
        EXPECT_EQ(LogLines(), std::vector<std::string>{c.line});
    }
}

// Goes from fill to JSON to fill. The writer turns x 0.01 and y 0.02 into offsets 0.02 at 0
// degrees and 0.01 at 90, and the reader must put them back on the same axes; a swap on one side
// alone would show.
TEST_F(FillSectionTest, AWrittenFillReadsBackAsTheSameHatch) {
    API_AttributeIndex index =
        SeedFill("Grid", APIFill_Vector, 0, 0.01, 0.02, {HatchLine(1, 0), HatchLine(1, Pi / 2)});
    handler.AddFill(index);
    Json::Value patterns(Json::arrayValue);
    AttributeIndexSet empty;
    ASSERT_EQ(FillSection::GetFillsJSON(handler, patterns, empty), StatusOk);
    // Clears the source project, so the import has to build the fill from the JSON instead of
    // finding "Grid" by name.
    Sim::Host::Reset();
    AttributeHandler receiver;
    ASSERT_EQ(FillSection::ImportPatterns(receiver, patterns), StatusOk);
    // The old index is the Id in the JSON, which the receiving handler translates into the index
    // in the new project.
    const Sim::StoredAttribute& fill = Stored(API_FilltypeID, receiver.GetFillIndex(index));
    EXPECT_EQ(fill.record.filltype.subType, APIFill_Vector);
    EXPECT_NEAR(fill.record.filltype.hAngle, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(fill.record.filltype.hXSpac, 0.01);
    EXPECT_DOUBLE_EQ(fill.record.filltype.hYSpac, 0.02);
    ASSERT_EQ(fill.fillLines.size(), 2u);
    EXPECT_NEAR(fill.fillLines[1].lDir, Pi / 2, 1e-12);
}

} // namespace
