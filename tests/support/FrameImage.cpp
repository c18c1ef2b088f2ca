/*
 * Inspects a test frame in several ways. Region flattens a rectangle row by row, and Hash folds it
 * into one number, while RegionText maps it through a colour key to readable text. WriteRgb565Bmp
 * expands RGB565 pixels to a 24-bit BMP, and SaveFrameRegion aims it at the test output folder.
 */
#include "tests/support/FrameImage.h"
#include "tests/support/TestBytes.h"

#include <cstdio>
#include <cstdlib>

std::vector<u16> CTestFrame::Region(int x, int y, int w, int h) const
{
    std::vector<u16> out;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            out.push_back(At(col, row));
    return out;
}

u32 CTestFrame::Hash(int x, int y, int w, int h) const
{
    // This is the FNV-1a 32-bit offset basis; each pixel feeds two bytes, low byte first, through
    // the FNV prime.
    u32 hash = 2166136261u;
    for (u16 p : Region(x, y, w, h))
    {
        hash = (hash ^ (p & 0xFF)) * 16777619u;
        hash = (hash ^ (p >> 8)) * 16777619u;
    }
    return hash;
}

bool WriteRgb565Bmp(const std::string& path, const u16* pixels, int stride, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return false;
    // BMP rows pad to a multiple of 4 bytes, so w 5 gives 15 bytes rounded up to 16.
    const u32 rowBytes = (static_cast<u32>(w) * 3 + 3) & ~3u;
    std::vector<u8> b;
    b.push_back('B');
    b.push_back('M');
    // These are the file size, a reserved word and pixel offset 54 (a 14-byte file header plus a
    // 40-byte info header), followed by the info header.
    Put32(b, 54 + rowBytes * static_cast<u32>(h));
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<u32>(w));
    Put32(b, static_cast<u32>(h));
    Put16(b, 1);
    Put16(b, 24);
    // Compression, image size, both resolutions and both palette counts are all zero.
    for (int i = 0; i < 6; ++i)
        Put32(b, 0);
    for (int row = y + h - 1; row >= y; --row)  // bottom-up
    {
        const size_t start = b.size();
        for (int col = x; col < x + w; ++col)
        {
            const u16 p =
                pixels[static_cast<size_t>(row) * static_cast<size_t>(stride) + static_cast<size_t>(col)];
            // BMP stores blue, green, red in that order; each field scales to 0..255, so green 63
            // gives 255 and red 16 gives 131.
            b.push_back(static_cast<u8>((p & 31) * 255 / 31));
            b.push_back(static_cast<u8>(((p >> 5) & 63) * 255 / 63));
            b.push_back(static_cast<u8>((p >> 11) * 255 / 31));
        }
        b.resize(start + rowBytes, 0);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

std::string SaveFrameRegion(const CTestFrame& frame, const std::string& name, int x, int y, int w, int h)
{
    const char* dir = std::getenv("ZARNIX_TEST_OUTPUT");
    const std::string path = std::string(dir && *dir ? dir : ".") + "/" + name + ".bmp";
    // The write's result is not checked, and the path is returned either way.
    WriteRgb565Bmp(path, frame.pixels.data(), CTestFrame::kWidth, x, y, w, h);
    return path;
}

std::string RegionText(const CTestFrame& frame, int x, int y, int w, int h, const std::vector<u16>& key,
                       const std::string& symbols)
{
    std::string text;
    for (int row = y; row < y + h; ++row)
    {
        for (int col = x; col < x + w; ++col)
        {
            char c = '.';
            // A later key entry wins when colours repeat, and only entries present in both key and
            // symbols count.
            for (size_t k = 0; k < key.size() && k < symbols.size(); ++k)
                if (frame.At(col, row) == key[k])
                    c = symbols[k];
            text += c;
        }
        text += '\n';
    }
    return text;
}
