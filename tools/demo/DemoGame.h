// The game's own records, the ones every level uses, all made here: the
// game-play scene (prefixes "tware" and "tdemo": its main palette and level
// sets; the joiner adds the tile set), the frames the player's ship, its
// shots, the pick-ups and the score stars are drawn from (drawn in code),
// the player's ship, the fifteen weapon kinds ("tware_weaps.dat") and the
// pick-ups. Their ids are the first of every shared file's (DemoIds.h).
#pragma once

#include "tools/demo/DemoIds.h"
#include "tools/demo/DemoJoin.h"
#include "tools/demo/DemoScene.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/SceneWriters.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/WeaponWriter.h"

#include <vector>

// The game's own sprites live in bank 1, the bank only the game-play screen
// loads (bank 2 is shared with the menu and holds the display's frames), behind
// the explosion frames (DemoScene.h); their frame sets are in DemoIds.h.
constexpr u8 kDemoGameBank = kDemoExplosionBank;

// The game's own frame sets, kDemoShip onwards.
std::vector<SFrameSetDesc> DemoGameFrames();
// The game-play scene: the main palette (explosion colours first, then the
// ship's and the shots'), the level-set table and the scene byte; the joiner
// adds the tile set every level shares (DemoJoin.h).
SSceneDesc DemoGameSceneDesc();
// Template 0: the player's ship.
std::vector<SShipTemplateDesc> DemoShipTemplates();
// All fifteen weapon kinds with their whole record tails.
std::vector<SWeaponDesc> DemoWeapons();
// One record a pick-up: weapon kinds 0, 1, 2, 3, 8, 9, then a shield.
std::vector<std::vector<u8>> DemoBonusRecords();
// The game's records for the shared files: its frame sets, the player's
// ship, the pick-ups and the game paths (DemoScene.h).
SDemoPart DemoGamePart();
