#include <gtest/gtest.h>

#include <algorithm>

#include "HostTestSupport.h"
#include "app/CApplication.h"

using Log = std::vector<std::string>;

namespace
{
std::vector<u32> Gaps(const std::vector<u32>& times)
{
    std::vector<u32> gaps;
    for (size_t i = 1; i < times.size(); ++i)
    {
        gaps.push_back(times[i] - times[i - 1]);
    }
    return gaps;
}
}  // namespace

TEST(FrameLoopTest, CallOrderOfAFrameAndAQuitCodeClosesInTheSameFrame)
{
    SHostRig rig;
    ASSERT_TRUE(rig.app.InitInstance(2));
    rig.game.onTick = [&](int tick)
    {
        if (tick == 2)
        {
            rig.game.quitCode = 1;
        }
    };
    EXPECT_EQ(rig.app.Run(), 0);
    // The close posted at the end of frame 2 is carried out before a third frame.
    const Log expected = {
        "create",  "init",        "start", "seed 1000 0", "menu", "seed 1000 0", "seedRandom 1000 1000 54321",
        "tick",    "endKeyFrame", "sound", "present",     "tick", "endKeyFrame", "sound",
        "present", "save",        "delete"};
    EXPECT_EQ(rig.log, expected);
    EXPECT_NE(rig.game.presenter, nullptr);  // pictures shown while loading reach the window
    EXPECT_EQ(rig.app.MainWindow(), nullptr);
}

TEST(FrameLoopTest, PacingKeepsOneFrameEvery30Ms)
{
    struct SCase
    {
        u32 start;
        u32 tickMs;
        std::vector<u32> gaps;    // between tick starts from the second frame on
        std::vector<u32> sleeps;  // frames 2 to 5 (the first ends long after the old frame end)
    };
    const SCase cases[] = {
        // A 45 ms tick: the next frame starts at once, no sleeping.
        {1000, 45, {45, 45, 45}, {}},
        // A 5 ms tick: a sleep to 1 ms before the mark, then yields (one with
        // this clock, whose yield lets 1 ms pass) up to it.
        {1000, 5, {30, 30, 30}, {24, 0, 24, 0, 24, 0, 24, 0}},
        // 1 ms left: no sleep, only the yields.
        {1000, 29, {30, 30, 30}, {0, 0, 0, 0}},
        {1000, 30, {30, 30, 30}, {}},
        // The 32-bit clock wraps in the middle of the run.
        {0xFFFFFFC0u, 5, {30, 30, 30}, {24, 0, 24, 0, 24, 0, 24, 0}},
    };
    for (const SCase& c : cases)
    {
        SHostRig rig;
        rig.clock.Set(c.start);
        rig.app.frameEnd = c.start - 100;
        rig.game.tickMs = c.tickMs;
        rig.game.onTick = [&](int tick)
        {
            if (tick == 5)
            {
                rig.game.quitCode = 1;
            }
        };
        ASSERT_TRUE(rig.app.InitInstance(1));
        rig.app.Run();
        ASSERT_EQ(rig.game.tickStarts.size(), 5u);
        const std::vector<u32> gaps = Gaps(rig.game.tickStarts);
        EXPECT_EQ(std::vector<u32>(gaps.begin() + 1, gaps.end()), c.gaps) << "tick " << c.tickMs;
        // Every wait sleeps to just before the mark and yields the last millisecond.
        EXPECT_EQ(rig.clock.sleeps, c.sleeps) << "tick " << c.tickMs;
    }
}

namespace
{
// A clock whose sleeps wake late by the given amounts, one per sleep.
class CLateClock : public CClockSpy
{
public:
    void SleepUntil(u32 deadline) override
    {
        CClockSpy::SleepUntil(deadline);
        if (!lateness.empty())
        {
            Advance(lateness.front());
            lateness.erase(lateness.begin());
        }
    }
    std::vector<u32> lateness;
};
}  // namespace

