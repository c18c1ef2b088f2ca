// The module player against libopenmpt on modules of our own writing:
// row onset times, note pitch and per-tick loudness.
//
// Where this player differs on purpose, the modules and the comparison are
// arranged around it (see kIntendedDifferences); everything else must agree.
#include "audio/CMixer.h"
#include "audio/CModPlayer.h"
#include "headless/CNullAudioBackend.h"
#include "tools/writers/ModWriter.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace
{
// Differences from the published player behaviour that this player makes on
// purpose, and how the comparison stays clear of them.
[[maybe_unused]] const char* const kIntendedDifferences[] = {
    "start delay: the first row comes on the fifth tick (four silent ticks) -> our times are shifted back",
    "first speed 5, not 6 -> every module sets its speed on row 0",
    "half-depth vibrato (127-step table, >> 7) -> the reference module gets half the depth",
    "row ticks keep the last vibrato period and tremolo volume -> row ticks of those rows are not compared",
    "pattern-break row read as binary -> modules break only to rows 0..9, where both readings agree",
    "effect memory: 1xx/2xx keep the last amount, 4xy/7xy keep both nibbles only together -> modules give "
    "parameters",
    "7xy with parameters restarts the tremolo; after tremolo the volume stays where it left it -> 7xy only "
    "with a note, then 700, then a set volume",
    "5xy keeps its previous target and ignores a note -> not used with a note",
    "slides bounded by 0..1800 rather than 113..856 -> modules stay inside 113..856",
    "finetune applied to the period then truncated -> pitch tolerance widened by 1 / period for finetuned "
    "notes",
    "speed F00 counts every tick as a row -> not used",
    "a tempo change (F20..FFF) already times its own row's tick -> the onset test adds old tick - new tick",
    "samples of 2 frames or less take no room in the sample data -> not used",
    "volume slides by x - y even when both nibbles are set -> one nibble only",
    "a one-shot sample that has played out is dropped, so a later note without a sample number is silent"
    " -> every note names its sample",
    "9xx without a note moves the playing position at once -> 9xx only with a note",
};

constexpr u32 kRate = 44100;
constexpr u32 kTick = 882;  // (2 x 44100 + 44100 / 2) / 125
constexpr u32 kStartDelay = 4 * kTick;

std::vector<i16> RenderOurs(const std::vector<u8>& mod, u32 samples)
{
    CNullAudioBackend backend;
    CMixer mixer;
    u32 rate = 0;
    std::vector<i16> out;
    if (!mixer.Init(&backend, &rate, 0) || rate != kRate)
        return out;
    CModPlayer player;
    player.Init(rate);
    if (!player.Start(mod.data(), static_cast<u32>(mod.size()), &mixer))
        return out;
    player.SetPlaying(true);
    while (out.size() < samples)
    {
        mixer.ClearMix();
        player.Update();
        out.insert(out.end(), mixer.MixBuffer(), mixer.MixBuffer() + mixer.BufferLength());
    }
    out.resize(samples);
    player.Release();
    return out;
}

std::vector<i16> RenderReference(const std::vector<u8>& mod, u32 samples)
{
    std::vector<i16> out(samples);
    openmpt_module* m = openmpt_module_create_from_memory2(mod.data(), mod.size(), nullptr, nullptr, nullptr,
                                                           nullptr, nullptr, nullptr, nullptr);
    if (!m)
        return {};
    // Nearest-frame resampling and no volume ramps, as this player mixes.
    openmpt_module_set_render_param(m, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 1);
    openmpt_module_set_render_param(m, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH, 0);
    openmpt_module_ctl_set_boolean(m, "render.resampler.emulate_amiga", 0);
    openmpt_module_set_repeat_count(m, -1);
    size_t done = 0;
    while (done < samples)
    {
        const size_t n = openmpt_module_read_mono(m, kRate, samples - done, out.data() + done);
        if (n == 0)
            break;
        done += n;
    }
    openmpt_module_destroy(m);
    out.resize(done);
    return out;
}

// A square wave of 8 frames a cycle, looped whole or played once.
SModSample Square(u32 frames, bool looped, u8 volume = 64, i8 finetune = 0)
{
    SModSample s;
    s.data.resize(frames);
    for (u32 i = 0; i < frames; ++i)
        s.data[i] = static_cast<i8>((i / 4) % 2 ? -100 : 100);
    s.volume = volume;
    s.finetune = finetune;
    if (looped)
    {
        s.loopStart = 0;
        s.loopLength = frames;
    }
    else
    {
        // A one-shot sample starts with a silent word, as trackers expect
        // (the published player repeats that word once the sample has
        // ended), and ends silent (the reference lets its last frame decay).
        s.data[0] = s.data[1] = 0;
        for (u32 i = frames - 4; i < frames; ++i)
            s.data[i] = 0;
    }
    return s;
}

// Sample indices where a sound starts after at least `gap` silent samples.
std::vector<u32> Onsets(const std::vector<i16>& x, u32 gap)
{
    std::vector<u32> out;
    u32 silent = gap;
    for (u32 i = 0; i < x.size(); ++i)
    {
        if (x[i] == 0)
            ++silent;
        else
        {
            if (silent >= gap)
                out.push_back(i);
            silent = 0;
        }
    }
    return out;
}

// Frequency in Hz from the rising zero crossings in [from, to); 0 without two.
double Frequency(const std::vector<i16>& x, u32 from, u32 to)
{
    long first = -1, last = -1, count = 0;
    for (u32 i = std::max<u32>(from, 1); i < to && i < x.size(); ++i)
    {
        if (x[i - 1] < 0 && x[i] > 0)
        {
            if (first < 0)
                first = i;
            last = i;
            ++count;
        }
    }
    if (count < 2 || last == first)
        return 0;
    return static_cast<double>(count - 1) * kRate / static_cast<double>(last - first);
}

double Rms(const std::vector<i16>& x, u32 from, u32 to)
{
    double sum = 0;
    u32 n = 0;
    for (u32 i = from; i < to && i < x.size(); ++i, ++n)
        sum += static_cast<double>(x[i]) * x[i];
    return n ? std::sqrt(sum / n) : 0;
}
}  // namespace

