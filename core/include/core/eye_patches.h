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
// of a portrait copy and two masked draws, on a canvas that blends as core::over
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

    // The eye frame that both overlays show now, or none.
    std::optional<int> shownFrame() const;
    // The part of area() where the shown portrait's patches of the two eye
    // frames differ: all that a change between them repaints. None before
    // that portrait's patches are composed.
    std::optional<Rect> changedBetween(int from, int to) const;

    // The patches composed for that portrait, which forget() drops.
    std::span<const Picture> patchesOf(const Picture *portrait) const;
    // Drops that portrait's patches, as before its pixels are released.
    void forget(const Picture *portrait);

    // The patch that shows exactly what the table draws within `part`, or
    // nullptr: where part is not inside area(), where any other element
    // shows in the area, or before the shown portrait's patches are composed.
    const Picture *covering(const Rect &part) const;

private:
    struct PortraitPatches
    {
        const Picture *portrait;
        std::vector<Picture> byFrame;
        // Where the patches of each two frames differ, [from * frames + to].
        std::array<Rect, frames * frames> changed {};
    };

    bool onlyPortraitAndEyesIn(const Rect &eyes) const;
    Picture composed(const Picture &portrait, int frame) const;
    Rect difference(const Picture &from, const Picture &to) const;
    const PortraitPatches *shownPatches() const;

    // The table's elements keep their places in its stack.
    const ElementTable &table_;
    const Element *firstShown_; // Image3(0)
    const Element *secondShown_; // Image4(0)
    const Element *portrait_; // Image5(0)
    std::array<const Picture *, frames> firstEye_ {};
    std::array<const Picture *, frames> secondEye_ {};
    // Each entry's patches live in its own vector: they keep their place while kept.
    std::deque<PortraitPatches> patches_;
    // Whether only the portrait and the eyes show in the eyes' area, as of
    // the table's layoutChanges() count.
    mutable std::optional<unsigned> checkedAt_;
    mutable bool onlyPortraitAndEyes_ = false;
};

} // namespace mirutena::core
