#include "window_checks.h"

#include "assets/pictures.h"
#include "qt/pictures.h"
#include "qt/ver_info_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <functional>

namespace uitest {
namespace {

using enum ElementName;
using mirutena::qt::VerInfoDialog;

class SpyMenuForm1 : public mirutena::qt::Form1Window
{
public:
    using Form1Window::Form1Window;
    mirutena::common::Command popupMenu(mirutena::common::MenuPlace) override
    {
        ++popups;
        return mirutena::common::Command::None;
    }
    int popups = 0;
};

class VerInfoTest : public WindowTest
{
protected:
    void SetUp() override
    {
        spy = &open<SpyMenuForm1>(2024, 7, 18, 9, 5, 30);
        holdTimer();
    }

    // Opens the dialog and runs the step once it is up. Should the step
    // leave it open, or the dialog not come up modal, every dialog is
    // closed after a while and the test fails.
    void openDialog(const std::function<void(VerInfoDialog &)> &step)
    {
        bool ran = false;
        // Armed before the dialog opens: a dialog that is not found still
        // blocks the show until something closes it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<VerInfoDialog *>(widget);
                if (dialog && dialog->isVisible()) {
                    ADD_FAILURE() << "the dialog did not close";
                    dialog->close();
                }
            }
        });
        // Generous until the dialog shows: a loaded machine running the
        // sanitizer build is slow to show a window.
        watchdog.start(25'000);
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<VerInfoDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no modal dialog is open";
                watchdog.start(0); // closes one that is not modal
                return;
            }
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 20'000));
            ran = true;
            watchdog.start(5000);
            step(*dialog);
        });
        window->gadget().run(mirutena::common::Command::Version);
        EXPECT_TRUE(ran);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    SpyMenuForm1 *spy = nullptr;
};

template <typename T> T *element(QWidget &dialog, const char *name)
{
    return dialog.findChild<T *>(QString::fromLatin1(name));
}

TEST_F(VerInfoTest, IsBuiltAsDesignedWithTheFocusOnTheOkButton)
{
    openDialog([&](VerInfoDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
        EXPECT_EQ(dialog.size(), QSize(222, 125));
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_FALSE(flags
            & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
        // Centred over the main window, to the pixel that halving allows.
        const QPoint offCentre = dialog.geometry().center() - window->geometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 1) << offCentre.x() << "," << offCentre.y();

        auto *ok = element<QPushButton>(dialog, "Command1");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("ＯＫ"));
        EXPECT_EQ(ok->geometry(), QRect(120, 64, 89, 25));
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(ok->autoDefault());
        EXPECT_EQ(QApplication::focusWidget(), ok);
        QTest::keyClick(&dialog, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ok) << "the button is the only stop";

        EXPECT_EQ(element<QWidget>(dialog, "Image1")->geometry(), QRect(8, 8, 96, 96));
        // The logo as decoded, pixel for pixel, at its own size.
        const mirutena::core::Picture logo = mirutena::assets::versionLogo();
        EXPECT_EQ(dialog.grab(QRect(8, 8, 96, 96)).toImage().convertToFormat(QImage::Format_RGB32),
            mirutena::qt::imageOf(logo).convertToFormat(QImage::Format_RGB32));
        struct Text
        {
            const char *name;
            QRect place;
            int pixelSize; // IPAPGothic fits every text at the design's size
        };
        for (const Text &text : { Text { "Label3", { 120, 8, 81, 57 }, 16 },
                 Text { "Label1", { 104, 96, 113, 17 }, 12 },
                 Text { "Label2", { 0, 112, 233, 17 }, 12 } }) {
            auto *label = element<QLabel>(dialog, text.name);
            ASSERT_NE(label, nullptr) << text.name;
            EXPECT_EQ(label->geometry(), text.place) << text.name;
            EXPECT_EQ(label->focusPolicy(), Qt::NoFocus) << text.name;
            EXPECT_TRUE(label->wordWrap()) << text.name;
            EXPECT_FALSE(label->autoFillBackground()) << text.name;
            EXPECT_EQ(label->font().pixelSize(), text.pixelSize) << text.name;
        }
        EXPECT_EQ(element<QLabel>(dialog, "Label3")->text(), QStringLiteral("ミルテナver2.1"));
        EXPECT_TRUE(
            element<QLabel>(dialog, "Label2")->text().endsWith(QStringLiteral(".example/")));
        ok->click();
    });
}

