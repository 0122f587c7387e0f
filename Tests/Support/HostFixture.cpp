/*
 * Gives each test a simulated host and add-on state reset to their starting point, and checks at
 * the end that no memory handles, pointers or file locations were left behind. SetUp records the
 * outstanding counts and TearDown compares against them. In between, a test either attaches the
 * linked-in code with StartInProcessAddOn or copies the built module into place and loads it with
 * LoadModule.
 */
#include "LinkedAddOn.hpp"
#include "HostFixture.hpp"
#include "BM.hpp"
#include "Location.hpp"
#include "Core/CommandLog.hpp"
#include "Library/LibPartCache.hpp"
#include "Core/AddOnState.hpp"
#include "Stavnik/Palette.hpp"

#include "ACAPinc.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace TestSupport {

void ResetAddOnState() {
    // A palette the host did not close goes with the state that points to it.
    DestroyPalette();
    AddOnGlobals() = AddOnState();
    ClearLog();
    ClearLibPartCache();
}

std::string ModulePath() {
    return QUILLANE_MODULE_PATH;
}

// Swaps the version in the last matching "Quillane_<version>_" of the path: with AC_VERSION 27,
// asking for 26 turns Quillane_27_ into Quillane_26_. A path without that text comes back
// unchanged.
std::string ModulePathOfVersion(int version) {
    std::string path = ModulePath();
    std::string own = "Quillane_" + std::to_string(AC_VERSION) + "_";
    std::string other = "Quillane_" + std::to_string(version) + "_";
    size_t at = path.rfind(own);
    if (at != std::string::npos)
        path.replace(at, own.size(), other);
    return path;
}

void HostFixture::SetUp() {
    Sim::Host::Reset();
    ResetAddOnState();
    handlesAtStart = BM::OutstandingHandles();
    ptrsAtStart = BM::OutstandingPtrs();
    locationsAtStart = IO::OutstandingLocations();
}

void HostFixture::TearDown() {
    // Compared before the shutdown and state reset below, so anything freed only by those steps
    // counts as left outstanding.
    EXPECT_EQ(BM::OutstandingHandles(), handlesAtStart) << "handles left outstanding";
    EXPECT_EQ(BM::OutstandingPtrs(), ptrsAtStart) << "pointers left outstanding";
    EXPECT_EQ(IO::OutstandingLocations(), locationsAtStart) << "file locations left outstanding";
    Sim::Host::Shutdown();
    ResetAddOnState();
}

void HostFixture::StartInProcessAddOn(const std::string& folder) {
    moduleFolder = Sim::Host::Get().MachinePath(folder);
    const Sim::ModuleEntries entries = TestSupport::LinkedAddOnEntries();
    std::string error;
    ASSERT_TRUE(Sim::AttachAddOn(
        entries, moduleFolder + "/Quillane_" + std::to_string(AC_VERSION) + "_x64_eng.so", error))
        << error;
    ASSERT_TRUE(Sim::StartAddOn(error)) << error;
}

bool HostFixture::LoadModule(const std::string& folder, std::string& error) {
    moduleFolder = Sim::Host::Get().MachinePath(folder);
    fs::path target = fs::path(moduleFolder) / fs::path(ModulePath()).filename();
    std::error_code ec;
    fs::copy_file(ModulePath(), target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return Sim::LoadAddOn(target.string(), error);
}

} // namespace TestSupport
