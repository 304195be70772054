#include "qt/form1_window.h"

#include "core/captions.h"
#include "qt/accessible.h"
#include "qt/fixed_size.h"
#include "qt/pictures.h"
#include "qt/start_place.h"
#include "qt/types.h"
#include "qt/ver_info_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWindow>

#include <cmath>
#include <utility>

namespace mirutena::qt {

namespace {

common::MouseButton mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return common::MouseButton::Left;
    case Qt::RightButton:
        return common::MouseButton::Right;
    case Qt::MiddleButton:
        return common::MouseButton::Middle;
    default:
        return common::MouseButton::Other;
    }
}

} // namespace

Form1Window::Form1Window(platform::Clock &clock, platform::RandomSource &random)
    : gadget_(*this, clock, random)
    , fonts_(qtFamily(gadget_.face()))
    , painter_(gadget_.painter(), fonts_)
    , gmenu_(qtText(core::menuName), this)
    , timer1_(this)
{
    setObjectName(QStringLiteral("Form1"));
    // Caption, icon and close button only: the window is neither minimised
    // nor maximised.
    setWindowFlags(
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // A screen reader takes the window's name from its caption. Nothing here
    // touches the accessibility layer: its first use connects to the session
    // bus, which would delay the window's first map.
    setWindowTitle(qtText(core::windowCaption));
    setWindowIcon(QIcon(QPixmap::fromImage(imageOf(gadget_.pictures().windowIcon()))));
    // The portrait covers the whole client area; nothing else is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    keepFixedSize(*this, QSize(core::clientArea.width, core::clientArea.height));
    placeAtStart(*this);

    gmenu_.setObjectName(QStringLiteral("gmenu"));
    // The menu's accessible name, without an accessibility event.
    gmenu_.setWindowTitle(gmenu_.title());
    for (const common::MenuItem &item : common::menuItems) {
        QAction *command = gmenu_.addAction(qtText(item.text));
        command->setObjectName(qtText(item.name));
        connect(command, &QAction::triggered, this, [this, command] { commandTriggered(command); });
    }
    // Shift+F10 and the Menu key reach a window that holds the focus.
    setFocusPolicy(Qt::StrongFocus);

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setSingleShot(true);
    timer1_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this, &Form1Window::Timer1_Timer);
    // A menu asked for from the keyboard makes its first item current only
    // once its own window has the focus: the main window's activation comes
    // after the menu is shown, and a reader would speak it over an item made
    // current any earlier.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](const QWindow *focus) {
        if (firstItemOnFocus_ && focus && focus == gmenu_.windowHandle()) {
            firstItemOnFocus_ = false;
            gmenu_.setActiveAction(gmenu_.actions().constFirst());
        }
    });
    followScale();
    gadget_.start();
}

Form1Window::~Form1Window() = default;

void Form1Window::followScale()
{
    const common::Scale scale = common::Scale::fromRatio(devicePixelRatio());
    if (scale == gadget_.scale())
        return;
    gadget_.setScale(scale);
    // Moved to a screen of another ratio, Qt keeps the native window's
    // size and shrinks or grows its logical one: the fixed logical size is
    // asked for again, which gives it the device size of the new scale.
    if (QWindow *handle = windowHandle())
        handle->resize(size());
    update();
}

bool Form1Window::event(QEvent *event)
{
    // A new screen, or the screen's ratio changed: the device pixels differ.
    if (event->type() == QEvent::ScreenChangeInternal)
        followScale();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        followScale();
#endif
    return QWidget::event(event);
}

core::Size Form1Window::measureText(const core::LabelStyle &style, std::string_view utf8)
{
    return fonts_.measure(style, utf8);
}

bool Form1Window::faceInstalled(std::string_view face)
{
    return qt::faceInstalled(face);
}

std::size_t Form1Window::glyphsInFace(std::string_view face, std::string_view characters)
{
    return qt::glyphsInFace(face, characters);
}

