#include "audio/CSoundManager.h"
#include "engine/CEngine.h"
#include "headless/CNullAudioBackend.h"
#include "platform/CSdlAudioBackend.h"
#include "tests/support/Fakes.h"
#include "tools/writers/WavWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A WAV image as the package reader hands it over: the samples made signed.
std::vector<u8> SignedWav(u32 frames, u32 rate, i8 value = 10)
{
    std::vector<u8> w = WriteWav8(std::vector<u8>(frames, 0), rate);
    for (u32 i = 0; i < frames; ++i)
        w[44 + i] = static_cast<u8>(value);
    return w;
}

struct SoundFixture : ::testing::Test
{
    CAudioSpy backend;
    CSoundManager sound;

    void SetUp() override { ASSERT_TRUE(sound.Init(0, 128, 100, &backend)); }

    int Register(const std::vector<u8>& w) { return sound.RegisterWav(w.data(), static_cast<u32>(w.size())); }

    // Starts the output the way the game does (voice 0 reserved, as the
    // music or the beam takes it first; music from position 0, here without
    // a song), then plays the two silent buffers.
    void StartOutput()
    {
        sound.Mixer().ReserveVoice(0, true);
        sound.MusicControl(1, 0, -1);
        backend.Advance(sound.Mixer().BufferLength());
    }
};

struct CueEngine : CEngine
{
    std::vector<int> cues;
    void OnMusicControl(int cue) override { cues.push_back(cue); }
};
}  // namespace

// Base period 7093789 / (2 x rate): 22050 -> 160, 11025 -> 321.
TEST_F(SoundFixture, RegisterWavTakesTheCanonicalHeader)
{
    const int a = Register(SignedWav(100, 22050));
    const int b = Register(SignedWav(100, 11025));
    ASSERT_GE(a, 0);
    EXPECT_EQ(sound.Mixer().GetSample(a)->basePeriod, 160u);
    EXPECT_EQ(sound.Mixer().GetSample(b)->basePeriod, 321u);
    EXPECT_EQ(sound.Mixer().GetSample(a)->volume, 64);
    EXPECT_EQ(sound.Mixer().GetSample(a)->length, 100u);
    EXPECT_EQ(sound.Mixer().GetSample(a)->loop, 0u);

    // A count beyond the data is clamped to the data.
    std::vector<u8> w = SignedWav(100, 22050);
    w[40] = 0xFF;
    w[41] = 0xFF;
    EXPECT_EQ(sound.Mixer().GetSample(Register(w))->length, 100u);
}

TEST_F(SoundFixture, RegisterWavRefusesAnythingElse)
{
    struct Damage
    {
        size_t at;
        u8 value;
    };
    const Damage cases[] = {{0, 'X'}, {8, 'X'}, {12, 'X'}, {16, 18}, {20, 3},
                            {22, 2},  {34, 16}, {36, 'X'}, {24, 0}};
    for (const Damage& d : cases)
    {
        std::vector<u8> w = SignedWav(50, 22050);
        if (d.at == 24)
            std::memset(&w[24], 0, 4);  // rate 0
        else
            w[d.at] = d.value;
        EXPECT_EQ(Register(w), -1) << "byte " << d.at;
    }
    const std::vector<u8> w = SignedWav(50, 22050);
    EXPECT_EQ(sound.RegisterWav(w.data(), 43), -1);
    EXPECT_EQ(sound.RegisterWav(nullptr, 100), -1);
    // A header with no samples registers a silent effect.
    EXPECT_GE(sound.RegisterWav(w.data(), 44), 0);
}

// s = 0x12345678 x 20077 + 12345 = 2996932945 (mod 2^32); & 127 = 81;
// next: 1225899446 & 127 = 54. Base 160 > 127: 160 - 81 = 79.
// A rate of 27928 gives base 127 (7093789 / 55856): equal to the mask, so
// the random part is added: 127 + 54 = 181.
TEST_F(SoundFixture, PitchSpreadFollowsTheGenerator)
{
    const int s = Register(SignedWav(4000, 22050));
    StartOutput();
    sound.PlaySfx(s, 1, 0, -1);
    EXPECT_EQ(sound.Mixer().GetVoice(1)->period, 160u);
    EXPECT_EQ(sound.PitchState(), 0x12345678u);  // mask 0: the generator rests
    sound.PlaySfx(s, 1, 127, -1);
    EXPECT_EQ(sound.Mixer().GetVoice(2)->period, 79u);
    EXPECT_EQ(sound.PitchState(), 2996932945u);
    const int t = Register(SignedWav(4000, 27928));
    EXPECT_EQ(sound.Mixer().GetSample(t)->basePeriod, 127u);
    sound.PlaySfx(t, 1, 127, -1);
    EXPECT_EQ(sound.Mixer().GetVoice(3)->period, 181u);
}

