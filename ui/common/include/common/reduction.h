#pragma once

#include "common/scale.h"
#include "core/geometry.h"
#include "core/picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mirutena::common {

// Premultiplied ARGB32 design pixels reduced to the device: device pixel
// (i, j) is the area-weighted mean of the design pixels that its span
// [i / s, (i + 1) / s) x [j / s, (j + 1) / s) covers, per channel, rounded
// to the nearest, in whole numbers from the scale's ratio. A mask's edge
// turns into coverage; at a whole scale each design pixel becomes a block of
// its own colour. Design pixels beyond the source's edge repeat its edge.
class Reduction
{
public:
    // From design pixels of that size to Scale::device(size) device pixels.
    Reduction(Scale scale, core::Size source);

    Scale scale() const { return scale_; }
    core::Size source() const { return source_; }
    core::Size device() const { return device_; }
    // The device pixels whose span meets the design area, within device().
    core::Rect touchedBy(const core::Rect &designArea) const;
    // Device pixels of the area, from the source's design pixels (source()
    // .width a row), into the device's (device().width a row).
    void reduce(std::span<const std::uint32_t> source, std::span<std::uint32_t> device,
        const core::Rect &deviceArea) const;

private:
    // The design pixels a device row or column covers and their weights,
    // which sum to the scale's denominator.
    struct Axis
    {
        std::vector<int> first; // by device pixel
        std::vector<int> begin; // into weights, by device pixel, one more at the end
        std::vector<std::uint32_t> weights;
    };
    static Axis axis(Scale scale, int sourceLength, int deviceLength);

    Scale scale_;
    core::Size source_;
    core::Size device_;
    Axis columns_;
    Axis rows_;
};

// The whole picture reduced to the scale, an ARGB picture masked as it is.
core::Picture reduced(const core::Picture &picture, Scale scale);

} // namespace mirutena::common
