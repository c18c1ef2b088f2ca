/*
 * Builds the demo's sounds using only integer arithmetic and fixed-seed noise. MakeEffect fills a
 * CSynth buffer for each of the 17 effects, either by mixing Tone and Hiss calls or by writing
 * samples directly, and Wav clips the sum to 8 bits. MakeSoundtrack loads six generated
 * instruments. ComposePattern then writes two 64-row patterns for each STune, placed at the tune's
 * start position and the one after it; the second pattern ends by jumping back to the first.
 * MakeDemoAudio returns the effects in kEffectNames order, followed by the module.
 */
#include "tools/demo/DemoAudio.h"

#include "tools/writers/ModWriter.h"
#include "tools/writers/WavWriter.h"

#include <algorithm>

// These values must equal the start fields of MakeSoundtrack's tunes table. Each tune also uses
// the position after its start for its second pattern.
const u8 kDemoTunePositions[7] = {0, 21, 23, 25, 34, 43, 64};

namespace
{
// This is the sample rate of every effect. Ms converts milliseconds to frames at this rate.
constexpr u32 kEffectRate = 22050;

// Everything is made with integer arithmetic and a fixed-seed generator, so
// the bytes are the same on every machine.
class CNoise
{
public:
    // This is the generator's whole state. Each Next advances it once, so one seed always gives
    // the same sequence.
    u32 state;
    explicit CNoise(u32 seed) : state(seed) {}
    i32 Next()  // -127..127
    {
        // The result is the top byte of the new state less 128, because the low bits of a
        // power-of-two-modulus linear congruential generator repeat quickly.
        state = state * 1664525u + 1013904223u;
        return static_cast<i32>((state >> 24) & 0xFF) - 128;
    }
};

// A waveform of a 16.16 phase: 0 square, 1 triangle, 2 saw.
i32 Wave(int shape, u32 phase)
{
    // Only the low 16 bits count, so a phase that runs past 0xFFFF starts a new cycle. For
    // example, a triangle at p = 0x4000 gives -100 + 100 = 0.
    const u32 p = phase & 0xFFFF;
    switch (shape)
    {
    case 0:
        return p < 0x8000 ? 100 : -100;
    case 1:
        return p < 0x8000 ? -100 + static_cast<i32>(p * 200 / 0x8000)
                          : 100 - static_cast<i32>((p - 0x8000) * 200 / 0x8000);
    default:
        // Dividing by 0xFFFF rather than 0x10000 lets p = 0xFFFF reach exactly 100.
        return -100 + static_cast<i32>(p * 200 / 0xFFFF);
    }
}

class CSynth
{
public:
    // This is the mixing buffer. Tone and Hiss add into it, so sums may pass ±127 until Wav clips
    // them.
    std::vector<i32> out;
    explicit CSynth(u32 frames) : out(frames, 0) {}

    // A tone sliding linearly from f0 to f1 Hz, its level falling linearly
    // from a0 to a1 (per cent).
    void Tone(int shape, u32 from, u32 frames, i32 f0, i32 f1, i32 a0, i32 a1)
    {
        u32 phase = 0;
        // The loop stops at the buffer's end, so a sound that starts late is cut short rather than
        // overrunning. A length of 0 runs nothing, so the divisions by frames never execute.
        for (u32 i = 0; i < frames && from + i < out.size(); ++i)
        {
            const i64 f = f0 + static_cast<i64>(f1 - f0) * i / frames;
            // The phase step is f × 65536 / 22050. For example, 2200 Hz gives a step of 6538,
            // which completes one cycle about every 10 frames.
            phase += static_cast<u32>((f << 16) / kEffectRate);
            const i32 a = a0 + static_cast<i32>(static_cast<i64>(a1 - a0) * i / frames);
            out[from + i] += Wave(shape, phase) * a / 100;
        }
    }

    // Noise through a one-pole low pass (smooth 1 = none, 8 = dull), level
    // falling from a0 to a1 per cent.
    void Hiss(u32 seed, u32 from, u32 frames, int smooth, i32 a0, i32 a1)
    {
        // A fixed seed gives the same noise on every run; each effect passes its own seed.
        CNoise n(seed);
        i32 y = 0;
        for (u32 i = 0; i < frames && from + i < out.size(); ++i)
        {
            // This is a one-pole low pass: each frame y moves 1/smooth of the way toward the new
            // noise value. With smooth 1 it simply copies the noise.
            y += (n.Next() - y) / smooth;
            const i32 a = a0 + static_cast<i32>(static_cast<i64>(a1 - a0) * i / frames);
            out[from + i] += y * a / 100;
        }
    }

