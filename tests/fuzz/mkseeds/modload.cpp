// The module target's seeds: modules of four and six channels running every
// effect, and the demo's soundtrack.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/demo/DemoAudio.h"
#include "tools/writers/ModWriter.h"

namespace
{
// A module whose four or six channels run a row of effects each (arpeggio,
// slides, vibrato, volume slide, jumps, speed), on a looped sample.
Bytes EffectsModule(int channels)
{
    CModSong song(channels);
    SModSample square;
    for (int i = 0; i < 32; ++i)
        square.data.push_back(static_cast<i8>(i < 16 ? 60 : -60));
    square.loopLength = 32;
    square.finetune = -3;
    song.samples.push_back(square);
    SModSample once;
    for (int i = 0; i < 51; ++i)
        once.data.push_back(static_cast<i8>(i * 5 - 120));
    once.volume = 40;
    song.samples.push_back(once);
    song.orders = {0, 1, 0};
    const u8 effects[][2] = {{0x0, 0x37}, {0x1, 0x04}, {0x2, 0x04}, {0x3, 0x08}, {0x4, 0x46},
                             {0xA, 0x0F}, {0xC, 0x20}, {0xE, 0x91}, {0xF, 0x03}, {0x9, 0x01}};
    for (int row = 0; row < 64; ++row)
    {
        const auto& fx = effects[row % 10];
        song.Cell(0, row, row % channels) = {static_cast<u8>(1 + row % 2), ModPeriod(1 + row % 3, row % 12),
                                             fx[0], fx[1]};
    }
    song.Cell(1, 0, 0) = {1, ModPeriod(2, 0), 0xB, 0};
    song.Cell(1, 1, channels - 1) = {2, ModPeriod(2, 4), 0xD, 0x10};
    return song.Write();
}
}  // namespace

// DIR/modload/: modules (the first byte also picks the starting order).
void ModLoadSeeds(CSeedFolder& out)
{
    out.Put("effects4.mod", EffectsModule(4));
    out.Put("effects6.mod", EffectsModule(6));
    for (const DemoEntry& entry : MakeDemoAudio())
        if (entry.first == "soundtrack.mod")
            out.Put("soundtrack.mod", entry.second);
}
