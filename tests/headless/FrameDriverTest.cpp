#include "headless/CFrameDriver.h"

#include <gtest/gtest.h>

#include "audio/CSoundManager.h"
#include "engine/CKeyState.h"
#include "frontend/CGameApp.h"
#include "headless/CNullAudioBackend.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demo/DemoAudio.h"
#include "tools/demo/PreviewScene.h"

namespace
{
SScriptedKey Key(u32 frame, bool down, bool host, u32 code)
{
    SScriptedKey k;
    k.frame = frame;
    k.down = down;
    k.host = host;
    k.code = code;
    return k;
}

struct FrameDriver : ::testing::Test
{
    CTempDataFolder folder;
    // The menu's scene and the scene of level 0, which some tests play.
    void SetUp() override
    {
        std::vector<DemoEntry> entries = MakeDemoMenuScene();
        for (DemoEntry& e : MakeSceneWithLevels("tware", "tdemo", 1))
            entries.push_back(std::move(e));
        ASSERT_TRUE(folder.WritePackage(entries));
    }
};

TEST(FrameDriverAlone, NoPackageNoGame)
{
    CTempDataFolder empty;
    CFrameDriver driver;
    EXPECT_FALSE(driver.Start(empty.Dir(), 1, 2));
    EXPECT_EQ(driver.QuitCode(), kQuitNoPackage);
    EXPECT_FALSE(driver.StepFrame());
    EXPECT_EQ(driver.Run(5), 0u);
    EXPECT_EQ(driver.Frame(), 0u);
}

TEST_F(FrameDriver, SeedsBothStreamsWithTheGivenValues)
{
    CFrameDriver driver;
    ASSERT_TRUE(driver.Start(folder.Dir(), 0x1234567, 0xABCDEF));
    const CGameApp& game = *driver.Game();
    EXPECT_EQ(game.seed, 0x1234567u);
    EXPECT_EQ(game.randomA.state, 0x1234567u);
    EXPECT_EQ(game.randomB.state, 0xABCDEFu);
    EXPECT_EQ(game.randomA.carry, 54321u);
    EXPECT_EQ(game.randomB.carry, 54321u);
    EXPECT_EQ(game.inMenu, 1);
    EXPECT_EQ(driver.Run(10), 10u);
    EXPECT_EQ(driver.Frame(), 10u);
    EXPECT_EQ(game.frameCounter, 10u);
}

TEST_F(FrameDriver, SameSeedsAndKeysGiveTheSameRun)
{
    auto run = [&](u32 seedA, u32 seedB)
    {
        CFrameDriver driver;
        EXPECT_TRUE(driver.Start(folder.Dir(), seedA, seedB));
        driver.Game()->transitionCode = kTransitionNewGame;
        driver.AddKeys({Key(2, true, true, 'Q'), Key(5, false, true, 'Q')});
        driver.Run(8);
        CGameApp& game = *driver.Game();
        return std::vector<u32>{game.Random(), game.Random2(),
                                static_cast<u32>(HashFrameBuffer(game.frameBuffer, 304 * 336))};
    };
    const auto first = run(77, 88);
    EXPECT_EQ(run(77, 88), first);
    EXPECT_NE(run(78, 88)[0], first[0]);
}

TEST_F(FrameDriver, ScriptedKeysArriveBeforeTheirFrame)
{
    CFrameDriver driver;
    ASSERT_TRUE(driver.Start(folder.Dir(), 1, 2));
    CGameApp& game = *driver.Game();
    game.transitionCode = kTransitionNewGame;  // play level 0
    // Added out of order; a host key (Q: fire) and a game key (pointer press).
    driver.AddKey(Key(4, false, true, 'Q'));
    driver.AddKey(Key(1, true, true, 'Q'));
    driver.AddKey(Key(2, true, false, kKeyPointerPress));
    driver.AddKey(Key(3, true, true, 0x1B));  // Escape: the exit pop-up

    driver.StepFrame();  // frame 0
    EXPECT_FALSE(game.keyMap.IsDown(kKeyFire));
    driver.StepFrame();  // frame 1
    EXPECT_TRUE(game.keyMap.IsDown(kKeyFire));
    EXPECT_TRUE(game.keyMap.WasDown(kKeyFire));  // the frame has ended
    driver.StepFrame();                          // frame 2
    EXPECT_TRUE(game.keyMap.IsDown(kKeyPointerPress));
    EXPECT_EQ(game.popup, nullptr);
    driver.StepFrame();  // frame 3: the request is made and the pop-up opens
    EXPECT_NE(game.popup, nullptr);
    driver.StepFrame();  // frame 4
    EXPECT_FALSE(game.keyMap.IsDown(kKeyFire));

    // Events for frames already run are dropped.
    driver.AddKey(Key(1, true, true, 'A'));
    driver.StepFrame();
    EXPECT_FALSE(game.keyMap.IsDown(kKeySpecial));
}

TEST_F(FrameDriver, StopsWhenTheGameQuits)
{
    CFrameDriver driver;
    ASSERT_TRUE(driver.Start(folder.Dir(), 1, 2));
    EXPECT_EQ(driver.Run(3), 3u);
    driver.Game()->quitCode = kQuitMenu;
    EXPECT_FALSE(driver.StepFrame());
    EXPECT_EQ(driver.Run(3), 0u);
    EXPECT_EQ(driver.Frame(), 3u);
}
}  // namespace

