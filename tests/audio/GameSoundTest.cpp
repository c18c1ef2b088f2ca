#include "audio/GameSound.h"
#include "audio/CSoundManager.h"
#include "engine/CEngine.h"
#include "headless/CNullAudioBackend.h"
#include "tools/writers/WavWriter.h"

#include <gtest/gtest.h>

#include <vector>

// The effects keep their numbers and files: the game loads the files and
// registers their samples in this order, and every actor names an effect by
// its number.
TEST(GameSound, EachEffectKeepsItsNumberAndFile)
{
    struct SCase
    {
        GameSound sound;
        int number;
        const char* file;
    };
    const SCase cases[] = {
        {kSoundLaser, 0, "laser.wav"},
        {kSoundExpSmall, 1, "exp_small.wav"},
        {kSoundExpBig, 2, "exp_big.wav"},
        {kSoundMissile, 3, "missile.wav"},
        {kSoundUpgrade, 4, "upgrade.wav"},
        {kSoundStar, 5, "star.wav"},
        {kSoundLaserBeam, 6, "laserbeam.wav"},
        {kSoundWave, 7, "wave.wav"},
        {kSoundLightning, 8, "lightening.wav"},
        {kSoundMove, 9, "move.wav"},
        {kSoundSelect, 10, "select.wav"},
        {kSoundHumanDeath, 11, "humandeath.wav"},
        {kSoundHumanRescued, 12, "humanrescued.wav"},
        {kSoundEnemyShot, 13, "enemyshot.wav"},
        {kSoundExpHuge, 14, "exp_huge.wav"},
        {kSoundShield, 15, "shield.wav"},
        {kSoundEnemyShot2, 16, "enemyshot2.wav"},
    };
    EXPECT_EQ(kSoundCount, 17);
    EXPECT_EQ(CSoundManager::kEffectCount, 17);
    for (const SCase& c : cases)
    {
        EXPECT_EQ(static_cast<int>(c.sound), c.number) << c.file;
        EXPECT_STREQ(kSoundFiles[c.number], c.file);
    }
}

namespace
{
// Answers the star with the slot it was given, any other effect with none,
// and notes each effect it is asked for.
struct CSampleEngine : CEngine
{
    int starSlot = -1;
    mutable std::vector<int> asked;

    i32 GetEffectSample(int effect) const override
    {
        asked.push_back(effect);
        return effect == kSoundStar ? starSlot : -1;
    }
};

int VoicesPlaying(CMixer& mixer)
{
    int n = 0;
    for (int v = 0; v < CMixer::kVoices; ++v)
        n += mixer.GetVoice(v)->sample ? 1 : 0;
    return n;
}
}  // namespace

// An effect plays the sample the engine answers for it, with the priority,
// pitch mask and volume given; without an engine or a sound manager nothing
// plays and the engine is not asked; with effects off nothing plays.
TEST(GameSound, PlayTakesTheEnginesSampleAndItsArguments)
{
    PlayGameSound(nullptr, kSoundStar, 3);
    CSampleEngine engine;
    PlayGameSound(&engine, kSoundStar, 3);
    EXPECT_TRUE(engine.asked.empty());

    CNullAudioBackend backend;
    CSoundManager sound(&engine);
    ASSERT_TRUE(sound.Init(0, 128, 100, &backend));
    engine.sound = &sound;
    const std::vector<u8> wav = WriteWav8(std::vector<u8>(100, 140), 22050);
    engine.starSlot = sound.RegisterWav(wav.data(), static_cast<u32>(wav.size()));
    ASSERT_GE(engine.starSlot, 0);
    CMixer& mixer = sound.Mixer();
    mixer.ReserveVoice(0, true);  // as the game's music or beam holds it
    const CSample* star = mixer.GetSample(engine.starSlot);

    PlayGameSound(&engine, kSoundStar, 3, 0, 40);
    EXPECT_EQ(engine.asked, std::vector<int>{kSoundStar});
    const CMixerChannel* first = mixer.GetVoice(1);
    EXPECT_EQ(first->sample, star);
    EXPECT_EQ(first->priority, 3u);
    EXPECT_EQ(first->volume, 40);
    EXPECT_EQ(first->period, 160u);  // 7093789 / (2 x 22050), no spread

    // Mask 127: the seed 0x12345678 steps to 0x12345678 x 20077 + 12345 =
    // 0xB2A19151 (32 bits), whose low 7 bits are 81; the base period 160 is
    // above the mask, so 160 - 81. The volume is the sample's own, 64.
    PlayGameSound(&engine, kSoundStar, 4, 127);
    const CMixerChannel* second = mixer.GetVoice(2);
    EXPECT_EQ(second->sample, star);
    EXPECT_EQ(second->priority, 4u);
    EXPECT_EQ(second->period, 79u);
    EXPECT_EQ(second->volume, 64);

    // An effect the engine has no sample for plays nothing.
    PlayGameSound(&engine, kSoundShield, 5);
    EXPECT_EQ(VoicesPlaying(mixer), 2);
    sound.EnableEffects(false);
    PlayGameSound(&engine, kSoundStar, 5);
    EXPECT_EQ(VoicesPlaying(mixer), 2);

    // On a voice of its own (the reserved voice 0, as a looped beam holds it).
    sound.EnableEffects(true);
    PlayGameSoundOnVoice(&engine, kSoundStar, 0);
    EXPECT_EQ(mixer.GetVoice(0)->sample, star);
    EXPECT_EQ(VoicesPlaying(mixer), 3);
    engine.sound = nullptr;
    PlayGameSoundOnVoice(&engine, kSoundStar, 3);
    PlayGameSoundOnVoice(nullptr, kSoundStar, 3);
    EXPECT_EQ(mixer.GetVoice(3)->sample, nullptr);
}
