#pragma once

#include "platform/local_time.h"

#include <chrono>

namespace mirutena::platform {

// A reading of the system clock as local time: in the zone TZ names at the
// call, or else in the zone file's rules as last read (ZoneWatch re-reads
// them when the file changes). What SystemClock::now makes of its reading.
LocalTime localTimeOf(std::chrono::system_clock::time_point reading);

} // namespace mirutena::platform
