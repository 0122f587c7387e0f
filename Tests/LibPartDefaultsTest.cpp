// A library part made the default of its tool, and placed parts switched and changed.
#include "Support/TestText.hpp"
#include "Core/GdlParamMemo.hpp"
#include "Library/LibPartCache.hpp"
#include "Library/LibPartDefaults.hpp"
#include "Library/LibPartSubtypes.hpp"
#include "Library/LibPartUpdate.hpp"
#include "Core/AddOnState.hpp"
#include "Support/HostFixture.hpp"
#include "Support/PartFiles.hpp"

#include "BM.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"
#include "SimToolbox.hpp"
#include "SimUndo.hpp"

#include <gtest/gtest.h>

namespace {

using namespace TestSupport;

// Leaves kind at its initial value, which stands for a number. The name is copied with its closing
// zero and must fit the field, as in the other builders.
JsonGdlParameter Number(const char* name, double number) {
    JsonGdlParameter p;
    std::strcpy(p.name, name);
    p.number = number;
    return p;
}

JsonGdlParameter Text(const char* name, const char* text) {
    JsonGdlParameter p;
    std::strcpy(p.name, name);
    std::strcpy(p.text, text);
    p.kind = GdlValueKind::Text;
    return p;
}

// The rows may differ in length; the code under test fills the short ones up with empty cells.
JsonGdlParameter TextRows(const char* name, std::vector<std::vector<std::string>> rows) {
    JsonGdlParameter p;
    std::strcpy(p.name, name);
    p.stringRows = std::move(rows);
    p.kind = GdlValueKind::Array;
    return p;
}

// Sets the same kind as TextRows. Only the table that is filled, numberRows or stringRows, tells
// numbers from text.
JsonGdlParameter NumberRows(const char* name, std::vector<std::vector<double>> rows) {
    JsonGdlParameter p;
    std::strcpy(p.name, name);
    p.numberRows = std::move(rows);
    p.kind = GdlValueKind::Array;
    return p;
}

// Gives each test a running add-on and a library of six parts, to be found by name. The parts
// differ in their parent subtype, which decides the tool they belong to, and all but "Door Base"
// share one list of parameters.
class LibPartDefaultsTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The report lines compared in the tests are those of verbose mode.
        AddOnGlobals().verboseMode = true;
        StartInProcessAddOn();
        library = Sim::Host::Get().MachinePath("Library");
        // Continues a JSON fragment, hence the leading comma.
        const std::string parameters =
            std::string(EveryKindOfParameter) +
            R"(, { "name": "grid", "type": 2, "dim1": 1, "dim2": 1, "values": [0.5] })";
        WritePart(library, "w.gsm",
                  PartFile("Window 01", "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", WindowSubtype, "window",
                           parameters));
        // Its parent is a part of the libraries, itself a door.
        WritePart(library, "d.gsm",
                  PartFile("Door Special", "7B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11",
                           "{6D6E6A6E-0000-4000-8000-000000000001}-{00000000-0000-0000-0000-000000000000}",
                           "door", parameters));
        // May be written after its child "Door Special", because the folder is loaded only once
        // all the files exist.
        WritePart(library, "dbase.gsm",
                  PartFile("Door Base", "6D6E6A6E-0000-4000-8000-000000000001", DoorSubtype, "door", ""));
        // The parent GUID belongs to no part written here, so the type of this part cannot be told
        // from it.
        WritePart(library, "odd.gsm",
                  PartFile("Odd", "8B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11",
                           "{12345678-0000-4000-8000-000000000000}-{00000000-0000-0000-0000-000000000000}",
                           "object", parameters));
        WritePart(library, "lamp.gsm",
                  PartFile("Lamp", "9B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", LampSubtype, "lamp", parameters));
        WritePart(
            library, "chair.gsm",
            PartFile("Chair", "AB9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", ObjectSubtype, "object", parameters));
        LoadLibraryFolder(library);
        // Drops what starting and loading have reported, so that a test can compare the report
        // from its first line.
        Sim::GetOutput().reports.clear();
    }
    // Searches the tool's current defaults by exact name. The result is null when the name is
    // absent, which is also the case before a request has given the tool its parameters. The
    // pointer leads into the toolbox's own list, so it should be fetched again after each request.
    const Sim::LibPartParameter* DefaultParameter(API_ElemTypeID type, const std::string& name) {
        for (const auto& p : Sim::GetToolbox().Defaults(type).params) {
            if (p.name == name)
                return &p;
        }
        return nullptr;
    }
    std::string library;
};

