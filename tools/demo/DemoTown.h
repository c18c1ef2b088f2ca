// The demo's second game level (level index 1), all made here: a drive
// north over a desert town. Its level file ("tdemo.lvl001.dat") and layer
// file ("tdemo.lls001.dat") are its own; the rest of what it needs joins the
// files every level shares, behind level 0's records so that none of level
// 0's ids move: its tiles and their sand palette behind level 0's tiles, its
// sprites behind the game bank's frame sets, its enemy ship behind
// "flyingships.dat"'s player ship, its pick-ups behind "bonusy.dat"'s, its
// boss as "bossy.dat"'s first record, its templates behind
// "stw_templates.dat"'s and its paths behind "trajectories.dat"'s.
//
// Met on the way up: three waves of flying ships, each dropping a pick-up
// and paying a wave bonus when all its ships are down; gun towers (one sunk
// below the ground, seen in depth) and tanks that drop pick-ups and score
// stars; people waiting in the streets to be picked up; a water tower that
// can be shot down; and at the top a fortress boss whose four guns open in
// two groups and whose end ends the level.
#pragma once

#include "tools/demo/DemoLevel.h"
#include "tools/demo/DemoScene.h"
#include "tools/writers/EnemyWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"

#include <array>
#include <vector>

constexpr int kDemoTownIndex = 1;

// Frame sets the level adds to the game bank, behind level 0's
// (kDemoGameFrameSetEnd, DemoLevel.h, is the first).
enum EDemoTownFrames : i16
{
    kDemoTownFighter = 13,     // 16 x 16, an enemy fighter pointing down
    kDemoTownTower = 14,       // 16 x 16, a gun tower's base (0) and its wreck (1)
    kDemoTownGun = 15,         // 16 x 16, a gun barrel pointing up, drawn turned
    kDemoTownTank = 16,        // 16 x 16, a tank's hull (0) and its wreck (1)
    kDemoTownWalker = 17,      // 8 x 8, a person walking (0-1) and fallen (2)
    kDemoTownWaterTower = 18,  // 32 x 32, standing (0) and fallen (1)
    kDemoTownFortress = 19,    // 96 x 48, the boss's body (0) and its ruin (1)
    kDemoTownHatch = 20,       // 16 x 16, a boss gun's hatch: shut (0), open (1), burnt (2)
    kDemoTownPickup = 21,      // 16 x 16, the pick-ups in bonus order, the extra life last
    kDemoTownStar = 22,        // 8 x 8, a score star twinkling in four frames
    kDemoTownFrameSetEnd = 23
};

// First ids of the level's records in the shared files.
constexpr u16 kDemoTownFighterShip = 1;    // "flyingships.dat"
constexpr u16 kDemoTownFirstBonus = 7;     // "bonusy.dat": lasers .. beam, shield, life
constexpr u16 kDemoTownBoss = 0;           // "bossy.dat"
constexpr u16 kDemoTownFirstTemplate = 2;  // "stw_templates.dat"
constexpr u16 kDemoTownFirstPath = 3;      // "trajectories.dat"

// Templates of "stw_templates.dat" named outside this file (level 0 has
// its own, DemoShaftCast.h): the three waves of fighters (each dropping a
// pick-up when all its ships are down), the two standing gun towers (each
// dropping one) and the person waiting to be picked up.
constexpr u16 kDemoTownWaveLeftTemplate = kDemoTownFirstTemplate;  // dives right, then left; drops lasers
constexpr u16 kDemoTownWaveRightTemplate = kDemoTownFirstTemplate + 1;  // dives left, then right; twin lasers
constexpr u16 kDemoTownWaveMiddleTemplate = kDemoTownFirstTemplate + 2;  // as the left one; drops the spread
constexpr u16 kDemoTownTowerMissilesTemplate = kDemoTownFirstTemplate + 3;  // drops missiles
constexpr u16 kDemoTownTowerWaveTemplate = kDemoTownFirstTemplate + 4;      // drops the wave gun
constexpr u16 kDemoTownWalkerTemplate = kDemoTownFirstTemplate + 8;

static_assert(static_cast<int>(kDemoTownFighter) == static_cast<int>(kDemoGameFrameSetEnd),
              "level 1's sprites follow level 0's");

// The level's frame sets, kDemoTownFighter onwards.
std::vector<SFrameSetDesc> DemoTownFrames();
// The level's tiles (numbered from DemoLevelTileCount() on in the shared
// tile set) and the palette they use.
std::vector<TilePixels> DemoTownTiles();
std::array<u16, 16> DemoTownTilePalette();

std::vector<SShipTemplateDesc> DemoTownShips();
std::vector<SBonusDesc> DemoTownBonuses();
std::vector<std::vector<u8>> DemoTownTemplates();
std::vector<SBossRecordDesc> DemoTownBosses();
std::vector<u8> DemoTownBossFile();
std::vector<STrajDesc> DemoTownPaths();

// The level's header, objects and two layers; firstTile is the number the
// level's first tile has in the shared tile set.
SLevelHeaderDesc DemoTownHeader();
std::vector<SLevelObjectDesc> DemoTownObjects();
std::vector<SLayerDesc> DemoTownLayers(i16 firstTile);

// The level's own files ("tdemo.lvl001.dat", "tdemo.lls001.dat") and the
// shared "trajectories.dat" with its paths added, as package entries.
// AddDemoTown puts them in, replacing entries of the same name.
std::vector<DemoEntry> MakeDemoTown(i16 firstTile);
void AddDemoTown(std::vector<DemoEntry>* entries);
