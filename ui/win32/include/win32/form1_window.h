#pragma once

// The main window: the Win32 front end of common::Gadget, which it holds by
// value. It turns the window's messages into calls of the gadget and carries
// out what the gadget asks of it (common::FrontEnd), drawing with GDI into a
// back buffer that lasts as long as the window.

#include "common/front_end.h"
#include "common/gadget.h"
#include "common/scale.h"
#include "platform/local_time.h"
#include "platform/random_source.h"
#include "win32/accessible.h"
#include "win32/fonts.h"
#include "win32/gdi.h"
#include "win32/painter.h"
#include "win32/pictures.h"

#include <cstdint>

namespace mirutena::win32 {

class Form1Window final : public common::FrontEnd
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
    common::Gadget &gadget() { return gadget_; }
    // Device pixels to a design pixel: the window's DPI over 96, exactly.
    common::Scale scale() const { return scale_; }

    void show(int showCommand);

    // One tick as Timer1 delivers it.
    void Timer1_Timer() { gadget_.Timer1_Timer(); }

    core::Size measureText(const core::LabelStyle &style, std::string_view utf8) override;
    void repaintAreas(std::span<const core::Rect> areas) override;
    void forgetPicture(const core::Picture &picture) override;
    void armTimer(std::chrono::milliseconds delay) override;
    common::Command popupMenu(common::MenuPlace at) override;
    void showVersionDialog(common::VerInfoLayout layout) override;
    // Nothing is told yet: the window offers no accessible objects of its own.
    void tellNamesChanged(core::ToldNames::Changes changed) override;
    bool faceInstalled(std::string_view face) override;
    std::size_t glyphsInFace(std::string_view face, std::string_view characters) override;
    common::LineMetrics lineMetrics(
        std::string_view face, const core::LabelStyle &style, std::string_view characters) override;
    core::Size measureDialogText(
        std::string_view face, int pixelSize, std::string_view utf8, int width) override;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void paint();
    void mousePress(common::MouseButton button, WPARAM keys, LPARAM at);
    bool contextMenu(LPARAM at);
    void changeDpi(unsigned dpi, const RECT &suggested);
    // Everything laid out and made anew at the scale.
    void rescale(common::Scale scale);
    void makeBackBuffer();

    // The one holder of the scale: the fonts, the painter, the reader's
    // places and the back buffer read it, the bitmaps and the gadget's
    // scene are made at it.
    common::Scale scale_;
    common::Gadget gadget_;
    LabelFonts fonts_;
    Form1Accessibility accessibility_;
    PictureBitmaps bitmaps_;
    ElementPainter painter_;
    MemoryDc backDc_;
    GdiObject<HBITMAP> backBuffer_;
    HGDIOBJ backDcDefault_ = nullptr;
    HMENU gmenu_ = nullptr; // item n + 1 is common::menuItems[n]
    HWND window_ = nullptr;
};

} // namespace mirutena::win32
