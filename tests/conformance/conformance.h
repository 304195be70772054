#pragma once

// The conformance suite of a front end: what any front end must do with the
// contract of common/front_end.h, checked on its own canvas and its own main
// window. A front end's test program links the suite (conformance_suite)
// and defines frontEndUnderTest(); the suite's tests then run on it.

#include "common/front_end.h"
#include "common/gadget.h"
#include "core/elements.h"
#include "core/eye_patches.h"
#include "core/geometry.h"
#include "platform/local_time.h"
#include "platform/random_source.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace mirutena::conformance {

// The client area at scale 1: 0xRRGGBB, row by row, 256 a row.
using Frame = std::vector<std::uint32_t>;

// A front end's main window, shown, its timer held: only the suite ticks.
class Window
{
public:
    virtual ~Window() = default;
    virtual common::Gadget &gadget() = 0;
    virtual common::FrontEnd &frontEnd() = 0;
    // One tick as the timer delivers it, its repaints finished.
    virtual void tick() = 0;
    // What the window shows now, as its repaints have left it.
    virtual Frame shown() = 0;
    // What a whole paint of the window shows now, made apart from what it shows.
    virtual Frame paintedWhole() = 0;
};

class FrontEndUnderTest
{
public:
    virtual ~FrontEndUnderTest() = default;
    // Its main window on this clock and random source, shown and painted.
    virtual std::unique_ptr<Window> open(platform::Clock &clock, platform::RandomSource &random)
        = 0;
    // The table drawn by the front end's painter and canvas, its labels in
    // the face: each area in turn painted on its own, onto a frame that
    // starts black.
    virtual Frame paint(const core::ElementTable &table, core::EyePatches &patches,
        std::string_view face, std::span<const core::Rect> areas)
        = 0;
};

// Made by the front end's test program.
std::unique_ptr<FrontEndUnderTest> frontEndUnderTest();

} // namespace mirutena::conformance
