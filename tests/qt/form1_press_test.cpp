#include "window_checks.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>

#include <string>
#include <vector>

namespace uitest {
namespace {

using enum ElementName;

// The real window with its commands counted instead of carried out.
class SpyForm1 : public mirutena::qt::Form1Window
{
public:
    using Form1Window::Form1Window;
    // The keyboard's menu is real; a right press's only where asked.
    mirutena::common::Command popupMenu(mirutena::common::MenuPlace at) override
    {
        if (at.atPointer)
            ++popups;
        if (realMenu || !at.atPointer)
            return Form1Window::popupMenu(at);
        return mirutena::common::Command::None;
    }
    void showVersionDialog(mirutena::common::VerInfoLayout) override { ++versionDialogs; }
    void endProgram() override { ++ends; }

    bool realMenu = false;
    int popups = 0;
    int versionDialogs = 0;
    int ends = 0;
};

class Form1Press : public WindowTest
{
protected:
    SpyForm1 &openSpy()
    {
        SpyForm1 &spy = open<SpyForm1>(2024, 12, 31, 9, 5, 30);
        holdTimer();
        tick(); // the labels take their size
        return spy;
    }
};

TEST_F(Form1Press, OnlyARightPressOnTheBarePortraitOpensTheMenu)
{
    SpyForm1 &spy = openSpy();
    struct Place
    {
        std::string name;
        QPoint at;
        bool portrait;
    };
    std::vector<Place> places { { "clock", rectOf(table(), Label1).center(), false },
        { "date", rectOf(table(), Label2).center(), false },
        { "first eye", rectOf(table(), Image3, 0).center(), false },
        { "second eye", rectOf(table(), Image4, 0).center(), false },
        { "portrait right of the eyes", { 240, 130 }, true },
        { "portrait left", { 10, 100 }, true },
        { "portrait bottom-left corner", { 0, 191 }, true } };
    for (int slot = 0; slot < 6; ++slot)
        places.push_back(
            { "slot " + std::to_string(slot), rectOf(table(), Image2, slot).center(), false });
    // A slot's transparent corner still belongs to the slot.
    places.push_back({ "slot 0 corner", rectOf(table(), Image2, 0).topLeft(), false });

    const Qt::KeyboardModifiers modifiers[]
        = { Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier };
    for (const Place &place : places) {
        for (const Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
            for (const Qt::KeyboardModifiers held : modifiers) {
                spy.popups = 0;
                QTest::mousePress(&spy, button, held, place.at);
                QTest::mouseRelease(&spy, button, held, place.at);
                const int wanted = place.portrait && button == Qt::RightButton ? 1 : 0;
                EXPECT_EQ(spy.popups, wanted)
                    << place.name << ", button " << button << ", modifiers " << held.toInt();
            }
        }
    }
}

// Runs the check on the menu once it is up, then closes it with the keys.
void whenMenuOpens(const std::function<void(QMenu &)> &check, const QList<Qt::Key> &keys)
{
    QTimer::singleShot(0, [=] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu is open";
            return;
        }
        check(*menu);
        for (const Qt::Key key : keys)
            QTest::keyClick(menu, key);
    });
}

