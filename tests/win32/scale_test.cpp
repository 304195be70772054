// The window at each desktop scale it starts at (the prefix's LogPixels,
// set by the CTest entry that runs one row of the table), checked against
// rules the test computes itself: a design edge e lies at device edge
// round(e * dpi / 96), halves up, and each device pixel of the pictures is
// the area-weighted mean of the design pixels it covers.
#include "window_test_support.h"

#include "common/front_end.h"
#include "core/geometry.h"
#include "rendered_pixels.h"
#include "win32/fonts.h"
#include "win32/pictures.h"
#include "win32/types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace mirutena::core {
void PrintTo(const Size &size, std::ostream *out)
{
    *out << size.width << " x " << size.height;
}
} // namespace mirutena::core

namespace mirutena::testing {
namespace {

using enum core::ElementName;

struct Row
{
    unsigned dpi;
    core::Size client;
    core::Size dialog;
    // Where a change of DPI takes the window in TakesANewDpi.
    unsigned movesTo;
};

constexpr Row rows[] = {
    { 96, { 256, 192 }, { 222, 125 }, 192 },
    { 120, { 320, 240 }, { 278, 156 }, 144 },
    { 144, { 384, 288 }, { 333, 188 }, 96 },
    { 168, { 448, 336 }, { 389, 219 }, 120 },
    { 192, { 512, 384 }, { 444, 250 }, 288 },
    { 288, { 768, 576 }, { 666, 375 }, 168 },
};

void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.dpi << " dpi";
}

// A design edge at a DPI, in device pixels: round(e * dpi / 96), halves up.
int device(int design, unsigned dpi)
{
    return (2 * design * static_cast<int>(dpi) + 96) / 192;
}

RECT deviceRect(const core::Rect &design, unsigned dpi)
{
    return { device(design.x, dpi), device(design.y, dpi), device(design.right(), dpi),
        device(design.bottom(), dpi) };
}

bool whole(unsigned dpi)
{
    return dpi % 96 == 0;
}

core::Size clientSize(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return { client.right - client.left, client.bottom - client.top };
}

POINT clientOrigin(HWND window)
{
    POINT origin { 0, 0 };
    ClientToScreen(window, &origin);
    return origin;
}

// The client area's pixels as the window shows them, 0x00RRGGBB.
std::vector<std::uint32_t> shownPixels(HWND window, core::Size size)
{
    std::uint32_t *bits = nullptr;
    const win32::GdiObject<HBITMAP> bitmap = win32::dibSection(size.width, size.height, &bits);
    const win32::MemoryDc memory = win32::memoryDc();
    const HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
    const HDC dc = GetDC(window);
    BitBlt(memory.get(), 0, 0, size.width, size.height, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    GdiFlush();
    std::vector<std::uint32_t> pixels(bits, bits + size.width * size.height);
    SelectObject(memory.get(), old);
    for (std::uint32_t &pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

// The design picture layer reduced to a DPI by the area average: device
// pixel i covers [96 i, 96 (i + 1)) in units of which a design pixel has dpi.
std::vector<std::uint32_t> areaAverage(
    const std::vector<std::uint32_t> &design, unsigned dpi, core::Size size)
{
    const int d = static_cast<int>(dpi);
    const auto overlap = [d](int deviceIndex, int designIndex) {
        const int from = std::max(96 * deviceIndex, d * designIndex);
        const int to = std::min(96 * (deviceIndex + 1), d * (designIndex + 1));
        return std::max(0, to - from);
    };
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size.width * size.height));
    for (int j = 0; j < size.height; ++j) {
        for (int i = 0; i < size.width; ++i) {
            double sum[3] = {};
            for (int y = 96 * j / d; y <= (96 * (j + 1) - 1) / d; ++y) {
                for (int x = 96 * i / d; x <= (96 * (i + 1) - 1) / d; ++x) {
                    const double weight = overlap(i, x) * overlap(j, y);
                    const std::uint32_t pixel
                        = design[static_cast<std::size_t>(y * core::clientArea.width + x)];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += weight * ((pixel >> (8 * c)) & 0xFF);
                }
            }
            std::uint32_t mean = 0;
            for (int c = 0; c < 3; ++c)
                mean |= static_cast<std::uint32_t>(sum[c] / (96.0 * 96.0) + 0.5) << (8 * c);
            out[static_cast<std::size_t>(j * size.width + i)] = mean;
        }
    }
    return out;
}

int channelDistance(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most,
            std::abs(
                static_cast<int>((a >> (8 * c)) & 0xFF) - static_cast<int>((b >> (8 * c)) & 0xFF)));
    return most;
}

bool inLabel(const core::ElementTable &table, unsigned dpi, int x, int y)
{
    for (const core::ElementName name : { Label1, Label2 }) {
        const RECT place = deviceRect(table.at({ name, 0 }).pixelRect(), dpi);
        if (x >= place.left && x < place.right && y >= place.top && y < place.bottom)
            return true;
    }
    return false;
}

std::string at(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

class AtScale : public ::testing::TestWithParam<Row>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetDpiForWindow(f.window.handle()), row().dpi)
            << "run at another LogPixels than this row's";
    }
    const Row &row() const { return GetParam(); }
    HWND window() { return f.window.handle(); }
    const core::ElementTable &table() { return f.window.gadget().elements(); }

    // Every device pixel of the pictures, where no label lies, against the
    // area average of the design layer: equal at a whole scale, within one
    // per channel at any other.
    void expectPicturesAsTheAreaAverage(unsigned dpi)
    {
        const core::Size size = clientSize(window());
        const std::vector<std::uint32_t> shown = shownPixels(window(), size);
        const std::vector<std::uint32_t> wanted = areaAverage(renderedPictures(table()), dpi, size);
        const int tolerance = whole(dpi) ? 0 : 1;
        int wrong = 0;
        std::string first;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const auto i = static_cast<std::size_t>(y * size.width + x);
                if (inLabel(table(), dpi, x, y)
                    || channelDistance(shown[i], wanted[i]) <= tolerance)
                    continue;
                if (wrong++ == 0)
                    first = at(x, y) + ": " + std::to_string(shown[i]) + " for "
                        + std::to_string(wanted[i]);
            }
        }
        EXPECT_EQ(wrong, 0) << "device pixels off the area average at " << dpi << " dpi, the first "
                            << first;
    }

    ShownWindow f;
};

