// The simulated ARCHICAD program: loads an add-on deliverable as ARCHICAD
// does, uses its menu item and quits, printing what the user would see.
#include "SimAddOn.hpp"
#include "SimHost.hpp"
#include "SimOutput.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

const char* ProgramName() {
    static const std::string name = "archicad-sim-" + std::to_string(AC_VERSION);
    return name.c_str();
}

std::string DefaultAddOnPath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec)
        self = argv0;
    return (self.parent_path().parent_path() / "lib" /
            ("Quillane_" + std::to_string(AC_VERSION) + "_x64_eng.so"))
        .string();
}

void Usage() {
    std::fprintf(stderr, "usage: %s [--addon FILE] [--root DIR]\n", ProgramName());
}

int Run(const std::string& addOnPath) {
    std::string error;
    if (!Sim::LoadAddOn(addOnPath, error)) {
        std::fprintf(stderr, "%s: refused %s: %s\n", ProgramName(), addOnPath.c_str(), error.c_str());
        return 2;
    }
    if (!Sim::StartAddOn(error)) {
        std::fprintf(stderr, "%s: %s: %s\n", ProgramName(), addOnPath.c_str(), error.c_str());
        return 3;
    }
    const Sim::AddOn& addOn = Sim::GetAddOn();
    std::fprintf(stderr, "%s: loaded %s (%s)\n", ProgramName(), addOn.envir.addOnInfo.name.ToCStr(CC_UTF8).Get(),
                 addOn.envir.addOnInfo.description.ToCStr(CC_UTF8).Get());
    int status = 0;
    if (!addOn.menus.empty()) {
        const Sim::MenuRegistration menu = addOn.menus.front();
        const char* item = addOn.ResourceString(menu.menuResID, 2);
        std::fprintf(stderr, "%s: menu item %s\n", ProgramName(), item ? item : "?");
        GSErrCode err = Sim::UseMenuItem(menu.menuResID, 1);
        if (err != NoError) {
            std::fprintf(stderr, "%s: the menu item failed with %d\n", ProgramName(), static_cast<int>(err));
            status = 4;
        }
    }
    Sim::QuitArchicad();
    std::fprintf(stderr, "%s: quit\n", ProgramName());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::string addOnPath = DefaultAddOnPath(argv[0]);
    std::string root;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--addon") == 0 && i + 1 < argc) {
            addOnPath = argv[++i];
        } else if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
            root = argv[++i];
        } else {
            Usage();
            return 64;
        }
    }
    Sim::Host::Reset(root);
    Sim::GetOutput().echo = true;
    int status = Run(addOnPath);
    Sim::Host::Shutdown();
    return status;
}
