/*
 * Runs the library folder functions against a simulated host, using real files in a source and a
 * target folder. The usual path is to write small files, call the function, then check the
 * returned code, what is left on disk or in the simulated library list, and the log text. Faults
 * are queued with Sim::FailNext before the call they should hit, and Sim::CallCount shows how far
 * a function got. Loops that compare the whole log clear it at the start of each pass.
 */
#include "Support/TestText.hpp"
#include "Library/LibraryFolders.hpp"
#include "Core/CommandLog.hpp"
#include "Support/HostFixture.hpp"

#include "FileSystem.hpp"
#include "SimFaults.hpp"
#include "SimLibraries.hpp"
#include "SimOutput.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string,
// which still fails a comparison with expected text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces existing content. The temporary stream is closed at the end of the statement, so the
// text is on disk before the function under test runs.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Directory iteration has no fixed order, so the names are sorted for comparison. A leftover
// temporary file would show up here too.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Nothing is escaped, so name and guid must not contain quotes or backslashes.
std::string PartFile(const std::string& name, const std::string& guid) {
    return "{\"name\": \"" + name + "\", \"guid\": \"" + guid + "\", \"type\": \"object\"}";
}

class LibraryFoldersTest : public TestSupport::HostFixture {
protected:
    // The base set-up comes first because both paths are asked of the current host. Tests then
    // write into the two folders without creating them.
    void SetUp() override {
        HostFixture::SetUp();
        source = Sim::Host::Get().MachinePath("Source");
        target = Sim::Host::Get().MachinePath("Target");
    }
    std::string source;
    std::string target;
};