TEST_F(SoundFixture, EffectsTakeVoicesByPriority)
{
    const int s = Register(SignedWav(60000, 22050));
    StartOutput();
    for (int i = 1; i < 12; ++i)
        sound.PlaySfx(s, 2, 0, i);
    EXPECT_EQ(sound.Mixer().GetVoice(11)->volume, 11);
    sound.PlaySfx(s, 2, 0, 40);  // equal priority: nothing to take
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(sound.Mixer().GetVoice(i)->volume, i);
    EXPECT_EQ(sound.Mixer().GetVoice(0)->sample, nullptr);  // reserved
    sound.PlaySfx(s, 3, 0, 40);                             // the highest voice playing lower
    EXPECT_EQ(sound.Mixer().GetVoice(11)->volume, 40);
    EXPECT_EQ(sound.Mixer().GetVoice(11)->priority, 3u);
    sound.PlaySfx(s, 3, 0, 50);
    EXPECT_EQ(sound.Mixer().GetVoice(10)->volume, 50);
}

TEST_F(SoundFixture, IdsOutsideTheirRangesAndEmptySlotsAreIgnored)
{
    const int s = Register(SignedWav(100, 22050));
    StartOutput();
    sound.PlaySfx(-1, 5, 0, -1);
    sound.PlaySfx(128, 5, 0, -1);
    sound.PlaySfx(s + 1, 5, 0, -1);  // empty slot
    sound.PlayOnVoice(s, 255);       // "no voice" bytes
    sound.PlayOnVoice(s, -1);
    sound.PlayOnVoice(s, 12);
    sound.PlayOnVoice(-1, 3);
    sound.PlaySfxAt(-5, 1, 0, 0, 0, 0, 0);
    sound.SetSampleLoop(99, true, 10, 10);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(sound.Mixer().GetVoice(i)->sample, nullptr);
    sound.PlayOnVoice(s, 3);
    EXPECT_NE(sound.Mixer().GetVoice(3)->sample, nullptr);
}

// d = (|dx| >> 11) + (|dy| >> 11); volume = (64 x (64 - 3d)) >> 6:
// d = 21 -> 1; d = 22 -> silent; d = 1 -> 61.
TEST_F(SoundFixture, PositionalEffectsFadeWithDistance)
{
    const int s = Register(SignedWav(60000, 22050));
    StartOutput();
    sound.PlaySfxAt(s, 1, 0, 0, 10 << 11, 11 << 11, 0);
    EXPECT_EQ(sound.Mixer().GetVoice(1)->volume, 1);
    sound.PlaySfxAt(s, 1, 0, 0, 11 << 11, 11 << 11, 0);
    EXPECT_EQ(sound.Mixer().GetVoice(2)->sample, nullptr);
    sound.PlaySfxAt(s, 1, -(1 << 11), 5, 0, 0, 0);
    EXPECT_EQ(sound.Mixer().GetVoice(2)->volume, 61);
}

// Effects volume 128: mix volume 1024 x 128 / 256 = 512; v = 64 x 512 >> 8
// = 128; a frame of 10 gives 1280.
TEST_F(SoundFixture, UpdateMixesEffectsIntoTheNextBuffer)
{
    const int s = Register(SignedWav(60000, 22050));
    StartOutput();
    sound.PlaySfx(s, 1, 0, -1);
    sound.Update();
    EXPECT_EQ(backend.writes.size(), 3u);
    sound.Update();  // nothing more until the next buffer has been played
    EXPECT_EQ(backend.writes.size(), 3u);
    backend.Advance(3 * sound.Mixer().BufferLength());
    const u32 n = sound.Mixer().BufferLength();
    ASSERT_EQ(backend.played.size(), 3u * n);
    EXPECT_EQ(backend.played[n - 1], 0);  // the second silent start-up buffer
    EXPECT_EQ(backend.played[2 * n], 1280);
    EXPECT_EQ(backend.writes.back(), 2);
}

TEST_F(SoundFixture, SamplesOutliveTheImagesTheyCameFrom)
{
    int s;
    {
        const std::vector<u8> w = SignedWav(60000, 22050, -7);
        s = Register(w);
    }
    StartOutput();
    sound.PlaySfx(s, 1, 0, -1);
    sound.Update();
    backend.Advance(3 * sound.Mixer().BufferLength());
    EXPECT_EQ(backend.played[2 * sound.Mixer().BufferLength()], -7 * 128);
}

