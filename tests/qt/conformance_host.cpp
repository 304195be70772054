/*
 * Fits the Qt front end to the interfaces of the conformance checks. One adapter holds a live
 * window, whose ticks come through tick() while its own timer is held, and gives its pixels as
 * frames; the other opens such windows, or paints chosen areas of a table into an image with no
 * window at all. Both paths end in frameOf(), so their frames compare directly.
 */
#include "conformance.h"
#include "qt/form1_window.h"
#include "qt/painter.h"
#include "window_checks.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <QTimer>

namespace mirutena::conformance {
namespace {

// Pixels go row by row from the top left. The mask drops the unused top byte of RGB32, so
// 0xFF102030 is kept as 0x102030.
Frame frameOf(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Frame frame;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x)
            frame.push_back(rgb.pixel(x, y) & 0xFFFFFFu);
    }
    return frame;
}

class QtWindow final : public Window
{
public:
    QtWindow(platform::Clock &clock, platform::RandomSource &random)
        : window_(clock, random)
    {
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        uitest::settle();
        holdTimer();
    }
    common::Gadget &gadget() override { return window_.gadget(); }
    common::FrontEnd &frontEnd() override { return window_; }
    void tick() override
    {
        window_.Timer1_Timer();
        // Held again before settling, so that a timer the handler may have set going does not add
        // a tick of its own.
        holdTimer();
        uitest::settle();
    }
    Frame shown() override { return frameOf(uitest::onScreen(window_)); }
    Frame paintedWhole() override { return frameOf(uitest::freshlyPainted(window_)); }

private:
    void holdTimer() { window_.findChild<QTimer *>(QStringLiteral("Timer1"))->stop(); }

    qt::Form1Window window_;
};

class QtFrontEnd final : public FrontEndUnderTest
{
public:
    std::unique_ptr<Window> open(platform::Clock &clock, platform::RandomSource &random) override
    {
        return std::make_unique<QtWindow>(clock, random);
    }
    Frame paint(const core::ElementTable &table, core::EyePatches &patches, std::string_view face,
        std::span<const core::Rect> areas) override
    {
        common::Painter loop(table, patches);
        qt::LabelFonts fonts(qt::qtFamily(face));
        qt::ElementPainter painter(loop, fonts);
        QImage image(core::clientArea.width, core::clientArea.height, QImage::Format_RGB32);
        image.fill(Qt::black);
        // Each area gets a painter clipped to it, so pixels outside all areas stay black and
        // painting beyond an area cannot show in the frame.
        for (const core::Rect &area : areas) {
            const QRect rect(area.x, area.y, area.width, area.height);
            QPainter onImage(&image);
            onImage.setClipRect(rect);
            painter.paint(onImage, QRegion(rect));
        }
        return frameOf(image);
    }
};

} // namespace

std::unique_ptr<FrontEndUnderTest> frontEndUnderTest()
{
    return std::make_unique<QtFrontEnd>();
}

} // namespace mirutena::conformance
