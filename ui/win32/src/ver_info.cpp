#include "win32/ver_info.h"

#include "assets/pictures.h"
#include "core/captions.h"
#include "core/ver_info_design.h"
#include "win32/bitmaps.h"
#include "win32/faces.h"
#include "win32/gdi.h"
#include "win32/label_fonts.h"
#include "win32/wide.h"

#include <cstring>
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
    int scale;
    core::Picture logo;
    GdiObject<HBITMAP> logoBitmap;
    GdiObject<HFONT> textFont;
    GdiObject<HFONT> titleFont;
    MemoryDc logoDc;
};

// A dialog template without controls: caption only (no system menu, hence
// no close button and no icon), a fixed frame. The controls are made at
// their pixel places once the dialog knows its DPI.
std::vector<WORD> dialogTemplate()
{
    DLGTEMPLATE head {};
    head.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    std::vector<WORD> words(sizeof head / sizeof(WORD));
    std::memcpy(words.data(), &head, sizeof head);
    words.push_back(0); // no menu
    words.push_back(0); // the standard dialog class
    for (const wchar_t character : wideText(core::verInfoCaption))
        words.push_back(static_cast<WORD>(character));
    words.push_back(0);
    return words;
}

HWND addControl(HWND dialog, const wchar_t *windowClass, std::string_view text, DWORD style, int id,
    const core::Rect &at, int scale, HFONT font)
{
    const HWND control
        = CreateWindowExW(0, windowClass, wideText(text).c_str(), WS_CHILD | WS_VISIBLE | style,
            at.x * scale, at.y * scale, at.width * scale, at.height * scale, dialog,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// Client area centred over the owner's client area, at the design's size.
void placeDialog(HWND dialog, const Opening &opening)
{
    RECT owner;
    GetClientRect(opening.owner, &owner);
    MapWindowPoints(opening.owner, nullptr, reinterpret_cast<POINT *>(&owner), 2);
    const core::Rect client
        = core::centredIn({ core::verInfo::clientSize.width * opening.scale,
                              core::verInfo::clientSize.height * opening.scale },
            { owner.left, owner.top, owner.right - owner.left, owner.bottom - owner.top });
    RECT outer { client.x, client.y, client.right(), client.bottom() };
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)),
        FALSE, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), GetDpiForWindow(dialog));
    SetWindowPos(dialog, nullptr, outer.left, outer.top, outer.right - outer.left,
        outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void build(HWND dialog, const Opening &opening)
{
    namespace design = core::verInfo;
    const int s = opening.scale;
    const HFONT text = opening.textFont.get();
    // Created bottom of the stack first.
    constexpr DWORD label = SS_LEFT | SS_NOPREFIX;
    addControl(dialog, L"STATIC", core::verInfoCredit, label, -1, design::creditPlace, s, text);
    addControl(dialog, L"STATIC", core::verInfoAddress, label, -1, design::addressPlace, s, text);
    addControl(dialog, L"STATIC", core::verInfoTitle, label, -1, design::titlePlace, s,
        opening.titleFont.get());
    addControl(dialog, L"STATIC", {}, SS_OWNERDRAW, image1, design::logoPlace, s, text);
    // Command1: the only control that takes the focus; Enter and Space press it.
    const HWND command1 = addControl(dialog, L"BUTTON", core::okButton,
        BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, design::okPlace, s, text);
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
        BitBlt(item->hDC, 0, 0, opening.logo.width() * opening.scale,
            opening.logo.height() * opening.scale, opening.logoDc.get(), 0, 0, SRCCOPY);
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

} // namespace

VerInfo::VerInfo(HWND owner)
    : owner_(owner)
{
}

void VerInfo::show()
{
    const int scale = scaleForDpi(GetDpiForWindow(owner_));
    const std::wstring &face = japaneseFace();
    Opening opening { owner_, scale, assets::versionLogo(), nullptr,
        createFont(face, core::verInfo::textPixelSize * scale, false, false),
        createFont(face, core::verInfo::titlePixelSize * scale, false, false), memoryDc() };
    opening.logoBitmap = pictureBitmap(opening.logo, scale);
    const HGDIOBJ old = SelectObject(opening.logoDc.get(), opening.logoBitmap.get());

    const std::vector<WORD> words = dialogTemplate();
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
        reinterpret_cast<const DLGTEMPLATE *>(words.data()), owner_, &dialogProc,
        reinterpret_cast<LPARAM>(&opening));
    SelectObject(opening.logoDc.get(), old);
}

} // namespace mirutena::win32
