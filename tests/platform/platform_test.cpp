#include "platform/local_time.h"
#include "platform/random_source.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace mirutena::platform {
namespace {

TEST(TimeText, HasNoLeadingZeroInTheHours)
{
    struct Case
    {
        int hour, minute, second;
        const char *text;
    } cases[] = { { 0, 0, 0, "0:00:00" }, { 9, 5, 3, "9:05:03" }, { 10, 0, 0, "10:00:00" },
        { 23, 59, 59, "23:59:59" } };
    for (const Case &c : cases) {
        LocalTime time;
        time.hour = c.hour;
        time.minute = c.minute;
        time.second = c.second;
        EXPECT_EQ(timeText(time), c.text);
    }
}

TEST(UnitInterval, StaysBelowOne)
{
    EXPECT_EQ(unitInterval(0), 0.0);
    const double top = unitInterval(std::numeric_limits<std::uint64_t>::max());
    EXPECT_LT(top, 1.0);
    // The largest value still indexes the last element of five or six.
    EXPECT_EQ(static_cast<int>(top * 5), 4);
    EXPECT_EQ(static_cast<int>(top * 6) + 1, 6);
}

TEST(SystemRandom, TwoSeedingsGiveDifferentSequences)
{
    SystemRandom first, second;
    first.seed();
    second.seed();
    std::set<double> seen;
    for (int i = 0; i < 8; ++i) {
        const double a = first.next(), b = second.next();
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 1.0);
        seen.insert(a);
        seen.insert(b);
    }
    EXPECT_EQ(seen.size(), 16u);
}

} // namespace
} // namespace mirutena::platform
