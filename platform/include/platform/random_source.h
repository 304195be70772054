#pragma once

#include <cstdint>
#include <random>

namespace mirutena::platform {

// Numbers r with 0 <= r < 1; tests replace it with one that replays a list.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // Seeds from the clock; no seed is passed.
    virtual void seed() = 0;
    virtual double next() = 0;
};

class SystemRandom final : public RandomSource
{
public:
    void seed() override;
    double next() override;

private:
    std::mt19937_64 engine_;
};

// Maps 64 random bits to [0, 1) using the top 53, so 1.0 is impossible.
double unitInterval(std::uint64_t bits);

} // namespace mirutena::platform
