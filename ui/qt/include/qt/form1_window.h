#pragma once

// The main window: the Qt front end of common::Gadget, which it holds by
// value. It turns Qt's events into calls of the gadget and carries out what
// the gadget asks of it (common::FrontEnd). The menu opens from a right press
// on the portrait and from the keyboard's context-menu keys.

#include "common/front_end.h"
#include "common/gadget.h"
#include "platform/local_time.h"
#include "platform/random_source.h"
#include "qt/fonts.h"
#include "qt/painter.h"

#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace mirutena::qt {

class Form1Window : public QWidget, public common::FrontEnd
{
    Q_OBJECT

public:
    // Builds the window and its elements and runs Form_Load; the first tick
    // of Timer1 follows about a second later. Show it to put it on screen.
    Form1Window(platform::Clock &clock, platform::RandomSource &random);
    ~Form1Window() override;

    common::Gadget &gadget() { return gadget_; }
    const common::Gadget &gadget() const { return gadget_; }

    // One tick as Timer1 delivers it.
    void Timer1_Timer() { gadget_.Timer1_Timer(); }

    core::Size measureText(const core::LabelStyle &style, std::string_view utf8) override;
    void repaintAreas(std::span<const core::Rect> areas) override;
    void forgetPicture(const core::Picture &picture) override;
    void armTimer(std::chrono::milliseconds delay) override;
    common::Command popupMenu(common::MenuPlace at) override;
    void showVersionDialog(common::VerInfoLayout layout) override;
    void tellNamesChanged(core::ToldNames::Changes changed) override;
    bool faceInstalled(std::string_view face) override;
    std::size_t glyphsInFace(std::string_view face, std::string_view characters) override;
    common::LineMetrics lineMetrics(
        std::string_view face, const core::LabelStyle &style, std::string_view characters) override;
    core::Size measureDialogText(
        std::string_view face, int pixelSize, std::string_view utf8, int width) override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The gadget takes the screen's device-pixel ratio as its scale.
    void followScale();
    void commandTriggered(QAction *command);
    common::Command commandOf(const QAction *action) const;

    common::Gadget gadget_;
    LabelFonts fonts_;
    ElementPainter painter_;
    QMenu gmenu_; // its actions those of common::menuItems, in order
    bool menuOpen_ = false;
    // A keyboard's menu is open and its window has not had the focus yet.
    bool firstItemOnFocus_ = false;
    QAction *chosen_ = nullptr; // while the menu is open
    QTimer timer1_;
};

} // namespace mirutena::qt
