// ARCHICAD's own main window, as the environment query gives it.
#include "SimDesktop.hpp"
#include "SimSelectors.hpp"

#include "ACAPinc.h"

namespace Sim {

namespace {

struct MainWindow : Piece {
    HWND handle = nullptr;
};

GSErrCode GetMainWindow(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    MainWindow& main = Host::Get().Piece<MainWindow>();
    // The window is made on the first request and again when the desktop no longer finds the
    // stored handle, so callers share one window while it exists and don't get the handle of a
    // closed one.
    if (main.handle == nullptr || GetDesktop().Find(main.handle) == nullptr)
        main.handle = GetDesktop().CreateWindow(Desktop::ArchicadProcessId, nullptr, "ARCHICAD");
    *static_cast<HWND*>(par1) = main.handle;
    return NoError;
}

const SelectorRegistration kSelectors[] = {
    {APIEnv_GetMainWindowID, GetMainWindow},
};

} // namespace

} // namespace Sim
