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

// The quit pop-up's two fonts: the pixel font's letters on a plate of their
// own, every glyph a 6 x 10 block (5 columns of the letter and one of plate,
// spacing 0), laid out for code page 1250. Ink 16k + 1 is the pixel font's
// colour k, 16k + 2 the plate: dark blue behind the pop-up's title and its
// choices (the panel font, drawn opaque), red-orange for a choice's button
// (the button font; the pop-up draws the choice not selected at a quarter
// over the panel, where the panel's own copy of it shows through). In the
// panel font the bytes { ^ } [ ] < _ > are the pieces of a frame round the
// panel, a line in 16k + 3 (light blue) along the top-left corner, top edge,
// top-right corner, left edge, right edge and the bottom's three.
constexpr u16 kDemoPopupPlate = 0x10A8;
constexpr u16 kDemoPopupButton = 0xD180;
constexpr u16 kDemoPopupFrame = 0xAD7F;
SFontDesc PopupPanelFont();
SFontDesc PopupButtonFont();

// The font with a dark outline round its letters, so that they read over
// bright ground and dark alike: every glyph a pixel wider on each side and
// the line a pixel taller above and below, each pixel beside a letter's ink
// (the eight around it) drawn in ink 16k + 3 of that ink's ramp, which is
// the outline colour in every ramp. The spacing is two less, so the letters
// advance as before and the outlines of neighbours share a column: a text is
// two pixels wider than the font's, a column of outline at either end.
constexpr u8 kDemoOutlineInk = 3;
constexpr u16 kDemoOutline = 0x0000;
SFontDesc OutlinedFont(const SFontDesc& font);

// The demo's font files, both laid out for code page 1250 (the English texts
// are ASCII): "fonts.dat" holds the pixel font, then its tall form (the
// game's large font), both outlined, then the pop-up's panel font and button font (fonts 2
// and 3); "menu_fonts.dat" the pixel font twice as big, then the pixel font.
std::vector<u8> DemoGameFonts();
std::vector<u8> DemoMenuFonts();
