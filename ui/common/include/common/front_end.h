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
//              window owning a common::Gadget, and its main: qt/ (Qt 6
//              Widgets), win32/ (Win32 and GDI), headless/ (no display: an
//              image, FreeType labels, commands on stdin).
// To add a front end, implement this header; ui/headless/ is the smallest
// example. Its ui/<name>/CMakeLists.txt adds its library (linking ui_common),
// its program `mirutena` and the folders of its tests
// (MIRUTENA_FRONT_END_TESTS); one with a window also sets the global property
// MIRUTENA_FRONT_END_HAS_WINDOW, so that it is installed and packed.
// MIRUTENA_FRONT_END=<name> builds it. Its tests link the conformance suite
// (tests/conformance/conformance.h) and run it on the front end.
//
// What a front end calls, and when (Gadget's header says what each does):
//   1. Its window constructs its Gadget member, which asks only faceInstalled
//      and glyphsInFace then: members built from Gadget::face() (fonts) and
//      the canvas may come after it, but must exist before start().
//   2. setScale(s) where the desktop's scale is not 1, before the first show
//      and at each change; the whole client area is then repainted.
//   3. start(), once the window exists: it asks for the first paint, of the
//      whole client area, and arms the timer.
//   4. On events: Timer1_Timer() when the armed timer fires; mousePress() at
//      each button press in the client area, in device pixels;
//      openMenuFromKeyboard() for the keyboard's menu keys (Shift+F10, the
//      Menu key); run() for a menu item chosen while the menu is closed (a
//      screen reader's press), once that request has been answered.
//   5. At each paint of an area, asked by repaintAreas or by the window
//      system: Gadget::painter().paint(canvas, area).
// The timer goes on firing, and 4 and 5 go on, while popupMenu and
// showVersionDialog wait: the Gadget is re-entered while it waits in them.
//
// Places and sizes here are design pixels of the window's client area (256 by
// 192) unless they say device pixels; common::Scale maps one to the other.

#include "common/scale.h"
#include "core/captions.h"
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

// One item of the menu: what it runs, its text, and its name for the toolkit.
struct MenuItem
{
    Command command;
    std::string_view text;
    std::string_view name;
};

// The menu's items, top first; every front end builds its menu from these.
inline constexpr std::array<MenuItem, 2> menuItems {
    { { Command::Version, core::versionCommand, "gver" },
        { Command::Exit, core::exitCommand, "goff" } }
};

// The button of a press, and the keys held at it, as the toolkit reports them.
enum class MouseButton { Left, Right, Middle, Other };
struct HeldKeys
{
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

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
    // device pixels of the main window's client area, both at the scale.
    core::Rect placeOver(Scale scale) const;
};

class ReducedScene;

// What the paint loop asks a front end to draw, bottom of the stack first,
// each call clipped by the front end to the area being painted.
class Canvas
{
public:
    virtual ~Canvas() = default;
    // The picture at its own size from (x, y): an icon through its mask, a
    // bitmap opaque; at a whole scale, each design pixel a block of device pixels.
    virtual void drawPicture(const core::Picture &picture, int x, int y) = 0;
    // The label's text, glyphs only, clipped to its pixelRect() on the
    // device; at the scale's size, never drawn small and enlarged. In the
    // face Gadget::face() (empty: the front end's default face), never
    // LabelStyle::family, which is the design's name only; at the style's
    // pixel size, weight, slant and colour; the pen at the rectangle's left,
    // the baseline at its top plus the font's ascent.
    virtual void drawLabel(const core::Element &label) = 0;
    // Whether every icon drawn here blends exactly as core::over does,
    // channel by channel: then a blink is drawn as one copy of a patch that
    // core::EyePatches composed. Say false where the toolkit rounds its own
    // way (GDI's AlphaBlend).
    virtual bool blendsAsEyePatches() const = 0;
    // At a fractional scale only, instead of every picture: the scene's
    // device pixels within the device area copied as they are, unfiltered.
    virtual void drawScene(const ReducedScene &scene, const core::Rect &deviceArea) = 0;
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

    // One line of the text in the label's style, in the font drawLabel
    // draws it with: its advance and line height in design pixels, of the
    // text as drawn at the gadget's scale. First asked at the first tick.
    virtual core::Size measureText(const core::LabelStyle &style, std::string_view utf8) = 0;
    // Repaints these areas of the client area through Gadget::painter();
    // each rectangle's device pixels are those Scale::device gives. The
    // Gadget forgets them once this returns: paint them now, or hand them
    // to the window system's next paint (Win32 invalidates them); a paint
    // draws the state of its own time either way. Asked first by start(),
    // maybe before the window shows: one that cannot paint yet paints the
    // whole client area at its first show. What repaints leave must equal a
    // whole paint, pixel for pixel.
    virtual void repaintAreas(std::span<const core::Rect> areas) = 0;
    // The picture's pixels are freed once this returns: drop every view or
    // copy of them that the front end keeps. Should it be drawn again, it
    // decodes anew.
    virtual void forgetPicture(const core::Picture &picture) = 0;
    // Arms the one-shot timer that calls Gadget::Timer1_Timer after the
    // delay, on the real clock; arming it again replaces it. It fires inside
    // the menu's and the dialog's waits too.
    virtual void armTimer(std::chrono::milliseconds delay) = 0;
    // Pops up the menu, its items those of menuItems in order, and returns,
    // once it has closed, what was chosen (None where it was dismissed); the
    // Gadget runs it then. MenuPlace's point is in device pixels.
    virtual Command popupMenu(MenuPlace at) = 0;
    // Shows the version dialog modally, its client area at
    // layout.placeOver(scale) over the main window's; returns once it has
    // been closed.
    virtual void showVersionDialog(VerInfoLayout layout) = 0;
    // Ends the program at once, through platform::endProgramNow(): no
    // toolkit handler or destructor runs. Overridden only to watch the end.
    virtual void endProgram();
    // Tells a screen reader that the names at these core::readingOrder
    // positions changed (core::shownName gives them). Where no reader can
    // listen (before the first show, or none connected) it may tell nothing.
    virtual void tellNamesChanged(core::ToldNames::Changes changed) = 0;
    // Whether a face is installed under that name: any of its family names
    // in any language, case ignored, blanks too where the system's font
    // matching ignores them (fontconfig does; common/fontconfig_faces.h). A
    // face the system would only substitute for the name is not installed.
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
    // broken into lines at the width as the front end's word-wrapping dialog
    // label breaks it (after blanks and between two CJK characters at
    // least), a part that no break divides staying whole even where it is
    // wider: its widest line and the height of all its lines, in design
    // pixels, rounded up, of the text as drawn at the scale the dialog is
    // shown at.
    virtual core::Size measureDialogText(
        std::string_view face, int pixelSize, std::string_view utf8, int width)
        = 0;
};

} // namespace mirutena::common
