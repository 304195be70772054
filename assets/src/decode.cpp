#include "assets/decode.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirutena::assets {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t infoHeaderSize = 40;
constexpr std::size_t directorySize = 6;
constexpr std::size_t entrySize = 16;
constexpr std::uint32_t opaque = 0xFF000000;

// Every message starts with the kind of file that failed.
class Fault
{
public:
    // `container` names what offsets are counted in: the file, or an icon's image.
    Fault(std::string_view kind, std::string_view container)
        : kind_(kind)
        , container_(container)
    {
    }

    [[noreturn]] void operator()(const std::string &what) const
    {
        throw DecodeError(std::string(kind_) + ": " + what);
    }

    // Fails unless `size` bytes at `offset` lie within `file`.
    void needs(Bytes file, std::uint64_t offset, std::uint64_t size, std::string_view what) const
    {
        if (offset > file.size() || size > file.size() - offset) {
            (*this)(std::string(what) + " past the end of the " + std::string(container_)
                + ": needs " + std::to_string(size) + " bytes at offset " + std::to_string(offset)
                + ", has " + std::to_string(file.size()) + " bytes");
        }
    }

private:
    std::string_view kind_;
    std::string_view container_;
};

// Little-endian fields; the caller has checked the bounds.
std::uint16_t u16(Bytes b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t u32(Bytes b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8
        | static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::int32_t i32(Bytes b, std::size_t at)
{
    return static_cast<std::int32_t>(u32(b, at));
}

// The 40-byte information header and the palette after it, as shared by
// both formats.
struct Dib
{
    std::size_t width = 0;
    std::size_t height = 0; // of the picture: an icon's header counts its mask too
    bool topDown = false; // rows stored top row first (a negative height)
    unsigned bits = 0;
    std::vector<std::uint32_t> palette; // opaque ARGB
    std::size_t end = 0; // offset of the first byte after the palette

    // Bytes of one stored row of colour indices, padded to 4 bytes.
    std::size_t stride() const { return (width * bits + 31) / 32 * 4; }
    // Where row y of the picture, counted from the top, is stored after `at`.
    std::size_t rowAt(std::size_t at, std::size_t y, std::size_t rowBytes) const
    {
        return at + (topDown ? y : height - 1 - y) * rowBytes;
    }
};

void checkSide(const Fault &fail, std::string_view side, std::int64_t value)
{
    if (value < 1 || value > maxPictureSide) {
        fail(std::string(side) + " " + std::to_string(value) + " outside 1.."
            + std::to_string(maxPictureSide));
    }
}

// Reads the header at `at` in `file`. An icon's header height holds its
// colour rows and its mask rows, twice the picture's height, and is never
// negative; a bitmap's is negative where its rows are stored top row first.
Dib readDib(Bytes file, std::size_t at, bool icon, const Fault &fail)
{
    fail.needs(file, at, infoHeaderSize, "information header");
    const std::uint32_t headerSize = u32(file, at);
    if (headerSize != infoHeaderSize) {
        fail("information header size " + std::to_string(headerSize) + ", expected 40");
    }
    const std::int32_t width = i32(file, at + 4);
    const std::int32_t storedHeight = i32(file, at + 8);
    const std::uint16_t planes = u16(file, at + 12);
    const std::uint16_t bits = u16(file, at + 14);
    const std::uint32_t compression = u32(file, at + 16);
    const std::uint32_t coloursUsed = u32(file, at + 32);

    checkSide(fail, "width", width);
    if (icon && (storedHeight <= 0 || storedHeight % 2 != 0)) {
        fail("image height " + std::to_string(storedHeight)
            + " is not twice the icon's height (colour rows and mask rows)");
    }
    const bool topDown = !icon && storedHeight < 0;
    const std::int64_t height = icon ? storedHeight / 2
        : topDown                    ? -std::int64_t { storedHeight }
                                     : storedHeight;
    checkSide(fail, topDown ? "height (top-down)" : "height", height);
    if (planes != 1) {
        fail("planes " + std::to_string(planes) + ", expected 1");
    }
    if (bits != 4 && bits != 8) {
        fail("bits per pixel " + std::to_string(bits) + " unsupported (4 or 8)");
    }
    if (compression != 0) {
        fail("compression " + std::to_string(compression) + " unsupported (only 0, none)");
    }
    const std::uint32_t fullPalette = 1u << bits;
    if (coloursUsed > fullPalette) {
        fail("colours used " + std::to_string(coloursUsed) + " exceeds the "
            + std::to_string(fullPalette) + " colours of " + std::to_string(bits)
            + " bits per pixel");
    }

    Dib dib;
    dib.width = static_cast<std::size_t>(width);
    dib.height = static_cast<std::size_t>(height);
    dib.topDown = topDown;
    dib.bits = bits;
    const std::size_t entries = coloursUsed == 0 ? fullPalette : coloursUsed;
    const std::size_t paletteAt = at + infoHeaderSize;
    fail.needs(file, paletteAt, 4 * entries, "palette of " + std::to_string(entries) + " entries");
    dib.palette.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        // Stored as blue, green, red and an unused byte.
        const std::size_t entry = paletteAt + 4 * i;
        dib.palette.push_back(opaque | static_cast<std::uint32_t>(file[entry + 2]) << 16
            | static_cast<std::uint32_t>(file[entry + 1]) << 8 | file[entry]);
    }
    dib.end = paletteAt + 4 * entries;
    return dib;
}

// At 4 bits per pixel the high half of a byte is the left pixel.
unsigned colourIndex(Bytes row, std::size_t x, unsigned bits)
{
    if (bits == 8) {
        return row[x];
    }
    const unsigned pair = row[x / 2];
    return x % 2 == 0 ? pair >> 4 : pair & 0x0Fu;
}

// The stored rows at `at` can be used in place: one byte a pixel, no
// padding, top row first, at an address aligned as a window library wants
// an image's rows.
bool viewable(Bytes file, std::size_t at, const Dib &dib)
{
    return dib.bits == 8 && dib.topDown && dib.stride() == dib.width
        && reinterpret_cast<std::uintptr_t>(file.data() + at) % 4 == 0;
}

// The picture's colour indices, from the rows at `at`: a view of them where
// they can be used in place, else a copy, top row first, one byte a pixel.
// Every index is checked against the palette.
struct Indices
{
    Bytes view;
    std::vector<std::uint8_t> own;
};

void checkIndex(unsigned index, const Dib &dib, const Fault &fail)
{
    if (index >= dib.palette.size()) {
        fail("pixel index " + std::to_string(index) + " outside the palette of "
            + std::to_string(dib.palette.size()) + " entries");
    }
}

Indices readIndices(Bytes file, std::size_t at, const Dib &dib, const Fault &fail)
{
    const std::size_t stride = dib.stride();
    fail.needs(file, at, stride * dib.height, "pixel rows");
    Indices indices;
    if (viewable(file, at, dib)) {
        indices.view = file.subspan(at, dib.width * dib.height);
        // A full palette names every byte; the bytes are not read at all then.
        if (dib.palette.size() < 256) {
            for (const std::uint8_t index : indices.view) {
                checkIndex(index, dib, fail);
            }
        }
        return indices;
    }
    indices.own.reserve(dib.width * dib.height);
    for (std::size_t y = 0; y < dib.height; ++y) {
        const Bytes row = file.subspan(dib.rowAt(at, y, stride), stride);
        for (std::size_t x = 0; x < dib.width; ++x) {
            const unsigned index = colourIndex(row, x, dib.bits);
            checkIndex(index, dib, fail);
            indices.own.push_back(static_cast<std::uint8_t>(index));
        }
    }
    return indices;
}

core::Picture indexedPicture(
    const Dib &dib, Indices indices, std::vector<std::uint32_t> palette, bool masked)
{
    const int width = static_cast<int>(dib.width);
    const int height = static_cast<int>(dib.height);
    if (!indices.view.empty()) {
        return { width, height, indices.view, std::move(palette), masked };
    }
    return { width, height, std::move(indices.own), std::move(palette), masked };
}

// Calls `transparent(at)` with the pixel offset of every pixel whose bit in
// the 1-bit bottom-up mask rows at `at` is set.
template <typename Transparent>
void forMasked(
    Bytes file, std::size_t at, const Dib &dib, const Fault &fail, Transparent transparent)
{
    const std::size_t stride = (dib.width + 31) / 32 * 4;
    fail.needs(file, at, stride * dib.height, "mask rows");
    for (std::size_t y = 0; y < dib.height; ++y) {
        const Bytes row = file.subspan(dib.rowAt(at, y, stride), stride);
        for (std::size_t x = 0; x < dib.width; ++x) {
            const unsigned eight = row[x / 8]; // the leftmost pixel in the top bit
            if ((eight >> (7 - x % 8) & 1u) != 0) {
                transparent(y * dib.width + x);
            }
        }
    }
}

// A bitmap file's headers and palette, and where its pixel rows start.
struct Bitmap
{
    Dib dib;
    std::uint32_t pixelsAt = 0;
};

Bitmap readBitmapHeaders(Bytes file, const Fault &fail)
{
    fail.needs(file, 0, fileHeaderSize, "file header");
    if (file[0] != 'B' || file[1] != 'M') {
        fail("signature is not \"BM\"");
    }
    const std::uint32_t pixelsAt = u32(file, 10);
    Dib dib = readDib(file, fileHeaderSize, false, fail);
    if (pixelsAt < dib.end) {
        fail("pixel data offset " + std::to_string(pixelsAt)
            + " lies inside the headers or palette, which end at " + std::to_string(dib.end));
    }
    return { std::move(dib), pixelsAt };
}

} // namespace

