// The opaque and the transparent tile copy with eight pixels expanded at a
// time: the tile's nibbles become byte indices and one byte shuffle looks
// up eight colours in the 16-colour palette (SSSE3 on x86). They write
// exactly what DrawTileCopy and DrawTileCopyT write; the tile tables use
// them where the processor has the instructions.
#pragma once

#include "graphics/Blit.h"

// The shuffling copy, opaque or with index 0 skipped, or null where this
// processor (or the build's target) lacks the instructions; the answer is
// worked out once.
TileBlitter SimdTileCopy(bool transparent);
