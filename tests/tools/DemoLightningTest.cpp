// The shaft's lightning as a player meets it, played headless from the
// level's first frame through the whole climb (the view at the shaft's top
// and 200 frames more) with no key pressed, from three seeds.
//
// - Flashes are few and far apart: at most three in the level, and the
//   starts of two are never closer than 100 frames (3 seconds).
// - A flash is no white-out: in every frame a flash runs, less than a
//   quarter of the view is the flash's white (a colour a flash maps to
//   white is RGB565 0xF79E).
#include <gtest/gtest.h>

#include <vector>

#include "frontend/CGameApp.h"
#include "game/CGameScreen.h"
#include "game/GameWorld.h"
#include "headless/CFrameDriver.h"
#include "tests/support/ReplayKit.h"
#include "tests/tools/DemoDataFixture.h"

namespace
{
constexpr int kWidth = 304, kHeight = 336, kMargin = 8;
constexpr u16 kFlashWhite = 0xF79E;
constexpr u32 kClimbFrames = 1300;  // the view reaches the top after about 1100
constexpr u32 kMaxFlashes = 3;
constexpr u32 kFlashGap = 100;

class DemoLightning : public CDemoDataTest
{
protected:
    // The share of the view in the flash's white, in thousandths.
    int WhitePerMille() const
    {
        const u16* f = m_driver.Game()->frameBuffer;
        int white = 0, all = 0;
        for (int y = kMargin; y < kHeight - kMargin; ++y)
            for (int x = kMargin; x < kWidth - kMargin; ++x, ++all)
                white += f[y * kWidth + x] == kFlashWhite;
        return white * 1000 / all;
    }

    CFrameDriver m_driver;
};
}  // namespace

TEST_F(DemoLightning, ShaftFlashesAreFewApartAndNoWhiteOut)
{
    for (const u32 seed : {1u, 2u, 3u})
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ASSERT_TRUE(m_driver.Start(m_data.string(), seed, seed));
        ASSERT_TRUE(replaykit::EnterLevel(&m_driver, 0, 2000));
        std::vector<u32> starts;
        bool running = false;
        int whitest = 0;
        for (u32 frame = 0; frame < kClimbFrames; ++frame)
        {
            ASSERT_TRUE(m_driver.StepFrame());
            const CGameScreen* screen = GameScreenOf(m_driver.Game());
            ASSERT_NE(screen, nullptr);
            const bool now = screen->flashRunning != 0;
            if (now && !running)
                starts.push_back(frame);
            running = now;
            if (now)
                whitest = std::max(whitest, WhitePerMille());
        }
        EXPECT_GE(starts.size(), 1u) << "the shaft's lightning never flashed";
        EXPECT_LE(starts.size(), kMaxFlashes);
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_GE(starts[i] - starts[i - 1], kFlashGap)
                << "flashes start in frames " << starts[i - 1] << " and " << starts[i];
        EXPECT_LT(whitest, 250) << "a flash turned " << whitest / 10 << "% of the view white";
    }
}
