// Looking at what a test drew: region hashes for small goldens, and BMP
// files of a frame-buffer region for a person to open.
#pragma once

#include "engine/Types.h"

#include <string>
#include <vector>

// A 304 x 336 RGB565 frame buffer for drawing tests.
class CTestFrame
{
public:
    static constexpr int kWidth = 304, kHeight = 336;
    std::vector<u16> pixels = std::vector<u16>(static_cast<size_t>(kWidth) * kHeight, 0);

    u16* Data() { return pixels.data(); }
    u16& At(int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]; }
    u16 At(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]; }
    void Fill(u16 colour) { pixels.assign(pixels.size(), colour); }
    // Pixels of a region, row by row.
    std::vector<u16> Region(int x, int y, int w, int h) const;
    // FNV-1a over the region's pixels (low byte first).
    u32 Hash(int x, int y, int w, int h) const;
};

// Writes a region of 16-bit RGB565 pixels (stride in pixels) as a 24-bit BMP;
// false when the file cannot be written.
bool WriteRgb565Bmp(const std::string& path, const u16* pixels, int stride, int x, int y, int w, int h);
// Writes the region to "<test output folder>/<name>.bmp" (the folder named by
// ZARNIX_TEST_OUTPUT, else the working folder) and returns the path.
std::string SaveFrameRegion(const CTestFrame& frame, const std::string& name, int x, int y, int w, int h);
// Renders a region as text, one character per pixel from a colour key
// ('.' for colours not in the key), for goldens a person can read.
std::string RegionText(const CTestFrame& frame, int x, int y, int w, int h, const std::vector<u16>& key,
                       const std::string& symbols);
