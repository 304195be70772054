#pragma once

#include "common/front_end.h"
#include "core/elements.h"
#include "core/eye_patches.h"

namespace mirutena::common {

// The paint loop of a window's element table: from the bottom of the stack
// to its top, each element that meets the area drawn on the canvas. Where
// the canvas blends as the eye patches are composed, a repaint within the
// eyes' rectangle is one copy of a pre-composed patch.
class Painter
{
public:
    // Build it before the first tick: it takes the eyes' start frames.
    explicit Painter(const core::ElementTable &table);

    // Draws what meets the area, in client pixels.
    void paint(Canvas &canvas, const core::Rect &area);

private:
    const core::ElementTable &table_;
    core::EyePatches patches_;
};

} // namespace mirutena::common
