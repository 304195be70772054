#include "platform/one_heap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <malloc.h>

namespace mirutena::platform {
namespace {

// How many heaps the C library reports, once a new thread has allocated.
int heapsAfterAThreadAllocates()
{
    std::thread([] { std::free(std::malloc(1000)); }).join();
    char *text = nullptr;
    std::size_t size = 0;
    FILE *report = open_memstream(&text, &size);
    malloc_info(0, report);
    std::fclose(report);
    int heaps = 0;
    for (const char *at = text; (at = std::strstr(at, "<heap nr=")); ++at)
        ++heaps;
    std::free(text);
    return heaps;
}

// Each case in a child of its own: the arena count is the process's, and
// the C library reads its environment only at start.
TEST(OneHeapDeathTest, ThreadsShareTheHeapUnlessTheEnvironmentSetsTheArenas)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no C library arenas";
#endif
    struct Case
    {
        const char *name, *value;
        int heaps;
    } cases[] = {
        { nullptr, nullptr, 1 },
        { "MALLOC_ARENA_MAX", "8", 2 },
        { "GLIBC_TUNABLES", "glibc.malloc.arena_max=8", 2 },
        { "GLIBC_TUNABLES", "glibc.malloc.check=0", 1 },
    };
    for (const Case &c : cases) {
        EXPECT_EXIT(
            {
                if (c.name)
                    setenv(c.name, c.value, 1);
                shareOneHeapAcrossThreads();
                std::exit(heapsAfterAThreadAllocates());
            },
            testing::ExitedWithCode(c.heaps), "")
            << (c.name ? c.name : "no setting");
    }
}

} // namespace
} // namespace mirutena::platform
