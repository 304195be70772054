#pragma once

#include "core/elements.h"
#include "fake_clock.h"
#include "qt/form1_window.h"
#include "replay_random.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// Readable failure messages for the Qt values the tests compare.
inline void PrintTo(const QRect &rect, std::ostream *out)
{
    *out << rect.width() << "x" << rect.height() << "+" << rect.x() << "+" << rect.y();
}
inline void PrintTo(const QRegion &region, std::ostream *out)
{
    *out << "{";
    for (const QRect &rect : region) {
        *out << " ";
        PrintTo(rect, out);
    }
    *out << " }";
}

namespace uitest {

using mirutena::core::ElementName;
using mirutena::core::ElementTable;

QRect rectOf(const ElementTable &table, ElementName name, int index = 0);

// The family the gadget's face rule picks on this machine, as Qt names it.
QString gadgetFamily();

// What the image elements alone show at a client pixel: the topmost opaque
// picture pixel there, found from the top of the stack down.
QRgb imagesPixel(const ElementTable &table, int x, int y);

// Where, within the area, an image of the window (scale device pixels to
// a client pixel) differs from what the image elements alone show.
struct Difference
{
    int count = 0;
    QRect box; // in client pixels
};
Difference differenceFromImages(
    const QImage &shot, const ElementTable &table, const QRect &area, int scale = 1);

// Whether an RGB colour occurs within the client-pixel area of the image.
bool hasColour(const QImage &shot, const QRect &area, QRgb colour, int scale = 1);

// The window as its backing store holds it now, after whatever repaints
// have run. QWidget::grab would paint it afresh and hide a stale pixel.
QImage onScreen(QWidget &window);
// A fresh paint of the whole window.
QImage freshlyPainted(QWidget &window);

// Runs the event loop until the posted repaints are done.
void settle();

// Ends the test program, naming the test, should one test run longer than
// the limit: from the test's first line on, whatever it waits in, so that a
// hang is reported at once and not by CTest's timeout.
class HangGuard final : public ::testing::EmptyTestEventListener
{
public:
    explicit HangGuard(std::chrono::seconds limit);
    ~HangGuard() override;

    void OnTestStart(const ::testing::TestInfo &test) override;
    void OnTestEnd(const ::testing::TestInfo &test) override;

private:
    void watch();

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string running_; // empty between tests
    std::chrono::steady_clock::time_point deadline_;
    bool done_ = false;
    std::thread watcher_;
};

// A shown main window on a fake clock and a known list of random numbers.
class WindowTest : public ::testing::Test
{
protected:
    template <typename Window = mirutena::qt::Form1Window>
    Window &open(int year, int month, int day, int hour, int minute, int second)
    {
        clock.set(year, month, day, hour, minute, second);
        auto made = std::make_unique<Window>(clock, random);
        Window &shown = *made;
        window = std::move(made);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        return shown;
    }

    // Stops the window's own timer, so that only the test's ticks run.
    void holdTimer();
    // One tick as the timer would deliver it, its repaints done.
    void tick();

    const ElementTable &table() const { return window->gadget().elements(); }

    mirutena::testing::FakeClock clock;
    // Start-up: symbols 0 1 2 3 4 0 and portrait 4; the redraw after it:
    // symbols 4 3 2 1 0 4 and portrait 6.
    mirutena::testing::ReplayRandom random { { 0.0, 0.25, 0.45, 0.65, 0.85, 0.1, 0.5, 0.9, 0.7, 0.5,
        0.3, 0.1, 0.95, 0.99 } };
    std::unique_ptr<mirutena::qt::Form1Window> window;
};

} // namespace uitest
