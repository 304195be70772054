#include "win32/ver_info_dialog.h"

#include "common/reduction.h"
#include "win32/fonts.h"
#include "win32/gdi.h"
#include "win32/pictures.h"
#include "win32/types.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace mirutena::win32 {

namespace {

constexpr int image1 = 101;

// What one opening of the dialog builds, all of it gone at its closing.
struct Opening
{
    HWND owner;
    common::Scale scale;
    const common::VerInfoLayout &layout;
    GdiObject<HBITMAP> logoBitmap;
    core::Size logoSize; // in device pixels
    std::vector<GdiObject<HFONT>> fonts; // one for each text
    MemoryDc logoDc;
};

// A dialog template without controls: caption only (no system menu, hence
// no close button and no icon), a fixed frame. The controls are made at
// their pixel places once the dialog knows its DPI.
std::vector<WORD> dialogTemplate(std::string_view caption)
{
    DLGTEMPLATE head {};
    head.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    std::vector<WORD> words(sizeof head / sizeof(WORD));
    std::memcpy(words.data(), &head, sizeof head);
    words.push_back(0); // no menu
    words.push_back(0); // the standard dialog class
    for (const wchar_t character : wideText(caption))
        words.push_back(static_cast<WORD>(character));
    words.push_back(0);
    return words;
}

HWND addControl(HWND dialog, const wchar_t *windowClass, std::string_view text, DWORD style, int id,
    const core::Rect &at, common::Scale scale, HFONT font)
{
    const core::Rect place = scale.device(at);
    const HWND control = CreateWindowExW(0, windowClass, wideText(text).c_str(),
        WS_CHILD | WS_VISIBLE | style, place.x, place.y, place.width, place.height, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The client area where the layout puts it over the owner's client area.
void placeDialog(HWND dialog, const Opening &opening)
{
    POINT origin { 0, 0 };
    ClientToScreen(opening.owner, &origin);
    const core::Rect client = opening.layout.placeOver(opening.scale);
    RECT outer = winRect({ origin.x + client.x, origin.y + client.y, client.width, client.height });
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)),
        FALSE, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), GetDpiForWindow(dialog));
    SetWindowPos(dialog, nullptr, outer.left, outer.top, outer.right - outer.left,
        outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void build(HWND dialog, const Opening &opening)
{
    const common::VerInfoLayout &layout = opening.layout;
    const common::Scale s = opening.scale;
    // Created in the order a reader reads them, which is the order of the
    // children in the stack: the logo, the title, the credit, the address,
    // the button. The controls that overlap, the credit and the address, the
    // title and the button, keep their order to each other.
    const HFONT buttonFont = opening.fonts.back().get();
    // Its text names it for a reader; an owner-drawn control shows none.
    addControl(
        dialog, L"STATIC", layout.logoName, SS_OWNERDRAW, image1, layout.logoPlace, s, buttonFont);
    constexpr DWORD label = SS_LEFT | SS_NOPREFIX;
    for (const std::size_t i : { 2u, 0u, 1u }) {
        const common::DialogText &text = layout.labels[i];
        addControl(dialog, L"STATIC", text.text, label, -1, text.place, s, opening.fonts[i].get());
    }
    // Command1: the only control that takes the focus; Enter and Space press it.
    const HWND command1 = addControl(dialog, L"BUTTON", layout.button.text,
        BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, layout.button.place, s, buttonFont);
    placeDialog(dialog, opening);
    SetFocus(command1);
}

void Command1_Click(HWND dialog)
{
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        build(dialog, *reinterpret_cast<const Opening *>(lParam));
        return FALSE; // the focus is set
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        if (item->CtlID != image1)
            break;
        const auto &opening
            = *reinterpret_cast<const Opening *>(GetWindowLongPtrW(dialog, DWLP_USER));
        BitBlt(item->hDC, 0, 0, opening.logoSize.width, opening.logoSize.height,
            opening.logoDc.get(), 0, 0, SRCCOPY);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            Command1_Click(dialog);
            return TRUE;
        }
        // Escape asks for IDCANCEL; with no cancel button it closes nothing.
        if (LOWORD(wParam) == IDCANCEL)
            return TRUE;
        break;
    case WM_CLOSE:
        // A close command of the window system still closes the dialog.
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        break;
    }
    return FALSE;
}

// The logo at the scale: enlarged pixel for pixel at a whole one, else reduced
// by the area average once for this opening.
GdiObject<HBITMAP> logoBitmap(const core::Picture &logo, common::Scale scale, core::Size &size)
{
    if (scale.whole()) {
        size = { logo.width() * scale.numerator(), logo.height() * scale.numerator() };
        return pictureBitmap(logo, scale.numerator());
    }
    const core::Picture reduced = common::reduced(logo, scale);
    size = { reduced.width(), reduced.height() };
    return pictureBitmap(reduced, 1);
}

} // namespace

void showVerInfoDialog(HWND owner, common::Scale scale, const common::VerInfoLayout &layout)
{
    const std::wstring face = gdiFace(layout.face);
    Opening opening { owner, scale, layout, {}, {}, {}, memoryDc() };
    opening.logoBitmap = logoBitmap(layout.logo, scale, opening.logoSize);
    for (const common::DialogText &text : layout.labels)
        opening.fonts.push_back(
            createFont(face, devicePixelSize(text.pixelSize, scale), false, false));
    opening.fonts.push_back(
        createFont(face, devicePixelSize(layout.button.pixelSize, scale), false, false));
    const HGDIOBJ old = SelectObject(opening.logoDc.get(), opening.logoBitmap.get());

    const std::vector<WORD> words = dialogTemplate(layout.caption);
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
        reinterpret_cast<const DLGTEMPLATE *>(words.data()), owner, &dialogProc,
        reinterpret_cast<LPARAM>(&opening));
    SelectObject(opening.logoDc.get(), old);
}

} // namespace mirutena::win32
