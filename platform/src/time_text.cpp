#include "platform/local_time.h"

#include <charconv>

namespace mirutena::platform {

std::string timeText(const LocalTime &time)
{
    // At most "23:59:60": short enough for the string's inline buffer, so no
    // heap allocation at a tick. Written by hand: snprintf costs ten times as much.
    char buffer[16];
    char *end = std::to_chars(buffer, buffer + 2, time.hour % 100).ptr;
    for (const int part : { time.minute, time.second }) {
        *end++ = ':';
        *end++ = static_cast<char>('0' + part / 10 % 10);
        *end++ = static_cast<char>('0' + part % 10);
    }
    return std::string(buffer, end);
}

} // namespace mirutena::platform
