#include "conformance.h"
#include "win32/fonts.h"
#include "win32/form1_window.h"
#include "win32/painter.h"
#include "win32/pictures.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

namespace mirutena::conformance {
namespace {

constexpr int width = core::clientArea.width;
constexpr int height = core::clientArea.height;

// A client-sized DIB section to draw into or copy to, its pixels read back.
struct ClientImage
{
    ClientImage() { SelectObject(dc.get(), bitmap.get()); }
    Frame frame() const
    {
        GdiFlush();
        Frame out(bits, bits + width * height);
        for (std::uint32_t &pixel : out)
            pixel &= 0xFFFFFFu;
        return out;
    }

    std::uint32_t *bits = nullptr;
    win32::GdiObject<HBITMAP> bitmap = win32::dibSection(width, height, &bits);
    win32::MemoryDc dc = win32::memoryDc();
};

// The table painted as the window paints it, at scale 1, each area clipped.
Frame painted(common::Painter &loop, std::string_view face, std::span<const core::Rect> areas)
{
    const common::Scale scale = 1;
    win32::PictureBitmaps bitmaps(loop.table(), scale);
    win32::LabelFonts fonts(win32::gdiFace(face), scale);
    win32::ElementPainter painter(loop, bitmaps, fonts, scale);
    ClientImage image;
    for (const core::Rect &area : areas) {
        const int saved = SaveDC(image.dc.get());
        IntersectClipRect(image.dc.get(), area.x, area.y, area.right(), area.bottom());
        painter.paint(image.dc.get(), { area.x, area.y, area.right(), area.bottom() });
        RestoreDC(image.dc.get(), saved);
    }
    return image.frame();
}

class Win32Window final : public Window
{
public:
    Win32Window(platform::Clock &clock, platform::RandomSource &random)
        : window_(clock, random)
    {
        window_.show(SW_SHOWNOACTIVATE);
        testing::settleWindow(window_.handle());
        EXPECT_EQ(window_.scale(), 1);
    }
    common::Gadget &gadget() override { return window_.gadget(); }
    common::FrontEnd &frontEnd() override { return window_; }
    void tick() override
    {
        window_.Timer1_Timer();
        UpdateWindow(window_.handle());
    }
    // The window's own pixels, as the screen shows them.
    Frame shown() override
    {
        ClientImage image;
        const HDC screen = GetDC(window_.handle());
        BitBlt(image.dc.get(), 0, 0, width, height, screen, 0, 0, SRCCOPY);
        ReleaseDC(window_.handle(), screen);
        return image.frame();
    }
    Frame paintedWhole() override
    {
        common::Painter loop(gadget().elements(), gadget().eyePatches(), &gadget().scene());
        return painted(loop, gadget().face(), std::span(&core::clientArea, 1));
    }

private:
    win32::Form1Window window_;
};

class Win32FrontEnd final : public FrontEndUnderTest
{
public:
    std::unique_ptr<Window> open(platform::Clock &clock, platform::RandomSource &random) override
    {
        return std::make_unique<Win32Window>(clock, random);
    }
    Frame paint(const core::ElementTable &table, core::EyePatches &patches, std::string_view face,
        std::span<const core::Rect> areas) override
    {
        common::Painter loop(table, patches);
        return painted(loop, face, areas);
    }
};

} // namespace

std::unique_ptr<FrontEndUnderTest> frontEndUnderTest()
{
    return std::make_unique<Win32FrontEnd>();
}

} // namespace mirutena::conformance
