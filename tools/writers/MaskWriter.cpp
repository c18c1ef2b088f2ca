/*
 * Fills width x height bytes by calling threshold once per pixel, row by row from the top, left to
 * right.
 */
#include "tools/writers/MaskWriter.h"

std::vector<u8> TransitionMaskFile(u32 width, u32 height, const std::function<u8(u32 x, u32 y)>& threshold)
{
    std::vector<u8> out;
    out.reserve(static_cast<size_t>(width) * height);
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x)
            out.push_back(threshold(x, y));
    return out;
}
