#pragma once

#include "core/geometry.h"

namespace mirutena::common {

// The device pixels to a design pixel, exactly: a ratio of whole numbers
// (96 dpi is 1, 144 dpi 3/2). One rounding rule maps every design place to
// the device: an edge e lies at round(e * s), halves up, as Qt snaps a
// logical rectangle at a fractional ratio. Neighbouring design rectangles
// therefore tile the device with no gap and no overlap at any scale.
class Scale
{
public:
    // A whole scale converts implicitly: Scale(2) is twice the design.
    constexpr Scale(int numerator = 1, int denominator = 1)
        : numerator_(numerator / gcd(numerator, denominator))
        , denominator_(denominator / gcd(numerator, denominator))
    {
    }
    // A window's dots per inch, 96 being the design's.
    static constexpr Scale fromDpi(int dpi) { return { dpi, 96 }; }
    // A toolkit's device-pixel ratio, as the nearest ratio with a
    // denominator of at most 480 (every dpi step of 1/96 and 1/5 included).
    static Scale fromRatio(double ratio);

    constexpr int numerator() const { return numerator_; }
    constexpr int denominator() const { return denominator_; }
    constexpr bool whole() const { return denominator_ == 1; }
    constexpr double factor() const { return static_cast<double>(numerator_) / denominator_; }

    // The device edge of a design edge.
    constexpr int device(int edge) const
    {
        return floorDiv(2 * edge * numerator_ + denominator_, 2 * denominator_);
    }
    constexpr core::Rect device(const core::Rect &rect) const
    {
        const int x = device(rect.x);
        const int y = device(rect.y);
        return { x, y, device(rect.x + rect.width) - x, device(rect.y + rect.height) - y };
    }
    constexpr core::Size device(core::Size size) const
    {
        return { device(size.width), device(size.height) };
    }
    // The design pixel whose device rectangle holds the device pixel: a
    // press there is a press on that design pixel.
    constexpr int designAt(int devicePixel) const
    {
        return floorDiv(denominator_ * (2 * devicePixel + 1) - 1, 2 * numerator_);
    }
    // The fewest design pixels whose device span holds that many device
    // pixels wherever it starts: a text measured in device pixels, as a
    // label's design width.
    constexpr int designCovering(int deviceLength) const
    {
        return (deviceLength * denominator_ + numerator_ - 1) / numerator_;
    }
    // The design area to repaint where the pictures changed within `changed`.
    // At a fractional scale a device pixel on its edge mixes the design
    // pixels of both sides (common::Reduction), so it is grown by a design
    // pixel each way, within the client area.
    core::Rect repaintArea(const core::Rect &changed) const;

    friend constexpr bool operator==(const Scale &, const Scale &) = default;

private:
    static constexpr int gcd(int a, int b) { return b == 0 ? (a < 0 ? -a : a) : gcd(b, a % b); }
    static constexpr int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    int numerator_;
    int denominator_;
};

} // namespace mirutena::common
