#pragma once

#include "platform/local_time.h"

#include <chrono>
#include <ctime>

namespace mirutena::testing {

// A clock set to a calendar time that the test steps by hand. With
// advancePerReading it moves on by itself after every reading, which shows
// any code that reads the clock more than once for one result.
class FakeClock final : public platform::Clock
{
public:
    // Local calendar time, e.g. set(2024, 7, 18, 9, 59, 59).
    void set(int year, int month, int day, int hour, int minute, int second)
    {
        std::tm parts{};
        parts.tm_year = year - 1900;
        parts.tm_mon = month - 1;
        parts.tm_mday = day;
        parts.tm_hour = hour;
        parts.tm_min = minute;
        parts.tm_sec = second;
        seconds_ = ::timegm(&parts);
    }
    void step(std::chrono::seconds by) { seconds_ += by.count(); }
    void setAdvancePerReading(std::chrono::seconds by) { advance_ = by.count(); }
    int readings() const { return readings_; }

    int millisecond() override { return 0; }

    platform::LocalTime now() override
    {
        std::tm parts{};
        ::gmtime_r(&seconds_, &parts);
        seconds_ += advance_;
        ++readings_;
        return {parts.tm_hour, parts.tm_min, parts.tm_sec, 0, parts.tm_mon + 1, parts.tm_mday,
                parts.tm_wday + 1};
    }

private:
    std::time_t seconds_ = 0;
    std::time_t advance_ = 0;
    int readings_ = 0;
};

} // namespace mirutena::testing
