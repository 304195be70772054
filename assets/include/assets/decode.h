#pragma once

#include "core/picture.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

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
// The same, its pixels written into the storage given, whose memory they reuse.
core::Picture decodeBitmapInto(
    std::span<const std::uint8_t> file, std::vector<std::uint32_t> storage);

// The same picture with its headers checked now and its pixels decoded when
// used; the file's bytes must outlive the picture. Where a slot is given, a
// decoding takes the storage held there, so that pictures decoded one after
// another share one buffer; the slot must outlive the picture.
core::Picture decodeBitmapWhenUsed(
    std::span<const std::uint8_t> file, std::vector<std::uint32_t> *slot = nullptr);

// An ICO file holding exactly one uncompressed 4- or 8-bit image, as a
// masked picture whose transparent pixels are 0x00000000.
core::Picture decodeIcon(std::span<const std::uint8_t> file);

} // namespace mirutena::assets
