#include "platform/Clock.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

u32 MillisecondsOf(u64 seconds, u64 nanoseconds)
{
    return static_cast<u32>(seconds * 1000u + nanoseconds / 1000000u);
}

u32 CSystemClock::TimeGetTime()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return MillisecondsOf(static_cast<u64>(ts.tv_sec), static_cast<u64>(ts.tv_nsec));
}

void CSystemClock::Sleep(u32 ms)
{
    if (ms == 0)
    {
        sched_yield();
        return;
    }
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal must not cut the wait short: sleep on for what is left.
    while (nanosleep(&left, &left) == -1 && errno == EINTR)
    {
    }
}
