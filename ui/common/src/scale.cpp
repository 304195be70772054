/*
 * Turns a ratio into a fraction with a small denominator, and widens repaint areas at scales that
 * are not whole.
 */
#include "common/scale.h"

#include <cmath>

namespace mirutena::common {

Scale Scale::fromRatio(double ratio)
{
    constexpr int largestDenominator = 480;
    // The smallest denominator that fits wins: 1.25 misses at 1, 2 and 3, then gives 5/4.
    for (int denominator = 1; denominator < largestDenominator; ++denominator) {
        const double numerator = std::round(ratio * denominator);
        if (std::abs(numerator / denominator - ratio) < 1e-9)
            return { static_cast<int>(numerator), denominator };
    }
    return { static_cast<int>(std::round(ratio * largestDenominator)), largestDenominator };
}

core::Rect Scale::repaintArea(const core::Rect &changed) const
{
    if (whole() || changed.isEmpty())
        return changed;
    // A device pixel can blend neighbouring design pixels, so a change may show one pixel beyond
    // its own edges.
    return core::Rect { changed.x - 1, changed.y - 1, changed.width + 2, changed.height + 2 }
        .intersected(core::clientArea);
}

} // namespace mirutena::common
