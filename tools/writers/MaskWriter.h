// Writer of the screen transitions' mask file ("mask1.raw"): one threshold
// byte per frame-buffer pixel (304 x 336 for the game), row by row, with no
// header. A mask wipe changes a pixel once the transition's level >> 3
// (0..32) has reached its threshold, so values above 32 never change.
#pragma once

#include "engine/Types.h"

#include <functional>
#include <vector>

// width x height bytes, threshold(x, y) each; empty for a size of 0.
std::vector<u8> TransitionMaskFile(u32 width, u32 height, const std::function<u8(u32 x, u32 y)>& threshold);
