#pragma once

#include <span>
#include <string>
#include <string_view>

namespace mirutena::win32 {

// The core keeps its texts as UTF-8; Windows takes UTF-16.
std::wstring wideText(std::string_view utf8);

// The same into a caller's buffer, for the tick, which must not allocate;
// a text too long for the buffer comes out empty.
std::wstring_view wideText(std::string_view utf8, std::span<wchar_t> buffer);

} // namespace mirutena::win32
