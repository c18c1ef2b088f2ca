#include "audio/CMixer.h"
#include "audio/CModPlayer.h"
#include "headless/CNullAudioBackend.h"
#include "tools/writers/ModWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One tick per output buffer: samples per tick = the buffer length (3675 at
// 44100 Hz), so each Update is exactly one tick.
struct PlayerFixture : ::testing::Test
{
    CNullAudioBackend backend;
    CMixer mixer;
    CModPlayer player;
    CModSong song{4};
    std::vector<u8> image;
    u32 rate = 0;

    void SetUp() override
    {
        ASSERT_TRUE(mixer.Init(&backend, &rate, 0));
        player.Init(rate);
        song.orders = {0};
        AddSample(4000, 64);
    }

    int AddSample(u32 frames, u8 volume, u32 loopStart = 0, u32 loopLength = 0, i8 finetune = 0)
    {
        SModSample s;
        s.data.resize(frames);
        for (u32 i = 0; i < frames; ++i)
            s.data[i] = static_cast<i8>(i % 2 ? 60 : -60);
        s.volume = volume;
        s.loopStart = loopStart;
        s.loopLength = loopLength;
        s.finetune = finetune;
        song.samples.push_back(s);
        return static_cast<int>(song.samples.size());
    }

    void Put(int pattern, int row, u8 sample, u16 period, u8 effect = 0, u8 param = 0, int channel = 0)
    {
        song.Cell(pattern, row, channel) = SModCell{sample, period, effect, param};
    }

    // Starts the song; returns after the first row has been decoded (the
    // fifth tick: the player counts four ticks before its first row).
    void Play(u32 speed = 5)
    {
        image = song.Write();
        ASSERT_TRUE(player.Start(image.data(), static_cast<u32>(image.size()), &mixer));
        const u32 pos[4] = {0, 0, speed, mixer.BufferLength()};
        player.SetPosition(pos);
        player.SetPlaying(true);
        for (u32 t = 0; t < (speed ? speed : 1); ++t)
            Tick();
    }

    void Tick()
    {
        mixer.ClearMix();
        player.Update();
    }

    CMixerChannel* V() { return player.ChannelVoice(0); }

    std::vector<u32> Periods(int ticks)
    {
        std::vector<u32> out;
        for (int i = 0; i < ticks; ++i)
        {
            Tick();
            out.push_back(V()->period);
        }
        return out;
    }
    std::vector<u32> Volumes(int ticks)
    {
        std::vector<u32> out;
        for (int i = 0; i < ticks; ++i)
        {
            Tick();
            out.push_back(V()->volume);
        }
        return out;
    }
};
using V32 = std::vector<u32>;
}  // namespace

TEST_F(PlayerFixture, FirstRowComesOnTheFifthTick)
{
    Put(0, 0, 1, 428);
    image = song.Write();
    ASSERT_TRUE(player.Start(image.data(), static_cast<u32>(image.size()), &mixer));
    EXPECT_EQ(player.ChannelCount(), 4);
    const u32 pos[4] = {0, 0, 0xFFFFFFFFu, mixer.BufferLength()};
    player.SetPosition(pos);
    EXPECT_EQ(player.Speed(), 5u);
    player.SetPlaying(true);
    for (int t = 0; t < 4; ++t)
    {
        Tick();
        EXPECT_EQ(V()->sample, nullptr);
    }
    Tick();
    EXPECT_NE(V()->sample, nullptr);
    EXPECT_EQ(V()->period, 428u);
    EXPECT_EQ(player.CellIndex(), 4u);
    EXPECT_EQ(V()->mixed, 1);
}

