// Its own executable: it replaces the global operator new to count calls.
#include "form1_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace mirutena::core {
namespace {

using namespace std::chrono_literals;

TEST(SteadyTick, AllocatesNoHeapMemory)
{
    testing::Form1Fixture f({0.1, 0.5, 0.9, 0.3, 0.7});
    f.clock.set(2024, 12, 31, 23, 0, 0);
    f.form.Form_Load();
    f.form.Timer1_Timer();

    // An hour and a bit: blinks, new minutes, six redraws, a new day and year.
    const long before = allocations.load();
    for (int tick = 0; tick < 3700; ++tick) {
        f.clock.step(1s);
        f.form.Timer1_Timer();
        f.form.elements().clearDamage();
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(f.redraws(), 6u);
    EXPECT_EQ(f.text(core::ElementName::Label2), "1月1日（水）");
}

} // namespace
} // namespace mirutena::core