struct Compared
{
    std::vector<i16> ours, ref;
};

Compared RenderBoth(const CModSong& ourSong, const CModSong& refSong, u32 samples)
{
    Compared c;
    c.ours = RenderOurs(ourSong.Write(), samples + kStartDelay);
    c.ref = RenderReference(refSong.Write(), samples);
    // Line ours up with the reference: drop the four silent start ticks.
    if (c.ours.size() >= kStartDelay)
        c.ours.erase(c.ours.begin(), c.ours.begin() + kStartDelay);
    return c;
}

TEST(ModReference, RowOnsetsAgreeToTheSample)
{
    // Notes on every row of a short burst; speeds and tempos whose ticks are
    // whole samples at 44100 Hz (125 -> 882, 150 -> 735, 175 -> 630,
    // 90 -> 1225); a break to row 5 and a jump back.
    CModSong song(4);
    song.samples.push_back(Square(32, false));
    song.orders = {0, 1};
    const u8 speeds[][2] = {{0xF, 6},   {0xF, 3},  {0xF, 150}, {0xF, 4},
                            {0xF, 175}, {0xF, 90}, {0xF, 125}, {0xF, 5}};
    for (int row = 0; row < 24; ++row)
    {
        SModCell& c = song.Cell(0, row, 0);
        c = SModCell{1, static_cast<u16>(row % 2 ? 428 : 214), 0, 0};
        if (row % 3 == 0)
        {
            c.effect = speeds[row / 3][0];
            c.param = speeds[row / 3][1];
        }
    }
    song.Cell(0, 23, 0).effect = 0xD;
    song.Cell(0, 23, 0).param = 5;
    for (int row = 5; row < 16; ++row)
        song.Cell(1, row, 2) = SModCell{1, 320, 0, 0};
    song.Cell(1, 15, 2).effect = 0xB;
    song.Cell(1, 15, 2).param = 0;

    const Compared c = RenderBoth(song, song, 12 * kRate);
    ASSERT_FALSE(c.ref.empty());
    const std::vector<u32> ours = Onsets(c.ours, 50), ref = Onsets(c.ref, 50);
    ASSERT_GE(ref.size(), 60u);
    ASSERT_GE(ours.size(), ref.size() - 1);
    EXPECT_EQ(ours[0], ref[0]);
    // A tempo change already times the tick of its own row here; the
    // reference starts it on the next tick. Rows 6, 12, 15 and 18 of
    // pattern 0 change 125 -> 150 -> 175 -> 90 -> 125 BPM, so the row after
    // each lasts old tick - new tick samples longer in the reference:
    // 882 - 735, 735 - 630, 630 - 1225, 1225 - 882.
    const int tempoShift[24] = {0, 0, 0, 0, 0, 0, 147, 0, 0, 0, 0, 0, 105, 0, 0, -595, 0, 0, 343};
    for (size_t i = 0; i + 2 < ref.size(); ++i)
    {
        // The song plays pattern 0 rows 0..23, then pattern 1 rows 5..15: 35 onsets a loop.
        const size_t k = i % 35;
        const int shift = k < 24 ? tempoShift[k] : 0;
        const int refGap = static_cast<int>(ref[i + 1] - ref[i]),
                  ourGap = static_cast<int>(ours[i + 1] - ours[i]);
        ASSERT_EQ(refGap - ourGap, shift) << "onset " << i;
    }
}

