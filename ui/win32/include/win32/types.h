#pragma once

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

// A rectangle of design pixels in device pixels, scale to one.
inline RECT deviceRect(const core::Rect &design, int scale)
{
    return { design.x * scale, design.y * scale, design.right() * scale, design.bottom() * scale };
}

// The design pixels that a rectangle of device pixels touches.
inline core::Rect designRect(const RECT &device, int scale)
{
    const auto down = [scale](LONG v) { return static_cast<int>(v) / scale; };
    const auto up = [scale](LONG v) { return (static_cast<int>(v) + scale - 1) / scale; };
    return { down(device.left), down(device.top), up(device.right) - down(device.left),
        up(device.bottom) - down(device.top) };
}

inline core::Rect coreRect(const RECT &rect)
{
    return { static_cast<int>(rect.left), static_cast<int>(rect.top),
        static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top) };
}

inline RECT winRect(const core::Rect &rect)
{
    return deviceRect(rect, 1);
}

} // namespace mirutena::win32
