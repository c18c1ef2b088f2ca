// Writer of the font files ("fonts.dat", "menu_fonts.dat"): a record file
// (offsets from the file start) with one font per record, and the scaled
// and tall forms of a font.
//
// A font record: u32 first word, u16 glyph count n, u8 line height, i8
// spacing, u8, u8, u16, u16 (kept by the reader, read by no drawing), 2 zero
// bytes; 256 RGB565 colours; n u32 glyph offsets from the record start; n u8
// glyph widths; then every glyph's width x line-height indices, row by row.
#pragma once

#include "engine/Types.h"

#include <vector>

struct SGlyphDesc
{
    u8 width = 0;
    std::vector<u8> pixels;  // width x the font's line height
};

struct SFontDesc
{
    u32 firstWord = 0;
    u8 lineHeight = 0;
    i8 spacing = 0;
    u8 stored8 = 0, stored9 = 0;
    u16 stored10 = 0, stored12 = 0;
    std::vector<u16> palette;  // up to 256 colours, the rest written as 0
    std::vector<SGlyphDesc> glyphs;
    // Written as the glyph count instead of glyphs.size() when not negative
    // (damaged fonts for the tests).
    i32 countOverride = -1;
};

std::vector<u8> FontRecordBytes(const SFontDesc& font);
std::vector<u8> FontFile(const std::vector<SFontDesc>& fonts);

// The font with every pixel drawn as factor x factor pixels, spacing and line
// height scaled too; the lower half of each glyph takes the darker shade.
SFontDesc ScaledFont(const SFontDesc& font, int factor);
// The font twice as tall (line height too, the lower half in the darker
// shade) but only a little wider: each glyph's first and last columns are
// doubled (5 -> 7, 3 -> 5; one column becomes two) and the spacing is kept.
// The game's large font: two title words side by side fit where a font
// twice as wide runs one into the other.
SFontDesc TallFont(const SFontDesc& font);
