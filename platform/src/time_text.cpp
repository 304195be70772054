#include "platform/local_time.h"

#include <cstdio>

namespace mirutena::platform {

std::string timeText(const LocalTime &time)
{
    // At most "23:59:60": short enough for the string's inline buffer, so no
    // heap allocation at a tick.
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", time.hour % 100,
                                     time.minute % 100, time.second % 100);
    return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace mirutena::platform