// Each note held for four rows at speed 6; its frequency over the last three
// rows (the first row skipped, so any attack is out of the window).
void CheckNotePitch(int channels, int channel)
{
    CModSong song(channels);
    song.samples.push_back(Square(64, true));
    const i8 finetunes[] = {-8, -3, 5, 7};
    for (i8 f : finetunes)
        song.samples.push_back(Square(64, true, 64, f));
    struct Note
    {
        u8 sample;
        u16 period;
    };
    std::vector<Note> notes;
    for (u16 p : {856, 762, 678, 640, 570, 508, 453, 428, 381, 320, 285, 254, 226, 214, 190, 170, 143, 113})
        notes.push_back({1, p});
    for (u8 s = 2; s <= 5; ++s)
        for (u16 p : {856, 428, 214})
            notes.push_back({s, p});
    const int rowsPerNote = 4;
    int pattern = 0, row = 0;
    for (const Note& n : notes)
    {
        song.Cell(pattern, row, channel) = SModCell{n.sample, n.period, 0, 0};
        row += rowsPerNote;
        if (row == 64)
        {
            row = 0;
            ++pattern;
        }
    }
    song.Cell(0, 0, channel).effect = 0xF;
    song.Cell(0, 0, channel).param = 6;
    for (int p = 0; p <= pattern; ++p)
        song.orders.push_back(static_cast<u8>(p));

    const u32 rowSamples = 6 * kTick;
    const Compared c = RenderBoth(song, song, static_cast<u32>(notes.size()) * rowsPerNote * rowSamples);
    ASSERT_FALSE(c.ref.empty());
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const u32 from = static_cast<u32>(i * rowsPerNote + 1) * rowSamples;
        const u32 to = static_cast<u32>(i + 1) * rowsPerNote * rowSamples;
        const double ours = Frequency(c.ours, from, to), ref = Frequency(c.ref, from, to);
        ASSERT_GT(ref, 0.0);
        // The reference plays notes at equal-tempered pitch, while the period
        // table holds whole periods (up to half a period off); a finetuned
        // period is truncated to a whole period here (up to one more).
        const int finetuned = notes[i].period * 15576 / 16384;  // truncated, as the player does
        const double tolerance =
            0.001 + 0.5 / notes[i].period + (notes[i].sample == 1 ? 0.0 : 1.0 / finetuned);
        EXPECT_NEAR(ours / ref, 1.0, tolerance)
            << "note " << i << " period " << notes[i].period << " sample " << int(notes[i].sample);
    }
}

TEST(ModReference, NotePitchWithinATenthOfAPercent)
{
    CheckNotePitch(4, 0);
}

TEST(ModReference, NotePitchOnTheSixthChannelOfASixChannelModule)
{
    CheckNotePitch(6, 5);
}

// Pitch tick by tick under arpeggio, slides, portamento, fine slides and
// vibrato (the reference module gets half the vibrato depth).
TEST(ModReference, PerTickPitchUnderPitchEffects)
{
    struct Row
    {
        u16 period;
        u8 effect, param;
        bool vibrato;
    };
    const Row rows[] = {
        {428, 0xF, 6, false},    {0, 0x0, 0x37, false},   {0, 0x0, 0x4C, false}, {0, 0x0, 0x00, false},
        {0, 0x1, 0x04, false},   {0, 0x2, 0x06, false},   {0, 0x2, 0x03, false}, {0, 0xE, 0x13, false},
        {0, 0xE, 0x25, false},   {320, 0x3, 0x08, false}, {0, 0x3, 0x08, false}, {0, 0x3, 0x08, false},
        {570, 0x3, 0x10, false}, {0, 0x3, 0x10, false},   {0, 0x3, 0x10, false}, {428, 0x0, 0x00, false},
        {0, 0x4, 0x48, true},    {0, 0x4, 0x48, true},    {0, 0x0, 0x00, false}, {285, 0x4, 0x6C, true},
        {0, 0x4, 0x6C, true},    {0, 0x4, 0x2E, true},    {0, 0x0, 0x00, false}, {0, 0x0, 0x00, false},
    };
    CModSong ours(4), ref(4);
    ours.samples.push_back(Square(64, true));
    ref.samples.push_back(Square(64, true));
    ours.orders = ref.orders = {0};
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r)
    {
        const Row& x = rows[r];
        const u8 sample = x.period ? 1 : 0;
        ours.Cell(0, r, 0) = SModCell{sample, x.period, x.effect, x.param};
        u8 refParam = x.param;
        if (x.effect == 0x4)
            refParam = static_cast<u8>((x.param & 0xF0) | ((x.param & 0x0F) / 2));
        ref.Cell(0, r, 0) = SModCell{sample, x.period, x.effect, refParam};
    }
    const Compared c = RenderBoth(ours, ref, static_cast<u32>(std::size(rows)) * 6 * kTick);
    ASSERT_FALSE(c.ref.empty());
    for (u32 r = 0; r < std::size(rows); ++r)
    {
        for (u32 t = 0; t < 6; ++t)
        {
            if (rows[r].vibrato && t == 0)
                continue;
            const u32 from = (r * 6 + t) * kTick;
            const double o = Frequency(c.ours, from, from + kTick), f = Frequency(c.ref, from, from + kTick);
            ASSERT_GT(f, 0.0);
            EXPECT_NEAR(o / f, 1.0, 0.01) << "row " << r << " tick " << t;
        }
    }
}