// Note 428 is table index 24; +3 -> index 27 = 360, +7 -> index 31 = 285.
TEST_F(PlayerFixture, ArpeggioCyclesPlusXPlusYBase)
{
    Put(0, 0, 1, 428, 0x0, 0x37);
    Play();
    EXPECT_EQ(V()->period, 428u);
    EXPECT_EQ(Periods(4), (V32{360, 285, 428, 360}));
    // The period table stops at 14: offsets past its end stay on it.
    song = CModSong(4);
    song.orders = {0};
    AddSample(4000, 64);
    Put(0, 0, 1, 15, 0x0, 0xFF);
    Play();
    EXPECT_EQ(Periods(3), (V32{14, 14, 15}));
}

TEST_F(PlayerFixture, SlidesMoveTheTargetEveryTick)
{
    Put(0, 0, 1, 428, 0x1, 0x03);
    Put(0, 1, 0, 0, 0x2, 0x05);
    Put(0, 2, 0, 0, 0x2, 0x00);  // 0 keeps the last amount
    Play();
    EXPECT_EQ(Periods(4), (V32{425, 422, 419, 416}));
    EXPECT_EQ(V()->targetPeriod, 416u);
    EXPECT_EQ(Periods(5), (V32{416, 421, 426, 431, 436}));
    EXPECT_EQ(Periods(5), (V32{436, 441, 446, 451, 456}));
}

TEST_F(PlayerFixture, SlidesStayWithinZeroTo1800)
{
    Put(0, 0, 1, 1790, 0x2, 0xFF);
    Play();
    EXPECT_EQ(Periods(2), (V32{1800, 1800}));
    song = CModSong(4);
    song.orders = {0};
    AddSample(4000, 64);
    Put(0, 0, 1, 0xFFF);  // a period above the table is held at 1800
    Play();
    EXPECT_EQ(V()->period, 1800u);
}

// 428 -> 214 at 32 a tick without retriggering; 300 continues to the target.
TEST_F(PlayerFixture, TonePortamentoGlidesToTheNoteAndStops)
{
    Put(0, 0, 1, 428);
    Put(0, 1, 0, 214, 0x3, 0x20);
    Put(0, 2, 0, 0, 0x3, 0x00);
    Play();
    EXPECT_EQ(Periods(4), (V32{428, 428, 428, 428}));
    Tick();  // row 1: no retrigger, the period stays
    EXPECT_EQ(V()->period, 428u);
    EXPECT_GT(V()->position, 0u);
    EXPECT_EQ(Periods(4), (V32{396, 364, 332, 300}));
    Tick();
    EXPECT_EQ(Periods(4), (V32{268, 236, 214, 214}));
}

// Without a note the direction comes from the kept target, not from the
// empty cell's period (which would always slide up in pitch).
TEST_F(PlayerFixture, TonePortamentoWithoutNoteHeadsForItsTarget)
{
    Put(0, 0, 1, 428);
    Put(0, 1, 0, 856, 0x3, 0x10);
    Put(0, 2, 0, 0, 0x3, 0x00);
    Put(0, 3, 0, 0, 0x3, 0x08);
    Play();
    Periods(4);
    Tick();
    EXPECT_EQ(Periods(4), (V32{444, 460, 476, 492}));
    Tick();
    EXPECT_EQ(Periods(4), (V32{508, 524, 540, 556}));
    Tick();
    EXPECT_EQ(Periods(4), (V32{564, 572, 580, 588}));
    // A portamento that never had a target does nothing.
    song = CModSong(4);
    song.orders = {0};
    AddSample(4000, 64);
    Put(0, 0, 1, 428, 0x3, 0x10);
    Play();
    EXPECT_EQ(V()->slideOn, 1);
    Put(0, 0, 1, 0, 0x3, 0x10);
    Play();
    EXPECT_EQ(V()->slideOn, 0);
}

// 5xy: the portamento goes on with its amount and target while the volume
// slides by x - y.
TEST_F(PlayerFixture, PortamentoWithVolumeSlide)
{
    Put(0, 0, 1, 428);
    Put(0, 1, 0, 214, 0x3, 0x20);
    Put(0, 2, 0, 0, 0x5, 0x02);
    Put(0, 3, 0, 0, 0x8, 0x55);  // 8xy does nothing: every effect stops
    Play();
    Periods(4);
    Tick();
    Periods(4);
    Tick();
    EXPECT_EQ(Periods(4), (V32{268, 236, 214, 214}));
    EXPECT_EQ(V()->volume, 64u - 4u * 2u);
    Tick();
    EXPECT_EQ(Periods(2), (V32{214, 214}));
    EXPECT_EQ(V()->volume, 56u);
}

