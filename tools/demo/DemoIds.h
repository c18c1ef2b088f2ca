// The ids of the records in the files the demo's levels share, handed out in
// one place. Every shared file holds the parts' records block after block, in
// the order the joiner (DemoJoin.h) writes them: the game's own records (the
// player's ship, its sprites, shots and pick-ups, the game paths), level 0's
// shaft, level 1's town, then level 2's sea. Each block starts where the one
// before it ends, and
// within a block the records are counted in the order the part writes them: a
// record added to one part takes the next id of its block and the blocks
// behind it follow, with no number written by hand. The joiner checks every
// part's lists against its blocks here.
//
// The tiles are counted the same way, but while the parts are joined (their
// first tile is handed to the levels' maps): DemoJoin.h.
#pragma once

#include "tools/demo/DemoScene.h"

// ---- Frame sets of the game bank ("a001.dat"), behind the explosions' ----

// The game's own sprites.
enum EDemoGameFrames : i16
{
    kDemoShip = kDemoFrameSetCount,  // 16 x 16, five frames: banked hard left .. level .. hard right
    kDemoExhaust,                    // 16 x 16, two flickering flames below the ship's tail
    kDemoShot,     // 8 x 8: the player's bolts (frames 0-4, one a power level), enemy pellets (5-6)
    kDemoMissile,  // 8 x 8, a missile pointing up
    kDemoWave,     // 8 x 8, a ring of the wave gun
    kDemoBeam,     // 8 x 16, a beam segment in two frames
    kDemoStar,     // 8 x 8, a score star twinkling in four frames
    kDemoSpark,    // 8 x 8, a fading trail spark in two frames
    kDemoPickup,   // 16 x 16, a pick-up capsule, one colour a bonus kind
    kDemoGameFrameSetEnd
};

// Level 0's, the shaft.
enum EDemoShaftFrames : i16
{
    kDemoShaftDrone = kDemoGameFrameSetEnd,  // 16 x 16, a saucer drone seen from above
    kDemoShaftTurret,                        // 16 x 16, a turret's wall mount (0) and its wreck (1)
    kDemoShaftLaser,                         // 16 x 16, a laser barrel pointing up, drawn turned
    kDemoShaftMiner,                         // 8 x 8, a miner waving (0-1) and fallen (2)
    kDemoShaftFrameSetEnd
};

// Level 1's, the town.
enum EDemoTownFrames : i16
{
    kDemoTownFighter = kDemoShaftFrameSetEnd,  // 16 x 16, an enemy fighter pointing down
    kDemoTownTower,                            // 16 x 16, a gun tower's base (0) and its wreck (1)
    kDemoTownGun,                              // 16 x 16, a gun barrel pointing up, drawn turned
    kDemoTownTank,                             // 16 x 16, a tank's hull (0) and its wreck (1)
    kDemoTownWalker,                           // 8 x 8, a person walking (0-1) and fallen (2)
    kDemoTownWaterTower,                       // 32 x 32, standing (0) and fallen (1)
    kDemoTownFortress,                         // 96 x 48, the boss's body (0) and its ruin (1)
    kDemoTownHatch,                            // 16 x 16, a boss gun's hatch: shut (0), open (1), burnt (2)
    kDemoTownPickup,                           // 16 x 16, the pick-ups in bonus order, the extra life last
    kDemoTownStar,                             // 8 x 8, a score star twinkling in four frames
    kDemoTownFrameSetEnd
};

// Level 2's, the sea.
enum EDemoSeaFrames : i16
{
    kDemoSeaJet = kDemoTownFrameSetEnd,  // 16 x 16, a white jet pointing down
    kDemoSeaPillbox,                     // 16 x 16, a pillbox (0) and its wreck (1)
    kDemoSeaBoat,                        // 16 x 16, a gunboat's hull (0) and its wreck (1)
    kDemoSeaCastaway,                    // 8 x 8, a castaway waving (0-1) and fallen (2)
    kDemoSeaBattleship,                  // 64 x 112, the boss's hull (0) and its wreck (1)
    kDemoSeaTurret,                      // 16 x 16, a turret ring: shut (0), open (1), burnt (2)
    kDemoSeaPickup,                      // 16 x 16, diamonds: spread, missiles, shield, life
    kDemoSeaFrameSetEnd
};

