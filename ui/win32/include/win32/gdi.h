/*
 * Ties GDI objects and memory DCs to unique_ptr owners, so that a handle is released by the call
 * for its kind.
 */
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
    // A null DC asks for one compatible with the screen.
    return MemoryDc(CreateCompatibleDC(nullptr));
}

} // namespace mirutena::win32
