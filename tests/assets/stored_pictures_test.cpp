// Checks of the built-in picture files themselves: what the window needs of
// its artwork for the gadget to look right.
#include "assets/decode.h"
#include "assets/stored_files.h"
#include "picture_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mirutena::assets {
namespace {

using Bytes = std::span<const std::uint8_t>;

struct Catalogued
{
    std::string_view name;
    int width;
    int height;
    std::size_t bytes;
};

constexpr Catalogued icon(std::string_view name)
{
    return { name, 32, 32, 766 };
}

constexpr Catalogued portrait(std::string_view name)
{
    return { name, 256, 192, 50232 };
}

const Catalogued catalogue[] = {
    portrait("portrait1.bmp"),
    portrait("portrait2.bmp"),
    portrait("portrait3.bmp"),
    portrait("portrait4.bmp"),
    portrait("portrait5.bmp"),
    portrait("portrait6.bmp"),
    icon("eye1_start.ico"),
    icon("eye1_open.ico"),
    icon("eye1_closed.ico"),
    icon("eye2_start.ico"),
    icon("eye2_open.ico"),
    icon("eye2_closed.ico"),
    icon("symbol0_sun.ico"),
    icon("symbol1_cloud.ico"),
    icon("symbol2_umbrella.ico"),
    icon("symbol3_snowman.ico"),
    icon("symbol4_pig.ico"),
    { "logo.bmp", 96, 96, 4728 },
};

bool isIcon(std::string_view name)
{
    return name.ends_with(".ico");
}

core::Picture decoded(std::string_view name)
{
    return isIcon(name) ? decodeIcon(storedFile(name)) : decodeBitmap(storedFile(name));
}

bool drawn(std::uint32_t pixel)
{
    return pixel >> 24 != 0;
}

std::uint32_t u16(Bytes b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t u32(Bytes b, std::size_t at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}

TEST(StoredPictures, AreTheCataloguedFilesEachStoredOnceAndAllDifferent)
{
    std::set<std::string_view> expected;
    for (const Catalogued &c : catalogue) {
        expected.insert(c.name);
    }
    std::set<std::string_view> stored;
    for (const StoredFile &file : storedFiles()) {
        EXPECT_TRUE(stored.insert(file.name).second) << file.name << " stored twice";
    }
    EXPECT_EQ(stored, expected);

    const auto files = storedFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            EXPECT_FALSE(std::ranges::equal(files[i].bytes, files[j].bytes))
                << files[i].name << " and " << files[j].name << " are the same picture";
        }
    }
}

TEST(StoredPictures, DecodeToTheirCataloguedSizeAndKind)
{
    for (const Catalogued &c : catalogue) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(storedFile(c.name).size(), c.bytes);
        const core::Picture picture = decoded(c.name);
        EXPECT_EQ(picture.width(), c.width);
        EXPECT_EQ(picture.height(), c.height);
        EXPECT_EQ(picture.masked(), isIcon(c.name));
        const auto drawnPixels = std::ranges::count_if(testing::pixelsOf(picture), drawn);
        if (isIcon(c.name)) {
            // A motif on a transparent ground.
            EXPECT_GT(drawnPixels, 0);
            EXPECT_LT(drawnPixels, 32 * 32);
        } else {
            EXPECT_EQ(drawnPixels, c.width * c.height) << "a bitmap covers its whole rectangle";
        }
    }
}

// The standard 16 VGA colours, black first and white last, as 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> vga { 0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
    0x800080, 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF,
    0x00FFFF, 0xFFFFFF };

// A stored icon's image: header at 22, palette at 62, colour rows at 126
// (16 bytes each), mask rows at 638 (4 bytes each), both bottom-up.
constexpr std::size_t paletteAt = 62;
constexpr std::size_t colourAt = 126;
constexpr std::size_t maskAt = 638;

unsigned colourIndex(Bytes file, int x, int y)
{
    const std::uint8_t pair
        = file[colourAt + static_cast<std::size_t>(31 - y) * 16 + static_cast<std::size_t>(x / 2)];
    return x % 2 == 0 ? pair >> 4u : pair & 0x0Fu;
}

bool maskBit(Bytes file, int x, int y)
{
    const std::uint8_t bits
        = file[maskAt + static_cast<std::size_t>(31 - y) * 4 + static_cast<std::size_t>(x / 8)];
    return (bits >> (7 - x % 8) & 1) != 0;
}

TEST(StoredIcons, HoldOneFourBitImageWithTheStandardPaletteAndOnlyBlackHidden)
{
    for (const Catalogued &c : catalogue) {
        if (!isIcon(c.name)) {
            continue;
        }
        SCOPED_TRACE(std::string(c.name));
        const Bytes file = storedFile(c.name);
        ASSERT_EQ(file.size(), 766u);
        // Directory: one image of 744 bytes at 22, planes and bit count 0.
        EXPECT_EQ(u16(file, 4), 1u);
        EXPECT_EQ(file[6], 32);
        EXPECT_EQ(file[7], 32);
        EXPECT_EQ(file[8], 16);
        EXPECT_EQ(u16(file, 10), 0u);
        EXPECT_EQ(u16(file, 12), 0u);
        EXPECT_EQ(u32(file, 14), 744u);
        EXPECT_EQ(u32(file, 18), 22u);
        // Image header: 32 x 64 (colour and mask rows), 4 bits, 640 bytes.
        EXPECT_EQ(u32(file, 30), 64u);
        EXPECT_EQ(u16(file, 36), 4u);
        EXPECT_EQ(u32(file, 42), 640u);
        EXPECT_EQ(u32(file, 54), 0u);
        for (std::size_t i = 0; i < vga.size(); ++i) {
            EXPECT_EQ(u32(file, paletteAt + 4 * i), vga[i]) << "palette entry " << i;
        }
        // A hidden pixel of another colour would invert what lies beneath.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (maskBit(file, x, y)) {
                    EXPECT_EQ(colourIndex(file, x, y), 0u) << "at " << x << ", " << y;
                }
            }
        }
    }
}