    std::vector<u8> Wav() const
    {
        std::vector<i8> frames(out.size());
        for (size_t i = 0; i < out.size(); ++i)
            frames[i] = static_cast<i8>(std::clamp(out[i], -127, 127));
        return WriteWav8(ToUnsigned8(frames), kEffectRate);
    }
};

u32 Ms(u32 ms)
{
    // Ms(150) = 22050 × 150 / 1000 = 3307 frames, rounded down.
    return kEffectRate * ms / 1000;
}

std::vector<u8> MakeEffect(int index)
{
    // The case index is the position in kEffectNames. Index 16 and anything larger fall to the
    // default case.
    switch (index)
    {
    case 0:  // laser
    {
        CSynth s(Ms(150));
        s.Tone(0, 0, Ms(150), 2200, 500, 90, 0);
        return s.Wav();
    }
    case 1:  // exp_small
    {
        CSynth s(Ms(300));
        s.Hiss(11, 0, Ms(300), 2, 120, 0);
        return s.Wav();
    }
    case 2:  // exp_big
    {
        CSynth s(Ms(800));
        // The hiss lasts the whole 800 ms, while a low triangle falling from 120 to 40 Hz is mixed
        // in for only the first half.
        s.Hiss(22, 0, Ms(800), 4, 140, 0);
        s.Tone(1, 0, Ms(400), 120, 40, 60, 0);
        return s.Wav();
    }
    case 3:  // missile
    {
        CSynth s(Ms(500));
        s.Hiss(33, 0, Ms(500), 3, 40, 80);
        s.Tone(2, 0, Ms(500), 200, 700, 40, 10);
        return s.Wav();
    }
    case 4:  // upgrade
    {
        CSynth s(Ms(400));
        const i32 notes[4] = {523, 659, 784, 1047};
        for (int k = 0; k < 4; ++k)
            s.Tone(0, Ms(100) * k, Ms(100), notes[k], notes[k], 70, 40);
        return s.Wav();
    }
    case 5:  // star
    {
        CSynth s(Ms(120));
        s.Tone(1, 0, Ms(60), 1800, 1800, 90, 60);
        s.Tone(1, Ms(60), Ms(60), 2400, 2400, 60, 0);
        return s.Wav();
    }
    case 6:  // laserbeam (looped): 110 cycles of 100 frames
    {
        // Both parts complete whole cycles, 110 of 100 frames and 220 of 50, so the looped sample
        // joins without a step. The base pitch is 22050 / 100 = 220.5 Hz.
        CSynth s(11000);
        for (u32 i = 0; i < 11000; ++i)
            s.out[i] = ((i % 100) < 50 ? 50 : -50) + ((i % 50) < 25 ? 25 : -25);
        return s.Wav();
    }
    case 7:  // wave (looped): 80 cycles of 150 frames, swelling twice
    {
        CSynth s(12000);
        for (u32 i = 0; i < 12000; ++i)
        {
            const u32 p = i % 150;
            const i32 tri =
                p < 75 ? -90 + static_cast<i32>(p * 180 / 75) : 90 - static_cast<i32>((p - 75) * 180 / 75);
            const u32 q = i % 6000;
            // The swell runs 40 → 100 → 40 over 6000 frames. At q = 3000 it is 40 + 60 = 100.
            // Since 12000 is a whole number of both the 150-frame and 6000-frame periods, the loop
            // point is seamless.
            const i32 swell = 40 + static_cast<i32>(q < 3000 ? q * 60 / 3000 : (6000 - q) * 60 / 3000);
            s.out[i] = tri * swell / 100;
        }
        return s.Wav();
    }
    case 8:  // lightening
    {
        CSynth s(Ms(1000));
        // The two hisses overlap from 60 to 80 ms: a short raw crack, then a dull tail over the
        // rest of the second.
        s.Hiss(88, 0, Ms(80), 1, 150, 60);
        s.Hiss(89, Ms(60), Ms(940), 6, 120, 0);
        return s.Wav();
    }
    case 9:  // move
    {
        CSynth s(Ms(40));
        s.Tone(0, 0, Ms(40), 1000, 1000, 60, 0);
        return s.Wav();
    }
    case 10:  // select
    {
        CSynth s(Ms(100));
        s.Tone(0, 0, Ms(50), 880, 880, 60, 50);
        s.Tone(0, Ms(50), Ms(50), 1320, 1320, 60, 0);
        return s.Wav();
    }
    case 11:  // humandeath
    {
        CSynth s(Ms(500));
        s.Tone(1, 0, Ms(500), 600, 150, 90, 0);
        return s.Wav();
    }
    case 12:  // humanrescued
    {
        CSynth s(Ms(450));
        const i32 notes[3] = {659, 784, 988};
        for (int k = 0; k < 3; ++k)
            s.Tone(1, Ms(150) * k, Ms(150), notes[k], notes[k], 90, 50);
        return s.Wav();
    }
    case 13:  // enemyshot
    {
        CSynth s(Ms(100));
        s.Tone(0, 0, Ms(100), 700, 450, 80, 0);
        return s.Wav();
    }
    case 14:  // exp_huge
    {
        CSynth s(Ms(1500));
        s.Hiss(144, 0, Ms(1500), 6, 160, 0);
        s.Tone(1, 0, Ms(900), 90, 30, 70, 0);
        return s.Wav();
    }
    case 15:  // shield
    {
        CSynth s(Ms(600));
        s.Tone(1, 0, Ms(600), 300, 1200, 80, 20);
        // The second tone runs 1% above the first, so the two beat against each other as they
        // rise.
        s.Tone(0, 0, Ms(600), 303, 1212, 20, 0);
        return s.Wav();
    }
    default:  // enemyshot2
    {
        CSynth s(Ms(150));
        s.Tone(0, 0, Ms(150), 320, 150, 70, 0);
        s.Hiss(166, 0, Ms(150), 2, 30, 0);
        return s.Wav();
    }
    }
}

// The order must match MakeEffect's case indices, since MakeDemoAudio pairs name i with effect i.
const char* const kEffectNames[17] = {
    "laser.wav",        "exp_small.wav", "exp_big.wav",    "missile.wav", "upgrade.wav",   "star.wav",
    "laserbeam.wav",    "wave.wav",      "lightening.wav", "move.wav",    "select.wav",    "humandeath.wav",
    "humanrescued.wav", "enemyshot.wav", "exp_huge.wav",   "shield.wav",  "enemyshot2.wav"};

// ---- the soundtrack ----

enum EInstrument : u8
{
    // Instrument numbers follow the order in which Instruments pushes the samples. A cell with
    // instrument 0 sets no new instrument; the lead's vibrato cells and the pad's held rows rely
    // on this.
    kBass = 1,
    kLead,
    kPad,
    kKick,
    kSnare,
    kHat,
};

SModSample LoopedWave(int shape, u32 cycleFrames, u32 cycles, u8 volume)
{
    SModSample s;
    // Each call makes 32 frames a cycle × 4 cycles = 128 bytes, and the whole sample loops. Pitch
    // comes from each cell's period, not from the data.
    s.data.resize(cycleFrames * cycles);
    for (u32 i = 0; i < s.data.size(); ++i)
        s.data[i] = static_cast<i8>(
            Wave(shape, static_cast<u32>((static_cast<u64>(i % cycleFrames) << 16) / cycleFrames)));
    s.volume = volume;
    s.loopStart = 0;
    s.loopLength = static_cast<u32>(s.data.size());
    return s;
}

SModSample OneShot(std::vector<i32> frames, u8 volume)
{
    SModSample s;
    // The length is rounded up to even: 1600 stays 1600, and 301 becomes 302 with a zero added.
    frames.resize((frames.size() + 1) & ~size_t(1), 0);
    s.data.resize(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        s.data[i] = static_cast<i8>(std::clamp(frames[i], -127, 127));
    // Trackers expect a silent first word in a one-shot sample.
    s.data[0] = s.data[1] = 0;
    s.volume = volume;
    return s;
}

std::vector<SModSample> Instruments()
{
    std::vector<SModSample> v;
    v.push_back(LoopedWave(2, 32, 4, 48));  // bass: saw
    v.push_back(LoopedWave(0, 32, 4, 34));  // lead: square
    v.push_back(LoopedWave(1, 32, 4, 30));  // pad: triangle
    {
        std::vector<i32> kick(1600);
        u32 phase = 0;
        for (u32 i = 0; i < kick.size(); ++i)
        {
            // The kick is a triangle whose phase step falls as i grows, from 160 << 16 / 8287 =
            // 1265 at the start. Since i / 12 reaches only 133, the step stays positive.
            phase += static_cast<u32>(((160 - i / 12) << 16) / 8287);
            kick[i] =
                Wave(1, phase) * static_cast<i32>(kick.size() - i) / static_cast<i32>(kick.size()) * 12 / 10;
        }
        v.push_back(OneShot(kick, 64));
    }
    {
        std::vector<i32> snare(1400);
        CNoise n(7);
        for (u32 i = 0; i < snare.size(); ++i)
            snare[i] = n.Next() * static_cast<i32>(snare.size() - i) / static_cast<i32>(snare.size());
        v.push_back(OneShot(snare, 44));
    }
    {
        std::vector<i32> hat(300);
        CNoise n(9);
        for (u32 i = 0; i < hat.size(); ++i)
            hat[i] = n.Next() * static_cast<i32>(hat.size() - i) / static_cast<i32>(hat.size()) / 2;
        v.push_back(OneShot(hat, 30));
    }
    return v;
}

struct STune
{
    u8 start;  // order position
    u8 speed;  // ticks a row
    u8 tempo;  // BPM
    int root;  // semitone of the key, 0 = C
    bool minor;
    int chords[4];  // scale degrees of the four chords
    u32 seed;       // of the melody
    int drums;      // 0 calm, 1 driving, 2 march
};

// Note (octave 0..3, semitone, may run past 11) to a period of the table.
u16 Period(int octave, int semitone)
{
    // Semitones past 11 carry into the octave. For example, Period(2, 14) = ModPeriod(3, 2).
    // Callers here pass semitones of 0 or more.
    return ModPeriod(octave + semitone / 12, semitone % 12);
}

// Writes one 64-row pattern: four bars of 16 steps on four channels, drums, bass, lead and pad.
// Half 0 and half 1 of a tune differ in chord order and melody. first sets the speed and tempo;
// last jumps back to t.start.
void ComposePattern(CModSong& song, int pattern, const STune& t, int half, bool first, bool last)
{
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = t.minor ? kMinor : kMajor;
    // Each half gets its own seed, so the two patterns carry different melodies, but the same tune
    // always composes identically.
    CNoise melody(t.seed + static_cast<u32>(half) * 7919u);
    for (int bar = 0; bar < 4; ++bar)
    {
        // The chords rotate by two bars: half 0 plays chords 0, 1, 2, 3, and half 1 plays 2, 3, 0,
        // 1.
        const int degree = t.chords[(bar + half * 2) % 4];
        const int chordRoot = t.root + scale[degree % 7];
        const int third = scale[(degree + 2) % 7] - scale[degree % 7];
        const int fifth = scale[(degree + 4) % 7] - scale[degree % 7];
        // Intervals within the scale that wrap past the octave come out negative, and +12 then %
        // 12 makes them positive. For example, degree 5 in major gives a third of 0 - 9 = -9 → 3
        // and a fifth of 4 - 9 = -5 → 7.
        const int thirdUp = (third + 12) % 12, fifthUp = (fifth + 12) % 12;
        for (int step = 0; step < 16; ++step)
        {
            const int row = bar * 16 + step;
            // Drums on channel 0.
            SModCell& d = song.Cell(pattern, row, 0);
            // The kick falls on steps 0 and 8, plus step 10 when driving. The snare falls on steps
            // 4 and 12 unless calm. Hats fill the other even steps unless it is a march, so only a
            // calm tune has hats on steps 4 and 12.
            if (step % 8 == 0 || (t.drums == 1 && step == 10))
                d = SModCell{kKick, Period(2, 0), 0, 0};
            else if (step % 8 == 4 && t.drums != 0)
                d = SModCell{kSnare, Period(2, 0), 0, 0};
            else if (step % 2 == 0 && t.drums != 2)
                d = SModCell{kHat, Period(3, 0), 0xC, static_cast<u8>(step % 4 ? 16 : 26)};
            // Bass on channel 1: root and fifth.
            if (step % 4 == 0 || (t.drums == 1 && step % 4 == 2))
                song.Cell(pattern, row, 1) =
                    SModCell{kBass, Period(0, chordRoot % 12 + (step % 8 == 4 ? fifthUp : 0)), 0, 0};
            // Lead melody on channel 2: chord and scale notes, some held with vibrato.
            if (step % 2 == 0)
            {
                // r lies in 0..255. When r % 5 is zero (52 of the 256 values), the cell instead
                // holds the previous lead note with vibrato (effect 4, speed 4, depth 6).
                const i32 r = melody.Next() + 128;
                if (r % 5 != 0)
                {
                    const int pick = r % 7;
                    // Degrees past the seventh wrap and rise an octave. % 24 keeps the note within
                    // two octaves above octave 2.
                    const int note = t.root + scale[(degree + pick) % 7] + ((degree + pick) >= 7 ? 12 : 0);
                    song.Cell(pattern, row, 2) = SModCell{kLead, Period(2, note % 24), 0, 0};
                }
                else
                    song.Cell(pattern, row, 2) = SModCell{0, 0, 0x4, 0x46};
            }
            // Pad on channel 3: the chord as an arpeggio, one note a bar.
            if (step == 0)
                song.Cell(pattern, row, 3) =
                    SModCell{kPad, Period(1, chordRoot % 12), 0x0, static_cast<u8>(thirdUp << 4 | fifthUp)};
            else
                song.Cell(pattern, row, 3) = SModCell{0, 0, 0x0, static_cast<u8>(thirdUp << 4 | fifthUp)};
        }
    }
    // In a module, effect F below 32 sets ticks per row and 32 or more sets beats per minute. The
    // speeds (5-8) and tempos (96-150) stay on their own sides of that line.
    if (first)
    {
        song.Cell(pattern, 0, 0).effect = 0xF;
        song.Cell(pattern, 0, 0).param = t.speed;
        song.Cell(pattern, 0, 1).effect = 0xF;
        song.Cell(pattern, 0, 1).param = t.tempo;
    }
    if (last)
    {
        // Back to the tune's own start.
        SModCell& c = song.Cell(pattern, 63, 3);
        // Effect B jumps to order position t.start. This replaces the pad's arpeggio on the last
        // row.
        c.effect = 0xB;
        c.param = t.start;
    }
}

std::vector<u8> MakeSoundtrack()
{
    // Each start must match kDemoTunePositions and leave start + 1 free. The highest, 64, uses
    // positions 64 and 65.
    const STune tunes[7] = {
        {0, 6, 140, 9, true, {0, 5, 2, 6}, 101, 1},    // even levels
        {21, 6, 110, 2, true, {0, 3, 4, 0}, 202, 2},   // results
        {23, 8, 96, 7, false, {0, 4, 5, 3}, 303, 0},   // game over
        {25, 6, 120, 0, false, {0, 5, 3, 4}, 404, 0},  // menu
        {34, 5, 150, 4, true, {0, 1, 0, 4}, 505, 1},   // boss
        {43, 6, 135, 5, true, {0, 6, 5, 4}, 606, 1},   // odd levels
        {64, 6, 125, 0, false, {0, 3, 4, 0}, 707, 2},  // hiscore / end
    };
    CModSong song(4);
    song.name = "zarnix soundtrack";
    song.samples = Instruments();
    // 66 positions cover indices 0..65, the last one used by the tune at 64.
    song.orders.assign(66, 0);
    int pattern = 0;
    for (const STune& t : tunes)
    {
        for (int half = 0; half < 2; ++half)
        {
            // Tune k gets patterns 2k and 2k + 1, so the seven tunes fill patterns 0..13.
            ComposePattern(song, pattern, t, half, half == 0, half == 1);
            song.orders[t.start + half] = static_cast<u8>(pattern);
            ++pattern;
        }
    }
    // Positions no tune reaches repeat the tune before them.
    for (size_t i = 1; i < song.orders.size(); ++i)
    {
        bool used = false;
        for (const STune& t : tunes)
            used = used || i == t.start || i == t.start + 1u;
        // Each unused position copies the one before it. For example, positions 2 to 20 all hold
        // pattern 1, the second half of the first tune.
        if (!used)
            song.orders[i] = song.orders[i - 1];
    }
    return song.Write();
}
}  // namespace

// The seventeen effects come first, in kEffectNames order, followed by soundtrack.mod.
std::vector<DemoEntry> MakeDemoAudio()
{
    std::vector<DemoEntry> out;
    for (int i = 0; i < 17; ++i)
        out.emplace_back(kEffectNames[i], MakeEffect(i));
    out.emplace_back("soundtrack.mod", MakeSoundtrack());
    return out;
}
