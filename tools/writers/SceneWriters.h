// Writers of a scene's files, the set a screen loads for one prefix:
//   "%s.npp": a 12-byte head, a header extension, zeros up to a multiple of 4,
//     four u16 scene values, 256 u16 palette colours, a palette extension, the
//     scene byte and 3 zero bytes, the u32 tile count again, the u32 scene
//     value.
//   "%s.nps": the u32 head word, the u32 block length (counted from where it
//     stands: 4 + the level-set block), the u16 level-set values, then the
//     weapon data.
//   "%s.pals.dat", "%s.brk.dat", "%s.brk.pals.dat": the tile set
//     (TileSetFiles: the tiles' palettes, the tiles, their attribute bytes).
#pragma once

#include "engine/Types.h"
#include "tools/writers/GraphicsWriters.h"

#include <string>
#include <utility>
#include <vector>

struct SSceneDesc
{
    std::vector<u8> nppHead = std::vector<u8>(12, 0);  // written as given (12 bytes for a sound scene)
    std::vector<u8> headerExtension;
    u16 values[4] = {};
    std::vector<u16> palette = std::vector<u16>(256, 0);  // written as given (256 for a sound scene)
    std::vector<u8> paletteExtension;
    u8 sceneByte = 0;
    u32 sceneValue = 0;

    u32 npsHead = 0;
    std::vector<u16> levelSet = std::vector<u16>(8, 0);  // written as given (8 at least for a sound scene)
    std::vector<u8> weapons;

    STileSetFiles tiles;
};

std::vector<u8> SceneNppFile(const SSceneDesc& scene);
std::vector<u8> SceneNpsFile(const SSceneDesc& scene);

// The scene's files as package entries: "%s.nps" under npsPrefix; "%s.npp",
// "%s.pals.dat", "%s.brk.dat" and "%s.brk.pals.dat" under nppPrefix.
std::vector<std::pair<std::string, std::vector<u8>>>
SceneFiles(const SSceneDesc& scene, const std::string& npsPrefix, const std::string& nppPrefix);
