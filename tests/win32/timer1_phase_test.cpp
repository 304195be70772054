// The real Timer1 on the real clock: every tick comes just after the wall
// clock's second turns, so the minute on screen turns with the real one.
#include "replay_random.h"
#include "win32/form1_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace mirutena::testing {
namespace {

// The system clock, noting each whole reading: the gadget reads it once at
// start-up and once at the beginning of each tick.
class RecordingClock final : public platform::Clock
{
public:
    platform::LocalTime now() override
    {
        const platform::LocalTime reading = clock_.now();
        readings.push_back(reading);
        return reading;
    }
    int millisecond() override { return clock_.millisecond(); }

    std::vector<platform::LocalTime> readings;

private:
    platform::SystemClock clock_;
};

TEST(Timer1Phase, FiveTicksEachJustAfterASecondTurns)
{
    RecordingClock clock;
    ReplayRandom random({ 0.5 });
    win32::Form1Window window(clock, random);
    window.show(SW_SHOWNOACTIVATE);
    clock.readings.reserve(16);

    const DWORD deadline = GetTickCount() + 8000;
    while (clock.readings.size() < 6 && GetTickCount() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    ASSERT_GE(clock.readings.size(), 6u);
    for (std::size_t i = 1; i < clock.readings.size(); ++i) {
        const platform::LocalTime &tick = clock.readings[i];
        EXPECT_LT(tick.millisecond, 50)
            << "tick " << i << " came " << tick.millisecond << " ms into its second";
        if (i > 1) {
            EXPECT_EQ(tick.second, (clock.readings[i - 1].second + 1) % 60)
                << "tick " << i << " is not one second after the one before";
        }
    }
}

} // namespace
} // namespace mirutena::testing
