#include "audio/CMixer.h"
#include "headless/CNullAudioBackend.h"
#include "tests/support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
struct MixerFixture : ::testing::Test
{
    CNullAudioBackend backend;
    CMixer mixer;
    u32 rate = 0;

    void SetUp() override { ASSERT_TRUE(mixer.Init(&backend, &rate, 0)); }

    int AddSawtooth(u32 length, u32 loop = 0, u32 loopStart = 0, u32 loopEnd = 0, u32 period = 428)
    {
        std::vector<i8> frames(length);
        for (u32 i = 0; i < length; ++i)
            frames[i] = static_cast<i8>((i * 37) % 255 - 127);
        return mixer.AddSample(period, frames.data(), length, nullptr, 64, 0, loop, loopStart, loopEnd);
    }

    CMixerChannel* PlayOn(int voice, int slot)
    {
        CMixerChannel* v = mixer.GetVoice(voice);
        mixer.SetSample(v, mixer.GetSample(slot));
        mixer.StartVoice(voice);
        return v;
    }
};
}  // namespace

TEST_F(MixerFixture, OpensAt44100WithBuffersOf3675)
{
    EXPECT_EQ(rate, 44100u);
    EXPECT_EQ(mixer.BufferLength(), 3675u);  // 44100 / 12
}

// step = ((3546895 / p) << 16) / rate in two parts:
// p = 428: q = 8287, 8287 / 44100 = 0, (8287 << 16) / 44100 = 12315.
// p = 0 (as p = 1): q = 3546895 = 80 x 44100 + 18895; 80 << 16 = 5242880,
// (18895 << 16) / 44100 = 28079 -> 5270959.
// At 22050, p = 214: q = 16574; (16574 << 16) / 22050 = 49260.
// At 96000 (the render tool's rates go past 65536), p = 0: q = 3546895 =
// 36 x 96000 + 90895; 36 << 16 = 2359296, (90895 << 16) / 96000 =
// 5956894720 / 96000 = 62050 -> 2421346 (the shifted remainder is past 2^32).
// At 192000, p = 13: q = 272838 = 1 x 192000 + 80838; 65536 +
// 5297799168 / 192000 = 65536 + 27592 = 93128.
TEST(MixerSteps, TableValuesWorkedByHand)
{
    std::vector<u32> table(CMixer::kMaxPeriod + 1);
    CMixer::BuildStepTable(44100, table.data());
    EXPECT_EQ(table[428], 12315u);
    EXPECT_EQ(table[0], 5270959u);
    CMixer::BuildStepTable(22050, table.data());
    EXPECT_EQ(table[214], 49260u);
    CMixer::BuildStepTable(96000, table.data());
    EXPECT_EQ(table[0], 2421346u);
    CMixer::BuildStepTable(192000, table.data());
    EXPECT_EQ(table[13], 93128u);
}

