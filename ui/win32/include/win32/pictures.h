#pragma once

#include "common/scale.h"
#include "core/elements.h"
#include "core/picture.h"
#include "win32/gdi.h"

#include <cstdint>
#include <vector>

namespace mirutena::win32 {

// A top-down 32-bit DIB section of that size in device pixels, its bits
// given where asked for; nullptr where it cannot be made.
GdiObject<HBITMAP> dibSection(int width, int height, std::uint32_t **bits = nullptr);

// The picture as a top-down 32-bit DIB section, premultiplied as decoded
// (an indexed picture's colours looked up),
// each pixel repeated scale times across and down (nearest neighbour).
GdiObject<HBITMAP> pictureBitmap(const core::Picture &picture, int scale);

// At a whole scale, a DIB section for every picture but the portraits that a
// window's element table holds now, and for any other when it is first
// drawn; elements only ever take pictures that another element already
// holds. Made again when the window's scale changes; none at a fractional
// scale, where the pictures are drawn from the gadget's reduced scene.
class PictureBitmaps
{
public:
    PictureBitmaps(const core::ElementTable &table, common::Scale scale);

    void rescale(common::Scale scale);
    // The picture's bitmap, made now if it has none; nullptr where none can be made.
    HBITMAP bitmap(const core::Picture &picture);
    // Deletes the picture's bitmap, as before its pixels are freed.
    void forget(const core::Picture &picture);

private:
    const core::ElementTable &table_;
    int scale_ = 0; // 0 at a fractional scale
    std::vector<const core::Picture *> pictures_;
    std::vector<GdiObject<HBITMAP>> bitmaps_;
};

} // namespace mirutena::win32
