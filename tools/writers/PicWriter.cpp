/*
 * Serialises an indexed picture into the .pic layout in one pass: the palette, the two sizes, then
 * the pixels.
 */
#include "tools/writers/PicWriter.h"

std::vector<u8> WritePic(const SPicture& picture)
{
    // Each side is stored in a single byte, so anything above 255 is refused; a 3 x 2 picture must
    // carry exactly 6 pixel indices.
    if (picture.width > 255 || picture.height > 255 ||
        picture.pixels.size() != picture.width * picture.height)
    {
        return {};
    }
    std::vector<u8> out;
    // 516 is the 512 palette bytes plus the two 2-byte size fields.
    out.reserve(516 + picture.pixels.size());
    for (u16 colour : picture.palette)
    {
        out.push_back(static_cast<u8>(colour));
        out.push_back(static_cast<u8>(colour >> 8));
    }
    out.push_back(static_cast<u8>(picture.width));
    // Each side takes two bytes with the high one always zero, which puts the height at byte 514.
    out.push_back(0);
    out.push_back(static_cast<u8>(picture.height));
    out.push_back(0);
    out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
    return out;
}
