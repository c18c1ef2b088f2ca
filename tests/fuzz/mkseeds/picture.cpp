// The picture target's seeds: our pictures (the loading picture among them),
// at the edges, in 12-bit colour, cut short, and a palette alone.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/demo/DemoLoadingPicture.h"
#include "tools/writers/PicWriter.h"

// Options: x / 3, y / 3 (signed), LoadPicture width + 2, height + 2 | 0x80 for 12-bit.
void PictureSeeds(CSeedFolder& out)
{
    out.Put("loading", Cat({64, 96, 106, 42}, WritePic(MakeLoadingPicture())));
    out.Put("edges-12bit", Cat({0xFF, 0xFF, 12, 0x80 | 8}, Picture(8, 8, 0)));
    out.Put("bottom-right", Cat({100, 111, 18, 18}, Picture(16, 16, 1)));
    Bytes cut = Picture(8, 8, 1);
    cut.pop_back();
    out.Put("short", Cat({10, 10, 10, 10}, cut));
    Bytes palette = Picture(0, 0, 0);
    palette.resize(512);
    out.Put("palette-12bit", Cat({0, 0, 2, 0x80 | 2}, palette));
}
