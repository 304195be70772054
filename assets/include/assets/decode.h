#pragma once

#include "core/picture.h"

#include <cstdint>
#include <span>
#include <stdexcept>

namespace mirutena::assets {

// A stored picture that cannot be read; the message names the fault.
class DecodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Largest width or height accepted, far above any built-in picture.
inline constexpr int maxPictureSide = 4096;

// An uncompressed 4- or 8-bit palette BMP file, rows stored either way up,
// as an opaque indexed picture. Where the file's rows can serve as the
// picture's indices as they are (8 bits, top-down, no row padding, at an
// address that is a multiple of 4) the picture views them, and the file's
// bytes must outlive it; otherwise it holds a copy.
core::Picture decodeBitmap(std::span<const std::uint8_t> file);

// An ICO file holding exactly one uncompressed 4- or 8-bit image, as a
// masked picture whose transparent pixels are 0x00000000: indexed, owning
// its indices, where the palette has room for that entry.
core::Picture decodeIcon(std::span<const std::uint8_t> file);

} // namespace mirutena::assets
