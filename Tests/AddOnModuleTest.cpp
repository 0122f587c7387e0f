// The deliverable as ARCHICAD loads it: binding, entry points, menu,
// notifications and quit, driven across the module boundary.
#include "Support/HostFixture.hpp"

#include "SimAddOn.hpp"
#include "SimDatabase.hpp"
#include "SimDesktop.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"
#include "ACAPinc.h"
#include "BM.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Loading and starting are separate steps, so a test can inject a fault between them or examine a
// module that was loaded but not started.
class AddOnModuleTest : public TestSupport::HostFixture {
protected:
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the failure
    // recorded.
    void LoadAndStart() {
        std::string error;
        ASSERT_TRUE(LoadModule("Add-Ons/Quillane", error)) << error;
        ASSERT_TRUE(Sim::StartAddOn(error)) << error;
    }
    std::string DownloadFolder() const { return Sim::Host::Get().SpecialLocationPath(6) + "/Quillane"; }
    // Writes into the simulated database directly, past the add-on's element handler. The element
    // must exist, as the result of Find is used unchecked.
    void GiveUserData(const API_Guid& guid) {
        Sim::Element* element = Sim::GetDatabase().Find(guid);
        element->hasUserData = true;
        element->userData.version = 1;
        element->userData.platformSign = 0x5757;
        element->userData.bytes.assign(16, '\x42');
    }
};

TEST_F(AddOnModuleTest, StartsAndRegistersLikeArchicadExpects) {
    LoadAndStart();
    const Sim::AddOn& addOn = Sim::GetAddOn();
    // The whole list is compared, so an extra, missing or reordered entry call fails too.
    EXPECT_EQ(addOn.entryCalls,
              (std::vector<std::string>{"CheckEnvironment", "RegisterInterface", "Initialize"}));
    EXPECT_EQ(addOn.envir.addOnInfo.name.ToCStr(CC_UTF8).Str(), "Quillane Add-on");
    EXPECT_EQ(addOn.envir.addOnInfo.description.ToCStr(CC_UTF8).Str(), "Quillane Add-on ver 2.03");

    ASSERT_EQ(addOn.menus.size(), 1u);
    EXPECT_EQ(addOn.menus[0].menuResID, 32500);
    EXPECT_EQ(addOn.menus[0].promptResID, 32520);
    EXPECT_EQ(addOn.menus[0].position, 0);
    EXPECT_EQ(addOn.menus[0].flags, 0u);
    // The handler's address belongs to the loaded module, so the test can ask no more than that
    // there is one.
    EXPECT_NE(addOn.menus[0].handler, nullptr);

    EXPECT_NE(addOn.elementHandler, nullptr);
    EXPECT_TRUE(addOn.elementHandlerAllTypes);
    EXPECT_NE(addOn.projectHandler, nullptr);
    // 4095 is 0xFFF, the twelve lowest bits set.
    EXPECT_EQ(addOn.projectEventMask, 4095u);

    ASSERT_EQ(addOn.palettes.size(), 1u);
    EXPECT_EQ(addOn.palettes[0].referenceID, 191622882);
    EXPECT_EQ(addOn.palettes[0].controlFlags, 7u);
    EXPECT_EQ(APIGuidToString(addOn.palettes[0].guid).ToCStr().Str(), "E3D072AC-4008-4BA9-AD44-346381F7BD78");
}

