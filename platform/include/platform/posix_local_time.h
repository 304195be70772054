#pragma once

#include "platform/local_time.h"

#include <chrono>

namespace mirutena::platform {

// A reading of the system clock as local time in the zone that TZ or the
// zone file names at the call: what SystemClock::now makes of its reading.
LocalTime localTimeOf(std::chrono::system_clock::time_point reading);

} // namespace mirutena::platform
