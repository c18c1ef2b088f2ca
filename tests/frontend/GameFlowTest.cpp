#include "frontend/GameFlow.h"

#include <gtest/gtest.h>

namespace
{
// What a transition code leads to. page is the index into the menu page table
// (-1 when a level is built); carry is what happens to the ship's state:
// "keep" saved from the old ship and restored into the new one, "retry"
// restored from the level's baseline, "base" a new baseline taken from the
// new ship, "-" nothing.
struct Row
{
    u8 tier, level, code;
    u8 gameLength;
    int nextLevel;
    u8 nextTier;
    int page;
    const char* carry;
    bool resetsFrameCounter;
};

const char* Carry(const STransitionPlan& p)
{
    if (p.saveFromOldShip && p.restoreIntoNewShip)
        return "keep";
    if (p.restoreIntoNewShip)
        return "retry";
    if (p.saveFromNewShip)
        return "base";
    return "-";
}

const Row kRows[] = {
    // Level done: three-level game (tier 0) ends after level 2.
    {0, 0, 1, 0, 1, 0, -1, "keep", false},
    {0, 1, 1, 0, 2, 0, -1, "keep", false},
    {0, 2, 1, 0, -1, 0, 3, "-", true},
    // Eight-level game (tier 1) ends after level 7.
    {1, 6, 1, 1, 7, 1, -1, "keep", false},
    {1, 7, 1, 1, -1, 1, 4, "-", true},
    // Endless: level 7 leads to level 0 of the next tier, carrying the ship.
    {2, 7, 1, 2, 0, 3, -1, "keep", false},
    {3, 2, 1, 2, 3, 3, -1, "keep", false},
    {9, 7, 1, 2, 0, 10, -1, "keep", false},
    // Level failed: the same level again from its baseline.
    {1, 4, 2, 1, 4, 1, -1, "retry", false},
    {0, 0, 2, 0, 0, 0, -1, "retry", false},
    // Game over and leaving through the pop-up: the menu, each with its page.
    {1, 5, 3, 1, -1, 1, 1, "-", true},
    {2, 3, 5, 2, -1, 2, 2, "-", false},
    // New game: level 0 at the tier of the game-length option.
    {1, 0, 4, 2, 0, 2, -1, "base", true},
    {2, 6, 4, 0, 0, 0, -1, "base", true},
};

TEST(GameFlow, TransitionTable)
{
    for (const Row& r : kRows)
    {
        const STransitionPlan p = PlanTransition(r.code, static_cast<i8>(r.level), r.tier, r.gameLength);
        const std::string where = "tier " + std::to_string(r.tier) + " level " + std::to_string(r.level) +
                                  " code " + std::to_string(r.code);
        EXPECT_TRUE(p.build) << where;
        EXPECT_EQ(p.levelIndex, r.nextLevel) << where;
        EXPECT_EQ(p.tier, r.nextTier) << where;
        EXPECT_EQ(p.levelIndex < 0 ? EndPageIndex(p.reason) : -1, r.page) << where;
        EXPECT_STREQ(Carry(p), r.carry) << where;
        EXPECT_EQ(p.resetFrameCounter, r.resetsFrameCounter) << where;
    }
}

TEST(GameFlow, FinishedGameBecomesNewGameCode)
{
    // The code-1 save still happens, but the code-4 road follows the build:
    // no level, so no baseline; the frame counter restarts.
    const STransitionPlan p = PlanTransition(kTransitionLevelDone, 2, 0, 0);
    EXPECT_EQ(p.code, kTransitionNewGame);
    EXPECT_TRUE(p.saveFromOldShip);
    EXPECT_FALSE(p.restoreIntoNewShip);
    EXPECT_FALSE(p.saveFromNewShip);
    EXPECT_TRUE(p.stopMusic);
}

TEST(GameFlow, MusicStops)
{
    EXPECT_TRUE(PlanTransition(1, 0, 1, 1).stopMusic);
    EXPECT_TRUE(PlanTransition(2, 0, 1, 1).stopMusic);
    EXPECT_TRUE(PlanTransition(3, 0, 1, 1).stopMusic);
    EXPECT_FALSE(PlanTransition(4, -1, 1, 1).stopMusic);
    EXPECT_TRUE(PlanTransition(5, 0, 1, 1).stopMusic);
}

TEST(GameFlow, RenewHeapAndUnknownCodesBuildNothing)
{
    const STransitionPlan renew = PlanTransition(kTransitionRenewHeap, 3, 1, 1);
    EXPECT_TRUE(renew.renewHeap);
    EXPECT_FALSE(renew.build);
    EXPECT_EQ(renew.levelIndex, 3);
    for (u8 code : {6, 8, 255})
    {
        const STransitionPlan p = PlanTransition(code, 3, 1, 1);
        EXPECT_FALSE(p.build) << int(code);
        EXPECT_FALSE(p.renewHeap) << int(code);
        EXPECT_EQ(p.levelIndex, 3) << int(code);
    }
}

TEST(GameFlow, EndPages)
{
    EXPECT_EQ(EndPageIndex(kEndThreeLevels), 3);
    EXPECT_EQ(EndPageIndex(kEndEightLevels), 4);
    EXPECT_EQ(EndPageIndex(kEndGameOver), 1);
    EXPECT_EQ(EndPageIndex(kEndLeft), 2);
}
}  // namespace
