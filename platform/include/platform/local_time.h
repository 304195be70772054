#pragma once

#include <string>

namespace mirutena::platform {

// One reading of the local wall clock. Every text the gadget shows for one
// tick is derived from a single reading, so that no two parts of it can
// straddle a second, a minute or a day.
struct LocalTime
{
    int hour = 0; // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..60 (60 only on a leap second)
    int millisecond = 0; // 0..999
    int month = 1; // 1..12
    int day = 1; // 1..31
    int weekday = 1; // 1..7, Sunday = 1
};

// The source of readings; tests replace it with a clock they set and step.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual LocalTime now() = 0;
    // Only how far the current second has run, 0..999: cheaper than a whole
    // reading, for scheduling the next tick.
    virtual int millisecond() = 0;
};

// The system's local time. A change of TZ (on Windows, of the time zone
// setting) takes effect from the next reading on; on Linux so does a change
// of the zone file, which a ZoneWatch looks for at each reading.
class SystemClock final : public Clock
{
public:
    LocalTime now() override;
    int millisecond() override;
};

// 24-hour H:MM:SS or HH:MM:SS, hours without a leading zero.
std::string timeText(const LocalTime &time);

} // namespace mirutena::platform
