// Incoming GDL values applied to the host's parameter records, compared with
// the current ones, and the attributes integer parameters refer to.
#include "Bim/Elements/BimElements.hpp"
#include "Bim/Elements/GdlParamLookup.hpp"
#include "Bim/Attributes/AttributeHandler.hpp"

#include "Support/HostElement.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/TestText.hpp"
#include "SimDatabase.hpp"
#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"
#include "SimOutput.hpp"
#include "SimParameters.hpp"
#include "BM.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::ParseJson;

// Uses EXPECT because a fatal assertion returns without a value and so cannot stand in a function
// that returns one. After a failed parse the test goes on with whatever the parameter holds, and
// the entry is printed.
Bim::BimGdlParam Incoming(const std::string& entry) {
    Bim::BimGdlParam param;
    EXPECT_EQ(param.FromJson(ParseJson(entry)), StatusOk) << entry;
    return param;
}

// Copies the cells out row after row, so the result stays valid when the handle is replaced or
// released. The count comes from the size of the handle and not from dim1 and dim2, which lets a
// test notice when the two disagree.
std::vector<double> Cells(const API_AddParType& param) {
    const double* cells = reinterpret_cast<const double*>(*param.value.array);
    return std::vector<double>(cells, cells + BMGetHandleSize(param.value.array) / sizeof(double));
}

// Text cells lie one after another, each ended by a NUL. An empty cell is a single NUL and still
// counts: "only" followed by an empty cell takes 5 + 1 units and gives two texts. The last text
// must be ended as well, or the read would run past the handle.
std::vector<std::u16string> Texts(const API_AddParType& param) {
    std::vector<std::u16string> texts;
    const GS::uchar_t* at = reinterpret_cast<const GS::uchar_t*>(*param.value.array);
    const size_t units = static_cast<size_t>(BMGetHandleSize(param.value.array)) / sizeof(GS::uchar_t);
    for (size_t i = 0; i < units;) {
        std::u16string text(at + i);
        // Steps over the text and its NUL. Without the + 1 the next round would start on the NUL
        // and add an empty text that is not there.
        i += text.size() + 1;
        texts.push_back(text);
    }
    return texts;
}

// A parameter record that releases its array handle.
struct Record {
    explicit Record(API_AddParType param) : param(param) {}
    // Releases whatever handle the record holds at the end, which after a successful array import
    // is the new one and not the one it was built with.
    ~Record() { Sim::DisposeParam(param); }
    // A copy would hold the same handle and release it a second time.
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    API_AddParType param;
};

// Gives each test a handler with known translations from incoming to host indexes: surface 7 to
// 42, fill 3 to 13, building material 2 to 22. The targets differ from the sources, so an index
// that was not translated shows up.
class GdlParamLookupTest : public TestSupport::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        handler.AddMapping(AttributeHandler::Kind::Surface, 7, 42);
        handler.AddMapping(AttributeHandler::Kind::Fill, 3, 13);
        handler.AddMapping(AttributeHandler::Kind::BuildingMaterial, 2, 22);
    }
    AttributeHandler handler;
};