// period = 428 + (table[pos] x 8) >> 7 at pos 0, 4, 8, 12:
// 0, 49 x 8 = 392 >> 7 = 3, 90 x 8 = 720 >> 7 = 5, 117 x 8 = 936 >> 7 = 7.
// Rows do not restore the target: the last offset holds until the next tick.
// Below zero the shift is arithmetic: table[36] = -49 -> -392 >> 7 = -4,
// table[40] = -90 -> -720 >> 7 = -6, table[44] = -117 -> -936 >> 7 = -8.
TEST_F(PlayerFixture, VibratoOffsetsThePeriodAroundTheTarget)
{
    Put(0, 0, 1, 428, 0x4, 0x48);
    Put(0, 1, 0, 0, 0x4, 0x00);
    Put(0, 2, 0, 0, 0x6, 0x02);  // vibrato on, volume down 2
    Play();
    EXPECT_EQ(Periods(4), (V32{428, 431, 433, 435}));
    Tick();
    EXPECT_EQ(V()->period, 435u);
    EXPECT_EQ(Periods(4), (V32{435, 435, 433, 431}));
    Tick();
    EXPECT_EQ(Periods(4), (V32{428, 424, 422, 420}));
    EXPECT_EQ(V()->volume, 64u - 8u);
}

// delta = (table[pos & 31] x depth) >> 6, subtracted when pos & 32:
// speed 4, depth 8 on volume 32: 0, 97 x 8 >> 6 = 12, 180 x 8 >> 6 = 22,
// 235 x 8 >> 6 = 29. Speed 15, depth 15: pos 0, 15, 30, 45 ->
// 0, 253 x 15 >> 6 = 59 (clamped at 64), 49 x 15 >> 6 = 11, pos 45 has
// bit 5: 32 - (244 x 15 >> 6 = 57) clamped at 0.
TEST_F(PlayerFixture, TremoloSwingsTheVolumeAroundItsBase)
{
    song.samples[0].volume = 32;
    Put(0, 0, 1, 428, 0x7, 0x48);
    Put(0, 1, 0, 0, 0x7, 0xFF);
    Play();
    EXPECT_EQ(Volumes(4), (V32{32, 44, 54, 61}));
    Tick();
    EXPECT_EQ(Volumes(4), (V32{32, 64, 43, 0}));
}

TEST_F(PlayerFixture, VolumeSlideAndSetVolumeClamp)
{
    Put(0, 0, 1, 428, 0xA, 0x03);
    Put(0, 1, 0, 0, 0xC, 0x20);
    Put(0, 2, 0, 0, 0xA, 0x50);
    Put(0, 3, 1, 0, 0xC, 0x7F);  // sample with set volume: the 0x7F is held at 64
    Put(0, 4, 1, 0, 0xC, 0x10);
    Play();
    EXPECT_EQ(Volumes(4), (V32{61, 58, 55, 52}));
    Tick();
    EXPECT_EQ(V()->volume, 32u);
    EXPECT_EQ(Volumes(4), (V32{32, 32, 32, 32}));
    Tick();
    EXPECT_EQ(Volumes(4), (V32{37, 42, 47, 52}));
    Tick();
    EXPECT_EQ(V()->volume, 64u);
    Periods(4);
    Tick();
    EXPECT_EQ(V()->volume, 16u);  // set volume wins over the sample's default
}

// Offset 2 -> 512 frames; one tick of 3675 samples at step 12315 follows.
TEST_F(PlayerFixture, SampleOffsetStartsInsideTheSample)
{
    Put(0, 0, 1, 428, 0x9, 0x02);
    Play();
    EXPECT_EQ(V()->position, (512u << 16) + 3675u * 12315u);
}

