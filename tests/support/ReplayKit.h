// What the headless replays of the demo's levels share (the replay tests and
// the game's benchmarks): mkdemo's data made in a folder, the running frame
// hash and the captured frames, the sway of the key scripts, the autopilot
// that steers the ship under what stands ahead of it, and the watches that
// tell what a run met, shot down, picked up and took.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Types.h"
#include "game/CPlayerShip.h"
#include "headless/ReplayCommandLine.h"

class CFrameDriver;
class CLevelRoad;
class CGameObject;
class CObjectList;

namespace replaykit
{
// Runs mkdemo into `dir` (made when missing). False when mkdemo is not built
// or fails; *output then says why.
bool MakeDemoData(const std::string& dir, std::string* output);

// One frame of the driver's game on the road into a level: false when the
// frame could not run or the level could not be built.
bool StepOnRoad(CFrameDriver* driver, CLevelRoad* road);

// Steps the driver's game along the road into level `level` (as the menu's
// start and a retry enter it) for at most `bound` frames; true once the
// level is entered, false when it could not be built or the game ended.
bool EnterLevel(CFrameDriver* driver, int level, u32 bound);

// The running hash of a replay with one more frame folded in.
u64 FoldFrame(u64 hash, const u16* frameBuffer);

// With ZARNIX_REPLAY_SHOTS naming a folder, writes every 100th frame there as
// "<prefix><frame>.bmp", to be looked at.
void ShootFrame(const u16* frameBuffer, u32 frame, const char* prefix);

// A sway either side every 100 frames, from frame 60 while the frame is
// below `end`: left for 16 frames, right for 32, left for 16.
void AddSway(std::vector<SScriptedKey>* keys, u32 end);

// The x of the autopilot's goal: the lowest enemy, person or pick-up still
// standing in the view above the ship (a person or pick-up to be touched,
// an enemy to be shot at from below), or -1.
i32 StandingGoal(CObjectList* list, const CPlayerShip* ship, i32 viewTop);
// Moves the ship two pixels a frame toward the goal's x (none for -1).
void SteerToward(CPlayerShip* ship, i32 goal);

size_t CountObjects(CObjectList* list);

// The ship's holdings that pick-ups raise.
struct SHoldings
{
    int levels[CPlayerShip::kWeaponKinds] = {};
    int lives = 0;
    i32 shield = 0;

    static SHoldings Of(const CPlayerShip* ship);
    bool AnyAbove(const SHoldings& before) const;
};

// Actors of one type that vanish from the list while inside the view: enemy
// ships shot down (the ones that fly out leave below it), people picked up
// (the ones walked past leave below it, the ones killed first lie there).
struct SVanishWatch
{
    i32 type;
    std::vector<std::pair<const CGameObject*, i32>> last;  // actor, y in pixels

    bool Step(CObjectList* list, i32 viewTop);
};

// What was seen of one kind of enemy.
struct SKind
{
    bool met = false;
    bool destroyed = false;
};

// What a run has seen of the level's actors so far.
struct SSightings
{
    SKind waves, ships, targets, vehicles, humans, structures, boss, parts;
    bool rescued = false;
    bool bossDown = false;
    bool sunkMet = false;  // a ground target in depth
};

// Adds what the list holds now to *seen.
void Look(CObjectList* list, SSightings* seen);

// A level played with the autopilot: entered by the road to `level` from a
// new game, the ship made invulnerable and given the twin lasers at their
// top level once it is there, and steered under what stands ahead of it
// (on top of the key script) until the level ends.
struct SAutopilotPlay
{
    u32 seed = 0;
    u32 frames = 0;  // frames run at the most
    std::vector<SScriptedKey> keys;
    int level = 0;
    int gameLength = -1;          // the game length set at the start (-1: the driver's own)
    const char* shotPrefix = "";  // of the frames ShootFrame writes
};

// What an autopilot run saw, kept up to the level's end; backInMenu and the
// hash go on to the last frame run.
struct SAutopilotRun : SSightings
{
    bool entered = false;
    bool bonusTaken = false;
    bool backInMenu = false;  // the game ended after the results
    u32 endFrame = 0;
    i32 endCode = 0;
    int outcome = -1;
    i32 minPercent = 100, maxPercent = 0;
    size_t maxObjects = 0;
    u64 hash = 0;
};

SAutopilotRun PlayWithAutopilot(const std::string& dataDir, const SAutopilotPlay& play);
}  // namespace replaykit
