// The menu picture target's seeds (DIR/menupicture/): the menu's picture
// files. Options: the control's x and y (signed, times 3), bit 0 12-bit
// colour; then the file.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/MenuWriters.h"

namespace
{
// A width x height picture in a grey ramp, cut short by `cut` bytes.
Bytes MenuPictureSeed(i8 x, i8 y, u8 depth, u32 width, u32 height, size_t cut = 0)
{
    std::vector<u16> palette(256);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<u16>(i * 0x0841 + 0x1000);
    Bytes pixels(size_t{width} * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<u8>(i * 7);
    Bytes file = MenuPictureFileBytes(width, height, palette, pixels);
    file.resize(file.size() - cut);
    return Cat({static_cast<u8>(x), static_cast<u8>(y), depth}, file);
}
}  // namespace

void MenuPictureSeeds(CSeedFolder& out)
{
    out.Put("centred", MenuPictureSeed(50, 55, 0, 40, 30));
    out.Put("off-edges-12bit", MenuPictureSeed(-10, 110, 1, 120, 60));
    out.Put("wide-row", MenuPictureSeed(0, 20, 0, 400, 1));
    out.Put("one-pixel-short", MenuPictureSeed(50, 55, 0, 16, 16, 1));
    out.Put("no-pixels", MenuPictureSeed(50, 55, 0, 0, 16));
}
