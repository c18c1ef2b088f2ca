// The demo's third game level (level index 2), the last of a three-level
// game, all made here: a flight north over a sea of small islands to a naval
// base. Its level file ("tdemo.lvl002.dat") and layer file
// ("tdemo.lls002.dat") are its own; the rest of what it needs joins the
// files every level shares, behind level 1's records so that none of the
// earlier ids move: its tiles and their sea palette behind level 1's tiles,
// its sprites behind level 1's frame sets, its jet behind level 1's fighter
// in "flyingships.dat", its pick-ups behind level 1's in "bonusy.dat", its
// battleship as "bossy.dat"'s second record, its templates behind level 1's
// in "stw_templates.dat" and its paths behind level 1's in
// "trajectories.dat".
//
// Met on the way: three waves of jets sweeping in from the sides, each
// dropping a pick-up; pillboxes on the islands and gunboats patrolling
// between them; castaways waving on the beaches; and in the harbour at the
// top a battleship whose four turrets open in two groups and whose sinking
// ends the level (and a three-level game).
//
// The eight-level and endless games go on past level 2: the demo has no
// more levels of its own, so AddDemoLevelRepeats writes levels 3..7 as
// copies of levels 0..2 (3 = 0, 4 = 1, 5 = 2, 6 = 0, 7 = 1).
#pragma once

#include "tools/demo/DemoLevel.h"
#include "tools/demo/DemoScene.h"
#include "tools/demo/DemoTown.h"
#include "tools/writers/EnemyWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"

#include <array>
#include <vector>

constexpr int kDemoSeaIndex = 2;
// Levels the game may ask for: 0..7.
constexpr int kDemoLevelSlots = 8;
constexpr int kDemoOwnLevels = 3;

// Frame sets the level adds to the game bank, behind level 1's.
enum EDemoSeaFrames : i16
{
    kDemoSeaJet = kDemoTownFrameSetEnd,  // 16 x 16, a white jet pointing down
    kDemoSeaPillbox = 24,                // 16 x 16, a pillbox (0) and its wreck (1)
    kDemoSeaBoat = 25,                   // 16 x 16, a gunboat's hull (0) and its wreck (1)
    kDemoSeaCastaway = 26,               // 8 x 8, a castaway waving (0-1) and fallen (2)
    kDemoSeaBattleship = 27,             // 64 x 112, the boss's hull (0) and its wreck (1)
    kDemoSeaTurret = 28,                 // 16 x 16, a turret ring: shut (0), open (1), burnt (2)
    kDemoSeaPickup = 29,                 // 16 x 16, diamonds: spread, missiles, shield, life
    kDemoSeaFrameSetEnd = 30
};

// First ids of the level's records in the shared files: each right behind
// level 1's block (a test checks them against the lists' lengths).
constexpr u16 kDemoSeaJetShip = kDemoTownFighterShip + 1;    // "flyingships.dat"
constexpr u16 kDemoSeaFirstBonus = kDemoTownFirstBonus + 8;  // "bonusy.dat": spread, missiles, shield, life
constexpr u16 kDemoSeaBoss = kDemoTownBoss + 1;              // "bossy.dat"
constexpr u16 kDemoSeaFirstTemplate = kDemoTownFirstTemplate + 11;  // "stw_templates.dat"
constexpr u16 kDemoSeaFirstPath = kDemoTownFirstPath + 5;           // "trajectories.dat"

// The level's frame sets, kDemoSeaJet onwards.
std::vector<SFrameSetDesc> DemoSeaFrames();
// The level's tiles (numbered from DemoSeaFirstTile() on in the shared
// tile set) and the palette they use (tile palette 3).
std::vector<TilePixels> DemoSeaTiles();
std::array<u16, 16> DemoSeaTilePalette();
i16 DemoSeaFirstTile();

std::vector<SShipTemplateDesc> DemoSeaShips();
std::vector<SBonusDesc> DemoSeaBonuses();
std::vector<std::vector<u8>> DemoSeaTemplates();
std::vector<SBossRecordDesc> DemoSeaBosses();
std::vector<STrajDesc> DemoSeaPaths();

SLevelHeaderDesc DemoSeaHeader();
std::vector<SLevelObjectDesc> DemoSeaObjects();
std::vector<SLayerDesc> DemoSeaLayers(i16 firstTile);

// The level's own files ("tdemo.lvl002.dat", "tdemo.lls002.dat"), the
// models of levels 1 and 2 and the shared "trajectories.dat" with its paths
// added, as package entries. AddDemoSea puts them in, replacing entries
// of the same name.
std::vector<DemoEntry> MakeDemoSea();
void AddDemoSea(std::vector<DemoEntry>* entries);

// Writes levels 3..7 (level, layer and model files) as copies of levels
// 0..2 in turn; the entries of levels 0..2 must be there already.
void AddDemoLevelRepeats(std::vector<DemoEntry>* entries);
