// DIR/wavload/: a few of the demo's effects (byte 60 loops, 61 and 62 place
// the loop), and one whose head counts more samples than it holds.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/demo/DemoAudio.h"

void WavLoadSeeds(CSeedFolder& out)
{
    for (const DemoEntry& entry : MakeDemoAudio())
    {
        if (entry.first == "move.wav" || entry.first == "select.wav" || entry.first == "enemyshot.wav")
            out.Put(entry.first.c_str(), entry.second);
        if (entry.first == "laser.wav")
        {
            Bytes looped = entry.second;
            looped[60] = 1;
            looped[61] = 4;
            looped[62] = 20;
            out.Put("laser-looped.wav", looped);
            looped[40] = 0xFF;
            out.Put("laser-long-count.wav", looped);
        }
    }
}
