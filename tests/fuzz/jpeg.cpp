// Fuzz target for the JPEG decoder: any bytes as a JPEG file, decoded into a
// buffer and a palette of sizes the input chooses.
//
// Input: two option bytes, then the file. Options: the pixel buffer's size in
// units of 256 bytes (0..255), and the palette's size (8 + byte % 249).
//
// A decode that succeeds must fit its buffer and palette, use only palette
// entries it set, give a grey picture grey colours, and come out the same a
// second time; the header reader must agree on the size. Whatever the
// result, nothing past the buffer or the palette may change (the sanitizers
// and the leak check watch the library's own memory).
#include "graphics/JpegDecoder.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr size_t kOptions = 2;
constexpr u8 kGuard = 0xA5;
constexpr u16 kPaletteGuard = 0xBEEF;

void Check(const u8* file, u32 length, u32 capacity, u32 paletteSize)
{
    static std::vector<u8> pixels;
    static std::vector<u8> again;
    pixels.assign(capacity + 64, kGuard);
    u16 palette[kJpegMaxColours + 8];
    for (u16& c : palette)
        c = kPaletteGuard;
    SJpegInfo info;
    const bool ok = DecodeJpeg(file, length, pixels.data(), capacity, palette, paletteSize, &info);

    for (size_t i = capacity; i < pixels.size(); ++i)
        if (pixels[i] != kGuard)
            std::abort();
    for (u32 i = paletteSize; i < kJpegMaxColours + 8; ++i)
        if (palette[i] != kPaletteGuard)
            std::abort();
    if (!ok)
    {
        if (info.colourCount != 0)
            std::abort();
        return;
    }
    const u64 area = static_cast<u64>(info.width) * info.height;
    if (area == 0 || area > capacity || info.colourCount == 0 || info.colourCount > paletteSize ||
        (info.components != 1 && info.components != 3))
        std::abort();
    for (u64 i = 0; i < area; ++i)
        if (pixels[i] >= info.colourCount)
            std::abort();
    for (u32 i = 0; i < info.colourCount; ++i)
    {
        const u16 c = palette[i];
        if (c > 0xFFF || (info.components == 1 && c != ((c & 15) * 0x111)))
            std::abort();
    }

    CJpegDecoder decoder;
    if (!decoder.ReadHeader(file, length) || decoder.Info().width != info.width ||
        decoder.Info().height != info.height)
        std::abort();
    if (paletteSize == kJpegMaxColours)
    {
        again.assign(capacity, 0);
        if (!decoder.Decode(file, length, again.data(), capacity) ||
            std::memcmp(again.data(), pixels.data(), area) != 0 ||
            decoder.Info().colourCount != info.colourCount ||
            std::memcmp(decoder.Palette(), palette, info.colourCount * sizeof(u16)) != 0)
            std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size < kOptions)
        return 0;
    const u32 capacity = static_cast<u32>(data[0]) * 256;
    const u32 paletteSize = kJpegMinColours + data[1] % (kJpegMaxColours - kJpegMinColours + 1);
    Check(data + kOptions, static_cast<u32>(size - kOptions), capacity, paletteSize);
    return 0;
}
