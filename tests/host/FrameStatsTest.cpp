#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "host/CFrameStats.h"

namespace
{
u64 g_wallUs = 0;
u64 g_cpuUs = 0;
u64 WallUs()
{
    return g_wallUs;
}
u64 CpuUs()
{
    return g_cpuUs;
}

class CCountingPresenter : public CPresenter
{
public:
    void PresentNow(const u16*) override { ++shown; }
    int shown = 0;
};
}  // namespace

// The figures worked out by hand: after the second frame (which follows the
// first at once and is not counted), gaps of 30.0, 30.0, 30.5 and 29.5 ms
// over 120 ms of frames, during which the process used 6 ms of processor time.
TEST(FrameStatsTest, ReportsStartUpGapPercentilesAndProcessorShare)
{
    std::vector<std::string> log;
    CStubGame game(log);
    CFrameStats stats(game, 1000, &WallUs, &CpuUs);
    CCountingPresenter presenter;
    stats.Create(&presenter);
    ASSERT_NE(game.presenter, nullptr);
    g_wallUs = 5000;
    game.presenter->PresentNow(nullptr);  // the loading picture
    g_wallUs = 6000;
    game.presenter->PresentNow(nullptr);
    EXPECT_EQ(presenter.shown, 2);

    const u64 ticks[] = {10000, 10100, 40100, 70100, 100600, 130100};
    const u64 cpu[] = {1000, 2000, 3000, 4000, 6000, 8000};
    for (int i = 0; i < 6; ++i)
    {
        g_wallUs = ticks[i];
        g_cpuUs = cpu[i];
        stats.Tick();
    }
    EXPECT_EQ(game.ticks, 6);
    EXPECT_EQ(stats.Report(),
              "startup: picture 4.0 ms, first frame 9.0 ms; frames 6, gap ms p1 29.500 p50 30.000 "
              "p99 30.500 max 30.500 mean 30.000; cpu 5.0%");
}

TEST(FrameStatsTest, NoFrameAndNoPicture)
{
    std::vector<std::string> log;
    CStubGame game(log);
    CFrameStats stats(game, 0, &WallUs, &CpuUs);
    stats.Create(nullptr);
    EXPECT_EQ(game.presenter, nullptr);  // no window: nothing to show pictures in
    EXPECT_EQ(stats.Report(), "startup: no frame");
}
