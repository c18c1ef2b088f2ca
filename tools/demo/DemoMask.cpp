#include "tools/demo/DemoMask.h"

#include "tools/writers/MaskWriter.h"

namespace
{
// The 4 x 4 Bayer matrix, 0..15.
constexpr u8 kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
}  // namespace

std::vector<u8> DiagonalWipeMask(u32 width, u32 height)
{
    // The diagonal gives 0..29 and the dither 0..3 on top.
    const u32 span = width + height > 2 ? width + height - 2 : 1;
    return TransitionMaskFile(width, height,
                              [span](u32 x, u32 y)
                              { return static_cast<u8>((x + y) * 29 / span + (kBayer[y & 3][x & 3] >> 2)); });
}
