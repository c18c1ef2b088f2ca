// A soak run: the restless random player (headless/CRandomPlayer) plays mkdemo's
// data headless from a fixed seed for a long run: 100,000 frames in the normal
// build, 15,000 under the sanitizers (where leaks and undefined behaviour
// show). It holds arrows, fire and special for random spans, opens the leave
// pop-up now and then and answers it, and starts a game again each time one
// ends. Checked: the game never stops (no quit code), it comes back to the
// menu several times, and at each return (the frame that built the menu) the
// arena's bytes in use are the same as at the first return to the same page;
// the counted system heap does not grow. The figures are printed, with the
// longest stay in one level (a level that cannot end shows there). Nothing
// here pins a hash: the demo's levels and pages may change.
//
// Also: the tool's random keys, saved as a key script, replay the same run;
// and the player never confirms the menu's quit item, even when the focus
// starts on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/CEngine.h"
#include "engine/CKeyInput.h"
#include "engine/CKeyState.h"
#include "frontend/CGameApp.h"
#include "frontend/CMenuControl.h"
#include "frontend/CMenuNavigator.h"
#include "frontend/CMenuPage.h"
#include "frontend/GameFlow.h"
#include "headless/CFrameDriver.h"
#include "headless/CMenuReturnLog.h"
#include "headless/CRandomPlayer.h"
#include "platform/Process.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demo/DemoMenu.h"

namespace fs = std::filesystem;

namespace
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARNIX_SOAK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZARNIX_SOAK_SANITIZED 1
#endif

#ifdef ZARNIX_SOAK_SANITIZED
constexpr u32 kSoakFrames = 15000;
constexpr size_t kMinReturns = 3;
#else
constexpr u32 kSoakFrames = 100000;
constexpr size_t kMinReturns = 10;
#endif
constexpr u32 kGameSeed = 7;
constexpr u32 kPlayerSeed = 1;
// The system heap's figure adds malloc's usable sizes, which may round a
// block up by a few bytes depending on where it lands; a leak of a level's
// buffers is far larger.
constexpr u64 kSystemSlack = 4096;

struct SSoak
{
    u32 frames = 0;
    u8 quitCode = kQuitNone;
    std::vector<SMenuReturn> returns;
    std::map<u8, int> endsByCode;  // the transition code that led back to the menu
    u32 starts = 0;
    u32 longestLevel = 0;  // the most frames spent in one level, and which
    int longestLevelIndex = -1;
    size_t keysKept = 0;  // the player's record of its keys, asked for by no one here
};

class Soak : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string mkdemo = BuiltProgram("tools/mkdemo");
        ASSERT_FALSE(mkdemo.empty()) << "mkdemo is not built";
        m_dir = m_folder.Dir();
        ASSERT_FALSE(m_dir.empty());
        fs::create_directories(m_dir / "data");
        std::string output;
        ASSERT_EQ(RunCommand("'" + mkdemo + "' '" + (m_dir / "data").string() + "' 2>&1", &output), 0)
            << output;
        // The game keeps its profile here; its hiscores live in the data folder.
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    }

    SSoak Play(u32 frames) const
    {
        SSoak run;
        CFrameDriver driver;
        if (!driver.Start((m_dir / "data").string(), kGameSeed, kGameSeed))
        {
            run.quitCode = driver.QuitCode();
            return run;
        }
        CRandomPlayer player(kPlayerSeed);
        CMenuReturnLog log;
        u8 lastCode = kTransitionNone;
        u32 levelFrames = 0;
        while (run.frames < frames)
        {
            player.BeforeFrame(&driver);
            const bool more = driver.StepFrame();
            if (log.AfterFrame(driver.Game(), run.frames))
                ++run.endsByCode[lastCode];
            // The code a frame sets is acted on by the next frame's tick.
            if (driver.Game()->transitionCode != kTransitionNone)
                lastCode = driver.Game()->transitionCode;
            levelFrames = driver.Game()->inMenu || driver.Game()->transitionCode != kTransitionNone
                              ? 0
                              : levelFrames + 1;
            if (levelFrames > run.longestLevel)
            {
                run.longestLevel = levelFrames;
                // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed level index, not a character
                run.longestLevelIndex = driver.Game()->levelIndex;
            }
            ++run.frames;
            if (!more)
                break;
        }
        run.quitCode = driver.QuitCode();
        run.returns = log.Returns();
        run.starts = player.StartsPressed();
        run.keysKept = player.Keys().size();
        return run;
    }

    CTempFolder m_folder;
    fs::path m_dir;
};

