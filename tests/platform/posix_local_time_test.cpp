// The real clock's conversion at fixed readings in a fixed zone: the date
// parts that the gadget shows, across a new year and a leap day.
#include "platform/posix_local_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>

namespace mirutena::platform {
namespace {

using namespace std::chrono;

// The readings are given as Tokyo wall-clock times, nine hours ahead of UTC
// all year; the test's own arithmetic never goes through the C library.
class InTokyo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char *zone = std::getenv("TZ"))
            saved_ = zone;
        ::setenv("TZ", "JST-9", 1);
    }
    void TearDown() override { ::setenv("TZ", saved_.c_str(), 1); }

    static WallClockReading tokyo(
        year_month_day date, hours h, minutes m, seconds s, milliseconds ms = {})
    {
        const sys_seconds utc = sys_days { date } + h + m + s - hours { 9 };
        return { utc.time_since_epoch().count(), static_cast<int>(ms.count()) };
    }

private:
    std::string saved_ = "UTC";
};

struct DateCase
{
    year_month_day date;
    int weekday; // 1..7, Sunday = 1
};

TEST_F(InTokyo, AWeekAcrossTheNewYearHasEachDaysMonthDayAndWeekday)
{
    const DateCase week[] = {
        { 2024y / December / 29, 1 },
        { 2024y / December / 30, 2 },
        { 2024y / December / 31, 3 },
        { 2025y / January / 1, 4 },
        { 2025y / January / 2, 5 },
        { 2025y / January / 3, 6 },
        { 2025y / January / 4, 7 },
    };
    for (const DateCase &c : week) {
        const auto month = static_cast<int>(static_cast<unsigned>(c.date.month()));
        const auto day = static_cast<int>(static_cast<unsigned>(c.date.day()));
        for (const hours hour : { 0h, 12h, 23h }) {
            const LocalTime reading = localTimeOf(tokyo(c.date, hour, 30min, 0s));
            EXPECT_EQ(reading.month, month) << month << "/" << day << " " << hour.count() << "h";
            EXPECT_EQ(reading.day, day) << month << "/" << day << " " << hour.count() << "h";
            EXPECT_EQ(reading.weekday, c.weekday)
                << month << "/" << day << " " << hour.count() << "h";
            EXPECT_EQ(reading.hour, hour.count());
        }
    }
}

struct MomentCase
{
    const char *what;
    WallClockReading reading;
    LocalTime reads;
};

TEST_F(InTokyo, TheTurnOfTheYearTheLeapDayAndMomentsBefore1970AndAfter2262)
{
    const MomentCase moments[] = {
        { "the last moment of 2024", tokyo(2024y / December / 31, 23h, 59min, 59s, 999ms),
            { .hour = 23,
                .minute = 59,
                .second = 59,
                .millisecond = 999,
                .month = 12,
                .day = 31,
                .weekday = 3 } },
        { "the first second of 2025", tokyo(2025y / January / 1, 0h, 0min, 0s),
            { .hour = 0,
                .minute = 0,
                .second = 0,
                .millisecond = 0,
                .month = 1,
                .day = 1,
                .weekday = 4 } },
        { "the leap day", tokyo(2024y / February / 29, 9h, 5min, 30s, 250ms),
            { .hour = 9,
                .minute = 5,
                .second = 30,
                .millisecond = 250,
                .month = 2,
                .day = 29,
                .weekday = 5 } },
        { "the day after it", tokyo(2024y / March / 1, 0h, 0min, 0s),
            { .hour = 0,
                .minute = 0,
                .second = 0,
                .millisecond = 0,
                .month = 3,
                .day = 1,
                .weekday = 6 } },
        // Before 1970 a reading counts back from the epoch: its second is the
        // one it falls in, not the next.
        { "the last moment of 1969", tokyo(1969y / December / 31, 23h, 59min, 59s, 750ms),
            { .hour = 23,
                .minute = 59,
                .second = 59,
                .millisecond = 750,
                .month = 12,
                .day = 31,
                .weekday = 4 } },
        // Past the nanoseconds that 64 bits can count from 1970.
        { "the first day of 2300", tokyo(2300y / January / 1, 21h, 0min, 0s),
            { .hour = 21,
                .minute = 0,
                .second = 0,
                .millisecond = 0,
                .month = 1,
                .day = 1,
                .weekday = 2 } },
    };
    for (const MomentCase &c : moments) {
        const LocalTime reading = localTimeOf(c.reading);
        const LocalTime &wanted = c.reads;
        EXPECT_EQ(reading.month, wanted.month) << c.what;
        EXPECT_EQ(reading.day, wanted.day) << c.what;
        EXPECT_EQ(reading.weekday, wanted.weekday) << c.what;
        EXPECT_EQ(reading.hour, wanted.hour) << c.what;
        EXPECT_EQ(reading.minute, wanted.minute) << c.what;
        EXPECT_EQ(reading.second, wanted.second) << c.what;
        EXPECT_EQ(reading.millisecond, wanted.millisecond) << c.what;
    }
}

// Run once more with the system clock set to 2300 (platform.system_clock_in_2300).
TEST_F(InTokyo, SystemClockReadsTheSameConversion)
{
    SystemClock clock;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const LocalTime before = localTimeOf({ std::time(nullptr) });
        const LocalTime reading = clock.now();
        const LocalTime after = localTimeOf({ std::time(nullptr) });
        // Retried should the readings straddle a minute.
        if (before.minute != after.minute)
            continue;
        EXPECT_EQ(reading.month, before.month);
        EXPECT_EQ(reading.day, before.day);
        EXPECT_EQ(reading.weekday, before.weekday);
        EXPECT_EQ(reading.hour, before.hour);
        EXPECT_EQ(reading.minute, before.minute);
        return;
    }
    FAIL() << "three readings in a row straddled a minute";
}

} // namespace
} // namespace mirutena::platform
