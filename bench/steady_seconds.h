#pragma once

#include "fake_clock.h"

#include <chrono>

namespace mirutena::bench {

// Steps the clock one second on within nine minutes, then back to where it
// began: the clock text changes once a minute, the ten-minute digit never.
class SteadySeconds
{
public:
    void step(testing::FakeClock &clock)
    {
        using namespace std::chrono_literals;
        if (++second_ == 540) {
            clock.step(-539s);
            second_ = 0;
        } else {
            clock.step(1s);
        }
    }

private:
    int second_ = 0;
};

} // namespace mirutena::bench
