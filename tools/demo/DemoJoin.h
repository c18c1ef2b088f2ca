// The one place the demo's levels are joined into the files they share.
//
// Each part of the demo's game returns its records for every shared file
// (SDemoPart): its tiles and their palettes, its frame sets of the game bank
// ("a001.dat"), its ship templates ("flyingships.dat"), its pick-ups
// ("bonusy.dat"), its boss records ("bossy.dat"), its object templates
// ("stw_templates.dat") and its paths ("trajectories.dat"). The joiner lays
// the parts' records out block after block, in the order of DemoIds.h, and
// writes each shared file once; the levels' own files (their maps and
// models) come from the levels.
#pragma once

#include "tools/demo/DemoAudio.h"
#include "tools/writers/EnemyWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"

#include <array>
#include <string>
#include <vector>

// One part's records for the shared files, each list in the order of the
// part's blocks in DemoIds.h.
struct SDemoPart
{
    // The part's tiles, each with its attribute byte: bit 7 see-through,
    // bits 0-6 a palette among the part's own tilePalettes.
    std::vector<TilePixels> tiles;
    std::vector<u8> tileAttributes;
    std::vector<std::array<u16, 16>> tilePalettes;
    std::vector<SFrameSetDesc> frameSets;
    std::vector<SShipTemplateDesc> ships;
    std::vector<std::vector<u8>> bonuses;  // whole pick-up records
    std::vector<SBossRecordDesc> bosses;
    std::vector<std::vector<u8>> templates;  // whole object template records
    std::vector<STrajDesc> paths;
};

// The part of a level with a boss (levels 1 and 2): its tiles all in one
// palette of its own, and its lists as they are.
SDemoPart DemoBossLevelPart(const std::vector<TilePixels>& tiles, const std::array<u16, 16>& palette,
                            std::vector<SFrameSetDesc> frameSets, std::vector<SShipTemplateDesc> ships,
                            const std::vector<SBonusDesc>& bonuses, std::vector<SBossRecordDesc> bosses,
                            std::vector<std::vector<u8>> templates, std::vector<STrajDesc> paths);

// The attribute byte of a part's tile drawn in its palette `palette`: an
// empty pixel makes it see-through.
u8 DemoTileAttribute(const TilePixels& tile, u8 palette);

// The names of level n's level or layer file (kind "lvl" or "lls") and of
// its model file.
std::string DemoLevelFileName(const char* kind, int level);
std::string DemoModelFileName(int level);

// The number the first tile of level 1 and of level 2 has in the shared tile
// set: the tiles of the parts before it, counted.
i16 DemoTownFirstTile();
i16 DemoSeaFirstTile();

// The demo's game levels: their own files and the shared files, as package
// entries. Empty when a part's lists do not fill its blocks of DemoIds.h
// (*error says which).
std::vector<DemoEntry> MakeDemoGame(std::string* error);
