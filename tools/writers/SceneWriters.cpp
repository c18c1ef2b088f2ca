/*
 * Builds the byte images of a scene's files from one description. The .npp file repeats the tile
 * count that it reads from the tile set's own brk data, so the two always agree. The .nps file
 * prefixes its level-set block with a length that counts itself. SceneFiles pairs the two built
 * files with the tile set's three files, which are passed through unchanged, under their prefixed
 * names.
 */
#include "tools/writers/SceneWriters.h"

#include "tools/writers/ByteWriter.h"

namespace
{
// The tile set's count, as its file gives it (0 for a file too short to say).
u32 TileCount(const std::vector<u8>& brk)
{
    // Reads the first four bytes as a little-endian count: bytes 10 00 00 00 give 16.
    return brk.size() < 4 ? 0 : brk[0] | (brk[1] << 8) | (brk[2] << 16) | (static_cast<u32>(brk[3]) << 24);
}
}  // namespace

std::vector<u8> SceneNppFile(const SSceneDesc& scene)
{
    CByteWriter out;
    out.Bytes(scene.nppHead).Bytes(scene.headerExtension).Align(4);
    for (u16 v : scene.values)
        out.U16(v);
    for (u16 colour : scene.palette)
        out.U16(colour);
    out.Bytes(scene.paletteExtension).U8(scene.sceneByte).Zeros(3);
    // The tile count is taken from the brk data rather than stored separately, so changing the
    // tiles updates the .npp without further edits.
    out.U32(TileCount(scene.tiles.brk)).U32(scene.sceneValue);
    return out.Take();
}

std::vector<u8> SceneNpsFile(const SSceneDesc& scene)
{
    CByteWriter block;
    for (u16 v : scene.levelSet)
        block.U16(v);
    CByteWriter out;
    // The length includes its own 4 bytes: the default 8 level-set values make a 16-byte block and
    // a length of 20.
    out.U32(scene.npsHead).U32(static_cast<u32>(4 + block.Size())).Bytes(block.Data()).Bytes(scene.weapons);
    return out.Take();
}

std::vector<std::pair<std::string, std::vector<u8>>>
SceneFiles(const SSceneDesc& scene, const std::string& npsPrefix, const std::string& nppPrefix)
{
    // The entries come out in the fixed order npp, nps, pals, brk, brk.pals.
    return {{nppPrefix + ".npp", SceneNppFile(scene)},
            {npsPrefix + ".nps", SceneNpsFile(scene)},
            {nppPrefix + ".pals.dat", scene.tiles.pals},
            {nppPrefix + ".brk.dat", scene.tiles.brk},
            {nppPrefix + ".brk.pals.dat", scene.tiles.brkPals}};
}
