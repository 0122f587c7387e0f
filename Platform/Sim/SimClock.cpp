/*
 * Answers the host's time and tick queries from the real clocks, unless the shared Clock piece
 * holds a fixed value. The fixed time and the fixed ticks are independent, and each is looked up
 * again at every call, so setting or clearing one takes effect at once.
 */
#include "SimClock.hpp"

#include <chrono>
#include <ctime>

namespace Sim {

Clock& GetClock() {
    return Host::Get().Piece<Clock>();
}

} // namespace Sim

GSTime TIGetTime() {
    if (Sim::GetClock().fixedTime)
        return *Sim::GetClock().fixedTime;
    return static_cast<GSTime>(std::time(nullptr));
}

GSErrCode TIGetTimeRecord(GSTime time, GSTimeRecord* record, Int32 mode) {
    if (record == nullptr)
        return ErrParam;
    std::time_t seconds = static_cast<std::time_t>(time);
    std::tm parts = {};
    bool converted = mode == TI_UniversalTime ? gmtime_r(&seconds, &parts) != nullptr
                                              : localtime_r(&seconds, &parts) != nullptr;
    if (!converted)
        return ErrParam;
    // std::tm counts years from 1900, months from 0 and weekdays from Sunday as 0, so tm_year 124,
    // tm_mon 0 and tm_wday 1 become 2024, 1 and 2.
    record->year = static_cast<UInt16>(parts.tm_year + 1900);
    record->month = static_cast<UInt16>(parts.tm_mon + 1);
    record->dayOfWeek = static_cast<UInt16>(parts.tm_wday + 1);
    record->day = static_cast<UInt16>(parts.tm_mday);
    record->hour = static_cast<UInt16>(parts.tm_hour);
    record->minute = static_cast<UInt16>(parts.tm_min);
    record->second = static_cast<UInt16>(parts.tm_sec);
    record->millisecond = 0;
    return NoError;
}

UInt64 TIGetTicks() {
    if (Sim::GetClock().fixedTicks)
        return *Sim::GetClock().fixedTicks;
    using namespace std::chrono;
    return static_cast<UInt64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

UInt64 TIGetTicksPerSec() {
    return 1000;
}