struct Eye
{
    std::string_view name;
    int left; // where its overlay stands in the window, in pixels
    int top;
};

// Image3(0) stands at 169, 75; Image4(0) at 200, 74.67, drawn at row 75.
constexpr Eye eyes[] = { { "eye1", 169, 75 }, { "eye2", 200, 75 } };
constexpr std::string_view frames[] = { "_start.ico", "_open.ico", "_closed.ico" };

std::string eyeFile(const Eye &eye, std::string_view frame)
{
    return std::string(eye.name) + std::string(frame);
}

TEST(EyePictures, DrawOnlyInColumns9To29AndRows1To26)
{
    for (const Eye &eye : eyes) {
        for (std::string_view frame : frames) {
            const std::string name = eyeFile(eye, frame);
            const core::Picture picture = decoded(name);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    if (drawn(picture.pixel(x, y))) {
                        EXPECT_TRUE(x >= 9 && x <= 29 && y >= 1 && y <= 26)
                            << name << " draws at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST(EyePictures, StartPictureIsTheClosedFrameWithABlackBrowAdded)
{
    for (const Eye &eye : eyes) {
        SCOPED_TRACE(std::string(eye.name));
        const core::Picture start = decoded(eyeFile(eye, "_start.ico"));
        const core::Picture open = decoded(eyeFile(eye, "_open.ico"));
        const core::Picture closed = decoded(eyeFile(eye, "_closed.ico"));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (drawn(closed.pixel(x, y))) {
                    EXPECT_EQ(start.pixel(x, y), closed.pixel(x, y)) << "at " << x << ", " << y;
                } else if (drawn(start.pixel(x, y))) {
                    EXPECT_EQ(start.pixel(x, y), 0xFF000000) << "brow at " << x << ", " << y;
                }
            }
        }
        EXPECT_NE(testing::pixelsOf(start), testing::pixelsOf(closed));
        EXPECT_NE(testing::pixelsOf(start), testing::pixelsOf(open));
    }
}

// Portrait 6 alone has brown hair, which may meet the first eye's outer
// lashes: under that eye it may differ from the other portraits in at most
// this many pixels, all within the outermost (leftmost) columns of the eye's
// drawing, well away from the pupil in its middle.
constexpr std::size_t maxHairPixels = 6;
constexpr int outerColumns = 5;

TEST(Portraits, ShowTheSameFaceUnderEveryEyePixel)
{
    std::vector<core::Picture> portraits;
    for (int n = 1; n <= 6; ++n) {
        portraits.push_back(decoded("portrait" + std::to_string(n) + ".bmp"));
    }
    for (const Eye &eye : eyes) {
        const bool first = eye.name == "eye1";
        std::set<std::pair<int, int>> hair; // eye-local places where portrait 6 differs
        int outerEnd = 32; // the leftmost column the eye draws in
        for (std::string_view frame : frames) {
            const std::string name = eyeFile(eye, frame);
            const core::Picture picture = decoded(name);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    if (!drawn(picture.pixel(x, y))) {
                        continue;
                    }
                    outerEnd = std::min(outerEnd, x);
                    const std::uint32_t face = portraits[0].pixel(eye.left + x, eye.top + y);
                    for (std::size_t p = 1; p < portraits.size(); ++p) {
                        if (portraits[p].pixel(eye.left + x, eye.top + y) == face) {
                            continue;
                        }
                        if (first && p == 5) {
                            hair.emplace(x, y);
                        } else {
                            ADD_FAILURE()
                                << "portrait " << p + 1 << " differs from portrait 1 under " << name
                                << " at " << x << ", " << y;
                        }
                    }
                }
            }
        }
        EXPECT_LE(hair.size(), maxHairPixels) << "portrait 6 under the first eye";
        for (const auto &[x, y] : hair) {
            EXPECT_LT(x, outerEnd + outerColumns)
                << "portrait 6 differs under the first eye at " << x << ", " << y
                << ", away from its outer lashes";
        }
    }
}

TEST(Portraits, HaveSixDifferentPalettes)
{
    constexpr std::size_t paletteStart = 54;
    constexpr std::size_t paletteBytes = 256 * 4;
    std::set<std::vector<std::uint8_t>> palettes;
    for (int n = 1; n <= 6; ++n) {
        const Bytes file = storedFile("portrait" + std::to_string(n) + ".bmp");
        ASSERT_GE(file.size(), paletteStart + paletteBytes);
        const Bytes palette = file.subspan(paletteStart, paletteBytes);
        palettes.emplace(palette.begin(), palette.end());
    }
    EXPECT_EQ(palettes.size(), 6u);
}

} // namespace
} // namespace mirutena::assets
