// Its own executable: counting_new.h replaces the global operator new.
#include "window_test_support.h"

#include "counting_new.h"

#include <gtest/gtest.h>

namespace mirutena::testing {
namespace {

using namespace std::chrono_literals;

TEST(WindowSteadyTick, AllocatesNoHeapMemoryToTickOrPaint)
{
    ShownWindow f;
    const HWND window = f.window.handle();
    RECT client;
    GetClientRect(window, &client);

    // An hour and a bit: blinks, new minutes, six redraws; each tick is
    // painted as the window system would paint it.
    int painted = 0;
    const long before = allocations.load();
    for (int tick = 0; tick < 3700; ++tick) {
        f.clock.step(1s);
        f.window.Timer1_Timer();
        if (GetUpdateRect(window, nullptr, FALSE))
            ++painted;
        UpdateWindow(window);
    }
    EXPECT_EQ(allocations.load() - before, 0);
    // Two of every three ticks move the eyes; the quiet third paints nothing.
    EXPECT_GT(painted, 2400);
    EXPECT_LT(painted, 2600);
}

} // namespace
} // namespace mirutena::testing
