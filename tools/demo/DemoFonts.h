// The demo's font files, both laid out for code page 1250 (the English texts
// are ASCII): "fonts.dat" holds the pixel font, then its tall form (the
// game's large font); "menu_fonts.dat" the pixel font twice as big, then the
// pixel font.
#pragma once

#include "engine/Types.h"

#include <vector>

std::vector<u8> DemoGameFonts();
std::vector<u8> DemoMenuFonts();
