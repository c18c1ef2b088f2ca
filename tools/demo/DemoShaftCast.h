// The enemies and people of the demo's first game level (level 0, the
// shaft in space), drawn in the main palette like the player's ship: a
// grey-green saucer drone flown in waves down level 1's dive paths, a
// wall-mounted laser turret on the girders and a miner in a yellow
// space suit waiting to be picked up. Their records join the shared files
// behind level 2's (DemoSea.h), so that no earlier id moves: the frame
// sets behind level 2's in the game bank, the drone behind level 2's jet in
// "flyingships.dat", the templates behind level 2's in "stw_templates.dat".
// The pick-ups they drop are level 1's; the level adds no paths.
#pragma once

#include "tools/demo/DemoSea.h"

#include <vector>

// Frame sets level 0 adds to the game bank, behind level 2's.
enum EDemoShaftFrames : i16
{
    kDemoShaftDrone = kDemoSeaFrameSetEnd,  // 16 x 16, a saucer drone seen from above
    kDemoShaftTurret = 31,                  // 16 x 16, a turret's wall mount (0) and its wreck (1)
    kDemoShaftLaser = 32,                   // 16 x 16, a laser barrel pointing up, drawn turned
    kDemoShaftMiner = 33,                   // 8 x 8, a miner waving (0-1) and fallen (2)
    kDemoShaftFrameSetEnd = 34
};

// First ids of the level's records in the shared files: each right behind
// level 2's block (a test checks them against the lists' lengths).
constexpr u16 kDemoShaftDroneShip = kDemoSeaJetShip + 1;            // "flyingships.dat"
constexpr u16 kDemoShaftFirstTemplate = kDemoSeaFirstTemplate + 9;  // "stw_templates.dat"

// The level's templates, in the order DemoShaftTemplates writes them: the
// three waves of drones (each dropping one of level 1's pick-ups when all
// its drones are down), the two laser turrets (each dropping one) and the
// miner.
constexpr u16 kDemoShaftWaveLeftTemplate = kDemoShaftFirstTemplate;  // dives right, then left; drops lasers
constexpr u16 kDemoShaftWaveRightTemplate =
    kDemoShaftFirstTemplate + 1;  // dives left, then right; twin lasers
constexpr u16 kDemoShaftWaveMiddleTemplate =
    kDemoShaftFirstTemplate + 2;  // as the left one; drops the spread
constexpr u16 kDemoShaftTurretMissilesTemplate = kDemoShaftFirstTemplate + 3;  // drops missiles
constexpr u16 kDemoShaftTurretWaveTemplate = kDemoShaftFirstTemplate + 4;      // drops the wave gun
constexpr u16 kDemoShaftMinerTemplate = kDemoShaftFirstTemplate + 5;
constexpr u16 kDemoShaftTemplateEnd = kDemoShaftFirstTemplate + 6;

// The level's frame sets, kDemoShaftDrone onwards.
std::vector<SFrameSetDesc> DemoShaftFrames();
std::vector<SShipTemplateDesc> DemoShaftShips();
std::vector<std::vector<u8>> DemoShaftTemplates();
