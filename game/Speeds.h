// Speeds and offsets of the game's data files, 24.8 pixels (a frame): a
// flying ship's speeds, a boss's, a ground target's, a vehicle's and a
// human's speed, a pick-up's, and the weapons' speed, speed-limit and
// side-offset rows.
//
// Each is held at load within +-kMaxSpeed (0x7FFFFF, 32767 pixels: a speed
// that crosses the whole view a hundred times over in one frame, so nothing
// a sane file holds changes). Then a speed times a sine or cosine (at most
// 256) and the velocity it gives stay within 32 bits, and a speed never
// wraps round to fly the other way or to stand still.
#pragma once

#include "engine/ByteStream.h"

constexpr i32 kMaxSpeed = 0x7FFFFF;

// A speed worked out in 64 bits (a product, a sum), held within +-kMaxSpeed.
constexpr i32 BoundWideSpeed(i64 speed)
{
    return static_cast<i32>(speed > kMaxSpeed ? kMaxSpeed : (speed < -kMaxSpeed ? -kMaxSpeed : speed));
}
// A signed speed or offset, held within +-kMaxSpeed.
constexpr i32 BoundSpeed(i32 speed)
{
    return BoundWideSpeed(speed);
}
// A signed speed or offset field of 32 bits, held within +-kMaxSpeed.
inline i32 ReadSignedSpeed(CByteCursor& c)
{
    return BoundSpeed(ReadS32(c));
}
// An unsigned speed field of 32 bits, held at kMaxSpeed.
inline u32 ReadSpeed(CByteCursor& c)
{
    const u32 speed = ReadU32(c);
    return speed > static_cast<u32>(kMaxSpeed) ? static_cast<u32>(kMaxSpeed) : speed;
}