// out[i] = clamp(frame[(i x step) >> 16] x v), v = (volume x mixVolume) >> 8,
// with a loop folding positions beyond loopEnd back by the loop's length and
// an unlooped voice going idle once past its end.
TEST_F(MixerFixture, OutputFollowsTheResamplingFormula)
{
    struct Case
    {
        u32 period;
        i8 finetune;
        u32 volume, mixVolume;
        u32 length, loop, loopStart, loopEnd;
    };
    const Case cases[] = {
        {428, 0, 64, 256, 5000, 0, 0, 0},      // slower than one frame a sample
        {100, 0, 64, 1024, 3000, 0, 0, 0},     // ends inside the buffer
        {20, 0, 32, 512, 900, 1, 100, 900},    // loop, fast step
        {856, 3, 64, 1020, 2000, 1, 0, 2000},  // whole-sample loop, finetune
        {1800, -8, 10, 1024, 50, 1, 49, 50},   // one-frame loop
        {113, 7, 64, 1024, 70000, 0, 0, 0},    // longer than 65535 frames: capped
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.period);
        std::vector<i8> frames(c.length);
        for (u32 i = 0; i < c.length; ++i)
            frames[i] = static_cast<i8>((i * 53 + 11) % 256 - 128);
        const int slot = mixer.AddSample(c.period, frames.data(), c.length, nullptr, 64, c.finetune, c.loop,
                                         c.loopStart, c.loopEnd);
        ASSERT_GE(slot, 0);
        CMixerChannel* v = PlayOn(1, slot);
        CMixer::SetVolume(v, c.volume);
        mixer.ClearMix();
        mixer.MixVoice(v, 0, mixer.BufferLength(), c.mixVolume);

        const u32 p = std::min<u32>((c.period * CMixer::FinetuneFactor(c.finetune)) >> 14, 1800);
        const u64 step = mixer.StepTable()[p];
        const u32 length = std::min<u32>(c.length, 65535);
        const i32 gain = static_cast<i32>((c.volume * c.mixVolume) >> 8);
        bool stopped = false;
        for (u32 i = 0; i < mixer.BufferLength(); ++i)
        {
            u64 pos = i * step;
            i32 expected = 0;
            if (c.loop)
            {
                const u64 e = u64(c.loopEnd) << 16, span = u64(c.loopEnd - c.loopStart) << 16;
                if (pos > e)
                    pos = e - span + ((pos - e - 1) % span) + 1;
            }
            if (!c.loop && pos > (u64(length) << 16))
                stopped = true;
            if (!stopped)
            {
                const u32 idx = static_cast<u32>(pos >> 16);
                const i32 frame = idx < length ? frames[idx] : (c.loop ? frames[c.loopStart] : 0);
                expected = std::clamp(frame * gain, -32768, 32767);
            }
            ASSERT_EQ(mixer.MixBuffer()[i], expected) << "sample " << i;
        }
        EXPECT_EQ(v->sample == nullptr, stopped);
        mixer.FreeSample(slot);
    }
}

TEST_F(MixerFixture, TwoFullScaleVoicesClipInsteadOfWrapping)
{
    std::vector<i8> loud(4000, 127), quiet(4000, -128);
    const int a = mixer.AddSample(428, loud.data(), 4000, nullptr, 64, 0, 0, 0, 0);
    const int b = mixer.AddSample(428, quiet.data(), 4000, nullptr, 64, 0, 0, 0, 0);
    mixer.ClearMix();
    // 127 x 255 = 32385 each: the sum clips at 32767 after the second voice.
    mixer.MixVoice(PlayOn(1, a), 0, 10, 1020);
    mixer.MixVoice(PlayOn(2, a), 0, 10, 1020);
    EXPECT_EQ(mixer.MixBuffer()[0], 32767);
    mixer.ClearMix();
    mixer.MixVoice(PlayOn(1, b), 0, 10, 1024);
    mixer.MixVoice(PlayOn(2, b), 0, 10, 1024);
    EXPECT_EQ(mixer.MixBuffer()[0], -32768);
}

TEST_F(MixerFixture, PickVoicePrefersTheFirstIdleThenTheLastLowerPriority)
{
    const int s = AddSawtooth(60000);
    for (int i = 0; i < 12; ++i)
        PlayOn(i, s)->priority = 5;
    mixer.GetVoice(3)->sample = nullptr;
    mixer.GetVoice(7)->sample = nullptr;
    EXPECT_EQ(mixer.PickVoice(1), 3);

    PlayOn(3, s)->priority = 5;
    PlayOn(7, s)->priority = 5;
    mixer.GetVoice(2)->priority = 1;
    mixer.GetVoice(9)->priority = 1;
    EXPECT_EQ(mixer.PickVoice(2), 9);
    // Equal priority is never taken.
    EXPECT_EQ(mixer.PickVoice(1), -1);
    // Voice 0 is a valid answer: only -1 is a failure.
    mixer.GetVoice(0)->sample = nullptr;
    EXPECT_EQ(mixer.PickVoice(1), 0);
    // Reserved voices are never picked, idle or not.
    mixer.ReserveVoice(0, true);
    EXPECT_EQ(mixer.PickVoice(1), -1);
    EXPECT_EQ(mixer.PickVoice(9), 11);
    EXPECT_EQ(mixer.VoiceState(0, 9), 0);
}