// ---- Ship templates ("flyingships.dat"), one a part ----

enum EDemoShips : u16
{
    kDemoPlayerShip,       // every choice of ship flies this one
    kDemoShaftDroneShip,   // level 0's drone
    kDemoTownFighterShip,  // level 1's fighter
    kDemoSeaJetShip,       // level 2's jet
    kDemoShipEnd
};

// ---- Pick-ups ("bonusy.dat") ----

// The game's own: weapon kinds 0, 1, 2, 3, 8, 9, then a shield.
enum EDemoGameBonuses : u16
{
    kDemoLasersBonus,
    kDemoTwinLasersBonus,
    kDemoSpreadBonus,
    kDemoMissilesBonus,
    kDemoWaveBonus,
    kDemoBeamBonus,
    kDemoShieldBonus,
    kDemoGameBonusEnd
};

// Level 1's (level 0's enemies drop them too).
enum EDemoTownBonuses : u16
{
    kDemoTownLasersBonus = kDemoGameBonusEnd,
    kDemoTownTwinLasersBonus,
    kDemoTownSpreadBonus,
    kDemoTownMissilesBonus,
    kDemoTownWaveBonus,
    kDemoTownBeamBonus,
    kDemoTownShieldBonus,
    kDemoTownLifeBonus,
    kDemoTownBonusEnd
};

// Level 2's.
enum EDemoSeaBonuses : u16
{
    kDemoSeaSpreadBonus = kDemoTownBonusEnd,
    kDemoSeaMissilesBonus,
    kDemoSeaShieldBonus,
    kDemoSeaLifeBonus,
    kDemoSeaBonusEnd
};

// ---- Boss records ("bossy.dat") ----

enum EDemoBosses : u16
{
    kDemoTownBoss,  // the fortress
    kDemoSeaBoss,   // the battleship
    kDemoBossEnd
};

// ---- Object templates ("stw_templates.dat") ----

// Level 0's, the shaft: its scroll trigger and star-field area, then its
// enemies and people: the three waves of drones (each dropping one of level
// 1's pick-ups when all its drones are down), the two laser turrets (each
// dropping one) and the miner.
enum EDemoShaftTemplates : u16
{
    kDemoTriggerTemplate,              // a scroll trigger
    kDemoAreaTemplate,                 // a star-field area
    kDemoShaftWaveLeftTemplate,        // dives right, then left; drops lasers
    kDemoShaftWaveRightTemplate,       // dives left, then right; twin lasers
    kDemoShaftWaveMiddleTemplate,      // as the left one; drops the spread
    kDemoShaftTurretMissilesTemplate,  // drops missiles
    kDemoShaftTurretWaveTemplate,      // drops the wave gun
    kDemoShaftMinerTemplate,
    kDemoShaftTemplateEnd
};

// Level 1's.
enum EDemoTownTemplates : u16
{
    kDemoTownWaveLeftTemplate = kDemoShaftTemplateEnd,  // dives right, then left; drops lasers
    kDemoTownWaveRightTemplate,                         // dives left, then right; twin lasers
    kDemoTownWaveMiddleTemplate,                        // as the left one; drops the spread
    kDemoTownTowerMissilesTemplate,                     // drops missiles
    kDemoTownTowerWaveTemplate,                         // drops the wave gun
    kDemoTownTowerSunkTemplate,                         // the one below the ground; drops the beam
    kDemoTownTankShieldTemplate,
    kDemoTownTankLifeTemplate,
    kDemoTownWalkerTemplate,
    kDemoTownWaterTowerTemplate,
    kDemoTownFortressTemplate,
    kDemoTownTemplateEnd
};

// Level 2's.
enum EDemoSeaTemplates : u16
{
    kDemoSeaSweepRightTemplate = kDemoTownTemplateEnd,
    kDemoSeaSweepLeftTemplate,
    kDemoSeaZigzagTemplate,
    kDemoSeaPillboxSpreadTemplate,
    kDemoSeaPillboxShieldTemplate,
    kDemoSeaBoatMissilesTemplate,
    kDemoSeaBoatLifeTemplate,
    kDemoSeaCastawayTemplate,
    kDemoSeaBattleshipTemplate,
    kDemoSeaTemplateEnd
};