TEST_F(SoundFixture, LoopSetUpOfTheGame)
{
    int ids[CSoundManager::kEffectCount];
    for (int& id : ids)
        id = Register(SignedWav(1000, 22050));
    sound.ApplyEffectSetup(ids);
    const CMixer& m = sound.Mixer();
    EXPECT_EQ(m.GetSample(ids[7])->loop, 1u);
    EXPECT_EQ(m.GetSample(ids[7])->loopEnd, 1000u);
    EXPECT_EQ(m.GetSample(ids[6])->basePeriod, 350u);
    EXPECT_EQ(m.GetSample(ids[6])->loop, 1u);
    EXPECT_EQ(m.GetSample(ids[0])->volume, 24);
    EXPECT_EQ(m.GetSample(ids[13])->volume, 24);
    EXPECT_EQ(m.GetSample(ids[5])->volume, 24);
    EXPECT_EQ(m.GetSample(ids[1])->volume, 40);
    EXPECT_EQ(m.GetSample(ids[2])->volume, 64);
    EXPECT_EQ(m.GetSample(ids[2])->loop, 0u);
}

namespace
{
std::vector<u8> SmallSong()
{
    // Hand-made: one 4-channel pattern, one looped sample; orders 0,0,0.
    std::vector<u8> m(1084 + 1024 + 200, 0);
    m[20 + 23] = 100;  // 100 words
    m[20 + 25] = 64;
    m[20 + 29] = 100;  // loop the whole sample
    m[950] = 3;
    std::memcpy(&m[1080], "M.K.", 4);
    for (int row = 0; row < 64; row += 4)
    {
        u8* c = &m[1084 + row * 16];
        c[0] = 0x01;  // period 0x1AC = 428
        c[1] = 0xAC;
        c[2] = 0x10;  // sample 1
    }
    for (int i = 0; i < 200; ++i)
        m[1084 + 1024 + i] = static_cast<u8>(i % 2 ? 50 : -50);
    return m;
}
}  // namespace

TEST_F(SoundFixture, MusicStartStopResumeAndJump)
{
    const std::vector<u8> song = SmallSong();
    ASSERT_TRUE(sound.StartMusic(song.data(), static_cast<u32>(song.size())));
    EXPECT_EQ(sound.Player().ChannelCount(), 4);
    EXPECT_EQ(sound.Mixer().PickVoice(9), 4);  // voices 0..3 belong to the music

    sound.MusicControl(1, 2, -1);
    // Music volume 100: 1024 x 100 / 256 = 400.
    EXPECT_EQ(sound.Player().Volume(), 400u);
    EXPECT_TRUE(sound.MusicPlaying());
    u32 pos[4];
    sound.GetMusicPosition(pos);
    EXPECT_EQ(pos[0], 2u);
    EXPECT_EQ(pos[1], 0u);
    EXPECT_EQ(pos[2], 5u);
    EXPECT_EQ(pos[3], 882u);
    for (int i = 0; i < 6; ++i)
    {
        backend.Advance(sound.Mixer().BufferLength());
        sound.Update();
    }
    sound.GetMusicPosition(pos);
    const u32 cell = pos[1];
    EXPECT_GT(cell, 0u);

    // Resume while playing changes nothing.
    sound.MusicControl(2, 0, -1);
    u32 again[4];
    sound.GetMusicPosition(again);
    EXPECT_EQ(again[1], cell);

    // Stop pauses the whole output: nothing more is played or submitted.
    sound.MusicControl(0, 0, -1);
    EXPECT_FALSE(sound.MusicPlaying());
    EXPECT_TRUE(backend.IsPaused());
    const size_t writes = backend.writes.size();
    backend.Advance(100000);
    sound.Update();
    EXPECT_EQ(backend.writes.size(), writes);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(sound.Mixer().GetVoice(i)->sample, nullptr);

    // Resume continues from the saved place.
    sound.MusicControl(2, 0, -1);
    EXPECT_FALSE(backend.IsPaused());
    sound.GetMusicPosition(again);
    EXPECT_EQ(again[0], pos[0]);
    EXPECT_GE(again[1], cell);

    // Play from position 1: row 0, speed and tempo reset.
    sound.MusicControl(1, 1, -1);
    sound.GetMusicPosition(again);
    EXPECT_EQ(again[0], 1u);
    EXPECT_EQ(again[1], 0u);
}

TEST_F(SoundFixture, MusicVolumeFollowsTheSetting)
{
    sound.SetMusicVolume(64);
    EXPECT_EQ(sound.GetMusicVolume(), 64);
    EXPECT_EQ(sound.Player().Volume(), 256u);
    sound.SetEffectsVolume(300);
    EXPECT_EQ(sound.GetEffectsVolume(), 255);
}

