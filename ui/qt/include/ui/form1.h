#pragma once

// The main window. It holds the plain gadget, core::Form1, by value and
// draws that gadget's element table; it is the gadget's window system too
// (core::WindowSystem: the popup menu, the version dialog, the end of the
// program). Every call into the gadget is followed by a repaint of exactly
// the areas that the element table reports as changed. The menu opens from
// a right press on the portrait and from the keyboard's context-menu keys.

#include "assets/pictures.h"
#include "core/form1.h"
#include "core/window_system.h"
#include "platform/local_time.h"
#include "platform/random_source.h"
#include "ui/element_painter.h"
#include "ui/fonts.h"

#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

namespace mirutena::ui {

class VerInfo;

class Form1 : public QWidget, public core::WindowSystem
{
    Q_OBJECT

public:
    // Builds the window and its elements and runs Form_Load; the first tick
    // of Timer1 follows about a second later. Show it to put it on screen.
    Form1(platform::Clock &clock, platform::RandomSource &random);
    ~Form1() override;

    core::Form1 &gadget() { return gadget_; }
    const core::Form1 &gadget() const { return gadget_; }

    // One tick as Timer1 delivers it: the gadget's tick, the repaint of what
    // changed, and the timer armed for the next second.
    void Timer1_Timer();

    void popupMenu() override;
    void showVersionDialog() override;
    void endProgram() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showChanges();
    void armTimer1();
    void openMenu(const QPoint &at);
    void openMenuFromKeyboard();
    void commandTriggered(QAction *command);
    void runCommand(const QAction *command);

    platform::Clock &clock_;
    assets::Form1Pictures pictures_;
    LabelFonts fonts_;
    core::Form1 gadget_;
    ElementPainter painter_;
    QMenu gmenu_;
    QAction *gver_;
    QAction *goff_;
    bool menuOpen_ = false;
    QAction *chosen_ = nullptr; // while the menu is open
    QTimer timer1_;
    std::unique_ptr<VerInfo> verInfo_;
    // The captions that the accessible description was last built from.
    std::string describedClock_;
    std::string describedDate_;
};

} // namespace mirutena::ui