// What `close` measured of the first visible window of the class that shows
// while the call runs its modal loop, `close` then closing it; nothing where
// none showed.
std::optional<core::Rect> caughtWhile(
    const wchar_t *windowClass, core::Rect (*close)(HWND shown), const std::function<void()> &call)
{
    static const wchar_t *wanted;
    static core::Rect (*closing)(HWND);
    static std::optional<core::Rect> seen;
    wanted = windowClass;
    closing = close;
    seen.reset();
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND found = FindWindowW(wanted, nullptr);
        if (found && IsWindowVisible(found) && !seen)
            seen = closing(found);
    });
    call();
    KillTimer(nullptr, timer);
    return seen;
}

// The client area of the dialog that the call shows, on the screen; closed
// with its button.
std::optional<core::Rect> dialogShownBy(const std::function<void()> &call)
{
    return caughtWhile(
        L"#32770",
        [](HWND dialog) {
            RECT client;
            GetClientRect(dialog, &client);
            POINT origin { 0, 0 };
            ClientToScreen(dialog, &origin);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return core::Rect { origin.x, origin.y, client.right, client.bottom };
        },
        call);
}

// The menu that the call opens, closed as soon as it shows: its corner.
std::optional<POINT> menuOpenedBy(const std::function<void()> &call)
{
    const std::optional<core::Rect> menu = caughtWhile(
        L"#32768",
        [](HWND shown) {
            RECT place;
            GetWindowRect(shown, &place);
            EndMenu();
            return win32::coreRect(place);
        },
        call);
    if (!menu)
        return std::nullopt;
    return POINT { menu->x, menu->y };
}

TEST_P(AtScale, SizesTheClientAreaAndTheDialog)
{
    EXPECT_EQ(clientSize(window()), row().client);
    const std::optional<core::Rect> dialog
        = dialogShownBy([this] { f.window.gadget().run(common::Command::Version); });
    ASSERT_TRUE(dialog) << "no dialog showed";
    EXPECT_EQ(dialog->size(), row().dialog);
    // Centred over the client area.
    const POINT origin = clientOrigin(window());
    const core::Size client = clientSize(window());
    EXPECT_NEAR(2 * (dialog->x - origin.x) + dialog->width, client.width, 1);
    EXPECT_NEAR(2 * (dialog->y - origin.y) + dialog->height, client.height, 1);
}

TEST_P(AtScale, OpensTheKeyboardMenuOverThePortraitsMiddle)
{
    const std::optional<POINT> menu
        = menuOpenedBy([this] { f.window.gadget().openMenuFromKeyboard(); });
    ASSERT_TRUE(menu);
    const POINT origin = clientOrigin(window());
    EXPECT_EQ(menu->x, origin.x + device(128, row().dpi));
    EXPECT_EQ(menu->y, origin.y + device(96, row().dpi));
}

