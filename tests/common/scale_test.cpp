/*
 * Checks the arithmetic that takes design pixels to device pixels, first on lengths, points and
 * rectangles, then on whole pixel buffers. The buffer tests follow one course: a Reduction is
 * built from a scale and a design size, its device size gives the length of the output, and reduce
 * fills that output from the design pixels. What comes out is held against a separate calculation,
 * either the floating-point areaAverage or a plain lookup of the design pixel. The design pixels
 * come from mixedPixels, whose fixed seed gives the same input on each run.
 */
#include "common/front_end.h"
#include "common/reduction.h"
#include "common/scale.h"
#include "common/ver_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace mirutena::common {
namespace {

// Puts the scale into failure messages as a fraction, such as 5/4, because the tests repeat one
// check at several scales.
std::string named(Scale scale)
{
    return std::to_string(scale.numerator()) + "/" + std::to_string(scale.denominator());
}

// Whole and fractional scales together, so that a loop over them meets both kinds. A plain integer
// converts to the scale with denominator 1.
const Scale desktopScales[] = { 1, { 5, 4 }, { 3, 2 }, { 7, 4 }, 2, 3 };

TEST(Scale, ComesFromADpiOrARatioExactly)
{
    // Scale 1 is 96 dots per inch, so 120 gives 120/96 = 5/4 and 168 gives 168/96 = 7/4.
    EXPECT_EQ(Scale::fromDpi(96), Scale(1));
    EXPECT_EQ(Scale::fromDpi(120), Scale(5, 4));
    EXPECT_EQ(Scale::fromDpi(144), Scale(3, 2));
    EXPECT_EQ(Scale::fromDpi(168), Scale(7, 4));
    EXPECT_EQ(Scale::fromDpi(192), Scale(2));
    EXPECT_TRUE(Scale::fromDpi(288).whole());
    for (const Scale scale : desktopScales)
        EXPECT_EQ(Scale::fromRatio(scale.factor()), scale) << named(scale);
    // No double equals 4/3 exactly, unlike 1.25, 1.5 and 1.75, so fromRatio must settle on the
    // small fraction nearest to what it is given.
    EXPECT_EQ(Scale::fromRatio(4.0 / 3.0), Scale(4, 3));
}

TEST(Scale, TheClientAreaAndTheDialogAtEachDesktopScale)
{
    struct Case
    {
        Scale scale;
        core::Size client;
        core::Size dialog;
        // The dialog is centred from the device sizes, halves rounding up; its design position is
        // not scaled. At 5/4 the top is (240 - 156) / 2 = 42, while scaling the 34 of scale 1
        // would give 42.5 and round to 43.
        core::Rect dialogOverClient;
    };
    // 222 x 125 at 1.25 is 277.5 x 156.25: halves round up.
    const Case cases[] = {
        { 1, { 256, 192 }, { 222, 125 }, { 17, 34, 222, 125 } },
        { { 5, 4 }, { 320, 240 }, { 278, 156 }, { 21, 42, 278, 156 } },
        { { 3, 2 }, { 384, 288 }, { 333, 188 }, { 26, 50, 333, 188 } },
        { { 7, 4 }, { 448, 336 }, { 389, 219 }, { 30, 59, 389, 219 } },
        { 2, { 512, 384 }, { 444, 250 }, { 34, 67, 444, 250 } },
        { 3, { 768, 576 }, { 666, 375 }, { 51, 101, 666, 375 } },
    };
    // Reports each text as one pixel wide and one line tall, so the layout does not depend on the
    // fonts of the machine.
    const VerInfoLayout layout = verInfoLayout({}, [](int pixelSize, std::string_view, int) {
        return core::Size { 1, pixelSize };
    });
    for (const Case &c : cases) {
        EXPECT_EQ(c.scale.device(core::clientArea.size()), c.client) << named(c.scale);
        EXPECT_EQ(c.scale.device(layout.clientSize), c.dialog) << named(c.scale);
        EXPECT_EQ(layout.placeOver(c.scale), c.dialogOverClient) << named(c.scale);
    }
}

TEST(Scale, NeighbouringRectanglesTileTheDeviceWithoutGapOrOverlap)
{
    // The client area cut into rectangles of uneven sizes, each device pixel
    // then covered by exactly one of them.
    for (const Scale scale : desktopScales) {
        const core::Size device = scale.device(core::clientArea.size());
        // One counter for each device pixel, row after row. A gap leaves a 0 and an overlap a 2.
        std::vector<int> cover(static_cast<std::size_t>(device.width * device.height));
        const int widths[] = { 1, 2, 3, 5, 7, 11 };
        int row = 0;
        // The step reads the same entry of widths as the rectangle's height did and only then
        // moves h on, so each row begins exactly where the last one ended.
        for (int y = 0, h = 0; y < 192; y += widths[h++ % 6]) {
            // Starting at the row's number shifts the cycle of widths: the first row is cut 1, 2,
            // 3 and the second 2, 3, 5. The vertical edges so fall in different places from row to
            // row.
            for (int x = 0, w = row; x < 256; x += widths[w++ % 6]) {
                // The last rectangle of a row or column may reach past the client area. Clipping
                // it keeps its device pixels within the counters.
                const core::Rect design
                    = core::Rect { x, y, widths[w % 6], widths[h % 6] }.intersected(
                        core::clientArea);
                const core::Rect on = scale.device(design);
                for (int dy = on.y; dy < on.bottom(); ++dy) {
                    for (int dx = on.x; dx < on.right(); ++dx)
                        ++cover[static_cast<std::size_t>(dy * device.width + dx)];
                }
            }
            ++row;
        }
        EXPECT_TRUE(std::ranges::all_of(cover, [](int n) { return n == 1; })) << named(scale);
    }
}

TEST(Scale, EveryDevicePixelLiesInTheDesignPixelWhoseRectangleHoldsIt)
{
    for (const Scale scale : desktopScales) {
        // Starts below zero and ends past the far edge, since a point outside the client area must
        // also be mapped by rounding down and not towards zero.
        for (int p = -3; p < scale.device(256) + 3; ++p) {
            // At 3/2 the design edges 0, 1, 2, 3 fall on device 0, 2, 3, 5. Device pixels 0 and 1
            // therefore belong to design pixel 0, pixel 2 to design pixel 1, and pixels 3 and 4 to
            // design pixel 2.
            const int design = scale.designAt(p);
            ASSERT_TRUE(scale.device(core::Rect { design, 0, 1, 1 }).contains(p, 0))
                << named(scale) << " device pixel " << p;
        }
        if (scale.whole()) {
            // Begins at 0 because integer division truncates towards zero and would give another
            // answer than designAt for negative pixels.
            for (int p = 0; p != 40; ++p)
                EXPECT_EQ(scale.designAt(p), p / scale.numerator());
        }
    }
}

// A label measured in device pixels takes the fewest design pixels whose
// drawn rectangle holds the text, wherever the label starts.
TEST(Scale, ADeviceLengthIsHeldByTheFewestDesignPixelsWhereverTheyStart)
{
    for (const Scale scale : desktopScales) {
        for (int length = 0; length <= 60; ++length) {
            // The drawn width of a length depends on where it starts. At 3/2 three design pixels
            // cover 5 device pixels from x = 0 but only 4 from x = 1, so a length of 5 needs four
            // design pixels.
            const int design = scale.designCovering(length);
            int narrowest = scale.device(design);
            // Only a starting bound for the minimum: the pass at x = 0 already replaces it with
            // the width of one design pixel fewer.
            int narrowestOneLess = scale.device(design);
            for (int x = 0; x < 256; ++x) {
                narrowest = std::min(narrowest, scale.device(x + design) - scale.device(x));
                narrowestOneLess
                    = std::min(narrowestOneLess, scale.device(x + design - 1) - scale.device(x));
            }
            EXPECT_GE(narrowest, length) << named(scale) << ", " << length << " device pixels";
            // A length of 0 has no shorter design length to compare with.
            if (length > 0) {
                EXPECT_LT(narrowestOneLess, length)
                    << named(scale) << ", " << length << " device pixels";
            }
        }
    }
}

TEST(Scale, ARepaintAtAFractionalScaleTakesADesignPixelAroundTheChange)
{
    const core::Rect changed { 100, 50, 10, 20 };
    // Design edges fall on device edges at a whole scale, so nothing is added. At a fractional
    // scale a device pixel can mix neighbouring design pixels, and the area grows by one on each
    // side.
    EXPECT_EQ(Scale(2).repaintArea(changed), changed);
    EXPECT_EQ(Scale(3, 2).repaintArea(changed), (core::Rect { 99, 49, 12, 22 }));
    // The grown area is cut to the client area: it would run from (-1, 179) to (257, 193), and
    // only the top edge has room to move.
    EXPECT_EQ(Scale(5, 4).repaintArea({ 0, 180, 256, 12 }), (core::Rect { 0, 179, 256, 13 }));
}

// Premultiplied pixels of every kind: clear, opaque and between, each
// channel at most its alpha.
std::vector<std::uint32_t> mixedPixels(core::Size size)
{
    // The standard fixes the output of mt19937 for a given seed, so a failure can be repeated on
    // another machine.
    std::mt19937 random(7);
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i != size.width * size.height; ++i) {
        // A quarter of the pixels are clear and a quarter opaque on average; the rest take a
        // random alpha, which may itself be 0 or 255.
        const auto kind = static_cast<std::uint32_t>(random() % 4);
        const std::uint32_t alpha = kind == 0 ? 0
            : kind == 1                       ? 255
                                              : static_cast<std::uint32_t>(random() % 256);
        std::uint32_t pixel = alpha << 24;
        // The remainder by alpha + 1 keeps each colour channel from 0 to alpha, as premultiplied
        // pixels require.
        for (int shift = 0; shift != 24; shift += 8)
            pixel |= (alpha == 0 ? 0u : static_cast<std::uint32_t>(random() % (alpha + 1)))
                << shift;
        pixels.push_back(pixel);
    }
    return pixels;
}

