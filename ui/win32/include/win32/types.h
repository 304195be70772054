#pragma once

#include "common/scale.h"
#include "core/geometry.h"

#include <windows.h>

#include <span>
#include <string>
#include <string_view>

namespace mirutena::win32 {

// The core keeps its texts as UTF-8; Windows takes UTF-16.
std::wstring wideText(std::string_view utf8);

// The same into a caller's buffer, for the tick, which must not allocate;
// a text too long for the buffer comes out empty.
std::wstring_view wideText(std::string_view utf8, std::span<wchar_t> buffer);

inline RECT winRect(const core::Rect &rect)
{
    return { rect.x, rect.y, rect.right(), rect.bottom() };
}

// A rectangle of design pixels in device pixels at the scale.
inline RECT deviceRect(const core::Rect &design, common::Scale scale)
{
    return winRect(scale.device(design));
}

// The design pixels whose device pixels a rectangle of device pixels touches.
inline core::Rect designRect(const RECT &device, common::Scale scale)
{
    if (device.right <= device.left || device.bottom <= device.top)
        return {};
    const int left = scale.designAt(static_cast<int>(device.left));
    const int top = scale.designAt(static_cast<int>(device.top));
    return { left, top, scale.designAt(static_cast<int>(device.right) - 1) + 1 - left,
        scale.designAt(static_cast<int>(device.bottom) - 1) + 1 - top };
}

inline core::Rect coreRect(const RECT &rect)
{
    return { static_cast<int>(rect.left), static_cast<int>(rect.top),
        static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top) };
}

} // namespace mirutena::win32
