// GET-ALL and GET-SELECTION listings and the selection service.
#include "Support/TestText.hpp"
#include "Library/LibPartCache.hpp"
#include "Library/LibPartListing.hpp"
#include "Core/SelectedElements.hpp"
#include "Core/AddOnState.hpp"
#include "Support/HostFixture.hpp"
#include "Support/PartFiles.hpp"

#include "SimFaults.hpp"
#include "SimOutput.hpp"
#include "SimSelection.hpp"

#include <gtest/gtest.h>

namespace {

using namespace TestSupport;

// Lists placed door, window and object elements as JSON, from three part files written to a
// library folder and loaded for each test. The parts differ in what they carry: the door has
// EveryKindOfParameter, the window a single text and the chair a lone type 15 entry. A test places
// elements of these parts, calls GetAll with filters given as JSON text, and compares the reply.
class LibPartListingTest : public HostFixture {
protected:
    void SetUp() override {
        // The base fixture goes first. The part files must be on disk before LoadLibraryFolder
        // runs, because the tests look the parts up with IndexOfPart.
        HostFixture::SetUp();
        library = Sim::Host::Get().MachinePath("Library");
        WritePart(library, "door.gsm",
                  PartFile("Door", "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", DoorSubtype, "door",
                           EveryKindOfParameter));
        WritePart(library, "window.gsm",
                  PartFile("Window", "7B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", WindowSubtype, "window",
                           R"({ "name": "Manufacturer", "type": 12, "value": "Other" })"));
        // The only parameter here is of type 15, which the listing leaves out, so the chair stands
        // for an element with nothing to list.
        WritePart(library, "chair.gsm",
                  PartFile("Chair", "8B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object",
                           R"({ "name": "title", "type": 15, "value": 0 })"));
        LoadLibraryFolder(library);
    }
    // Both filters default to 0, which is no array and so filters nothing out. The reply starts as
    // "unset", so a failing call that leaves it alone can be told from one that wrote an empty
    // result.
    std::string GetAll(const std::string& attributeFilter = "0", const std::string& typeFilter = "0",
                       StatusCode expected = StatusOk) {
        std::string reply = "unset";
        // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions that
        // return void.
        EXPECT_EQ(GetAllGdlElements(reply, TestSupport::ParseJson(attributeFilter),
                                    TestSupport::ParseJson(typeFilter)),
                  expected);
        return reply;
    }
    std::string library;
};

// The elements are placed as object, window, door and wall, but the reply runs door, window,
// object: it is grouped by type, not by order of placing, and the wall is absent. Numbers are
// written with 17 digits, so 0.9 appears as 0.90000000000000002, while the whole-number parameter
// count, stored as 2.9, is listed as 2.
TEST_F(LibPartListingTest, ListsDoorsWindowsAndObjectsWithTheirSimpleParameters) {
    API_Guid object = Place(API_ObjectID, IndexOfPart("Chair"));
    API_Guid window = Place(API_WindowID, IndexOfPart("Window"));
    API_Guid door = Place(API_DoorID, IndexOfPart("Door"));
    Place(API_WallID, 0);
    // Copied into a std::string at once, since Str() points into a temporary that is gone after
    // this statement.
    std::string id = APIGuidToString(door).ToCStr().Str();
    EXPECT_EQ(
        GetAll(),
        "[{\"archicadId\":\"" + id +
            "\",\"attributeList\":[{\"id\":\"A\",\"value\":0.90000000000000002},{\"id\":\"Manufacturer\","
            "\"value\":\"Acme\"},"
            "{\"id\":\"count\",\"value\":2},{\"id\":\"negative\",\"value\":-2},{\"id\":\"angle\",\"value\":1."
            "5},"
            "{\"id\":\"ratio\",\"value\":0.25},{\"id\":\"light\",\"value\":1},{\"id\":\"tint\",\"value\":0.5}"
            ","
            "{\"id\":\"power\",\"value\":80},{\"id\":\"line\",\"value\":3},{\"id\":\"mat\",\"value\":12},"
            "{\"id\":\"fill\",\"value\":4},{\"id\":\"pen\",\"value\":5},{\"id\":\"lining\",\"value\":true},"
            "{\"id\":\"hidden\",\"value\":false}],"
            "\"plainIntelligentObject\":{\"element_type\":\"Door\",\"lang\":\"de\",\"platform\":\"archicad\"}"
            "},"
            "{\"archicadId\":\"" +
            APIGuidToString(window).ToCStr().Str() +
            "\",\"attributeList\":[{\"id\":\"Manufacturer\",\"value\":\"Other\"}],"
            "\"plainIntelligentObject\":{\"element_type\":\"Window\",\"lang\":\"de\",\"platform\":"
            "\"archicad\"}},"
            // The chair lists no parameter: its list is the window's, emptied.
            "{\"archicadId\":\"" +
            APIGuidToString(object).ToCStr().Str() +
            "\",\"attributeList\":[],"
            "\"plainIntelligentObject\":{\"element_type\":\"Object\",\"lang\":\"de\",\"platform\":"
            "\"archicad\"}}]");
}

// A type filter works only as an array: names match case-sensitively ("door" finds nothing),
// entries that are no text are passed over, and an empty array lets nothing through. Attribute
// entries must all hold for the same element, so asking for both Acme and Other finds none. An
// entry without a text value matches nothing, and neither does one on the numeric count, even when
// its text equals the stored 2.9. A single object in place of the array lists nothing, whereas
// null, a number or a text lists everything.
TEST_F(LibPartListingTest, FiltersByTypeAndTextParameters) {
    Place(API_DoorID, IndexOfPart("Door"));
    Place(API_WindowID, IndexOfPart("Window"));
    API_Guid chair = Place(API_ObjectID, IndexOfPart("Chair"));
    struct Case {
        std::string attributeFilter, typeFilter;
        std::vector<std::string> types;
    } cases[] = {
        {"0", "[\"Door\"]", {"Door"}},
        {"0", "[]", {}},
        {"0", "[\"door\", 5, \"Object\"]", {"Object"}},
        {"null", "\"Door\"", {"Door", "Window", "Object"}},
        {"[{\"id\":\"Manufacturer\",\"value\":\"Acme\"}]", "0", {"Door"}},
        {"[{\"id\":\"Manufacturer\",\"value\":\"Acme\"},{\"id\":\"Manufacturer\",\"value\":\"Other\"}]",
         "0",
         {}},
        {"[{\"id\":\"count\",\"value\":\"2.9\"}]", "0", {}},
        {"[{\"id\":\"Manufacturer\",\"value\":[\"Acme\"]}]", "0", {}},
        {"[{\"id\":\"Manufacturer\"}]", "0", {}},
        {"{\"id\":\"Manufacturer\",\"value\":\"Acme\"}", "0", {}},
        {"\"text\"", "0", {"Door", "Window", "Object"}},
    };
    for (const Case& c : cases) {
        Json::Value listed = TestSupport::ParseJson(GetAll(c.attributeFilter, c.typeFilter));
        std::vector<std::string> types;
        for (const Json::Value& item : listed)
            types.push_back(item["plainIntelligentObject"]["element_type"].asString());
        // Comparing vectors checks the order too: doors, then windows, then objects.
        EXPECT_EQ(types, c.types) << c.attributeFilter << " / " << c.typeFilter;
        if (c.types.empty()) {
            // Iterating over null or over [] gives no types either way, so only this check pins
            // that an empty result is null.
            EXPECT_TRUE(listed.isNull());
        }
    }
    (void)chair;
}

// Texts reach the listing as UTF-8 whatever they hold; a lone surrogate
// becomes U+FFFD as the host's conversion makes it.
TEST_F(LibPartListingTest, TextValuesAreListedAsUtf8) {
    API_Guid door = Place(API_DoorID, IndexOfPart("Door"));
    // The texts cover one, two, three and four byte UTF-8 sequences: U+1F600 is a surrogate pair
    // in UTF-16 and becomes F0 9F 98 80. The literal is split before the b because b is a hex
    // digit and would otherwise be read as part of the \x80 escape.
    const struct {
        std::u16string text;
        std::string listed;
    } cases[] = {
        {u"", ""},
        {u"Acme \"Nord\" \\ 7/8", "Acme \"Nord\" \\ 7/8"},
        {u"Eiche geb\u00fcrstet", "Eiche geb\xC3\xBCrstet"},
        {u"\u20AC 12", "\xE2\x82\xAC 12"},
        {u"a\U0001F600b", "a\xF0\x9F\x98\x80"
                          "b"},
        {u"x\xD800y", "x\xEF\xBF\xBDy"},
        {std::u16string(255, u'm'), std::string(255, 'm')},
    };
    for (const auto& c : cases) {
        // Looked up afresh for each case and checked before use, so a missing parameter ends the
        // test instead of dereferencing null.
        Sim::LibPartParameter* manufacturer = nullptr;
        for (Sim::LibPartParameter& parameter : Stored(door).params) {
            if (parameter.name == "Manufacturer")
                manufacturer = &parameter;
        }
        ASSERT_NE(manufacturer, nullptr);
        // Changes the placed element's stored value directly, so one part file serves all the
        // cases.
        manufacturer->texts = {c.text};
        Json::Value listed = TestSupport::ParseJson(GetAll());
        ASSERT_EQ(listed.size(), 1u);
        // Index 1 because A comes first in the door's listing and Manufacturer follows it.
        EXPECT_EQ(listed[0]["attributeList"][1]["id"].asString(), "Manufacturer");
        EXPECT_EQ(listed[0]["attributeList"][1]["value"].asString(), c.listed)
            << testing::PrintToString(c.listed);
    }
}

// A chair listed first has null as its attributeList, while the same chair after a window has [].
// Readers of the reply meet both forms.
TEST_F(LibPartListingTest, FirstElementWithoutParametersGetsNull) {
    Place(API_ObjectID, IndexOfPart("Chair"));
    Json::Value listed = TestSupport::ParseJson(GetAll());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0]["attributeList"].isNull());
}

