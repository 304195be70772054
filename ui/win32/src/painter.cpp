#include "win32/painter.h"

#include "common/reduced_scene.h"
#include "win32/types.h"

#include <array>

namespace mirutena::win32 {

ElementPainter::ElementPainter(
    common::Painter &loop, PictureBitmaps &bitmaps, LabelFonts &fonts, const common::Scale &scale)
    : loop_(loop)
    , bitmaps_(bitmaps)
    , fonts_(fonts)
    , scale_(scale)
    , source_(memoryDc())
{
}

void ElementPainter::paint(HDC target, const RECT &area)
{
    target_ = target;
    loop_.paint(*this, designRect(area, scale_));
    target_ = nullptr;
}

void ElementPainter::drawPicture(const core::Picture &picture, int x, int y)
{
    // Only at a whole scale: at another the pictures come from the scene.
    const HBITMAP bitmap = bitmaps_.bitmap(picture);
    if (!bitmap)
        return;
    const int scale = scale_.numerator();
    const int width = picture.width() * scale;
    const int height = picture.height() * scale;
    const HGDIOBJ old = SelectObject(source_.get(), bitmap);
    if (picture.masked()) {
        const BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        AlphaBlend(target_, x * scale, y * scale, width, height, source_.get(), 0, 0, width, height,
            blend);
    } else {
        BitBlt(target_, x * scale, y * scale, width, height, source_.get(), 0, 0, SRCCOPY);
    }
    SelectObject(source_.get(), old);
}

void ElementPainter::drawScene(const common::ReducedScene &scene, const core::Rect &deviceArea)
{
    // The scene as a top-down DIB, its device pixels copied one to one.
    const core::Size size = scene.size();
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(target_, deviceArea.x, deviceArea.y, static_cast<DWORD>(deviceArea.width),
        static_cast<DWORD>(deviceArea.height), deviceArea.x, size.height - deviceArea.bottom(), 0,
        static_cast<UINT>(size.height), scene.pixels().data(), &info, DIB_RGB_COLORS);
}

void ElementPainter::drawLabel(const core::Element &element)
{
    const RECT place = deviceRect(element.pixelRect(), scale_);
    std::array<wchar_t, 64> buffer;
    const std::wstring_view text = wideText(element.text, buffer);
    const core::LabelStyle &style = *element.style;
    const bool right = style.alignment == core::Alignment::Right;

    const HDC target = target_;
    const int saved = SaveDC(target);
    IntersectClipRect(target, place.left, place.top, place.right, place.bottom);
    SelectObject(target, fonts_.font(style));
    SetTextColor(target, RGB((style.rgb >> 16) & 0xFF, (style.rgb >> 8) & 0xFF, style.rgb & 0xFF));
    SetBkMode(target, TRANSPARENT);
    // A right-aligned label keeps its right edge: its text ends there.
    SetTextAlign(target, right ? UINT { TA_TOP | TA_RIGHT } : UINT { TA_TOP | TA_LEFT });
    TextOutW(target, right ? place.right : place.left, place.top - fonts_.raise(style), text.data(),
        static_cast<int>(text.size()));
    RestoreDC(target, saved);
}

} // namespace mirutena::win32
