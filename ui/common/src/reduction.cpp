#include "common/reduction.h"

#include <algorithm>

namespace mirutena::common {

namespace {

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
    // At most two design pixels meet a device pixel at a scale of 1 or more.
    axis.taps = std::max(2, ceilDiv(d, n) + 1);
    const auto entries = static_cast<std::size_t>(deviceLength * axis.taps);
    axis.index.assign(entries, 0);
    axis.weight.assign(entries, 0);
    for (int i = 0; i != deviceLength; ++i) {
        const int start = i * d;
        const int end = start + d;
        auto tap = static_cast<std::size_t>(i * axis.taps);
        for (int e = floorDiv(start, n); e * n < end; ++e, ++tap) {
            // Design pixels beyond the source repeat its edge.
            axis.index[tap] = std::clamp(e, 0, sourceLength - 1);
            axis.weight[tap]
                = static_cast<std::uint32_t>(std::min(end, (e + 1) * n) - std::max(start, e * n));
        }
    }
    return axis;
}

Reduction::Reduction(Scale scale, core::Size source)
    : scale_(scale)
    , source_(source)
    , device_(scale.device(source))
    , columns_(axis(scale, source.width, device_.width))
    , rows_(axis(scale, source.height, device_.height))
{
}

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

void Reduction::reduce(std::span<const std::uint32_t> source, std::span<std::uint32_t> device,
    const core::Rect &deviceArea) const
{
    if (rows_.taps == 2 && columns_.taps == 2)
        reduceWith<2>(source, device, deviceArea);
    else
        reduceWith<0>(source, device, deviceArea);
}

template <int fixedTaps>
void Reduction::reduceWith(std::span<const std::uint32_t> source, std::span<std::uint32_t> device,
    const core::Rect &deviceArea) const
{
    const int rowTaps = fixedTaps ? fixedTaps : rows_.taps;
    const int columnTaps = fixedTaps ? fixedTaps : columns_.taps;
    // Channels 0 and 2, and 1 and 3, each in a 32-bit lane of its own, so
    // that a weight multiplies two channels at once: a lane's sum stays
    // below 255 * total, well inside its lane.
    const auto evenChannels
        = [](std::uint64_t pixel) { return (pixel & 0xFF) | (pixel & 0xFF0000) << 16; };
    const auto oddChannels
        = [](std::uint64_t pixel) { return (pixel >> 8 & 0xFF) | (pixel >> 24) << 32; };
    const auto d = static_cast<std::uint64_t>(scale_.denominator());
    const std::uint64_t total = d * d;
    // Rounded to the nearest by multiplying with the reciprocal: the
    // quotient's fraction is a multiple of 1 / total, far above its error.
    const double reciprocal = 1.0 / static_cast<double>(total);
    const auto mean = [&](std::uint64_t sum) {
        return static_cast<std::uint32_t>(
            static_cast<double>((sum & 0xFFFFFFFF) + total / 2) * reciprocal + 1e-7);
    };
    const auto sourceWidth = static_cast<std::size_t>(source_.width);
    for (int j = deviceArea.y; j < deviceArea.bottom(); ++j) {
        const auto rowStart = static_cast<std::size_t>(j * rows_.taps);
        std::uint32_t *out
            = device.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(device_.width);
        for (int i = deviceArea.x; i < deviceArea.right(); ++i) {
            const auto columnStart = static_cast<std::size_t>(i * columns_.taps);
            std::uint64_t even = 0;
            std::uint64_t odd = 0;
            for (int ty = 0; ty != rowTaps; ++ty) {
                const std::uint64_t wy = rows_.weight[rowStart + static_cast<std::size_t>(ty)];
                const std::uint32_t *in = source.data()
                    + static_cast<std::size_t>(rows_.index[rowStart + static_cast<std::size_t>(ty)])
                        * sourceWidth;
                for (int tx = 0; tx != columnTaps; ++tx) {
                    const auto tap = columnStart + static_cast<std::size_t>(tx);
                    const std::uint64_t w = wy * columns_.weight[tap];
                    const std::uint64_t pixel = in[columns_.index[tap]];
                    even += evenChannels(pixel) * w;
                    odd += oddChannels(pixel) * w;
                }
            }
            out[i] = mean(even) | mean(odd) << 8 | mean(even >> 32) << 16 | mean(odd >> 32) << 24;
        }
    }
}

core::Picture reduced(const core::Picture &picture, Scale scale)
{
    const Reduction reduction(scale, { picture.width(), picture.height() });
    std::vector<std::uint32_t> design;
    design.reserve(static_cast<std::size_t>(picture.width() * picture.height()));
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