core::Picture decodeBitmap(Bytes file)
{
    const Fault fail("bitmap", "file");
    Bitmap bitmap = readBitmapHeaders(file, fail);
    Indices indices = readIndices(file, bitmap.pixelsAt, bitmap.dib, fail);
    return indexedPicture(bitmap.dib, std::move(indices), std::move(bitmap.dib.palette), false);
}

core::Picture decodeIcon(Bytes file)
{
    const Fault fail("icon", "file");
    fail.needs(file, 0, directorySize, "directory header");
    const std::uint16_t type = u16(file, 2);
    const std::uint16_t count = u16(file, 4);
    if (u16(file, 0) != 0 || type != 1) {
        fail("directory header is not an icon's (reserved " + std::to_string(u16(file, 0))
            + ", type " + std::to_string(type) + ")");
    }
    if (count != 1) {
        fail("file holds " + std::to_string(count) + " images, expected exactly 1");
    }
    fail.needs(file, directorySize, entrySize, "directory entry");
    // A width or height byte of 0 means 256. The entry's planes and bit
    // count may be 0; the image's own header gives the depth.
    const std::size_t entryWidth = file[6] == 0 ? 256 : file[6];
    const std::size_t entryHeight = file[7] == 0 ? 256 : file[7];
    const std::uint32_t imageSize = u32(file, 14);
    const std::uint32_t imageAt = u32(file, 18);
    fail.needs(file, imageAt, imageSize, "image");
    const Bytes image = file.subspan(imageAt, imageSize);

    const Fault failInImage("icon", "image");
    const Dib dib = readDib(image, 0, true, failInImage);
    if (dib.width != entryWidth || dib.height != entryHeight) {
        failInImage("image is " + std::to_string(dib.width) + " x " + std::to_string(dib.height)
            + " but its directory entry says " + std::to_string(entryWidth) + " x "
            + std::to_string(entryHeight));
    }
    // An icon's rows are bottom-up, so its indices are always a copy of its own.
    Indices indices = readIndices(image, dib.end, dib, failInImage);
    const std::size_t maskAt = dib.end + dib.stride() * dib.height;
    std::vector<std::uint32_t> palette = dib.palette;
    if (palette.size() < 256) {
        // The transparent pixels take a palette entry of their own.
        const auto clear = static_cast<std::uint8_t>(palette.size());
        palette.push_back(0);
        forMasked(
            image, maskAt, dib, failInImage, [&](std::size_t at) { indices.own[at] = clear; });
        return indexedPicture(dib, std::move(indices), std::move(palette), true);
    }
    // A full palette leaves no entry for them: the colours themselves, then.
    std::vector<std::uint32_t> pixels;
    pixels.reserve(indices.own.size());
    for (const std::uint8_t index : indices.own) {
        pixels.push_back(palette[index]);
    }
    forMasked(image, maskAt, dib, failInImage, [&](std::size_t at) { pixels[at] = 0; });
    return { static_cast<int>(dib.width), static_cast<int>(dib.height), std::move(pixels), true };
}

} // namespace mirutena::assets