common::LineMetrics Form1Window::lineMetrics(
    std::string_view face, const core::LabelStyle &style, std::string_view characters)
{
    return qt::lineMetrics(qtFamily(face), style, characters);
}

core::Size Form1Window::measureDialogText(
    std::string_view face, int pixelSize, std::string_view utf8, int width)
{
    return measureWrapped(qtFamily(face), pixelSize, utf8, width);
}

void Form1Window::armTimer(std::chrono::milliseconds delay)
{
    timer1_.start(delay);
}

void Form1Window::repaintAreas(std::span<const core::Rect> areas)
{
    // Painted at once rather than posted: no second pass of the event loop,
    // and the eyes' two overlapping squares paint as one rectangle.
    QRegion changed;
    for (const core::Rect &rect : areas)
        changed += qtRect(rect);
    repaint(changed);
}

void Form1Window::forgetPicture(const core::Picture &picture)
{
    painter_.forget(picture);
}

void Form1Window::tellNamesChanged(core::ToldNames::Changes changed)
{
    // Before the first show no reader can have read anything, and asking
    // whether one is there would start the bus connection before the map.
    if (isVisible() && QAccessible::isActive())
        tellShownChanges(*this, changed);
}

void Form1Window::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter_.paint(painter, event->region());
}

void Form1Window::mousePressEvent(QMouseEvent *event)
{
    // Back to the device pixel the press was in. Qt rounds position() to a
    // logical pixel; the window's own (scene) position is the device one
    // divided by the ratio, which a whole device position may miss by a
    // rounding error.
    const QPointF at = event->scenePosition() * devicePixelRatio();
    const auto pixel = [](qreal device) { return static_cast<int>(std::floor(device + 1e-6)); };
    const Qt::KeyboardModifiers held = event->modifiers();
    gadget_.mousePress(pixel(at.x()), pixel(at.y()), mouseButton(event->button()),
        { held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
            held.testFlag(Qt::AltModifier) });
}

void Form1Window::contextMenuEvent(QContextMenuEvent *event)
{
    // The Menu key. A right press has opened the menu already.
    if (event->reason() == QContextMenuEvent::Keyboard)
        gadget_.openMenuFromKeyboard();
}

void Form1Window::keyPressEvent(QKeyEvent *event)
{
    // The X11 plugin turns the Menu key into a context-menu event, but not
    // Shift+F10, which asks for the same menu.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)
        gadget_.openMenuFromKeyboard();
    else
        QWidget::keyPressEvent(event);
}

common::Command Form1Window::popupMenu(common::MenuPlace at)
{
    // The timer goes on firing in the menu's own event loop meanwhile.
    menuOpen_ = true;
    firstItemOnFocus_ = at.fromKeyboard;
    gmenu_.exec(at.atPointer ? QCursor::pos()
                             : mapToGlobal(QPointF(at.x, at.y) / devicePixelRatio()).toPoint());
    firstItemOnFocus_ = false;
    menuOpen_ = false;
    return commandOf(std::exchange(chosen_, nullptr));
}

common::Command Form1Window::commandOf(const QAction *action) const
{
    const QList<QAction *> actions = gmenu_.actions();
    for (std::size_t item = 0; item != common::menuItems.size(); ++item) {
        if (actions.value(static_cast<qsizetype>(item)) == action)
            return common::menuItems[item].command;
    }
    return common::Command::None;
}

void Form1Window::commandTriggered(QAction *command)
{
    if (!menuOpen_) {
        // An accessibility client pressed an item of the closed menu: run it
        // once its request has been answered, as after a menu.
        QMetaObject::invokeMethod(
            this, [this, command] { gadget_.run(commandOf(command)); }, Qt::QueuedConnection);
        return;
    }
    chosen_ = command;
    // Chosen by mouse or keys the menu has closed already; an accessibility
    // client's press leaves it open.
    gmenu_.hide();
}

void Form1Window::showVersionDialog(common::VerInfoLayout layout)
{
    VerInfoDialog window(std::move(layout), this);
    window.exec();
}

} // namespace mirutena::qt
