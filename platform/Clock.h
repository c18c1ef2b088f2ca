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

// The system clock: the engine's own millisecond clock (counted from boot,
// which also seeds the random streams) and a sleep that a signal cannot cut short.
class CSystemClock : public CClock
{
public:
    u32 TimeGetTime() override;
    void Sleep(u32 ms) override;
};