TEST(SoundManager, MissingSongIsRefusedAndEffectsStillPlay)
{
    CAudioSpy backend;
    CSoundManager sound;
    ASSERT_TRUE(sound.Init(0, 255, 100, &backend));
    EXPECT_FALSE(sound.StartMusic(nullptr, 0));
    const std::vector<u8> tiny(500, 0);
    EXPECT_FALSE(sound.StartMusic(tiny.data(), 500));
    const std::vector<u8> w = SignedWav(5000, 22050);
    const int s = sound.RegisterWav(w.data(), static_cast<u32>(w.size()));
    sound.Mixer().ReserveVoice(0, true);  // the game's beam takes voice 0 when no music does
    sound.MusicControl(1, 25, -1);
    sound.PlaySfx(s, 1, 0, -1);
    EXPECT_NE(sound.Mixer().GetVoice(1)->sample, nullptr);
    backend.Advance(sound.Mixer().BufferLength());
    sound.Update();
    backend.Advance(2 * sound.Mixer().BufferLength());
    EXPECT_NE(backend.played.back(), 0);
}

// The voice picker may answer voice 0: when it is free, or when it is the one
// voice playing at a lower priority. An effect then plays nowhere, even with
// other voices idle; voice 0 is left as it was.
TEST(SoundManager, AnEffectPickingVoiceZeroPlaysNothing)
{
    CNullAudioBackend backend;
    CSoundManager sound;
    ASSERT_TRUE(sound.Init(0, 128, 100, &backend));
    const std::vector<u8> w = SignedWav(5000, 22050);
    const int s = sound.RegisterWav(w.data(), static_cast<u32>(w.size()));
    ASSERT_GE(s, 0);
    CMixer& mixer = sound.Mixer();

    ASSERT_EQ(mixer.PickVoice(1), 0);  // every voice idle: the first is picked
    sound.PlaySfx(s, 1, 127, 30);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(mixer.GetVoice(i)->sample, nullptr) << i;
    EXPECT_EQ(sound.PitchState(), CSoundManager::kPitchSeed);  // nothing was played

    sound.PlayOnVoice(s, 0);  // voice 0 busy at priority 0, voices 1..11 at 5
    mixer.GetVoice(0)->volume = 7;
    for (int i = 1; i < 12; ++i)
        sound.PlaySfx(s, 5, 0, 20);
    ASSERT_EQ(mixer.PickVoice(3), 0);
    sound.PlaySfx(s, 3, 0, 30);
    EXPECT_EQ(mixer.GetVoice(0)->volume, 7);
    EXPECT_EQ(mixer.GetVoice(0)->priority, 0u);
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(mixer.GetVoice(i)->volume, 20) << i;
}

TEST(SoundManager, WithoutOutputEverythingIsIgnored)
{
    CAudioSpy backend;
    backend.deviceCount = 0;
    CSoundManager sound;
    EXPECT_FALSE(sound.Init(0, 125, 100, &backend));
    EXPECT_FALSE(sound.IsInitialised());
    const std::vector<u8> w = SignedWav(50, 22050);
    EXPECT_EQ(sound.RegisterWav(w.data(), static_cast<u32>(w.size())), -1);
    sound.PlaySfx(0, 1, 0, -1);
    sound.MusicControl(1, 0, 7);
    sound.Update();
    EXPECT_EQ(sound.GetEffectsVolume(), 125);
    EXPECT_EQ(sound.GetMusicVolume(), 100);
}

// The program chooses where the sound goes; a manager given none is silent
// and opens no device of its own.
TEST(SoundManager, NoBackEndMeansNoOutput)
{
    CSoundManager sound;
    EXPECT_FALSE(sound.Init(0, 125, 100, nullptr));
    EXPECT_FALSE(sound.IsInitialised());
    EXPECT_EQ(sound.GetEffectsVolume(), 125);
    EXPECT_FALSE(sound.StartMusic(nullptr, 0));
}

TEST(SoundManager, CuesReachTheEngine)
{
    CueEngine engine;
    CNullAudioBackend backend;
    CSoundManager sound(&engine);
    ASSERT_TRUE(sound.Init(0, 100, 100, &backend));
    sound.MusicControl(1, 0, -1);
    EXPECT_TRUE(engine.cues.empty());
    sound.MusicControl(0, 0, 3);
    EXPECT_EQ(engine.cues, std::vector<int>{3});
    EXPECT_FALSE(sound.MusicPlaying());
}

TEST(SoundManager, SdlOutputOnTheDummyDriver)
{
    CSdlAudioBackend backend;
    CSoundManager sound;
    if (!sound.Init(0, 100, 100, &backend))
        GTEST_SKIP() << "no SDL audio";
    EXPECT_EQ(sound.Mixer().Rate(), 44100u);
    sound.MusicControl(1, 0, -1);
    sound.Update();
    sound.Shutdown();
}