// The type of the host's record decides the conversion, not the form of the JSON number. Lengths
// come in millimetres and are stored in metres (1500 gives 1.5), angles go from degrees to
// radians. Attribute indexes are rounded and then mapped: 6.6 becomes 7 and then 42, while 8 has
// no mapping and gives 0.
TEST_F(GdlParamLookupTest, NumberConversionFollowsTheHostType) {
    const struct {
        API_AddParID type;
        const char* value;
        double stored;
    } cases[] = {
        {APIParT_Length, "1500", 1.5},
        {APIParT_Length, "1500.0", 1.5},
        {APIParT_Angle, "90", 1.5707963267948966},
        {APIParT_Angle, "90.0", 1.5707963267948966},
        // Attribute indexes are mapped whatever the JSON number's kind.
        {APIParT_Mater, "7", 42.0},
        {APIParT_Mater, "7.0", 42.0},
        {APIParT_Mater, "6.6", 42.0},
        {APIParT_Mater, "8", 0.0},
        {APIParT_FillPat, "3.0", 13.0},
        {APIParT_BuildingMaterial, "2", 22.0},
        {APIParT_Integer, "2.6", 3.0},
        {APIParT_PenCol, "4.2", 4.0},
        {APIParT_Boolean, "true", 1.0},
        {APIParT_RealNum, "0.25", 0.25},
        {APIParT_RealNum, "3", 3.0},
        {APIParT_ColRGB, "0.5", 0.5},
    };
    for (const auto& c : cases) {
        // Starts at -1, which no case expects, so a record that was never written cannot pass.
        Record record(Sim::NumberParam("p", c.type, -1.0));
        // The number is pasted in as text, because "7" and "7.0" parse to different kinds of JSON
        // number and both have to work.
        Bim::BimGdlParam incoming = Incoming(std::string(R"({"id": "p", "value": )") + c.value + "}");
        EXPECT_EQ(ApplyGdlParamValue(record.param, incoming, handler), NoError) << c.type << " " << c.value;
        EXPECT_DOUBLE_EQ(record.param.value.real, c.stored) << c.type << " " << c.value;
    }
}

// Each refusal has to happen before anything is written to the record, and it logs exactly one
// line. Both directions are covered: text against number, and array against single value.
TEST_F(GdlParamLookupTest, RefusalsLogAndLeaveTheRecordAsItWas) {
    const struct {
        const char* entry;
        bool arrayRecord;
        API_AddParID type;
        // The wording differs by one colon: a single value offered to an array record is logged as
        // "type: 'p'", the other mismatches as "type 'p'".
        const char* line;
    } cases[] = {
        {R"({"id": "p", "value": "text"})", false, APIParT_Integer, "Error: Different parameter type 'p'"},
        {R"({"id": "p", "value": 3})", false, APIParT_CString, "Error: Different parameter type 'p'"},
        {R"({"id": "p", "value": 3})", false, APIParT_Title, "Error: Different parameter type 'p'"},
        {R"({"id": "p", "value": [[1, 2]]})", false, APIParT_Length, "Error: Different parameter type 'p'"},
        {R"({"id": "p", "value": 3})", true, APIParT_Length, "Error: Different parameter type: 'p'"},
        {R"({"id": "p", "value": [["a"]]})", true, APIParT_Length, "Error: Different parameter type 'p'"},
        {R"({"id": "p", "value": [[1]]})", true, APIParT_CString, "Error: Different parameter type 'p'"},
    };
    for (const auto& c : cases) {
        ClearLog();
        Record record(c.arrayRecord               ? Sim::NumberArrayParam("p", c.type, {{0.5, 0.6}})
                      : c.type == APIParT_CString ? Sim::TextParam("p", u"kept")
                                                  : Sim::NumberParam("p", c.type, 0.5));
        // Only the type is changed to text; the array behind it still holds numbers. The numeric
        // cells that come in must be refused on the type alone.
        if (c.type == APIParT_CString && c.arrayRecord)
            record.param.typeID = APIParT_CString;
        // A plain copy of the fields that shares the array handle with the record. It is
        // deliberately not a Record, which would release the handle twice.
        API_AddParType before = record.param;
        EXPECT_EQ(ApplyGdlParamValue(record.param, Incoming(c.entry), handler), GdlParamRefused) << c.entry;
        // Compares the fields byte by byte, the handle included, so a handle swapped for one with
        // equal contents would be noticed too.
        EXPECT_EQ(std::memcmp(&before, &record.param, sizeof(before)), 0) << c.entry;
        EXPECT_EQ(LogLines(), (std::vector<std::string>{c.line})) << c.entry;
    }
}

