#pragma once

#include <chrono>

namespace mirutena::core {

// How long after a second turns the tick comes: late enough that the reading
// is safely in the new second, early enough that nobody sees the lag.
inline constexpr std::chrono::milliseconds tickPhase { 5 };
// Two ticks are never closer than this, so a late tick is not followed by a
// hurried second one; a tick that would come sooner waits for the next second.
inline constexpr std::chrono::milliseconds shortestTickGap { 500 };

// The wait from now, millisecondOfSecond (0..999) into the current second,
// to the next tick: always between 0.5 and 1.5 s, a pure function of the
// time read now, so neither drift nor a stepped clock accumulates.
constexpr std::chrono::milliseconds nextTickDelay(int millisecondOfSecond)
{
    std::chrono::milliseconds delay { 1000 - millisecondOfSecond + tickPhase.count() };
    if (delay < shortestTickGap)
        delay += std::chrono::seconds { 1 };
    return delay;
}

} // namespace mirutena::core
