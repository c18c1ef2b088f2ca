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
    for (auto _ : state)
    {
        PresentWindowed(fb.data(), 304, 336, 8, 8, 288, 320, 0, 0, 288, 320, zoom, back.data(), side, side,
                        side);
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
