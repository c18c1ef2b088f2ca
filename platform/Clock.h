// The millisecond clock and sleep of the host, as the frame loop uses them.
#pragma once

#include "engine/Types.h"

// Milliseconds as a wrapping 32-bit count (like timeGetTime). Differences of
// two readings taken less than 49 days apart are exact in u32 arithmetic.
class CClock
{
public:
    virtual ~CClock() = default;
    virtual u32 TimeGetTime() = 0;
    // Gives up the processor for at least ms milliseconds; 0 only yields.
    virtual void Sleep(u32 ms) = 0;
};

// The system clock, counted from boot (CLOCK_MONOTONIC) and not from program
// start: the random streams are seeded from it, so runs must not all start
// at the same value.
class CSystemClock : public CClock
{
public:
    u32 TimeGetTime() override;
    void Sleep(u32 ms) override;
};

// The 32-bit millisecond count of a monotonic time (wraps every 2^32 ms).
u32 MillisecondsOf(u64 seconds, u64 nanoseconds);
