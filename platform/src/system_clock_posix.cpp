#include "platform/local_time.h"
#include "platform/posix_local_time.h"
#include "platform/zone_watch.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace mirutena::platform {

namespace {

WallClockReading readWallClock()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return { .second = now.tv_sec, .millisecond = static_cast<int>(now.tv_nsec / 1'000'000) };
}

// As localTimeOf, told whether TZ is set now: one look at the environment
// serves a whole reading.
LocalTime localTimeIn(WallClockReading reading, bool zoneFromTz)
{
    // localtime_r reads the zone rules once; tzset() re-reads them. While TZ
    // is set that costs a string compare. The zone file, which tzset() would
    // stat at every call, is left to ZoneWatch. The rules are the process's,
    // so whether they came from TZ is too.
    static bool zoneWasFromTz = false;
    if (zoneFromTz || zoneWasFromTz)
        ::tzset();
    zoneWasFromTz = zoneFromTz;
    std::tm parts {};
    ::localtime_r(&reading.second, &parts);
    return LocalTime {
        .hour = parts.tm_hour,
        .minute = parts.tm_min,
        .second = parts.tm_sec,
        .millisecond = reading.millisecond, // no zone offset has a fraction of a second
        .month = parts.tm_mon + 1,
        .day = parts.tm_mday,
        .weekday = parts.tm_wday + 1,
    };
}

} // namespace

LocalTime localTimeOf(WallClockReading reading)
{
    return localTimeIn(reading, std::getenv("TZ") != nullptr);
}

LocalTime SystemClock::now()
{
    const WallClockReading reading = readWallClock();
    // The zone rules are the process's, and so is their watch: made at the
    // first reading that takes them from the zone file, and looked at, without
    // waiting, at each one after.
    const bool zoneFromTz = std::getenv("TZ") != nullptr;
    if (!zoneFromTz) {
        static ZoneWatch zone;
        zone.refresh(std::chrono::sys_seconds { std::chrono::seconds { reading.second } });
    }
    return localTimeIn(reading, zoneFromTz);
}

int SystemClock::millisecond()
{
    return readWallClock().millisecond;
}

} // namespace mirutena::platform
