#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mirutena::core {

// An immutable decoded picture: premultiplied ARGB32 pixels, row by row from
// the top. Elements hold pictures by pointer and share them; a picture is
// never copied once decoded, and lives as long as the window that owns it.
// A picture may also be made from its size and a decoder, and decodes when
// its pixels are first asked for: a large picture that may never be shown
// then costs no time at start-up and no memory until it is. Such a picture
// may give its pixels back once nothing shows it, and decodes them anew when
// they are next asked for.
class Picture
{
public:
    // Gives the very same picture as its pixels would, or throws.
    using Decoder = std::function<Picture()>;

    Picture(int width, int height, std::vector<std::uint32_t> pixels, bool masked)
        : width_(width)
        , height_(height)
        , masked_(masked)
        , pixels_(std::move(pixels))
    {
    }
    Picture(int width, int height, bool masked, Decoder decode)
        : width_(width)
        , height_(height)
        , masked_(masked)
        , decoded_(false)
        , decode_(std::move(decode))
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
    // False until the pixels of a picture made from a decoder are asked for,
    // and again once it has released them.
    bool decoded() const { return decoded_; }
    std::span<const std::uint32_t> pixels() const
    {
        if (!decoded_)
            decodeNow();
        return pixels_;
    }
    // Gives back the pixels of a picture made from a decoder, their storage
    // for another picture to reuse; a view of them held elsewhere is left
    // dangling, so let go of those first. Empty where nothing was decoded.
    std::vector<std::uint32_t> release()
    {
        if (!decode_ || !decoded_)
            return {};
        decoded_ = false;
        return std::exchange(pixels_, {});
    }
    std::uint32_t pixel(int x, int y) const
    {
        return pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)
            + static_cast<std::size_t>(x)];
    }

private:
    void decodeNow() const
    {
        Picture decoded = decode_();
        if (decoded.width_ != width_ || decoded.height_ != height_ || decoded.masked_ != masked_
            || !decoded.decoded())
            throw std::logic_error(
                "a picture decoded late differs from its announced size or kind");
        pixels_ = std::move(decoded.pixels_);
        decoded_ = true;
    }

    int width_;
    int height_;
    bool masked_;
    // Filled on use by decode_; the picture looks the same before.
    mutable bool decoded_ = true;
    mutable std::vector<std::uint32_t> pixels_;
    Decoder decode_;
};

} // namespace mirutena::core
