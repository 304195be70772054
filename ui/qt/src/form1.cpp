#include "ui/form1.h"

#include "core/captions.h"
#include "core/geometry.h"
#include "core/tick_schedule.h"
#include "platform/end_program.h"
#include "ui/accessible.h"
#include "ui/fixed_size.h"
#include "ui/picture_image.h"
#include "ui/qt_types.h"
#include "ui/start_place.h"
#include "ui/ver_info.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <cmath>
#include <utility>

namespace mirutena::ui {

namespace {

using enum core::ElementName;

std::int16_t buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return core::leftButton;
    case Qt::RightButton:
        return core::rightButton;
    case Qt::MiddleButton:
        return core::middleButton;
    default:
        return 0;
    }
}

std::int16_t shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= core::shiftHeld;
    if (modifiers & Qt::ControlModifier)
        code |= core::ctrlHeld;
    if (modifiers & Qt::AltModifier)
        code |= core::altHeld;
    return static_cast<std::int16_t>(code);
}

QString labelText(const core::ElementTable &table, core::ElementName name)
{
    return QString::fromStdString(table.at({ name, 0 }).text);
}

} // namespace

Form1::Form1(platform::Clock &clock, platform::RandomSource &random)
    : clock_(clock)
    , gadget_([this](core::ElementId id) { return pictures_.designPicture(id); },
          [this](const core::LabelStyle &style, std::string_view text) {
              return fonts_.measure(style, text);
          },
          clock, random, *this)
    , painter_(gadget_.elements(), fonts_)
    , gmenu_(qtText(core::menuName), this)
    , gver_(gmenu_.addAction(qtText(core::versionCommand)))
    , goff_(gmenu_.addAction(qtText(core::exitCommand)))
    , timer1_(this)
{
    setObjectName(QStringLiteral("Form1"));
    // Caption, icon and close button only: the window is neither minimised
    // nor maximised.
    setWindowFlags(
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(qtText(core::windowCaption));
    setAccessibleName(windowTitle());
    setWindowIcon(QIcon(QPixmap::fromImage(imageOf(pictures_.windowIcon()))));
    // The portrait covers the whole client area; nothing else is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    keepFixedSize(*this, QSize(core::clientArea.width, core::clientArea.height));
    placeAtStart(*this);

    gmenu_.setObjectName(QStringLiteral("gmenu"));
    gmenu_.setAccessibleName(gmenu_.title());
    gver_->setObjectName(QStringLiteral("gver"));
    goff_->setObjectName(QStringLiteral("goff"));
    for (QAction *command : { gver_, goff_ })
        connect(command, &QAction::triggered, this, [this, command] { commandTriggered(command); });
    // Shift+F10 and the Menu key reach a window that holds the focus.
    setFocusPolicy(Qt::StrongFocus);

    gadget_.Form_Load();
    // The first show paints the whole client area anyway.
    gadget_.elements().clearDamage();
    // A client may hold the window's objects already, built while the
    // slots were still empty.
    if (QAccessible::isActive())
        tellShownChanges(*this);

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setSingleShot(true);
    timer1_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this, &Form1::Timer1_Timer);
    armTimer1();
}

Form1::~Form1() = default;

void Form1::Timer1_Timer()
{
    gadget_.Timer1_Timer();
    showChanges();
    armTimer1();
}

void Form1::armTimer1()
{
    // Re-armed from the clock at every tick, so that each tick comes just
    // after the wall clock's second turns and no drift builds up.
    timer1_.start(core::nextTickDelay(clock_.millisecond()));
}

void Form1::showChanges()
{
    core::ElementTable &table = gadget_.elements();
    if (table.damage().empty())
        return;
    // Painted at once rather than posted: no second pass of the event loop,
    // and the eyes' two overlapping squares paint as one rectangle.
    QRegion changed;
    for (const core::Rect &rect : table.damage())
        changed += qtRect(rect);
    table.clearDamage();
    repaint(changed);

    // The description follows the captions; most damage is the eyes alone.
    const std::string &clock = table.at({ Label1, 0 }).text;
    const std::string &date = table.at({ Label2, 0 }).text;
    if (clock != describedClock_ || date != describedDate_) {
        describedClock_ = clock;
        describedDate_ = date;
        setAccessibleDescription(QStringList { labelText(table, Label1), labelText(table, Label2) }
                                     .join(u' ')
                                     .trimmed());
    }
    if (QAccessible::isActive())
        tellShownChanges(*this);
}

void Form1::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter_.paint(painter, event->rect());
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    gadget_.mousePress(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())),
        buttonCode(event->button()), shiftCode(event->modifiers()));
    showChanges();
}

void Form1::contextMenuEvent(QContextMenuEvent *event)
{
    // The Menu key. A right press has opened the menu already.
    if (event->reason() == QContextMenuEvent::Keyboard)
        openMenuFromKeyboard();
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // The X11 plugin turns the Menu key into a context-menu event, but not
    // Shift+F10, which asks for the same menu.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)
        openMenuFromKeyboard();
    else
        QWidget::keyPressEvent(event);
}

void Form1::openMenuFromKeyboard()
{
    // Over the middle of the portrait, where a right press would open it.
    const core::Rect portrait = gadget_.elements().at({ Image5, 0 }).pixelRect();
    openMenu(
        mapToGlobal(QPoint(portrait.x + portrait.width / 2, portrait.y + portrait.height / 2)));
}

void Form1::popupMenu()
{
    openMenu(QCursor::pos());
}

void Form1::openMenu(const QPoint &at)
{
    // The chosen item's handler runs once the menu has closed; the timer
    // goes on firing in the menu's own event loop meanwhile.
    menuOpen_ = true;
    gmenu_.exec(at);
    menuOpen_ = false;
    if (const QAction *chosen = std::exchange(chosen_, nullptr))
        runCommand(chosen);
}

void Form1::commandTriggered(QAction *command)
{
    if (!menuOpen_) {
        // An accessibility client pressed an item of the closed menu: run it
        // once its request has been answered, as after a menu.
        QMetaObject::invokeMethod(
            this, [this, command] { runCommand(command); }, Qt::QueuedConnection);
        return;
    }
    chosen_ = command;
    // Chosen by mouse or keys the menu has closed already; an accessibility
    // client's press leaves it open.
    gmenu_.hide();
}

void Form1::runCommand(const QAction *command)
{
    if (command == gver_)
        gadget_.gver_Click();
    else if (command == goff_)
        gadget_.goff_Click();
}

void Form1::showVersionDialog()
{
    if (!verInfo_)
        verInfo_ = std::make_unique<VerInfo>(this);
    verInfo_->show();
}

void Form1::endProgram()
{
    // At once: std::exit would run the static destructors, Qt's among them,
    // while the application and its windows are still alive, and
    // QCoreApplication::exit only returns once the event loop has wound down.
    platform::endProgramNow();
}

} // namespace mirutena::ui
