/*
 * Gives the engine's millisecond clock: an installed source when one is set, otherwise the
 * monotonic system clock.
 */
#include "engine/Clock.h"

#include <ctime>

namespace
{
u32 MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const u64 ms = static_cast<u64>(ts.tv_sec) * 1000u + static_cast<u64>(ts.tv_nsec) / 1000000u;
    // Truncating to 32 bits makes the count wrap about every 49.7 days.
    return static_cast<u32>(ms);
}

u32 (*g_clockSource)() = nullptr;
}  // namespace

u32 TimeGetTime() { return g_clockSource ? g_clockSource() : MonotonicMs(); }

void SetClockSource(u32 (*source)()) { g_clockSource = source; }