TEST_F(PlayerFixture, FineSlidesOnTheRowOnly)
{
    Put(0, 0, 1, 428, 0xE, 0x13);
    Put(0, 1, 0, 0, 0xE, 0x25);
    Put(0, 2, 0, 0, 0xE, 0x39);  // other E commands do nothing
    Play();
    EXPECT_EQ(V()->period, 425u);
    EXPECT_EQ(Periods(4), (V32{425, 425, 425, 425}));
    Tick();
    EXPECT_EQ(V()->period, 430u);
    Periods(4);
    Tick();
    EXPECT_EQ(V()->period, 430u);
}

TEST_F(PlayerFixture, SpeedAndTempo)
{
    Put(0, 0, 1, 428, 0xF, 0x03);
    Put(0, 1, 1, 428, 0xF, 0x7D);
    Put(0, 2, 1, 428, 0xF, 0x00);
    Play();
    EXPECT_EQ(player.Speed(), 3u);
    Tick();
    Tick();
    EXPECT_EQ(player.CellIndex(), 4u);
    Tick();                                    // row 1 and, at 882 samples a tick, more
    EXPECT_EQ(player.SamplesPerTick(), 882u);  // (2 x 44100 + 22050) / 125
    EXPECT_GE(player.CellIndex(), 8u);
    const u32 pos[4] = {0, 8, 1, mixer.BufferLength()};
    player.SetPosition(pos);
    Tick();
    // F00: every tick is a row from then on.
    EXPECT_EQ(player.Speed(), 0u);
    const u32 cell = player.CellIndex();
    Tick();
    EXPECT_EQ(player.CellIndex(), cell + 4);
    Tick();
    EXPECT_EQ(player.CellIndex(), cell + 8);
}

TEST_F(PlayerFixture, JumpsAndBreaks)
{
    song.orders = {0, 1, 2, 3};
    Put(0, 0, 1, 428, 0xB, 0x02);
    Put(2, 0, 1, 428, 0xD, 0x10);   // binary 16, not decimal 10
    Put(3, 16, 1, 428, 0xD, 0x40);  // row 64 -> row 0
    Put(0, 1, 1, 428, 0xB, 0x7F);   // past the song: wraps
    Play(1);
    EXPECT_EQ(player.OrderPosition(), 2u);
    EXPECT_EQ(player.CellIndex(), 0u);
    Tick();
    EXPECT_EQ(player.OrderPosition(), 3u);
    EXPECT_EQ(player.CellIndex(), 16u * 4);
    Tick();
    EXPECT_EQ(player.OrderPosition(), 4u);
    EXPECT_EQ(player.CellIndex(), 0u);
    Tick();  // order 4 is past the song: the row comes from order 0, row 0
    EXPECT_EQ(player.OrderPosition(), 2u);
    const u32 pos[4] = {0, 4, 0xFFFFFFFFu, 0xFFFFFFFFu};
    player.SetPosition(pos);
    Tick();
    EXPECT_EQ(player.OrderPosition(), 127u);
    Tick();
    EXPECT_EQ(player.OrderPosition(), 2u);
}

// On a pattern's last row the row's own advance has already moved to the next
// order position; a break or jump there still counts from the row's position:
// D05 on row 63 of order 0 goes to order 1 row 5 (not order 2), B02 to order 2.
TEST_F(PlayerFixture, BreakAndJumpOnTheLastRowCountFromTheirOwnPosition)
{
    struct Case
    {
        u8 effect, param;
        u32 order, cell;
    };
    for (const Case c : {Case{0xD, 0x05, 1, 5 * 4}, Case{0xB, 0x02, 2, 0}})
    {
        SCOPED_TRACE(c.effect);
        song = CModSong(4);
        song.orders = {0, 1, 2, 3};
        AddSample(4000, 64);
        Put(0, 63, 1, 428, c.effect, c.param);
        Play(1);
        const u32 pos[4] = {0, 63 * 4, 0xFFFFFFFFu, 0xFFFFFFFFu};
        player.SetPosition(pos);
        Tick();
        EXPECT_EQ(player.OrderPosition(), c.order);
        EXPECT_EQ(player.CellIndex(), c.cell);
    }
}

