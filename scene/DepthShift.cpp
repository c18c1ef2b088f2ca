/*
 * Shifts a raised thing by scaling its offsets from the buffer centre and from the view origin by
 * a factor taken from its height, then subtracting its unshifted place.
 */
#include "scene/DepthShift.h"

#include "engine/CEngine.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"

void DepthShift(const CEngine* engine, i32 z, i32 px, i32 py, i32* sx, i32* sy)
{
    *sx = *sy = 0;
    if (!engine || z == 0)
        return;
    i32 ox = 0, oy = 0;
    engine->GetViewOrigin(&ox, &oy);
    const i32 f = Recip(256 - Sar(z, 8));
    // Half the buffer size gives the centre that raised things move toward.
    const i32 hw = static_cast<i32>(engine->bufferWidth / 2);
    const i32 hh = static_cast<i32>(engine->bufferHeight / 2);
    *sx = Sar(WrapMul(px - hw, f), 8) - Sar(WrapMul(ox, Sar(f, 1)), 7) + hw - px + ox;
    *sy = Sar(WrapMul(py - hh, f), 8) - Sar(WrapMul(oy, Sar(f, 1)), 7) + hh - py + oy;
}
