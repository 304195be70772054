#pragma once

#include "common/front_end.h"
#include "common/painter.h"
#include "common/reduced_scene.h"
#include "common/scale.h"
#include "core/elements.h"
#include "win32/fonts.h"
#include "win32/gdi.h"
#include "win32/pictures.h"

namespace mirutena::win32 {

// Draws a window's element table with GDI through the common paint loop,
// at the window's scale: at a whole scale each picture from its element's
// corner (icons blended through their transparency, bitmaps copied), at a
// fractional one the device pixels of the gadget's reduced scene copied as
// they are; each label as glyphs only, in its font at the scale's size,
// clipped to its rectangle so that it never draws outside the area it
// reports as changed. Nothing is created while it paints but a portrait's
// bitmap, at its first drawing after it was picked.
class ElementPainter final : private common::Canvas
{
public:
    ElementPainter(common::Painter &loop, PictureBitmaps &bitmaps, LabelFonts &fonts,
        const common::Scale &scale);
    ElementPainter(common::Painter &loop, PictureBitmaps &bitmaps, LabelFonts &fonts,
        common::Scale &&scale)
        = delete; // held by reference

    // Draws the elements that meet the area, in device pixels, into the DC.
    void paint(HDC target, const RECT &area);

private:
    void drawPicture(const core::Picture &picture, int x, int y) override;
    void drawLabel(const core::Element &label) override;
    // GDI's AlphaBlend rounds in its own way.
    bool blendsAsEyePatches() const override { return false; }
    void drawScene(const common::ReducedScene &scene, const core::Rect &deviceArea) override;

    common::Painter &loop_;
    PictureBitmaps &bitmaps_;
    LabelFonts &fonts_;
    const common::Scale &scale_;
    MemoryDc source_; // selects each picture's bitmap in turn
    HDC target_ = nullptr; // while painting
};

} // namespace mirutena::win32
