// The add-on's entry points as linked into a test, benchmark or fuzz program,
// for the simulated host to bind as if it had loaded the module.
#ifndef LINKEDADDON_HPP
#define LINKEDADDON_HPP

#include "SimAddOn.hpp"

#include "ACAPinc.h"

namespace TestSupport {

inline Sim::ModuleEntries LinkedAddOnEntries() {
    Sim::ModuleEntries entries;
    entries.getExportedFuncAddrs = GetExportedFuncAddrs;
    entries.setImportedFuncAddrs = SetImportedFuncAddrs;
    entries.checkEnvironment = CheckEnvironment;
    entries.registerInterface = RegisterInterface;
    entries.initialize = Initialize;
    entries.freeData = FreeData;
    return entries;
}

} // namespace TestSupport

#endif
