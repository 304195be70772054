// Its own executable: counting_new.h replaces the global operator new.
#include "form1_fixture.h"

#include "counting_new.h"

#include <gtest/gtest.h>

namespace mirutena::core {
namespace {

using namespace std::chrono_literals;

TEST(SteadyTick, AllocatesNoHeapMemory)
{
    testing::Form1Fixture f({ 0.1, 0.5, 0.9, 0.3, 0.7 });
    f.clock.set(2024, 12, 31, 23, 0, 0);
    f.form.Form_Load();
    f.form.Timer1_Timer();

    // An hour and a bit: blinks, new minutes, six redraws, a new day and year.
    const long before = testing::allocations.load();
    for (int tick = 0; tick < 3700; ++tick) {
        f.clock.step(1s);
        f.form.Timer1_Timer();
        f.form.elements().clearDamage();
    }
    EXPECT_EQ(testing::allocations.load() - before, 0);
    EXPECT_EQ(f.redraws(), 6u);
    EXPECT_EQ(f.text(core::ElementName::Label2), "1月1日（水）");
}

} // namespace
} // namespace mirutena::core