// The exact area average, found by measuring the overlap of the device
// pixel's square with each design pixel, in floating point.
double areaAverage(
    const std::vector<std::uint32_t> &design, core::Size size, double s, int i, int j, int shift)
{
    // The device pixel's square in design coordinates, 1/s wide and high. At 3/2 device pixel 1
    // runs from 2/3 to 4/3.
    const double left = i / s, right = (i + 1) / s, top = j / s, bottom = (j + 1) / s;
    double sum = 0;
    for (int y = static_cast<int>(std::floor(top)); y < bottom; ++y) {
        for (int x = static_cast<int>(std::floor(left)); x < right; ++x) {
            const double area = (std::min(right, x + 1.0) - std::max(left, double(x)))
                * (std::min(bottom, y + 1.0) - std::max(top, double(y)));
            // Where a device size is rounded up, the last pixel reaches past the design: 37 at 3/2
            // is 55.5, and a 56th pixel spans 36.67 to 37.33. The edge pixel then stands in for
            // what lies beyond it.
            const int cx = std::min(x, size.width - 1), cy = std::min(y, size.height - 1);
            sum += area * (design[static_cast<std::size_t>(cy * size.width + cx)] >> shift & 0xFF);
        }
    }
    // The square has an area of 1 / (s * s), so multiplying by s * s turns the weighted sum into
    // an average.
    return sum * s * s;
}

