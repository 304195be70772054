#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace mirutena::platform {
namespace {

TEST(SystemClock, FollowsAChangeOfTimeZoneFromTheNextReading)
{
    SystemClock clock;
    ::setenv("TZ", "UTC", 1);
    const LocalTime utc = clock.now();
    ::setenv("TZ", "JST-9", 1);
    const LocalTime tokyo = clock.now();
    ::setenv("TZ", "UTC", 1);

    // Nine hours ahead, unless a reading straddled a minute.
    const int utcMinutes = utc.hour * 60 + utc.minute;
    const int tokyoMinutes = tokyo.hour * 60 + tokyo.minute;
    const int difference = (tokyoMinutes - utcMinutes + 24 * 60) % (24 * 60);
    EXPECT_NEAR(difference, 9 * 60, 1);
    EXPECT_GE(tokyo.weekday, 1);
    EXPECT_LE(tokyo.weekday, 7);
    EXPECT_GE(tokyo.millisecond, 0);
    EXPECT_LE(tokyo.millisecond, 999);
}

} // namespace
} // namespace mirutena::platform
