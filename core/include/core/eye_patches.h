#pragma once

#include "core/elements.h"
#include "core/geometry.h"
#include "core/picture.h"

#include <array>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace mirutena::core {

// What the main window shows in the eyes' rectangle, composed once per
// portrait and eye frame: the shown portrait with both eyes drawn over it,
// as one opaque picture. A blink then repaints with one plain copy instead
// of a portrait copy and two masked draws, on a canvas that blends as over()
// does (common::Painter asks).
class EyePatches
{
public:
    static constexpr int frames = 3; // start, open, closed: Image3(i) with Image4(i)

    // Takes the eye frames from the table as it is before the first tick,
    // while Image3(0) and Image4(0) still show the start frame.
    explicit EyePatches(const ElementTable &table);

    // The eyes' rectangle: both eyes' areas together.
    Rect area() const;

    // Composes the patches of the portrait shown now, one per eye frame,
    // unless it has them. Returns those composed by this call.
    std::span<const Picture> compose();

    // The patch that shows exactly what the table draws within `part`, or
    // nullptr: where part is not inside area(), where any other element
    // shows in the area, or before the shown portrait's patches are composed.
    const Picture *covering(const Rect &part) const;

private:
    struct PortraitPatches
    {
        const Picture *portrait;
        std::vector<Picture> byFrame;
    };

    bool onlyPortraitAndEyesIn(const Rect &eyes) const;
    Picture composed(const Picture &portrait, int frame) const;

    // The table's elements keep their places in its stack.
    const ElementTable &table_;
    const Element *firstShown_; // Image3(0)
    const Element *secondShown_; // Image4(0)
    const Element *portrait_; // Image5(0)
    std::array<const Picture *, frames> firstEye_ {};
    std::array<const Picture *, frames> secondEye_ {};
    std::deque<PortraitPatches> patches_; // a deque: pictures never move
    // Whether only the portrait and the eyes show in the eyes' area, as of
    // the table's layoutChanges() count.
    mutable std::optional<unsigned> checkedAt_;
    mutable bool onlyPortraitAndEyes_ = false;
};

} // namespace mirutena::core