TEST(Reduction, EachDevicePixelIsTheAreaAverageOfTheDesignPixelsItCovers)
{
    const core::Size size { 37, 23 };
    const std::vector<std::uint32_t> design = mixedPixels(size);
    for (const Scale scale : { Scale(5, 4), Scale(3, 2), Scale(7, 4), Scale(4, 3) }) {
        const Reduction reduction(scale, size);
        const core::Size device = reduction.device();
        std::vector<std::uint32_t> out(static_cast<std::size_t>(device.width * device.height));
        reduction.reduce(design, out, { 0, 0, device.width, device.height });
        int worst = 0;
        for (int j = 0; j != device.height; ++j) {
            for (int i = 0; i != device.width; ++i) {
                const std::uint32_t got = out[static_cast<std::size_t>(j * device.width + i)];
                for (int shift = 0; shift != 32; shift += 8) {
                    const double want = areaAverage(design, size, scale.factor(), i, j, shift);
                    // Rounding the difference up before comparing makes the limit strict: an error
                    // of 1.2 levels counts as 2 and fails.
                    worst = std::max(
                        worst, static_cast<int>(std::ceil(std::abs((got >> shift & 0xFF) - want))));
                }
                // Rounding each channel by itself must not lift a colour above its alpha, or the
                // pixel would no longer be premultiplied.
                ASSERT_LE(got >> 16 & 0xFF, got >> 24) << "premultiplied at " << i << "," << j;
            }
        }
        EXPECT_LE(worst, 1) << named(scale);
    }
}