TEST_F(Form1Press, TheMenuOpensAtThePointerWithItsTwoItemsAndTheClockGoesOn)
{
    SpyForm1 &spy = openSpy();
    spy.realMenu = true;
    const QPoint pointer = spy.mapToGlobal(QPoint(240, 130));
    QCursor::setPos(pointer);
    const std::string clockBefore = table().at({ Label1, 0 }).text;
    clock.step(std::chrono::minutes { 1 });
    window->findChild<QTimer *>(QStringLiteral("Timer1"))->start(100);

    bool checked = false;
    whenMenuOpens(
        [&](QMenu &menu) {
            checked = true;
            EXPECT_EQ(menu.objectName(), QStringLiteral("gmenu"));
            EXPECT_EQ(menu.pos(), pointer);
            EXPECT_EQ(menu.defaultAction(), nullptr);
            QStringList texts;
            for (const QAction *action : menu.actions()) {
                texts << action->text();
                EXPECT_FALSE(action->isSeparator());
                EXPECT_TRUE(action->shortcut().isEmpty());
                EXPECT_TRUE(action->isEnabled());
                EXPECT_FALSE(action->isCheckable());
            }
            EXPECT_EQ(
                texts, QStringList({ QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), QStringLiteral("終了") }));
            // The timer goes on firing while the menu is open.
            QTest::qWait(300);
            EXPECT_NE(table().at({ Label1, 0 }).text, clockBefore);
            EXPECT_EQ(QGuiApplication::focusWindow(), menu.windowHandle());
            EXPECT_EQ(menu.activeAction(), nullptr) << "a right press makes no item current";
        },
        { Qt::Key_Escape });
    QTest::mousePress(&spy, Qt::RightButton, Qt::NoModifier, QPoint(240, 130));

    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(spy.versionDialogs + spy.ends, 0) << "dismissing the menu does nothing";
}

struct MenuChoice
{
    const char *name;
    QList<Qt::Key> keys;
    int versionDialogs;
    int ends;
};

void PrintTo(const MenuChoice &param, std::ostream *out)
{
    *out << param.name;
}

class Form1MenuChoice : public Form1Press, public ::testing::WithParamInterface<MenuChoice>
{
};