// The module is loaded but not started: its resources must be readable without any entry point
// having run.
TEST_F(AddOnModuleTest, CarriesItsStringResourcesAndIdentity) {
    std::string error;
    ASSERT_TRUE(LoadModule("Add-Ons/Quillane", error)) << error;
    const Sim::AddOn& addOn = Sim::GetAddOn();
    struct Item {
        Int32 list, index;
        const char* text;
    } items[] = {
        {32000, 1, "Quillane Add-on"}, {32000, 2, "Quillane Add-on ver 2.03"},
        {32500, 1, "Quillane"},        {32500, 2, "Orvo^31000"},
        {32520, 1, "Quillane"},        {32520, 2, "Show the Orvo palette"},
        {32530, 1, "Quillane"},        {32530, 2, "Quillane palette"},
        {32530, 4, "Quillane"},        {32530, 5, "Quillane - Update element"},
        {32530, 6, "Quillane"},
    };
    for (const Item& item : items) {
        const char* text = addOn.ResourceString(item.list, item.index);
        // The list and index in the message tell which row of the table failed.
        ASSERT_NE(text, nullptr) << item.list << "/" << item.index;
        EXPECT_STREQ(text, item.text);
    }
    ASSERT_NE(addOn.resources, nullptr);
    EXPECT_EQ(addOn.resources->moduleId.id, 32500);
    // A fatal check, because the loop below indexes exactly three icons.
    ASSERT_EQ(addOn.resources->iconCount, 3);
    // The three icons share one id. Every pixel row must have as many characters as the icon's
    // size, so a short or long row is caught here.
    for (Int32 i = 0; i < 3; ++i) {
        const API_IconResource& icon = addOn.resources->icons[i];
        EXPECT_EQ(icon.id, 31000);
        for (Int32 row = 0; row < icon.size; ++row)
            EXPECT_EQ(std::strlen(icon.rows[row]), static_cast<size_t>(icon.size));
    }
}

// Calls the entry point directly with another server application. Besides the refusal, the
// add-on's name and description must stay empty and no menu may be registered.
TEST_F(AddOnModuleTest, DeclinesAHostThatIsNotArchicad) {
    std::string error;
    ASSERT_TRUE(LoadModule("Add-Ons/Quillane", error)) << error;
    API_EnvirParams envir = {};
    envir.serverInfo.serverApplication = 2;
    EXPECT_EQ(Sim::GetAddOn().entries.checkEnvironment(&envir), APIAddon_DontRegister);
    EXPECT_TRUE(envir.addOnInfo.name.IsEmpty());
    EXPECT_TRUE(envir.addOnInfo.description.IsEmpty());
    EXPECT_TRUE(Sim::GetAddOn().menus.empty());
}

TEST_F(AddOnModuleTest, FailedProjectEventRegistrationEndsInitialize) {
    std::string error;
    ASSERT_TRUE(LoadModule("Add-Ons/Quillane", error)) << error;
    Sim::FailNext("ACAPI_Notify_CatchProjectEvent", APIERR_GENERAL);
    EXPECT_FALSE(Sim::StartAddOn(error));
    // No palette shows that Initialize ended at the failed call and did not go on to register its
    // window.
    EXPECT_TRUE(Sim::GetAddOn().palettes.empty());
    ASSERT_EQ(Sim::GetOutput().debugLines.size(), 1u);
    EXPECT_EQ(Sim::GetOutput().debugLines[0],
              "Initialize() ACAPI_Notify_CatchNewElement ElementEventHandlerProc failed\n");
}

// The add-on does not look at the results of these three calls, so a failure of any one must still
// let it start.
TEST_F(AddOnModuleTest, UnexaminedRegistrationFailuresDoNotStopInitialize) {
    for (const char* call :
         {"ACAPI_Install_MenuHandler", "ACAPI_Notify_CatchNewElement", "ACAPI_RegisterModelessWindow"}) {
        // A fresh host for each round, so that the earlier module and its registrations do not
        // carry over.
        Sim::Host::Reset();
        std::string error;
        ASSERT_TRUE(LoadModule("Add-Ons/Quillane", error)) << error;
        Sim::FailNext(call, APIERR_GENERAL);
        EXPECT_TRUE(Sim::StartAddOn(error)) << call << ": " << error;
    }
}

// Checks that the folder is absent first, so its later presence can be credited to the menu
// command. The second use goes through item 2 and must accept the folder that item 1 made.
TEST_F(AddOnModuleTest, MenuItemCreatesTheDownloadFolderAndKeepsTheModuleLoaded) {
    LoadAndStart();
    EXPECT_FALSE(fs::exists(DownloadFolder()));
    EXPECT_EQ(Sim::UseMenuItem(32500, 1), NoError);
    EXPECT_TRUE(fs::is_directory(DownloadFolder()));
    EXPECT_TRUE(Sim::GetAddOn().keepInMemory);
    // A second use finds the folder.
    EXPECT_EQ(Sim::UseMenuItem(32500, 2), NoError);
}

