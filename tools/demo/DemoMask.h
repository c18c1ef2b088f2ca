// The demo's screen-transition mask, "mask1.raw" (MaskWriter.h has the
// format).
#pragma once

#include "engine/Types.h"

#include <vector>

// A diagonal wipe from the top-left corner to the bottom-right one, broken up
// by a 4 x 4 ordered dither: thresholds 0..32.
std::vector<u8> DiagonalWipeMask(u32 width = 304, u32 height = 336);