// The three host calls fail differently. Without the element list there is no reply at all, an
// element that can't be read is dropped while the other door is still listed with StatusOk, and a
// memo that can't be read gives up the whole listing.
TEST_F(LibPartListingTest, HostFailures) {
    API_Guid door = Place(API_DoorID, IndexOfPart("Door"));
    Place(API_DoorID, IndexOfPart("Door"));
    Sim::FailNext("ACAPI_Element_GetElemList", APIERR_GENERAL);
    EXPECT_EQ(GetAll("0", "0", StatusElementListError), "unset");
    Sim::FailNext("ACAPI_Element_Get", APIERR_BADID);
    EXPECT_EQ(TestSupport::ParseJson(GetAll()).size(), 1u);
    // The last two arguments let one call through and then fail one, so the error comes after a
    // door was already read. Even then no partial listing is written.
    Sim::FailNext("ACAPI_Element_GetMemo", APIERR_MEMFULL, 1, 1);
    EXPECT_EQ(GetAll("0", "0", StatusElementDatabaseError), "unset");
    (void)door;
}

// Adds two more loaded folders to the base library: the download folder, whose parts the selection
// listing reports, and a neighbour whose parts it must leave out.
class SelectionListingTest : public LibPartListingTest {
protected:
    void SetUp() override {
        LibPartListingTest::SetUp();
        GS::UniString folder;
        // Set before the parts are written, because their target folder is taken from it. The
        // accented letter puts a character outside ASCII into the path that parts are matched
        // against.
        AddOnGlobals().downloadFolderPath = Sim::Host::Get().MachinePath("Downloads/Quillané");
        downloads = AddOnGlobals().downloadFolderPath;
        WritePart(downloads, "lamp.gsm",
                  PartFile("Lamp", "9B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", LampSubtype, "lamp",
                           R"({ "name": "power", "type": 7, "value": 60 })"));
        WritePart(downloads, "stool.gsm",
                  PartFile("Stool", "AB9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object",
                           R"({ "name": "Manufacturer", "type": 12, "value": "Acme" })"));
        // This path begins with the full text of the download folder's path, so a plain prefix
        // comparison would wrongly count the bench as downloaded.
        std::string sibling = Sim::Host::Get().MachinePath("Downloads/Quillané Old");
        WritePart(sibling, "bench.gsm",
                  PartFile("Bench", "BB9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object",
                           R"({ "name": "Manufacturer", "type": 12, "value": "Acme" })"));
        LoadLibraryFolder(downloads);
        LoadLibraryFolder(sibling);
    }
    // Works as GetAll does: "unset" comes back when the call wrote no reply.
    std::string Listing(StatusCode expected = StatusOk) {
        std::string reply = "unset";
        EXPECT_EQ(GetSelectedGdlElements(reply), expected);
        return reply;
    }
    std::string downloads;
};

