/*
 * Checks how the simulated host reads JSON part files from a library folder and hands the parts
 * out again. The tests write files, load the folder through ACAPI_Environment or read it again
 * through ACAPI_Automate, and compare Sim::GetLibraries().parts with what was written. Writing a
 * file changes nothing in that list until a load or reload follows. The last test makes
 * allocations fail and checks that three calls returning parameter lists leave no handle behind.
 * The tests share one part text and some replace pieces of it, so its wording is part of their
 * set-up.
 */
#include "Support/HostFixture.hpp"
#include "Support/PartFiles.hpp"

#include "ACAPinc.h"
#include "SimFaults.hpp"
#include "SimLibraries.hpp"
#include "SimOutput.hpp"
#include "SimParameters.hpp"
#include "SimToolbox.hpp"

#include "BM.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

void WriteFile(const std::string& path, const std::string& content) {
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the caller loads it. An existing file is overwritten.
    std::ofstream(path, std::ios::binary) << content;
}

const char* const DoorPart = R"({
  "name": "Door Panel 90",
  "guid": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11",
  "parent": "{11E85B84-8DD1-491B-A2FE-337454A91545}-{00000000-0000-0000-0000-000000000000}",
  "type": "door",
  "parameters": [
    { "name": "A", "type": 2, "value": 0.9, "description": "Width" },
    { "name": "Manufacturer", "type": 12, "value": "Acme \u00e9" },
    { "name": "lining", "type": 13, "value": true },
    { "name": "widths", "type": 2, "dim1": 2, "dim2": 3, "values": [0.1, 0.2, 0.3, 0.4, 0.5, 0.6] },
    { "name": "labels", "type": 12, "dim1": 1, "dim2": 2, "values": ["left", "right"] }
  ]
})";

class SimLibrariesTest : public TestSupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        folder = Sim::Host::Get().MachinePath("Library");
    }
    // Sets a library list of this one folder, which makes the host read its part files. Tests
    // write their files first.
    GSErrCode LoadFolder() {
        GS::Array<API_LibraryInfo> list;
        API_LibraryInfo library;
        library.location = IO::Location(folder.c_str());
        list.Push(library);
        return ACAPI_Environment(APIEnv_SetLibrariesID, &list);
    }
    std::string folder;
};

TEST_F(SimLibrariesTest, LoadingAFolderReadsItsPartFilesWithTheirParameters) {
    // The extension is in capitals here and must still be accepted, while the same content in a
    // .txt file must be passed over: one part in all.
    WriteFile(folder + "/Door.GSM", DoorPart);
    WriteFile(folder + "/notes.txt", DoorPart);
    ASSERT_EQ(LoadFolder(), NoError);

    const auto& parts = Sim::GetLibraries().parts;
    ASSERT_EQ(parts.size(), 1u);
    const Sim::LibPart& door = parts[0];
    EXPECT_EQ(door.name, u"Door Panel 90");
    // The file gives a bare GUID; the part's id puts it in braces and adds a second half of zeros.
    EXPECT_EQ(door.UniqueId(),
              "{6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11}-{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(door.parent, "{11E85B84-8DD1-491B-A2FE-337454A91545}-{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(door.type, "door");
    EXPECT_EQ(door.filePath, folder + "/Door.GSM");
    EXPECT_EQ(door.libraryFolder, folder);
    ASSERT_EQ(door.parameters.size(), 5u);
    EXPECT_EQ(door.parameters[0].name, "A");
    EXPECT_EQ(door.parameters[0].typeCode, 2);
    EXPECT_EQ(door.parameters[0].numbers, std::vector<double>{0.9});
    EXPECT_EQ(door.parameters[0].description, u"Width");
    EXPECT_EQ(door.parameters[1].texts, std::vector<std::u16string>{u"Acme \u00e9"});
    // A truth value is stored as a number, so true becomes 1.0.
    EXPECT_EQ(door.parameters[2].numbers, std::vector<double>{1.0});
    EXPECT_EQ(door.parameters[3].dim1, 2);
    EXPECT_EQ(door.parameters[3].dim2, 3);
    // A table is kept as one flat list of dim1 * dim2 cells, here 2 * 3 = 6.
    EXPECT_EQ(door.parameters[3].numbers.size(), 6u);
    EXPECT_EQ(door.parameters[4].texts, (std::vector<std::u16string>{u"left", u"right"}));
    // Part numbers start at 1, so Part(1) is parts[0]. A number past the end gives null.
    EXPECT_EQ(Sim::GetLibraries().Part(1), &door);
    EXPECT_EQ(Sim::GetLibraries().Part(2), nullptr);

    GS::Array<API_LibraryInfo> list;
    ASSERT_EQ(ACAPI_Environment(APIEnv_GetLibrariesID, &list), NoError);
    ASSERT_EQ(list.GetSize(), 1u);
    EXPECT_EQ(list[0].location, IO::Location(folder.c_str()));
    EXPECT_EQ(list[0].name, GS::UniString("Library"));
}

TEST_F(SimLibrariesTest, FilesThatDontParseAreSkippedWithADebuggerLine) {
    // Nested deeper than the reader holds, and a table whose cell count wraps in 32 bits.
    const std::string deep = "\n" + std::string(200000, '[');
    // 65536 * 65536 is 2 to the 32nd, which wraps to 0 in 32 bits and would then agree with the
    // empty list of values.
    const std::string wrapping =
        R"({"name": "X", "guid": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", "type": "door",
            "parameters": [{"name": "A", "type": 2, "dim1": 65536, "dim2": 65536, "values": []}]})";
    const std::string broken[] = {
        deep,
        wrapping,
        "not json",
        "[1]",
        R"({"guid": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", "type": "door"})",
        R"({"name": "X", "guid": "no guid", "type": "door"})",
        R"({"name": "X", "guid": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", "type": "wall"})",
        R"({"name": "X", "guid": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", "type": "door",
            "parameters": [{"name": "A", "type": 12, "value": 1}]})",
        R"({"name": "X", "guid": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", "type": "door",
            "parameters": [{"name": "A", "type": 2, "dim1": 2, "dim2": 2, "values": [1, 2, 3]}]})",
        R"({"name": "X", "guid": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", "type": "door",
            "parameters": [{"name": "A", "type": 99, "value": 1}]})",
    };
    int n = 0;
    for (const std::string& text : broken)
        WriteFile(folder + "/broken" + std::to_string(n++) + ".gsm", text);
    // A sound file among the broken ones shows that a skipped file does not end the loading.
    WriteFile(folder + "/good.gsm", DoorPart);
    ASSERT_EQ(LoadFolder(), NoError);
    ASSERT_EQ(Sim::GetLibraries().parts.size(), 1u);
    EXPECT_EQ(Sim::GetLibraries().parts[0].name, u"Door Panel 90");
    // One line for each broken file and none for the good one.
    EXPECT_EQ(Sim::GetOutput().debugLines.size(), std::size(broken));
}

