// The cost of the controller's tick on its element table, without a window.

#include "core/form1.h"
#include "form1_fixture.h"
#include "platform/local_time.h"
#include "platform/random_source.h"
#include "steady_seconds.h"

#include <benchmark/benchmark.h>

namespace mirutena {
namespace {

using namespace std::chrono_literals;

// An ordinary second: the blink moves and the clock text changes once a
// minute. The clock runs through nine minutes and is set back, so the
// ten-minute digit never changes.
void BM_Timer1_Timer_Steady(benchmark::State &state)
{
    testing::Form1Fixture f;
    f.clock.set(2024, 7, 18, 9, 1, 0);
    f.form.Form_Load();
    bench::SteadySeconds seconds;
    for (auto _ : state) {
        seconds.step(f.clock);
        f.form.Timer1_Timer();
        f.form.elements().clearDamage();
    }
}
BENCHMARK(BM_Timer1_Timer_Steady);

// A tick that sees a new ten-minute digit and redraws forecast and portrait,
// with the real random source.
void BM_Timer1_Timer_Redraw(benchmark::State &state)
{
    testing::FakePictures pictures;
    testing::FakeClock clock;
    platform::SystemRandom random;
    testing::WindowSystemSpy windowSystem;
    core::Form1 form([&](core::ElementId id) { return pictures.design(id); }, testing::fakeMeasure,
        clock, random, windowSystem);
    clock.set(2024, 7, 18, 9, 19, 59);
    form.Form_Load();
    bool forward = true;
    for (auto _ : state) {
        // 9:19:59 and 9:20:00 in turn: the digit differs at every tick.
        clock.step(forward ? 1s : -1s);
        forward = !forward;
        form.Timer1_Timer();
        form.elements().clearDamage();
    }
}
BENCHMARK(BM_Timer1_Timer_Redraw);

// One reading of the real local clock and its time text, as a tick makes.
void BM_SystemClockReading(benchmark::State &state)
{
    platform::SystemClock clock;
    for (auto _ : state) {
        const platform::LocalTime now = clock.now();
        benchmark::DoNotOptimize(platform::timeText(now));
    }
}
BENCHMARK(BM_SystemClockReading);

} // namespace
} // namespace mirutena
