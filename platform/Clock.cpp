#include "platform/Clock.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

#include "engine/Clock.h"

u32 CSystemClock::TimeGetTime()
{
    return ::TimeGetTime();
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
