#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mirutena::core {

// An immutable decoded picture: premultiplied ARGB32 pixels, row by row from
// the top. Elements hold pictures by pointer and share them; a picture is
// never copied once decoded, and lives as long as the window that owns it.
class Picture
{
public:
    Picture(int width, int height, std::vector<std::uint32_t> pixels, bool masked)
        : width_(width), height_(height), masked_(masked), pixels_(std::move(pixels))
    {
    }
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;
    Picture(Picture &&) = default;
    Picture &operator=(Picture &&) = default;

    int width() const { return width_; }
    int height() const { return height_; }
    // True for icons, which are drawn through their transparency mask.
    bool masked() const { return masked_; }
    std::span<const std::uint32_t> pixels() const { return pixels_; }
    std::uint32_t pixel(int x, int y) const
    {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }

private:
    int width_;
    int height_;
    bool masked_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace mirutena::core