// Of four selected elements only the stool is listed: the wall has no library part, the door's
// part lies in the base library and the bench's in the neighbouring folder. Unlike the full
// listing, the entry carries a subcategory in place of element_type and lang.
TEST_F(SelectionListingTest, ListsSelectedPartsFromTheDownloadFolderWithTheirSubcategory) {
    Int32 stool = IndexOfPart("Stool");
    RememberLibPart(stool, "Seating \xC3\xA9");
    API_Guid wall = Place(API_WallID, 0);
    API_Guid door = Place(API_DoorID, IndexOfPart("Door"));
    API_Guid bench = Place(API_ObjectID, IndexOfPart("Bench"));
    API_Guid placed = Place(API_ObjectID, stool);
    Sim::Select({wall, door, bench, placed});
    EXPECT_EQ(Listing(),
              "[{\"archicadId\":\"" + APIGuidToString(placed).ToCStr().Str() +
                  "\",\"attributeList\":[{\"id\":\"Manufacturer\",\"value\":\"Acme\"}],"
                  "\"plainIntelligentObject\":{\"platform\":\"archicad\",\"subcategory\":\"Seating "
                  "\\u00e9\"}}]");
}

TEST_F(SelectionListingTest, OutcomesOfTheSelection) {
    API_Guid wall = Place(API_WallID, 0);
    API_Guid stool = Place(API_ObjectID, IndexOfPart("Stool"));
    Sim::Select({});
    EXPECT_EQ(Listing(), "null");
    // The host can report an empty selection as an error or as a success with no elements, and
    // both must give null.
    Sim::GetSelection().emptyAnswersNoSel = false;
    EXPECT_EQ(Listing(), "null");
    Sim::Select({wall});
    EXPECT_EQ(Listing(), "null");
    // A part from the download folder that no request of this run loaded.
    Sim::Select({stool});
    EXPECT_EQ(Listing(StatusMissingUuidError), "unset");
    // With the part remembered, the listing gets past the missing uuid error and the next two
    // outcomes come from the failing host calls.
    RememberLibPart(IndexOfPart("Stool"), "x");
    Sim::FailNext("ACAPI_Element_GetMemo", APIERR_GENERAL);
    EXPECT_EQ(Listing(StatusElementDatabaseError), "unset");
    Sim::FailNext("ACAPI_Selection_Get", APIERR_GENERAL);
    EXPECT_EQ(Listing(StatusSelectionError), "unset");
}

