/*
 * Connects the gadget to the console: lines read become presses, menu requests and frame dumps,
 * and what the gadget asks of its front end is painted, measured or said as a line. run() feeds
 * take() until the input ends, and the timer fires while a line is awaited. Menus and the version
 * dialog read from the same console within the gadget's call, so the lines they consume never
 * reach take().
 */
#include "headless/form1_window.h"

#include "core/shown_names.h"
#include "headless/ver_info_dialog.h"

#include <fstream>
#include <sstream>
#include <string>

namespace mirutena::headless {

namespace {

// The opaque pixels as a binary PPM; false where the file cannot be written.
bool writePpm(const std::string &path, std::span<const std::uint32_t> pixels, core::Size size)
{
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << size.width << ' ' << size.height << "\n255\n";
    // Only the three colour bytes are written and the alpha is dropped; the number of pixels has
    // to match the size in the header.
    for (const std::uint32_t pixel : pixels) {
        const char rgb[] = { static_cast<char>(pixel >> 16 & 0xFF),
            static_cast<char>(pixel >> 8 & 0xFF), static_cast<char>(pixel & 0xFF) };
        file.write(rgb, sizeof rgb);
    }
    // A stream that failed to open ignores the writes above, so this one test covers that case
    // too.
    return static_cast<bool>(file);
}

common::MouseButton buttonNamed(std::string_view name)
{
    if (name == "left")
        return common::MouseButton::Left;
    if (name == "right")
        return common::MouseButton::Right;
    if (name == "middle")
        return common::MouseButton::Middle;
    // An unknown or missing name is still a press, with a button of its own kind.
    return common::MouseButton::Other;
}

} // namespace

// The order of the members matters: fonts_ needs the gadget's face, and painter_ needs both the
// gadget's painter and fonts_.
Form1Window::Form1Window(platform::Clock &clock, platform::RandomSource &random, Console &console)
    : console_(console)
    , gadget_(*this, clock, random)
    , fonts_(gadget_.face())
    , painter_(gadget_.painter(), fonts_)
{
    // Set before start(), so that a timer armed there finds its handler. The handler holds this
    // window, so the console must not fire it once the window is gone.
    console_.onTimer([this] { gadget_.Timer1_Timer(); });
    gadget_.start();
}

void Form1Window::paintWhole()
{
    painter_.paint(core::clientArea);
}

void Form1Window::run()
{
    while (const std::optional<std::string> line = console_.nextLine())
        take(*line);
}

void Form1Window::take(std::string_view line)
{
    std::istringstream words { std::string(line) };
    std::string command;
    words >> command;
    if (command == "frame") {
        std::string path;
        // The path ends at the first blank, so a file name cannot contain one.
        words >> path;
        console_.say(writePpm(path, shown(), { core::clientArea.width, core::clientArea.height })
                ? "frame " + path
                : "frame: cannot write " + path);
    } else if (command == "press") {
        // With "press" alone, x and y keep -1 and the button becomes Other; the press is passed on
        // all the same.
        int x = -1;
        int y = -1;
        std::string button;
        words >> x >> y >> button;
        common::HeldKeys keys;
        // Words that name no key are ignored.
        for (std::string key; words >> key;) {
            keys.shift |= key == "shift";
            keys.ctrl |= key == "ctrl";
            keys.alt |= key == "alt";
        }
        gadget_.mousePress(x, y, buttonNamed(button), keys);
    } else if (command == "menu") {
        gadget_.openMenuFromKeyboard();
    } else if (!command.empty()) {
        console_.say("unknown: " + std::string(line));
    }
}

core::Size Form1Window::measureText(const core::LabelStyle &style, std::string_view utf8)
{
    return fonts_.measure(style, utf8);
}

void Form1Window::repaintAreas(std::span<const core::Rect> areas)
{
    // Each area is painted by itself, so pixels shared by two areas are painted twice.
    for (const core::Rect &area : areas)
        painter_.paint(area);
}

void Form1Window::armTimer(std::chrono::milliseconds delay)
{
    console_.armTimer(delay);
}

common::Command Form1Window::popupMenu(common::MenuPlace at)
{
    std::ostringstream said;
    said << "menu";
    if (at.atPointer)
        said << " at the pointer";
    else
        said << " at " << at.x << ',' << at.y;
    for (const common::MenuItem &item : common::menuItems)
        said << ' ' << item.name << '=' << item.text;
    console_.say(said.str());
    // The timer may fire while this waits, so the gadget can tick with its menu open.
    const std::optional<std::string> chosen = console_.nextLine();
    for (const common::MenuItem &item : common::menuItems) {
        // The whole line must equal the item's name. At the end of the input chosen is empty,
        // equals no name, and the menu closes without a choice.
        if (chosen == item.name)
            return item.command;
    }
    return common::Command::None;
}

void Form1Window::showVersionDialog(common::VerInfoLayout layout)
{
    showVerInfoDialog(console_, layout);
}

void Form1Window::tellNamesChanged(core::ToldNames::Changes changed)
{
    for (std::size_t position = 0; position != core::readingOrder.size(); ++position) {
        // The flags are indexed by position in the reading order, not by element.
        if (changed[position])
            console_.say("name " + core::elementName(core::readingOrder[position]) + ' '
                + std::string(core::shownName(gadget_.elements(), core::readingOrder[position])));
    }
}

bool Form1Window::faceInstalled(std::string_view face)
{
    // The qualifier is needed: inside the class the plain name would find this method and call it
    // without end.
    return headless::faceInstalled(face);
}

std::size_t Form1Window::glyphsInFace(std::string_view face, std::string_view characters)
{
    return headless::glyphsInFace(face, characters);
}

common::LineMetrics Form1Window::lineMetrics(
    std::string_view face, const core::LabelStyle &style, std::string_view characters)
{
    // Opens a font for this one call, unlike measureText(), which uses the cached fonts of the
    // window's own face.
    return headless::lineMetrics(face, style, characters);
}

core::Size Form1Window::measureDialogText(
    std::string_view face, int pixelSize, std::string_view utf8, int width)
{
    // Wraps at the given width, but may report a wider result for an overlong word, which makes
    // the dialog's layout try a smaller size.
    return measureWrapped(face, pixelSize, utf8, width);
}

} // namespace mirutena::headless