TEST_F(PlayerFixture, TheSongLoopsAfterItsLength)
{
    song.orders = {0, 1};
    Put(1, 63, 1, 428);
    Play(1);
    for (int r = 1; r < 128; ++r)
        Tick();
    EXPECT_EQ(player.OrderPosition(), 2u);
    Tick();
    EXPECT_EQ(player.OrderPosition(), 0u);
    EXPECT_EQ(player.CellIndex(), 4u);
}

TEST_F(PlayerFixture, SampleHeadersAreReadSafely)
{
    song.samples.clear();
    AddSample(4000, 64, 0, 0, 7);
    AddSample(4000, 99, 0, 0, -1);      // volume above 64
    AddSample(2, 64);                   // two frames: skipped
    AddSample(4000, 64, 100, 200, -8);  // looped
    AddSample(4000, 64, 3000, 2000);    // loop past the end: clamped
    image = song.Write();
    image[20 + 0 * 30 + 24] = 0xF7;  // high nibble is not part of the finetune
    ASSERT_TRUE(player.Start(image.data(), static_cast<u32>(image.size()), &mixer));
    const CSample* s1 = mixer.GetSample(player.SampleSlot(1));
    EXPECT_EQ(s1->finetune, 7);
    EXPECT_EQ(mixer.GetSample(player.SampleSlot(2))->finetune, -1);
    EXPECT_EQ(mixer.GetSample(player.SampleSlot(2))->volume, 64);
    EXPECT_EQ(player.SampleSlot(3), -1);
    const CSample* s4 = mixer.GetSample(player.SampleSlot(4));
    EXPECT_EQ(s4->finetune, -8);
    EXPECT_EQ(s4->loop, 1u);
    EXPECT_EQ(s4->loopStart, 100u);
    EXPECT_EQ(s4->loopEnd, 300u);
    EXPECT_EQ(mixer.GetSample(player.SampleSlot(5))->loopEnd, 4000u);
    // Sample data follows in header order (the skipped one takes no room).
    EXPECT_EQ(s1->data[0], -60);
    EXPECT_EQ(s1->length, 4000u);
}

TEST_F(PlayerFixture, SkippedSampleLeavesTheVoiceAlone)
{
    song.samples[0].loopLength = 4000;
    AddSample(2, 64);
    Put(0, 0, 1, 428);
    Put(0, 1, 2, 0);
    Play();
    const CSample* s = V()->sample;
    Periods(4);
    Tick();
    EXPECT_EQ(V()->sample, s);
}

TEST_F(PlayerFixture, SampleWithoutNoteSetsItsEnd)
{
    AddSample(100, 64);
    Put(0, 0, 1, 428);
    Put(0, 1, 2, 0);
    Play();
    EXPECT_EQ(V()->end, 4000u);
    Periods(4);
    Tick();
    // The shorter sample's end came with it: the voice, already past it, stops.
    EXPECT_EQ(V()->end, 100u);
    EXPECT_EQ(V()->sample, nullptr);
}

TEST_F(PlayerFixture, LongSamplesAreCappedAt65535Frames)
{
    song.samples.clear();
    AddSample(131070, 64);
    image = song.Write();
    ASSERT_TRUE(player.Start(image.data(), static_cast<u32>(image.size()), &mixer));
    EXPECT_EQ(mixer.GetSample(player.SampleSlot(1))->length, 65535u);
}

