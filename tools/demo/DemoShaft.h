// The demo's first game level, all made here: level 0's level file and its
// two background layers (prefix "tdemo"), and its part of the files every
// level shares (DemoShaftPart): its tiles, its enemies' and people's
// sprites, its drone, its templates (the trigger and the area among them)
// and its miners' route, whose ids DemoIds.h hands out; and the boss levels'
// endless climb. The sizes every level is laid out by are in DemoLayout.h.
// The player's ship, sprites and weapons are the game's own (DemoGame.h).
//
// The level is a climb up a shaft between two metal walls, 288 pixels wide
// and kDemoLevelHeight tall, over a field of stars, a nebula and a planet
// that move at half the speed: the ship starts at the bottom and the level
// ends when it passes the top. A star-field area covers the whole climb and
// two scroll triggers throw lightning flashes. On the way up, drawn in the
// main palette like the player's ship: three waves of grey-green saucer
// drones dive down level 1's dive paths, two wall-mounted laser turrets
// stand on girders, each wave shot down whole and each turret dropping one of
// level 1's pick-ups, and four miners in yellow space suits walk their
// girders, to be picked up.
#pragma once

#include "tools/demo/DemoAudio.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoIds.h"
#include "tools/demo/DemoJoin.h"
#include "tools/demo/DemoLayout.h"
#include "tools/demo/DemoScene.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/SceneWriters.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"
#include "tools/writers/WeaponWriter.h"

#include <vector>

// Layer 0 the backdrop (space and its stars, under the main layer's whole
// extent; it shows through the gaps once the results keep only the main
// plane), layer 1 the far field (stars, nebula, a planet; half speed,
// repeated twice down), layer 2 the main layer (the shaft's walls and
// girders, with see-through gaps), 576 x kDemoLevelHeight pixels.
std::vector<SLayerDesc> DemoShaftLayers();
SLevelHeaderDesc DemoShaftHeader();
// The boss levels' banner time: their briefing's lines (the third or fourth
// leaving 30 or 45 frames after the first) have left while the view climbs
// its first 75 pixels, before the first wave starts above the view.
constexpr u16 kDemoBossLevelBannerTime = 75;
// A level that only its boss's fall ends. The ship and a boss that keeps pace
// with the view climb on every frame, while the view stops at the play
// area's top: so the play area reaches far above the map, the main layer
// wraps (the map shown again above itself), the slower layers are repeated
// up to the play area's top, and the view climbs with them until the boss
// falls.
void KeepClimbingUntilTheBossFalls(SLevelHeaderDesc* header, std::vector<SLayerDesc>* layers);
// The level file and layer file of level `level`, one its boss's fall ends
// (KeepClimbingUntilTheBossFalls).
std::vector<DemoEntry> DemoBossLevelMaps(int level, SLevelHeaderDesc header, std::vector<SLayerDesc> layers,
                                         const std::vector<SLevelObjectDesc>& objects);
std::vector<SLevelObjectDesc> DemoShaftObjects();

// The level's frame sets, kDemoShaftDrone onwards.
std::vector<SFrameSetDesc> DemoShaftFrames();
std::vector<SShipTemplateDesc> DemoShaftShips();
// The level's templates, kDemoTriggerTemplate onwards: the scroll trigger,
// the star-field area, then its waves, turrets and miner.
std::vector<std::vector<u8>> DemoShaftTemplates();
// The level's paths, kDemoShaftMinerRoutePath onwards.
std::vector<STrajDesc> DemoShaftPaths();

// Level 0's records for the shared files: its tiles in palettes 0 (space)
// and 1 (metal), its frame sets, its drone, its templates and its paths.
SDemoPart DemoShaftPart();
// The level's own files: its level file and layer file.
std::vector<DemoEntry> DemoShaftMaps();
