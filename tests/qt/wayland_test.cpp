// The window on Qt's Wayland platform, run in a headless weston by
// tests/qt/wayland_test.py: it starts, ticks on the real timer and
// clock, and closing it as its caption's close button does ends the event
// loop with status 0, as it ends the program. The caption's maximise and
// minimise buttons, on the window and on the version dialog, leave it
// running at its size.
#include "core/ver_info_design.h"
#include "qt/form1_window.h"
#include "replay_random.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using mirutena::core::ElementName;

// The window, shown on the compositor.
class Wayland : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 15'000));
    }

    mirutena::platform::SystemClock clock;
    mirutena::testing::ReplayRandom random { { 0.5 } };
    mirutena::qt::Form1Window window { clock, random };
};

TEST_F(Wayland, StartsTicksAndEndsCleanlyWhenClosed)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    EXPECT_EQ(window.windowHandle()->minimumSize(), QSize(256, 192));
    EXPECT_EQ(window.windowHandle()->maximumSize(), QSize(256, 192));

    const std::string &clockText = window.gadget().elements().at({ ElementName::Label1, 0 }).text;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clockText.empty(); }, 3000)) << "no tick came";

    QTimer::singleShot(0, &window, [&] { window.windowHandle()->close(); });
    QTimer::singleShot(10'000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0) << "closing the window did not end the event loop";
    EXPECT_FALSE(window.isVisible());
}

// The caption's maximise and minimise buttons, pressed as Qt's decoration
// presses them. weston grants the maximise and requires the maximised size;
// a window that kept its fixed size had its connection ended at its next
// frame. The window takes the configured size without telling the
// compositor of another maximum, and asks to be restored.
::testing::AssertionResult maximisedAndRestored(QWidget &window, QSize fixed)
{
    QWindow *handle = window.windowHandle();
    QSize largest;
    int maximumsTold = 0;
    const QMetaObject::Connection grown = QObject::connect(
        handle, &QWindow::widthChanged, [&] { largest = largest.expandedTo(handle->size()); });
    const QMetaObject::Connection told
        = QObject::connect(handle, &QWindow::maximumWidthChanged, [&] { ++maximumsTold; });
    handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
    const bool restored = QTest::qWaitFor(
        [&] {
            return handle->windowStates() == Qt::WindowNoState && window.size() == fixed
                && handle->minimumSize() == fixed && handle->maximumSize() == fixed;
        },
        5000);
    QObject::disconnect(grown);
    QObject::disconnect(told);
    if (restored && largest.width() > fixed.width() && maximumsTold == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << handle->windowStates() << " at " << window.width() << "x" << window.height()
        << ", at most " << handle->maximumSize().width() << "x" << handle->maximumSize().height()
        << ", largest " << largest.width() << "x" << largest.height() << ", " << maximumsTold
        << " other maximums told";
}

// Of any two ticks one at least moves the eyes, and so draws a frame.
class Ticks
{
public:
    explicit Ticks(mirutena::qt::Form1Window &window)
    {
        QObject::connect(window.findChild<QTimer *>(QStringLiteral("Timer1")), &QTimer::timeout,
            [this] { ++count_; });
    }
    bool nextDrawn()
    {
        const int before = count_;
        return QTest::qWaitFor([&] { return count_ >= before + 2; }, 3500);
    }

private:
    int count_ = 0;
};

TEST_F(Wayland, CaptionButtonsKeepTheSizeAndTheConnection)
{
    const QSize fixed(mirutena::core::clientArea.width, mirutena::core::clientArea.height);
    Ticks ticks(window);

    // Twice: the second press finds the window restored, not maximised.
    for (int press = 1; press <= 2; ++press) {
        EXPECT_TRUE(maximisedAndRestored(window, fixed)) << "press " << press;
        EXPECT_TRUE(ticks.nextDrawn()) << "press " << press;
    }

    window.windowHandle()->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(ticks.nextDrawn()) << "minimised";
    EXPECT_EQ(window.size(), fixed);

    QTimer::singleShot(0, &window, [&] { window.windowHandle()->close(); });
    QTimer::singleShot(10'000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0) << "closing the window did not end the event loop";
}

TEST_F(Wayland, VersionDialogsMaximiseKeepsTheConnection)
{
    Ticks ticks(window);

    bool pressed = false;
    // Runs in the dialog's own event loop.
    QTimer::singleShot(0, &window, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (QTest::qWaitForWindowExposed(dialog, 15'000)) {
            pressed = true;
            EXPECT_TRUE(maximisedAndRestored(*dialog,
                QSize(mirutena::core::verInfo::clientSize.width,
                    mirutena::core::verInfo::clientSize.height)));
            dialog->repaint();
            EXPECT_TRUE(ticks.nextDrawn());
        }
        dialog->close();
    });
    window.gadget().run(mirutena::common::Command::Version);
    EXPECT_TRUE(pressed) << "the dialog was not shown";
    EXPECT_TRUE(ticks.nextDrawn()) << "after the dialog";
}

} // namespace
