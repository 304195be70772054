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

} // namespace
} // namespace uitest
