#include "window_test_support.h"

#include "core/geometry.h"
#include "rendered_pixels.h"
#include "win32/fonts.h"
#include "win32/types.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mirutena::testing {
namespace {

using enum core::ElementName;

struct ElementState
{
    const core::Picture *picture;
    std::string text;
    core::Rect rect;
    bool eye; // an eye overlay
};

std::vector<ElementState> elementStates(const core::ElementTable &table)
{
    std::vector<ElementState> states;
    for (const core::Element &element : table.stack())
        states.push_back({ element.picture, element.text, element.pixelRect(),
            element.id == core::ElementId { Image3, 0 }
                || element.id == core::ElementId { Image4, 0 } });
    return states;
}

// What a step changed, found without the table's own damage list: the old
// and the new rectangle of every element whose picture or text changed,
// clipped to the client area, and of a blink alone the pixels that differ,
// in device pixels.
HRGN changedRegion(const std::vector<ElementState> &before, const std::vector<ElementState> &after,
    const core::Rect &blinked, int scale)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const auto add = [&](const core::Rect &rect) {
        const core::Rect seen = rect.intersected(core::clientArea);
        if (seen.isEmpty())
            return;
        HRGN part = CreateRectRgn(
            seen.x * scale, seen.y * scale, seen.right() * scale, seen.bottom() * scale);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    };
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].picture == after[i].picture && before[i].text == after[i].text)
            continue;
        if (before[i].eye)
            continue;
        add(before[i].rect);
        add(after[i].rect);
    }
    add(blinked);
    return region;
}

std::string boxOf(HRGN region)
{
    RECT box;
    const int kind = GetRgnBox(region, &box);
    if (kind == NULLREGION)
        return "nothing";
    return std::to_string(box.left) + "," + std::to_string(box.top) + " to "
        + std::to_string(box.right) + "," + std::to_string(box.bottom)
        + (kind == COMPLEXREGION ? " (several rectangles)" : "");
}

struct Step
{
    const char *what;
    int hour, minute, second;
    bool quiet;
    friend std::ostream &operator<<(std::ostream &out, const Step &step)
    {
        return out << step.what;
    }
};

// From the first tick at 12:34:56, the eyes open: a blink cycle, a new
// minute, a ten-minute redraw.
constexpr Step steps[] = {
    { "eyes stay open in the same minute", 12, 34, 57, true },
    { "eyes close", 12, 34, 58, false },
    { "eyes open", 12, 34, 59, false },
    { "a new minute, eyes stay open", 12, 35, 0, false },
    { "eyes close", 12, 39, 59, false },
    { "ten-minute redraw", 12, 40, 0, false },
    { "eyes stay open", 12, 40, 1, true },
};

void expectOnlyChangesInvalidated(ShownWindow &f)
{
    const HWND window = f.window.handle();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        ValidateRect(window, nullptr);
        const core::ElementTable &table = f.window.gadget().elements();
        const auto before = elementStates(table);
        const auto pixelsBefore = renderedPictures(table);
        f.clock.set(2024, 7, 18, step.hour, step.minute, step.second);
        f.window.Timer1_Timer();

        HRGN expected = changedRegion(before, elementStates(table),
            differingRect(pixelsBefore, renderedPictures(table)), f.window.scale().numerator());
        HRGN invalid = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(window, invalid, FALSE);
        EXPECT_TRUE(EqualRgn(invalid, expected))
            << "invalidated " << boxOf(invalid) << ", changed " << boxOf(expected);
        EXPECT_EQ(GetUpdateRect(window, nullptr, FALSE) == FALSE, step.quiet);
        DeleteObject(invalid);
        DeleteObject(expected);
        UpdateWindow(window);
    }
}

TEST(Form1Window, InvalidatesWhatATickChangedAndNothingElse)
{
    ShownWindow f;
    ASSERT_EQ(f.window.scale(), 1);
    expectOnlyChangesInvalidated(f);
}

core::Size clientSize(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return { client.right - client.left, client.bottom - client.top };
}

// Every device pixel of the bare portrait, where no other element lies,
// shows the portrait's pixel at scale: nearest neighbour, whole factors.
void expectPortraitAtScale(ShownWindow &f)
{
    const int scale = f.window.scale().numerator();
    const core::ElementTable &table = f.window.gadget().elements();
    const core::Picture &portrait = *table.at({ Image5, 0 }).picture;
    const HDC dc = GetDC(f.window.handle());
    int checked = 0;
    for (int y = 0; y < core::clientArea.height; y += 7) {
        for (int x = 0; x < core::clientArea.width; x += 7) {
            const core::Element *top = table.topmostAt(x, y);
            if (!top || top->id != core::ElementId { Image5, 0 })
                continue;
            const std::uint32_t argb = portrait.pixel(x, y);
            const COLORREF wanted = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx)
                    ASSERT_EQ(GetPixel(dc, x * scale + dx, y * scale + dy), wanted)
                        << "design pixel " << x << "," << y << " at scale " << scale;
            }
            ++checked;
        }
    }
    ReleaseDC(f.window.handle(), dc);
    EXPECT_GT(checked, 500);
}

void moveTo200Percent(ShownWindow &f)
{
    RECT suggested { 40, 30, 40 + 600, 30 + 480 };
    SendMessageW(f.window.handle(), WM_DPICHANGED, MAKEWPARAM(192, 192),
        reinterpret_cast<LPARAM>(&suggested));
    f.settle();
}

