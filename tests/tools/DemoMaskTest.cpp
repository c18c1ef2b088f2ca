// The demo's transition mask: its diagonal wipe by hand, and the wipe read
// back from a packed package by a mask transition.
#include "tools/demo/DemoMask.h"
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "graphics/CTransition.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// (x + y) x 29 / 638 plus a quarter of the 4 x 4 Bayer matrix's entry.
TEST(DemoMask, DiagonalWipeByHand)
{
    const std::vector<u8> mask = DiagonalWipeMask();
    ASSERT_EQ(mask.size(), 304u * 336u);
    auto at = [&mask](u32 x, u32 y) { return mask[y * 304 + x]; };
    EXPECT_EQ(at(0, 0), 0);       // 0 + 0
    EXPECT_EQ(at(1, 0), 2);       // 0 + 8 / 4
    EXPECT_EQ(at(2, 1), 3);       // 0 + 14 / 4
    EXPECT_EQ(at(100, 120), 10);  // 220 x 29 / 638 = 10, + 0 / 4
    EXPECT_EQ(at(302, 335), 31);  // 637 x 29 / 638 = 28, + 13 / 4 = 3
    EXPECT_EQ(at(303, 335), 30);  // 29 + 5 / 4 = 1
    EXPECT_LE(*std::max_element(mask.begin(), mask.end()), 32);
}

TEST(DemoMask, ThePackedWipeDrivesAMaskTransition)
{
    CTempDataFolder folder;
    ASSERT_TRUE(folder.WritePackage({{"mask1.raw", DiagonalWipeMask()}}, 2));
    CEngine engine;
    new CHeap(&engine);
    engine.frameBuffer = static_cast<u16*>(CountedAlloc(CEngine::kFrameBufferBytes));
    engine.bufferWidth = 304;
    engine.bufferHeight = 336;
    engine.package = new CPakFile();
    ASSERT_TRUE(engine.package->Open(&engine));
    CTransition transition(&engine);
    // Type 9 (white where reached), in over 2 frames: T = 16 on the first.
    ASSERT_TRUE(transition.Start(1, 9, 2, 0, 0, 7));
    std::fill(engine.frameBuffer, engine.frameBuffer + 304 * 336, 0x1234);
    transition.Update(7);
    EXPECT_EQ(engine.frameBuffer[0], 0xFFFF);
    EXPECT_EQ(engine.frameBuffer[335 * 304 + 303], 0x1234);
    u32 white = 0;
    for (u32 i = 0; i < 304u * 336u; ++i)
        white += engine.frameBuffer[i] == 0xFFFF;
    EXPECT_GT(white, 304u * 336u / 3);
    EXPECT_LT(white, 304u * 336u * 2 / 3);
}
