#include "win32/pictures.h"

#include <algorithm>
#include <cstdint>

namespace mirutena::win32 {

GdiObject<HBITMAP> dibSection(int width, int height, std::uint32_t **bits)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down, as the pictures' rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *memory = nullptr;
    GdiObject<HBITMAP> bitmap(
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
    if (bits)
        *bits = static_cast<std::uint32_t *>(memory);
    return bitmap;
}

GdiObject<HBITMAP> pictureBitmap(const core::Picture &picture, int scale)
{
    const int width = picture.width() * scale;
    const int height = picture.height() * scale;
    std::uint32_t *out = nullptr;
    GdiObject<HBITMAP> bitmap = dibSection(width, height, &out);
    if (!bitmap)
        return bitmap;

    // 0xAARRGGBB in memory order is B, G, R, A: the DIB's own layout.
    for (int y = 0; y < height; ++y) {
        std::uint32_t *row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x)
            row[x] = picture.pixel(x / scale, y / scale);
    }
    GdiFlush();
    return bitmap;
}

PictureBitmaps::PictureBitmaps(const core::ElementTable &table, common::Scale scale)
    : table_(table)
{
    rescale(scale);
}

void PictureBitmaps::rescale(common::Scale scale)
{
    pictures_.clear();
    bitmaps_.clear();
    scale_ = scale.whole() ? scale.numerator() : 0;
    if (scale_ == 0)
        return;
    // The portraits are made when first drawn: one shows at a time.
    for (const core::Element &element : table_.stack()) {
        if (element.picture && element.id.name != core::ElementName::Image5)
            bitmap(*element.picture);
    }
}

HBITMAP PictureBitmaps::bitmap(const core::Picture &picture)
{
    const auto found = std::find(pictures_.begin(), pictures_.end(), &picture);
    if (found != pictures_.end())
        return bitmaps_[static_cast<std::size_t>(found - pictures_.begin())].get();
    if (scale_ == 0)
        return nullptr;
    pictures_.push_back(&picture);
    bitmaps_.push_back(pictureBitmap(picture, scale_));
    return bitmaps_.back().get();
}

void PictureBitmaps::forget(const core::Picture &picture)
{
    const auto found = std::find(pictures_.begin(), pictures_.end(), &picture);
    if (found == pictures_.end())
        return;
    bitmaps_.erase(bitmaps_.begin() + (found - pictures_.begin()));
    pictures_.erase(found);
}

} // namespace mirutena::win32