TEST_F(LibPartDefaultsTest, MakesThePartTheToolsDefaultWithTheRequestsValues) {
    // "missing" is no parameter of the part. It is passed over without a report line, and the
    // request still succeeds.
    GS::Array<JsonGdlParameter> parameters = {Number("A", 900),
                                              Number("angle", 90),
                                              Text("Manufacturer", "Oak"),
                                              TextRows("labels", {{"a", "b"}, {"c"}}),
                                              NumberRows("widths", {{900, 1000}}),
                                              Number("missing", 1)};
    ASSERT_EQ(LoadLibPartDefaults(GS::UniString("Window 01.gsm"), GS::UniString("Glazing"), parameters),
              StatusOk);

    Int32 index = IndexOfPart("Window 01");
    const Sim::ToolDefaults& defaults = Sim::GetToolbox().Defaults(API_WindowID);
    EXPECT_EQ(defaults.record.window.openingBase.libInd, index);
    // A is divided by 1000 on its way into the defaults, 900 becoming 0.9, while angle keeps its
    // 90 and the numbers of the widths array are not scaled either. UpdateLibPartElement does not
    // divide: there 0.9 is stored as 0.9.
    EXPECT_DOUBLE_EQ(DefaultParameter(API_WindowID, "A")->numbers[0], 0.9);
    EXPECT_DOUBLE_EQ(DefaultParameter(API_WindowID, "angle")->numbers[0], 90);
    EXPECT_EQ(DefaultParameter(API_WindowID, "Manufacturer")->texts[0], u"Oak");
    const Sim::LibPartParameter* text = DefaultParameter(API_WindowID, "labels");
    EXPECT_EQ(text->dim1, 2);
    EXPECT_EQ(text->dim2, 2);
    // The cells are stored row by row. The longest row has two cells, so {a, b}, {c} becomes a 2
    // by 2 table whose fourth cell is filled with an empty text.
    EXPECT_EQ(text->texts, (std::vector<std::u16string>{u"a", u"b", u"c", u""}));
    EXPECT_EQ(DefaultParameter(API_WindowID, "widths")->numbers, (std::vector<double>{900, 1000}));
    // Not in the request, so it keeps the value that comes with the part.
    EXPECT_DOUBLE_EQ(DefaultParameter(API_WindowID, "ratio")->numbers[0], 0.25);
    EXPECT_EQ(Sim::GetToolbox().current.typeID, API_WindowID);
    ASSERT_EQ(Sim::GetToolbox().settingsDialogs.size(), 1u);
    EXPECT_EQ(Sim::GetToolbox().settingsDialogs[0].typeID, API_WindowID);
    ASSERT_NE(FindLibPart(index), nullptr);
    // The request also remembers the subcategory under the part's index.
    EXPECT_STREQ(FindLibPart(index)->subcategory, "Glazing");

    // Compared as a whole, so the order counts too: search, type, one line for each parameter in
    // request order, then defaults and dialog. The size warning comes after the line of "labels"
    // only; "widths" gets none.
    EXPECT_EQ(TestSupport::ReportLines(),
              (std::vector<std::string>{
                  "Searching for library part with name = Window 01.gsm",
                  "Library part is successfully found, index = " + std::to_string(index),
                  "The subtype GUID of the library part is: {4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}",
                  "Type of library part is WINDOW.",
                  "  +  parameter for library part is found and set (name=A ; value=900)",
                  "  +  parameter for library part is found and set (name=angle ; value=90)",
                  "  +  parameter for library part is found and set (name=Manufacturer ; value=Oak)",
                  "  +  parameter for library part is found and set (name=labels ; value=[string array])",
                  "WARNING! Size of array parameter part was extended (param name=labels; dimension1=2; "
                  "dimension2=2)",
                  "  +  parameter for library part is found and set (name=widths ; value=[numerical array])",
                  "The element defaults are successfully set for the loaded library part.",
                  "The right settings dialog for the loaded library part is called.",
              }));
}

