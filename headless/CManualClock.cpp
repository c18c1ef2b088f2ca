#include "headless/CManualClock.h"

void CManualClock::SleepUntil(u32 deadline)
{
    // Past deadlines are those up to 2^31 ms behind (the clock wraps).
    const u32 ahead = deadline - m_now;
    if (ahead != 0 && ahead < 0x80000000u)
    {
        Sleep(ahead);
    }
}
