// DIR/graphicsdata/: the first byte % 6 picks the reader: 0 one compressed
// tile row, 1 a tile map (columns - 1, rows - 1, compressed flag, rows),
// 2 an image drawn (w, h, i16 x, i16 y, angle, u16 scale, mode, blend,
// pixels), 3 a frame set, 4 an animation script, 5 a layer (game flag, record).
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/GraphicsWriters.h"

#include <string>
#include <tuple>

void GraphicsDataSeeds(CSeedFolder& out)
{
    std::vector<i16> tiles;
    for (int i = 0; i < 32; ++i)
        tiles.push_back(static_cast<i16>(i < 8    ? 5
                                         : i < 16 ? i
                                         : i < 20 ? 0
                                                  : (i * 37) | (i % 3 ? 0 : 0x8000)));
    const Bytes rows = CompressTileRows(tiles, 8, 4);
    // Row 0 alone: the bytes after the u16 row starts.
    out.Put("row", Cat({0}, Bytes(rows.begin() + 10, rows.end())));
    out.Put("map", Cat({1, 7, 3, 1}, rows));
    CByteWriter plain;
    for (const i16 t : tiles)
        plain.U16(static_cast<u16>(t));
    out.Put("map-plain", Cat({7, 7, 3, 0}, plain.Data()));
    // Images of every mode and blend: whole, rotated and scaled, at the edges,
    // and a large one scaled far up across the frame's corner.
    for (const auto& [name, size, x, y, angle, scale, mode, blend] :
         {std::tuple<const char*, u8, i16, i16, u8, u16, u8, u8>{"image", 16, 100, 120, 40, 300, 0, 0},
          {"image-plain", 16, 60, 80, 0, 256, 0, 3},
          {"image-rotated", 16, 150, 160, 200, 128, 1, 1},
          {"image-edge", 16, -5, 330, 0, 256, 2, 5},
          {"image-12bit", 16, 298, 4, 90, 512, 3, 7},
          {"clip-overflow", 200, -3, -200, 118, 0xFF00, 3, 2}})
    {
        CByteWriter w;
        w.U8(2).U8(size).U8(size).U16(static_cast<u16>(x)).U16(static_cast<u16>(y));
        w.U8(angle).U16(scale).U8(mode).U8(blend);
        for (int i = 0; i < size * size; ++i)
            w.U8(i % 13);
        out.Put(name, w.Data());
    }
    for (const SFrameSetDesc& set : FrameSets())
    {
        const std::string name = "frameset" + std::to_string(set.width);
        out.Put(name.c_str(), Cat({3}, FrameSetRecordBytes(set)));
    }
    const std::vector<u32> mixed = {0x00010200, 0x00010100, 0x84000007, 0x85000010, 0x00030000, 0xC0000000};
    const std::vector<u32> loop = {0x00020000, 0x00020100, 0x40000003, 0x83000000};
    out.Put("script", Cat({4}, AnimTableBytes(mixed, 9)));
    out.Put("script-loop", Cat({4}, AnimTableBytes(loop)));
    out.Put("script-every", Cat({4}, AnimTableBytes(kEveryCommand)));
    SLayerDesc layer;
    layer.mainLayer = 1;
    layer.columns = 8;
    layer.rows = 4;
    layer.depth = 2;
    layer.horizontalRepeat = 2;
    layer.tiles = tiles;
    layer.compress = true;
    out.Put("layer", Cat({5, 1}, LayerRecordBytes(layer)));
    SLayerDesc menuLayer = layer;
    menuLayer.gameLevel = false;
    menuLayer.compress = false;
    menuLayer.z = -300;
    out.Put("layer-menu", Cat({5, 0}, LayerRecordBytes(menuLayer)));
}
