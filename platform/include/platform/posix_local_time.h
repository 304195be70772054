#pragma once

#include "platform/local_time.h"

#include <ctime>

namespace mirutena::platform {

// A reading of the wall clock in whole seconds, as time_t counts them, and
// the milliseconds into that second: it holds any time the C library
// converts, where nanoseconds in 64 bits (std::chrono::system_clock) run
// out in 2262. Before 1970 the seconds are negative and the milliseconds
// still count forward, as clock_gettime gives them.
struct WallClockReading
{
    std::time_t second = 0;
    int millisecond = 0; // 0..999
};

// A reading as local time: in the zone TZ names at the call, or else in the
// zone file's rules as last read (ZoneWatch re-reads them when the file
// changes). What SystemClock::now makes of its reading.
LocalTime localTimeOf(WallClockReading reading);

} // namespace mirutena::platform
