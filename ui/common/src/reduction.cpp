/*
 * Resamples 32-bit pixels from design size to device size, giving each device pixel the average of
 * the area it covers. The constructor works out one table of weights per axis, and reduce()
 * multiplies a row weight by a column weight for each source pixel it reads. touchedBy() turns a
 * changed design area into the device pixels that need computing again, and reduced() runs the
 * whole process once for a picture.
 */
#include "common/reduction.h"

#include <algorithm>

namespace mirutena::common {

namespace {

// Rounds towards minus infinity, where plain division rounds towards zero; b must be positive. For
// -1 and 3 it gives -((1 + 2) / 3) = -1, not 0.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int ceilDiv(int a, int b)
{
    return -floorDiv(-a, b);
}

} // namespace

Reduction::Axis Reduction::axis(Scale scale, int sourceLength, int deviceLength)
{
    // In units of 1/numerator of a design pixel: device pixel i spans
    // [i * d, (i + 1) * d), design pixel e spans [e * n, (e + 1) * n).
    const int n = scale.numerator();
    const int d = scale.denominator();
    Axis axis;
    axis.first.reserve(static_cast<std::size_t>(deviceLength));
    axis.begin.reserve(static_cast<std::size_t>(deviceLength) + 1);
    for (int i = 0; i != deviceLength; ++i) {
        const int start = i * d;
        const int end = start + d;
        const int first = floorDiv(start, n);
        axis.first.push_back(first);
        // The weights of device pixel i lie from begin[i] up to begin[i + 1], which is why one
        // more entry follows after the loop.
        axis.begin.push_back(static_cast<int>(axis.weights.size()));
        // At a scale of 3/2, device pixel 1 spans [2, 4) and takes weight 1 from each of the
        // design pixels 0 and 1. The weights of one device pixel add up to d.
        for (int e = first; e * n < end; ++e)
            axis.weights.push_back(
                static_cast<std::uint32_t>(std::min(end, (e + 1) * n) - std::max(start, e * n)));
    }
    axis.begin.push_back(static_cast<int>(axis.weights.size()));
    // Design pixels beyond the source repeat its edge.
    for (int &first : axis.first)
        first = std::clamp(first, 0, sourceLength - 1);
    return axis;
}

// Both axes read device_, so it must be declared before them in the class: members are initialised
// in that order, not in this list's.
Reduction::Reduction(Scale scale, core::Size source)
    : scale_(scale)
    , source_(source)
    , device_(scale.device(source))
    , columns_(axis(scale, source.width, device_.width))
    , rows_(axis(scale, source.height, device_.height))
{
}

// Rounds outwards, so a device pixel that is only partly covered counts too. At 3/2, design column
// 1 gives left 3 / 2 = 1 and right 6 / 2 = 3, that is device columns 1 and 2.
core::Rect Reduction::touchedBy(const core::Rect &designArea) const
{
    if (designArea.isEmpty())
        return {};
    const int n = scale_.numerator();
    const int d = scale_.denominator();
    const int left = floorDiv(designArea.x * n, d);
    const int top = floorDiv(designArea.y * n, d);
    return core::Rect { left, top, ceilDiv(designArea.right() * n, d) - left,
        ceilDiv(designArea.bottom() * n, d) - top }
        .intersected({ 0, 0, device_.width, device_.height });
}

// Writes only the pixels of deviceArea, which must lie within the device size, as the tables are
// indexed unchecked.
void Reduction::reduce(std::span<const std::uint32_t> source, std::span<std::uint32_t> device,
    const core::Rect &deviceArea) const
{
    const std::uint32_t d = static_cast<std::uint32_t>(scale_.denominator());
    // Row and column weights each add up to d, so their products add up to d * d. Even with d =
    // 480 the largest sum is 255 * 230400 = 58752000, well within 32 bits.
    const std::uint32_t total = d * d;
    const auto at = [](int x, int y, int width) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
            + static_cast<std::size_t>(x);
    };
    for (int j = deviceArea.y; j < deviceArea.bottom(); ++j) {
        const auto j_ = static_cast<std::size_t>(j);
        const int rowTaps = rows_.begin[j_ + 1] - rows_.begin[j_];
        for (int i = deviceArea.x; i < deviceArea.right(); ++i) {
            const auto i_ = static_cast<std::size_t>(i);
            const int columnTaps = columns_.begin[i_ + 1] - columns_.begin[i_];
            std::uint32_t sums[4] = {};
            for (int ty = 0; ty != rowTaps; ++ty) {
                // axis() clamps only the first design pixel; the ones after it are held at the
                // edge here.
                const int y = std::min(rows_.first[j_] + ty, source_.height - 1);
                const std::uint32_t wy
                    = rows_.weights[static_cast<std::size_t>(rows_.begin[j_] + ty)];
                for (int tx = 0; tx != columnTaps; ++tx) {
                    const int x = std::min(columns_.first[i_] + tx, source_.width - 1);
                    const std::uint32_t w
                        = wy * columns_.weights[static_cast<std::size_t>(columns_.begin[i_] + tx)];
                    const std::uint32_t pixel = source[at(x, y, source_.width)];
                    for (int c = 0; c != 4; ++c)
                        sums[c] += (pixel >> (8 * c) & 0xFF) * w;
                }
            }
            std::uint32_t result = 0;
            // Adding half the total rounds to the nearest value. No channel exceeds 255, so none
            // spills into the next one.
            for (int c = 0; c != 4; ++c)
                result |= ((sums[c] + total / 2) / total) << (8 * c);
            device[at(i, j, device_.width)] = result;
        }
    }
}

core::Picture reduced(const core::Picture &picture, Scale scale)
{
    const Reduction reduction(scale, { picture.width(), picture.height() });
    std::vector<std::uint32_t> design;
    design.reserve(static_cast<std::size_t>(picture.width() * picture.height()));
    // Row by row, the order in which reduce() indexes its source.
    for (int y = 0; y != picture.height(); ++y) {
        for (int x = 0; x != picture.width(); ++x)
            design.push_back(picture.pixel(x, y));
    }
    const core::Size size = reduction.device();
    std::vector<std::uint32_t> device(static_cast<std::size_t>(size.width * size.height));
    reduction.reduce(design, device, { 0, 0, size.width, size.height });
    return { size.width, size.height, std::move(device), picture.masked() };
}

} // namespace mirutena::common
