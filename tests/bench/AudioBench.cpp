/*
 * Measures two costs on the null back-end. The first is the mixer alone, with twelve voices
 * looping over one shared sample. The second is the module player stepping the demo song and
 * mixing its voices for one buffer. In both benchmarks each iteration clears the mix buffer first
 * and then mixes one buffer length.
 */
#include "audio/CMixer.h"
#include "audio/CModPlayer.h"
#include "headless/CNullAudioBackend.h"
#include "tools/demo/DemoAudio.h"

#include <benchmark/benchmark.h>

#include <vector>

// Twelve looped voices mixed over one 3675-sample buffer.
static void BM_MixTwelveVoices(benchmark::State& state)
{
    CNullAudioBackend backend;
    CMixer mixer;
    // Starts at 0; Init writes back the rate it settled on, and the player is initialised with
    // that rate.
    u32 rate = 0;
    if (!mixer.Init(&backend, &rate, 0))
    {
        state.SkipWithError("no output");
        return;
    }
    std::vector<i8> frames(8000);
    // Multiplying i by 31 and wrapping into a signed byte fills the sample with a busy, non-silent
    // waveform.
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<i8>(i * 31);
    const int slot = mixer.AddSample(300, frames.data(), 8000, nullptr, 64, 0, 1, 0, 8000);
    for (int v = 0; v < 12; ++v)
    {
        mixer.SetSample(mixer.GetVoice(v), mixer.GetSample(slot));
        // Each voice gets its own period, from 200 to 750 in steps of 50, so the voices step
        // through the sample at different speeds.
        CMixer::SetPeriod(mixer.GetVoice(v), 200u + 50u * static_cast<u32>(v));
        mixer.StartVoice(v);
    }
    for ([[maybe_unused]] auto _ : state)
    {
        mixer.ClearMix();
        for (int v = 0; v < 12; ++v)
            mixer.MixVoice(mixer.GetVoice(v), 0, mixer.BufferLength(), 400);
        benchmark::DoNotOptimize(mixer.MixBuffer()[100]);
    }
    // Counts each output sample once for every voice mixed into it.
    state.SetItemsProcessed(state.iterations() * 12 * mixer.BufferLength());
}
BENCHMARK(BM_MixTwelveVoices);

// One buffer of the demo soundtrack: rows, ticks and four voices.
static void BM_ModuleBuffer(benchmark::State& state)
{
    // The data half of the last entry in the demo audio list is the song.
    const std::vector<u8> song = MakeDemoAudio().back().second;
    CNullAudioBackend backend;
    CMixer mixer;
    u32 rate = 0;
    CModPlayer player;
    if (!mixer.Init(&backend, &rate, 0))
    {
        state.SkipWithError("no output");
        return;
    }
    player.Init(rate);
    player.Start(song.data(), static_cast<u32>(song.size()), &mixer);
    player.SetPlaying(true);
    for ([[maybe_unused]] auto _ : state)
    {
        mixer.ClearMix();
        player.Update();
        benchmark::DoNotOptimize(mixer.MixBuffer()[100]);
    }
}
BENCHMARK(BM_ModuleBuffer);
