// Run by wine_faces_test.py in a wine session whose fontconfig holds only the
// faces of one set-up of font_setups.py, named by MIRUTENA_FONT_SETUP.
#include "common/ver_info.h"
#include "core/captions.h"
#include "core/faces.h"
#include "core/ver_info_design.h"
#include "win32/fonts.h"
#include "win32/types.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace mirutena::testing {
namespace {

using enum core::ElementName;

// How the dialog's credit line meets its label.
enum class Credit {
    FitsAsDesigned,
    Shrunk,
    // The face's line is taller than the label at any size: 9 px, no less.
    FitsAtNoSize,
};

struct FontSetup
{
    std::string_view name;
    // The names of the list that GDI finds installed, the one chosen first.
    std::vector<std::string_view> installed;
    Credit credit;
};

const FontSetup &thisSetup()
{
    static const std::vector<FontSetup> setups {
        { "design", { core::designFamily, "MS PGothic" }, Credit::FitsAsDesigned },
        { "yu_gothic_and_meiryo", { "Yu Gothic UI", "Meiryo", "メイリオ" }, Credit::Shrunk },
        { "no_japanese_face", {}, Credit::FitsAtNoSize },
        { "dejavu", {}, Credit::FitsAtNoSize },
    };
    const char *name = std::getenv("MIRUTENA_FONT_SETUP");
    const auto found = std::find_if(setups.begin(), setups.end(),
        [&](const FontSetup &setup) { return name && setup.name == name; });
    if (found == setups.end()) {
        ADD_FAILURE() << "no known set-up in MIRUTENA_FONT_SETUP";
        std::exit(2);
    }
    return *found;
}

TEST(Faces, GdiFindsTheSetUpsFacesByEachOfTheirNamesAndTheFirstIsChosen)
{
    const FontSetup &setup = thisSetup();
    for (const std::string_view face : core::japaneseFaces) {
        const bool listed = std::find(setup.installed.begin(), setup.installed.end(), face)
            != setup.installed.end();
        EXPECT_EQ(win32::faceInstalled(face), listed) << face;
    }
    ShownWindow f;
    const std::string_view first = setup.installed.empty() ? "" : setup.installed.front();
    EXPECT_EQ(f.window.gadget().face(), first);
}

struct Ink
{
    int count = 0;
    int top = 1 << 20;
    int bottom = -1;
    int right = -1;
};

// Whether a symbol or an eye covers the point, above or below a label.
bool onASymbolOrAnEye(const core::ElementTable &table, int x, int y)
{
    return std::any_of(table.stack().begin(), table.stack().end(), [&](const core::Element &e) {
        const bool seenPicture = e.id == core::ElementId { Image2, e.id.index }
            || e.id == core::ElementId { Image3, 0 } || e.id == core::ElementId { Image4, 0 };
        return seenPicture && e.pixelRect().contains(x, y);
    });
}

// The pixels of the label's colour in the window that the portrait beneath
// does not have, where no symbol or eye lies on it: the glyphs the label
// drew.
Ink inkOf(ShownWindow &f, const core::Element &label)
{
    const core::ElementTable &table = f.window.gadget().elements();
    const core::Picture &portrait = *table.at({ Image5, 0 }).picture;
    const std::uint32_t rgb = label.style->rgb;
    const COLORREF colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    const HDC dc = GetDC(f.window.handle());
    Ink ink;
    for (int y = 0; y < core::clientArea.height; ++y) {
        for (int x = 0; x < core::clientArea.width; ++x) {
            if (onASymbolOrAnEye(table, x, y))
                continue;
            if (GetPixel(dc, x, y) != colour || (portrait.pixel(x, y) & 0xFFFFFFu) == rgb)
                continue;
            ++ink.count;
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ink.right = std::max(ink.right, x);
        }
    }
    ReleaseDC(f.window.handle(), dc);
    return ink;
}

TEST(Faces, BothLabelsAreDrawnInTheirDesignPlaces)
{
    thisSetup();
    ShownWindow f;
    // A short and a long clock and date.
    constexpr int moments[][4] = { { 1, 1, 0, 5 }, { 12, 31, 23, 59 } };
    for (const auto &[month, day, hour, minute] : moments) {
        f.clock.set(2024, month, day, hour, minute, 0);
        f.window.Timer1_Timer();
        f.settle();
        const core::Element &clock = f.window.gadget().elements().at({ Label1, 0 });
        const core::Element &date = f.window.gadget().elements().at({ Label2, 0 });
        const Ink clockInk = inkOf(f, clock);
        const Ink dateInk = inkOf(f, date);
        // The clock from the top-left corner, its glyphs starting at the top.
        EXPECT_GT(clockInk.count, 80) << clock.text;
        EXPECT_LE(clockInk.top, 6) << clock.text;
        EXPECT_LE(clockInk.bottom, 32) << clock.text;
        // The date above the bottom edge, ending at its right edge.
        EXPECT_GT(dateInk.count, 80) << date.text;
        EXPECT_GE(dateInk.top, 160) << date.text;
        EXPECT_LE(dateInk.top, 166) << date.text;
        EXPECT_LE(dateInk.bottom, 191) << date.text;
        EXPECT_GE(dateInk.right, 240) << date.text;
        EXPECT_LE(dateInk.right, 249) << date.text;
    }
}

// Where the version dialog's credit line is, its font and its text, read from
// the open dialog.
struct CreditLabel
{
    bool found = false;
    RECT client {};
    LOGFONTW font {};
    int linesHeight = 0;
    int linesWidth = 0;
    int charset = -1; // as GDI realised the font
};

CreditLabel shown;

BOOL CALLBACK readCredit(HWND control, LPARAM)
{
    std::wstring text(64, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    if (text != win32::wideText(core::verInfoCredit))
        return TRUE;
    shown.found = true;
    GetClientRect(control, &shown.client);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    GetObjectW(font, sizeof shown.font, &shown.font);
    // Broken into lines as the label breaks it.
    const HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, font);
    shown.charset = GetTextCharset(dc);
    RECT lines { 0, 0, shown.client.right, 0 };
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &lines,
        DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    shown.linesHeight = lines.bottom - lines.top;
    shown.linesWidth = lines.right - lines.left;
    return FALSE;
}

void CALLBACK readDialogThenClose(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND dialog = FindWindowW(nullptr, win32::wideText(core::verInfoCaption).c_str());
    if (!dialog || !IsWindowVisible(dialog))
        return; // not open yet
    KillTimer(nullptr, timer);
    EnumChildWindows(dialog, &readCredit, 0);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST(Faces, TheCreditLineFitsItsLabelShrunkOnlyWhereItWouldNotFitAsDesigned)
{
    const FontSetup &setup = thisSetup();
    ShownWindow f;
    const std::wstring face = win32::gdiFace(f.window.gadget().face());
    const core::Rect place = core::verInfo::creditPlace;
    const core::Size atDesignSize = win32::measureWrapped(
        face, core::verInfo::textPixelSize, core::verInfoCredit, place.width, 1);
    EXPECT_EQ(atDesignSize.height <= place.height, setup.credit == Credit::FitsAsDesigned)
        << "at 12 px the line is " << atDesignSize.width << " by " << atDesignSize.height;

    const common::VerInfoLayout layout
        = common::VerInfo(f.window, f.window.gadget().face()).layout();
    const int size = layout.labels[0].pixelSize;
    switch (setup.credit) {
    case Credit::FitsAsDesigned:
        EXPECT_EQ(size, core::verInfo::textPixelSize);
        break;
    case Credit::Shrunk:
        EXPECT_LT(size, core::verInfo::textPixelSize);
        EXPECT_GE(size, common::smallestDialogPixelSize);
        break;
    case Credit::FitsAtNoSize:
        EXPECT_EQ(size, common::smallestDialogPixelSize);
        break;
    }

    shown = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &readDialogThenClose);
    f.window.gadget().run(common::Command::Version);
    KillTimer(nullptr, timer);
    ASSERT_TRUE(shown.found) << "no credit line in the dialog";
    EXPECT_EQ(shown.font.lfHeight, -size);
    // Asked for in the Japanese character set, and so realised where a face has it.
    EXPECT_EQ(shown.charset == SHIFTJIS_CHARSET, !setup.installed.empty()) << shown.charset;
    EXPECT_LE(shown.linesWidth, shown.client.right);
    EXPECT_EQ(shown.linesHeight <= shown.client.bottom, setup.credit != Credit::FitsAtNoSize)
        << "the lines are " << shown.linesHeight << " tall in a label of " << shown.client.bottom;
}

} // namespace
} // namespace mirutena::testing
