#pragma once

#include <cstdint>

namespace mirutena::core {

// Premultiplied ARGB32 source over destination, each channel rounded to the
// nearest as Qt's raster painter rounds, so that pictures composed here
// equal the same pictures drawn apart by Qt.
constexpr std::uint32_t over(std::uint32_t source, std::uint32_t destination)
{
    const std::uint32_t keep = 255 - (source >> 24);
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t product = (destination >> shift & 0xFF) * keep;
        const std::uint32_t scaled = (product + 128 + ((product + 128) >> 8)) >> 8;
        result |= ((source >> shift & 0xFF) + scaled) << shift;
    }
    return result;
}

} // namespace mirutena::core
