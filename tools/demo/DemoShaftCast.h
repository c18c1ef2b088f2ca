// The enemies and people of the demo's first game level (level 0, the
// shaft in space), drawn in the main palette like the player's ship: a
// grey-green saucer drone flown in waves down level 1's dive paths, a
// wall-mounted laser turret on the girders and a miner in a yellow
// space suit walking its girder, to be picked up. They are a part of their
// own in the shared files (DemoShaftCastPart), the last one: their frame
// sets, the drone, their templates and the miners' route, whose ids
// DemoIds.h hands out. The pick-ups they drop and the drones' dives are
// level 1's.
#pragma once

#include "tools/demo/DemoIds.h"
#include "tools/demo/DemoJoin.h"

#include <vector>

// The cast's frame sets, kDemoShaftDrone onwards.
std::vector<SFrameSetDesc> DemoShaftFrames();
std::vector<SShipTemplateDesc> DemoShaftShips();
// The cast's templates, kDemoShaftWaveLeftTemplate onwards.
std::vector<std::vector<u8>> DemoShaftTemplates();
// The cast's paths, kDemoShaftMinerRoutePath onwards.
std::vector<STrajDesc> DemoShaftPaths();
// The cast's records for the shared files (DemoJoin.h).
SDemoPart DemoShaftCastPart();