// Right presses on both sides of every element's drawn edges, and across the
// window: the menu opens exactly where the portrait is the element drawn on top.
TEST_P(AtScale, PressesHitTheElementDrawnThere)
{
    const unsigned dpi = row().dpi;
    const core::Size client = clientSize(window());
    ASSERT_EQ(client, row().client);
    std::vector<POINT> points;
    for (const core::Element &element : table().stack()) {
        const RECT r = deviceRect(element.pixelRect(), dpi);
        const LONG midX = (r.left + r.right) / 2;
        const LONG midY = (r.top + r.bottom) / 2;
        for (const POINT p : { POINT { r.left - 1, midY }, POINT { r.left, midY },
                 POINT { r.right - 1, midY }, POINT { r.right, midY }, POINT { midX, r.top - 1 },
                 POINT { midX, r.top }, POINT { midX, r.bottom - 1 }, POINT { midX, r.bottom } })
            points.push_back(p);
    }
    for (int y = client.height / 10; y < client.height; y += client.height / 5) {
        for (int x = client.width / 12; x < client.width; x += client.width / 6)
            points.push_back({ x, y });
    }
    const auto drawnOnTop = [&](POINT p) -> const core::Element * {
        for (const core::Element &element : table().stack()) {
            const RECT r = deviceRect(element.pixelRect(), dpi);
            if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
                return &element;
        }
        return nullptr;
    };
    int portraitPresses = 0;
    for (const POINT p : points) {
        if (p.x < 0 || p.y < 0 || p.x >= client.width || p.y >= client.height)
            continue;
        const core::Element *top = drawnOnTop(p);
        const bool portrait = top && top->id.name == Image5;
        portraitPresses += portrait ? 1 : 0;
        const bool opened = menuOpenedBy([&] {
            SendMessageW(window(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
        }).has_value();
        EXPECT_EQ(opened, portrait) << "a right press at " << at(p.x, p.y);
    }
    EXPECT_GT(portraitPresses, 10);
}

TEST_P(AtScale, ShowsThePicturesAsTheirAreaAverage)
{
    ASSERT_EQ(clientSize(window()), row().client);
    expectPicturesAsTheAreaAverage(row().dpi);
}

// Each label's text is drawn in the face at its pixel size times the scale,
// in a rectangle that holds it: the test draws the same text in that font
// over the pictures beneath it, at the label's edge (its left, or a
// right-aligned label's right), and finds the window's pixels at some
// height within the label.
TEST_P(AtScale, DrawsTheLabelsInTheirFontAtTheScaledSize)
{
    const unsigned dpi = row().dpi;
    const core::Size size = clientSize(window());
    ASSERT_EQ(size, row().client);
    const std::vector<std::uint32_t> shown = shownPixels(window(), size);
    const std::vector<std::uint32_t> beneath = areaAverage(renderedPictures(table()), dpi, size);
    const std::wstring face = win32::gdiFace(f.window.gadget().face());
    for (const core::ElementName name : { Label1, Label2 }) {
        const core::Element &label = table().at({ name, 0 });
        SCOPED_TRACE(label.text);
        const RECT place = deviceRect(label.pixelRect(), dpi);
        const core::LabelStyle &style = *label.style;
        const bool right = style.alignment == core::Alignment::Right;
        const win32::GdiObject<HFONT> font
            = win32::createFont(face, device(style.pixelSize, dpi), style.bold, style.italic);
        const std::wstring text = win32::wideText(label.text);

        // The label is the fewest design pixels that hold the text's advance
        // at this scale, wherever it starts.
        const win32::MemoryDc measuring = win32::memoryDc();
        const HGDIOBJ measuringFont = SelectObject(measuring.get(), font.get());
        SIZE extent {};
        GetTextExtentPoint32W(
            measuring.get(), text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(measuring.get(), measuringFont);
        const int d = static_cast<int>(dpi);
        EXPECT_EQ(label.pixelRect().width, (static_cast<int>(extent.cx) * 96 + d - 1) / d)
            << "for " << extent.cx << " device pixels";
        EXPECT_GE(place.right - place.left, extent.cx);

        int best = -1;
        for (int raise = 0; raise <= 12 && best != 0; ++raise) {
            std::uint32_t *bits = nullptr;
            const win32::GdiObject<HBITMAP> bitmap
                = win32::dibSection(size.width, size.height, &bits);
            std::copy(beneath.begin(), beneath.end(), bits);
            const win32::MemoryDc dc = win32::memoryDc();
            const HGDIOBJ oldBitmap = SelectObject(dc.get(), bitmap.get());
            const HGDIOBJ oldFont = SelectObject(dc.get(), font.get());
            IntersectClipRect(dc.get(), place.left, place.top, place.right, place.bottom);
            SetTextColor(
                dc.get(), RGB((style.rgb >> 16) & 0xFF, (style.rgb >> 8) & 0xFF, style.rgb & 0xFF));
            SetBkMode(dc.get(), TRANSPARENT);
            SetTextAlign(dc.get(), right ? UINT { TA_TOP | TA_RIGHT } : UINT { TA_TOP | TA_LEFT });
            TextOutW(dc.get(), right ? place.right : place.left, place.top - raise, text.c_str(),
                static_cast<int>(text.size()));
            GdiFlush();
            int wrong = 0;
            for (LONG y = place.top; y < place.bottom; ++y) {
                for (LONG x = place.left; x < place.right; ++x) {
                    const auto i = static_cast<std::size_t>(y * size.width + x);
                    wrong += channelDistance(shown[i], bits[i] & 0xFFFFFF) > 2 ? 1 : 0;
                }
            }
            SelectObject(dc.get(), oldFont);
            SelectObject(dc.get(), oldBitmap);
            if (best < 0 || wrong < best)
                best = wrong;
        }
        EXPECT_EQ(best, 0) << "device pixels of the label unlike its text in "
                           << device(style.pixelSize, dpi) << "-pixel type";
    }
}

struct Step
{
    const char *what;
    int hour, minute, second;
};

// From the first tick at 12:34:56, the eyes open.
constexpr Step steps[] = {
    { "eyes close", 12, 34, 58 },
    { "eyes open", 12, 34, 59 },
    { "a new minute", 12, 35, 0 },
    { "eyes close", 12, 39, 59 },
    { "ten-minute redraw", 12, 40, 0 },
    { "eyes open", 12, 40, 1 },
};

// After each change the pictures are still their area average, and what a
// repaint of only the changed areas shows is what a whole repaint shows.
TEST_P(AtScale, RepaintsWhatATickChangedAsAWholeRepaintWould)
{
    const core::Size size = clientSize(window());
    ASSERT_EQ(size, row().client);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        f.clock.set(2024, 7, 18, step.hour, step.minute, step.second);
        f.window.Timer1_Timer();
        UpdateWindow(window());
        expectPicturesAsTheAreaAverage(row().dpi);
        const std::vector<std::uint32_t> partly = shownPixels(window(), size);
        InvalidateRect(window(), nullptr, FALSE);
        UpdateWindow(window());
        const std::vector<std::uint32_t> wholly = shownPixels(window(), size);
        int differing = 0;
        std::string first;
        for (std::size_t i = 0; i != partly.size(); ++i) {
            if (partly[i] != wholly[i] && differing++ == 0)
                first = at(static_cast<int>(i) % size.width, static_cast<int>(i) / size.width);
        }
        EXPECT_EQ(differing, 0) << "device pixels unlike a whole repaint, the first at " << first;
    }
}

// A change of DPI lays the window out anew where the window system suggests,
// and a portrait first shown after it is drawn at the new scale.
TEST_P(AtScale, TakesANewDpi)
{
    const unsigned dpi = row().movesTo;
    RECT suggested { 40, 30, 40 + 600, 30 + 480 };
    SendMessageW(
        window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    f.settle();
    const Row &to = *std::find_if(
        std::begin(rows), std::end(rows), [dpi](const Row &r) { return r.dpi == dpi; });
    ASSERT_EQ(clientSize(window()), to.client);
    RECT outer;
    GetWindowRect(window(), &outer);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.top, 30);
    expectPicturesAsTheAreaAverage(dpi);

    // Ten-minute redraws until another portrait shows.
    const core::Picture *before = table().at({ Image5, 0 }).picture;
    for (int hour = 13; hour < 20 && table().at({ Image5, 0 }).picture == before; ++hour) {
        f.clock.set(2024, 7, 18, hour, 0, 0);
        f.window.Timer1_Timer();
        UpdateWindow(window());
    }
    ASSERT_NE(table().at({ Image5, 0 }).picture, before) << "no other portrait came";
    expectPicturesAsTheAreaAverage(dpi);

    const std::optional<POINT> menu
        = menuOpenedBy([this] { f.window.gadget().openMenuFromKeyboard(); });
    ASSERT_TRUE(menu);
    const POINT origin = clientOrigin(window());
    EXPECT_EQ(menu->x, origin.x + device(128, dpi));
    EXPECT_EQ(menu->y, origin.y + device(96, dpi));
}

std::string rowName(const ::testing::TestParamInfo<Row> &row)
{
    return "At" + std::to_string(row.param.dpi);
}

INSTANTIATE_TEST_SUITE_P(Dpi, AtScale, ::testing::ValuesIn(rows), rowName);

} // namespace
} // namespace mirutena::testing
