// The system's clock: the monotonic clock in whole milliseconds from boot,
// and sleeps that a signal cannot cut short. Sleep (0) yields by sleeping for
// no time, which returns after some tens of microseconds.
#pragma once

#include "engine/CClock.h"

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
