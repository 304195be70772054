#pragma once

#include "core/elements.h"
#include "core/picture.h"

#include <array>
#include <cstdint>
#include <span>

namespace mirutena::assets {

// The main window's pictures, alive as long as this object, decoded when
// the window is built: the icons into small palette pictures of their own,
// the portraits as views of their built-in files, which costs them no
// memory. Every element that shows a picture holds a pointer into it;
// nothing is copied.
class Form1Pictures
{
public:
    Form1Pictures();
    Form1Pictures(const Form1Pictures &) = delete;
    Form1Pictures &operator=(const Form1Pictures &) = delete;

    // The design-time picture of a main-window element, or nullptr for the
    // elements that start without one (slots, the shown portrait, labels).
    // std::out_of_range for an index that names no element of the window.
    const core::Picture *designPicture(core::ElementId id) const;
    // The window icon: the very same object as the pig-face symbol, Image1(4).
    const core::Picture &windowIcon() const;

private:
    std::array<core::Picture, 5> symbols_; // Image1(0) to Image1(4)
    std::array<core::Picture, 3> firstEye_; // Image3: start, open, closed
    std::array<core::Picture, 3> secondEye_; // Image4: start, open, closed
    std::array<core::Picture, 6> portraits_; // Image5(1) to Image5(6)
};

// The version dialog's logo, decoded afresh each time the dialog is built.
core::Picture versionLogo();

// The stored bytes of the window icon file (one 32 x 32 icon image).
std::span<const std::uint8_t> windowIconFile();

} // namespace mirutena::assets
