#pragma once

// The main window. It holds the plain gadget, core::Form1, by value and
// draws that gadget's element table with GDI; it is the gadget's window
// system too (core::WindowSystem: the popup menu, the version dialog, the
// end of the program). Every call into the gadget is followed by an
// invalidation of exactly the areas that the element table reports as
// changed, drawn into a back buffer that lasts as long as the window.

#include "assets/pictures.h"
#include "core/form1.h"
#include "core/window_system.h"
#include "platform/local_time.h"
#include "platform/random_source.h"
#include "win32/accessible.h"
#include "win32/bitmaps.h"
#include "win32/element_painter.h"
#include "win32/gdi.h"
#include "win32/label_fonts.h"

#include <cstdint>
#include <memory>

namespace mirutena::win32 {

class VerInfo;

class Form1Window final : public core::WindowSystem
{
public:
    // Builds the window, centred on the work area, and its elements, and
    // runs Form_Load; the first tick of Timer1 follows about a second later.
    // Show it to put it on screen.
    Form1Window(platform::Clock &clock, platform::RandomSource &random);
    ~Form1Window() override;
    Form1Window(const Form1Window &) = delete;
    Form1Window &operator=(const Form1Window &) = delete;

    HWND handle() const { return window_; }
    core::Form1 &gadget() { return gadget_; }
    // Device pixels to a design pixel: a whole factor from the window's DPI.
    int scale() const { return fonts_.scale(); }

    void show(int showCommand);

    // One tick as Timer1 delivers it: the gadget's tick, the invalidation of
    // what changed, and the timer armed for the next second.
    void Timer1_Timer();

    void popupMenu() override;
    void showVersionDialog() override;
    void endProgram() override;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void paint();
    void mousePress(std::int16_t button, WPARAM keys, LPARAM at);
    bool contextMenu(LPARAM at);
    void runMenu(POINT at);
    void showChanges();
    void armTimer1();
    void changeDpi(unsigned dpi, const RECT &suggested);
    void makeBackBuffer();

    platform::Clock &clock_;
    assets::Form1Pictures pictures_;
    LabelFonts fonts_;
    core::Form1 gadget_;
    Form1Accessibility accessibility_;
    PictureBitmaps bitmaps_;
    ElementPainter painter_;
    MemoryDc backDc_;
    GdiObject<HBITMAP> backBuffer_;
    HGDIOBJ backDcDefault_ = nullptr;
    HMENU gmenu_ = nullptr;
    HWND window_ = nullptr;
    std::unique_ptr<VerInfo> verInfo_;
};

} // namespace mirutena::win32
