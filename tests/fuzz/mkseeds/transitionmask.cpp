// The transition mask target's seeds (DIR/transitionmask/): transition
// masks. Options: width - 1, height - 1, the transition (0..5 for types 4, 5,
// 6, 9, 10, 11; 0x80 12-bit, 0x40 live frame, 0x20 keep running), mode,
// duration, frames to run.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/demo/DemoMask.h"
#include "tools/writers/MaskWriter.h"

void TransitionMaskSeeds(CSeedFolder& out)
{
    out.Put("wipe-white", Cat({11, 9, 3, 1, 8, 10}, DiagonalWipeMask(12, 10)));
    out.Put("toward-white-12bit-live", Cat({7, 7, 0x80 | 0x40 | 5, 2, 4, 6}, DiagonalWipeMask(8, 8)));
    out.Put("halved-held-single",
            Cat({15, 3, 0x20 | 0, 3, 3, 8},
                TransitionMaskFile(16, 4, [](u32 x, u32) { return static_cast<u8>(x * 3); })));
    Bytes cut = DiagonalWipeMask(10, 10);
    cut.pop_back();
    out.Put("short", Cat({9, 9, 1, 1, 4, 4}, cut));
    out.Put("absent", {3, 3, 2, 1, 4, 4});
}
