// The game sounds target's seeds (DIR/gamesounds/): the game's sound files.
// An option byte (the effect the WAV is for; bit 7: every effect), the module
// behind its u32 length, then the WAV.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/ModWriter.h"
#include "tools/writers/WavWriter.h"

namespace
{
Bytes GameSoundsInput(u8 options, const Bytes& module, const Bytes& wav)
{
    return Cat(Cat({options}, LengthPrefixed({module})), wav);
}
}  // namespace

void GameSoundsSeeds(CSeedFolder& out)
{
    CModSong song;
    SModSample square;
    for (int i = 0; i < 32; ++i)
        square.data.push_back(static_cast<i8>(i < 16 ? 60 : -60));
    square.loopLength = 32;
    song.samples.push_back(square);
    song.orders = {0, 0};
    for (int row = 0; row < 64; row += 8)
        song.Cell(0, row, row / 8 % 4) = {1, ModPeriod(2, row / 8), 0, 0};
    const Bytes module = song.Write();
    std::vector<u8> samples;
    for (int i = 0; i < 400; ++i)
        samples.push_back(static_cast<u8>(128 + (i * 13 % 64) - 32));
    const Bytes wav = WriteWav8(samples, 11025);
    out.Put("module-and-laser", GameSoundsInput(1, module, wav));
    out.Put("every-effect", GameSoundsInput(0x80, {}, wav));
    Bytes longCount = wav;
    longCount[40] = 0xFF;  // the head counts more samples than the file holds
    out.Put("count-past-end", GameSoundsInput(3, module, longCount));
    out.Put("head-only", GameSoundsInput(5, {}, Bytes(wav.begin(), wav.begin() + 44)));
}
