#pragma once

#include "core/elements.h"
#include "core/geometry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace mirutena::testing {

// The client area's pixels as the table's pictures draw them, labels left
// out: each from the bottom of the stack up, an icon's pixels where opaque
// (the built-in icons are either opaque or clear), a bitmap's all.
inline std::vector<std::uint32_t> renderedPictures(const core::ElementTable &table)
{
    const core::Rect client = core::clientArea;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(client.width * client.height));
    for (auto element = table.stack().rbegin(); element != table.stack().rend(); ++element) {
        if (!element->picture)
            continue;
        const core::Rect at = element->pixelRect();
        const core::Rect seen = at.intersected(client);
        for (int y = seen.y; y < seen.bottom(); ++y) {
            for (int x = seen.x; x < seen.right(); ++x) {
                const std::uint32_t pixel = element->picture->pixel(x - at.x, y - at.y);
                if (!element->picture->masked() || pixel >> 24 != 0)
                    out[static_cast<std::size_t>(y * client.width + x)] = pixel;
            }
        }
    }
    return out;
}

// The smallest rectangle that holds every pixel in which two renderings differ.
inline core::Rect differingRect(
    const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b)
{
    const int width = core::clientArea.width;
    int left = width, top = core::clientArea.height, right = 0, bottom = 0;
    for (std::size_t i = 0; i != a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const int x = static_cast<int>(i) % width;
        const int y = static_cast<int>(i) / width;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    return right == 0 ? core::Rect {} : core::Rect { left, top, right - left, bottom - top };
}

} // namespace mirutena::testing
