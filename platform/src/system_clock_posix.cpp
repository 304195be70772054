#include "platform/local_time.h"
#include "platform/posix_local_time.h"
#include "platform/zone_watch.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace mirutena::platform {

namespace {

// No zone offset has a fraction of a second, so this is local as well.
int millisecondOf(std::chrono::system_clock::time_point reading)
{
    using namespace std::chrono;
    const auto sinceEpoch = reading.time_since_epoch();
    auto millis = duration_cast<milliseconds>(sinceEpoch - duration_cast<seconds>(sinceEpoch));
    if (millis.count() < 0) // readings before 1970 round toward zero
        millis += seconds { 1 };
    return static_cast<int>(millis.count());
}

// As localTimeOf, told whether TZ is set now: one look at the environment
// serves a whole reading.
LocalTime localTimeIn(std::chrono::system_clock::time_point reading, bool zoneFromTz)
{
    // Floored, as the milliseconds are: to_time_t may round toward zero,
    // which before 1970 is the next second.
    const std::time_t whole
        = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(reading));

    // localtime_r reads the zone rules once; tzset() re-reads them. While TZ
    // is set that costs a string compare. The zone file, which tzset() would
    // stat at every call, is left to ZoneWatch. The rules are the process's,
    // so whether they came from TZ is too.
    static bool zoneWasFromTz = false;
    if (zoneFromTz || zoneWasFromTz)
        ::tzset();
    zoneWasFromTz = zoneFromTz;
    std::tm parts {};
    ::localtime_r(&whole, &parts);
    return LocalTime {
        .hour = parts.tm_hour,
        .minute = parts.tm_min,
        .second = parts.tm_sec,
        .millisecond = millisecondOf(reading),
        .month = parts.tm_mon + 1,
        .day = parts.tm_mday,
        .weekday = parts.tm_wday + 1,
    };
}

} // namespace

LocalTime localTimeOf(std::chrono::system_clock::time_point reading)
{
    return localTimeIn(reading, std::getenv("TZ") != nullptr);
}

LocalTime SystemClock::now()
{
    const auto reading = std::chrono::system_clock::now();
    // The zone rules are the process's, and so is their watch: made at the
    // first reading that takes them from the zone file, and looked at, without
    // waiting, at each one after.
    const bool zoneFromTz = std::getenv("TZ") != nullptr;
    if (!zoneFromTz) {
        static ZoneWatch zone;
        zone.refresh(reading);
    }
    return localTimeIn(reading, zoneFromTz);
}

int SystemClock::millisecond()
{
    return millisecondOf(std::chrono::system_clock::now());
}

} // namespace mirutena::platform
