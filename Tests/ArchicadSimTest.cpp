// The simulated ARCHICAD program run as its own process, as the README runs it.
#include "Support/HostFixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode;
    std::string output;
};

RunResult RunSim(const std::string& arguments) {
    std::string command = std::string(ARCHICAD_SIM_PATH) + " " + arguments + " </dev/null 2>&1";
    RunResult result = {-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

TEST(ArchicadSim, LoadsItsDeliverableUsesTheMenuAndQuits) {
    RunResult run = RunSim("--addon " + Quoted(TestSupport::ModulePath()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("loaded Quillane Add-on (Quillane Add-on ver 2.03)"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("menu item Orvo^31000"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("quit"), std::string::npos) << run.output;
}

TEST(ArchicadSim, RefusesModulesOfOtherVersions) {
    int checked = 0;
    for (int version : {21, 22, 23}) {
        std::string path = TestSupport::ModulePathOfVersion(version);
        if (version == AC_VERSION || !fs::exists(path))
            continue;
        RunResult run = RunSim("--addon " + Quoted(path));
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("refused"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("API version " + std::to_string(version * 1000)), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("menu item"), std::string::npos) << run.output;
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "no deliverable of another version was built";
}

TEST(ArchicadSim, RefusesAFileThatIsNoModule) {
    RunResult run = RunSim("--addon /nonexistent/Quillane.so");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("cannot load"), std::string::npos) << run.output;
}

} // namespace
