// Decoding our 470 x 282 splash picture (the launcher's size) through
// DecodeJpeg into palette indices: the two-pass colour quantiser with
// Floyd-Steinberg dither, which does most of the work, and for comparison
// the grey picture of the same size (one-pass quantiser). Counters: ms a
// picture and megapixels a second of the fastest run.
#include "graphics/JpegDecoder.h"
#include "tools/writers/JpegWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
std::vector<u8> GreySplash()
{
    const std::vector<u8> rgb = SplashPixels();
    std::vector<u8> grey;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        grey.push_back(static_cast<u8>((rgb[i] * 77 + rgb[i + 1] * 150 + rgb[i + 2] * 29) >> 8));
    SJpegOptions options;
    options.quality = 85;
    return WriteJpeg(grey.data(), kSplashWidth, kSplashHeight, 1, options);
}

// Arg: 3 colour, 1 grey.
void BM_DecodeJpegSplash(benchmark::State& state)
{
    const std::vector<u8> file = state.range(0) == 3 ? MakeSplashPicture() : GreySplash();
    std::vector<u8> pixels(kSplashWidth * kSplashHeight);
    u16 palette[kJpegMaxColours];
    SJpegInfo info;
    double fastest = 1e9;
    for ([[maybe_unused]] auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = DecodeJpeg(file.data(), static_cast<u32>(file.size()), pixels.data(),
                                   static_cast<u32>(pixels.size()), palette, kJpegMaxColours, &info);
        fastest = std::min(fastest,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ok)
        {
            state.SkipWithError("the splash picture does not decode");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["ms"] = fastest * 1e3;
    state.counters["Mpixel_per_s"] = kSplashWidth * kSplashHeight / fastest / 1e6;
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.counters["colours"] = info.colourCount;
}
BENCHMARK(BM_DecodeJpegSplash)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
