// The scene target's seeds: a scene's files and a level file.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/SceneWriters.h"

#include <array>

namespace
{
// Options: bit 0 12-bit colour, bits 1-2 header extension, bits 3-4 palette
// extension, bit 5 4 weapon bytes; then six parts of u32 length and bytes:
// npp, nps, pals, brk, brk.pals, the level file.
Bytes SceneInput(u8 options, const SSceneDesc& scene, const Bytes& level)
{
    const auto files = SceneFiles(scene, "t", "t");
    // SceneFiles gives npp, nps, pals, brk, brk.pals in that order.
    CByteWriter out;
    out.U8(options);
    for (const auto& file : files)
        out.U32(static_cast<u32>(file.second.size())).Bytes(file.second);
    out.U32(static_cast<u32>(level.size())).Bytes(level);
    return out.Take();
}
}  // namespace

void SceneSeeds(CSeedFolder& out)
{
    TilePixels tile{};
    for (size_t i = 0; i < tile.size(); ++i)
        tile[i] = static_cast<u8>(i % 16);
    std::array<u16, 16> colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = static_cast<u16>(i * 0x1084);
    SSceneDesc plain;
    plain.tiles = TileSetFiles({tile, tile}, {0, 0x81}, {colours});
    for (u32 i = 0; i < 256; ++i)
        plain.palette[i] = static_cast<u16>(i * 0x0841);
    plain.sceneValue = 0x12345678;
    plain.npsHead = 7;
    out.Put("plain", SceneInput(0, plain, {1, 2, 3}));

    SSceneDesc extended = plain;
    extended.headerExtension = {9, 9, 9};
    extended.paletteExtension = {8, 8};
    extended.weapons = {1, 2, 3, 4};
    extended.levelSet = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    out.Put("extended-12bit", SceneInput(1 | (3 << 1) | (2 << 3) | 32, extended, {5}));

    SSceneDesc noTiles = plain;
    noTiles.tiles = TileSetFiles({}, {}, {colours});
    out.Put("no-tiles", SceneInput(0, noTiles, {1}));  // empty attribute file: absent
    out.Put("no-level", SceneInput(0, plain, {}));
}
