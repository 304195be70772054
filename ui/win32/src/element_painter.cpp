#include "win32/element_painter.h"

#include "win32/wide.h"

#include <array>
#include <ranges>

namespace mirutena::win32 {

ElementPainter::ElementPainter(
    const core::ElementTable &table, const PictureBitmaps &bitmaps, LabelFonts &fonts)
    : table_(table)
    , bitmaps_(bitmaps)
    , fonts_(fonts)
    , source_(memoryDc())
{
}

void ElementPainter::paint(HDC target, const RECT &area) const
{
    const int scale = fonts_.scale();
    for (const core::Element &element : std::views::reverse(table_.stack())) {
        const core::Rect rect = element.pixelRect();
        const RECT place { rect.x * scale, rect.y * scale, rect.right() * scale,
            rect.bottom() * scale };
        RECT meeting;
        if (!IntersectRect(&meeting, &place, &area))
            continue;
        if (element.kind == core::ElementKind::Image) {
            if (element.picture)
                drawPicture(target, element, place);
        } else if (!element.text.empty()) {
            drawLabel(target, element, place);
        }
    }
}

void ElementPainter::drawPicture(HDC target, const core::Element &element, const RECT &place) const
{
    const HBITMAP bitmap = bitmaps_.bitmap(element.picture);
    if (!bitmap)
        return;
    const int scale = fonts_.scale();
    const int width = element.picture->width() * scale;
    const int height = element.picture->height() * scale;
    const HGDIOBJ old = SelectObject(source_.get(), bitmap);
    if (element.picture->masked()) {
        const BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        AlphaBlend(target, place.left, place.top, width, height, source_.get(), 0, 0, width, height,
            blend);
    } else {
        BitBlt(target, place.left, place.top, width, height, source_.get(), 0, 0, SRCCOPY);
    }
    SelectObject(source_.get(), old);
}

void ElementPainter::drawLabel(HDC target, const core::Element &element, const RECT &place) const
{
    std::array<wchar_t, 64> buffer;
    const std::wstring_view text = wideText(element.text, buffer);
    const core::LabelStyle &style = *element.style;
    const bool right = style.alignment == core::Alignment::Right;

    const int saved = SaveDC(target);
    IntersectClipRect(target, place.left, place.top, place.right, place.bottom);
    SelectObject(target, fonts_.font(style));
    SetTextColor(target, RGB((style.rgb >> 16) & 0xFF, (style.rgb >> 8) & 0xFF, style.rgb & 0xFF));
    SetBkMode(target, TRANSPARENT);
    // A right-aligned label keeps its right edge: its text ends there.
    SetTextAlign(target, right ? UINT { TA_TOP | TA_RIGHT } : UINT { TA_TOP | TA_LEFT });
    TextOutW(target, right ? place.right : place.left, place.top, text.data(),
        static_cast<int>(text.size()));
    RestoreDC(target, saved);
}

} // namespace mirutena::win32
