#pragma once

// Small BMP and ICO files built byte by byte for the decoder tests.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirutena::assets::fixtures {

using Bytes = std::vector<std::uint8_t>;
// Palette indices (or mask bits), top row first.
using Rows = std::vector<std::vector<unsigned>>;

inline void put16(Bytes &out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put32(Bytes &out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Overwrites a little-endian field of a finished file.
inline Bytes patched32(Bytes file, std::size_t at, std::uint32_t value)
{
    Bytes field;
    put32(field, value);
    std::copy(field.begin(), field.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
}

inline Bytes patched16(Bytes file, std::size_t at, std::uint16_t value)
{
    file[at] = static_cast<std::uint8_t>(value);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
    return file;
}

inline Bytes truncated(Bytes file, std::size_t size)
{
    file.resize(size);
    return file;
}

enum class Order { BottomUp, TopDown };

// Rows stored at 1, 4 or 8 bits, each padded to 4 bytes; the leftmost pixel
// takes the highest bits of its byte.
inline Bytes packRows(const Rows &rows, unsigned bits, Order order = Order::BottomUp)
{
    Rows stored = rows;
    if (order == Order::BottomUp) {
        std::reverse(stored.begin(), stored.end());
    }
    Bytes out;
    for (auto row = stored.begin(); row != stored.end(); ++row) {
        const std::size_t start = out.size();
        unsigned byte = 0;
        unsigned filled = 0;
        for (unsigned value : *row) {
            byte = byte << bits | value;
            filled += bits;
            if (filled == 8) {
                out.push_back(static_cast<std::uint8_t>(byte));
                byte = filled = 0;
            }
        }
        if (filled != 0) {
            out.push_back(static_cast<std::uint8_t>(byte << (8 - filled)));
        }
        while ((out.size() - start) % 4 != 0) {
            out.push_back(0);
        }
    }
    return out;
}

inline void putInfoHeader(Bytes &out, std::uint32_t width, std::uint32_t height, unsigned bits,
    std::uint32_t imageSize, std::uint32_t coloursUsed)
{
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, bits);
    put32(out, 0); // no compression
    put32(out, imageSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, coloursUsed);
    put32(out, 0);
}

// Colours are 0xRRGGBB, stored as blue, green, red, 0.
inline void putPalette(Bytes &out, const std::vector<std::uint32_t> &palette)
{
    for (std::uint32_t rgb : palette) {
        put32(out, rgb & 0xFFFFFF);
    }
}

// Top-down rows are marked by a negative height and start at a multiple of
// 4 bytes into the file, as the built-in portraits do.
inline Bytes bitmapFile(const Rows &rows, const std::vector<std::uint32_t> &palette, unsigned bits,
    unsigned coloursUsed, Order order = Order::BottomUp)
{
    const Bytes pixels = packRows(rows, bits, order);
    const auto headers = static_cast<std::uint32_t>(14 + 40 + 4 * palette.size());
    const std::uint32_t offset = order == Order::TopDown ? (headers + 3) / 4 * 4 : headers;
    const auto height = static_cast<std::uint32_t>(rows.size());
    Bytes out { 'B', 'M' };
    put32(out, offset + static_cast<std::uint32_t>(pixels.size()));
    put32(out, 0);
    put32(out, offset);
    putInfoHeader(out, static_cast<std::uint32_t>(rows[0].size()),
        order == Order::TopDown ? 0u - height : height, bits,
        static_cast<std::uint32_t>(pixels.size()), coloursUsed);
    putPalette(out, palette);
    out.resize(offset);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// A one-image icon, 4-bit unless told, whose directory entry gives planes 0
// and bit count 0, as the built-in icons do. Mask bit 1 is transparent.
inline Bytes iconFile(const Rows &rows, const Rows &mask, const std::vector<std::uint32_t> &palette,
    unsigned bits = 4)
{
    const auto width = static_cast<std::uint32_t>(rows[0].size());
    const auto height = static_cast<std::uint32_t>(rows.size());
    const Bytes colour = packRows(rows, bits);
    const Bytes andMask = packRows(mask, 1);
    Bytes image;
    putInfoHeader(image, width, 2 * height, bits,
        static_cast<std::uint32_t>(colour.size() + andMask.size()), 0);
    putPalette(image, palette);
    image.insert(image.end(), colour.begin(), colour.end());
    image.insert(image.end(), andMask.begin(), andMask.end());

    Bytes out;
    put16(out, 0); // reserved
    put16(out, 1); // icon
    put16(out, 1); // one image
    out.push_back(static_cast<std::uint8_t>(width));
    out.push_back(static_cast<std::uint8_t>(height));
    out.push_back(16); // colour count
    out.push_back(0);
    put16(out, 0); // planes
    put16(out, 0); // bit count
    put32(out, static_cast<std::uint32_t>(image.size()));
    put32(out, 22); // the image follows the directory
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

} // namespace mirutena::assets::fixtures
