// The menu-return log notes a return only on the frame that goes from a
// level to the menu (a run that starts in the menu has not returned), with
// the arena's figures at that point, and describes it in one line.
#include "headless/CMenuReturnLog.h"

#include <gtest/gtest.h>

#include "engine/CHeap.h"
#include "frontend/CGameApp.h"

TEST(MenuReturnLog, NotesEachFrameThatGoesFromALevelToTheMenu)
{
    CGameApp game;
    game.heap = new CHeap(&game);
    ASSERT_TRUE(game.heap->HasArena());
    ASSERT_NE(game.heap->Alloc(100), nullptr);  // seven units
    u32 freeBytes = 0;
    game.heap->GetStats(&freeBytes, nullptr, nullptr);

    CMenuReturnLog log;
    // In the menu, a level, the level again, the menu, the menu again.
    const struct
    {
        u8 inMenu;
        bool noted;
    } frames[] = {{1, false}, {0, false}, {0, false}, {1, true}, {1, false}, {0, false}, {1, true}};
    for (u32 f = 0; f < sizeof frames / sizeof frames[0]; ++f)
    {
        game.inMenu = frames[f].inMenu;
        EXPECT_EQ(log.AfterFrame(&game, f), frames[f].noted) << f;
    }
    EXPECT_FALSE(log.AfterFrame(nullptr, 7));
    ASSERT_EQ(log.Returns().size(), 2u);
    const SMenuReturn& first = log.Returns()[0];
    EXPECT_EQ(first.number, 1u);
    EXPECT_EQ(first.frame, 3u);
    EXPECT_EQ(first.pageId, 0u);  // no page is current
    EXPECT_EQ(first.heapInUse, 112u);
    EXPECT_EQ(first.largestFree, freeBytes);
    EXPECT_EQ(first.systemBytes, g_heapCounters.systemBytes);
    EXPECT_EQ(log.Returns()[1].number, 2u);
    EXPECT_EQ(log.Returns()[1].frame, 6u);
}

TEST(MenuReturnLog, OneLineEachReturn)
{
    SMenuReturn r;
    r.number = 3;
    r.frame = 41230;
    r.pageId = 10;
    r.heapInUse = 123456;
    r.largestFree = 789;
    r.systemBytes = 5000000000ull;
    EXPECT_EQ(DescribeMenuReturn(r),
              "menu 3 at frame 41230 (page 10): heap in use 123456 bytes, largest free 789 "
              "bytes, system heap 5000000000 bytes");
}
