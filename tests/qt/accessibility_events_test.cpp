// What the window sends to the accessibility layer, and when.

#include "window_checks.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace uitest {
namespace {

// Every accessibility event the program sends, with the accessibility layer
// active as when a reader is on the bus.
class AccessibilityEvents : public WindowTest
{
protected:
    void SetUp() override
    {
        sent().clear();
        layer()->setActive(true);
        previous_ = QAccessible::installUpdateHandler(
            [](QAccessibleEvent *event) { sent().push_back(event->type()); });
    }
    void TearDown() override
    {
        QAccessible::installUpdateHandler(previous_);
        layer()->setActive(false);
    }

    QAccessibleInterface *windowObject()
    {
        return QAccessible::queryAccessibleInterface(window.get());
    }
    static std::vector<QAccessible::Event> &sent()
    {
        static std::vector<QAccessible::Event> events;
        return events;
    }
    static int count(QAccessible::Event type)
    {
        return static_cast<int>(std::count(sent().begin(), sent().end(), type));
    }

private:
    // The platform's, whose activity QAccessible::isActive reports.
    static QPlatformAccessibility *layer()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};

TEST_F(AccessibilityEvents, BuildingTheWindowSendsNoneAndTheShownWindowIsNamed)
{
    // The first event would connect to the session bus before the window is
    // mapped.
    clock.set(2024, 7, 18, 9, 5, 30);
    window = std::make_unique<mirutena::qt::Form1Window>(clock, random);
    EXPECT_TRUE(sent().empty()) << sent().size() << " events, the first " << sent().front();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_GE(count(QAccessible::ObjectShow), 1);
    EXPECT_EQ(windowObject()->text(QAccessible::Name), QStringLiteral("ミルテナ"));
    auto *menu = window->findChild<QWidget *>(QStringLiteral("gmenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name),
        QStringLiteral("メニュー"));
}

TEST_F(AccessibilityEvents, TheDescriptionIsAnsweredWhenAskedAndNeverPushed)
{
    open(2024, 7, 18, 9, 59, 59);
    holdTimer();
    // Before the first tick, from a fresh reading.
    EXPECT_EQ(windowObject()->text(QAccessible::Description), QStringLiteral("9:59 7月18日（木）"));
    tick();
    EXPECT_EQ(windowObject()->text(QAccessible::Description), QStringLiteral("9:59 7月18日（木）"));
    sent().clear();
    clock.step(std::chrono::seconds { 1 });
    tick();
    EXPECT_EQ(
        windowObject()->text(QAccessible::Description), QStringLiteral("10:00 7月18日（木）"));
    EXPECT_EQ(count(QAccessible::DescriptionChanged), 0);
    // The clock's own change is told, as a name change of the clock alone.
    EXPECT_GE(count(QAccessible::NameChanged), 1);
}

} // namespace
} // namespace uitest
