#include "core/tick_schedule.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirutena::core {
namespace {

using std::chrono::milliseconds;

struct DelayCase
{
    int millisecond; // into the current second, when the delay is computed
    milliseconds delay;
};

class NextTickDelay : public ::testing::TestWithParam<DelayCase>
{
};

TEST_P(NextTickDelay, LandsJustAfterTheNextSecondWithoutHurrying)
{
    const DelayCase &c = GetParam();
    EXPECT_EQ(nextTickDelay(c.millisecond), c.delay);
}

INSTANTIATE_TEST_SUITE_P(AroundTheSecond, NextTickDelay,
    ::testing::Values(DelayCase { 0, milliseconds { 1005 } }, // on the boundary
        DelayCase { 1, milliseconds { 1004 } }, // just after it
        DelayCase { 4, milliseconds { 1001 } }, // just before the tick's phase
        DelayCase { 5, milliseconds { 1000 } }, // on the phase: the steady state
        DelayCase { 6, milliseconds { 999 } }, // a little late
        DelayCase { 505, milliseconds { 500 } }, // the latest that still waits 0.5 s
        DelayCase { 506, milliseconds { 1499 } }, // too close: skips to the next second
        DelayCase { 998, milliseconds { 1007 } },
        DelayCase { 999, milliseconds { 1006 } })); // just before the boundary

TEST(NextTickDelayEverywhere, StaysWithinHalfToOneAndAHalfSecondsAndKeepsThePhase)
{
    for (int millisecond = 0; millisecond < 1000; ++millisecond) {
        const milliseconds delay = nextTickDelay(millisecond);
        EXPECT_GE(delay, milliseconds { 500 }) << millisecond;
        EXPECT_LE(delay, milliseconds { 1500 }) << millisecond;
        EXPECT_EQ((millisecond + delay.count()) % 1000, tickPhase.count()) << millisecond;
    }
}

// A timer loop driven by nextTickDelay against a wall clock that the test can
// step, with the event loop delivering each tick a little late.
class SimulatedTimer
{
public:
    // Wall-clock milliseconds at the moment the tick handler reads the clock.
    std::int64_t fire(std::int64_t lateness)
    {
        elapsed_ += pending_.count() + lateness;
        const std::int64_t wall = elapsed_ + wallOffset_;
        pending_ = nextTickDelay(static_cast<int>(((wall % 1000) + 1000) % 1000));
        return wall;
    }
    void stepWallClock(std::int64_t by) { wallOffset_ += by; }

private:
    std::int64_t elapsed_ = 0; // monotonic
    std::int64_t wallOffset_ = 1'234'567; // wall clock = monotonic + offset
    milliseconds pending_ { 0 };
};

std::int64_t secondOf(std::int64_t wall)
{
    return wall >= 0 ? wall / 1000 : (wall - 999) / 1000;
}

TEST(NextTickDelaySchedule, LateDeliveriesNeitherSkipNorRepeatASecond)
{
    SimulatedTimer timer;
    timer.fire(0); // the first tick, at an arbitrary phase
    std::int64_t previous = secondOf(timer.fire(0));
    // Lateness up to the whole slack of the phase, in a pattern that never
    // lets the loop settle.
    const std::vector<std::int64_t> lateness { 0, 37, 3, 180, 1, 0, 420, 12, 494, 0 };
    for (std::size_t tick = 0; tick < 10'000; ++tick) {
        const std::int64_t second = secondOf(timer.fire(lateness[tick % lateness.size()]));
        ASSERT_EQ(second, previous + 1) << "tick " << tick;
        previous = second;
    }
}

TEST(NextTickDelaySchedule, AStepOfTheClockIsForgottenAfterOneTick)
{
    const std::int64_t steps[] = { -3'700, 3'600'123, -86'400'999, 250, -1, 999 };
    SimulatedTimer timer;
    timer.fire(0);
    for (const std::int64_t step : steps) {
        timer.stepWallClock(step);
        // The tick already scheduled lands wherever the step put it ...
        timer.fire(0);
        // ... and every tick after it lands on the phase again, one second apart.
        std::int64_t previous = timer.fire(0);
        EXPECT_EQ(((previous % 1000) + 1000) % 1000, tickPhase.count()) << step;
        for (int tick = 0; tick < 5; ++tick) {
            const std::int64_t wall = timer.fire(0);
            EXPECT_EQ(wall - previous, 1000) << step;
            previous = wall;
        }
    }
}

} // namespace
} // namespace mirutena::core
