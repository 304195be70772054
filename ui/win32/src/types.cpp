#include "win32/types.h"

#include <windows.h>

namespace mirutena::win32 {

std::wstring wideText(std::string_view utf8)
{
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::wstring_view wideText(std::string_view utf8, std::span<wchar_t> buffer)
{
    const int written = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
        buffer.data(), static_cast<int>(buffer.size()));
    return { buffer.data(), static_cast<std::size_t>(written) };
}

} // namespace mirutena::win32