TEST_F(PlayerFixture, SixChannelsPatternsAre1536BytesApart)
{
    song = CModSong(6);
    song.orders = {0, 1};
    AddSample(4000, 64);
    Put(1, 0, 1, 214, 0, 0, 5);
    image = song.Write();
    EXPECT_EQ(image.size(), 1084u + 2 * 1536 + 4000);
    ASSERT_TRUE(player.Start(image.data(), static_cast<u32>(image.size()), &mixer));
    EXPECT_EQ(player.ChannelCount(), 6);
    const u32 pos[4] = {1, 0, 1, mixer.BufferLength()};
    player.SetPosition(pos);
    player.SetPlaying(true);
    Tick();
    EXPECT_EQ(player.ChannelVoice(5)->period, 214u);
    for (int ch = 0; ch < 6; ++ch)
    {
        EXPECT_EQ(player.ChannelVoiceIndex(ch), ch);
        EXPECT_EQ(mixer.GetVoice(ch)->reserved, 1);
    }
    player.Release();
    EXPECT_EQ(mixer.GetVoice(0)->reserved, 0);
}

TEST_F(PlayerFixture, SongLengthIsHeldWithin1To128)
{
    image = song.Write();
    image[950] = 0;
    ASSERT_TRUE(player.Start(image.data(), static_cast<u32>(image.size()), &mixer));
    EXPECT_EQ(player.SongLength(), 1u);
    image[950] = 200;
    ASSERT_TRUE(player.Start(image.data(), static_cast<u32>(image.size()), &mixer));
    EXPECT_EQ(player.SongLength(), 128u);
}

TEST_F(PlayerFixture, RefusesMissingShortAndTruncatedModules)
{
    image = song.Write();
    EXPECT_FALSE(player.Start(nullptr, 5000, &mixer));
    EXPECT_FALSE(player.Start(image.data(), 1083, &mixer));
    EXPECT_FALSE(player.Start(image.data(), 1084 + 1024 - 1, &mixer));                     // pattern cut
    EXPECT_FALSE(player.Start(image.data(), static_cast<u32>(image.size()) - 1, &mixer));  // sample cut
    EXPECT_FALSE(player.HasSong());
    EXPECT_EQ(mixer.PickVoice(1), 0);  // nothing reserved
    // Without a mixer, the same answers come from the check alone.
    EXPECT_TRUE(CModPlayer::Fits(image.data(), static_cast<u32>(image.size())));
    EXPECT_FALSE(CModPlayer::Fits(nullptr, 5000));
    EXPECT_FALSE(CModPlayer::Fits(image.data(), 1083));
    EXPECT_FALSE(CModPlayer::Fits(image.data(), 1084 + 1024 - 1));
    EXPECT_FALSE(CModPlayer::Fits(image.data(), static_cast<u32>(image.size()) - 1));
    image[952 + 127] = 9;  // an unplayed order entry still counts for the pattern count
    EXPECT_FALSE(player.Start(image.data(), static_cast<u32>(image.size()), &mixer));
    EXPECT_FALSE(CModPlayer::Fits(image.data(), static_cast<u32>(image.size())));
    // Updating without a song does nothing.
    player.SetPlaying(true);
    Tick();
}

TEST_F(PlayerFixture, SetPositionBoundsItsWords)
{
    image = song.Write();
    ASSERT_TRUE(player.Start(image.data(), static_cast<u32>(image.size()), &mixer));
    const u32 far[4] = {128, 999, 7, 0};
    player.SetPosition(far);
    u32 got[4];
    player.GetPosition(got);
    EXPECT_EQ(got[0], 0u);
    EXPECT_EQ(got[1], 0u);
    EXPECT_EQ(got[2], 7u);
    EXPECT_EQ(got[3], 1u);
    const u32 odd[4] = {3, 7, 0xFFFFFFFFu, 0xFFFFFFFFu};
    player.SetPosition(odd);
    player.GetPosition(got);
    EXPECT_EQ(got[0], 3u);
    EXPECT_EQ(got[1], 4u);  // whole rows only
    EXPECT_EQ(got[2], 7u);
    EXPECT_EQ(got[3], 1u);
}
