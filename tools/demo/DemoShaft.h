// The demo's first game level, all made here: level 0's level file and its
// two background layers (prefix "tdemo"), its tiles and its trigger and
// area templates, and the boss levels' endless climb. The sizes every level
// is laid out by are in DemoLayout.h.
// Its enemies and people are its cast (DemoShaftCast.h); the player's
// ship, sprites and weapons are the game's own (DemoGame.h).
//
// The level is a climb up a shaft between two metal walls, 288 pixels wide
// and kDemoLevelHeight tall, over a field of stars, a nebula and a planet
// that move at half the speed: the ship starts at the bottom and the level
// ends when it passes the top. A star-field area covers the whole climb and
// two scroll triggers throw lightning flashes. On the way up, with the
// level's own enemies and people (DemoShaftCast.h): three waves of saucer
// drones dive down the shaft, two laser turrets stand on girders, each wave
// shot down whole and each turret dropping a pick-up, and four miners in
// yellow suits wait on girders to be picked up.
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
#include "tools/writers/WeaponWriter.h"

#include <vector>

// Layer 0 the backdrop (space and its stars, under the main layer's whole
// extent; it shows through the gaps once the results keep only the main
// plane), layer 1 the far field (stars, nebula, a planet; half speed,
// repeated twice down), layer 2 the main layer (the shaft's walls and
// girders, with see-through gaps), 576 x kDemoLevelHeight pixels.
std::vector<SLayerDesc> DemoShaftLayers();
SLevelHeaderDesc DemoShaftHeader();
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
// Template 0 the scroll trigger, template 1 the star-field area.
std::vector<std::vector<u8>> DemoShaftObjectTemplates();

// Level 0's records for the shared files: its tiles in palettes 0 (space)
// and 1 (metal) and its trigger and area templates.
SDemoPart DemoShaftPart();
// The level's own files: its level file and layer file.
std::vector<DemoEntry> DemoShaftMaps();
