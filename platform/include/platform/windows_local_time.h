#pragma once

#include "platform/local_time.h"

struct _SYSTEMTIME; // <windows.h>, not pulled in here

namespace mirutena::platform {

// A reading of GetLocalTime as the gadget's local time. SystemClock on
// Windows is GetLocalTime through this; tests feed it readings of their own.
LocalTime localTimeOf(const _SYSTEMTIME &reading);

} // namespace mirutena::platform