TEST_P(Form1MenuChoice, RunsTheChosenCommandAfterTheMenuHasClosed)
{
    SpyForm1 &spy = openSpy();
    spy.realMenu = true;
    whenMenuOpens([](QMenu &) {}, GetParam().keys);
    QTest::mousePress(&spy, Qt::RightButton, Qt::NoModifier, QPoint(240, 130));
    EXPECT_EQ(spy.versionDialogs, GetParam().versionDialogs);
    EXPECT_EQ(spy.ends, GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(Items, Form1MenuChoice,
    ::testing::Values(MenuChoice { "Version", { Qt::Key_Down, Qt::Key_Return }, 1, 0 },
        MenuChoice { "Exit", { Qt::Key_Down, Qt::Key_Down, Qt::Key_Return }, 0, 1 },
        MenuChoice { "Dismissed", { Qt::Key_Down, Qt::Key_Escape }, 0, 0 }),
    [](const auto &instance) { return std::string(instance.param.name); });

// How the keyboard asks for the menu: Shift+F10 as a key, the Menu key as
// the context-menu event that the platform makes of it.
struct KeyboardRequest
{
    const char *name;
    std::function<void(QWidget &)> send;
};

void PrintTo(const KeyboardRequest &param, std::ostream *out)
{
    *out << param.name;
}

class Form1KeyboardMenu : public Form1Press, public ::testing::WithParamInterface<KeyboardRequest>
{
};

TEST_P(Form1KeyboardMenu, OpensTheSameMenuOverThePortraitWithItsFirstItemCurrent)
{
    SpyForm1 &spy = openSpy();
    EXPECT_EQ(spy.focusPolicy(), Qt::StrongFocus);
    // Wherever the pointer is: the menu opens over the middle of the portrait.
    QCursor::setPos(spy.mapToGlobal(QPoint(5, 5)));
    bool opened = false;
    whenMenuOpens(
        [&](QMenu &menu) {
            opened = true;
            EXPECT_EQ(menu.objectName(), QStringLiteral("gmenu"));
            EXPECT_EQ(menu.pos(), spy.mapToGlobal(QPoint(128, 96)));
            // Once the menu's window has the focus, not before.
            EXPECT_TRUE(QTest::qWaitFor([&] { return menu.activeAction() != nullptr; }));
            EXPECT_EQ(QGuiApplication::focusWindow(), menu.windowHandle());
            EXPECT_EQ(menu.activeAction(), menu.actions().value(0));
        },
        { Qt::Key_Return });
    GetParam().send(spy);
    EXPECT_TRUE(opened);
    EXPECT_EQ(spy.popups, 0) << "the keyboard does not go through the right press";
    EXPECT_EQ(spy.versionDialogs, 1);
    EXPECT_EQ(spy.ends, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, Form1KeyboardMenu,
    ::testing::Values(
        KeyboardRequest { "ShiftF10",
            [](QWidget &window) { QTest::keyClick(&window, Qt::Key_F10, Qt::ShiftModifier); } },
        KeyboardRequest { "MenuKey",
            [](QWidget &window) {
                QContextMenuEvent event(
                    QContextMenuEvent::Keyboard, { 10, 10 }, window.mapToGlobal(QPoint(10, 10)));
                QApplication::sendEvent(&window, &event);
            } }),
    [](const auto &instance) { return std::string(instance.param.name); });

TEST_F(Form1Press, NeitherPlainF10NorAMouseContextMenuEventOpensTheMenu)
{
    SpyForm1 &spy = openSpy();
    // A menu opened here would run this in its own event loop.
    bool opened = false;
    whenMenuOpens([&](QMenu &) { opened = true; }, { Qt::Key_Escape });
    QTest::keyClick(&spy, Qt::Key_F10);
    QTest::keyClick(&spy, Qt::Key_F10, Qt::ControlModifier);
    // Sent after a right press anywhere, on the clock as on the portrait.
    const QPoint clockMiddle = rectOf(table(), Label1).center();
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, clockMiddle, spy.mapToGlobal(clockMiddle));
    QApplication::sendEvent(&spy, &mouse);
    EXPECT_FALSE(opened);
    EXPECT_EQ(spy.popups, 0);
    // The helper's check runs in the menu that Shift+F10 opens, and closes it.
    QTest::keyClick(&spy, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(opened);
}

QAccessibleActionInterface *itemActions(QMenu &menu, int item)
{
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(&menu)->child(item);
    return object ? object->actionInterface() : nullptr;
}

TEST_F(Form1Press, AnAccessibilityPressClosesTheMenuAndRunsTheCommandOnce)
{
    SpyForm1 &spy = openSpy();
    spy.realMenu = true;
    for (const int item : { 0, 1 }) {
        spy.versionDialogs = spy.ends = 0;
        whenMenuOpens(
            [&](QMenu &menu) {
                EXPECT_EQ(QAccessible::queryAccessibleInterface(&menu)->text(QAccessible::Name),
                    QStringLiteral("メニュー"));
                QAccessibleActionInterface *actions = itemActions(menu, item);
                ASSERT_NE(actions, nullptr);
                actions->doAction(QAccessibleActionInterface::pressAction());
                EXPECT_EQ(spy.versionDialogs + spy.ends, 0) << "not before the menu has closed";
                QTimer::singleShot(2000, &menu, [&menu] {
                    if (menu.isVisible()) {
                        ADD_FAILURE() << "the menu stayed open";
                        menu.close();
                    }
                });
            },
            {});
        QTest::mousePress(&spy, Qt::RightButton, Qt::NoModifier, QPoint(240, 130));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "item " << item;
        settle();
        EXPECT_EQ(spy.versionDialogs, item == 0 ? 1 : 0) << "item " << item;
        EXPECT_EQ(spy.ends, item == 1 ? 1 : 0) << "item " << item;
    }
}

TEST_F(Form1Press, AnAccessibilityPressOnTheClosedMenuRunsTheCommandOnce)
{
    SpyForm1 &spy = openSpy();
    auto *menu = spy.findChild<QMenu *>(QStringLiteral("gmenu"));
    itemActions(*menu, 0)->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(spy.versionDialogs, 0) << "not within the client's request";
    settle();
    EXPECT_EQ(spy.versionDialogs, 1);
    EXPECT_EQ(spy.ends, 0);
}

} // namespace
} // namespace uitest
