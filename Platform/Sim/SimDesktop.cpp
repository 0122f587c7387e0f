#include "SimDesktop.hpp"

namespace Sim {

Desktop& GetDesktop() { return Host::Get().Piece<Desktop>(); }

} // namespace Sim
