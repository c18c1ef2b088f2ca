// The sine and reciprocal lookups the graphics code needs, in one place so
// they follow the engine's fixed-point tables.
#pragma once

#include "engine/Types.h"

// 256 x sin(2 pi step / 256) truncated toward zero; the step is masked to 0..255.
i32 SineStep(i32 step);
inline i32 CosineStep(i32 step) { return SineStep(step + 64); }
// 65536 / k truncated toward zero for k in -4096..4095 (0 for k = 0); other
// k wrap into that range as the table's index does.
inline i32 ReciprocalOf(i32 k)
{
    const i32 wrapped = static_cast<i32>((static_cast<u32>(k) + 4096u) & 0x1FFFu) - 4096;
    return wrapped == 0 ? 0 : 65536 / wrapped;
}
