#pragma once

// What a picture shows and where its storage lies, whichever form it has.

#include "core/picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mirutena::testing {

// Every pixel, top row first.
inline std::vector<std::uint32_t> pixelsOf(const core::Picture &picture)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            pixels.push_back(picture.pixel(x, y));
        }
    }
    return pixels;
}

// Whether the picture's indices lie inside those bytes rather than in a
// copy of its own.
inline bool viewsInto(const core::Picture &picture, std::span<const std::uint8_t> bytes)
{
    const std::span<const std::uint8_t> indices = picture.indices();
    return !indices.empty() && indices.data() >= bytes.data()
        && indices.data() + indices.size() <= bytes.data() + bytes.size();
}

} // namespace mirutena::testing
