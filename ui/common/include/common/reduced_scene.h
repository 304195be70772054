#pragma once

#include "common/painter.h"
#include "common/pixel_canvas.h"
#include "common/reduction.h"
#include "common/scale.h"
#include "core/elements.h"
#include "core/eye_patches.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mirutena::common {

// What the pictures of a window show at a fractional scale, kept at device
// resolution: every picture (the labels left out) composed once into the
// client area's design pixels, and those reduced to the device. A change of
// the pictures re-composes only its design area and re-reduces only the
// device pixels that it touches, with the unchanged design pixels around
// it, so that a repaint copies out of it what a whole repaint would show.
// At a whole scale it holds nothing: front ends draw each picture enlarged.
class ReducedScene
{
public:
    // The patches are the gadget's, shared with what it repaints.
    ReducedScene(const core::ElementTable &table, core::EyePatches &patches);

    // At a fractional scale composes and reduces everything; at a whole one
    // drops it all.
    void setScale(Scale scale);
    // Whether it holds the scene: at a fractional scale.
    bool active() const { return reduction_.has_value(); }
    // The pictures changed within these design areas of the client area.
    void update(std::span<const core::Rect> areas);

    // The client area's device pixels, row by row, size().width a row.
    core::Size size() const { return reduction_ ? reduction_->device() : core::Size {}; }
    std::span<const std::uint32_t> pixels() const { return device_; }
    // The device pixels of a design area, placed as Scale::device places it.
    core::Rect deviceArea(const core::Rect &area) const;
    // The memory that its pixels take, in bytes.
    std::size_t bytes() const;

private:
    Painter painter_;
    std::optional<PixelCanvas> design_;
    std::optional<Reduction> reduction_;
    std::vector<std::uint32_t> device_;
};

} // namespace mirutena::common
