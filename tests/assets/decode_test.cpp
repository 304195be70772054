#include "assets/decode.h"

#include "fixture_files.h"
#include "picture_pixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>
#include <string>

namespace mirutena::assets {
namespace {

using namespace fixtures;
using testing::pixelsOf;
using testing::viewsInto;

// Distinct colours: the blue component is the index.
std::uint32_t colourOf(unsigned index)
{
    return (index * 37 % 256) << 16 | (255 - index) << 8 | index;
}

std::vector<std::uint32_t> colours(unsigned count)
{
    std::vector<std::uint32_t> palette;
    for (unsigned i = 0; i < count; ++i) {
        palette.push_back(colourOf(i));
    }
    return palette;
}

// The opaque pixels that rows of palette indices should decode to.
std::vector<std::uint32_t> opaquePixels(const Rows &rows)
{
    std::vector<std::uint32_t> pixels;
    for (const auto &row : rows) {
        for (unsigned index : row) {
            pixels.push_back(0xFF000000 | colourOf(index));
        }
    }
    return pixels;
}

const Rows fourBitRows { { 1, 2, 3, 4, 5 }, { 6, 7, 8, 9, 10 }, { 11, 12, 13, 14, 15 } };

TEST(DecodeBitmap, ReadsEightBitRowsBottomUpSkippingTheirPadding)
{
    // Five one-byte pixels leave three bytes of padding in each row.
    const Rows rows { { 0, 1, 2, 3, 255 }, { 10, 20, 30, 40, 50 } };
    const core::Picture picture = decodeBitmap(bitmapFile(rows, colours(256), 8, 0));
    EXPECT_EQ(picture.width(), 5);
    EXPECT_EQ(picture.height(), 2);
    EXPECT_FALSE(picture.masked());
    EXPECT_EQ(pixelsOf(picture), opaquePixels(rows));
}

// Top-down rows are used in place where they are 8-bit, unpadded and
// aligned; any other file's indices are copied, top row first.
TEST(DecodeBitmap, ReadsTopDownRowsInPlaceWhereTheyCanServeAsTheyAre)
{
    const Rows eight { { 0, 1, 2, 3 }, { 10, 20, 30, 255 }, { 7, 7, 7, 7 } };
    const Rows padded { { 0, 1, 2, 3, 4 }, { 10, 20, 30, 40, 255 } };
    struct Case
    {
        const char *name;
        Rows rows;
        unsigned bits;
        Order order;
        std::size_t shift; // bytes the file lies off an aligned address
        bool inPlace;
    };
    const Case cases[] = {
        { "EightBitTopDown", eight, 8, Order::TopDown, 0, true },
        { "EightBitTopDownMisaligned", eight, 8, Order::TopDown, 1, false },
        { "EightBitTopDownPadded", padded, 8, Order::TopDown, 0, false },
        { "EightBitBottomUp", eight, 8, Order::BottomUp, 0, false },
        { "FourBitTopDown", fourBitRows, 4, Order::TopDown, 0, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = bitmapFile(c.rows, colours(1u << c.bits), c.bits, 0, c.order);
        Bytes shifted(c.shift);
        shifted.insert(shifted.end(), file.begin(), file.end());
        const std::span<const std::uint8_t> stored = std::span(shifted).subspan(c.shift);
        const core::Picture picture = decodeBitmap(stored);
        EXPECT_EQ(picture.width(), static_cast<int>(c.rows[0].size()));
        EXPECT_EQ(picture.height(), static_cast<int>(c.rows.size()));
        EXPECT_FALSE(picture.masked());
        EXPECT_TRUE(picture.indexed());
        EXPECT_EQ(pixelsOf(picture), opaquePixels(c.rows));
        EXPECT_EQ(viewsInto(picture, stored), c.inPlace);
    }
}

TEST(DecodeBitmap, ReadsFourBitPixelsLeftPixelInTheHighHalf)
{
    // Colours used 0 means the full 16 entries, the same as 16.
    for (unsigned coloursUsed : { 0u, 16u }) {
        SCOPED_TRACE(coloursUsed);
        const core::Picture picture
            = decodeBitmap(bitmapFile(fourBitRows, colours(16), 4, coloursUsed));
        EXPECT_EQ(picture.width(), 5);
        EXPECT_EQ(picture.height(), 3);
        EXPECT_EQ(pixelsOf(picture), opaquePixels(fourBitRows));
    }
}

TEST(DecodeBitmap, ReadsAPaletteAsLongAsColoursUsedSays)
{
    // Three entries: a decoder expecting the full 16 would run off this
    // 74-byte file.
    const Rows rows { { 0, 1 }, { 2, 1 } };
    const Bytes file = bitmapFile(rows, colours(3), 4, 3);
    ASSERT_EQ(file.size(), 74u);
    EXPECT_EQ(pixelsOf(decodeBitmap(file)), opaquePixels(rows));
}

TEST(DecodeIcon, TakesTheDepthFromTheImageAndClearsMaskedPixels)
{
    // The fixture's directory entry gives planes 0 and bit count 0. Eleven
    // pixels a row pad both the colour rows and the mask rows, and reach
    // into the second mask byte.
    const Rows rows {
        { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },
        { 0, 0, 12, 13, 14, 15, 0, 0, 0, 0, 9 },
        { 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5 },
    };
    const Rows mask {
        { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 },
        { 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0 },
        { 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0 },
    };
    const core::Picture picture = decodeIcon(iconFile(rows, mask, colours(16)));
    EXPECT_EQ(picture.width(), 11);
    EXPECT_EQ(picture.height(), 3);
    EXPECT_TRUE(picture.masked());

    std::vector<std::uint32_t> expected = opaquePixels(rows);
    for (std::size_t y = 0; y < mask.size(); ++y) {
        for (std::size_t x = 0; x < mask[y].size(); ++x) {
            if (mask[y][x] != 0) {
                expected[y * 11 + x] = 0; // even where the colour is not black
            }
        }
    }
    EXPECT_EQ(pixelsOf(picture), expected);
    // Its own indices, and one palette entry more for the transparent pixels.
    EXPECT_TRUE(picture.indexed());
    EXPECT_EQ(picture.palette().size(), 17u);
    EXPECT_EQ(picture.palette()[16], 0u);
}

// With all 256 entries taken, none is left for the transparent pixels: the
// icon holds its colours instead.
TEST(DecodeIcon, HoldsTheColoursWhereAFullPaletteLeavesNoEntryForTransparency)
{
    const Rows rows { { 0, 255, 17, 200 }, { 9, 9, 128, 1 } };
    const Rows mask { { 0, 1, 0, 0 }, { 0, 0, 0, 1 } };
    const core::Picture picture = decodeIcon(iconFile(rows, mask, colours(256), 8));
    std::vector<std::uint32_t> expected = opaquePixels(rows);
    expected[1] = expected[7] = 0;
    EXPECT_TRUE(picture.masked());
    EXPECT_FALSE(picture.indexed());
    EXPECT_EQ(pixelsOf(picture), expected);
}

// Malformed files. Bitmap fields: signature 0, pixel offset 10, header size
// 14, width 18, height 22, planes 26, bits 28, compression 30, colours used
// 46. Icon fields: type 2, count 4, entry width 6, image size 14, image
// offset 18, and in the image at 22: header size 22, height 30, bits 36,
// compression 38.
using Decoder = core::Picture (*)(std::span<const std::uint8_t>);

struct Malformed
{
    const char *name;
    Decoder decode;
    std::function<Bytes()> file;
    const char *fault; // what the message must say
};

Bytes validBitmap()
{
    return bitmapFile(fourBitRows, colours(16), 4, 16); // 130 bytes, pixels at 118
}

Bytes validTopDownBitmap()
{
    // 4 x 2 at 8 bits: 1088 bytes, pixels at 1080.
    return bitmapFile({ { 1, 2, 3, 4 }, { 5, 6, 7, 8 } }, colours(256), 8, 0, Order::TopDown);
}

Bytes validIcon()
{
    const Rows rows(3, std::vector<unsigned>(11, 7));
    const Rows mask(3, std::vector<unsigned>(11, 0));
    return iconFile(rows, mask, colours(16)); // 162 bytes, image 140 bytes at 22
}

const Malformed malformed[] = {
    { "BitmapEmpty", decodeBitmap, [] { return Bytes {}; }, "bitmap: file header past the end" },
    { "BitmapFileHeaderCut", decodeBitmap, [] { return truncated(validBitmap(), 13); },
        "file header past the end" },
    { "BitmapSignature", decodeBitmap, [] { return patched16(validBitmap(), 0, 0x4142); },
        "signature" },
    { "BitmapInfoHeaderCut", decodeBitmap, [] { return truncated(validBitmap(), 30); },
        "information header past the end" },
    { "BitmapOtherInfoHeader", decodeBitmap, [] { return patched32(validBitmap(), 14, 108); },
        "information header size 108" },
    { "BitmapZeroWidth", decodeBitmap, [] { return patched32(validBitmap(), 18, 0); },
        "width 0 outside" },
    { "BitmapNegativeWidth", decodeBitmap, [] { return patched32(validBitmap(), 18, 0xFFFFFFFF); },
        "width -1 outside" },
    { "BitmapHugeWidth", decodeBitmap, [] { return patched32(validBitmap(), 18, 100000); },
        "width 100000 outside" },
    { "BitmapZeroHeight", decodeBitmap, [] { return patched32(validBitmap(), 22, 0); },
        "height 0 outside" },
    { "BitmapTopDownHugeHeight", decodeBitmap,
        [] { return patched32(validTopDownBitmap(), 22, 0u - 5000u); },
        "height (top-down) 5000 outside" },
    { "BitmapTopDownMostNegativeHeight", decodeBitmap,
        [] { return patched32(validTopDownBitmap(), 22, 0x80000000); },
        "height (top-down) 2147483648 outside" },
    { "BitmapTopDownRowsCut", decodeBitmap, [] { return truncated(validTopDownBitmap(), 1087); },
        "pixel rows past the end of the file" },
    { "BitmapTopDownPixelsInsidePalette", decodeBitmap,
        [] { return patched32(validTopDownBitmap(), 10, 1076); },
        "pixel data offset 1076 lies inside the headers or palette" },
    { "BitmapTopDownIndexOutsidePalette", decodeBitmap,
        [] {
            return patched32(validTopDownBitmap(), 46, 8); // indices up to 8, eight colours
        },
        "pixel index 8 outside the palette of 8 entries" },
    { "BitmapHugeHeight", decodeBitmap, [] { return patched32(validBitmap(), 22, 5000); },
        "height 5000 outside" },
    { "BitmapLargestSidesInATinyFile", decodeBitmap,
        [] { return patched32(patched32(validBitmap(), 18, 4096), 22, 4096); },
        "pixel rows past the end of the file" },
    { "BitmapTwoPlanes", decodeBitmap, [] { return patched16(validBitmap(), 26, 2); }, "planes 2" },
    { "BitmapOneBit", decodeBitmap, [] { return patched16(validBitmap(), 28, 1); },
        "bits per pixel 1 unsupported" },
    { "BitmapTrueColour", decodeBitmap, [] { return patched16(validBitmap(), 28, 24); },
        "bits per pixel 24 unsupported" },
    { "BitmapRunLength", decodeBitmap, [] { return patched32(validBitmap(), 30, 2); },
        "compression 2 unsupported" },
    { "BitmapColoursBeyondDepth", decodeBitmap, [] { return patched32(validBitmap(), 46, 17); },
        "colours used 17 exceeds" },
    { "BitmapPaletteCut", decodeBitmap, [] { return truncated(validBitmap(), 84); },
        "palette of 16 entries past the end" },
    { "BitmapPixelsInsidePalette", decodeBitmap, [] { return patched32(validBitmap(), 10, 60); },
        "pixel data offset 60 lies inside the headers or palette" },
    { "BitmapPixelsPastTheEnd", decodeBitmap,
        [] { return patched32(validBitmap(), 10, 0xFFFFFFF0); },
        "pixel rows past the end of the file" },
    { "BitmapRowsCut", decodeBitmap, [] { return truncated(validBitmap(), 129); },
        "pixel rows past the end of the file" },
    { "BitmapIndexOutsidePalette", decodeBitmap,
        [] {
            return bitmapFile({ { 0, 1 }, { 2, 5 } }, colours(3), 4, 3);
        },
        "pixel index 5 outside the palette of 3 entries" },

    { "IconEmpty", decodeIcon, [] { return Bytes {}; }, "icon: directory header past the end" },
    { "IconCursor", decodeIcon, [] { return patched16(validIcon(), 2, 2); }, "type 2" },
    { "IconNoImage", decodeIcon, [] { return patched16(validIcon(), 4, 0); },
        "holds 0 images, expected exactly 1" },
    { "IconTwoImages", decodeIcon, [] { return patched16(validIcon(), 4, 2); },
        "holds 2 images, expected exactly 1" },
    { "IconEntryCut", decodeIcon, [] { return truncated(validIcon(), 12); },
        "directory entry past the end" },
    { "IconImagePastTheEnd", decodeIcon, [] { return patched32(validIcon(), 18, 1000); },
        "image past the end of the file" },
    { "IconImageTooLong", decodeIcon, [] { return patched32(validIcon(), 14, 141); },
        "image past the end of the file" },
    { "IconImageOffsetWraps", decodeIcon,
        [] { return patched32(patched32(validIcon(), 18, 0xFFFFFFF0), 14, 0x20); },
        "image past the end of the file" },
    { "IconCompressedImage", decodeIcon, [] { return patched32(validIcon(), 22, 0x474E5089); },
        "information header size" },
    { "IconHeightNotDoubled", decodeIcon, [] { return patched32(validIcon(), 30, 3); },
        "image height 3 is not twice" },
    { "IconEntrySizeDiffers", decodeIcon,
        [] {
            Bytes file = validIcon();
            file[6] = 12;
            return file;
        },
        "directory entry says 12 x 3" },
    { "IconTrueColour", decodeIcon, [] { return patched16(validIcon(), 36, 24); },
        "bits per pixel 24 unsupported" },
    { "IconCompressed", decodeIcon, [] { return patched32(validIcon(), 38, 1); },
        "compression 1 unsupported" },
    { "IconPaletteCut", decodeIcon, [] { return patched32(validIcon(), 14, 60); },
        "palette of 16 entries past the end of the image" },
    { "IconColourRowsCut", decodeIcon, [] { return patched32(validIcon(), 14, 114); },
        "pixel rows past the end of the image" },
    { "IconMaskCut", decodeIcon, [] { return patched32(truncated(validIcon(), 161), 14, 139); },
        "mask rows past the end of the image" },
};

void PrintTo(const Malformed &c, std::ostream *out)
{
    *out << c.name;
}

class MalformedFile : public ::testing::TestWithParam<Malformed>
{
};

TEST_P(MalformedFile, IsRefusedWithAMessageNamingTheFault)
{
    const Malformed &c = GetParam();
    const Bytes file = c.file();
    try {
        c.decode(file);
        FAIL() << "decoded without an error";
    } catch (const DecodeError &error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedFile, ::testing::ValuesIn(malformed),
    [](const ::testing::TestParamInfo<Malformed> &c) { return c.param.name; });

} // namespace
} // namespace mirutena::assets
