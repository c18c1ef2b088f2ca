#include "scene/CTurnRate.h"

#include "engine/FixedOps.h"

namespace
{
// 16-bit wrap-around of a widened result.
i16 Wrap16(i32 v)
{
    return static_cast<i16>(static_cast<u16>(static_cast<u32>(v) & 0xFFFFu));
}

// Taken in 32 bits: Update holds the result within the maximum.
i32 Turn(i16 rate, int direction, i16 start, i16 acceleration)
{
    const i16 negStart = Wrap16(-start);
    if (direction < 0)
        return rate <= negStart ? rate - acceleration : negStart;
    // A turn already at (or past) the start rate speeds up; from rest with a
    // start rate of 0 that gives the acceleration on the very first frame.
    return rate >= start ? rate + acceleration : start;
}

// No turn wanted: brake toward 0, never through it; inside the start band
// the turn stops at once.
i16 Brake(i16 rate, i16 start, i16 deceleration)
{
    if (rate >= 1)
    {
        if (rate <= start)
            return 0;
        const i16 slower = Wrap16(rate - deceleration);
        return slower < 0 ? 0 : slower;
    }
    if (rate < 0)
    {
        if (rate >= Wrap16(-start))
            return 0;
        const i16 slower = Wrap16(rate + deceleration);
        return slower >= 1 ? 0 : slower;
    }
    return rate;
}
}  // namespace

void CTurnRate::Update(int direction, i32* angle)
{
    i32 next = direction != 0 ? Turn(rate, direction, startRate, acceleration)
                              : Brake(rate, startRate, deceleration);
    if (next >= maxRate)
        next = maxRate;
    if (next <= Wrap16(-maxRate))
        next = Wrap16(-maxRate);
    rate = Wrap16(next);
    *angle = WrapAdd(*angle, rate);
}