// ---- Game paths ("trajectories.dat") ----

// The game's own (DemoGamePaths).
enum EDemoGamePaths : u16
{
    kDemoStraightPassPath,  // down the middle
    kDemoLoopPath,          // a circle walked for ever
    kDemoSCurvePath,        // from left to right and back
    kDemoGamePathEnd
};

// Level 0's.
enum EDemoShaftPaths : u16
{
    kDemoShaftMinerRoutePath = kDemoGamePathEnd,  // along a girder and back, twice
    kDemoShaftPathEnd
};

// Level 1's (level 0's drones fly the dives too).
enum EDemoTownPaths : u16
{
    kDemoTownDiveLeftPath = kDemoShaftPathEnd,
    kDemoTownDiveRightPath,
    kDemoTownTankRoutePath,
    kDemoTownWalkRoutePath,
    kDemoTownFortressSwayPath,
    kDemoTownPathEnd
};

// Level 2's.
enum EDemoSeaPaths : u16
{
    kDemoSeaSweepRightPath = kDemoTownPathEnd,
    kDemoSeaSweepLeftPath,
    kDemoSeaZigzagPath,
    kDemoSeaLowerCrossingPath,
    kDemoSeaUpperCrossingPath,
    kDemoSeaShipSwayPath,
    kDemoSeaCastawayRoutePath,  // twice round an island on its beach
    kDemoSeaPathEnd
};

// The first id of each level's block, as the tests and the other levels
// name them.
constexpr u16 kDemoTownFirstBonus = kDemoTownLasersBonus;
constexpr u16 kDemoTownFirstTemplate = kDemoTownWaveLeftTemplate;
constexpr u16 kDemoTownFirstPath = kDemoTownDiveLeftPath;
constexpr u16 kDemoSeaFirstBonus = kDemoSeaSpreadBonus;
constexpr u16 kDemoSeaFirstTemplate = kDemoSeaSweepRightTemplate;
constexpr u16 kDemoSeaFirstPath = kDemoSeaSweepRightPath;

// One part's blocks: [first, end) in each shared file; a part with no
// records for a file has an empty block there.
struct SDemoBlock
{
    int first = 0, end = 0;
};
struct SDemoBlocks
{
    SDemoBlock frameSets, ships, bonuses, bosses, templates, paths;
};

constexpr SDemoBlocks kDemoGameBlocks = {{kDemoShip, kDemoGameFrameSetEnd},
                                         {kDemoPlayerShip, kDemoShaftDroneShip},
                                         {kDemoLasersBonus, kDemoGameBonusEnd},
                                         {},
                                         {},
                                         {kDemoStraightPassPath, kDemoGamePathEnd}};
constexpr SDemoBlocks kDemoShaftBlocks = {
    {kDemoShaftDrone, kDemoShaftFrameSetEnd},      {kDemoShaftDroneShip, kDemoTownFighterShip},  {}, {},
    {kDemoTriggerTemplate, kDemoShaftTemplateEnd}, {kDemoShaftMinerRoutePath, kDemoShaftPathEnd}};
constexpr SDemoBlocks kDemoTownBlocks = {
    {kDemoTownFighter, kDemoTownFrameSetEnd},          {kDemoTownFighterShip, kDemoSeaJetShip},
    {kDemoTownLasersBonus, kDemoTownBonusEnd},         {kDemoTownBoss, kDemoSeaBoss},
    {kDemoTownWaveLeftTemplate, kDemoTownTemplateEnd}, {kDemoTownDiveLeftPath, kDemoTownPathEnd}};
constexpr SDemoBlocks kDemoSeaBlocks = {{kDemoSeaJet, kDemoSeaFrameSetEnd},
                                        {kDemoSeaJetShip, kDemoShipEnd},
                                        {kDemoSeaSpreadBonus, kDemoSeaBonusEnd},
                                        {kDemoSeaBoss, kDemoBossEnd},
                                        {kDemoSeaSweepRightTemplate, kDemoSeaTemplateEnd},
                                        {kDemoSeaSweepRightPath, kDemoSeaPathEnd}};
