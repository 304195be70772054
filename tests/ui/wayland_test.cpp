// The window on Qt's Wayland platform, run in a headless weston by
// tests/desktop/wayland_test.py: it starts, ticks on the real timer and
// clock, and closing it as its caption's close button does ends the event
// loop with status 0, as it ends the program. The caption's maximise and
// minimise buttons leave it running at its size.
#include "replay_random.h"
#include "ui/form1.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using mirutena::core::ElementName;

TEST(Wayland, StartsTicksAndEndsCleanlyWhenClosed)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    mirutena::platform::SystemClock clock;
    mirutena::testing::ReplayRandom random({0.5});
    mirutena::ui::Form1 window(clock, random);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 15'000));
    EXPECT_EQ(window.windowHandle()->minimumSize(), QSize(256, 192));
    EXPECT_EQ(window.windowHandle()->maximumSize(), QSize(256, 192));

    const std::string &clockText = window.gadget().elements().at({ElementName::Label1, 0}).text;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clockText.empty(); }, 3000)) << "no tick came";

    QTimer::singleShot(0, &window, [&] { window.windowHandle()->close(); });
    QTimer::singleShot(10'000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0) << "closing the window did not end the event loop";
    EXPECT_FALSE(window.isVisible());
}

// The caption's buttons, pressed as Qt's decoration presses them. weston
// grants the maximise and requires the maximised size; a window that kept
// its fixed size had its connection ended at its next frame.
TEST(Wayland, CaptionButtonsKeepTheSizeAndTheConnection)
{
    mirutena::platform::SystemClock clock;
    mirutena::testing::ReplayRandom random({0.5});
    mirutena::ui::Form1 window(clock, random);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 15'000));
    QWindow *handle = window.windowHandle();
    const QSize fixed(mirutena::core::clientArea.width, mirutena::core::clientArea.height);
    // Of any two ticks one at least moves the eyes, and so draws a frame.
    int ticks = 0;
    QObject::connect(window.findChild<QTimer *>(QStringLiteral("Timer1")), &QTimer::timeout,
                     [&] { ++ticks; });
    const auto nextTickDrawn = [&] {
        const int before = ticks;
        return QTest::qWaitFor([&] { return ticks >= before + 2; }, 3500);
    };

    // Twice: the second press finds the window restored, not maximised.
    for (int press = 1; press <= 2; ++press) {
        handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return handle->windowStates() == Qt::WindowNoState && window.size() == fixed &&
                       handle->minimumSize() == fixed && handle->maximumSize() == fixed;
            },
            5000))
            << "press " << press << ": " << handle->windowStates() << " at "
            << window.width() << "x" << window.height() << ", at most "
            << handle->maximumSize().width() << "x" << handle->maximumSize().height();
        EXPECT_TRUE(nextTickDrawn()) << "press " << press;
    }

    handle->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(nextTickDrawn()) << "minimised";
    EXPECT_EQ(window.size(), fixed);

    QTimer::singleShot(0, &window, [&] { handle->close(); });
    QTimer::singleShot(10'000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0) << "closing the window did not end the event loop";
}

} // namespace
