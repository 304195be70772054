#pragma once

// The main window of the headless front end: common::Gadget, held by value,
// painting into an image of its client area at scale 1, driven by lines on
// the console and by its timer on the real clock. It is the stub host of the
// contract in common/front_end.h: the smallest front end, for tests and as
// the example of a new one.
//
// The lines it takes (run()), each answered on the console:
//   frame FILE          writes the client area as it is shown now, as PPM
//   press X Y BUTTON [shift] [ctrl] [alt]
//                       a press at a client pixel; BUTTON left, right or middle
//   menu                the menu asked for from the keyboard
// A menu, once open, takes the name of an item (gver, goff) or any other
// line to close without a choice; the version dialog takes "ok".

#include "common/front_end.h"
#include "common/gadget.h"
#include "headless/console.h"
#include "headless/fonts.h"
#include "headless/painter.h"
#include "platform/local_time.h"
#include "platform/random_source.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace mirutena::headless {

class Form1Window final : public common::FrontEnd
{
public:
    // Builds the window and its elements, runs Form_Load and paints the
    // whole client area; the first tick follows about a second later.
    Form1Window(platform::Clock &clock, platform::RandomSource &random, Console &console);
    Form1Window(const Form1Window &) = delete;
    Form1Window &operator=(const Form1Window &) = delete;

    common::Gadget &gadget() { return gadget_; }
    // The client area as shown now, premultiplied ARGB32 row by row.
    std::span<const std::uint32_t> shown() const { return painter_.pixels(); }
    // Paints the whole client area afresh, as at an exposure.
    void paintWhole();

    // Takes lines until the input ends.
    void run();
    // One line of those run() takes.
    void take(std::string_view line);

    core::Size measureText(const core::LabelStyle &style, std::string_view utf8) override;
    void repaintAreas(std::span<const core::Rect> areas) override;
    void forgetPicture(const core::Picture &) override { }
    void armTimer(std::chrono::milliseconds delay) override;
    common::Command popupMenu(common::MenuPlace at) override;
    void showVersionDialog(common::VerInfoLayout layout) override;
    // Said on the console, in reading order, as a screen reader would hear.
    void tellNamesChanged(core::ToldNames::Changes changed) override;
    bool faceInstalled(std::string_view face) override;
    std::size_t glyphsInFace(std::string_view face, std::string_view characters) override;
    common::LineMetrics lineMetrics(
        std::string_view face, const core::LabelStyle &style, std::string_view characters) override;
    core::Size measureDialogText(
        std::string_view face, int pixelSize, std::string_view utf8, int width) override;

private:
    Console &console_;
    // Built before the first measure, which comes with the first tick.
    common::Gadget gadget_;
    LabelFonts fonts_;
    ElementPainter painter_;
};

} // namespace mirutena::headless
