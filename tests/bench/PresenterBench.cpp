// The presenters run once a frame: the windowed stretch at each zoom and the
// full-screen doubling, into memory.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/Presenters.h"

namespace
{
std::vector<u16> FrameBuffer()
{
    std::vector<u16> fb(304 * 336);
    for (size_t i = 0; i < fb.size(); ++i)
    {
        fb[i] = static_cast<u16>(i * 2654435761u >> 16);
    }
    return fb;
}

void BM_PresentWindowed(benchmark::State& state)
{
    const u32 zoom = static_cast<u32>(state.range(0));
    const int side = 320 * static_cast<int>(zoom);
    const std::vector<u16> fb = FrameBuffer();
    std::vector<u16> back(static_cast<size_t>(side) * static_cast<size_t>(side));
    SWindowedCopy copy;
    copy.pixels = fb.data();
    copy.dibWidth = 304;
    copy.dibHeight = 336;
    copy.source = {8, 8, 288, 320};
    copy.dest = {0, 0, 288, 320};
    copy.zoom = zoom;
    copy.target = back.data();
    copy.targetWidth = side;
    copy.targetHeight = side;
    copy.targetPitch = side;
    for (auto _ : state)
    {
        PresentWindowed(copy);
        benchmark::DoNotOptimize(back.data());
    }
}
BENCHMARK(BM_PresentWindowed)->Arg(1)->Arg(2)->Arg(3);

void BM_ComposeFullScreen(benchmark::State& state)
{
    const std::vector<u16> fb = FrameBuffer();
    std::vector<u16> surface(1024 * 768);
    for (auto _ : state)
    {
        ComposeFullScreen(fb.data(), 288, 320, surface.data(), 1024, 768, 1024);
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(BM_ComposeFullScreen);
}  // namespace