// The schedule keeps to marks 30 ms apart: a late wake-up makes that frame
// late and the next wait shorter, so the frame after is on its mark again; a
// frame that ran long, or a wake-up a whole frame late, starts the marks
// again from its end.
TEST(FrameLoopTest, FramesStayOnTheirMarksAfterALateWakeUp)
{
    struct SCase
    {
        std::vector<u32> tickMs;    // per frame (the last repeats)
        std::vector<u32> lateness;  // per sleep
        std::vector<u32> starts;    // tick starts from the third frame on
    };
    const SCase cases[] = {
        // On time: 1035, 1065, 1095, ...
        {{5}, {0}, {1035, 1065, 1095, 1125, 1155}},
        // The wait before the fourth frame wakes 3 ms late (1067); the fifth is on its mark.
        {{5}, {0, 3}, {1035, 1067, 1095, 1125, 1155}},
        // A late wake-up (1067), then a frame that runs past its mark (1095):
        // the next starts at once, and the marks start again from there.
        {{5, 5, 5, 29, 5}, {0, 3}, {1035, 1067, 1096, 1126, 1156}},
        // A wake-up late by 40 ms: the marks start again from 1104.
        {{5}, {0, 40}, {1035, 1104, 1134, 1164, 1194}},
        // A 45 ms frame: the next starts at once, 30 ms marks from its end.
        {{5, 5, 45, 5}, {}, {1035, 1080, 1110, 1140, 1170}},
    };
    for (const SCase& c : cases)
    {
        std::vector<std::string> log;
        CLateClock clock;
        clock.Set(1000);
        clock.lateness = c.lateness;
        CFakeDesktop desktop;
        CMessageQueue queue;
        CScriptedSource source;
        queue.SetSource(&source);
        CDisplaySpy display;
        CProfile profile("");
        CStubGame game(log);
        game.clock = &clock;
        CZarnixApp app({clock, desktop, queue, profile, display}, game);
        app.frameEnd = 900;
        game.onTick = [&](int tick)
        {
            const size_t i = static_cast<size_t>(tick) - 1;
            // Each frame's tick takes its own time.
            clock.Advance(c.tickMs[std::min(i, c.tickMs.size() - 1)]);
        };
        app.SetFrameLimit(7);
        ASSERT_TRUE(app.InitInstance(1));
        app.Run();
        ASSERT_EQ(game.tickStarts.size(), 7u);
        EXPECT_EQ(std::vector<u32>(game.tickStarts.begin() + 2, game.tickStarts.end()), c.starts)
            << "case " << &c - cases;
    }
}

TEST(FrameLoopTest, InactiveFramesSleep300MsWithoutATickButStillPresent)
{
    SHostRig rig;
    rig.source.script = [](int poll, CMessageQueue& queue)
    {
        if (poll == 1)
        {
            queue.PostMessage(WM_ACTIVATEAPP, 0);
        }
        if (poll == 5)
        {
            queue.PostMessage(WM_CLOSE);
        }
    };
    ASSERT_TRUE(rig.app.InitInstance(0));
    EXPECT_EQ(rig.app.Run(), 0);
    EXPECT_EQ(rig.game.ticks, 0);
    EXPECT_EQ(rig.app.FramesRun(), 2u);
    EXPECT_EQ(rig.clock.sleeps, (std::vector<u32>{300, 300}));
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "present"), 2);
    // Hidden for full screen (twice, count -2), shown again while inactive (count 0).
    EXPECT_EQ(rig.desktop.cursorCalls, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(rig.desktop.cursorCount, 0);
    EXPECT_FALSE(rig.display.IsOpen());  // the display went back to the desktop at exit
}

TEST(FrameLoopTest, AFailureDuringPlayIsShownOnceBeforeTheClose)
{
    struct SCase
    {
        u8 code;
        int status;
        size_t messages;
    };
    // 1 is the player's own quit from the menu; anything else is a failure.
    const SCase cases[] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 1}};
    for (const SCase& c : cases)
    {
        SHostRig rig;
        rig.game.onTick = [&](int tick)
        {
            if (tick == 2)
            {
                rig.game.quitCode = c.code;
            }
        };
        ASSERT_TRUE(rig.app.InitInstance(1));
        EXPECT_EQ(rig.app.Run(), c.status);
        EXPECT_EQ(rig.game.ticks, 2);
        EXPECT_EQ(rig.desktop.messages.size(), c.messages);
        EXPECT_EQ(rig.log.back(), "delete");
        EXPECT_EQ(rig.log[rig.log.size() - 2], "save");
    }
}

