#pragma once

#include "common/painter.h"
#include "common/pixel_canvas.h"
#include "core/elements.h"
#include "headless/fonts.h"

namespace mirutena::headless {

// The window's pixels: its element table composed through the common paint
// loop onto a common::PixelCanvas, the labels drawn on top with FreeType,
// glyphs only, clipped to their rectangles.
class ElementPainter final : public common::PixelCanvas
{
public:
    ElementPainter(common::Painter &loop, LabelFonts &fonts);

    // Paints the area of the client area afresh; the rest stays as it was.
    void paint(const core::Rect &area);

private:
    void drawLabel(const core::Element &label) override;

    LabelFonts &fonts_;
    common::Painter &loop_;
};

} // namespace mirutena::headless
