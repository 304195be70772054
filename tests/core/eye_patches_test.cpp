#include "core/elements.h"
#include "core/eye_patches.h"
#include "core/form1_design.h"
#include "form1_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace mirutena::core {
namespace {

using enum ElementName;

// An opaque portrait whose every pixel differs from its neighbours.
Picture portrait(int k)
{
    std::vector<std::uint32_t> pixels(256 * 192);
    for (int y = 0; y != 192; ++y) {
        for (int x = 0; x != 256; ++x)
            pixels[static_cast<std::size_t>(y * 256 + x)] = 0xFF000000u
                | static_cast<std::uint32_t>((x + k) & 0xFF) << 16
                | static_cast<std::uint32_t>((y * 3) & 0xFF) << 8
                | static_cast<std::uint32_t>((x ^ y) & 0xFF);
    }
    return { 256, 192, std::move(pixels), false };
}

// A masked eye frame with alphas from transparent to opaque, each colour
// channel premultiplied (never above its alpha).
Picture eye(int seed)
{
    std::vector<std::uint32_t> pixels(32 * 32);
    for (int y = 0; y != 32; ++y) {
        for (int x = 0; x != 32; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>(x * 8 + y * 3 + seed) % 256;
            const std::uint32_t r = a * static_cast<std::uint32_t>((x + seed) % 7) / 6;
            const std::uint32_t g = a * static_cast<std::uint32_t>(y % 5) / 4;
            const std::uint32_t b = a * static_cast<std::uint32_t>((x + y) % 3) / 2;
            pixels[static_cast<std::size_t>(y * 32 + x)] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return { 32, 32, std::move(pixels), true };
}

// Source over destination as Qt's raster painter blends (qt_blend's
// BYTE_MUL), worked out as Qt does, two channels at once: not always the
// nearest, so that a patch equals what Qt draws apart.
std::uint32_t qtOver(std::uint32_t source, std::uint32_t destination)
{
    const std::uint32_t keep = 255 - (source >> 24);
    const auto byteMul = [keep](std::uint32_t channels) {
        std::uint32_t t = (channels & 0xFF00FFu) * keep;
        t = (t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8;
        return t & 0xFF00FFu;
    };
    return source + (byteMul(destination) | byteMul(destination >> 8) << 8);
}

TEST(EyePatchBlend, IsThePortraitWithBothEyesOverItRoundedAsQtRounds)
{
    std::array<Picture, 3> first { eye(0), eye(40), eye(90) };
    std::array<Picture, 3> second { eye(7), eye(130), eye(200) };
    std::array<Picture, 6> portraits { portrait(1), portrait(2), portrait(3), portrait(4),
        portrait(5), portrait(6) };
    const DesignPictures design = [&](ElementId id) -> const Picture * {
        const auto i = static_cast<std::size_t>(id.index);
        switch (id.name) {
        case Image3:
            return &first[i];
        case Image4:
            return &second[i];
        case Image5:
            return id.index == 0 ? nullptr : &portraits[i - 1];
        default:
            return nullptr;
        }
    };
    ElementTable table(form1Elements(design), testing::fakeMeasure);
    EyePatches patches(table);
    table.setPicture({ Image5, 0 }, &portraits[2]);
    ASSERT_EQ(patches.compose().size(), 3u);

    const Rect area = patches.area();
    const Rect firstAt = table.at({ Image3, 0 }).pixelRect();
    const Rect secondAt = table.at({ Image4, 0 }).pixelRect();
    for (std::size_t frame = 0; frame != 3; ++frame) {
        table.setPicture({ Image3, 0 }, &first[frame]);
        table.setPicture({ Image4, 0 }, &second[frame]);
        const Picture *patch = patches.covering(area);
        ASSERT_NE(patch, nullptr) << "frame " << frame;
        int wrong = 0;
        for (int y = area.y; y != area.bottom(); ++y) {
            for (int x = area.x; x != area.right(); ++x) {
                std::uint32_t wanted = portraits[2].pixel(x, y);
                if (firstAt.contains(x, y))
                    wanted = qtOver(first[frame].pixel(x - firstAt.x, y - firstAt.y), wanted);
                if (secondAt.contains(x, y))
                    wanted = qtOver(second[frame].pixel(x - secondAt.x, y - secondAt.y), wanted);
                if (patch->pixel(x - area.x, y - area.y) != wanted && ++wrong <= 3)
                    ADD_FAILURE() << "frame " << frame << " pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0) << "frame " << frame;
    }
}

} // namespace
} // namespace mirutena::core