TEST(FrameLoopTest, FrameLimitClosesLikeTheWindow)
{
    SHostRig rig;
    rig.app.SetFrameLimit(3);
    ASSERT_TRUE(rig.app.InitInstance(1));
    EXPECT_EQ(rig.app.Run(), 0);
    EXPECT_EQ(rig.game.ticks, 3);
    EXPECT_EQ(rig.log.back(), "delete");
}

TEST(FrameLoopTest, FailedStartEndsWithTheMessageAndNoFrame)
{
    const std::string corrupted = "Game files are corrupted.\nPlease reinstall the game.";
    const std::string noMemory = "Not enough memory to run the game.\nClose other programs and try again.";
    struct SCase
    {
        u32 mode;
        u8 afterInit, afterStart;
        Log log;
        bool screen = true;                    // a current screen after Start
        const std::string* message = nullptr;  // null: the damaged-files message
    };
    const SCase cases[] = {
        // The package was not opened: nothing more runs, and the player's
        // "game.cfg" is left alone (the settings were never loaded).
        {1, 5, 0, {"create", "init", "delete"}},
        {0, 5, 0, {"create", "init", "delete"}},
        // Any other failure of Init stops there too; only a shortage of
        // memory says so instead of blaming the files.
        {1, 4, 0, {"create", "init", "delete"}},
        {1, kQuitNoMemory, 0, {"create", "init", "delete"}, true, &noMemory},
        {0, kQuitNoMemory, 0, {"create", "init", "delete"}, true, &noMemory},
        // No frame buffer after Start: no menu; the loaded settings are kept.
        {1, 0, 2, {"create", "init", "start", "save", "delete"}},
        {2, 0, 7, {"create", "init", "start", "save", "delete"}},
        // No screen after Start (the heap was full) and no quit code: no menu either.
        {1, 0, 0, {"create", "init", "start", "save", "delete"}, false},
        {0, 0, 0, {"create", "init", "start", "save", "delete"}, false},
    };
    for (const SCase& c : cases)
    {
        SHostRig rig;
        rig.game.quitAfterInit = c.afterInit;
        rig.game.quitAfterStart = c.afterStart;
        rig.game.screenAfterStart = c.screen;
        // The game's own account of a missing package goes to standard error
        // beside the message box; other failures have none to give.
        const std::string missing = "cannot open \"data.pak\" in /games/zarnix";
        if (c.afterInit == kQuitNoPackage)
            rig.game.failureDetail = missing;
        bool displayOpenAtMessage = true;
        rig.desktop.onMessage = [&] { displayOpenAtMessage = rig.display.IsOpen(); };
        ASSERT_TRUE(rig.app.InitInstance(c.mode));
        EXPECT_EQ(rig.app.Run(), 1);
        EXPECT_EQ(rig.log, c.log) << int(c.afterInit) << " " << int(c.afterStart);
        EXPECT_EQ(rig.game.ticks, 0);
        ASSERT_EQ(rig.desktop.messages.size(), 1u);
        EXPECT_EQ(rig.desktop.messages[0], c.message ? *c.message : corrupted);
        EXPECT_EQ(rig.desktop.lastFlags, 0x30u);
        EXPECT_EQ(rig.desktop.errors, c.afterInit == kQuitNoPackage ? std::vector<std::string>{missing}
                                                                    : std::vector<std::string>{});
        const size_t shows = static_cast<size_t>(
            std::count(rig.desktop.cursorCalls.begin(), rig.desktop.cursorCalls.end(), true));
        EXPECT_EQ(shows, 3u);
        if (c.mode == 0)
        {
            EXPECT_FALSE(displayOpenAtMessage);
        }
    }
}