TEST_F(FrameDriver, SoundPlaysSilentlyAtTheFramesPace)
{
    std::vector<DemoEntry> entries = MakeDemoMenuScene();
    entries.emplace_back("soundtrack.mod", MakeDemoAudio().back().second);
    ASSERT_TRUE(folder.WritePackage(entries));
    // The driver's own output opens and is played as the frames run: each
    // frame plays some of what waits in it, and no more than the three
    // buffers the sound manager keeps queued ever wait (it keeps nothing of
    // what it played).
    {
        CFrameDriver driver;
        ASSERT_TRUE(driver.Start(folder.Dir(), 1, 2));
        ASSERT_NE(driver.Audio(), nullptr);
        ASSERT_TRUE(driver.Audio()->IsOpen());
        ASSERT_NE(driver.Game()->sound, nullptr);
        driver.Game()->ApplySettings();
        const u32 buffers = 3 * driver.Game()->sound->Mixer().BufferLength();
        u32 waiting = driver.Audio()->QueuedSamples();
        for (int frame = 0; frame < 90; ++frame)
        {
            ASSERT_TRUE(driver.StepFrame());
            ASSERT_NE(driver.Audio()->QueuedSamples(), waiting) << frame;
            waiting = driver.Audio()->QueuedSamples();
            ASSERT_LE(waiting, buffers) << frame;
        }
    }
    // An output handed in is the one played, and what it plays is heard.
    CAudioSpy spy;
    CFrameDriver driver(&spy);
    ASSERT_TRUE(driver.Start(folder.Dir(), 1, 2));
    ASSERT_EQ(driver.Audio(), &spy);
    ASSERT_TRUE(spy.IsOpen());
    // The volumes reach the sound manager when settings are applied (each
    // menu page does so on entry).
    driver.Game()->ApplySettings();
    driver.Run(30);
    spy.played.clear();
    driver.Run(60);
    // 60 frames of 30 ms at the device's rate, give or take the three
    // buffers the device keeps queued.
    const size_t expected = spy.OpenRate() * 60 * 30 / 1000;
    EXPECT_GT(spy.played.size(), expected / 2);
    EXPECT_LE(spy.played.size(), expected);
    bool heard = false;
    for (i16 s : spy.played)
        heard = heard || s != 0;
    EXPECT_TRUE(heard);  // the menu music
}