TEST(Form1Window, TakesANewDpiAtTwiceTheSizeAndBack)
{
    ShownWindow f;
    const HWND window = f.window.handle();
    expectPortraitAtScale(f);
    const core::Rect clockAt100 = f.window.gadget().elements().at({ Label1, 0 }).pixelRect();
    ASSERT_EQ(clientSize(window), (core::Size { 256, 192 }));

    moveTo200Percent(f);
    EXPECT_EQ(f.window.scale(), 2);
    EXPECT_EQ(clientSize(window), (core::Size { 512, 384 }));
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.top, 30);
    expectPortraitAtScale(f);
    // Measured anew at the new scale, the clock keeps its size in design
    // pixels, give or take the rounding of its glyphs.
    const core::Rect clockAt200 = f.window.gadget().elements().at({ Label1, 0 }).pixelRect();
    EXPECT_EQ(clockAt200.x, clockAt100.x);
    EXPECT_NEAR(clockAt200.width, clockAt100.width, 3);
    EXPECT_NEAR(clockAt200.height, clockAt100.height, 2);
    expectOnlyChangesInvalidated(f);

    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&outer));
    f.settle();
    EXPECT_EQ(f.window.scale(), 1);
    EXPECT_EQ(clientSize(window), (core::Size { 256, 192 }));
    EXPECT_EQ(f.window.gadget().elements().at({ Label1, 0 }).pixelRect(), clockAt100);
}

bool menuSeen = false;

// A popup menu of this thread shown: noted and closed.
void CALLBACK closeAnyMenu(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring_view(name) == L"#32768" && IsWindowVisible(window))
                menuSeen = true;
            return TRUE;
        },
        0);
    if (menuSeen)
        EndMenu();
}

// A right click on the caption asks for the window system's menu; one in
// the client area was the gadget's press already and is not passed on.
TEST(Form1Window, AContextMenuAskedForOnTheCaptionIsTheSystemsAndInTheClientAreaNone)
{
    ShownWindow f;
    const HWND window = f.window.handle();
    RECT outer;
    GetWindowRect(window, &outer);
    POINT client { 0, 0 };
    ClientToScreen(window, &client);
    ASSERT_GT(client.y, outer.top) << "no caption";
    struct Place
    {
        const char *what;
        POINT at;
        bool menu;
    };
    const int middle = (outer.left + outer.right) / 2;
    for (const Place &place :
        { Place { "the caption", { middle, (outer.top + client.y) / 2 }, true },
            Place { "the client area", { middle, client.y + 100 }, false } }) {
        menuSeen = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &closeAnyMenu);
        SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
            MAKELPARAM(place.at.x, place.at.y));
        f.settle();
        KillTimer(nullptr, timer);
        EXPECT_EQ(menuSeen, place.menu) << place.what;
    }
}

// The device pixels a label's text covers at a scale, measured apart from
// the window in a font of the face and the label's style.
SIZE deviceExtent(const core::Element &label, const std::wstring &face, int scale)
{
    const win32::MemoryDc dc = win32::memoryDc();
    const core::LabelStyle &style = *label.style;
    const win32::GdiObject<HFONT> font
        = win32::createFont(face, style.pixelSize * scale, style.bold, style.italic);
    const HGDIOBJ old = SelectObject(dc.get(), font.get());
    const std::wstring text = win32::wideText(label.text);
    SIZE extent {};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc.get(), old);
    return extent;
}

// At 200 % a label is the fewest whole design pixels that hold every device
// pixel of its text: half its device size, rounded up.
TEST(Form1Window, LabelsHoldTheirTextsInWholeDesignPixelsAt200Percent)
{
    ShownWindow f;
    moveTo200Percent(f);
    ASSERT_EQ(f.window.scale(), 2);
    // Hours and months of one digit and two, each weekday: texts of many widths.
    constexpr int moments[][5] = { { 1, 1, 0, 0, 0 }, { 2, 29, 9, 5, 0 }, { 3, 12, 10, 41, 0 },
        { 5, 6, 13, 17, 0 }, { 7, 18, 12, 34, 0 }, { 10, 31, 18, 58, 0 }, { 11, 22, 21, 7, 0 },
        { 12, 31, 23, 59, 0 } };
    const std::wstring face = win32::gdiFace(f.window.gadget().face());
    bool oddSeen = false;
    for (const auto &[month, day, hour, minute, second] : moments) {
        f.clock.set(2024, month, day, hour, minute, second);
        f.window.Timer1_Timer();
        for (const core::ElementName name : { Label1, Label2 }) {
            const core::Element &label = f.window.gadget().elements().at({ name, 0 });
            const SIZE device = deviceExtent(label, face, 2);
            oddSeen = oddSeen || device.cx % 2 != 0 || device.cy % 2 != 0;
            const core::Rect rect = label.pixelRect();
            EXPECT_EQ(rect.width, (device.cx + 1) / 2) << label.text << " is " << device.cx;
            EXPECT_EQ(rect.height, (device.cy + 1) / 2) << label.text << " is " << device.cy;
        }
    }
    EXPECT_TRUE(oddSeen) << "every text an even number of device pixels: rounding not tried";
}

} // namespace
} // namespace mirutena::testing
