#include "tools/demo/DemoFonts.h"

#include "tools/writers/FontWriter.h"

// The game's large font is tall but narrow (7-pixel letters): the results
// screen sets two title words side by side with their middles 40 to 65
// pixels apart, which twice-wide 10-pixel letters overrun.
std::vector<u8> DemoGameFonts()
{
    const SFontDesc small = PixelFont(1250);
    return FontFile({small, TallFont(small)});
}

std::vector<u8> DemoMenuFonts()
{
    const SFontDesc small = PixelFont(1250);
    return FontFile({ScaledFont(small, 2), small});
}
