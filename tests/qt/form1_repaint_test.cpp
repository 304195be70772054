#include "window_checks.h"

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>

#include <chrono>

namespace uitest {
namespace {

using enum ElementName;
using std::chrono::seconds;

// Collects the areas that the window repaints.
class PaintRecorder : public QObject
{
public:
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// The smallest rectangle within the area that holds every pixel in which the two differ.
QRect differingIn(const QImage &before, const QImage &after, const QRect &area)
{
    QRect changed;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    return changed;
}

class Form1Repaint : public WindowTest
{
protected:
    // Runs one tick a second later and returns what it repainted; notes
    // where the eyes changed on the screen.
    QRegion paintedByNextTick()
    {
        const QRect eyes
            = (QRegion(rectOf(table(), Image3, 0)) + rectOf(table(), Image4, 0)).boundingRect();
        const QImage before = onScreen(*window);
        clock.step(seconds { 1 });
        window->installEventFilter(&recorder);
        recorder.painted = QRegion();
        tick();
        window->removeEventFilter(&recorder);
        eyesChanged = differingIn(before, onScreen(*window), eyes);
        return recorder.painted;
    }

    PaintRecorder recorder;
    QRect eyesChanged;
};

TEST_F(Form1Repaint, AnOrdinaryTickRepaintsExactlyWhatChanged)
{
    open(2024, 7, 18, 9, 5, 57);
    holdTimer();
    const QRect eyes
        = (QRegion(rectOf(table(), Image3, 0)) + rectOf(table(), Image4, 0)).boundingRect();

    // 9:05:58, first tick: the eyes open, the labels appear. Of the eyes,
    // only where the two frames differ.
    const QRegion designLabels = QRegion(rectOf(table(), Label1)) + rectOf(table(), Label2);
    QRegion painted = paintedByNextTick();
    EXPECT_TRUE(eyes.contains(eyesChanged) && eyesChanged != eyes);
    EXPECT_EQ(
        painted, designLabels + eyesChanged + rectOf(table(), Label1) + rectOf(table(), Label2));

    // 9:05:59: the eyes stay open, the texts stay the same.
    painted = paintedByNextTick();
    EXPECT_EQ(painted, QRegion());

    // 9:06:00: the eyes close and the clock text changes.
    const QRect clockBefore = rectOf(table(), Label1);
    painted = paintedByNextTick();
    EXPECT_TRUE(eyes.contains(eyesChanged) && eyesChanged != eyes);
    EXPECT_EQ(painted, QRegion(eyesChanged) + clockBefore + rectOf(table(), Label1));

    // 9:06:01, 9:06:02: the eyes open again and stay open.
    painted = paintedByNextTick();
    EXPECT_EQ(painted, QRegion(eyesChanged));
    EXPECT_EQ(paintedByNextTick(), QRegion());
}

// Incremental repaints leave the window as a full paint of the same state
// would: no trace of a longer text or an older picture.
struct TurnCase
{
    const char *name;
    int year, month, day, hour, minute, second;
    const char *clockAfter;
    const char *dateAfter;
};

void PrintTo(const TurnCase &param, std::ostream *out)
{
    *out << param.name;
}

class Form1Turn : public WindowTest, public ::testing::WithParamInterface<TurnCase>
{
protected:
    // The redraw at the turn draws the same symbols and portrait again, so
    // that only the labels repaint.
    Form1Turn()
    {
        random = mirutena::testing::ReplayRandom({ 0.0, 0.25, 0.45, 0.65, 0.85, 0.1, 0.5 });
    }
};

TEST_P(Form1Turn, LeavesNoStalePixels)
{
    const TurnCase &turn = GetParam();
    open(turn.year, turn.month, turn.day, turn.hour, turn.minute, turn.second);
    holdTimer();
    tick();
    const QImage before = onScreen(*window);
    clock.step(seconds { 1 });
    tick();

    ASSERT_EQ(table().at({ Label1, 0 }).text, turn.clockAfter);
    ASSERT_EQ(table().at({ Label2, 0 }).text, turn.dateAfter);
    const QImage after = onScreen(*window);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, freshlyPainted(*window));
}

INSTANTIATE_TEST_SUITE_P(Turns, Form1Turn,
    ::testing::Values(
        TurnCase { "ClockGrowsAtTen", 2024, 7, 18, 9, 59, 59, "10:00", "7月18日（木）" },
        TurnCase { "ClockShrinksAndDateShortensAtNewYear", 2024, 12, 31, 23, 59, 59, "0:00",
            "1月1日（水）" },
        TurnCase { "DateGrows", 2024, 10, 9, 23, 59, 59, "0:00", "10月10日（木）" }),
    [](const auto &instance) { return std::string(instance.param.name); });

} // namespace
} // namespace uitest