// The file location a part's record carries is counted until it is deleted,
// so the fixture catches a location that the add-on does not release.
TEST_F(SimLibrariesTest, FileLocationsHandedOutAreCounted) {
    WriteFile(folder + "/door.gsm", DoorPart);
    ASSERT_EQ(LoadFolder(), NoError);
    // The count is compared with this starting value, not with zero, so locations held elsewhere
    // don't disturb the test.
    const Int64 before = IO::OutstandingLocations();
    API_LibPart part = {};
    part.index = 1;
    ASSERT_EQ(ACAPI_LibPart_Get(&part), NoError);
    ASSERT_NE(part.location, nullptr);
    EXPECT_EQ(part.location->NativePath(), folder + "/door.gsm");
    EXPECT_EQ(IO::OutstandingLocations(), before + 1);
    // The caller owns the location it was handed and must delete it.
    delete part.location;
    EXPECT_EQ(IO::OutstandingLocations(), before);
}

TEST_F(SimLibrariesTest, ReloadReadsTheFoldersAgainInAStableOrder) {
    WriteFile(folder + "/b.gsm", DoorPart);
    ASSERT_EQ(LoadFolder(), NoError);
    std::string window = DoorPart;
    window.replace(window.find("Door Panel 90"), 13, "Window");
    // a.gsm is written last but must come first after the reload: the order follows the file
    // names, not the time of writing.
    WriteFile(folder + "/a.gsm", window);
    EXPECT_EQ(Sim::GetLibraries().parts.size(), 1u);
    ASSERT_EQ(ACAPI_Automate(APIDo_ReloadLibrariesID), NoError);
    const auto& parts = Sim::GetLibraries().parts;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, u"Window");
    EXPECT_EQ(parts[1].name, u"Door Panel 90");
}

