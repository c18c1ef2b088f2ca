/*
 * Checks the demo's generated audio, which MakeDemoAudio returns as named byte blobs: the effects
 * are registered as WAVs with a sound manager over a null backend, and the last entry is a module
 * played through a spying backend. The second test moves to each tune's start, steps frames and
 * reads the song position each time.
 */
#include "tools/demo/DemoAudio.h"
#include "audio/CSoundManager.h"
#include "audio/GameSound.h"
#include "headless/CNullAudioBackend.h"
#include "tests/support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(DemoAudio, SeventeenEffectsInLoadOrderThenTheSoundtrack)
{
    const std::vector<DemoEntry> entries = MakeDemoAudio();
    // The effects take indices below kSoundCount and the soundtrack takes index 17.
    ASSERT_EQ(entries.size(), 18u);
    CNullAudioBackend backend;
    CSoundManager sound;
    ASSERT_TRUE(sound.Init(0, 125, 100, &backend));
    for (int i = 0; i < kSoundCount; ++i)
    {
        EXPECT_EQ(entries[i].first, kSoundFiles[i]);
        // The 44 bytes skipped below are the WAV header; the bytes after it must stray from the
        // unsigned midpoint.
        const std::vector<u8>& w = entries[i].second;
        const int slot = sound.RegisterWav(w.data(), static_cast<u32>(w.size()));
        ASSERT_GE(slot, 0) << entries[i].first;
        const CSample* s = sound.Mixer().GetSample(slot);
        EXPECT_GT(s->length, 500u);
        EXPECT_EQ(s->basePeriod, 160u);  // 22050 Hz
        // Not silent.
        EXPECT_TRUE(std::any_of(w.begin() + 44, w.end(), [](u8 b) { return b < 100 || b > 156; }));
    }
    EXPECT_EQ(entries[17].first, "soundtrack.mod");
}

// Every tune starts where the game starts it and keeps to its own two
// positions, looping back to its start.
TEST(DemoAudio, EachTuneLoopsWithinItsOwnPositions)
{
    const std::vector<DemoEntry> entries = MakeDemoAudio();
    const std::vector<u8>& mod = entries[17].second;
    CAudioSpy backend;
    CSoundManager sound;
    ASSERT_TRUE(sound.Init(0, 125, 100, &backend));
    ASSERT_TRUE(sound.StartMusic(mod.data(), static_cast<u32>(mod.size())));
    for (u8 start : kDemoTunePositions)
    {
        sound.MusicControl(1, start, -1);
        bool wrapped = false;
        u32 last = start;
        // About 40 seconds of music: more than one pass through each tune.
        for (int frame = 0; frame < 480; ++frame)
        {
            // The spy plays one mixer buffer before Update, so each step mixes one frame of music.
            backend.Advance(sound.Mixer().BufferLength());
            sound.Update();
            u32 pos[4];
            sound.GetMusicPosition(pos);
            ASSERT_TRUE(pos[0] >= start && pos[0] <= start + 2u) << "tune " << int(start) << " at " << pos[0];
            // The position dropping back means the tune looped.
            if (pos[0] < last)
                wrapped = true;
            last = pos[0];
        }
        EXPECT_TRUE(wrapped) << "tune " << int(start);
        // The last 10000 samples played must hold sound.
        EXPECT_TRUE(
            std::any_of(backend.played.end() - 10000, backend.played.end(), [](i16 v) { return v != 0; }));
    }
}