// A value of another kind than its parameter is skipped with a warning; the
// parameter keeps the part's value and the rest of the request is applied.
TEST_F(LibPartDefaultsTest, AValueOfAnotherKindLeavesItsParameterAlone) {
    const std::string warning = " parameter is not set, its value is of another kind; it keeps its value.";
    // Covers the mismatches in both directions: text for a number, a number for text, a single
    // value for an array, an array for a single value, and an array whose cells are of the other
    // kind.
    struct Case {
        JsonGdlParameter value;
        const char* parameter;
    } cases[] = {
        {Text("A", "700"), "A"},
        {Number("Manufacturer", 5), "Manufacturer"},
        {Number("labels", 3), "labels"},
        {Text("widths", "x"), "widths"},
        {NumberRows("labels", {{1, 2}}), "labels"},
        {TextRows("widths", {{"a"}}), "widths"},
        {NumberRows("A", {{1}}), "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        Sim::GetOutput().reports.clear();
        // The unfit value goes first, so angle reaching 45 shows that the loop carries on after
        // skipping it.
        GS::Array<JsonGdlParameter> parameters = {c.value, Number("angle", 45)};
        ASSERT_EQ(LoadLibPartDefaults(GS::UniString("Window 01"), GS::UniString(), parameters), StatusOk);
        const Sim::LibPartParameter* kept = DefaultParameter(API_WindowID, c.parameter);
        ASSERT_NE(kept, nullptr);
        // The expected state is taken from the part in the library, not from literals: array flag,
        // dimensions and cells must all be the part's own.
        const Sim::LibPartParameter* original = nullptr;
        for (const Sim::LibPartParameter& p :
             Sim::GetLibraries().Part(IndexOfPart("Window 01"))->parameters) {
            if (p.name == c.parameter)
                original = &p;
        }
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(kept->array, original->array);
        EXPECT_EQ(kept->dim1, original->dim1);
        EXPECT_EQ(kept->dim2, original->dim2);
        EXPECT_EQ(kept->texts, original->texts);
        EXPECT_EQ(kept->numbers, original->numbers);
        EXPECT_DOUBLE_EQ(DefaultParameter(API_WindowID, "angle")->numbers[0], 45);
        std::vector<std::string> lines = TestSupport::ReportLines();
        // Looks for one whole line, because the report also holds the other lines of a successful
        // request.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Warning: " + std::string(c.parameter) + warning),
                  lines.end());
    }
}

