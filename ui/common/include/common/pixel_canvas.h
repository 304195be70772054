#pragma once

#include "common/front_end.h"
#include "core/geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mirutena::common {

// A canvas in memory: premultiplied ARGB32 pixels, one to a pixel of the
// places it is given. Pictures are composed as a toolkit draws them at their
// own size: icons through their masks by core::over, bitmaps as copies; a
// reduced scene's device pixels are copied. Labels are left out: a front end
// that wants them here draws them in a canvas derived from this one.
class PixelCanvas : public Canvas
{
public:
    explicit PixelCanvas(core::Size size);

    core::Size size() const { return size_; }
    // Row by row, size().width a row.
    std::span<const std::uint32_t> pixels() const { return pixels_; }
    // The draws that follow change only the area, which is first filled
    // with opaque black; the whole canvas until this is called.
    void clipTo(const core::Rect &area);

    void drawPicture(const core::Picture &picture, int x, int y) override;
    void drawLabel(const core::Element &) override { }
    bool blendsAsEyePatches() const override { return true; }
    // Device pixels one to one: the canvas is the device.
    void drawScene(const ReducedScene &scene, const core::Rect &deviceArea) override;

protected:
    std::span<std::uint32_t> writablePixels() { return pixels_; }
    const core::Rect &clip() const { return clip_; }

private:
    core::Size size_;
    core::Rect clip_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace mirutena::common