TEST(Reduction, AtAWholeScaleEachDesignPixelIsABlockOfItsOwnColour)
{
    const core::Size size { 9, 5 };
    const std::vector<std::uint32_t> design = mixedPixels(size);
    for (const int k : { 1, 2, 3 }) {
        // The integer k converts to a whole scale. With k = 1 the output has to equal the design
        // pixel for pixel.
        const Reduction reduction(k, size);
        const core::Size device = reduction.device();
        ASSERT_EQ(device, (core::Size { 9 * k, 5 * k }));
        std::vector<std::uint32_t> out(static_cast<std::size_t>(device.width * device.height));
        reduction.reduce(design, out, { 0, 0, device.width, device.height });
        for (int j = 0; j != device.height; ++j) {
            for (int i = 0; i != device.width; ++i)
                ASSERT_EQ(out[static_cast<std::size_t>(j * device.width + i)],
                    design[static_cast<std::size_t>(j / k * size.width + i / k)])
                    << k << ": " << i << "," << j;
        }
    }
}

TEST(Reduction, AChangeOfDesignPixelsChangesOnlyTheDevicePixelsItTouches)
{
    const core::Size size { 40, 30 };
    const std::vector<std::uint32_t> before = mixedPixels(size);
    const core::Rect changed { 11, 7, 5, 3 };
    std::vector<std::uint32_t> after = before;
    // No byte equals its own complement, so each colour channel in the rectangle changes. The
    // forced alpha of 255 keeps the new pixels validly premultiplied.
    for (int y = changed.y; y < changed.bottom(); ++y) {
        for (int x = changed.x; x < changed.right(); ++x)
            after[static_cast<std::size_t>(y * size.width + x)]
                = ~after[static_cast<std::size_t>(y * size.width + x)] | 0xFF000000;
    }
    for (const Scale scale : desktopScales) {
        const Reduction reduction(scale, size);
        const core::Size device = reduction.device();
        const core::Rect all { 0, 0, device.width, device.height };
        std::vector<std::uint32_t> old(static_cast<std::size_t>(device.width * device.height));
        std::vector<std::uint32_t> now = old;
        reduction.reduce(before, old, all);
        reduction.reduce(after, now, all);
        core::Rect differ;
        for (int j = 0; j != device.height; ++j) {
            for (int i = 0; i != device.width; ++i) {
                // Grows the bounding box of the pixels that differ. The far edges are taken from
                // the old box before the assignment, as its width and height are measured from the
                // new corner.
                if (old[static_cast<std::size_t>(j * device.width + i)]
                    != now[static_cast<std::size_t>(j * device.width + i)])
                    differ = differ.isEmpty()
                        ? core::Rect { i, j, 1, 1 }
                        : core::Rect { std::min(differ.x, i), std::min(differ.y, j),
                              std::max(differ.right(), i + 1) - std::min(differ.x, i),
                              std::max(differ.bottom(), j + 1) - std::min(differ.y, j) };
            }
        }
        // The box must match exactly, neither short nor too generous. At 3/2 design columns 11 to
        // 15 span 16.5 to 24, which touches device columns 16 to 23; rounding the left edge to 17
        // would miss one.
        EXPECT_EQ(reduction.touchedBy(changed), differ) << named(scale);
    }
}

TEST(Reduction, AMaskedPicturesEdgeTurnsIntoCoverage)
{
    // A clear picture with an opaque white square from (1, 1) to (3, 3).
    std::vector<std::uint32_t> pixels(16, 0);
    // Indices into four pixels a row: 5 is (1, 1), 6 is (2, 1), 9 is (1, 2) and 10 is (2, 2).
    for (const int at : { 5, 6, 9, 10 })
        pixels[static_cast<std::size_t>(at)] = 0xFFFFFFFF;
    const core::Picture icon(4, 4, std::move(pixels), true);
    const core::Picture shown = reduced(icon, { 3, 2 });
    ASSERT_EQ(shown.width(), 6);
    EXPECT_TRUE(shown.masked());
    EXPECT_FALSE(shown.indexed());
    // Device pixel 1 spans design pixels 2/3 to 4/3: half clear, half
    // white; device pixel 2 lies wholly in design pixel 1.
    EXPECT_EQ(shown.pixel(0, 0), 0u);
    // Half covered in both directions, so a quarter of 255, 63.75, rounds to 0x40. The next pixel
    // is half covered in height only: 127.5 rounds to 0x80.
    EXPECT_EQ(shown.pixel(1, 1), 0x40404040u);
    EXPECT_EQ(shown.pixel(2, 1), 0x80808080u);
    EXPECT_EQ(shown.pixel(2, 2), 0xFFFFFFFFu);
}

} // namespace
} // namespace mirutena::common
