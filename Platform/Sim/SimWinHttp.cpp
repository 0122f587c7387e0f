/*
 * Gives access to the Internet settings held by the host.
 */
#include "SimWinHttp.hpp"

namespace Sim {

InternetSettings::~InternetSettings() = default;

InternetSettings& GetInternetSettings() {
    return Host::Get().Piece<InternetSettings>();
}

} // namespace Sim
