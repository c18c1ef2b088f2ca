// Writer of ".pic" pictures: a 256-colour RGB565 palette at byte 0, the width
// as a u8 at byte 512, the height as a u8 at byte 514, then width x height
// palette indices row by row from byte 516.
#pragma once

#include <vector>

#include "engine/Types.h"

struct SPicture
{
    u32 width = 0;
    u32 height = 0;
    u16 palette[256] = {};
    std::vector<u8> pixels;  // width x height indices, row by row
};

// The file's bytes; empty when the picture does not fit the format (a side
// above 255) or the pixels do not match its size.
std::vector<u8> WritePic(const SPicture& picture);