TEST_F(GdlParamLookupTest, ParameterWithoutKindOrValue) {
    Record record(Sim::NumberParam("p", APIParT_Length, 0.5));
    // Default-constructed, so it has no name either. The 'p' in the log line therefore comes from
    // the host's record.
    Bim::BimGdlParam unset;
    EXPECT_EQ(ApplyGdlParamValue(record.param, unset, handler), GdlParamRefused);
    Bim::BimGdlParam none;
    none.FromApi(Sim::NumberParam("p", APIParT_Separator, 0.0));
    EXPECT_EQ(ApplyGdlParamValue(record.param, none, handler), NoError);
    EXPECT_EQ(record.param.value.real, 0.5);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Error: Unknown parameter type 'p'",
                                                    "Warning: This parameter hasn't value 'p'"}));
}

// The incoming array sets the new size, and its longest row sets the width. Rows of 3 and 1 cells
// make a 2 by 3 array in which the short row is filled up with 0, or with an empty text in a text
// array.
TEST_F(GdlParamLookupTest, ArraysAreResizedAndShortRowsPadded) {
    Record lengths(Sim::NumberArrayParam("p", APIParT_Length, {{0.1}}));
    ASSERT_EQ(ApplyGdlParamValue(lengths.param,
                                 Incoming(R"({"id": "p", "value": [[1000, 2000, 3000], [4000]]})"), handler),
              NoError);
    EXPECT_EQ(lengths.param.dim1, 2);
    EXPECT_EQ(lengths.param.dim2, 3);
    EXPECT_EQ(Cells(lengths.param), (std::vector<double>{1.0, 2.0, 3.0, 4.0, 0.0, 0.0}));

    Record fills(Sim::NumberArrayParam("p", APIParT_FillPat, {{1, 1}}));
    ASSERT_EQ(ApplyGdlParamValue(fills.param, Incoming(R"({"id": "p", "value": [[3, 3.0, 9]]})"), handler),
              NoError);
    // Cells go through the same mapping as single values: 3 and 3.0 both give 13, and 9, which has
    // no mapping, gives 0.
    EXPECT_EQ(Cells(fills.param), (std::vector<double>{13.0, 13.0, 0.0}));

    // Longer than a text cell may be: 255 of the 300 units are expected to be kept.
    const std::u16string long300(300, u'x');
    // A cut never splits the pair that makes one character.
    std::u16string pairAtCut(254, u'y');
    // The emoji takes two UTF-16 units, at positions 254 and 255. A cut after 255 units would keep
    // the first half alone, so the whole character is dropped and 254 units remain.
    pairAtCut += u"\U0001F600z";
    Record texts(Sim::TextArrayParam("p", {{u"a"}}));
    Json::Value value = ParseJson(R"({"id": "p", "value": [["short", ""], ["only"]]})");
    // The long texts are put into the parsed tree as UTF-8, replacing the empty cell of the first
    // row and the "only" of the second.
    value["value"][0][1] = GS::UniString(long300).ToCStr(CC_UTF8).Str();
    value["value"][1][0] = GS::UniString(pairAtCut).ToCStr(CC_UTF8).Str();
    Bim::BimGdlParam incoming;
    ASSERT_EQ(incoming.FromJson(value), StatusOk);
    ASSERT_EQ(ApplyGdlParamValue(texts.param, incoming, handler), NoError);
    EXPECT_EQ(texts.param.dim1, 2);
    EXPECT_EQ(texts.param.dim2, 2);
    std::vector<std::u16string> cells = Texts(texts.param);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], u"short");
    EXPECT_EQ(cells[1], long300.substr(0, 255));
    EXPECT_EQ(cells[2], pairAtCut.substr(0, 254));
    EXPECT_EQ(cells[3], u"");
}

