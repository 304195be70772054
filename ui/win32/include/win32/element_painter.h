#pragma once

#include "core/elements.h"
#include "win32/bitmaps.h"
#include "win32/gdi.h"
#include "win32/label_fonts.h"

namespace mirutena::win32 {

// Draws a window's element table from the bottom of the stack to its top,
// at the window's scale: each picture from its element's corner (icons
// blended through their transparency, bitmaps copied), each label as
// glyphs only, clipped to its rectangle so that it never draws outside the
// area it reports as changed. Nothing is created while it paints.
class ElementPainter
{
public:
    ElementPainter(
        const core::ElementTable &table, const PictureBitmaps &bitmaps, LabelFonts &fonts);

    // Draws the elements that meet the area, in device pixels, into the DC.
    void paint(HDC target, const RECT &area) const;

private:
    void drawPicture(HDC target, const core::Element &element, const RECT &place) const;
    void drawLabel(HDC target, const core::Element &element, const RECT &place) const;

    const core::ElementTable &table_;
    const PictureBitmaps &bitmaps_;
    LabelFonts &fonts_;
    MemoryDc source_; // selects each picture's bitmap in turn
};

} // namespace mirutena::win32
