#include "platform/random_source.h"

#include <chrono>

namespace mirutena::platform {

double unitInterval(std::uint64_t bits)
{
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

void SystemRandom::seed()
{
    // The nanosecond clock separates two starts within one second; the
    // device adds entropy where the system has it.
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::random_device device;
    std::seed_seq sequence { static_cast<std::uint32_t>(ticks),
        static_cast<std::uint32_t>(ticks >> 32), device(), device() };
    engine_.seed(sequence);
}

double SystemRandom::next()
{
    return unitInterval(engine_());
}

} // namespace mirutena::platform