// Loudness tick by tick under default volumes, set volume, volume slides and
// tremolo, after fitting one gain between the two players.
TEST(ModReference, PerTickLoudnessAfterAGainFit)
{
    struct Row
    {
        u8 sample;
        u16 period;
        u8 effect, param;
        bool tremolo;
    };
    const Row rows[] = {
        {1, 428, 0xF, 6, false},   {0, 0, 0xA, 0x03, false}, {0, 0, 0xA, 0x02, false},
        {0, 0, 0xA, 0x50, false},  {0, 0, 0xA, 0x0F, false}, {0, 0, 0xC, 0x30, false},
        {2, 0, 0x0, 0x00, false},  {0, 0, 0xA, 0x40, false}, {1, 320, 0xC, 0x20, false},
        {2, 320, 0x7, 0x48, true}, {0, 0, 0x7, 0x00, true},  {0, 0, 0xC, 0x20, false},
        {2, 428, 0x7, 0x8C, true}, {0, 0, 0xC, 0x28, false}, {2, 428, 0x0, 0x00, false},
        {0, 0, 0xA, 0x01, false},
    };
    CModSong song(4);
    song.samples.push_back(Square(64, true));
    song.samples.push_back(Square(64, true, 20));
    song.orders = {0};
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r)
        song.Cell(0, r, 0) = SModCell{rows[r].sample, rows[r].period, rows[r].effect, rows[r].param};
    const Compared c = RenderBoth(song, song, static_cast<u32>(std::size(rows)) * 6 * kTick);
    ASSERT_FALSE(c.ref.empty());
    std::vector<double> o, f;
    for (u32 r = 0; r < std::size(rows); ++r)
        for (u32 t = 0; t < 6; ++t)
        {
            if (rows[r].tremolo && t == 0)
                continue;
            // The reference ramps some volume changes across a tick: compare
            // the level each tick reaches, over its last 64 samples.
            const u32 to = (r * 6 + t + 1) * kTick;
            o.push_back(Rms(c.ours, to - 64, to));
            f.push_back(Rms(c.ref, to - 64, to));
        }
    double of = 0, ff = 0, peak = 0;
    for (size_t i = 0; i < o.size(); ++i)
    {
        of += o[i] * f[i];
        ff += f[i] * f[i];
        peak = std::max(peak, f[i]);
    }
    ASSERT_GT(ff, 0.0);
    const double gain = of / ff;
    for (size_t i = 0; i < o.size(); ++i)
        EXPECT_NEAR(o[i], gain * f[i], 0.02 * gain * peak) << "tick " << i;
}

// 9xx starts the note xx x 256 frames in: the first sample each player makes
// is the same frame of a ramp.
TEST(ModReference, SampleOffsetStartsOnTheSameFrame)
{
    CModSong song(4);
    SModSample ramp;
    ramp.data.resize(2048);
    for (u32 i = 0; i < ramp.data.size(); ++i)
        ramp.data[i] = static_cast<i8>(i < 2 || i >= 2044 ? 0 : 20 + (i % 1024) / 10);
    song.samples.push_back(ramp);
    song.orders = {0};
    song.Cell(0, 0, 0) = SModCell{0, 0, 0xF, 6};
    const u8 offsets[] = {1, 2, 3, 5, 7};
    for (int k = 0; k < 5; ++k)
        song.Cell(0, 4 + 8 * k, 0) = SModCell{1, 428, 0x9, offsets[k]};
    const Compared c = RenderBoth(song, song, 48 * 6 * kTick);
    ASSERT_FALSE(c.ref.empty());
    const std::vector<u32> ours = Onsets(c.ours, 50), ref = Onsets(c.ref, 50);
    ASSERT_EQ(ref.size(), 5u);
    ASSERT_EQ(ours.size(), 5u);
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ(ours[k], ref[k]);
        // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed sample value, not a character
        const i32 frame = ramp.data[offsets[k] * 256];
        EXPECT_EQ(c.ours[ours[k]], frame * 64);
        EXPECT_EQ(c.ref[ref[k]], frame * 64);
    }
}
