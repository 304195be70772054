#include "common/pixel_canvas.h"

#include "common/reduced_scene.h"
#include "core/blend.h"

#include <algorithm>

namespace mirutena::common {

PixelCanvas::PixelCanvas(core::Size size)
    : size_(size)
    , clip_ { 0, 0, size.width, size.height }
    , pixels_(
          static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0xFF000000)
{
}

void PixelCanvas::clipTo(const core::Rect &area)
{
    clip_ = area.intersected({ 0, 0, size_.width, size_.height });
    for (int y = clip_.y; y < clip_.bottom(); ++y) {
        const auto row = pixels_.begin() + y * size_.width;
        std::fill(row + clip_.x, row + clip_.right(), 0xFF000000);
    }
}

void PixelCanvas::drawPicture(const core::Picture &picture, int x, int y)
{
    const core::Rect shown
        = core::Rect { x, y, picture.width(), picture.height() }.intersected(clip_);
    for (int row = shown.y; row < shown.bottom(); ++row) {
        std::uint32_t *out = pixels_.data() + row * size_.width;
        for (int column = shown.x; column < shown.right(); ++column) {
            const std::uint32_t pixel = picture.pixel(column - x, row - y);
            out[column] = picture.masked() ? core::over(pixel, out[column]) : pixel;
        }
    }
}

void PixelCanvas::drawScene(const ReducedScene &scene, const core::Rect &deviceArea)
{
    const core::Size from = scene.size();
    const core::Rect copied
        = deviceArea.intersected(clip_).intersected({ 0, 0, from.width, from.height });
    for (int row = copied.y; row < copied.bottom(); ++row)
        std::copy_n(scene.pixels().begin() + row * from.width + copied.x, copied.width,
            pixels_.begin() + row * size_.width + copied.x);
}

} // namespace mirutena::common
