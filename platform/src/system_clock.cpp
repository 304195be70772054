#include "platform/local_time.h"

#include <chrono>
#include <ctime>

namespace mirutena::platform {

LocalTime SystemClock::now()
{
    using namespace std::chrono;
    const auto reading = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(reading);
    const auto sinceEpoch = reading.time_since_epoch();
    auto millis = duration_cast<milliseconds>(sinceEpoch - duration_cast<seconds>(sinceEpoch));
    if (millis.count() < 0) // readings before 1970 round toward zero
        millis += seconds{1};

    // tzset() makes localtime_r notice a changed TZ or zone file.
    ::tzset();
    std::tm parts{};
    ::localtime_r(&whole, &parts);
    return LocalTime{
        .hour = parts.tm_hour,
        .minute = parts.tm_min,
        .second = parts.tm_sec,
        .millisecond = static_cast<int>(millis.count()),
        .month = parts.tm_mon + 1,
        .day = parts.tm_mday,
        .weekday = parts.tm_wday + 1,
    };
}

} // namespace mirutena::platform
