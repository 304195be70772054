// The real Timer1 on the real clock: every tick comes just after the wall
// clock's second turns, so the minute on screen turns with the real one.
#include "replay_random.h"
#include "ui/form1.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

// Notes when the timer fires, before the window's own tick runs (whose work,
// the first font loading among it, would otherwise count as lateness).
class FiringRecorder : public QObject
{
public:
    explicit FiringRecorder(mirutena::platform::Clock &clock) : clock_(clock) { started_.start(); }

    std::vector<int> phases;       // milliseconds into the wall clock's second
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

TEST(Timer1Phase, TenTicksEachWithin20MillisecondsAfterASecondTurns)
{
    mirutena::platform::SystemClock clock;
    mirutena::testing::ReplayRandom random({0.5});
    FiringRecorder recorder(clock);
    mirutena::ui::Form1 window(clock, random);
    auto *timer1 = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(timer1, nullptr);
    timer1->installEventFilter(&recorder);
    window.show();
    const auto &phases = recorder.phases;
    const auto &sinceStart = recorder.sinceStart;

    ASSERT_TRUE(QTest::qWaitFor([&] { return phases.size() >= 10; }, 13'000));
    // The first comes about one interval after start-up.
    EXPECT_GE(sinceStart.front(), 450);
    EXPECT_LE(sinceStart.front(), 1550);
    for (std::size_t i = 0; i < phases.size(); ++i)
        EXPECT_LT(phases[i], 20) << "tick " << i + 1 << " came " << phases[i] << " ms into its second";
}

} // namespace
