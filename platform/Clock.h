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
    // Sleeps until the clock reads deadline (taken as less than 2^31 ms ahead;
    // a deadline already passed returns at once).
    virtual void SleepUntil(u32 deadline) = 0;
};

// The system clock: the engine's own millisecond clock (counted from boot,
// which also seeds the random streams) and a sleep that a signal cannot cut short.
class CSystemClock : public CClock
{
public:
    u32 TimeGetTime() override;
    void Sleep(u32 ms) override;
    // Wakes at the very start of the deadline's millisecond, not up to a
    // millisecond late as a relative sleep from a whole-millisecond reading would.
    void SleepUntil(u32 deadline) override;

    // Finer readings for measuring the program: the monotonic clock, and the
    // processor time the whole process has used, both in microseconds.
    static u64 NowUs();
    static u64 ProcessCpuUs();
};
