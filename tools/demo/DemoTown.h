// The demo's second game level (level index 1), all made here: a drive
// north over a desert town. Its level file ("tdemo.lvl001.dat") and layer
// file ("tdemo.lls001.dat") are its own; the rest of what it needs it
// returns as its part of the files every level shares (DemoTownPart): its
// tiles and their sand palette, its sprites, its enemy ship, its pick-ups,
// its boss, its templates and its paths, whose ids DemoIds.h hands out.
//
// Met on the way up: three waves of flying ships, each dropping a pick-up
// and paying a wave bonus when all its ships are down; gun towers (one sunk
// below the ground, seen in depth) and tanks that drop pick-ups and score
// stars; people waiting in the streets to be picked up; a water tower that
// can be shot down; and at the top a fortress boss whose four guns open in
// two groups and whose end ends the level.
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

constexpr int kDemoTownIndex = 1;

// The level's frame sets, kDemoTownFighter onwards.
std::vector<SFrameSetDesc> DemoTownFrames();
// The level's tiles (numbered from DemoTownFirstTile() on in the shared
// tile set) and the palette they use.
std::vector<TilePixels> DemoTownTiles();
std::array<u16, 16> DemoTownTilePalette();

std::vector<SShipTemplateDesc> DemoTownShips();
std::vector<SBonusDesc> DemoTownBonuses();
std::vector<std::vector<u8>> DemoTownTemplates();
std::vector<SBossRecordDesc> DemoTownBosses();
std::vector<STrajDesc> DemoTownPaths();

// The level's header, objects and three layers (LevelLayers: the backdrop,
// the far field, the main layer); firstTile is the number the
// level's first tile has in the shared tile set.
SLevelHeaderDesc DemoTownHeader();
std::vector<SLevelObjectDesc> DemoTownObjects();
std::vector<SLayerDesc> DemoTownLayers(i16 firstTile);

// The level's records for the shared files (DemoJoin.h).
SDemoPart DemoTownPart();
// The level's own files: "tdemo.lvl001.dat" and "tdemo.lls001.dat".
std::vector<DemoEntry> DemoTownMaps(i16 firstTile);
