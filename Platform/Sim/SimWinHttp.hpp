// The simulated machine's Internet settings that WinHTTP reads.
#ifndef SIMWINHTTP_HPP
#define SIMWINHTTP_HPP

#include "SimHost.hpp"

#include <optional>
#include <string>

namespace Sim {

class InternetSettings : public Piece {
public:
    ~InternetSettings() override;

    // The current user's proxy setting; an absent text is handed out as nullptr.
    bool autoDetect = false;
    std::optional<std::wstring> autoConfigUrl;
    std::optional<std::wstring> proxy;
    std::optional<std::wstring> proxyBypass;

    // Global memory handed out and not yet freed.
    long long outstandingGlobals = 0;
};

InternetSettings& GetInternetSettings();

} // namespace Sim

#endif
