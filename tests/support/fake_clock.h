#pragma once

#include "platform/local_time.h"

#include <chrono>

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
        using namespace std::chrono;
        const sys_days date = std::chrono::year { year } / month / day;
        reading_ = date + hours { hour } + minutes { minute } + seconds { second };
    }
    void step(std::chrono::seconds by) { reading_ += by; }
    void setAdvancePerReading(std::chrono::seconds by) { advance_ = by; }
    int readings() const { return readings_; }

    // How far into its second the clock is when the timer is armed.
    void setMillisecond(int millisecond) { millisecond_ = millisecond; }

    int millisecond() override { return millisecond_; }

    platform::LocalTime now() override
    {
        using namespace std::chrono;
        const sys_days date = floor<days>(reading_);
        const year_month_day calendar { date };
        const hh_mm_ss clock { reading_ - date };
        reading_ += advance_;
        ++readings_;
        return { static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count()), 0,
            static_cast<int>(static_cast<unsigned>(calendar.month())),
            static_cast<int>(static_cast<unsigned>(calendar.day())),
            static_cast<int>(weekday { date }.c_encoding()) + 1 };
    }

private:
    std::chrono::sys_seconds reading_ {};
    std::chrono::seconds advance_ { 0 };
    int readings_ = 0;
    int millisecond_ = 0;
};

} // namespace mirutena::testing
