#include "platform/local_time.h"
#include "platform/windows_local_time.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace mirutena::platform {
namespace {

// A SYSTEMTIME as Windows' own calendar gives it for a moment some
// milliseconds after the one named, so that the weekday is Windows' and not ours.
SYSTEMTIME moment(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second,
    WORD millisecond, unsigned later)
{
    const SYSTEMTIME start { year, month, 0, day, hour, minute, second, millisecond };
    FILETIME file;
    EXPECT_TRUE(::SystemTimeToFileTime(&start, &file));
    ULARGE_INTEGER ticks { { file.dwLowDateTime, file.dwHighDateTime } };
    ticks.QuadPart += ULONGLONG { later } * 10'000; // 100 ns units
    file = { ticks.LowPart, ticks.HighPart };
    SYSTEMTIME shifted;
    EXPECT_TRUE(::FileTimeToSystemTime(&file, &shifted));
    return shifted;
}

int millisecondsOfDay(const LocalTime &t)
{
    return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

TEST(WindowsLocalTime, TakesEveryPartFromOneReadingAcrossMidnight)
{
    struct Case
    {
        const char *what;
        SYSTEMTIME reading;
        LocalTime expected;
    } cases[] = {
        { "last moment of 2024", moment(2024, 12, 31, 23, 59, 59, 999, 0),
            { 23, 59, 59, 999, 12, 31, 3 } },
        { "first moment of 2025", moment(2024, 12, 31, 23, 59, 59, 999, 1),
            { 0, 0, 0, 0, 1, 1, 4 } },
        { "leap day", moment(2024, 2, 28, 23, 59, 59, 500, 500), { 0, 0, 0, 0, 2, 29, 5 } },
        { "day after the leap day", moment(2024, 2, 29, 23, 59, 59, 0, 1000),
            { 0, 0, 0, 0, 3, 1, 6 } },
        { "Saturday into Sunday", moment(2025, 1, 4, 23, 59, 59, 750, 250),
            { 0, 0, 0, 0, 1, 5, 1 } },
        { "Sunday into Monday", moment(2025, 1, 5, 23, 59, 59, 750, 250), { 0, 0, 0, 0, 1, 6, 2 } },
        { "afternoon", moment(2025, 7, 19, 13, 5, 7, 42, 0), { 13, 5, 7, 42, 7, 19, 7 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const LocalTime t = localTimeOf(c.reading);
        EXPECT_EQ(t.hour, c.expected.hour);
        EXPECT_EQ(t.minute, c.expected.minute);
        EXPECT_EQ(t.second, c.expected.second);
        EXPECT_EQ(t.millisecond, c.expected.millisecond);
        EXPECT_EQ(t.month, c.expected.month);
        EXPECT_EQ(t.day, c.expected.day);
        EXPECT_EQ(t.weekday, c.expected.weekday);
    }
}

TEST(SystemClock, ReadsWhatGetLocalTimeReads)
{
    SystemClock clock;
    // Two GetLocalTime readings around the clock's; retried if they straddle midnight.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SYSTEMTIME before, after;
        ::GetLocalTime(&before);
        const LocalTime reading = clock.now();
        const int millisecond = clock.millisecond();
        ::GetLocalTime(&after);
        const LocalTime first = localTimeOf(before), last = localTimeOf(after);
        if (first.day != last.day)
            continue;

        EXPECT_EQ(reading.month, first.month);
        EXPECT_EQ(reading.day, first.day);
        EXPECT_EQ(reading.weekday, first.weekday);
        EXPECT_GE(millisecondsOfDay(reading), millisecondsOfDay(first));
        EXPECT_LE(millisecondsOfDay(reading), millisecondsOfDay(last));
        EXPECT_GE(millisecond, 0);
        EXPECT_LE(millisecond, 999);
        if (first.second == last.second) {
            EXPECT_GE(millisecond, first.millisecond);
            EXPECT_LE(millisecond, last.millisecond);
        }
        return;
    }
    FAIL() << "every reading straddled midnight";
}

} // namespace
} // namespace mirutena::platform
