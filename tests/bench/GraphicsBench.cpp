// The per-frame drawing: sprite rows in each blend mode, a rotated sprite,
// and a full-screen pass of two tile layers (one with compressed rows).
#include "graphics/Blit.h"
#include "graphics/CImage.h"
#include "graphics/CLayer.h"
#include "graphics/CLayerList.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/CTileMap.h"
#include "tools/writers/GraphicsWriters.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// A 64 by 64 image of 8-bit palette indices with a 256-entry palette; image points into this
// object's own vectors, wired up in the constructor.
struct Picture
{
    std::vector<u8> pixels = std::vector<u8>(64 * 64);
    std::vector<u16> palette = std::vector<u16>(256);
    CImage image{nullptr};
    Picture()
    {
        // Pixels at multiples of five get 0 (7 and 5 share no factor); the others get the index's
        // low byte, so 11 stays 11 and 257 becomes 1.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<u8>((i * 7) % 5 == 0 ? 0 : i);
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = static_cast<u16>(i * 0x0841);
        image.pixels = pixels.data();
        image.SetPalettePtr(palette.data());
        image.width = 64;
        image.height = 64;
    }
};

void BM_SpriteStraight(benchmark::State& state)
{
    std::vector<u16> frame(304 * 336, 0x4208);
    Picture pic;
    pic.image.blend = static_cast<u8>(state.range(0));
    const SDrawTarget target{frame.data(), 16, nullptr};
    for ([[maybe_unused]] auto _ : state)
    {
        pic.image.DrawTo(target, 150, 160, 0, 256, 0);
        benchmark::ClobberMemory();
    }
    // Each draw counts as its 4096 pixels, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_SpriteStraight)->DenseRange(0, 5);

void BM_SpriteRotated(benchmark::State& state)
{
    std::vector<u16> frame(304 * 336, 0x4208);
    Picture pic;
    CPolyRenderer renderer;
    renderer.SetTarget(frame.data());
    const SDrawTarget target{frame.data(), 16, &renderer};
    int angle = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        // The & 255 keeps the angle argument cycling through 0 to 255 as the counter grows.
        pic.image.DrawTo(target, 150, 160, angle++ & 255, 384, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpriteRotated);

void BM_TwoLayerPass(benchmark::State& state)
{
    std::vector<u16> frame(304 * 336, 0);
    TilePixels a{}, b{};
    a.fill(1);
    // Tile b gets 2 at indices 0, 3, ... 63, which is 22 pixels, and 0 elsewhere.
    for (size_t i = 0; i < 64; i += 3)
        b[i] = 2;
    const STileSetFiles files = TileSetFiles({a, a, b}, {0, 0, 0x80}, {{0, 0xF800, 0x07E0}});
    std::vector<u16> pals(16);
    pals[1] = 0xF800;
    pals[2] = 0x07E0;
    STileSet set;
    set.tiles = files.brk.data() + 4;
    set.tileCount = 3;
    set.attributes = files.brkPals.data();
    set.palettes = pals.data();
    set.paletteCount = 1;
    std::vector<i16> backTiles(40 * 60, 1), frontTiles(40 * 60);
    for (size_t i = 0; i < frontTiles.size(); ++i)
        frontTiles[i] = static_cast<i16>(i % 3 == 0 ? 2 : 0);
    std::vector<u8> backBytes(backTiles.size() * 2);
    // Each back index becomes a byte pair with only the first byte set, which holds the value
    // since every index here is 1.
    for (size_t i = 0; i < backTiles.size(); ++i)
        backBytes[2 * i] = static_cast<u8>(backTiles[i]);
    // The front map's rows come from CompressTileRows, matching the true passed to its CTileMap.
    const std::vector<u8> frontBytes = CompressTileRows(frontTiles, 40, 60);
    CTileMap back(nullptr, 40, 60, false), front(nullptr, 40, 60, true);
    CByteCursor bc(backBytes.data(), backBytes.size()), fc(frontBytes.data(), frontBytes.size());
    back.SetRows(nullptr, bc);
    front.SetRows(nullptr, fc);
    CLayer backLayer(nullptr, &back), frontLayer(nullptr, &front);
    backLayer.SetPosition(0, 0, -256);
    frontLayer.SetDepth(1);
    CLayerList list(nullptr);
    list.SetTileSetA(set);
    list.AppendPtr(&backLayer);
    list.AppendPtr(&frontLayer);
    SLayerDrawContext context;
    context.target = SDrawTarget{frame.data(), 16, nullptr};
    int y = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        // y & 63 runs 0 to 63, so the second argument steps from 100 down to 37 and then jumps
        // back to 100.
        list.Draw(0, 100 - (y++ & 63), context);  // scrolling: the row cache turns over
        benchmark::ClobberMemory();
    }
    // The layers live on this stack frame and were added by pointer, so the list lets go of them
    // before returning.
    list.RemoveAll();
}
BENCHMARK(BM_TwoLayerPass);

}  // namespace
