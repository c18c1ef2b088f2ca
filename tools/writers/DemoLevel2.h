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

#include "tools/writers/DemoLevel.h"
#include "tools/writers/DemoScene.h"
#include "tools/writers/EnemyWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"

#include <array>
#include <vector>

constexpr int kDemoLevel2Index = 1;

// Frame sets the level adds to the game bank, behind level 0's
// (kDemoGameFrameSetEnd, DemoLevel.h, is the first).
enum EDemoLevel2Frames : i16
{
    kDemoL2Fighter = 13,     // 16 x 16, an enemy fighter pointing down
    kDemoL2Tower = 14,       // 16 x 16, a gun tower's base (0) and its wreck (1)
    kDemoL2Gun = 15,         // 16 x 16, a gun barrel pointing up, drawn turned
    kDemoL2Tank = 16,        // 16 x 16, a tank's hull (0) and its wreck (1)
    kDemoL2Walker = 17,      // 8 x 8, a person walking (0-1) and fallen (2)
    kDemoL2WaterTower = 18,  // 32 x 32, standing (0) and fallen (1)
    kDemoL2Fortress = 19,    // 96 x 48, the boss's body (0) and its ruin (1)
    kDemoL2Hatch = 20,       // 16 x 16, a boss gun's hatch: shut (0), open (1), burnt (2)
    kDemoL2Pickup = 21,      // 16 x 16, the pick-ups in bonus order, the extra life last
    kDemoL2Star = 22,        // 8 x 8, a score star twinkling in four frames
    kDemoL2FrameSetEnd = 23
};

// First ids of the level's records in the shared files.
constexpr u16 kDemoL2FighterShip = 1;    // "flyingships.dat"
constexpr u16 kDemoL2FirstBonus = 7;     // "bonusy.dat": lasers .. beam, shield, life
constexpr u16 kDemoL2Boss = 0;           // "bossy.dat"
constexpr u16 kDemoL2FirstTemplate = 2;  // "stw_templates.dat"
constexpr u16 kDemoL2FirstPath = 3;      // "trajectories.dat"

// Templates of "stw_templates.dat" named outside this file (level 0 has
// its own, DemoLevelCast.h): the three waves of fighters (each dropping a
// pick-up when all its ships are down), the two standing gun towers (each
// dropping one) and the person waiting to be picked up.
constexpr u16 kDemoL2WaveLeftTemplate = kDemoL2FirstTemplate;        // dives right, then left; drops lasers
constexpr u16 kDemoL2WaveRightTemplate = kDemoL2FirstTemplate + 1;   // dives left, then right; twin lasers
constexpr u16 kDemoL2WaveMiddleTemplate = kDemoL2FirstTemplate + 2;  // as the left one; drops the spread
constexpr u16 kDemoL2TowerMissilesTemplate = kDemoL2FirstTemplate + 3;  // drops missiles
constexpr u16 kDemoL2TowerWaveTemplate = kDemoL2FirstTemplate + 4;      // drops the wave gun
constexpr u16 kDemoL2WalkerTemplate = kDemoL2FirstTemplate + 8;

static_assert(static_cast<int>(kDemoL2Fighter) == static_cast<int>(kDemoGameFrameSetEnd),
              "level 1's sprites follow level 0's");

// The level's frame sets, kDemoL2Fighter onwards.
std::vector<SFrameSetDesc> DemoLevel2Frames();
// The level's tiles (numbered from DemoLevelTileCount() on in the shared
// tile set) and the palette they use.
std::vector<TilePixels> DemoLevel2Tiles();
std::array<u16, 16> DemoLevel2TilePalette();

std::vector<SShipTemplateDesc> DemoLevel2Ships();
std::vector<SBonusDesc> DemoLevel2Bonuses();
std::vector<std::vector<u8>> DemoLevel2Templates();
std::vector<SBossRecordDesc> DemoLevel2Bosses();
std::vector<u8> DemoLevel2BossFile();
std::vector<STrajDesc> DemoLevel2Paths();

// The level's header, objects and two layers; firstTile is the number the
// level's first tile has in the shared tile set.
SLevelHeaderDesc DemoLevel2Header();
std::vector<SLevelObjectDesc> DemoLevel2Objects();
std::vector<SLayerDesc> DemoLevel2Layers(i16 firstTile);

// The level's own files ("tdemo.lvl001.dat", "tdemo.lls001.dat") and the
// shared "trajectories.dat" with its paths added, as package entries.
// AddDemoLevel2 puts them in, replacing entries of the same name.
std::vector<DemoEntry> MakeDemoLevel2(i16 firstTile);
void AddDemoLevel2(std::vector<DemoEntry>* entries);
