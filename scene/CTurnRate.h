// Turn-rate steering: an actor that turns toward a goal tells this record only
// the sense of the wanted turn each frame; the record speeds the turn up to a
// maximum, brakes it when no turn is wanted, and adds it to the angle.
//
// Angles are 8.8 steps of the 256-step turn. Every rate is signed 16-bit; a
// turn sped up past 16 bits is held at the maximum rate of its sense, not
// wrapped round to turn the other way.
#pragma once

#include "engine/Types.h"

class CTurnRate
{
public:
    // Sense of a turn: negative one way, positive the other, 0 none; only
    // the sign counts. Adds the new rate to *angle.
    void Update(int direction, i32* angle);

    u32 spare = 0;    // not used by the steering
    i16 maxRate = 0;  // 8.8 angle units a frame
    i16 acceleration = 0;
    i16 deceleration = 0;
    i16 startRate = 0;  // a turn starts at this rate; braking inside it stops at once
    i16 rate = 0;       // current rate, signed
};
