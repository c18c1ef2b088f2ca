#include "platform/CSystemClock.h"

#include <cerrno>
#include <ctime>

namespace
{
u64 ReadUs(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<u64>(ts.tv_sec) * 1000000u + static_cast<u64>(ts.tv_nsec) / 1000u;
}

u64 MonotonicMs()
{
    return ReadUs(CLOCK_MONOTONIC) / 1000u;
}
}  // namespace

u32 CSystemClock::TimeGetTime()
{
    return static_cast<u32>(MonotonicMs());
}

void CSystemClock::Sleep(u32 ms)
{
    // A zero-length sleep is the yield: the thread gives up the processor
    // until the timer's slack has passed (tens of microseconds). sched_yield
    // would instead hand a whole scheduler slice (milliseconds) to any other
    // program waiting on a busy machine, and return at once, spinning, on an
    // idle one.
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal must not cut the wait short: sleep on for what is left.
    while (nanosleep(&left, &left) == -1 && errno == EINTR)
    {
    }
}

void CSystemClock::SleepUntil(u32 deadline)
{
    const u64 nowMs = MonotonicMs();
    const u32 ahead = deadline - static_cast<u32>(nowMs);
    if (ahead == 0 || ahead >= 0x80000000u)
    {
        return;
    }
    const u64 wakeMs = nowMs + ahead;
    timespec wake{static_cast<time_t>(wakeMs / 1000), static_cast<long>(wakeMs % 1000) * 1000000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR)
    {
    }
}

u64 CSystemClock::NowUs()
{
    return ReadUs(CLOCK_MONOTONIC);
}

u64 CSystemClock::ProcessCpuUs()
{
    return ReadUs(CLOCK_PROCESS_CPUTIME_ID);
}
