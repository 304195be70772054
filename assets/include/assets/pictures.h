#pragma once

#include "core/elements.h"
#include "core/picture.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace mirutena::assets {

// The main window's pictures, alive as long as this object: the icons
// decoded when the window is built, each portrait when it is drawn. Every
// element that shows a picture holds a pointer into it; nothing is copied.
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
    // Takes back the pixels of one of the portraits, which decodes anew when
    // next drawn; any other picture is left alone. The portraits decode into
    // one buffer in turn, so that picking another allocates nothing.
    void release(const core::Picture *portrait);

private:
    std::array<core::Picture, 5> symbols_; // Image1(0) to Image1(4)
    std::array<core::Picture, 3> firstEye_; // Image3: start, open, closed
    std::array<core::Picture, 3> secondEye_; // Image4: start, open, closed
    // The storage of the last portrait released, for the next to decode into.
    std::vector<std::uint32_t> portraitSlot_;
    std::array<core::Picture, 6> portraits_; // Image5(1) to Image5(6)
};

// The version dialog's logo, decoded afresh each time the dialog is built.
core::Picture versionLogo();

// The stored bytes of the window icon file (one 32 x 32 icon image).
std::span<const std::uint8_t> windowIconFile();

} // namespace mirutena::assets
