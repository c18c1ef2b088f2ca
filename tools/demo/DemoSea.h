// The demo's third game level (level index 2), the last of a three-level
// game, all made here: a flight north over a sea of small islands to a naval
// base. Its level file ("tdemo.lvl002.dat") and layer file
// ("tdemo.lls002.dat") are its own; the rest of what it needs it returns as
// its part of the files every level shares (DemoSeaPart): its tiles and
// their sea palette, its sprites, its jet, its pick-ups, its battleship, its
// templates and its paths, whose ids DemoIds.h hands out.
//
// Met on the way: three waves of jets sweeping in from the sides, each
// dropping a pick-up; pillboxes on the islands and gunboats patrolling
// between them; castaways waving on the beaches; and in the harbour at the
// top a battleship whose four turrets open in two groups and whose sinking
// ends the level (and a three-level game).
//
// The eight-level and endless games go on past level 2: the demo has no
// more levels of its own, so the joiner writes levels 3..7 as copies of
// levels 0..2 (3 = 0, 4 = 1, 5 = 2, 6 = 0, 7 = 1).
#pragma once

#include "tools/demo/DemoIds.h"
#include "tools/demo/DemoJoin.h"
#include "tools/demo/DemoScene.h"
#include "tools/demo/DemoShaft.h"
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

// The level's frame sets, kDemoSeaJet onwards.
std::vector<SFrameSetDesc> DemoSeaFrames();
// The level's tiles (numbered from DemoSeaFirstTile() on in the shared
// tile set) and the palette they use (tile palette 3).
std::vector<TilePixels> DemoSeaTiles();
std::array<u16, 16> DemoSeaTilePalette();

std::vector<SShipTemplateDesc> DemoSeaShips();
std::vector<SBonusDesc> DemoSeaBonuses();
std::vector<std::vector<u8>> DemoSeaTemplates();
std::vector<SBossRecordDesc> DemoSeaBosses();
std::vector<STrajDesc> DemoSeaPaths();

SLevelHeaderDesc DemoSeaHeader();
std::vector<SLevelObjectDesc> DemoSeaObjects();
// The backdrop, the far field and the main layer (LevelLayers).
std::vector<SLayerDesc> DemoSeaLayers(i16 firstTile);

// The level's records for the shared files (DemoJoin.h).
SDemoPart DemoSeaPart();
// The level's own files: "tdemo.lvl002.dat" and "tdemo.lls002.dat".
std::vector<DemoEntry> DemoSeaMaps(i16 firstTile);
