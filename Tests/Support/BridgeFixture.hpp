// A simulated ARCHICAD with the add-on started, its palette shown and the
// browser-host stand-in installed: the road of a request, end to end.
#ifndef BRIDGEFIXTURE_HPP
#define BRIDGEFIXTURE_HPP

#include "HostFixture.hpp"

#include "SimBrowserHost.hpp"
#include "SimDesktop.hpp"
#include "SimDialogs.hpp"

#include <string>
#include <vector>

namespace TestSupport {

enum class AddOnMode { InProcess, Module };

class BridgeFixture : public HostFixture {
protected:
    // The add-on started, the browser host installed, config.ini written when given.
    void Start(AddOnMode mode = AddOnMode::InProcess, const std::string& configIni = {});
    void UseMenu();
    Sim::PanelRecord* Palette();
    HWND PaletteWindow();
    // Presses the palette button and lets the started programs run.
    void Click();
    // Start, menu and click: the browser host has announced its window.
    void Connect(AddOnMode mode = AddOnMode::InProcess, const std::string& configIni = "VerboseMode\n");

    Sim::BrowserHost& Browser() { return Sim::GetBrowserHost(); }
    // Texts of the replies that a request in an envelope got.
    std::vector<std::string> Request(const std::string& id, const std::string& request);
    std::vector<std::string> Payload(const std::string& bytes, bool withNul = true);
    // The reply's response text, read back with a JSON reader.
    static std::string ResponseOf(const std::string& reply);
    static std::string IdOf(const std::string& reply);

    void WriteBesideModule(const std::string& name, const std::string& content);
    // Report lines written since the last call.
    std::vector<std::string> TakeReports();

    size_t reportsTaken = 0;
};

} // namespace TestSupport

#endif
