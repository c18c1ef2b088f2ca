/*
 * Turns a transition code, the current level and the tier into an STransitionPlan before anything
 * is torn down. PlanTransition sets the flags for each code and calls PlanLevelDone, which moves
 * to the next level and either ends the game or raises the tier. EndPageIndex maps the plan's end
 * reason to a menu page.
 */
#include "frontend/GameFlow.h"

namespace
{
// Code 1: the next level, or the end of the game at the tier's last level.
void PlanLevelDone(STransitionPlan* p)
{
    p->stopMusic = true;
    p->saveFromOldShip = true;
    p->levelIndex = static_cast<i8>(p->levelIndex + 1);
    int reason = kEndNone;
    // Tier 0 ends after its third level (index 2 becomes 3), tier 1 after its eighth (7 becomes
    // 8); any higher tier wraps 8 back to 0 one tier up.
    if (p->tier == 0)
    {
        if (p->levelIndex > 2)
            reason = kEndThreeLevels;
    }
    else if (p->tier == 1)
    {
        if (p->levelIndex >= kLevelsPerTier)
            reason = kEndEightLevels;
    }
    else if (p->levelIndex >= kLevelsPerTier)
    {
        // Endless play: the next round of levels is a tier harder.
        p->tier = static_cast<u8>(p->tier + 1);
        p->levelIndex = 0;
    }
    // An ended game turns code 1 into code 4 with the menu level, so the checks after the switch
    // in PlanTransition see code 4.
    if (reason != kEndNone)
    {
        p->levelIndex = kMenuLevel;
        p->reason = reason;
        p->code = kTransitionNewGame;
    }
}
}  // namespace

STransitionPlan PlanTransition(u8 code, i8 levelIndex, u8 tier, u8 gameLength)
{
    STransitionPlan p;
    p.code = code;
    p.levelIndex = levelIndex;
    p.tier = tier;
    switch (code)
    {
    case kTransitionLevelDone:
        PlanLevelDone(&p);
        break;
    case kTransitionLevelFailed:
        p.stopMusic = true;
        break;
    case kTransitionGameOver:
        p.stopMusic = true;
        p.levelIndex = kMenuLevel;
        p.reason = kEndGameOver;
        break;
    case kTransitionNewGame:
        p.levelIndex = 0;
        p.tier = gameLength;
        break;
    case kTransitionLeave:
        p.stopMusic = true;
        p.levelIndex = kMenuLevel;
        p.reason = kEndLeft;
        break;
    case kTransitionRenewHeap:
        p.renewHeap = true;
        return p;
    default:
        return p;
    }
    p.build = true;
    p.restoreIntoNewShip = p.code == kTransitionLevelDone || p.code == kTransitionLevelFailed;
    if (p.code == kTransitionGameOver || p.code == kTransitionNewGame)
    {
        // False for kMenuLevel, so game over and an ended game save nothing; a new game at level 0
        // saves.
        p.saveFromNewShip = p.levelIndex >= 0;
        p.resetFrameCounter = true;
    }
    return p;
}

int EndPageIndex(int reason)
{
    switch (reason)
    {
    case kEndThreeLevels:
        return 3;
    case kEndEightLevels:
        return 4;
    case kEndGameOver:
        return 1;
    case kEndLeft:
        return 2;
    default:
        return 0;
    }
}
