// The platform's clock: seconds since the epoch, their calendar record, and
// a tick counter for finer intervals.
#ifndef GSTIME_HPP
#define GSTIME_HPP

#include "GSRoot.hpp"

using GSTime = Int64;

struct GSTimeRecord {
    UInt16 year;
    UInt16 month;
    UInt16 dayOfWeek;
    UInt16 day;
    UInt16 hour;
    UInt16 minute;
    UInt16 second;
    UInt16 millisecond;
};

// Mode of TIGetTimeRecord: universal (1) or local (any other) calendar time.
constexpr Int32 TI_UniversalTime = 1;

GSTime TIGetTime();
GSErrCode TIGetTimeRecord(GSTime time, GSTimeRecord* record, Int32 mode);
UInt64 TIGetTicks();
UInt64 TIGetTicksPerSec();

#endif