// A table beyond what a host block holds is refused before anything is allocated,
// and the tool's defaults stay as they were.
TEST_F(LibPartDefaultsTest, AnArrayThatCannotBeWrittenFailsTheRequest) {
    // 1001 * 1000 = 1,001,000 cells. Neither side is long in itself; the product is what goes over
    // the bound. The two other cases break a bound with one side alone, 65536 by 1.
    std::vector<std::vector<double>> square(1001, std::vector<double>(1000, 1.0));
    struct Case {
        const char* label;
        JsonGdlParameter value;
    } cases[] = {
        {"more cells than the bound", NumberRows("widths", square)},
        {"more columns than the bound", NumberRows("widths", {std::vector<double>(65536, 1.0)})},
        {"more rows than the bound", TextRows("labels", std::vector<std::vector<std::string>>(65536, {"a"}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Sim::GetOutput().reports.clear();
        const Int32 before = Sim::GetToolbox().Defaults(API_WindowID).record.window.openingBase.libInd;
        // The valid angle stands before the oversized table. It must not reach the defaults
        // either, which shows that the values are not written one by one as they are read.
        GS::Array<JsonGdlParameter> parameters = {Number("angle", 45), c.value};
        EXPECT_EQ(LoadLibPartDefaults(GS::UniString("Window 01"), GS::UniString(), parameters),
                  StatusParameterChangeError);
        EXPECT_EQ(Sim::GetToolbox().Defaults(API_WindowID).record.window.openingBase.libInd, before);
        // Null because this test never gets as far as giving the window tool any parameters.
        EXPECT_EQ(DefaultParameter(API_WindowID, "angle"), nullptr);
        std::vector<std::string> lines = TestSupport::ReportLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "Error: array parameter " + std::string(c.value.name) + " cannot be written."),
                  lines.end());
        EXPECT_TRUE(Sim::GetToolbox().settingsDialogs.empty());
    }
}

// "Odd" shows the fallback: an unknown type is reported as an error, yet the request succeeds and
// the part becomes the default of the object tool. "Door Special" is known as a door only through
// its parent in the library.
TEST_F(LibPartDefaultsTest, TheSubtypeChoosesTheTool) {
    struct Case {
        const char* name;
        API_ElemTypeID tool;
        const char* line;
    } cases[] = {
        {"Door Special", API_DoorID, "Type of library part is DOOR."},
        {"Lamp", API_LampID, "Type of library part is LAMP."},
        {"Chair", API_ObjectID, "Type of library part is OBJECT."},
        {"Odd", API_ObjectID, "Error: type of library part is unknown."},
    };
    for (const Case& c : cases) {
        Sim::GetOutput().reports.clear();
        ASSERT_EQ(LoadLibPartDefaults(GS::UniString(c.name), GS::UniString(""), {}), StatusOk) << c.name;
        // The fourth line names the type, after the lines for the search, the part found and its
        // subtype GUID. The status is asserted first, so a failed request does not get here with
        // fewer lines.
        EXPECT_EQ(TestSupport::ReportLines()[3], c.line) << c.name;
        EXPECT_EQ(Sim::GetToolbox().current.typeID, c.tool) << c.name;
        const API_Element& record = Sim::GetToolbox().Defaults(c.tool).record;
        // A door keeps its part in openingBase, whereas lamps and objects share the object record.
        Int32 libInd = c.tool == API_DoorID ? record.door.openingBase.libInd : record.object.libInd;
        EXPECT_EQ(libInd, IndexOfPart(c.name)) << c.name;
    }
}

// The lookup goes by the first GUID in braces, so the second half may be missing. It is exact:
// lower-case digits, missing braces or an empty text give API_ZombieElemID. The last check passes
// the GUID of "Door Special" itself, which the fixture has loaded as a descendant of a door.
TEST_F(LibPartDefaultsTest, SubtypeTable) {
    EXPECT_EQ(
        GetLibPartElemType("{F938E33A-329D-4A36-BE3E-85E126820996}-{00000000-0000-0000-0000-000000000000}"),
        API_ObjectID);
    EXPECT_EQ(GetLibPartElemType("{784EAEA1-5041-4AA6-B6F4-EF263A891EE7}"), API_ObjectID);
    EXPECT_EQ(GetLibPartElemType(LampSubtype), API_LampID);
    EXPECT_EQ(GetLibPartElemType("{784eaea1-5041-4aa6-b6f4-ef263a891ee7}"), API_ZombieElemID);
    EXPECT_EQ(GetLibPartElemType("784EAEA1-5041-4AA6-B6F4-EF263A891EE7"), API_ZombieElemID);
    EXPECT_EQ(GetLibPartElemType(""), API_ZombieElemID);
    // The host's subtype check goes first.
    EXPECT_EQ(
        GetLibPartElemType("{7B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11}-{00000000-0000-0000-0000-000000000000}"),
        API_DoorID);
}

TEST_F(LibPartDefaultsTest, NamesAndSubcategories) {
    EXPECT_EQ(LoadLibPartDefaults(GS::UniString("Window 01"), GS::UniString("First"), {}), StatusOk);
    // Finds the same part with the ".gsm" ending. The subcategory remembered first wins, so
    // "Second" does not replace "First".
    EXPECT_EQ(LoadLibPartDefaults(GS::UniString("Window 01.gsm"), GS::UniString("Second"), {}), StatusOk);
    EXPECT_STREQ(FindLibPart(IndexOfPart("Window 01"))->subcategory, "First");
    Sim::GetOutput().reports.clear();
    // The ending is recognised in lower case only.
    EXPECT_EQ(LoadLibPartDefaults(GS::UniString("Window 01.GSM"), GS::UniString(""), {}), StatusLibPartError);
    EXPECT_EQ(TestSupport::ReportLines().back(), "Library part is not found.");
    // A name of 300 characters ends as an ordinary "not found" status.
    EXPECT_EQ(LoadLibPartDefaults(GS::UniString(std::string(300, 'W').c_str()), GS::UniString(""), {}),
              StatusLibPartError);
    // 100 + 2 = 102 bytes go in and 91 come out. The two-byte letter lies wholly behind the cut,
    // so no half of it is left over.
    RememberLibPart(IndexOfPart("Chair"), std::string(100, 'x').append("\xC3\xA9").c_str());
    EXPECT_EQ(std::string(FindLibPart(IndexOfPart("Chair"))->subcategory), std::string(91, 'x'));
}

TEST_F(LibPartDefaultsTest, HostFailures) {
    // The cases follow the course of a request, and the last report line shows how far it got.
    // Failures of GetDefaults and GetParams add no line of their own, so the line with the type is
    // still the last one there.
    struct Case {
        const char* call;
        StatusCode status;
        const char* line; // the last report line
    } cases[] = {
        {"ACAPI_LibPart_Search", StatusLibPartError, "Library part is not found."},
        {"ACAPI_Element_GetDefaults", StatusParameterChangeError, "Type of library part is WINDOW."},
        {"ACAPI_LibPart_GetParams", StatusLibPartError, "Type of library part is WINDOW."},
        {"ACAPI_Element_ChangeDefaults", StatusParameterChangeError,
         "Error: element type defaults cannot be changed."},
        {"STBX", StatusToolboxError, "Error: toolbox mode cannot be changed."},
    };
    for (const Case& c : cases) {
        Sim::GetOutput().reports.clear();
        Sim::FailNext(c.call, APIERR_GENERAL);
        EXPECT_EQ(LoadLibPartDefaults(GS::UniString("Window 01"), GS::UniString(""), {Number("A", 1)}),
                  c.status)
            << c.call;
        EXPECT_EQ(TestSupport::ReportLines().back(), c.line) << c.call;
        // The number of open memory handles is back at its starting value, so these early exits
        // release what they had allocated. A new exit has to do the same.
        EXPECT_EQ(BM::OutstandingHandles(), handlesAtStart) << c.call;
    }
    // Unlike STBX, a failing SETD does not fail the request.
    Sim::FailNext("SETD", APIERR_GENERAL);
    EXPECT_EQ(LoadLibPartDefaults(GS::UniString("Window 01"), GS::UniString(""), {}), StatusOk);
}

// Uses the same library and set-up; only the name of the suite differs.
class LibPartUpdateTest : public LibPartDefaultsTest {};

TEST_F(LibPartUpdateTest, SwitchesThePartAndSetsParametersInOneUndoStep) {
    API_Guid chair = Place(API_ObjectID, IndexOfPart("Chair"));
    // Kept as a string of its own, so that the pointer passed to the calls below stays valid
    // between statements.
    std::string id = APIGuidToString(chair).ToCStr().Str();
    // Changes the part and its values in one call. "widths" is an array and is given a single
    // number, and "nothing" does not exist in the part; both are skipped without failing the
    // update.
    ASSERT_EQ(UpdateLibPartElement(id.c_str(), "Lamp", "Lights",
                                   {Number("A", 0.9), Text("Manufacturer", "Oak \xC3\xA9"),
                                    Number("widths", 5), Number("nothing", 1)}),
              StatusOk);
    EXPECT_EQ(Stored(chair).record.object.libInd, IndexOfPart("Lamp"));
    EXPECT_DOUBLE_EQ(StoredParameter(chair, "A")->numbers[0], 0.9);
    EXPECT_EQ(StoredParameter(chair, "Manufacturer")->texts[0], u"Oak \u00e9");
    EXPECT_EQ(StoredParameter(chair, "widths")->numbers, (std::vector<double>{0.1, 0.2}));
    // Placing the chair leaves no undo step, so the one counted here is the update, with the part
    // and its parameters together.
    ASSERT_EQ(Sim::GetUndo().steps.size(), 1u);
    EXPECT_EQ(Sim::GetUndo().steps[0].name, "Quillane - Update element");
    EXPECT_STREQ(FindLibPart(IndexOfPart("Lamp"))->subcategory, "Lights");

    // The part is the same as before, so this second step changes the parameter alone.
    ASSERT_EQ(UpdateLibPartElement(id.c_str(), "Lamp", "Lights", {Number("A", 1.2)}), StatusOk);
    EXPECT_EQ(Sim::GetUndo().steps.size(), 2u);
    ASSERT_TRUE(Sim::GetUndo().UndoLast());
    EXPECT_DOUBLE_EQ(StoredParameter(chair, "A")->numbers[0], 0.9);
    ASSERT_TRUE(Sim::GetUndo().UndoLast());
    EXPECT_EQ(Stored(chair).record.object.libInd, IndexOfPart("Chair"));
    // 0.9 is also the part's own value of A. The return of Manufacturer to "Acme" on the next line
    // is what shows that the parameters were undone along with the part.
    EXPECT_DOUBLE_EQ(StoredParameter(chair, "A")->numbers[0], 0.9);
    EXPECT_EQ(StoredParameter(chair, "Manufacturer")->texts[0], u"Acme");
}

TEST_F(LibPartUpdateTest, DoorsAndWindowsSwitchLampsKeepTheirPart) {
    API_Guid window = Place(API_WindowID, IndexOfPart("Window 01"));
    API_Guid lamp = Place(API_LampID, IndexOfPart("Lamp"));
    // A window may take a door part. The record stays a window and only the index in its
    // openingBase changes.
    ASSERT_EQ(UpdateLibPartElement(APIGuidToString(window).ToCStr().Get(), "Door Special", "", {}), StatusOk);
    EXPECT_EQ(Stored(window).record.window.openingBase.libInd, IndexOfPart("Door Special"));
    // For a lamp the requested part is passed over without an error, while the parameters are
    // still set.
    ASSERT_EQ(UpdateLibPartElement(APIGuidToString(lamp).ToCStr().Get(), "Chair", "", {Number("A", 2)}),
              StatusOk);
    EXPECT_EQ(Stored(lamp).record.object.libInd, IndexOfPart("Lamp"));
    EXPECT_DOUBLE_EQ(StoredParameter(lamp, "A")->numbers[0], 2);
}

TEST_F(LibPartUpdateTest, Failures) {
    API_Guid chair = Place(API_ObjectID, IndexOfPart("Chair"));
    std::string id = APIGuidToString(chair).ToCStr().Str();
    EXPECT_EQ(UpdateLibPartElement(id.c_str(), "----", "", {}), StatusLibPartError);
    // The name has to be given without its ending here, although LoadLibPartDefaults accepts
    // "Window 01.gsm".
    EXPECT_EQ(UpdateLibPartElement(id.c_str(), "Chair.gsm", "", {}), StatusLibPartError);

    Sim::FailNext("ACAPI_Element_Change", APIERR_NOTEDITABLE);
    // The refused change leaves both part and parameters as they were. The subcategory is
    // remembered all the same, so that happens independently of the outcome of the change.
    EXPECT_EQ(UpdateLibPartElement(id.c_str(), "Lamp", "Kept", {Number("A", 3)}), StatusElementDatabaseError);
    EXPECT_DOUBLE_EQ(StoredParameter(chair, "A")->numbers[0], 0.9);
    EXPECT_EQ(Stored(chair).record.object.libInd, IndexOfPart("Chair"));
    EXPECT_STREQ(FindLibPart(IndexOfPart("Lamp"))->subcategory, "Kept");

    // A text that is no GUID ends with the same status as an element that cannot be changed, and
    // so does a failure of the undoable command below.
    EXPECT_EQ(UpdateLibPartElement("not a guid", "Lamp", "", {}), StatusElementDatabaseError);
    Sim::FailNext("ACAPI_CallUndoableCommand", APIERR_GENERAL);
    EXPECT_EQ(UpdateLibPartElement(id.c_str(), "Lamp", "", {}), StatusElementDatabaseError);
}

// A value of another kind is skipped with a warning; the other values are set.
TEST_F(LibPartUpdateTest, AValueOfAnotherKindLeavesItsParameterAlone) {
    API_Guid chair = Place(API_ObjectID, IndexOfPart("Chair"));
    std::string id = APIGuidToString(chair).ToCStr().Str();
    Sim::GetOutput().reports.clear();
    // Names the part the chair already has, so only parameters are at stake. The three unfit
    // values come before angle, which must still be set, and unscaled.
    ASSERT_EQ(UpdateLibPartElement(
                  id.c_str(), "Chair", "",
                  {Text("A", "700"), Number("Manufacturer", 5), Text("widths", "x"), Number("angle", 0.5)}),
              StatusOk);
    EXPECT_DOUBLE_EQ(StoredParameter(chair, "A")->numbers[0], 0.9);
    EXPECT_EQ(StoredParameter(chair, "Manufacturer")->texts[0], u"Acme");
    EXPECT_EQ(StoredParameter(chair, "widths")->numbers, (std::vector<double>{0.1, 0.2}));
    EXPECT_DOUBLE_EQ(StoredParameter(chair, "angle")->numbers[0], 0.5);
    const std::string warning = " parameter is not set, its value is of another kind; it keeps its value.";
    // Compared as a whole: even in verbose mode a successful update reports nothing but these
    // warnings, in the order of the request.
    EXPECT_EQ(TestSupport::ReportLines(),
              (std::vector<std::string>{"Warning: A" + warning, "Warning: Manufacturer" + warning,
                                        "Warning: widths" + warning}));
}

// An element or parameter list that can't be read is not changed: no undo step runs.
TEST_F(LibPartUpdateTest, AnUnreadableElementIsNotChanged) {
    API_Guid chair = Place(API_ObjectID, IndexOfPart("Chair"));
    std::string id = APIGuidToString(chair).ToCStr().Str();
    // Both reads come before the undoable command. If they were made inside it, or their errors
    // ignored, a failed read could leave an undo step or a half-changed element.
    for (const char* call : {"ACAPI_Element_Get", "ACAPI_Element_GetMemo"}) {
        Sim::GetOutput().reports.clear();
        // Armed after Place and for one call only, so the update meets the failure and the checks
        // below read the element normally.
        Sim::FailNext(call, APIERR_GENERAL);
        EXPECT_EQ(UpdateLibPartElement(id.c_str(), "Lamp", "", {Number("A", 3)}), StatusElementDatabaseError)
            << call;
        EXPECT_TRUE(Sim::GetUndo().steps.empty()) << call;
        EXPECT_EQ(Stored(chair).record.object.libInd, IndexOfPart("Chair")) << call;
        EXPECT_DOUBLE_EQ(StoredParameter(chair, "A")->numbers[0], 0.9) << call;
        EXPECT_EQ(TestSupport::ReportLines(),
                  (std::vector<std::string>{std::string("Error: ") + call + ": #APIERR_GENERAL"}));
    }
}

} // namespace