TEST_F(VerInfoTest, ScreenReadersReadItsTextsInTheOrderShown)
{
    openDialog([&](VerInfoDialog &dialog) {
        QAccessibleInterface *object = QAccessible::queryAccessibleInterface(&dialog);
        EXPECT_EQ(object->role(), QAccessible::Dialog);
        EXPECT_EQ(object->text(QAccessible::Name), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
        const QString title = QStringLiteral("ミルテナver2.1");
        const QString credit = element<QLabel>(dialog, "Label1")->text();
        const QString address = element<QLabel>(dialog, "Label2")->text();
        EXPECT_EQ(object->text(QAccessible::Description),
            QStringList({ title, credit, address }).join(u'\n'));

        QList<std::pair<QString, QAccessible::Role>> children;
        for (int i = 0; i < object->childCount(); ++i) {
            children.append(
                { object->child(i)->text(QAccessible::Name), object->child(i)->role() });
            EXPECT_EQ(object->indexOfChild(object->child(i)), i);
        }
        const QList<std::pair<QString, QAccessible::Role>> wanted {
            { QStringLiteral("ミルテナのロゴ"), QAccessible::Graphic },
            { title, QAccessible::StaticText }, { credit, QAccessible::StaticText },
            { address, QAccessible::StaticText }, { QStringLiteral("ＯＫ"), QAccessible::Button }
        };
        EXPECT_EQ(children, wanted);
        EXPECT_TRUE(object->child(4)->state().defaultButton);
        element<QPushButton>(dialog, "Command1")->click();
    });
}

TEST_F(VerInfoTest, EscapeLeavesItOpen)
{
    openDialog([&](VerInfoDialog &dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(dialog.isVisible());
        element<QPushButton>(dialog, "Command1")->click();
    });
}

struct KeyCase
{
    const char *name;
    Qt::Key key;
};

void PrintTo(const KeyCase &param, std::ostream *out)
{
    *out << param.name;
}

class VerInfoKey : public VerInfoTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(VerInfoKey, PressesTheOkButtonAndCloses)
{
    openDialog([&](VerInfoDialog &dialog) {
        int clicks = 0;
        QObject::connect(
            element<QPushButton>(dialog, "Command1"), &QPushButton::clicked, [&] { ++clicks; });
        QTest::keyClick(QApplication::focusWidget(), GetParam().key);
        EXPECT_EQ(clicks, 1);
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, VerInfoKey,
    ::testing::Values(KeyCase { "Return", Qt::Key_Return }, KeyCase { "Enter", Qt::Key_Enter },
        KeyCase { "Space", Qt::Key_Space }),
    [](const auto &instance) { return std::string(instance.param.name); });

TEST_F(VerInfoTest, AWindowSystemCloseClosesIt)
{
    openDialog([](VerInfoDialog &dialog) { dialog.close(); });
}

TEST_F(VerInfoTest, EachOpeningBuildsItAfresh)
{
    QPointer<VerInfoDialog> first;
    QImage firstLook;
    openDialog([&](VerInfoDialog &dialog) {
        first = &dialog;
        firstLook = dialog.grab().toImage();
        // Leave a trace that a kept window would carry into the next opening.
        element<QLabel>(dialog, "Label1")->setText(QStringLiteral("changed"));
        element<QPushButton>(dialog, "Command1")->click();
    });
    EXPECT_TRUE(first.isNull()) << "closing destroys the window";

    openDialog([&](VerInfoDialog &dialog) {
        EXPECT_EQ(dialog.grab().toImage(), firstLook);
        element<QPushButton>(dialog, "Command1")->click();
    });
}

TEST_F(VerInfoTest, TheMainWindowTakesNoInputWhileItsTicksGoOn)
{
    const QPoint portrait(240, 130);
    openDialog([&](VerInfoDialog &dialog) {
        QTest::mousePress(window->windowHandle(), Qt::RightButton, Qt::NoModifier, portrait);
        QTest::mouseRelease(window->windowHandle(), Qt::RightButton, Qt::NoModifier, portrait);
        EXPECT_EQ(spy->popups, 0);

        window->findChild<QTimer *>(QStringLiteral("Timer1"))->start(100);
        QTest::qWait(300);
        EXPECT_EQ(table().at({ Label1, 0 }).text, "9:05") << "a tick ran behind the dialog";
        element<QPushButton>(dialog, "Command1")->click();
    });
    holdTimer();

    // The same press once the dialog has gone opens the menu.
    QTest::mousePress(window->windowHandle(), Qt::RightButton, Qt::NoModifier, portrait);
    QTest::mouseRelease(window->windowHandle(), Qt::RightButton, Qt::NoModifier, portrait);
    EXPECT_EQ(spy->popups, 1);
}

} // namespace
} // namespace uitest