// A reload keeps what it read of unchanged files; a file changed in place is
// read again, also when its length and time stay as they were.
TEST_F(SimLibrariesTest, ReloadReadsAChangedFileAgain) {
    namespace fs = std::filesystem;
    const std::string path = folder + "/door.gsm";
    WriteFile(path, DoorPart);
    ASSERT_EQ(LoadFolder(), NoError);
    auto reload = [] { return ACAPI_Automate(APIDo_ReloadLibrariesID); };
    // Looks the part up on each call, since a reload may replace the list and a kept reference
    // could dangle.
    auto width = [] { return Sim::GetLibraries().parts.at(0).parameters.at(0).numbers.at(0); };
    // Puts three characters in place of three, so the file's length stays the same and the change
    // can't be told by its size.
    auto withWidth = [](const char* value) {
        std::string text = DoorPart;
        return text.replace(text.find("0.9"), 3, value);
    };
    ASSERT_EQ(reload(), NoError);
    EXPECT_EQ(width(), 0.9);

    // Two writes within one step of the file system's clock leave the same time.
    const fs::file_time_type written = fs::last_write_time(path);
    WriteFile(path, withWidth("0.8"));
    fs::last_write_time(path, written);
    ASSERT_EQ(reload(), NoError);
    ASSERT_EQ(Sim::GetLibraries().parts.size(), 1u);
    EXPECT_EQ(width(), 0.8) << "the same length and time just after a write";

    // A broken file is skipped with its line at each reload until it is mended.
    const size_t lines = Sim::GetOutput().debugLines.size();
    WriteFile(path, "not json");
    ASSERT_EQ(reload(), NoError);
    ASSERT_EQ(reload(), NoError);
    EXPECT_TRUE(Sim::GetLibraries().parts.empty());
    // Two reloads give two lines: the failure is reported again although the file did not change
    // in between.
    EXPECT_EQ(Sim::GetOutput().debugLines.size(), lines + 2);

    WriteFile(path, DoorPart);
    ASSERT_EQ(reload(), NoError);
    ASSERT_EQ(Sim::GetLibraries().parts.size(), 1u);
    EXPECT_EQ(width(), 0.9);

    // What was kept of an earlier reading must not outlive the file.
    fs::remove(path);
    ASSERT_EQ(reload(), NoError);
    EXPECT_TRUE(Sim::GetLibraries().parts.empty());
}

} // namespace

// When the host's memory runs out while it hands out a parameter list, the
// call fails as a whole and holds nothing: no list without its arrays' blocks.
TEST_F(SimLibrariesTest, AParameterListIsHandedOutWholeOrNotAtAll) {
    WriteFile(folder + "/Door.gsm", DoorPart);
    ASSERT_EQ(LoadFolder(), NoError);
    API_Guid door = TestSupport::Place(API_DoorID, 1);
    // The three calls below draw on different sources: the library part, the placed door and the
    // door tool's defaults. The defaults are given the same parameters so that their list has
    // arrays too.
    Sim::GetToolbox().Defaults(API_DoorID).params = Sim::GetLibraries().parts[0].parameters;
    // Taken after the set-up, so only handles left by the calls under test make a difference.
    const long long handles = BM::OutstandingHandles();
    struct Case {
        const char* call;
        std::function<GSErrCode(API_AddParType**&)> get;
    } cases[] = {
        {"ACAPI_LibPart_GetParams",
         [](API_AddParType**& params) {
             double a = 0, b = 0;
             Int32 count = 0;
             return ACAPI_LibPart_GetParams(1, &a, &b, &count, &params);
         }},
        {"ACAPI_Element_GetMemo",
         [&door](API_AddParType**& params) {
             API_ElementMemo memo{};
             GSErrCode err = ACAPI_Element_GetMemo(door, &memo, APIMemoMask_AddPars);
             // The parameter handle is taken out of the local memo, and the loop below then
             // disposes of it.
             params = memo.params;
             return err;
         }},
        {"ACAPI_Element_GetDefaults",
         [](API_AddParType**& params) {
             API_Element element{};
             element.header.typeID = API_DoorID;
             API_ElementMemo memo{};
             GSErrCode err = ACAPI_Element_GetDefaults(&element, &memo);
             params = memo.params;
             return err;
         }},
    };
    // The list's handle, then one block per array parameter: each allocation in turn runs out.
    for (const Case& c : cases) {
        // The part has two array parameters, widths and labels, so the list takes three
        // allocations. With after at 0 the list's own handle fails, with 1 and 2 one of the array
        // blocks.
        for (int after = 0; after < 3; ++after) {
            Sim::FailNext("BMAllocateHandle", APIERR_MEMFULL, 1, after);
            API_AddParType** params = nullptr;
            GSErrCode err = c.get(params);
            // A fault that was not reached would otherwise stay armed and hit a later call.
            Sim::ClearFaults();
            // Success is accepted if the fault was not reached, but the list must then be there
            // and be disposed of. Either way the handle count has to return to its start.
            if (err == NoError) {
                ASSERT_NE(params, nullptr) << c.call << " " << after;
                GSHandle list = reinterpret_cast<GSHandle>(params);
                Sim::DisposeParamList(list);
            } else {
                EXPECT_EQ(err, APIERR_MEMFULL) << c.call << " " << after;
                EXPECT_EQ(params, nullptr) << c.call << " " << after;
            }
            EXPECT_EQ(BM::OutstandingHandles(), handles) << c.call << " " << after;
        }
    }
}