TEST_F(MixerFixture, UnreservingResetsTheVoiceAndIdsOutOfRangeAreIgnored)
{
    const int s = AddSawtooth(100);
    CMixerChannel* v = PlayOn(4, s);
    mixer.ReserveVoice(4, true);
    v->vibOn = 1;
    mixer.ReserveVoice(4, false);
    EXPECT_EQ(v->sample, nullptr);
    EXPECT_EQ(v->reserved, 0);
    EXPECT_EQ(v->vibOn, 0);
    mixer.ReserveVoice(-1, true);
    mixer.ReserveVoice(12, true);
    mixer.StartVoice(99);
    EXPECT_EQ(mixer.GetVoice(12), nullptr);
    EXPECT_EQ(mixer.GetVoice(-1), nullptr);
    mixer.FreeSample(-3);
    mixer.FreeSample(500);
    // The step table belongs to the mixer: the reset voice still plays.
    PlayOn(4, s);
    mixer.ClearMix();
    mixer.MixVoice(v, 0, 100, 1024);
    EXPECT_EQ(v->step, 12315u);
}

TEST_F(MixerFixture, NonLoopedVoiceStopsAfterItsLastFrame)
{
    const int s = AddSawtooth(10, 0, 0, 0, 0);  // period 0: 80.4 frames a sample
    CMixerChannel* v = PlayOn(0, s);
    mixer.ClearMix();
    mixer.MixVoice(v, 0, 5, 1024);
    EXPECT_EQ(v->sample, nullptr);
    EXPECT_EQ(mixer.PickVoice(1), 0);
}

TEST_F(MixerFixture, LoopEndingAtOrBeforeItsStartIsNoLoop)
{
    EXPECT_EQ(mixer.GetSample(AddSawtooth(100, 1, 50, 50))->loop, 0u);
    EXPECT_EQ(mixer.GetSample(AddSawtooth(100, 1, 60, 20))->loop, 0u);
    // A loop end past the data is clamped to it.
    CSample* s = mixer.GetSample(AddSawtooth(100, 1, 10, 5000));
    EXPECT_EQ(s->loop, 1u);
    EXPECT_EQ(s->loopEnd, 100u);
    // A voice given an empty loop by hand does not hang.
    CMixerChannel* v = PlayOn(2, AddSawtooth(100));
    CMixer::SetLoop(v, 1, 40, 40);
    mixer.ClearMix();
    mixer.MixVoice(v, 0, mixer.BufferLength(), 1024);
    EXPECT_EQ(v->sample, nullptr);
}

TEST_F(MixerFixture, SlotsRunOutAtOneHundredTwentyEight)
{
    i8 frame = 0;
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(mixer.AddSample(428, &frame, 1, nullptr, 64, 0, 0, 0, 0), i);
    EXPECT_EQ(mixer.AddSample(428, &frame, 1, nullptr, 64, 0, 0, 0, 0), -1);
    mixer.FreeSample(17);
    EXPECT_EQ(mixer.AddSample(428, &frame, 1, nullptr, 64, 0, 0, 0, 0), 17);
}

TEST(MixerNoDevice, InitFailsWithoutAnOutput)
{
    CAudioSpy backend;
    backend.deviceCount = 0;
    CMixer mixer;
    u32 rate = 0;
    EXPECT_FALSE(mixer.Init(&backend, &rate, 0));
    EXPECT_EQ(mixer.GetVoice(0), nullptr);
    EXPECT_FALSE(mixer.Init(nullptr, &rate, 0));
}

// 44100 is tried on every device first; device 0 lists only 22.05 kHz mono
// 16-bit, so the rate settles there and the steps follow it.
TEST(MixerNoDevice, SettlesOn22050WhenThatIsAllTheDeviceTakes)
{
    CAudioSpy backend;
    backend.deviceCount = 2;
    backend.acceptedRates = {22050};
    backend.capabilities = CAudioBackend::kMono16At22050;
    CMixer mixer;
    u32 rate = 0;
    ASSERT_TRUE(mixer.Init(&backend, &rate, 0));
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(mixer.BufferLength(), 1837u);
    EXPECT_EQ(mixer.StepTable()[214], 49260u);
}
