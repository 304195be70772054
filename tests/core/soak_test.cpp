// A month of one-second ticks on the gadget's element table, as fast as the
// machine runs them: the ten-minute redraw keeps its count, the blink keeps
// its period and the steady tick never touches the heap.

#include "form1_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#ifdef _WIN32
#include <malloc.h>
#endif
#include <new>
#include <vector>

// Counting replacements of the global allocation functions, for this test
// binary only. They count and otherwise behave as the library's own.
namespace {
std::atomic<std::size_t> allocations { 0 };

void *allocate(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The C runtime on Windows has no aligned_alloc, and its aligned blocks need
// a free of their own.
void *alignedBlock(std::size_t size, std::size_t align)
{
#ifdef _WIN32
    return ::_aligned_malloc(size, align);
#else
    return std::aligned_alloc(align, (size + align - 1) / align * align);
#endif
}

void freeAligned(void *p)
{
#ifdef _WIN32
    ::_aligned_free(p);
#else
    std::free(p);
#endif
}

void *allocateAligned(std::size_t size, std::align_val_t alignment)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = alignedBlock(size, static_cast<std::size_t>(alignment)))
        return p;
    throw std::bad_alloc();
}
} // namespace

void *operator new(std::size_t size)
{
    return allocate(size);
}
void *operator new[](std::size_t size)
{
    return allocate(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void *operator new(std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
void *operator new[](std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete[](void *p, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete(void *p, std::size_t, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept
{
    freeAligned(p);
}

namespace mirutena::core {
namespace {

using enum ElementName;

// Days to soak; the sanitizer build sets fewer through the environment,
// since it runs the same ticks many times slower.
int soakDays()
{
    if (const char *days = std::getenv("MIRUTENA_SOAK_DAYS"))
        return std::atoi(days);
    return 31;
}

TEST(Soak, AMonthOfTicksKeepsTheRedrawCountTheBlinkAndTheHeap)
{
    const int days = soakDays();
    ASSERT_GT(days, 0);
    const int ticks = days * 86'400;

    // Eight numbers against seven draws a redraw, so the portraits come round.
    const std::vector<double> numbers { 0.05, 0.25, 0.45, 0.65, 0.85, 0.99, 0.5, 0.1 };
    testing::Form1Fixture f(numbers);
    testing::FakeClock &clock = f.clock;
    testing::ReplayRandom &random = f.random;
    Form1 &form = f.form;
    ElementTable &table = form.elements();

    // On a ten-minute boundary, across the turn of the year.
    clock.set(2024, 12, 31, 23, 50, 0);
    form.Form_Load();
    ASSERT_EQ(random.draws(), 7u);

    const Picture *open[] = { table.at({ Image3, 1 }).picture, table.at({ Image4, 1 }).picture };
    const Picture *closed[] = { table.at({ Image3, 2 }).picture, table.at({ Image4, 2 }).picture };

    std::size_t allocationsAfterFirstMinute = 0;
    int redrawsThisHour = 0;
    int redraws = 0;
    for (int tick = 1; tick <= ticks; ++tick) {
        clock.step(std::chrono::seconds { 1 });
        const std::size_t drawsBefore = random.draws();
        form.Timer1_Timer();
        table.clearDamage(); // as the window does once it has scheduled the repaint

        const bool closedNow = tick % 3 == 0;
        const Picture *first = table.at({ Image3, 0 }).picture;
        const Picture *second = table.at({ Image4, 0 }).picture;
        if (first != (closedNow ? closed[0] : open[0])
            || second != (closedNow ? closed[1] : open[1]))
            FAIL() << "blink out of step at tick " << tick;

        const std::size_t drawn = random.draws() - drawsBefore;
        const bool boundary = tick % 600 == 0; // the reading is at mm:00 with mm a multiple of 10
        if (drawn != (boundary ? 7u : 0u))
            FAIL() << drawn << " draws at tick " << tick;
        if (boundary) {
            ++redraws;
            ++redrawsThisHour;
            // The redraw reached the table: slots and portrait from this tick's draws.
            for (std::size_t slot = 0; slot < 6; ++slot) {
                const auto k = static_cast<int>(numbers[(drawsBefore + slot) % numbers.size()] * 5);
                if (table.at({ Image2, static_cast<int>(slot) }).picture
                    != table.at({ Image1, k }).picture)
                    FAIL() << "slot " << slot << " not redrawn at tick " << tick;
            }
            const auto k = static_cast<int>(numbers[(drawsBefore + 6) % numbers.size()] * 6) + 1;
            if (table.at({ Image5, 0 }).picture != table.at({ Image5, k }).picture)
                FAIL() << "portrait not redrawn at tick " << tick;
        }
        if (tick % 3600 == 0) {
            ASSERT_EQ(redrawsThisHour, 6) << "in the hour ending at tick " << tick;
            redrawsThisHour = 0;
        }
        if (tick == 60)
            allocationsAfterFirstMinute = allocations.load();
    }

    EXPECT_EQ(redraws, days * 144);
    EXPECT_EQ(random.draws(), 7u * static_cast<std::size_t>(1 + days * 144));
    EXPECT_EQ(f.windowSystem.menus + f.windowSystem.dialogs + f.windowSystem.ends, 0);
    EXPECT_EQ(allocations.load() - allocationsAfterFirstMinute, 0u)
        << "heap allocations by steady ticks after the first minute";
    // The calendar came along: the last tick reads 23:50:00, days later.
    EXPECT_EQ(table.at({ Label1, 0 }).text, "23:50");
    if (days == 31) {
        EXPECT_EQ(table.at({ Label2, 0 }).text, "1月31日（金）");
    }
}

} // namespace
} // namespace mirutena::core
