// Fuzz target for the level model: a texture-set file and the BMP texture it
// may name ("tex.bmp"), both of any bytes, loaded and drawn on a frame.
//
// Input: six option bytes, then the BMP (its length in options 4-5, little
// endian; absent when 0), then the texture-set file. Options: the model
// selector; bit 0 the 12-bit depth; the camera x and y as signed bytes times
// 16; the BMP length.
//
// Loading must not read outside the file; drawing must leave every pixel
// outside the clip box as it was; freeing the set must give back every block.
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "graphics/CPolyRenderer.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr size_t kOptions = 6;
constexpr u16 kOutside = 0x5AA5;
constexpr int kW = 304, kH = 336;

bool InsideBox(int x, int y)
{
    return x >= CPolyRenderer::kClipLeft && x <= CPolyRenderer::kClipRight && y >= CPolyRenderer::kClipTop &&
           y <= CPolyRenderer::kClipBottom;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size < kOptions)
        return 0;
    CApplication& engine = FuzzEngine();
    const size_t bmpLength = std::min<size_t>(data[4] | (data[5] << 8), size - kOptions);
    const std::vector<u8> bmp(data + kOptions, data + kOptions + bmpLength);
    // An empty BMP is left out of the package: the texture is missing.
    if (!FuzzWritePackage("data.pak", {{"none", {0}}, {"tex.bmp", bmp}}) || !engine.package->Open(&engine))
        std::abort();
    engine.modelSelector = data[0];
    engine.bitsPerPixel = (data[1] & 1) ? 12 : 16;
    const i32 cameraX = static_cast<i8>(data[2]) * 16, cameraY = static_cast<i8>(data[3]) * 16;

    std::vector<u16> frame(static_cast<size_t>(kW) * kH, kOutside);
    const u32 heapBefore = FuzzHeapFree(engine);
    {
        CPolyRenderer renderer;
        renderer.engine = &engine;
        renderer.SetTarget(frame.data());
        const size_t fileSize = size - kOptions - bmpLength;
        u8* file = fileSize ? static_cast<u8*>(EngineAllocEx(static_cast<u32>(fileSize), false)) : nullptr;
        if (file)
            std::memcpy(file, data + kOptions + bmpLength, fileSize);
        const bool loaded = renderer.LoadTextureSet(file, static_cast<u32>(fileSize));
        if (!loaded && (renderer.HasModel() || renderer.TextureCount() != 0))
            std::abort();
        renderer.DrawModel(cameraX, cameraY);
        renderer.DrawModel(0, 0);
        renderer.FreeTextureSet();
    }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (!InsideBox(x, y) && frame[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] != kOutside)
                std::abort();
    if (FuzzHeapFree(engine) != heapBefore)
        std::abort();
    engine.bitsPerPixel = 16;
    engine.modelSelector = 0;
    return 0;
}
