// The simulated machine's clock; tests can stop it at a chosen time.
#ifndef SIMCLOCK_HPP
#define SIMCLOCK_HPP

#include "SimHost.hpp"
#include "GSTime.hpp"

#include <optional>

namespace Sim {

class Clock : public Piece {
public:
    // Seconds since the epoch that TIGetTime answers instead of the real time.
    std::optional<GSTime> fixedTime;
    // Ticks that TIGetTicks answers instead of the real counter.
    std::optional<UInt64> fixedTicks;
};

Clock& GetClock();

} // namespace Sim

#endif
