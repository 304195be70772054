#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace mirutena::win32 {

// GDI objects and memory DCs that delete themselves.
template <typename Handle> struct GdiObjectDeleter
{
    void operator()(Handle handle) const { DeleteObject(handle); }
};
template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter<Handle>>;

struct MemoryDcDeleter
{
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

inline MemoryDc memoryDc()
{
    return MemoryDc(CreateCompatibleDC(nullptr));
}

// The whole factor by which a window at that DPI draws its design pixels:
// pictures scaled pixel for pixel stay crisp. 150 % rounds up to 2.
constexpr int scaleForDpi(unsigned dpi)
{
    const int scale
        = static_cast<int>((dpi + USER_DEFAULT_SCREEN_DPI / 2) / USER_DEFAULT_SCREEN_DPI);
    return scale < 1 ? 1 : scale;
}

} // namespace mirutena::win32
