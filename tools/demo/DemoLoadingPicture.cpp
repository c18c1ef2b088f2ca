/*
 * Builds a 104 x 40 indexed picture in memory. It fills the picture with the background index,
 * draws a one-pixel frame round the edge, then draws the word from the 5 x 7 glyph table at double
 * size, centred. Glyphs are looked up by letter, and every pixel goes through one bounds-checked
 * writer.
 */
#include "tools/demo/DemoLoadingPicture.h"

namespace
{
// 5 x 7 capitals of the word, one byte a row (bit 4 is the left column).
struct SGlyph
{
    char letter;
    u8 rows[7];
};

constexpr SGlyph kGlyphs[] = {
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
};

// Searches the glyph table in order. A letter with no entry gives null, which the drawing loop
// treats as a blank cell that still takes its full advance.
const SGlyph* GlyphOf(char letter)
{
    for (const SGlyph& glyph : kGlyphs)
    {
        if (glyph.letter == letter)
        {
            return &glyph;
        }
    }
    return nullptr;
}

constexpr u8 kBackground = 1;
constexpr u8 kText = 2;
constexpr u8 kFrame = 3;
}  // namespace

SPicture MakeLoadingPicture()
{
    SPicture picture;
    picture.width = 104;
    picture.height = 40;
    // Index 0 is left unused in case a drawer treats it as see-through.
    picture.palette[0] = 0x0000;
    picture.palette[kBackground] = 0x0008;  // dark blue
    picture.palette[kText] = 0xFFFF;        // white
    picture.palette[kFrame] = 0x4A7F;       // light blue
    picture.pixels.assign(picture.width * picture.height, kBackground);
    // Writes outside the picture are dropped, so no frame or glyph pixel can reach past the pixel
    // buffer.
    auto put = [&picture](u32 x, u32 y, u8 index)
    {
        if (x < picture.width && y < picture.height)
        {
            picture.pixels[y * picture.width + x] = index;
        }
    };
    for (u32 x = 0; x < picture.width; ++x)
    {
        put(x, 0, kFrame);
        put(x, picture.height - 1, kFrame);
    }
    for (u32 y = 0; y < picture.height; ++y)
    {
        put(0, y, kFrame);
        put(picture.width - 1, y, kFrame);
    }
    // Letters drawn at twice their size, 12 pixels apart, centred.
    const char* word = "LOADING";
    const u32 letters = 7, scale = 2, advance = 6 * scale;
    // The last letter has no trailing gap, so the text is 7 x 12 - 2 = 82 pixels wide. That gives
    // left = (104 - 82) / 2 = 11 and top = (40 - 14) / 2 = 13.
    const u32 textWidth = letters * advance - scale;
    const u32 left = (picture.width - textWidth) / 2;
    const u32 top = (picture.height - 7 * scale) / 2;
    for (u32 i = 0; i < letters; ++i)
    {
        const SGlyph* glyph = GlyphOf(word[i]);
        for (u32 row = 0; glyph != nullptr && row < 7; ++row)
        {
            for (u32 column = 0; column < 5; ++column)
            {
                // Column 0 tests bit 4 and column 4 tests bit 0, so a row's leftmost pixel is its
                // high bit. Clear bits leave the background showing.
                if ((glyph->rows[row] >> (4 - column) & 1) == 0)
                {
                    continue;
                }
                for (u32 dy = 0; dy < scale; ++dy)
                {
                    for (u32 dx = 0; dx < scale; ++dx)
                    {
                        // Each set bit becomes a scale x scale block. For example, letter 1,
                        // column 2 starts at x = 11 + 12 + 4 = 27.
                        put(left + i * advance + column * scale + dx, top + row * scale + dy, kText);
                    }
                }
            }
        }
    }
    return picture;
}
