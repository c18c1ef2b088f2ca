// Fuzz target for the transition mask: a "mask1.raw" entry of any bytes in
// the package, read by a mask-wipe transition on a small frame.
//
// Input: six option bytes, then the entry (absent when empty). Options: the
// frame's width and height (low 6 bits, plus 1); the transition (0..5 for
// types 4, 5, 6, 9, 10, 11; bit 7 the 12-bit depth, bit 6 the live-frame
// hold bit, bit 5 the keep-running hold bit); the mode (0..3); the duration
// (0..255, 0 running as 1); the frames to run (low 6 bits).
//
// The transition must run exactly when it can (a mode and a mask
// of at least one byte a pixel); each frame must show what the sub-mode makes
// of the picture at that frame's level, worked out here on its own; nothing
// past the frame may change; and no memory may be left behind.
#include "engine/CEngine.h"
#include "graphics/CScreenEffect.h"
#include "graphics/CTransition.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
constexpr size_t kOptions = 6;
constexpr u16 kOutside = 0x5AA5;
constexpr int kTypes[6] = {4, 5, 6, 9, 10, 11};
constexpr int kPhase = 7;

struct SInput
{
    int width = 0, height = 0, type = 0, subMode = 0, mode = 0, duration = 0, frames = 0, hold = 0;
    bool depth12 = false;
    std::vector<u8> mask;
};

u16 Picture(u32 i)
{
    return static_cast<u16>(i * 0x9E37u + 0x1234u);
}

// Each field of the picture, 5 or 4 bits, at its place.
struct SFields
{
    int bits;
    int shift[3];
};
constexpr SFields k565 = {5, {11, 6, 0}};
constexpr SFields k444 = {4, {8, 4, 0}};

u32 FieldOf(const SFields& f, u16 p, int c)
{
    return (p >> f.shift[c]) & ((1u << f.bits) - 1);
}

u16 Halved(const SFields& f, u16 p)
{
    u32 out = 0;
    for (int c = 0; c < 3; ++c)
        out |= (FieldOf(f, p, c) >> 1) << f.shift[c];
    return static_cast<u16>(out);
}

// Each field's top 4 bits moved toward 15 by (256 - t) / 256 of the way.
u16 Whiter(const SFields& f, u16 p, u32 t)
{
    u32 out = 0;
    for (int c = 0; c < 3; ++c)
    {
        const u32 top = FieldOf(f, p, c) >> (f.bits - 4);
        const u32 v = std::min<u32>(top + (((16 - top) * (256 - t)) >> 8), 15);
        out |= (v << (f.bits - 4)) << f.shift[c];
    }
    return static_cast<u16>(out);
}

u16 Expected(const SFields& f, int subMode, bool reached, u16 p, u32 t)
{
    switch (subMode)
    {
    case 0:
        return reached ? Halved(f, p) : p;
    case 1:
        return reached ? 0 : p;
    case 2:
        return reached ? 0 : Halved(f, p);
    case 3:
        return reached ? 0xFFFF : p;
    case 4:
        return reached ? 0xFFFF : Halved(f, p);
    default:
        return reached ? Whiter(f, p, t) : p;
    }
}

void Check(CApplication& engine, const SInput& in)
{
    const u32 pixels = static_cast<u32>(in.width * in.height);
    const u32 total = CEngine::kFrameBufferBytes / 2;
    std::fill(engine.frameBuffer, engine.frameBuffer + total, kOutside);
    engine.bufferWidth = static_cast<u32>(in.width);
    engine.bufferHeight = static_cast<u32>(in.height);
    engine.bitsPerPixel = in.depth12 ? 12 : 16;
    CTransition& transition = *engine.transition;
    const bool runs = transition.Start(in.mode, in.type, in.duration, 0, in.hold, kPhase);
    // A duration of 0 runs as 1.
    const int duration = std::max(in.duration, 1);
    const bool canRun = in.mode != 0 && in.mask.size() >= pixels;
    if (runs != canRun)
        std::abort();
    const SFields& f = in.depth12 ? k444 : k565;
    int level = in.mode == CScreenEffect::kOut ? 256 : 0;
    const int step = runs ? (in.mode == CScreenEffect::kOut ? -1 : 1) * (256 / duration) : 0;
    for (int frame = 1; frame <= in.frames; ++frame)
    {
        for (u32 i = 0; i < pixels; ++i)
            engine.frameBuffer[i] = Picture(i);
        transition.Update(kPhase);
        // After its last frame, without the keep-running bit, it draws no more.
        const bool drawn = runs && (frame <= duration || (in.hold & CScreenEffect::kHoldLast) != 0);
        level = std::clamp(level + step, 0, 256);
        const u32 t = static_cast<u32>(level) >> 3;
        for (u32 i = 0; i < pixels; ++i)
        {
            const u16 p = Picture(i);
            const u16 want = drawn ? Expected(f, in.subMode, t >= in.mask[i], p, t) : p;
            if (engine.frameBuffer[i] != want)
                std::abort();
        }
    }
    // Only the frame is drawn again each frame: a stray write stays.
    for (u32 i = pixels; i < total; ++i)
        if (engine.frameBuffer[i] != kOutside)
            std::abort();
    if (transition.IsRunning() != (runs && duration - std::min(in.frames, duration) >= 2))
        std::abort();
    transition.Stop();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size < kOptions)
        return 0;
    CApplication& engine = FuzzEngine();
    if (!engine.frameBuffer)
        engine.frameBuffer = static_cast<u16*>(CountedAlloc(CEngine::kFrameBufferBytes));
    if (!engine.frameBuffer || !engine.transition)
        std::abort();

    SInput in;
    in.width = (data[0] & 63) + 1;
    in.height = (data[1] & 63) + 1;
    in.subMode = (data[2] & 0x1F) % 6;
    in.type = kTypes[in.subMode];
    in.depth12 = (data[2] & 0x80) != 0;
    in.hold = ((data[2] & 0x40) ? CScreenEffect::kHoldLiveFrame : 0) |
              ((data[2] & 0x20) ? CScreenEffect::kHoldLast : 0);
    in.mode = data[3] & 3;
    in.duration = data[4];
    in.frames = data[5] & 63;
    in.mask.assign(data + kOptions, data + size);
    // An empty mask is left out of the package: the file is absent.
    if (!FuzzWritePackage("data.pak", {{"none", {0}}, {"mask1.raw", in.mask}}) ||
        !engine.package->Open(&engine))
        std::abort();

    const u32 heapBefore = FuzzHeapFree(engine);
    const u64 systemBefore = g_heapCounters.systemBytes;
    Check(engine, in);
    if (FuzzHeapFree(engine) != heapBefore || g_heapCounters.systemBytes != systemBefore)
        std::abort();
    return 0;
}
