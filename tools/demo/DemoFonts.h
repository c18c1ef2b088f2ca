// The demo's pixel font and its font files.
#pragma once

#include "engine/Types.h"
#include "tools/writers/FontWriter.h"

#include <vector>

// The demo's pixel font: 5 x 7 letters with a row for descenders and two
// rows above for accents (line height 10), spacing 1, ink index 1 (the
// palette has 16 ramps of 16: index 16k + 1 is colour k, 16k + 2 a darker
// shade, so colour offsets in steps of 16 recolour the text).
// Code page 1250: 224 glyphs for bytes 32..255, the Polish letters at their
// 1250 bytes and a hollow box for every other byte above 126.
// Code page 1252: 96 glyphs for bytes 32..127, the box last. Bytes 160..255
// map onto glyphs 0..95 there, which are the ASCII glyphs, so that layout
// cannot give accented letters glyphs of their own.
SFontDesc PixelFont(u32 codePage);

// The demo's font files, both laid out for code page 1250 (the English texts
// are ASCII): "fonts.dat" holds the pixel font, then its tall form (the
// game's large font); "menu_fonts.dat" the pixel font twice as big, then the
// pixel font.
std::vector<u8> DemoGameFonts();
std::vector<u8> DemoMenuFonts();
