// A clock that moves only when told: by Advance and Set, and by sleeping,
// which moves it on by the time asked for. A zero-length sleep (a yield)
// lets kYieldMs pass, so a loop that yields until a moment comes reaches it.
// It runs a scene without real time passing; the engine and the host see it
// as any clock.
#pragma once

#include "engine/CClock.h"

class CManualClock : public CClock
{
public:
    static constexpr u32 kYieldMs = 1;

    explicit CManualClock(u32 start = 0) : m_now(start) {}

    u32 TimeGetTime() override { return m_now; }
    void Sleep(u32 ms) override { m_now += ms == 0 ? kYieldMs : ms; }
    // Sleeps the time left to the deadline (none when it has passed).
    void SleepUntil(u32 deadline) override;

    void Advance(u32 ms) { m_now += ms; }
    void Set(u32 now) { m_now = now; }

private:
    u32 m_now;
};
