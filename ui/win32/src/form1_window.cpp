#include "win32/form1_window.h"

#include "core/captions.h"
#include "core/geometry.h"
#include "core/placement.h"
#include "win32/types.h"
#include "win32/ver_info_dialog.h"

#include <shellscalingapi.h>
#include <windowsx.h>

namespace mirutena::win32 {

namespace {

constexpr wchar_t className[] = L"mirutena.Form1";
// Caption, icon and close button only: neither sized, minimised nor maximised.
constexpr DWORD windowStyle = WS_CAPTION | WS_SYSMENU;
constexpr DWORD windowExStyle = 0;
constexpr UINT_PTR timer1 = 1;
constexpr WORD iconGroup = 1;

HMONITOR primaryMonitor()
{
    return MonitorFromPoint({ 0, 0 }, MONITOR_DEFAULTTOPRIMARY);
}

unsigned primaryMonitorDpi()
{
    UINT x = USER_DEFAULT_SCREEN_DPI;
    UINT y = USER_DEFAULT_SCREEN_DPI;
    GetDpiForMonitor(primaryMonitor(), MDT_EFFECTIVE_DPI, &x, &y);
    return y;
}

void registerWindowClass(WNDPROC procedure)
{
    static const ATOM atom = [&] {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconGroup));
        windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(iconGroup),
            IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // No background brush: the portrait covers the whole client area.
        windowClass.lpszClassName = className;
        return RegisterClassExW(&windowClass);
    }();
    (void)atom;
}

// The window's outer rectangle around that client area, its frame drawn at that DPI.
RECT windowRect(const RECT &client, unsigned dpi)
{
    RECT outer = client;
    AdjustWindowRectExForDpi(&outer, windowStyle, FALSE, windowExStyle, dpi);
    return outer;
}

common::HeldKeys heldKeys(WPARAM keys)
{
    return { (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0 };
}

} // namespace

Form1Window::Form1Window(platform::Clock &clock, platform::RandomSource &random)
    : scale_(common::Scale::fromDpi(static_cast<int>(primaryMonitorDpi())))
    , gadget_(*this, clock, random)
    , fonts_(gdiFace(gadget_.face()), scale_)
    , accessibility_(gadget_.form(), [this] { return scale_; })
    , bitmaps_(gadget_.elements(), scale_)
    , painter_(gadget_.painter(), bitmaps_, fonts_, scale_)
    , backDc_(memoryDc())
{
    makeBackBuffer();

    gmenu_ = CreatePopupMenu();
    UINT id = 0;
    for (const common::MenuItem &item : common::menuItems)
        AppendMenuW(gmenu_, MF_STRING, ++id, wideText(item.text).c_str());

    // On the primary monitor, whose DPI the scale was chosen for.
    registerWindowClass(&Form1Window::windowProc);
    const unsigned dpi = primaryMonitorDpi();
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(primaryMonitor(), &monitor);
    const RECT &work = monitor.rcWork;
    const RECT frame = windowRect({ 0, 0, 0, 0 }, dpi);
    const core::Rect client = core::startPlace(scale_.device(core::clientArea).size(),
        { -frame.left, -frame.top, frame.right, frame.bottom }, coreRect(work));
    const RECT outer = windowRect(winRect(client), dpi);
    CreateWindowExW(windowExStyle, className, wideText(core::windowCaption).c_str(), windowStyle,
        outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
        GetModuleHandleW(nullptr), this);

    gadget_.setScale(scale_);
    gadget_.start();
}

Form1Window::~Form1Window()
{
    if (window_)
        DestroyWindow(window_);
    DestroyMenu(gmenu_);
    SelectObject(backDc_.get(), backDcDefault_);
}

void Form1Window::show(int showCommand)
{
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

void Form1Window::makeBackBuffer()
{
    if (backDcDefault_)
        SelectObject(backDc_.get(), backDcDefault_);
    const core::Rect client = scale_.device(core::clientArea);
    backBuffer_ = dibSection(client.width, client.height);
    backDcDefault_ = SelectObject(backDc_.get(), backBuffer_.get());
}

LRESULT CALLBACK Form1Window::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *self
            = static_cast<Form1Window *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<Form1Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handleMessage(message, wParam, lParam);
}

