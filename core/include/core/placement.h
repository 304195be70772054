#pragma once

#include "core/geometry.h"

namespace mirutena::core {

// What the window system draws around a client area, in pixels.
struct FrameMargins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Where a window's client area goes at start: centred in the available
// area, and where its frame would then start above or left of that area
// (a screen smaller than the window, or one that leaves too little room for
// the caption), moved just so far that the frame's top-left corner, where
// the caption and its move handle begin, lies inside it. On a screen that
// holds the centred frame nothing moves.
Rect startPlace(Size client, const FrameMargins &frame, const Rect &available);

} // namespace mirutena::core
