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

// An uncompressed 4- or 8-bit palette BMP file, as an opaque picture.
core::Picture decodeBitmap(std::span<const std::uint8_t> file);

// The same picture with its headers checked now and its pixels decoded when
// first used; the file's bytes must outlive the picture.
core::Picture decodeBitmapWhenUsed(std::span<const std::uint8_t> file);

// An ICO file holding exactly one uncompressed 4- or 8-bit image, as a
// masked picture whose transparent pixels are 0x00000000.
core::Picture decodeIcon(std::span<const std::uint8_t> file);

} // namespace mirutena::assets
