// Writer of our own JPEG pictures through libjpeg's compressor: test
// pictures, fuzz seeds and the launcher's splash picture.
#pragma once

#include "engine/Types.h"

#include <vector>

struct SJpegOptions
{
    int quality = 90;          // 1..100
    bool progressive = false;  // the library's standard progressive scans
    bool arithmetic = false;   // arithmetic coding instead of Huffman
    bool fullChroma = false;   // colour at full resolution instead of halved both ways
    int restartRows = 0;       // a restart marker every so many rows of blocks (0: none)
    // Progressive, one scan for each coefficient of each component and another
    // to refine it: 2 + 126 x components scans, far more than a picture needs.
    bool scanPerCoefficient = false;
};

// The file of a width x height picture of `components` bytes a pixel (1 grey,
// 3 RGB, 4 CMYK), row by row from the top. Empty when the library refuses it.
std::vector<u8> WriteJpeg(const u8* pixels, u32 width, u32 height, int components,
                          const SJpegOptions& options = {});

// Our splash picture's pixels (RGB, 470 x 282): a night sky over a ringed
// planet, a sunrise along its rim and a ship climbing away, in smooth shading
// and hard edges both, as photographs and drawings mix them.
constexpr u32 kSplashWidth = 470;
constexpr u32 kSplashHeight = 282;
std::vector<u8> SplashPixels();
// The splash picture as the launcher shows it.
std::vector<u8> MakeSplashPicture();
