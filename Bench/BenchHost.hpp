// A fresh simulated ARCHICAD with the add-on's code attached in-process, for benchmarks.
#ifndef BENCHHOST_HPP
#define BENCHHOST_HPP

#include "Support/LinkedAddOn.hpp"
#include "ACAPinc.h"
#include "SimAddOn.hpp"
#include "SimHost.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace BenchSupport {

// Resets the host first, then asks it for the folder. The add-on is started only if attaching
// succeeded, and either failure leaves its message in error. The process then ends with code 1,
// since no benchmark could run without the add-on.
inline void StartHost() {
    Sim::Host::Reset();
    const Sim::ModuleEntries entries = TestSupport::LinkedAddOnEntries();
    std::string error;
    std::string folder = Sim::Host::Get().MachinePath("Add-Ons/Quillane");
    if (!Sim::AttachAddOn(entries, folder + "/Quillane_" + std::to_string(AC_VERSION) + "_x64_eng.so",
                          error) ||
        !Sim::StartAddOn(error)) {
        std::fprintf(stderr, "cannot start the add-on: %s\n", error.c_str());
        std::exit(1);
    }
}

} // namespace BenchSupport

#endif