LRESULT Form1Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the portrait covers the whole client area
    case WM_TIMER:
        if (wParam == timer1) {
            Timer1_Timer();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        mousePress(common::MouseButton::Left, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        mousePress(common::MouseButton::Right, wParam, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        mousePress(common::MouseButton::Middle, wParam, lParam);
        return 0;
    case WM_CONTEXTMENU:
        if (contextMenu(lParam))
            return 0;
        break;
    case WM_DPICHANGED:
        changeDpi(HIWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
        return 0;
    case WM_CLOSE:
        // The close button ends the program: no other window can be open.
        DestroyWindow(window_);
        PostQuitMessage(0);
        return 0;
    case WM_GETOBJECT:
        if (const LRESULT object = accessibility_.answer(window_, wParam, lParam))
            return object;
        break;
    case WM_DESTROY:
        KillTimer(window_, timer1);
        accessibility_.disconnect();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Form1Window::paint()
{
    PAINTSTRUCT paintStruct;
    const HDC dc = BeginPaint(window_, &paintStruct);
    const RECT &area = paintStruct.rcPaint;
    const int saved = SaveDC(backDc_.get());
    IntersectClipRect(backDc_.get(), area.left, area.top, area.right, area.bottom);
    painter_.paint(backDc_.get(), area);
    RestoreDC(backDc_.get(), saved);
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, backDc_.get(),
        area.left, area.top, SRCCOPY);
    EndPaint(window_, &paintStruct);
}

core::Size Form1Window::measureText(const core::LabelStyle &style, std::string_view utf8)
{
    return fonts_.measure(style, utf8);
}

bool Form1Window::faceInstalled(std::string_view face)
{
    return win32::faceInstalled(face);
}

std::size_t Form1Window::glyphsInFace(std::string_view face, std::string_view characters)
{
    return win32::glyphsInFace(face, characters);
}

common::LineMetrics Form1Window::lineMetrics(
    std::string_view face, const core::LabelStyle &style, std::string_view characters)
{
    return win32::lineMetrics(gdiFace(face), style, characters);
}

core::Size Form1Window::measureDialogText(
    std::string_view face, int pixelSize, std::string_view utf8, int width)
{
    // At the scale the dialog is drawn at (showVersionDialog).
    return measureWrapped(gdiFace(face), pixelSize, utf8, width, scale_);
}

void Form1Window::armTimer(std::chrono::milliseconds delay)
{
    // Setting the timer again replaces it, so each arming fires once.
    SetTimer(window_, timer1, static_cast<UINT>(delay.count()), nullptr);
}

void Form1Window::tellNamesChanged(core::ToldNames::Changes changed)
{
    accessibility_.tellChanges(changed);
}

void Form1Window::repaintAreas(std::span<const core::Rect> areas)
{
    for (const core::Rect &rect : areas) {
        const RECT area = deviceRect(rect, scale_);
        InvalidateRect(window_, &area, FALSE);
    }
}

void Form1Window::forgetPicture(const core::Picture &picture)
{
    bitmaps_.forget(picture);
}

void Form1Window::mousePress(common::MouseButton button, WPARAM keys, LPARAM at)
{
    gadget_.mousePress(GET_X_LPARAM(at), GET_Y_LPARAM(at), button, heldKeys(keys));
}

bool Form1Window::contextMenu(LPARAM at)
{
    POINT place { GET_X_LPARAM(at), GET_Y_LPARAM(at) };
    if (place.x == -1 && place.y == -1) {
        // From the keyboard: Shift+F10, the menu key.
        gadget_.openMenuFromKeyboard();
        return true;
    }
    // A right press on the client area was the gadget's to handle already;
    // the caption bar keeps its own menu.
    ScreenToClient(window_, &place);
    RECT client;
    GetClientRect(window_, &client);
    return PtInRect(&client, place) != FALSE;
}

common::Command Form1Window::popupMenu(common::MenuPlace at)
{
    POINT screen { at.x, at.y };
    if (at.atPointer)
        GetCursorPos(&screen);
    else
        ClientToScreen(window_, &screen);
    // From the keyboard the first item is current, as the Down key would
    // make it: the menu's own loop takes the key first.
    if (at.fromKeyboard)
        PostMessageW(window_, WM_KEYDOWN, VK_DOWN, 0);
    // The timer goes on firing in the menu's own message loop meanwhile.
    const auto chosen = static_cast<UINT>(TrackPopupMenu(gmenu_,
        TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, screen.x,
        screen.y, 0, window_, nullptr));
    return chosen >= 1 && chosen <= common::menuItems.size() ? common::menuItems[chosen - 1].command
                                                             : common::Command::None;
}

void Form1Window::showVersionDialog(common::VerInfoLayout layout)
{
    showVerInfoDialog(window_, scale_, layout);
}

void Form1Window::changeDpi(unsigned dpi, const RECT &suggested)
{
    const common::Scale scale = common::Scale::fromDpi(static_cast<int>(dpi));
    if (scale != scale_)
        rescale(scale);
    // The system's place for the window at the new DPI; the size is ours,
    // around a frame as the window system draws it for the window now.
    core::Rect client = scale_.device(core::clientArea);
    client.x = static_cast<int>(suggested.left);
    client.y = static_cast<int>(suggested.top);
    const RECT outer = windowRect(winRect(client), GetDpiForWindow(window_));
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, outer.right - outer.left,
        outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, FALSE);
}

void Form1Window::rescale(common::Scale scale)
{
    scale_ = scale;
    bitmaps_.rescale(scale_);
    makeBackBuffer();
    // The labels measured anew, the scene made or dropped.
    gadget_.setScale(scale_);
}

} // namespace mirutena::win32
