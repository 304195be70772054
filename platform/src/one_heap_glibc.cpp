#include "platform/one_heap.h"

#include <cstdlib>
#include <cstring>

#include <malloc.h>

namespace mirutena::platform {

void shareOneHeapAcrossThreads()
{
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX")
        || (tunables && std::strstr(tunables, "glibc.malloc.arena_max")))
        return;
    ::mallopt(M_ARENA_MAX, 1);
}

} // namespace mirutena::platform