TEST_F(Soak, RandomPlayNeverStopsAndEachMenuFindsTheHeapAsBefore)
{
    const SSoak run = Play(kSoakFrames);
    EXPECT_EQ(run.quitCode, kQuitNone);
    EXPECT_EQ(run.frames, kSoakFrames) << "the game stopped";
    EXPECT_EQ(run.keysKept, 0u) << "a run that saves no key script keeps no keys";
    std::printf("%u frames, %u games started, at most %u frames in one level (level %d)\n", run.frames,
                run.starts, run.longestLevel, run.longestLevelIndex);
    for (const SMenuReturn& r : run.returns)
        std::printf("%s\n", DescribeMenuReturn(r).c_str());
    for (const auto& [code, count] : run.endsByCode)
        std::printf("returns after transition code %u: %d\n", code, count);
    ASSERT_GE(run.returns.size(), kMinReturns);
    // A game ends by the pop-up's leave (5) and by losing it (3) or passing
    // its last level; the player left more than once.
    EXPECT_GE(run.endsByCode.count(kTransitionLeave) ? run.endsByCode.at(kTransitionLeave) : 0, 2);

    std::map<u32, const SMenuReturn*> firstOnPage;
    for (const SMenuReturn& r : run.returns)
    {
        SCOPED_TRACE(DescribeMenuReturn(r));
        auto [it, fresh] = firstOnPage.emplace(r.pageId, &r);
        EXPECT_EQ(r.heapInUse, it->second->heapInUse)
            << "the arena holds more than at menu " << it->second->number;
        EXPECT_GT(r.heapInUse, 0u);
        EXPECT_LE(r.systemBytes, run.returns.front().systemBytes + kSystemSlack);
        (void)fresh;
    }
}

// The player looks at the focused control's actions: on the demo's main page
// start is what confirm does on "start" and quit is never pressed; with the
// focus put on the quit item, the player walks away from it and starts a game.
TEST_F(Soak, ThePlayerNeverConfirmsQuitAndStillStartsAGame)
{
    CFrameDriver driver;
    ASSERT_TRUE(driver.Start((m_dir / "data").string(), kGameSeed, kGameSeed));
    driver.Run(20);
    CGameApp* game = driver.Game();
    auto* page = dynamic_cast<CMenuPage*>(game->level);
    ASSERT_NE(page, nullptr);
    CMenuControl* start = FindMenuControl(game, kDemoMainStart);
    CMenuControl* quit = FindMenuControl(game, kDemoMainQuit);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(CRandomPlayer::ClassifyMenuKey(start, kKeyConfirm), CRandomPlayer::kMenuStart);
    EXPECT_EQ(CRandomPlayer::ClassifyMenuKey(quit, kKeyConfirm), CRandomPlayer::kMenuUnsafe);
    EXPECT_EQ(CRandomPlayer::ClassifyMenuKey(start, kKeyDown), CRandomPlayer::kMenuMove);
    EXPECT_EQ(CRandomPlayer::ClassifyMenuKey(nullptr, kKeyConfirm), CRandomPlayer::kMenuUnsafe);

    // Several player seeds, each from the quit item.
    for (u32 seed = 1; seed <= 8; ++seed)
    {
        SCOPED_TRACE(seed);
        CFrameDriver run;
        ASSERT_TRUE(run.Start((m_dir / "data").string(), kGameSeed, kGameSeed));
        run.Run(20);
        auto* main = dynamic_cast<CMenuPage*>(run.Game()->level);
        ASSERT_NE(main, nullptr);
        CMenuControl* from = FindMenuControl(run.Game(), kDemoMainStart);
        CMenuControl* to = FindMenuControl(run.Game(), kDemoMainQuit);
        from->SetFocus(false);
        to->SetFocus(true);
        main->Navigator()->SetFocusControl(to);
        CRandomPlayer player(seed);
        u32 frames = 0;
        while (run.Game()->inMenu && frames < 3000)
        {
            player.BeforeFrame(&run);
            ASSERT_TRUE(run.StepFrame()) << "quit code " << static_cast<int>(run.QuitCode());
            ++frames;
        }
        EXPECT_FALSE(run.Game()->inMenu) << "no game was started";
        EXPECT_EQ(run.QuitCode(), kQuitNone);
    }
}

