#pragma once

// Replaces the global operator new so that a test program can count its heap
// allocations. Include it in one source file of a program of its own: the
// replacement holds for the whole program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace mirutena::testing {
inline std::atomic<long> allocations { 0 };
}

void *operator new(std::size_t size)
{
    ++mirutena::testing::allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
