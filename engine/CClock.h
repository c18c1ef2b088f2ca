// The millisecond clock and the sleep the engine and the host run on. The
// engine only sees this interface: the program hands it the system clock,
// tests and the headless runs a manual one whose time moves only when told.
#pragma once

#include "engine/Types.h"

// Milliseconds as a wrapping 32-bit count (like timeGetTime, counted from
// boot, not from program start). Differences of two readings taken less than
// 49 days apart are exact in u32 arithmetic.
class CClock
{
public:
    virtual ~CClock() = default;
    virtual u32 TimeGetTime() = 0;
    // Gives up the processor for at least ms milliseconds; 0 only yields.
    virtual void Sleep(u32 ms) = 0;
    // Sleeps until the clock reads deadline (taken as less than 2^31 ms ahead;
    // a deadline already passed returns at once).
    virtual void SleepUntil(u32 deadline) = 0;
};
