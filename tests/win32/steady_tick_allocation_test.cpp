// Its own executable: counting_new.h replaces the global operator new.
#include "window_test_support.h"

#include "counting_new.h"
#include "msaa_support.h"

#include <gtest/gtest.h>

namespace mirutena::testing {
namespace {

using namespace std::chrono_literals;

// An hour and a bit: blinks, new minutes, six redraws; each tick is
// painted as the window system would paint it. Every redraw picks the
// shown portrait again: a portrait newly picked is decoded, and its bitmap
// made, at its first showing.
void expectNoAllocationOverAnHour(ShownWindow &f)
{
    f.random = ReplayRandom({ 0.1, 0.5, 0.9, 0.3, 0.7, 0.2, 0.5 });
    const HWND window = f.window.handle();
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

TEST(WindowSteadyTick, AllocatesNoHeapMemoryToTickOrPaint)
{
    ShownWindow f;
    expectNoAllocationOverAnHour(f);
}

// With a screen reader holding the window's object, the names told on
// each new minute and redraw take no memory either.
TEST(WindowSteadyTick, AllocatesNoHeapMemoryToTellAReaderTheChanges)
{
    ComApartment com;
    ShownWindow f;
    IAccessible *object = nullptr;
    ASSERT_EQ(clientObject(f.window.handle(), &object), S_OK);
    expectNoAllocationOverAnHour(f);
    object->Release();
}

} // namespace
} // namespace mirutena::testing
