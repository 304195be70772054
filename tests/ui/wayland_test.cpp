// The window on Qt's Wayland platform, run in a headless weston by
// tests/desktop/wayland_test.py: it starts, ticks on the real timer and
// clock, and closing it as its caption's close button does ends the event
// loop with status 0, as it ends the program.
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

} // namespace
