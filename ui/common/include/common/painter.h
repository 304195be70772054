#pragma once

#include "common/front_end.h"
#include "core/elements.h"
#include "core/eye_patches.h"

#include <vector>

namespace mirutena::common {

// The paint loop of a window's element table: from the bottom of the stack
// to its top, each element that shows within the area drawn on the canvas.
// An element whose part in the area lies wholly under an opaque picture
// above it is neither drawn nor asked for its pixels. Where the canvas
// blends as the eye patches are composed, a repaint within the eyes'
// rectangle is one copy of a pre-composed patch. Where the scene is active
// (a fractional scale), the pictures are one copy out of it instead, the
// labels that show drawn over it.
class Painter
{
public:
    // The patches are the gadget's, shared with what it repaints; so is the
    // scene, where the front end shows one.
    Painter(const core::ElementTable &table, core::EyePatches &patches,
        const ReducedScene *scene = nullptr);

    // Draws what shows within the area, in client pixels.
    void paint(Canvas &canvas, const core::Rect &area);
    const core::ElementTable &table() const { return table_; }

private:
    // The elements that show within the area, topmost first.
    void findShown(const core::Rect &area);

    const core::ElementTable &table_;
    core::EyePatches &patches_;
    const ReducedScene *scene_;
    // Reused at every paint, so that painting never allocates.
    std::vector<const core::Element *> shown_;
    std::vector<core::Rect> opaque_;
};

} // namespace mirutena::common
