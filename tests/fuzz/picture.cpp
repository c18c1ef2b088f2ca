// Fuzz target for the engine's full-screen pictures: ShowPicture, LoadPicture
// and LoadPalette on a "loading.pic" entry of any bytes in the package.
//
// Input: four option bytes, then the entry (absent when empty). Options: the
// x and y of ShowPicture (signed, times 3, so pictures hang off every edge),
// the width and height asked of LoadPicture (from -2), and bit 7 of the last
// byte for the 12-bit colour mode.
//
// Every result is checked against the picture as the input lays it out: a
// picture drawn only when its pixels are all there, index 0 transparent, the
// rest of the frame buffer untouched, the palette converted in 12-bit mode,
// and the engine heap left as it was.
#include "engine/ByteStream.h"
#include "engine/CPresenter.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int kWidth = 304;
constexpr int kHeight = 336;
constexpr u16 kUntouched = 0xA5A5;
constexpr size_t kOptions = 4;
constexpr u32 kPixelsAt = 516;

struct CCountingPresenter : CPresenter
{
    int calls = 0;
    void PresentNow(const u16* frameBuffer) override
    {
        (void)frameBuffer;
        ++calls;
    }
};

// The picture as the input lays it out, read here without the engine.
struct SExpected
{
    const u8* bytes = nullptr;
    size_t size = 0;
    bool present = false;
    bool whole = false;  // header there and every pixel inside the entry
    u32 width = 0, height = 0;
    bool depth12 = false;

    u16 Colour(u8 index) const
    {
        u16 c = LoadU16(bytes + 2 * index);
        if (depth12)
            Convert565To444(&c, 1);
        return c;
    }
    // The colour drawn at picture pixel (i, j), or `background` where
    // nothing is drawn (outside, or index 0).
    u16 At(int i, int j, u16 background) const
    {
        if (!whole || i < 0 || j < 0 || i >= static_cast<int>(width) || j >= static_cast<int>(height))
            return background;
        const u8 index = bytes[kPixelsAt + static_cast<u32>(j) * width + static_cast<u32>(i)];
        return index == 0 ? background : Colour(index);
    }
};

// True when pixels [from, to) of a frame-buffer row still hold the fill.
bool Untouched(const u16* row, int from, int to)
{
    static const std::vector<u16> fill(kWidth, kUntouched);
    from = std::clamp(from, 0, kWidth);
    to = std::clamp(to, from, kWidth);
    return std::memcmp(row + from, fill.data(), static_cast<size_t>(to - from) * 2) == 0;
}

void CheckShow(CApplication& engine, CCountingPresenter& presenter, const SExpected& pic, int x, int y)
{
    std::fill(engine.frameBuffer, engine.frameBuffer + kWidth * kHeight, kUntouched);
    presenter.calls = 0;
    engine.ShowPicture("loading.pic", x, y);
    if (presenter.calls != (pic.whole ? 1 : 0))
        std::abort();
    // Outside the picture's rectangle nothing changes; inside, pixel by pixel.
    const int right = pic.whole ? x + static_cast<int>(pic.width) : x;
    for (int ty = 0; ty < kHeight; ++ty)
    {
        const u16* row = engine.frameBuffer + ty * kWidth;
        if (!pic.whole || ty < y || ty >= y + static_cast<int>(pic.height))
        {
            if (!Untouched(row, 0, kWidth))
                std::abort();
            continue;
        }
        if (!Untouched(row, 0, x) || !Untouched(row, right, kWidth))
            std::abort();
        for (int tx = std::max(x, 0); tx < std::min(right, kWidth); ++tx)
            if (row[tx] != pic.At(tx - x, ty - y, kUntouched))
                std::abort();
    }
}

void CheckLoad(CApplication& engine, const SExpected& pic, int width, int height)
{
    u16* pixels = engine.LoadPicture("loading.pic", width, height);
    if ((pixels != nullptr) != (pic.whole && width > 0 && height > 0))
        std::abort();
    if (pixels)
    {
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                if (pixels[j * width + i] != pic.At(i, j, 0))
                    std::abort();
        EngineFree(pixels);
    }
    if (engine.LoadPicture("absent.pic", 4, 4) != nullptr)
        std::abort();
}

void CheckPalette(CApplication& engine, const SExpected& pic)
{
    u8* palette = engine.LoadPalette("loading.pic");
    if ((palette != nullptr) != pic.present)
        std::abort();
    if (!palette)
        return;
    // The first 256 colours are converted in 12-bit mode when all are there.
    const size_t converted = pic.depth12 && pic.size >= 512 ? 512 : 0;
    for (size_t i = 0; i < converted; i += 2)
        if (LoadU16(palette + i) != pic.Colour(static_cast<u8>(i / 2)))
            std::abort();
    if (std::memcmp(palette + converted, pic.bytes + converted, pic.size - converted) != 0)
        std::abort();
    EngineFree(palette);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size < kOptions)
        return 0;
    CApplication& engine = FuzzEngine();
    static CCountingPresenter presenter;
    if (!engine.frameBuffer)
    {
        engine.frameBuffer = static_cast<u16*>(CountedAlloc(CApplication::kFrameBufferBytes));
        engine.presenter = &presenter;
    }

    SExpected pic;
    pic.bytes = data + kOptions;
    pic.size = size - kOptions;
    pic.present = pic.size > 0;
    pic.depth12 = (data[3] & 0x80) != 0;
    if (pic.size >= kPixelsAt)
    {
        pic.width = pic.bytes[512];
        pic.height = pic.bytes[514];
        pic.whole = static_cast<size_t>(pic.width) * pic.height <= pic.size - kPixelsAt;
    }
    if (!FuzzWritePackage("data.pak", {{"loading.pic", std::vector<u8>(pic.bytes, pic.bytes + pic.size)}}) ||
        !engine.package->Open(&engine))
        std::abort();

    engine.bitsPerPixel = pic.depth12 ? 12 : 16;
    const u32 heapBefore = FuzzHeapFree(engine);
    CheckShow(engine, presenter, pic, static_cast<i8>(data[0]) * 3, static_cast<i8>(data[1]) * 3);
    CheckLoad(engine, pic, data[2] - 2, (data[3] & 0x7F) - 2);
    CheckPalette(engine, pic);
    if (FuzzHeapFree(engine) != heapBefore)
        std::abort();
    return 0;
}
