// The real Timer1 on the real clock: every tick comes just after the wall
// clock's second turns, so the minute on screen turns with the real one.
#include "qt/form1_window.h"
#include "replay_random.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Notes when the timer fires, before the window's own tick runs (whose work,
// the first font loading among it, would otherwise count as lateness).
class FiringRecorder : public QObject
{
public:
    explicit FiringRecorder(mirutena::platform::Clock &clock)
        : clock_(clock)
    {
        started_.start();
    }

    std::vector<int> phases; // milliseconds into the wall clock's second
    std::vector<qint64> sinceStart;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            phases.push_back(clock_.millisecond());
            sinceStart.push_back(started_.elapsed());
        }
        return false;
    }

private:
    mirutena::platform::Clock &clock_;
    QElapsedTimer started_;
};

// The schedule itself, the delay for each phase, is the pure function's
// table test. Here the real timer on a possibly busy machine: a tick may be
// delayed now and then, but the schedule comes from the clock, so most ticks
// come just after their second turns and a late one does not make the next
// late. A plain 1000 ms timer drifts and keeps whatever phase it started at.
TEST(Timer1Phase, MostOfTenTicksComeWithin20MillisecondsAfterASecondTurns)
{
    mirutena::platform::SystemClock clock;
    mirutena::testing::ReplayRandom random({ 0.5 });
    FiringRecorder recorder(clock);
    mirutena::qt::Form1Window window(clock, random);
    auto *timer1 = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(timer1, nullptr);
    timer1->installEventFilter(&recorder);
    window.show();
    const auto &phases = recorder.phases;
    const auto &sinceStart = recorder.sinceStart;

    ASSERT_TRUE(QTest::qWaitFor([&] { return phases.size() >= 10; }, 15'000));
    // The first comes about one interval after start-up, not at once.
    EXPECT_GE(sinceStart.front(), 450);
    EXPECT_LE(sinceStart.front(), 2500);

    std::string late;
    std::vector<std::size_t> onTime;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        if (phases[i] < 20)
            onTime.push_back(i);
        else
            late += " tick " + std::to_string(i + 1) + " at " + std::to_string(phases[i]) + " ms;";
    }
    EXPECT_GE(onTime.size(), phases.size() - 3) << "late:" << late;

    // Between the first and the last tick on time, one second a tick: no
    // second skipped or taken twice, and no drift.
    ASSERT_GE(onTime.size(), 2u);
    const std::size_t i = onTime.front(), j = onTime.back();
    const qint64 drift = sinceStart[j] - sinceStart[i] - static_cast<qint64>(j - i) * 1000;
    EXPECT_LE(std::abs(drift), 40) << "ticks " << i + 1 << " to " << j + 1;
}

} // namespace