// An element that can't be read is left out with a warning; the rest is listed.
TEST_F(SelectionListingTest, AnUnreadableElementIsSkippedAndTheRestListed) {
    AddOnGlobals().verboseMode = true;
    Int32 stool = IndexOfPart("Stool");
    RememberLibPart(stool, "s");
    API_Guid first = Place(API_ObjectID, stool);
    API_Guid second = Place(API_ObjectID, stool);
    API_Guid third = Place(API_ObjectID, stool);
    Sim::Select({first, second, third});
    for (const char* call : {"ACAPI_Element_Get", "ACAPI_LibPart_Get"}) {
        // Cleared on each pass, so the comparison below sees exactly one warning.
        Sim::GetOutput().reports.clear();
        // Lets the first element's call through and fails the next, which makes the second element
        // the one left out.
        Sim::FailNext(call, APIERR_BADINDEX, 1, 1);
        Json::Value listed = TestSupport::ParseJson(Listing());
        ASSERT_EQ(listed.size(), 2u) << call;
        EXPECT_EQ(listed[0]["archicadId"].asString(), APIGuidToString(first).ToCStr().Str());
        EXPECT_EQ(listed[1]["archicadId"].asString(), APIGuidToString(third).ToCStr().Str());
        EXPECT_EQ(
            TestSupport::ReportLines(),
            (std::vector<std::string>{"Warning: selected element " + APIGuidToString(second).ToCStr().Str() +
                                      " is not listed, " + call + ": #APIERR_BADINDEX"}))
            << call;
    }
}

