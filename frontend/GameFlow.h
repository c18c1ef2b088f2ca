// The game's transition codes and what the per-frame tick does with them.
//
// Any part of the game may set a transition code; the tick acts on it at the
// start of the next frame: it tears the current screen down and builds the
// menu or a level, carrying the player's ship from level to level.
#pragma once

#include "engine/Types.h"

enum GameTransitionCode : u8
{
    kTransitionNone = 0,
    kTransitionLevelDone = 1,
    kTransitionLevelFailed = 2,
    kTransitionGameOver = 3,
    kTransitionNewGame = 4,
    kTransitionLeave = 5,  // leave for the menu
    kTransitionRenewHeap = 7,
};

// Why a game ended: picks the menu page shown next.
enum GameEndReason : int
{
    kEndNone = -1,
    kEndThreeLevels = 0,
    kEndEightLevels = 1,
    kEndGameOver = 2,
    kEndLeft = 3,  // left through the exit pop-up
};

constexpr int kLevelsPerTier = 8;
constexpr i8 kMenuLevel = -1;

// What one transition code does, worked out before anything is torn down.
struct STransitionPlan
{
    u8 code = kTransitionNone;  // the code after the decision (1 may become 4)
    i8 levelIndex = 0;          // the level to build, kMenuLevel for the menu
    u8 tier = 0;
    int reason = kEndNone;  // set when the menu is built
    bool stopMusic = false;
    bool saveFromOldShip = false;     // code 1: the ship's state goes on to the next level
    bool renewHeap = false;           // code 7: nothing is built this frame
    bool build = false;               // codes 1 to 5
    bool restoreIntoNewShip = false;  // codes 1 and 2
    bool saveFromNewShip = false;     // codes 3 and 4 with a level: the baseline of a retry
    bool resetFrameCounter = false;   // codes 3 and 4
};

STransitionPlan PlanTransition(u8 code, i8 levelIndex, u8 tier, u8 gameLength);

// Index into the game's menu page table of the page shown after a game.
int EndPageIndex(int reason);
