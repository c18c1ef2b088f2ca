// DIR/jpeg/: our JPEG pictures. Options: the buffer's size / 256, the
// palette's size - 8 (mod 249).
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/JpegWriter.h"

namespace
{
// A w x h picture of `components` bytes a pixel: crossing ramps with a hard
// edged square in the middle, so both smooth and sharp blocks are coded.
Bytes JpegTestPixels(u32 w, u32 h, u32 components)
{
    Bytes pixels;
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x)
        {
            // The square is the middle half in each direction: for w = 24, x * 4 must lie in
            // 24..71, so x runs 6..17.
            const bool inside = x * 4 >= w && x * 4 < w * 3 && y * 4 >= h && y * 4 < h * 3;
            // Inside the square, component c is 230, 140 and 50 for c = 0, 1, 2. For a fourth
            // component the u32 arithmetic wraps, and the cast gives 216. Outside it, x = 12 of 24
            // gives 127 / 3 = 42 for c = 0, plus the y ramp.
            for (u32 c = 0; c < components; ++c)
                pixels.push_back(inside ? static_cast<u8>(230 - 90 * c)
                                        : static_cast<u8>((x * 255 / w) * (c + 1) / 3 + y * 40 / h));
        }
    return pixels;
}

Bytes JpegSeed(CSeedFolder& out, u32 w, u32 h, u32 components, const SJpegOptions& options)
{
    const Bytes file =
        WriteJpeg(JpegTestPixels(w, h, components).data(), w, h, static_cast<int>(components), options);
    // The empty file is still returned, and the caller puts it.
    if (file.empty())
        out.Fail("the JPEG writer refused a " + std::to_string(w) + "x" + std::to_string(h) + " picture");
    return file;
}
}  // namespace

void JpegSeeds(CSeedFolder& out)
{
    SJpegOptions plain;
    // {2, 248} asks for a 512-byte buffer and 248 + 8 = 256 colours. {1, 0} gives 256 bytes and 8
    // colours.
    out.Put("colour", Cat({2, 248}, JpegSeed(out, 24, 16, 3, plain)));
    out.Put("grey-8-colours", Cat({1, 0}, JpegSeed(out, 16, 8, 1, plain)));
    SJpegOptions progressive;
    progressive.progressive = true;
    out.Put("progressive", Cat({4, 92}, JpegSeed(out, 40, 24, 3, progressive)));
    SJpegOptions arithmetic;
    arithmetic.arithmetic = true;
    out.Put("arithmetic-odd-size", Cat({1, 248}, JpegSeed(out, 17, 9, 3, arithmetic)));
    SJpegOptions restarts;
    restarts.restartRows = 1;
    restarts.fullChroma = true;
    restarts.quality = 100;
    out.Put("restarts-full-chroma", Cat({4, 30}, JpegSeed(out, 32, 32, 3, restarts)));
    // A copy of the progressive options, so this one stays progressive, at quality 40.
    SJpegOptions greyProgressive = progressive;
    greyProgressive.quality = 40;
    out.Put("grey-progressive", Cat({2, 248}, JpegSeed(out, 20, 20, 1, greyProgressive)));
    out.Put("cmyk", Cat({1, 248}, JpegSeed(out, 8, 8, 4, plain)));
    SJpegOptions manyScans;
    manyScans.scanPerCoefficient = true;
    out.Put("grey-128-scans", Cat({1, 248}, JpegSeed(out, 16, 16, 1, manyScans)));
    out.Put("colour-380-scans", Cat({1, 248}, JpegSeed(out, 16, 16, 3, manyScans)));
    Bytes cut = JpegSeed(out, 24, 16, 3, plain);
    // Keeps three quarters of the bytes, so the stream ends partway through.
    cut.resize(cut.size() * 3 / 4);
    out.Put("truncated", Cat({2, 248}, cut));
    // The same picture as "colour", given a 256-byte buffer instead of 512.
    out.Put("buffer-short", Cat({1, 248}, JpegSeed(out, 24, 16, 3, plain)));
    // 255 asks for a buffer of 255 * 256 = 65280 bytes.
    out.Put("splash-too-big", Cat({255, 248}, MakeSplashPicture()));
}
