// DIR/font/: the demo's font files, a pixel font of each code page, small
// fonts with and without digits (in a file and as a bare record), and one
// that counts more glyphs than it holds.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/demo/DemoFonts.h"
#include "tools/writers/FontWriter.h"

namespace
{
// A font of `count` narrow glyphs from byte 32 (bars and boxes by turns),
// line height 3: with 16 glyphs it stops before the digits.
SFontDesc TinyFont(u16 count)
{
    SFontDesc font;
    font.lineHeight = 3;
    font.spacing = -1;
    font.palette = {0, 0xFFFF, 0xF800};
    for (u16 i = 0; i < count; ++i)
    {
        if (i % 2)
            font.glyphs.push_back({3, {1, 2, 1, 2, 0, 2, 1, 2, 1}});
        else
            font.glyphs.push_back({static_cast<u8>(1 + i % 3), Bytes(3 * (1 + i % 3), 1)});
    }
    return font;
}
}  // namespace

void FontSeeds(CSeedFolder& out)
{
    out.Put("pixel1250", FontFile({PixelFont(1250)}));
    out.Put("pixel1252", FontFile({PixelFont(1252), TinyFont(2)}));
    out.Put("game-fonts", DemoGameFonts());
    out.Put("nodigits", FontFile({TinyFont(16), TinyFont(40)}));
    out.Put("tiny", FontRecordBytes(TinyFont(40)));
    SFontDesc damaged = TinyFont(2);
    damaged.countOverride = 90;
    out.Put("count-past-end", FontFile({damaged, TinyFont(2)}));
}