// The new array has to be allocated before the old one is given up. If that fails, the record must
// still own its old handle with dimensions that match it.
TEST_F(GdlParamLookupTest, ArrayWithoutMemoryLeavesTheRecordAsItWas) {
    Record lengths(Sim::NumberArrayParam("p", APIParT_Length, {{0.1, 0.2}}));
    API_AddParType before = lengths.param;
    // Armed after the record is built, so that it hits the allocation for the incoming array.
    Sim::FailNext("BMAllocateHandle", APIERR_MEMFULL);
    EXPECT_EQ(ApplyGdlParamValue(lengths.param, Incoming(R"({"id": "p", "value": [[1000]]})"), handler),
              GdlParamRefused);
    EXPECT_EQ(std::memcmp(&before, &lengths.param, sizeof(before)), 0);
    // The byte comparison above covers the handle but not the memory behind it, so the cells are
    // checked on their own.
    EXPECT_EQ(Cells(lengths.param), (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Error: BMAllocateHandle: #APIERR_MEMFULL"}));
}

// The same rule as for array cells, on a single value: 254 units plus a two-unit character make
// 256, one too many, and the cut falls back to 254.
TEST_F(GdlParamLookupTest, ScalarTextIsCutBeforeAWholeCharacter) {
    Record record(Sim::TextParam("p", u"old"));
    std::u16string text(254, u'y');
    text += u"\U0001F600";
    Json::Value entry = ParseJson(R"({"id": "p"})");
    entry["value"] = GS::UniString(text).ToCStr(CC_UTF8).Str();
    Bim::BimGdlParam incoming;
    ASSERT_EQ(incoming.FromJson(entry), StatusOk);
    ASSERT_EQ(ApplyGdlParamValue(record.param, incoming, handler), NoError);
    EXPECT_EQ(std::u16string(record.param.value.uStr), text.substr(0, 254));
}

// One bad parameter does not spoil the rest: "count" is refused and keeps its 1.0, "A" and "label"
// are applied, and the call still returns NoError. Names are matched by exact case, so "a" is not
// found although "A" exists.
TEST_F(GdlParamLookupTest, ImportAppliesKnownNamesAndGoesOnAfterARefusal) {
    std::vector<API_AddParType> records = {Sim::NumberParam("A", APIParT_Length, 0.9),
                                           Sim::NumberParam("count", APIParT_Integer, 1.0),
                                           Sim::TextParam("label", u"old")};
    GSHandle list = Sim::ParamListHandle(records);
    Bim::BimLibraryPart part;
    for (const char* entry : {R"({"id": "A", "value": 1200})", R"({"id": "count", "value": "many"})",
                              R"({"id": "label", "value": "new"})", R"({"id": "missing", "value": 1})",
                              R"({"id": "a", "value": 5})"}) {
        Bim::BimGdlParam param = Incoming(entry);
        // Keyed by the parameter's own name, which is what the import looks the records up by. "A"
        // and "a" are two separate entries.
        part.parameters.Add(param.GetName(), param);
    }
    auto** params = reinterpret_cast<API_AddParType**>(list);
    EXPECT_EQ(ImportGdlParams(params, 3, part, handler), NoError);
    EXPECT_DOUBLE_EQ((*params)[0].value.real, 1.2);
    EXPECT_EQ((*params)[1].value.real, 1.0);
    EXPECT_EQ(std::u16string((*params)[2].value.uStr), u"new");
    std::vector<std::string> debug;
    for (const std::string& line : Sim::GetOutput().debugLines)
        debug.push_back(line);
    // The four lines are taken by counting back from the end, so there have to be that many.
    ASSERT_GE(debug.size(), 4u);
    // Five parameters came in. Three of them were found in the list (A, count, label), two were
    // applied and one was refused; "missing" and "a" account for the other two. Only the last four
    // lines are compared, since earlier steps may write debug lines as well.
    EXPECT_EQ(
        std::vector<std::string>(debug.end() - 4, debug.end()),
        (std::vector<std::string>{"Debug: Import Gdl Parameter: 5", "Debug: Founded Gdl Parameter: 3",
                                  "Debug: Success Gdl Parameter: 2", "Debug: Errored Gdl Parameter: 1"}));
    // A count beyond the handle's records reads no further than the handle.
    EXPECT_EQ(ImportGdlParams(params, 100, part, handler), NoError);
    // The list is a bare handle without an owner like Record, so it is released by hand after its
    // last use.
    Sim::DisposeParamList(list);
}

// The comparison runs from the incoming side. "mat" exists only in the current part and is never
// mentioned in the incoming ones, and that does not make them unequal; an incoming name the
// current part lacks does.
TEST_F(GdlParamLookupTest, EqualityAsksOnlyAboutIncomingNames) {
    Bim::BimLibraryPart current;
    // The current values come from host records and the others from JSON, so the comparison has to
    // bring the units together: 1.5 metres equals an incoming 1500.0.
    for (const API_AddParType& record :
         {Sim::NumberParam("A", APIParT_Length, 1.5), Sim::NumberParam("mat", APIParT_Mater, 42.0)})
        current.parameters.Add(Bim::BimGdlParam(record).GetName(), Bim::BimGdlParam(record));
    // Builds an incoming part from JSON entries. An empty list gives a part that asks for nothing
    // and therefore equals any current one.
    auto part = [](std::vector<const char*> entries) {
        Bim::BimLibraryPart incoming;
        for (const char* entry : entries) {
            Bim::BimGdlParam param = Incoming(entry);
            incoming.parameters.Add(param.GetName(), param);
        }
        return incoming;
    };
    EXPECT_TRUE(GdlParamsEqual(current, part({}), handler));
    EXPECT_TRUE(GdlParamsEqual(current, part({R"({"id": "A", "value": 1500.0})"}), handler));
    EXPECT_FALSE(GdlParamsEqual(current, part({R"({"id": "A", "value": 1600.0})"}), handler));
    // Names are compared by case: "a" is a parameter the current part does not have, even though
    // its value would fit "A".
    EXPECT_FALSE(GdlParamsEqual(current, part({R"({"id": "a", "value": 1500.0})"}), handler));
    EXPECT_FALSE(GdlParamsEqual(
        current, part({R"({"id": "A", "value": 1500.0})", R"({"id": "B", "value": 1})"}), handler));
}

// Collects the project's own indexes as they stand. No handler is involved, so 3 stays 3 and does
// not become 13, and the repeated 3 is kept once.
TEST_F(GdlParamLookupTest, FillIndexesOfIntegerParametersOnly) {
    Record fills(Sim::NumberArrayParam("f", APIParT_FillPat, {{3, 3, 5}}));
    GS::HashSet<short> found = CollectGdlFillIndexes(Bim::BimGdlParam(fills.param));
    EXPECT_EQ(std::vector<short>(found.begin(), found.end()), (std::vector<short>{3, 5}));
    // A surface index counts as an integer parameter as well, and its fractional value still gives
    // one index. The length below holds a whole number, 3.0, but its type keeps it out.
    EXPECT_EQ(CollectGdlFillIndexes(Bim::BimGdlParam(Sim::NumberParam("m", APIParT_Mater, 7.4))).GetSize(),
              1u);
    EXPECT_TRUE(
        CollectGdlFillIndexes(Bim::BimGdlParam(Sim::NumberParam("l", APIParT_Length, 3.0))).IsEmpty());
}

// Without a cache each of the five placements costs one search and one subtype check. With a cache
// shared by all five, the first placement asks the host and the other four use its answers.
TEST_F(GdlParamLookupTest, OnePartPlacedManyTimesIsAskedAboutOnceAnOperation) {
    Sim::FixtureProject fixture = Sim::BuildFixtureProject();
    std::vector<API_Guid> lamps;
    for (int i = 0; i < 5; ++i)
        lamps.push_back(Sim::GetDatabase().Duplicate(fixture.lamp));
    auto read = [&lamps](Bim::LibPartLookupCache* cache) {
        for (const API_Guid& guid : lamps) {
            Bim::BimElementObject lamp;
            lamp.SetFromApi(TestSupport::HostElement(guid), cache);
            EXPECT_TRUE(lamp.IsLinked());
        }
    };
    // Call counts run on for the whole test, and building the fixture may have added to them, so
    // they are compared as differences from here.
    const int searches = Sim::CallCount("ACAPI_LibPart_Search");
    const int checks = Sim::CallCount("CLPS");
    read(nullptr);
    EXPECT_EQ(Sim::CallCount("ACAPI_LibPart_Search") - searches, 5);
    EXPECT_EQ(Sim::CallCount("CLPS") - checks, 5);
    Bim::LibPartLookupCache cache;
    read(&cache);
    // Still measured from the same start: 5 calls from the uncached round plus 1 from the cached
    // one.
    EXPECT_EQ(Sim::CallCount("ACAPI_LibPart_Search") - searches, 6);
    EXPECT_EQ(Sim::CallCount("CLPS") - checks, 6);
}

// A failed query is no answer about the part: the next placement asks again,
// while the host's "not found" and "not a subtype" stand for all of them.
TEST_F(GdlParamLookupTest, AFailedQueryIsNotKeptForTheOtherPlacementsOfThePart) {
    // Reads two placements of one part with a shared cache while the first host query fails. The
    // second result tells whether the failure was kept. After APIERR_GENERAL the second object is
    // linked or finds its parent "Fixture Chair", so the host was asked again; after "not a
    // subtype" or "bad name" it gets the same negative answer as the first.
    Sim::FixtureProject fixture = Sim::BuildFixtureProject();
    // Two placements of a part whose parent is the fixture's chair.
    const std::vector<API_Guid> children = TestSupport::PlaceChildChairs(fixture, 2);
    const struct {
        const char* call;
        GSErrCode error;
        std::vector<API_Guid> placements;
        // Losing the parent's name does not unlink an object. Only the subtype check decides that,
        // so both search cases expect true.
        bool firstLinked;
        const char* firstParent;
        bool secondLinked;
        const char* secondParent;
    } cases[] = {
        {"CLPS", APIERR_GENERAL, {fixture.object, fixture.objectWithFills}, false, "", true, ""},
        {"CLPS", APIERR_NOTSUBTYPEOF, {fixture.object, fixture.objectWithFills}, false, "", false, ""},
        {"ACAPI_LibPart_Search", APIERR_GENERAL, children, true, "", true, "Fixture Chair"},
        {"ACAPI_LibPart_Search", APIERR_BADNAME, children, true, "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.error));
        // New for each case, since answers kept from an earlier one would hide the failure armed
        // below.
        Bim::LibPartLookupCache cache;
        // One failure is armed, so the host would answer the second placement properly if it were
        // asked.
        Sim::FailNext(c.call, c.error);
        Bim::BimElementObject first;
        first.SetFromApi(TestSupport::HostElement(c.placements[0]), &cache);
        Bim::BimElementObject second;
        second.SetFromApi(TestSupport::HostElement(c.placements[1]), &cache);
        EXPECT_EQ(first.IsLinked(), c.firstLinked);
        EXPECT_EQ(first.GetKindData().libraryPart.parent, GS::UniString(c.firstParent));
        EXPECT_EQ(second.IsLinked(), c.secondLinked);
        EXPECT_EQ(second.GetKindData().libraryPart.parent, GS::UniString(c.secondParent));
    }
}

// The ids a cache keeps for a library index are the host's texts parsed once:
// every read with the cache, at either depth, gives what a read without it gives,
// logs what it logs, and a part whose texts changed is parsed again.
TEST_F(GdlParamLookupTest, ThePartsIdsFromTheCacheAreTheHostsTexts) {
    // A well-formed pair of guids, a text that is not a guid, an empty text, and a text that
    // changes between two placements. The bad texts matter because their log lines must also be
    // the same with and without the cache.
    const struct {
        const char* parent;
        bool changedAfterFirst;
    } cases[] = {
        {"{3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A63}-{00000000-0000-0000-0000-000000000000}", false},
        {"not-a-guid", false},
        {"", false},
        {"{3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A63}-{00000000-0000-0000-0000-000000000000}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.parent) + (c.changedAfterFirst ? " changed" : ""));
        Restart();
        Sim::FixtureProject fixture = Sim::BuildFixtureProject();
        const std::vector<API_Guid> placed = TestSupport::PlaceChildChairs(fixture, 3);
        // A reference into the library and not a copy: assigning to it changes what the host
        // reports for the part from then on.
        Sim::LibPart& part = Sim::GetLibraries().parts.back();
        struct Read {
            std::vector<std::string> ids;
            std::vector<bool> linked;
            std::vector<std::string> lines;
        };
        auto read = [&](Bim::LibPartLookupCache* cache, Bim::HostReadDepth depth) {
            // Puts the starting text back, since the previous read may have left the changed one.
            // Otherwise the cached reads would not begin where the uncached one did.
            part.parent = c.parent;
            // Remembers the length of the log, so that the result holds only the lines added by
            // this read and the reads can be compared.
            const size_t before = LogLines().size();
            Read result;
            for (const API_Guid& guid : placed) {
                Bim::BimElementObject object;
                const API_Element element = TestSupport::HostElement(guid);
                object.SetHead(element.header);
                object.CopyFromHost(element, cache, depth);
                const Bim::BimLibraryPart& read = object.GetKindData().libraryPart;
                result.ids.push_back(read.archicadId.ToUniString().ToCStr(CC_UTF8).Str() + " " +
                                     read.parentGuid.ToUniString().ToCStr(CC_UTF8).Str());
                result.linked.push_back(object.IsLinked());
                // From the second placement on the host gives another parent guid, ending in 70
                // instead of 63. A cache that kept the parsed ids without comparing the texts
                // would go on returning the first.
                if (c.changedAfterFirst)
                    part.parent =
                        "{3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5A70}-{00000000-0000-0000-0000-000000000000}";
            }
            const std::vector<std::string> lines = LogLines();
            result.lines.assign(lines.begin() + static_cast<long>(before), lines.end());
            return result;
        };
        // The uncached read is the yardstick for both depths.
        const Read plain = read(nullptr, Bim::HostReadDepth::Whole);
        for (Bim::HostReadDepth depth : {Bim::HostReadDepth::Whole, Bim::HostReadDepth::Binding}) {
            // One cache for each depth, so the second depth cannot live on what the first one
            // stored.
            Bim::LibPartLookupCache cache;
            const Read cached = read(&cache, depth);
            EXPECT_EQ(cached.ids, plain.ids);
            // The subtype's answer stands for the index the whole operation.
            if (!c.changedAfterFirst) {
                EXPECT_EQ(cached.linked, plain.linked);
            }
            // Cached ids must not swallow messages: a text that logs something on each uncached
            // read has to do so on each cached one.
            EXPECT_EQ(cached.lines, plain.lines);
        }
        if (c.changedAfterFirst) {
            // Makes sure the change really reached the ids. If the first two placements agreed,
            // the comparison above would prove nothing about a changed text.
            EXPECT_NE(plain.ids[0], plain.ids[1]);
        }
    }
}

// The guid is given in lower case, and its letters match whatever their case. A guid that no part
// has returns an error, clears the name and logs nothing, so a caller cannot go on with a name
// left from an earlier search.
TEST_F(GdlParamLookupTest, FindingAPartByItsMainGuid) {
    Sim::FixtureProject fixture = Sim::BuildFixtureProject();
    // Filled beforehand to show that a successful search replaces the old content. The failing
    // search then starts from "Fixture Chair" and must empty it.
    GS::UniString name = "stale";
    ASSERT_EQ(FindLibPartByGuid(GS::Guid("3c1b5a10-7e2d-4f61-9a3b-1d2c3e4f5a63"), name), NoError);
    EXPECT_EQ(name, GS::UniString("Fixture Chair"));
    EXPECT_NE(FindLibPartByGuid(GS::Guid("3C1B5A10-7E2D-4F61-9A3B-1D2C3E4F5AFF"), name), NoError);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_TRUE(LogLines().empty());
}

} // namespace
