#pragma once

#include <cstdint>

namespace mirutena::core {

// Premultiplied ARGB32 source over destination, each channel rounded as
// Qt's raster painter rounds (its BYTE_MUL: (p + p / 256 + 128) / 256, which
// differs from the nearest for some products), so that pictures composed
// here equal the same pictures drawn apart by Qt.
constexpr std::uint32_t over(std::uint32_t source, std::uint32_t destination)
{
    const std::uint32_t keep = 255 - (source >> 24);
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t product = (destination >> shift & 0xFF) * keep;
        const std::uint32_t scaled = (product + (product >> 8) + 128) >> 8;
        result |= ((source >> shift & 0xFF) + scaled) << shift;
    }
    return result;
}

} // namespace mirutena::core
