// The menu item's steps: download folder, config.ini, keep in memory.
#include "Core/AddOnState.hpp"
#include "Support/HostFixture.hpp"

#include "SimAddOn.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Drives the add-on through its menu item as the host would. The add-on is started before
// config.ini is written, and the results are read from AddOnGlobals.
class MenuCommandTest : public TestSupport::HostFixture {
protected:
    // Binary mode leaves CR LF, NUL and invalid UTF-8 bytes exactly as the test gives them. An
    // earlier config.ini is overwritten.
    void WriteConfig(const std::string& content) {
        std::ofstream(ModuleFolder() + "/config.ini", std::ios::binary) << content;
    }
    GSErrCode UseMenu() { return Sim::UseMenuItem(32500, 1); }
};

// Since empty content means no file, the "empty file" case uses a single line feed instead.
struct ConfigCase {
    const char* name;
    std::string content; // empty: no file
    std::string pluginName;
    std::string browserVersion;
    bool verboseMode;
};

TEST_F(MenuCommandTest, ReadsConfigIniOnTheFirstUse) {
    // Keys count only at the start of a line, except VerboseMode, which works anywhere outside a
    // comment and whatever follows it, so "VerboseMode=0" turns it on. In the first long-line
    // case, a reader that split lines at a fixed size could take the end of the comment for a line
    // of its own and switch verbose mode on. The NUL case passes the length 25 because the string
    // would otherwise end at the NUL.
    const ConfigCase cases[] = {
        {"no file", "", "Orvo by Quillane", "1.0.0", false},
        {"CR LF lines and a comment", "plugin=Orvo Pro\r\nbrowser=2.4.1\r\n;VerboseMode is off\r\n",
         "Orvo Pro", "2.4.1", false},
        {"verbose with a value", "VerboseMode=0\n", "Orvo by Quillane", "1.0.0", true},
        {"verbose anywhere in a line", "browser=3 VerboseMode\n", "Orvo by Quillane", "3 VerboseMode", true},
        {"later line wins", "plugin=First\nplugin=Second\n", "Second", "1.0.0", false},
        {"last line without LF", "browser=9.9", "Orvo by Quillane", "9.9", false},
        {"key not at the start", "  plugin=Indented\nx browser=2\n", "Orvo by Quillane", "1.0.0", false},
        {"keys in their exact case", "Plugin=Other\nverbosemode\n", "Orvo by Quillane", "1.0.0", false},
        {"UTF-8 kept in the Western code page", "plugin=Orv\xC3\xB3\n", "Orv\xF3", "1.0.0", false},
        {"text beyond the code page stays UTF-8", "plugin=\xD0\x9E\xD1\x80\xD0\xB2\xD0\xBE\n",
         "\xD0\x9E\xD1\x80\xD0\xB2\xD0\xBE", "1.0.0", false},
        {"invalid UTF-8 kept as bytes", "plugin=A\xFF\xFE\n", "A\xFF\xFE", "1.0.0", false},
        {"a long line is taken whole, not cut into a value",
         "plugin=" + std::string(400, 'n') + "\n;" + std::string(300, ' ') + "VerboseMode\n",
         "Orvo by Quillane", "1.0.0", false},
        {"a long line still holds the verbose key", std::string(300, 'x') + "VerboseMode\n",
         "Orvo by Quillane", "1.0.0", true},
        {"text ends at a NUL byte", std::string("plugin=Before\0\nbrowser=2\n", 25), "Before", "1.0.0",
         false},
        {"empty file", "\n", "Orvo by Quillane", "1.0.0", false},
    };
    for (const ConfigCase& c : cases) {
        // A plug-in name left over from the previous pass would keep config.ini from being read,
        // so the host and the add-on state both start afresh.
        Sim::Host::Reset();
        TestSupport::ResetAddOnState();
        StartInProcessAddOn();
        if (!c.content.empty())
            WriteConfig(c.content);
        ASSERT_EQ(UseMenu(), NoError) << c.name;
        const AddOnState& state = AddOnGlobals();
        EXPECT_EQ(state.pluginName, c.pluginName) << c.name;
        EXPECT_EQ(state.browserVersion, c.browserVersion) << c.name;
        EXPECT_EQ(state.verboseMode, c.verboseMode) << c.name;
        EXPECT_TRUE(Sim::GetOutput().reports.empty()) << c.name;
    }
}

TEST_F(MenuCommandTest, UnreadableConfigKeepsTheDefaultsSilently) {
    StartInProcessAddOn();
    // A folder with the file's name exists but can't be read as a file.
    fs::create_directory(ModuleFolder() + "/config.ini");
    ASSERT_EQ(UseMenu(), NoError);
    EXPECT_EQ(AddOnGlobals().pluginName, "Orvo by Quillane");

    TestSupport::ResetAddOnState();
    // The folder has to go before a file of the same name can be written.
    fs::remove(ModuleFolder() + "/config.ini");
    WriteConfig("plugin=Unread\n");
    Sim::FailNext("IO::File::Open", static_cast<GSErrCode>(0x81010302));
    ASSERT_EQ(UseMenu(), NoError);
    EXPECT_EQ(AddOnGlobals().pluginName, "Orvo by Quillane");
    EXPECT_TRUE(Sim::GetOutput().reports.empty());
}

