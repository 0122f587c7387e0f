// Test fixtures: a fresh simulated ARCHICAD for every test, with the add-on's
// code linked in (in-process) or its deliverable loaded from its file.
#ifndef HOSTFIXTURE_HPP
#define HOSTFIXTURE_HPP

#include "SimAddOn.hpp"
#include "SimHost.hpp"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

// The add-on's state back to what it is at load.
void ResetAddOnState();

// Path of this version's deliverable, and of another version's when built.
std::string ModulePath();
std::string ModulePathOfVersion(int version);

// A fresh host whose memory manager must end the test with nothing outstanding.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Attaches the linked-in add-on as if loaded from a module file in `folder`
    // (under the simulated machine's root) and runs its start-up.
    void StartInProcessAddOn(const std::string& folder = "Add-Ons/Quillane");
    // Copies the deliverable into `folder` and loads it there.
    bool LoadModule(const std::string& folder, std::string& error);
    std::string ModuleFolder() const { return moduleFolder; }

    long long handlesAtStart = 0;
    long long ptrsAtStart = 0;
    long long locationsAtStart = 0;
    std::string moduleFolder;
};

} // namespace TestSupport

#endif
