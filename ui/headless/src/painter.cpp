#include "headless/painter.h"

#include "core/blend.h"

#include <cstdint>

namespace mirutena::headless {

namespace {

// The opaque colour as much as the coverage covers, premultiplied.
std::uint32_t covered(std::uint32_t rgb, std::uint8_t coverage)
{
    std::uint32_t pixel = std::uint32_t { coverage } << 24;
    for (int shift = 0; shift < 24; shift += 8)
        pixel |= (((rgb >> shift & 0xFF) * coverage + 127) / 255) << shift;
    return pixel;
}

} // namespace

ElementPainter::ElementPainter(common::Painter &loop, LabelFonts &fonts)
    : PixelCanvas({ core::clientArea.width, core::clientArea.height })
    , fonts_(fonts)
    , loop_(loop)
{
}

void ElementPainter::paint(const core::Rect &area)
{
    clipTo(area);
    loop_.paint(*this, area);
}

void ElementPainter::drawLabel(const core::Element &label)
{
    const core::Rect shown = label.pixelRect().intersected(clip());
    if (shown.isEmpty())
        return;
    Font &font = fonts_.font(*label.style);
    const std::uint32_t rgb = label.style->rgb;
    const std::span<std::uint32_t> canvas = writablePixels();
    const int width = size().width;
    font.draw(decodeUtf8(label.text), label.pixelRect().x,
        label.pixelRect().y + font.place().baseline, [&](int x, int y, std::uint8_t coverage) {
            if (!shown.contains(x, y))
                return;
            std::uint32_t &pixel = canvas[static_cast<std::size_t>(y * width + x)];
            pixel = core::over(covered(rgb, coverage), pixel);
        });
}

} // namespace mirutena::headless