TEST_F(LibraryFoldersTest, GetTypeNameGivesTheHostsNamesAndNothingOnFailure) {
    const struct {
        API_ElemTypeID type;
        const char* name;
    } cases[] = {{API_WallID, "Wall"},     {API_WindowID, "Window"}, {API_DoorID, "Door"},
                 {API_ObjectID, "Object"}, {API_LampID, "Lamp"},     {API_SlabID, "Slab"},
                 {API_RoofID, "Roof"},     {API_ZombieElemID, ""},   {static_cast<API_ElemTypeID>(-5), ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetTypeName(c.type).ToCStr(CC_UTF8).Str(), c.name) << c.type;

    // The same type gave "Wall" above, so the empty name here comes from the queued fault. The
    // failure isn't logged either.
    Sim::FailNext("GETN", APIERR_GENERAL);
    EXPECT_TRUE(GetTypeName(API_WallID).IsEmpty());
    EXPECT_TRUE(CommandLog().IsEmpty());
}

TEST_F(LibraryFoldersTest, FileExistsOnlyForFiles) {
    WriteFile(source + "/a.gsm", "x");
    EXPECT_TRUE(FileExists(IO::Location((source + "/a.gsm").c_str())));
    EXPECT_FALSE(FileExists(IO::Location((source + "/b.gsm").c_str())));
    EXPECT_FALSE(FileExists(IO::Location(source.c_str())));
}

TEST_F(LibraryFoldersTest, IsLegalLocationJudgesByTheTargetSystemsRules) {
    EXPECT_TRUE(IsLegalLocation(IO::Location((target + "/Door 90.gsm").c_str())));
    // A question mark and the device name CON both break Windows naming rules, even though other
    // file systems would accept them.
    EXPECT_FALSE(IsLegalLocation(IO::Location((target + "/Door?v=2.gsm").c_str())));
    EXPECT_FALSE(IsLegalLocation(IO::Location((target + "/CON").c_str())));
    EXPECT_FALSE(IsLegalLocation(IO::Location()));
}

TEST_F(LibraryFoldersTest, CopyFilesIntoFolderCopiesReplacesAndSkips) {
    WriteFile(source + "/New.gsm", "new part");
    WriteFile(source + "/Old.gsm", "fresh part");
    WriteFile(target + "/Old.gsm", "stale part");
    // This file is its own destination: it is in the target folder and also in the set to copy. It
    // has to survive with its content unchanged.
    WriteFile(target + "/Here.gsm", "in place");
    GS::HashSet<IO::Location> files;
    files.Add(IO::Location((source + "/New.gsm").c_str()));
    files.Add(IO::Location((source + "/Old.gsm").c_str()));
    files.Add(IO::Location((target + "/Here.gsm").c_str()));

    EXPECT_EQ(CopyFilesIntoFolder(files, IO::Location(target.c_str())), NoError);
    EXPECT_EQ(FolderEntries(target), (std::vector<std::string>{"Here.gsm", "New.gsm", "Old.gsm"}));
    EXPECT_EQ(ReadFile(target + "/New.gsm"), "new part");
    EXPECT_EQ(ReadFile(target + "/Old.gsm"), "fresh part");
    EXPECT_EQ(ReadFile(target + "/Here.gsm"), "in place");
    EXPECT_TRUE(CommandLog().IsEmpty());
    const auto& debug = Sim::GetOutput().debugLines;
    // Just the replaced Old.gsm is reported as existing. New.gsm had nothing in its way, and
    // Here.gsm was passed over without a message.
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_EQ(debug[0], "File is exist: '" + target + "/Old.gsm'");
    // Only the file that was in the folder already went without a copy.
    EXPECT_EQ(Sim::CallCount("IO::FileSystem::Copy"), 2);
    EXPECT_EQ(CopyFilesIntoFolder({}, IO::Location(target.c_str())), NoError);
}

TEST_F(LibraryFoldersTest, AFailedReplacementKeepsTheOlderFile) {
    // The copy names the file it could not read, the rename the one it could not replace.
    const struct {
        const char* call;
        std::string line;
    } cases[] = {{"IO::FileSystem::Copy", "File copy error: '" + source + "/Old.gsm' #???"},
                 {"IO::FileSystem::Rename", "File rename error: '" + target + "/Old.gsm' #???"}};
    for (const auto& c : cases) {
        ClearLog();
        WriteFile(source + "/Old.gsm", "fresh part");
        WriteFile(target + "/Old.gsm", "stale part");
        GS::HashSet<IO::Location> files;
        files.Add(IO::Location((source + "/Old.gsm").c_str()));
        Sim::FailNext(c.call, IO::ErrIO);

        EXPECT_EQ(CopyFilesIntoFolder(files, IO::Location(target.c_str())), IO::ErrIO) << c.call;
        EXPECT_EQ(ReadFile(target + "/Old.gsm"), "stale part") << c.call;
        // When the rename fails, the copy has already succeeded, so a listing with nothing but
        // Old.gsm also proves that the intermediate file was removed.
        EXPECT_EQ(FolderEntries(target), std::vector<std::string>{"Old.gsm"}) << c.call;
        EXPECT_EQ(TestSupport::LogLines(), std::vector<std::string>{c.line});
    }
}

TEST_F(LibraryFoldersTest, CopyFilesIntoFolderStopsAtTheFirstCopyErrorButTakesTargetExistsAsSuccess) {
    for (const char* name : {"A.gsm", "B.gsm", "C.gsm"})
        WriteFile(source + "/" + name, name);
    GS::HashSet<IO::Location> files;
    for (const char* name : {"A.gsm", "B.gsm", "C.gsm"})
        files.Add(IO::Location((source + "/" + name).c_str()));

    // The faults are used up in order: the first copy gets ErrTargetExists, which counts as
    // success and isn't logged, and the second gets APIERR_GENERAL, which ends the loop. C.gsm is
    // never tried, hence two copy calls and an empty target. The expected log line relies on A.gsm
    // being taken before B.gsm.
    Sim::FailNext("IO::FileSystem::Copy", IO::ErrTargetExists);
    Sim::FailNext("IO::FileSystem::Copy", APIERR_GENERAL);
    EXPECT_EQ(CopyFilesIntoFolder(files, IO::Location(target.c_str())), APIERR_GENERAL);
    EXPECT_TRUE(FolderEntries(target).empty());
    EXPECT_EQ(TestSupport::LogLines(),
              std::vector<std::string>{"File copy error: '" + source + "/B.gsm' #APIERR_GENERAL"});
    EXPECT_EQ(Sim::CallCount("IO::FileSystem::Copy"), 2);
}

TEST_F(LibraryFoldersTest, ReloadLibrariesRereadsThePartsAndLogsItsFailure) {
    Sim::GetLibraries().libraries.push_back(
        API_LibraryInfo{IO::Location(target.c_str()), {}, API_LocalLibrary});
    // The part is written after the library was registered, so it can appear in the parts list
    // only through the reload.
    WriteFile(target + "/A.gsm", PartFile("A", "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11"));
    EXPECT_EQ(ReloadLibraries(), NoError);
    ASSERT_EQ(Sim::GetLibraries().parts.size(), 1u);

    Sim::FailNext("RLIB", APIERR_GENERAL);
    EXPECT_EQ(ReloadLibraries(), APIERR_GENERAL);
    EXPECT_EQ(TestSupport::LogLines(),
              std::vector<std::string>{"Error in APIDo_ReloadLibrariesID: APIERR_GENERAL\n"});
}

TEST_F(LibraryFoldersTest, AddLibraryFolderAddsOnceAndLoadsItsParts) {
    std::string other = Sim::Host::Get().MachinePath("Other");
    // A library that is already loaded must stay in the list, ahead of the new one.
    Sim::GetLibraries().libraries.push_back(
        API_LibraryInfo{IO::Location(other.c_str()), {}, API_LocalLibrary});
    WriteFile(target + "/A.gsm", PartFile("A", "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11"));

    bool added = false;
    EXPECT_EQ(AddLibraryFolder(IO::Location(target.c_str()), added), NoError);
    EXPECT_TRUE(added);
    const auto& libraries = Sim::GetLibraries().libraries;
    ASSERT_EQ(libraries.size(), 2u);
    EXPECT_EQ(libraries[0].location, IO::Location(other.c_str()));
    EXPECT_EQ(libraries[1].location, IO::Location(target.c_str()));
    ASSERT_EQ(Sim::GetLibraries().parts.size(), 1u);
    EXPECT_EQ(Sim::GetLibraries().parts[0].name, u"A");

    // Set to the opposite of the expected answer, so the check fails if the function leaves the
    // flag alone.
    added = true;
    EXPECT_EQ(AddLibraryFolder(IO::Location(target.c_str()), added), NoError);
    EXPECT_FALSE(added);
    EXPECT_EQ(Sim::GetLibraries().libraries.size(), 2u);
    // The second call found the folder in the list and didn't load the libraries again.
    EXPECT_EQ(Sim::CallCount("LLIB"), 1);
    EXPECT_TRUE(CommandLog().IsEmpty());
}

TEST_F(LibraryFoldersTest, AddLibraryFolderFailures) {
    const std::string illegal = target + "/bad|name";
    // An empty fault means that nothing is injected and the error comes from the folder check
    // itself. In the last case added is true despite the error, because the folder was new and
    // only the loading failed.
    const struct {
        const char* fault;
        std::string folder;
        GSErrCode result;
        bool added;
        std::string line;
    } cases[] = {
        {"GLIB", target, APIERR_GENERAL, false, "Error: Cannot get Libraries: #APIERR_GENERAL"},
        {"", illegal, APIERR_GENERAL, false, "Error: Libray folder is not valid: '" + illegal + "'"},
        {"LLIB", target, APIERR_BADPARS, true, "Error: Cannot load Libraries: #APIERR_BADPARS\n"},
    };
    for (const auto& c : cases) {
        ClearLog();
        // Call counts add up over the passes, so each pass compares with its own starting value.
        // One more read is expected even for the illegal folder, so the list is fetched before the
        // path is judged.
        int listReads = Sim::CallCount("GLIB");
        if (*c.fault)
            Sim::FailNext(c.fault, c.result);
        bool added = !c.added;
        EXPECT_EQ(AddLibraryFolder(IO::Location(c.folder.c_str()), added), c.result) << c.line;
        EXPECT_EQ(added, c.added) << c.line;
        EXPECT_EQ(Sim::CallCount("GLIB"), listReads + 1) << c.line;
        EXPECT_EQ(TestSupport::LogLines(), std::vector<std::string>{c.line});
        EXPECT_TRUE(Sim::GetLibraries().libraries.empty());
    }
}

} // namespace