// The error of the failing call must come back unchanged from the menu command. keepInMemory
// staying false shows that the command stopped before that step.
TEST_F(AddOnModuleTest, MenuItemStopsAtADownloadFolderFailure) {
    struct Case {
        const char* call;
        GSErrCode injected;
        GSErrCode result;
    } cases[] = {
        {"ACAPI_Resource_GetLocUStr", APIERR_GENERAL, APIERR_GENERAL},
        {"IO::Folder::CreateFolder", static_cast<GSErrCode>(0x81010302), static_cast<GSErrCode>(0x81010302)},
    };
    for (const Case& c : cases) {
        Sim::Host::Reset();
        LoadAndStart();
        // Injected after the start: start-up reads string resources through the same call and
        // would otherwise use up the fault.
        Sim::FailNext(c.call, c.injected);
        EXPECT_EQ(Sim::UseMenuItem(32500, 1), c.result) << c.call;
        EXPECT_FALSE(Sim::GetAddOn().keepInMemory) << c.call;
    }
}

// Follows one element through placing and copying: the element placed and the copy end without
// user data, while the source of the copy keeps its own.
TEST_F(AddOnModuleTest, NewAndCopiedElementsLoseTheAddOnsUserData) {
    LoadAndStart();
    // Starts as -1, so NoError below can only come from the call that fills it.
    GSErrCode result = -1;
    API_Guid placed = Sim::PlaceElement(API_WallID, &result);
    EXPECT_EQ(result, NoError);
    EXPECT_FALSE(Sim::GetDatabase().Find(placed)->hasUserData);

    // Given after placing, because the handler would have removed data from a new element.
    GiveUserData(placed);
    API_Guid copy = Sim::CopyElement(placed, &result);
    EXPECT_EQ(result, NoError);
    EXPECT_FALSE(Sim::GetDatabase().Find(copy)->hasUserData);
    EXPECT_TRUE(Sim::GetDatabase().Find(placed)->hasUserData);

    // A failed deletion must reach the host as the handler's result rather than be swallowed.
    Sim::FailNext("ACAPI_Element_DeleteUserData", APIERR_NOTEDITABLE);
    Sim::CopyElement(placed, &result);
    EXPECT_EQ(result, APIERR_NOTEDITABLE);
}

// The menu command alone does not start the browser host, so no window is known to close. Quitting
// must post no message and still end with FreeData.
TEST_F(AddOnModuleTest, QuitBeforeTheBrowserAnnouncedPostsNothing) {
    LoadAndStart();
    EXPECT_EQ(Sim::UseMenuItem(32500, 1), NoError);
    EXPECT_EQ(Sim::QuitArchicad(), NoError);
    EXPECT_TRUE(Sim::GetDesktop().posted.empty());
    EXPECT_EQ(Sim::GetAddOn().entryCalls.back(), "FreeData");
}

} // namespace

namespace {

// A host call that throws must not unwind into ARCHICAD through an entry point.
TEST_F(AddOnModuleTest, NoExceptionLeavesAnEntryPoint) {
    std::string error;
    ASSERT_TRUE(LoadModule("Add-Ons/Quillane", error)) << error;
    // These two entry points are called directly, before the regular start, to see the value each
    // returns for an exception.
    API_EnvirParams envir = {};
    envir.serverInfo.serverApplication = APIAppl_ArchiCADID;
    Sim::ThrowNext("ACAPI_Resource_GetLocUStr");
    EXPECT_EQ(Sim::GetAddOn().entries.checkEnvironment(&envir), APIAddon_DontRegister);
    Sim::ThrowNext("ACAPI_Register_Menu");
    EXPECT_EQ(Sim::GetAddOn().entries.registerInterface(), APIERR_GENERAL);

    // A normal start after the two exceptions shows that they left the module usable.
    ASSERT_TRUE(Sim::StartAddOn(error)) << error;
    Sim::ThrowNext("ACAPI_Resource_GetLocUStr");
    EXPECT_EQ(Sim::UseMenuItem(32500, 1), APIERR_GENERAL);

    API_Guid placed = Sim::PlaceElement(API_WallID);
    // The copy needs user data to take over, as in the copying test above, before the throwing
    // read is armed.
    GiveUserData(placed);
    GSErrCode result = NoError;
    Sim::ThrowNext("ACAPI_Element_GetUserData");
    Sim::CopyElement(placed, &result);
    EXPECT_EQ(result, APIERR_GENERAL);
    // Quitting must still succeed after all the exceptions above.
    EXPECT_EQ(Sim::QuitArchicad(), NoError);
}

} // namespace
