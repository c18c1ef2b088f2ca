// The presenters run once a frame: the windowed stretch at each zoom and the
// full-screen doubling, into memory; and the whole presenter at each zoom and
// full screen, through the SDL display to its window (SDL's dummy video
// driver unless SDL_VIDEODRIVER says otherwise), every row of the view
// changing from frame to frame as it does while the ground scrolls.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/CFullScreenPresenter.h"
#include "host/CWindowedPresenter.h"
#include "host/PixelCopy.h"
#include "platform/SdlDisplay.h"
#include "platform/SdlSession.h"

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
    for ([[maybe_unused]] auto _ : state)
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
    for ([[maybe_unused]] auto _ : state)
    {
        ComposeFullScreen(fb.data(), 288, 320, surface.data(), 1024, 768, 1024);
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(BM_ComposeFullScreen);

// Two frames that differ in every row, shown in turn.
void ShowAlternately(benchmark::State& state, CHostPresenter& presenter)
{
    std::vector<u16> frames[2] = {FrameBuffer(), FrameBuffer()};
    for (u16& p : frames[1])
    {
        p = static_cast<u16>(p ^ 0x0841);
    }
    size_t shown = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        presenter.Present(frames[shown].data());
        shown ^= 1;
    }
}

// Arg: the zoom, or 0 for full screen.
void BM_Presenter(benchmark::State& state)
{
    CSdlSession sdl;
    if (!sdl.Started())
    {
        state.SkipWithError("no SDL video (set SDL_VIDEODRIVER=dummy)");
        return;
    }
    CSdlDisplay display;
    const u32 zoom = static_cast<u32>(state.range(0));
    const int side = 320 * static_cast<int>(zoom);
    const bool fullScreen = zoom == 0;
    const bool opened = fullScreen
                            ? display.Open("Zarnix", kScreenWidth, kScreenHeight, true) &&
                                  display.CreateSurface(kScreenWidth, kScreenHeight)
                            : display.Open("Zarnix", side, side, false) && display.CreateSurface(side, side);
    if (!opened)
    {
        state.SkipWithError("the display did not open");
        return;
    }
    state.SetLabel(display.DrawsToWindowSurface() ? "window surface" : "renderer");
    if (fullScreen)
    {
        CFullScreenPresenter presenter(display);
        ShowAlternately(state, presenter);
    }
    else
    {
        CWindowedPresenter presenter(display, zoom);
        ShowAlternately(state, presenter);
    }
    display.Close();
}
BENCHMARK(BM_Presenter)->Arg(1)->Arg(2)->Arg(3)->Arg(0);
}  // namespace