TEST_F(MenuCommandTest, ConfigIsReadOnceUnlessItLeftTheNameEmpty) {
    StartInProcessAddOn();
    WriteConfig("plugin=Once\n");
    ASSERT_EQ(UseMenu(), NoError);
    WriteConfig("plugin=Twice\n");
    ASSERT_EQ(UseMenu(), NoError);
    EXPECT_EQ(AddOnGlobals().pluginName, "Once");

    // An empty plug-in name is what marks the configuration as not yet read. A file that sets it
    // to nothing therefore leads to another read on the next use.
    TestSupport::ResetAddOnState();
    WriteConfig("plugin=\nbrowser=5\n");
    ASSERT_EQ(UseMenu(), NoError);
    EXPECT_EQ(AddOnGlobals().pluginName, "");
    WriteConfig("plugin=Again\n");
    ASSERT_EQ(UseMenu(), NoError);
    EXPECT_EQ(AddOnGlobals().pluginName, "Again");
    // The earlier browser=5 is gone, so the defaults are put back before each read.
    EXPECT_EQ(AddOnGlobals().browserVersion, "1.0.0");
}

TEST_F(MenuCommandTest, InitializeEmptiesTheConfigurationAgain) {
    StartInProcessAddOn();
    ASSERT_EQ(UseMenu(), NoError);
    AddOnGlobals().paletteOffsetX = 7;
    std::string error;
    ASSERT_TRUE(Sim::StartAddOn(error)) << error;
    // Starting leaves the names empty. The defaults come with the next menu use, not with the
    // start.
    EXPECT_EQ(AddOnGlobals().pluginName, "");
    EXPECT_EQ(AddOnGlobals().browserVersion, "");
    EXPECT_EQ(AddOnGlobals().paletteOffsetX, 50);
    EXPECT_EQ(AddOnGlobals().paletteOffsetY, 50);
}

TEST_F(MenuCommandTest, DownloadFolderPathIsTheWholeUtf8Path) {
    std::string deep =
        "Ünïcødé Ørvo/" + std::string(200, 'd') + "/" + std::string(200, 'e') + "/" + std::string(200, 'f');
    // The process id keeps test runs that go on at the same time out of each other's folders.
    Sim::Host::Reset(
        (fs::temp_directory_path() / ("quillane-test-" + std::to_string(::getpid())) / deep).string());
    StartInProcessAddOn("Add-Ons/Quillané");
    WriteConfig("plugin=From a non-ASCII folder\n");
    ASSERT_EQ(UseMenu(), NoError);
    std::string expected = Sim::Host::Get().SpecialLocationPath(6) + "/Quillane";
    // Three folder names of 200 bytes each push the path past 600 bytes, so a short fixed buffer
    // would cut it.
    EXPECT_GT(expected.size(), 600u);
    EXPECT_EQ(AddOnGlobals().downloadFolderPath, expected);
    EXPECT_TRUE(fs::is_directory(fs::u8path(expected)));
    EXPECT_EQ(AddOnGlobals().pluginName, "From a non-ASCII folder");
    // The host is shut down before the folder it was rooted in is deleted.
    Sim::Host::Shutdown();
    fs::remove_all(fs::temp_directory_path() / ("quillane-test-" + std::to_string(::getpid())));
}

TEST_F(MenuCommandTest, OtherMenusAreIgnored) {
    StartInProcessAddOn();
    // The second menu uses the first one's handler, so the call does reach the add-on, which has
    // to tell the menus apart by itself.
    Sim::GetAddOn().menus.push_back({32600, 32620, MenuCode_UserDef, 0, Sim::GetAddOn().menus[0].handler});
    EXPECT_EQ(Sim::UseMenuItem(32600, 1), NoError);
    EXPECT_EQ(AddOnGlobals().pluginName, "");
    EXPECT_TRUE(AddOnGlobals().downloadFolderPath.empty());
    EXPECT_FALSE(Sim::GetAddOn().keepInMemory);
}

TEST_F(MenuCommandTest, FolderFailureStopsBeforeTheConfiguration) {
    StartInProcessAddOn();
    WriteConfig("plugin=Never\n");
    Sim::FailNext("IO::Folder::CreateFolder", static_cast<GSErrCode>(0x81010302));
    EXPECT_EQ(UseMenu(), static_cast<GSErrCode>(0x81010302));
    EXPECT_EQ(AddOnGlobals().pluginName, "");
    // The path is stored only once the folder exists, so a failure leaves it empty.
    EXPECT_TRUE(AddOnGlobals().downloadFolderPath.empty());
}

} // namespace
