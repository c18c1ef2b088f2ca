// Fuzz target for the graphics readers and drawing: compressed tile rows,
// tile maps and their cache, frame sets, animation scripts, layer records,
// and images drawn straight, rotated or direct at any place, angle and scale.
// Every read and write must stay inside its buffer.
#include "engine/ByteStream.h"
#include "graphics/CAnimSequencer.h"
#include "graphics/CImage.h"
#include "graphics/CLayer.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/CSprite.h"
#include "graphics/CTileMap.h"

#include <vector>

namespace
{

// The first three bytes give columns 1-64, rows 1-64 and the compression bit; the rest are the
// rows.
void FuzzTileMap(CByteCursor c)
{
    const int columns = ReadU8(c) % 64 + 1;
    const int rows = ReadU8(c) % 64 + 1;
    const bool compressed = ReadU8(c) & 1;
    CTileMap map(nullptr, columns, rows, compressed);
    map.SetRows(nullptr, c);  // rows cut short still answer safely
    // The index rows * 2 - r runs from 2 * rows + 1 down to 0, so reads also fall past the map.
    // With rows = 3 it asks for 7 down to 0, every index on pass 0 and every other one on pass 1.
    for (int pass = 0; pass < 2; ++pass)
        for (int r = -1; r <= rows * 2; r += 1 + pass)
            map.GetRow(rows * 2 - r, 2);
}

// The head is width, height, signed 16-bit x and y, angle, 16-bit scale, mode (0-3) and blend
// (0-7), followed by width × height pixel bytes.
void FuzzImage(CByteCursor c, std::vector<u16>& frame)
{
    static CPolyRenderer renderer;
    renderer.SetTarget(frame.data());
    // The palette has 256 entries, so any pixel byte indexes it.
    static const std::vector<u16> palette(256, 0x1234);
    const u8 w = ReadU8(c), h = ReadU8(c);
    const i32 x = ReadS16(c), y = ReadS16(c);
    const u8 angle = ReadU8(c);
    const u16 scale = ReadU16(c);
    const u8 mode = ReadU8(c) % 4;
    const u8 blend = ReadU8(c) % 8;
    std::vector<u8> pixels(static_cast<size_t>(w) * h);
    for (u8& p : pixels)
        p = ReadU8(c);
    CImage image(nullptr);
    image.pixels = pixels.data();
    image.SetPalettePtr(palette.data());
    image.width = w;
    image.height = h;
    image.blend = blend;
    // Mode 3 passes 12 instead of 16 to the target and draws with mode 0; modes 0-2 pass 16.
    image.DrawTo(SDrawTarget{frame.data(), static_cast<u8>(mode == 3 ? 12 : 16), &renderer}, x, y, angle,
                 scale, mode % 3);
}

void FuzzFrameSet(CByteCursor c, std::vector<u16>& frame)
{
    SFrameSet set;
    if (!ReadFrameSet(c, &set))
        return;
    CSprite sprite(nullptr);
    static const std::vector<u16> palette(256, 0x4321);
    sprite.SetPalettePtr(palette.data());
    sprite.SetFrameSet(set, 0);
    // f runs from one below the first frame to one past the last, so out-of-range frame selection
    // is exercised.
    for (int f = -1; f <= set.header.frameCount; ++f)
    {
        sprite.SelectFrame(f);
        sprite.DrawTo(SDrawTarget{frame.data(), 16, nullptr}, 150, 160, 0, 256, 0);
        // 304 is the frame buffer's row width, as allocated below.
        sprite.DrawFrameTo16(0, 0, f, frame.data(), 304);
    }
}

void FuzzScript(CByteCursor c)
{
    RandomStream* none = nullptr;
    CAnimSequencer seq(none);
    // The script has no random stream, and it is stepped 300 times over the bytes left.
    seq.Start(c.pos, c.Remaining());
    for (int i = 0; i < 300; ++i)
        seq.CurrentFrame();
    seq.HasEnd();
}

void FuzzLayer(CByteCursor c)
{
    CLayer layer(nullptr);
    const bool game = ReadU8(c) & 1;
    if (layer.Load(c, game, 255))
        for (i32 cam = -600; cam <= 600; cam += 300)
            layer.Clip(cam, -cam);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The 304 × 336 frame buffer is shared by every input and never cleared.
    static std::vector<u16> frame(304 * 336);
    if (size == 0)
        return 0;
    CByteCursor c(data + 1, size - 1);
    // The first byte picks the reader, and the cursor starts after it.
    switch (data[0] % 6)
    {
    case 0:
    {
        // data[1] sets 1-128 columns and is also the row's first byte. The output holds two bytes
        // per column.
        const int columns = size > 1 ? data[1] % 128 + 1 : 1;
        std::vector<u8> out(static_cast<size_t>(columns) * 2);
        DecodeTileRow(data + 1, size - 1, columns, out.data());
        break;
    }
    case 1:
        FuzzTileMap(c);
        break;
    case 2:
        FuzzImage(c, frame);
        break;
    case 3:
        FuzzFrameSet(c, frame);
        break;
    case 4:
        FuzzScript(c);
        break;
    default:
        FuzzLayer(c);
        break;
    }
    return 0;
}