// zarnix-replay --random-keys N --write-keys FILE, then --keys FILE with the
// same game seed: the same frames, the same returns to the menu with the same
// arena figures, and the same last frame.
TEST_F(Soak, TheToolsRandomKeysReplayFromTheirScript)
{
    const std::string replay = BuiltProgram("tools/zarnix-replay");
    ASSERT_FALSE(replay.empty()) << "zarnix-replay is not built";
    const fs::path script = m_dir / "keys.txt";
    const std::string common =
        "'" + replay + "' --data '" + (m_dir / "data").string() + "' --seed 7 --frames 3300 ";
    std::string played, replayed;
    ASSERT_EQ(RunCommand(common + "--random-keys 1 --write-keys '" + script.string() + "' 2>&1", &played), 0)
        << played;
    ASSERT_TRUE(fs::exists(script));
    ASSERT_EQ(RunCommand(common + "--keys '" + script.string() + "' 2>&1", &replayed), 0) << replayed;
    // The system heap's figure may differ between processes (see above).
    const auto arena = [](const std::string& out)
    {
        static const std::regex system(", system heap [0-9]+ bytes|ms_per_frame=[0-9.]+");
        return std::regex_replace(out, system, "");
    };
    const std::regex menuLine(
        "menu 1 at frame [0-9]+ \\(page [0-9]+\\): heap in use [0-9]+ bytes, largest free "
        "[0-9]+ bytes, system heap [0-9]+ bytes\n");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(played, m, menuLine)) << played;
    EXPECT_NE(played.find("frames=3300 hash="), std::string::npos) << played;
    EXPECT_EQ(arena(played), arena(replayed));
    std::string text;
    ASSERT_EQ(RunCommand("wc -l < '" + script.string() + "'", &text), 0);
    EXPECT_GT(std::atoi(text.c_str()), 50) << "the player pressed keys";
}
}  // namespace

namespace
{
// At a hiscore's name entry (the key map in text entry) the player types
// letters by their host keys, perhaps takes one back, and confirms; it
// presses no arrows, fire or Escape there.
TEST_F(Soak, AtTheNameEntryThePlayerTypesAndConfirms)
{
    CFrameDriver driver;
    ASSERT_TRUE(driver.Start((m_dir / "data").string(), kGameSeed, kGameSeed));
    CRandomPlayer player(3);
    player.keepKeys = true;
    // Into the first level by the player's own start.
    for (int i = 0; i < 2000 && (driver.Game()->inMenu || driver.Game()->transitionCode != kTransitionNone);
         ++i)
    {
        player.BeforeFrame(&driver);
        ASSERT_TRUE(driver.StepFrame());
    }
    ASSERT_FALSE(driver.Game()->inMenu);
    driver.Game()->keyMap.SetMode(CKeyInput::kModeTextEntry);
    const size_t from = player.Keys().size();
    for (int i = 0; i < 400; ++i)
    {
        player.BeforeFrame(&driver);
        ASSERT_TRUE(driver.StepFrame());
    }
    ASSERT_EQ(driver.Game()->keyMap.mode, CKeyInput::kModeTextEntry);
    int confirms = 0;
    for (size_t i = from; i < player.Keys().size(); ++i)
    {
        const SScriptedKey& k = player.Keys()[i];
        if (!k.down)
            continue;
        SCOPED_TRACE(k.code);
        if (k.host)
            EXPECT_TRUE(k.code >= 'A' && k.code <= 'Z');
        else
            EXPECT_TRUE(k.code == kKeyConfirm || k.code == kKeyDelete);
        confirms += !k.host && k.code == kKeyConfirm ? 1 : 0;
    }
    EXPECT_GE(confirms, 1);
}
}  // namespace
