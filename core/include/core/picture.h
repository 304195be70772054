#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace mirutena::core {

// An immutable picture, row by row from the top, in one of two forms:
// premultiplied ARGB32 pixels, or 8-bit colour indices into a palette of
// premultiplied ARGB32 colours (a masked picture's transparent pixels are an
// entry 0x00000000). Indexed pictures own their indices, or view bytes that
// outlive them, such as a file built into the program: a view costs no
// memory of its own. Elements hold pictures by pointer and share them; a
// picture is never copied, and lives as long as the window that owns it.
class Picture
{
public:
    Picture(int width, int height, std::vector<std::uint32_t> pixels, bool masked)
        : width_(width)
        , height_(height)
        , masked_(masked)
        , pixels_(std::move(pixels))
    {
    }
    // Indexed, owning its indices.
    Picture(int width, int height, std::vector<std::uint8_t> indices,
        std::vector<std::uint32_t> palette, bool masked)
        : width_(width)
        , height_(height)
        , masked_(masked)
        , ownIndices_(std::move(indices))
        , indices_(ownIndices_)
        , palette_(std::move(palette))
    {
    }
    // Indexed, viewing indices that must outlive the picture.
    Picture(int width, int height, std::span<const std::uint8_t> indices,
        std::vector<std::uint32_t> palette, bool masked)
        : width_(width)
        , height_(height)
        , masked_(masked)
        , indices_(indices)
        , palette_(std::move(palette))
    {
    }
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;
    // A moved vector keeps its buffer, so a view of owned indices stays valid.
    Picture(Picture &&) = default;
    Picture &operator=(Picture &&) = default;

    int width() const { return width_; }
    int height() const { return height_; }
    // True for icons, which are drawn through their transparency mask.
    bool masked() const { return masked_; }
    bool indexed() const { return !palette_.empty(); }
    // The ARGB form's pixels; empty for an indexed picture.
    std::span<const std::uint32_t> pixels() const { return pixels_; }
    // The indexed form's indices, width() a row, and its palette; empty for
    // an ARGB picture.
    std::span<const std::uint8_t> indices() const { return indices_; }
    std::span<const std::uint32_t> palette() const { return palette_; }
    std::uint32_t pixel(int x, int y) const
    {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)
            + static_cast<std::size_t>(x);
        return indexed() ? palette_[indices_[at]] : pixels_[at];
    }

private:
    int width_;
    int height_;
    bool masked_;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint8_t> ownIndices_;
    std::span<const std::uint8_t> indices_;
    std::vector<std::uint32_t> palette_;
};

} // namespace mirutena::core
