#pragma once

#include "platform/random_source.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace mirutena::testing {

// Replays a given list of numbers, over and over; counts seeds and draws.
class ReplayRandom final : public platform::RandomSource
{
public:
    explicit ReplayRandom(std::vector<double> numbers = { 0.0 })
        : numbers_(std::move(numbers))
    {
    }

    void seed() override { ++seeds_; }
    double next() override
    {
        const double r = numbers_[draws_ % numbers_.size()];
        ++draws_;
        return r;
    }

    int seeds() const { return seeds_; }
    std::size_t draws() const { return draws_; }

private:
    std::vector<double> numbers_;
    std::size_t draws_ = 0;
    int seeds_ = 0;
};

} // namespace mirutena::testing