// Containment is decided at a path separator: a trailing slash on the folder makes no difference,
// a longer sibling name such as QuillaneX is outside, and so is a path that only contains the
// folder further along. The folder is not inside itself, and an empty folder path contains
// nothing.
TEST(IsInsideFolderTest, AFileIsInsideOnlyBelowTheFolder) {
    EXPECT_TRUE(IsInsideFolder("/a/Quillane/door.gsm", "/a/Quillane"));
    EXPECT_TRUE(IsInsideFolder("/a/Quillane/sub/door.gsm", "/a/Quillane/"));
    EXPECT_FALSE(IsInsideFolder("/a/Quillane Old/door.gsm", "/a/Quillane"));
    EXPECT_FALSE(IsInsideFolder("/a/QuillaneX", "/a/Quillane"));
    EXPECT_FALSE(IsInsideFolder("/b/a/Quillane/door.gsm", "/a/Quillane"));
    EXPECT_FALSE(IsInsideFolder("/a/Quillane", "/a/Quillane"));
    EXPECT_FALSE(IsInsideFolder("/a/door.gsm", ""));
}

TEST_F(SelectionListingTest, SelectionServiceAlertsWhenNothingIsSelected) {
    API_Guid a = Place(API_WallID, 0), b = Place(API_DoorID, 0);
    Sim::Select({b, a});
    GS::Array<API_Guid> guids = GetSelectedElementGuids();
    ASSERT_EQ(guids.GetSize(), 2u);
    // The host's selection order is kept, b before a, although a was placed first.
    EXPECT_EQ(guids[0], b);
    EXPECT_TRUE(Sim::GetOutput().alerts.empty());

    // Both ways of reporting an empty selection must raise the alert, one per call, hence the two
    // alerts counted below.
    for (bool noSel : {true, false}) {
        Sim::GetSelection().emptyAnswersNoSel = noSel;
        Sim::Select({});
        EXPECT_TRUE(GetSelectedElementGuids().IsEmpty());
    }
    ASSERT_EQ(Sim::GetOutput().alerts.size(), 2u);
    EXPECT_EQ(Sim::GetOutput().alerts[0].title, "Error");
    EXPECT_EQ(Sim::GetOutput().alerts[0].largeText, "Please select an element!");
    EXPECT_EQ(Sim::GetOutput().alerts[0].button, "Ok");

    Sim::Select({a});
    Sim::FailNext("ACAPI_Selection_Get", APIERR_GENERAL);
    EXPECT_TRUE(GetSelectedElementGuids().IsEmpty());
    // Still two: a failed selection call returns an empty array but does not ask the user to
    // select something.
    EXPECT_EQ(Sim::GetOutput().alerts.size(), 2u);
}

} // namespace
