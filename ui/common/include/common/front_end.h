#pragma once

// How the program is built, from the bottom up:
//   platform/  runtime services: the local time, its text, the random source;
//   core/      the gadget's logic and its element table, free of any toolkit;
//   assets/    the built-in pictures;
//   common/    this layer: one Gadget that does, once, what every front end
//              needs done (loading, ticks, repaints, presses, the menu and its
//              commands, the version dialog, the face, the paint order, the
//              screen reader's bookkeeping), talking to its front end only
//              through the interfaces below;
//   ui/<name>/ a front end: an adapter of one toolkit onto this header, its
//              window owning a common::Gadget, and its main.
// To add a front end, implement this header; ui/qt/ is the example. Its
// ui/<name>/CMakeLists.txt adds its library (linking ui_common), its program
// and the folders of its tests; MIRUTENA_FRONT_END=<name> builds it.
//
// Places and sizes here are design pixels of the window's client area (256 by
// 192); a front end that draws at a larger scale multiplies them.

#include "core/elements.h"
#include "core/geometry.h"
#include "core/picture.h"
#include "core/shown_names.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <span>
#include <string_view>

namespace mirutena::common {

// A menu item the user chose, or none.
enum class Command { None, Version, Exit };

// Where the menu pops up: at the pointer, or at a point of the client area.
struct MenuPlace
{
    bool atPointer = true;
    int x = 0;
    int y = 0;
    // Asked for from the keyboard: the first item is made current once the
    // menu holds the focus, so that a screen reader tells that it opened. A
    // right press leaves no item current.
    bool fromKeyboard = false;
    friend bool operator==(const MenuPlace &, const MenuPlace &) = default;
};

// One text or the button of the version dialog.
struct DialogText
{
    std::string_view name; // Label1, Label2, Label3, Command1
    std::string_view text;
    core::Rect place; // in the dialog's client area
    int pixelSize = 0;
};

// The version dialog as one opening shows it, its logo decoded for it.
struct VerInfoLayout
{
    std::string_view caption;
    core::Size clientSize;
    // The face of every text; empty for the front end's default face.
    std::string_view face;
    // Created bottom of the stack first: Label1, Label2, Label3.
    std::array<DialogText, 3> labels;
    core::Picture logo; // Image1, at its own size
    core::Rect logoPlace;
    std::string_view logoName; // for a screen reader
    DialogText button; // Command1, the default button and the only one

    // Its client area centred over the main window's (core::centredIn), in
    // the main window's client coordinates, both drawn at the scale.
    core::Rect placeOver(int scale) const;
};

// What the paint loop asks a front end to draw, bottom of the stack first,
// each call clipped by the front end to the area being painted.
class Canvas
{
public:
    virtual ~Canvas() = default;
    // The picture at its own size from (x, y): an icon through its mask, a bitmap opaque.
    virtual void drawPicture(const core::Picture &picture, int x, int y) = 0;
    // The label's text in its style, glyphs only, clipped to its pixelRect().
    virtual void drawLabel(const core::Element &label) = 0;
    // Whether an icon drawn here blends as core::EyePatches composes: then a
    // blink is drawn as one copy of a pre-composed patch.
    virtual bool blendsAsEyePatches() const = 0;
};

// A face's line in a label's style, in pixels of one size: its em, how far
// its cell reaches above and below the baseline, and how far the ink of the
// characters measured does.
struct LineMetrics
{
    int em = 0;
    int ascent = 0;
    int descent = 0;
    int inkAscent = 0;
    int inkDescent = 0;
};

// What a toolkit supplies to the gadget.
class FrontEnd
{
public:
    virtual ~FrontEnd() = default;

    // One line of the text in the label's style: its advance and line height.
    virtual core::Size measureText(const core::LabelStyle &style, std::string_view utf8) = 0;
    // Repaints these areas of the client area now, through a common::Painter.
    virtual void repaintAreas(std::span<const core::Rect> areas) = 0;
    // The picture's pixels are freed once this returns: drop every view or
    // copy of them that the front end keeps. Should it be drawn again, it
    // decodes anew.
    virtual void forgetPicture(const core::Picture &picture) = 0;
    // Arms the one-shot timer that calls Gadget::Timer1_Timer after the delay.
    virtual void armTimer(std::chrono::milliseconds delay) = 0;
    // Pops up the menu (its items core::versionCommand, core::exitCommand)
    // and returns, once it has closed, what was chosen.
    virtual Command popupMenu(MenuPlace at) = 0;
    // Shows the version dialog modally; returns once it has been closed.
    virtual void showVersionDialog(VerInfoLayout layout) = 0;
    // Ends the program at once.
    virtual void endProgram() = 0;
    // Tells a screen reader that the names at these core::readingOrder
    // positions changed (core::shownName gives them).
    virtual void tellNamesChanged(core::ToldNames::Changes changed) = 0;
    // Whether a face of that name is installed.
    virtual bool faceInstalled(std::string_view face) = 0;
    // How many of the characters (UTF-8, each once) the face draws with
    // glyphs of its own; an empty face is the one drawn where none was chosen.
    virtual std::size_t glyphsInFace(std::string_view face, std::string_view characters) = 0;
    // The line of the face (empty: as for glyphsInFace) in the label's style
    // at its design size, with the ink of the characters (UTF-8).
    virtual LineMetrics lineMetrics(
        std::string_view face, const core::LabelStyle &style, std::string_view characters)
        = 0;
    // The text in the face (empty: as for glyphsInFace) at the pixel size,
    // broken into lines at the width as a dialog label breaks it: its widest
    // line and the height of all its lines, in design pixels, rounded up.
    virtual core::Size measureDialogText(
        std::string_view face, int pixelSize, std::string_view utf8, int width)
        = 0;
};

} // namespace mirutena::common
