// The per-frame tick on a started game object (a package made by our writer).
// Screens and levels are still declared interfaces, so the menu screen here
// is a test double that records the page it is asked to load.
#include "frontend/CGameApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/CSoundManager.h"
#include "engine/CHeap.h"
#include "engine/CKeyState.h"
#include "frontend/CMenuScreen.h"
#include "game/CGameScreen.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CTransition.h"
#include "headless/CNullAudioBackend.h"
#include "scene/CLevelBase.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demo/PreviewScene.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/ModWriter.h"
#include "tools/writers/WavWriter.h"

namespace
{
class CTickGame;

// A menu level that sets a transition code when it receives the confirm key and
// notes what it saw at that moment.
class CCodeLevel : public CLevelBase
{
public:
    explicit CCodeLevel(CTickGame* game);
    void OnDown(int key, int x, int y, int player) override;

private:
    CTickGame* m_game;
};

// The menu screen: records the page it loads and makes its level current.
class CPageScreen : public CMenuScreen
{
public:
    CPageScreen(CTickGame* game, std::vector<int>* pages);
    bool Load(int number, const char* npsPrefix, const char* nppPrefix) override;

private:
    CTickGame* m_game;
    std::vector<int>* m_pages;
    CCodeLevel m_level;
};

class CTickGame : public CGameApp
{
public:
    CMenuScreen* CreateMenuScreen() override
    {
        if (failScreens)
            return nullptr;
        return new (this) CPageScreen(this, &pages);
    }
    std::vector<int> pages;
    bool failScreens = false;
    bool loadBanks = false;
    u8 codeOnConfirm = 0;
    CScreen* screenAtCode = nullptr;
    u32 frameAtCode = 0;
    int dragsSeen = 0;
};

CCodeLevel::CCodeLevel(CTickGame* game) : CLevelBase(game, 0), m_game(game) {}

void CCodeLevel::OnDown(int key, int, int, int)
{
    if (key == kKeyPointerDrag)
        ++m_game->dragsSeen;
    if (key != kKeyConfirm)
        return;
    m_game->transitionCode = m_game->codeOnConfirm;
    m_game->screenAtCode = m_game->screen;
    m_game->frameAtCode = m_game->frameCounter;
}

CPageScreen::CPageScreen(CTickGame* game, std::vector<int>* pages)
    : CMenuScreen(game), m_game(game), m_pages(pages), m_level(game)
{
}

bool CPageScreen::Load(int number, const char* npsPrefix, const char* nppPrefix)
{
    EXPECT_STREQ(npsPrefix, "menu");
    EXPECT_STREQ(nppPrefix, "menu");
    m_pages->push_back(number);
    m_game->level = &m_level;
    // The menu's banks: bank 1 its own, bank 2 left to the engine.
    if (m_game->loadBanks)
        return LoadBank(1, true) && LoadBank(2, false);
    return true;
}

struct GameTick : ::testing::Test
{
    CTempDataFolder folder;
    CTickGame game;

    void SetUp() override
    {
        // The game's scenes for every level a transition can reach.
        ASSERT_TRUE(folder.WritePackage(MakeSceneWithLevels("tware", "tdemo", 3 * kLevelsPerTier)));
        game.Init();
        ASSERT_EQ(game.quitCode, kQuitNone);
        game.Start();
        ASSERT_EQ(game.quitCode, kQuitNone);
        game.EnterMenu();
        // Page numbers with a high byte set: only the low byte counts.
        for (int i = 0; i < 12; ++i)
            game.menuPages[i] = static_cast<u16>(0x100 + 20 + i);
        game.pages.clear();
    }
};

TEST_F(GameTick, StartShowsMenuPageZero)
{
    CTickGame fresh;
    ASSERT_TRUE(folder.WritePackage({{"x", {1}}}));
    fresh.Init();
    fresh.Start();
    fresh.EnterMenu();
    EXPECT_EQ(fresh.pages, std::vector<int>{0});
    EXPECT_EQ(fresh.inMenu, 1);
    EXPECT_EQ(fresh.levelIndex, 0);  // set by Init; the first game sets it again
}

// The short waits while the menu is built go through the engine's clock: no
// real time passes in a test, and without a clock there is no wait at all.
TEST_F(GameTick, MenuWaitsAreOnTheEngineClock)
{
    CClockSpy clock(500);
    CTickGame timed;
    timed.clock = &clock;
    timed.Init();
    timed.Start();
    timed.EnterMenu();
    EXPECT_EQ(clock.sleeps, std::vector<u32>{10});
    EXPECT_EQ(clock.TimeGetTime(), 510u);
    timed.transitionCode = kTransitionLeave;  // the menu is built anew
    timed.Tick();
    EXPECT_EQ(clock.sleeps, (std::vector<u32>{10, 10}));
    game.EnterMenu();  // the fixture's game has no clock
    EXPECT_EQ(game.pages, std::vector<int>{0});
}

// (tier, level, code, game length) -> (level, tier, menu shown, page, frame counter)
TEST_F(GameTick, TransitionTable)
{
    struct Row
    {
        u8 tier;
        i8 level;
        u8 code;
        u8 gameLength;
        int nextLevel;
        u8 nextTier;
        int page;  // -1: a level was built
        bool countsFromZero;
    };
    const Row rows[] = {
        {0, 0, 1, 0, 1, 0, -1, false},  {0, 2, 1, 0, -1, 0, 23, true},  // three levels done: menuPages[3]
        {1, 6, 1, 1, 7, 1, -1, false},  {1, 7, 1, 1, -1, 1, 24, true},  // eight levels done: menuPages[4]
        {2, 7, 1, 2, 0, 3, -1, false},                                  // endless: the next tier
        {1, 3, 2, 1, 3, 1, -1, false},                                  // the same level again
        {1, 3, 3, 1, -1, 1, 21, true},                                  // game over: menuPages[1]
        {2, 5, 4, 0, 0, 0, -1, true},                                   // new game at the option's tier
        {1, 4, 5, 1, -1, 1, 22, false},  // left through the pop-up: menuPages[2]
    };
    for (const Row& r : rows)
    {
        const std::string where = "row " + std::to_string(&r - rows);
        game.tier = r.tier;
        game.levelIndex = r.level;
        game.gameLength = r.gameLength;
        game.transitionCode = r.code;
        game.frameCounter = 50;
        game.pages.clear();
        EXPECT_EQ(game.Tick(), 1) << where;
        EXPECT_EQ(game.levelIndex, r.nextLevel) << where;
        EXPECT_EQ(game.tier, r.nextTier) << where;
        EXPECT_EQ(game.transitionCode, kTransitionNone) << where;
        EXPECT_NE(game.screen, nullptr) << where;
        if (r.page >= 0)
        {
            EXPECT_EQ(game.inMenu, 1) << where;
            EXPECT_EQ(game.pages, std::vector<int>{r.page}) << where;
            EXPECT_EQ(game.hud, nullptr) << where;
        }
        else
        {
            EXPECT_EQ(game.inMenu, 0) << where;
            EXPECT_TRUE(game.pages.empty()) << where;
            EXPECT_NE(dynamic_cast<CGameScreen*>(game.screen), nullptr) << where;
            EXPECT_NE(game.hud, nullptr) << where;
        }
        // Counted from 0 by new games and game overs, then this frame.
        EXPECT_EQ(game.frameCounter, r.countsFromZero ? 1u : 51u) << where;
        EXPECT_NE(game.camera, nullptr) << where;
    }
}

// A code set during frame n is acted on at the start of frame n + 1.
TEST_F(GameTick, CodeTakesEffectAtTheNextFrame)
{
    game.Tick();  // the menu level from EnterMenu gets keys from now on
    game.codeOnConfirm = kTransitionLeave;
    game.keyMap.OnHostKey(0x0D, true);  // Return: the confirm key
    CScreen* menu = game.screen;
    game.Tick();  // latches the key
    EXPECT_EQ(game.screenAtCode, nullptr);
    game.Tick();  // dispatches it: the level sets the code
    EXPECT_EQ(game.screenAtCode, menu);
    EXPECT_EQ(game.transitionCode, kTransitionLeave);
    EXPECT_EQ(game.screen, menu);  // nothing changed within the frame
    EXPECT_TRUE(game.pages.empty());
    const u32 frame = game.frameCounter;
    game.Tick();
    EXPECT_EQ(game.pages, std::vector<int>{22});  // a new menu screen, page menuPages[2]
    EXPECT_EQ(game.transitionCode, kTransitionNone);
    EXPECT_EQ(game.frameCounter, frame + 1);
}

// The pop-up asked for by the exit key opens at the end of that frame, and
// keys go to it from the next frame on.
TEST_F(GameTick, PopupOpensAtTheEndOfItsFrame)
{
    game.transitionCode = kTransitionNewGame;
    game.Tick();
    ASSERT_EQ(game.inMenu, 0);
    game.keyMap.OnHostKey(0x1B, true);  // Escape: the exit key
    EXPECT_EQ(game.popupRequest, 1);
    EXPECT_EQ(game.popup, nullptr);
    game.Tick();
    EXPECT_EQ(game.popupRequest, 0);
    EXPECT_NE(game.popup, nullptr);
    EXPECT_TRUE(game.IsSuspended());
    // A second exit key while the pop-up is open asks for nothing.
    game.keyMap.OnHostKey(0x1B, false);
    game.keyMap.OnHostKey(0x1B, true);
    EXPECT_EQ(game.popupRequest, 0);
    // Leaving for the menu closes it.
    game.transitionCode = kTransitionLeave;
    game.Tick();
    EXPECT_EQ(game.popup, nullptr);
    EXPECT_EQ(game.inMenu, 1);
}

// A game that ends while the pointer is dragged: the drag reaches the menu
// once, one update late, and then ends; the host's release is not needed.
TEST_F(GameTick, DragHeldIntoTheMenuEnds)
{
    game.transitionCode = kTransitionNewGame;
    game.Tick();
    ASSERT_EQ(game.inMenu, 0);
    game.keyMap.OnGameKey(kKeyPointerDrag, true);
    game.Tick();  // latches the drag
    game.transitionCode = kTransitionGameOver;
    for (int i = 0; i < 6; ++i)
        game.Tick();
    ASSERT_EQ(game.inMenu, 1);
    EXPECT_EQ(game.dragsSeen, 1);
    EXPECT_EQ(game.keyState->Mask(), 0u);
}

TEST_F(GameTick, ExitKeyDoesNothingInTheMenu)
{
    game.keyMap.OnHostKey(0x1B, true);
    game.Tick();
    EXPECT_EQ(game.popup, nullptr);
    EXPECT_EQ(game.popupRequest, 0);
}

// Leaving through the pop-up during a boss's end countdown must not end the
// first level of the next game.
TEST_F(GameTick, TransitionsClearTheEndCountdown)
{
    game.transitionCode = kTransitionNewGame;
    game.Tick();
    game.endPending = 1;
    game.endCountdown = CGameApp::kBossEndFrames;
    game.transitionCode = kTransitionLeave;
    game.Tick();
    EXPECT_EQ(game.endPending, 0);
    EXPECT_EQ(game.endCountdown, 0u);
}

TEST_F(GameTick, RenewHeapThenLeaveForTheMenu)
{
    game.transitionCode = kTransitionRenewHeap;
    EXPECT_EQ(game.Tick(), 0);
    EXPECT_EQ(game.transitionCode, kTransitionLeave);
    EXPECT_EQ(game.screen, nullptr);
    EXPECT_EQ(game.camera, nullptr);
    ASSERT_NE(game.heap, nullptr);
    EXPECT_TRUE(game.heap->HasArena());
    // The services that live in the arena were made anew in it.
    EXPECT_TRUE(game.heap->Contains(game.drawQueue));
    EXPECT_TRUE(game.heap->Contains(game.transition));
    EXPECT_EQ(game.Tick(), 1);
    EXPECT_EQ(game.pages, std::vector<int>{22});
    EXPECT_EQ(game.inMenu, 1);
}

// Renewing the heap takes every sprite bank with it, the screen's own and
// the one left to the engine, and the next menu loads both anew in the new
// arena: no slot points into the arena that was given back.
TEST(GameTickBanks, RenewingTheHeapLeavesNoBankBehind)
{
    CTempDataFolder folder;
    SFrameSetDesc frames;
    frames.frames.push_back({});
    ASSERT_TRUE(folder.WritePackage(
        {{"a001.dat", SpriteBankFile({frames})}, {"a002.dat", SpriteBankFile({frames, frames})}}));
    CTickGame game;
    game.loadBanks = true;
    game.Init();
    ASSERT_EQ(game.quitCode, kQuitNone);
    game.transitionCode = kTransitionLeave;
    ASSERT_EQ(game.Tick(), 1);
    ASSERT_NE(game.spriteBanks[1], nullptr);
    ASSERT_NE(game.spriteBanks[2], nullptr);

    game.transitionCode = kTransitionRenewHeap;
    EXPECT_EQ(game.Tick(), 0);
    for (u32 b = 0; b < CEngine::kSpriteBankCount; ++b)
        EXPECT_EQ(game.spriteBanks[b], nullptr) << b;

    EXPECT_EQ(game.Tick(), 1);  // the menu again, its banks loaded anew
    ASSERT_NE(game.spriteBanks[1], nullptr);
    ASSERT_NE(game.spriteBanks[2], nullptr);
    EXPECT_TRUE(game.heap->Contains(game.spriteBanks[1]));
    EXPECT_TRUE(game.heap->Contains(game.spriteBanks[2]));
    EXPECT_EQ(game.spriteBanks[1]->Count(), 1u);
    EXPECT_EQ(game.spriteBanks[2]->Count(), 2u);
}

TEST_F(GameTick, ScreenThatCannotBeMadeEndsTheGame)
{
    game.failScreens = true;
    game.transitionCode = kTransitionGameOver;
    EXPECT_EQ(game.Tick(), 0);
    EXPECT_EQ(game.screen, nullptr);
    EXPECT_EQ(game.quitCode, kQuitNoMemory);
}
}  // namespace

namespace
{
// The effects load in their fixed order under their own names.
TEST(GameSounds, LoadOrderAndNames)
{
    CTempDataFolder folder;
    // Sample byte 200 becomes 127 - 200 = -73 once loaded.
    const std::vector<u8> wav = WriteWav8({200, 128}, 11025);
    ASSERT_TRUE(folder.WritePackage({{"laser.wav", wav},
                                     {"lightening.wav", wav},
                                     {"enemyshot2.wav", wav},
                                     {"soundtrack.mod", {1, 2, 3}}}));
    CGameApp game;
    game.Init();
    ASSERT_EQ(game.quitCode, kQuitNone);
    game.LoadSounds();
    ASSERT_NE(game.music, nullptr);
    EXPECT_EQ(game.music[2], 3);
    for (int i = 0; i < kSoundCount; ++i)
    {
        const bool present = i == kSoundLaser || i == kSoundLightning || i == kSoundEnemyShot2;
        EXPECT_EQ(game.effectData[i] != nullptr, present) << kSoundFiles[i];
    }
    EXPECT_EQ(static_cast<i8>(game.effectData[kSoundLightning][44]), -73);
    game.FreeSounds();
    EXPECT_EQ(game.music, nullptr);
    EXPECT_EQ(game.effectData[kSoundLaser], nullptr);
}
}  // namespace

namespace
{
// After the music has reserved one voice per channel (0..3 for a 4-channel
// song), the game reserves the next free voice (4) for its looped beam
// sounds, so effects start at voice 5.
TEST(GameSounds, InitSoundReservesTheBeamVoice)
{
    CTempDataFolder folder;
    CModSong song(4);
    SModSample s;
    s.data.assign(64, 20);
    song.samples.push_back(s);
    song.orders = {0};
    song.Cell(0, 0, 0) = SModCell{1, 428, 0, 0};
    const std::vector<u8> wav = WriteWav8(std::vector<u8>(400, 200), 11025);
    std::vector<std::pair<std::string, std::vector<u8>>> files = {{"soundtrack.mod", song.Write()}};
    for (const char* name : kSoundFiles)
        files.emplace_back(name, wav);
    ASSERT_TRUE(folder.WritePackage(files));
    CNullAudioBackend backend;
    CGameApp game;
    game.Init();
    ASSERT_EQ(game.quitCode, kQuitNone);
    game.audioBackend = &backend;
    game.LoadSounds();
    game.InitSound();
    ASSERT_NE(game.sound, nullptr);
    ASSERT_TRUE(game.sound->IsInitialised());
    CMixer& mixer = game.sound->Mixer();
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(mixer.GetVoice(v)->reserved, 1) << "voice " << v;
    EXPECT_EQ(game.play.beamVoice, 4);
    EXPECT_EQ(mixer.GetVoice(4)->reserved, 1);
    EXPECT_EQ(game.play.shotVoiceA, 255);
    EXPECT_EQ(game.play.shotVoiceB, 255);
    // An effect of the highest priority is never put on the beam's voice.
    game.sound->PlaySfx(game.effectIds[kSoundLaser], 0xFFFFFFFFu, 0, -1);
    EXPECT_EQ(mixer.GetVoice(4)->sample, nullptr);
    EXPECT_NE(mixer.GetVoice(5)->sample, nullptr);
}
}  // namespace

// A level whose scene files are missing is left for the menu at the next
// frame; a menu whose scene files are missing ends the game with the
// damaged-files quit code.
TEST(GameTickScenes, AMissingLevelSceneLeavesForTheMenu)
{
    CTempDataFolder folder;
    ASSERT_TRUE(folder.WritePackage({{"x", {1}}}));  // no "tware"/"tdemo" scene
    CTickGame game;
    game.Init();
    game.Start();
    game.EnterMenu();
    ASSERT_EQ(game.quitCode, kQuitNone);
    game.transitionCode = kTransitionNewGame;
    EXPECT_EQ(game.Tick(), 0);  // the level could not be built: nothing runs this frame
    EXPECT_EQ(game.transitionCode, kTransitionLeave);
    game.pages.clear();
    game.Tick();
    EXPECT_EQ(game.levelIndex, kMenuLevel);
    EXPECT_EQ(game.inMenu, 1);
    EXPECT_EQ(game.pages.size(), 1u);
    EXPECT_EQ(game.quitCode, kQuitNone);
}

TEST(GameTickScenes, AMissingMenuSceneEndsTheGame)
{
    CTempDataFolder folder;
    ASSERT_TRUE(folder.WritePackage({{"x", {1}}}));  // no "menu" scene
    CGameApp game;
    game.Init();
    game.Start();
    ASSERT_EQ(game.quitCode, kQuitNone);
    game.EnterMenu();
    EXPECT_EQ(game.quitCode, kQuitBadData);

    CGameApp withMenu;
    ASSERT_TRUE(folder.WritePackage(MakeDemoMenuScene()));
    withMenu.Init();
    withMenu.Start();
    withMenu.EnterMenu();
    EXPECT_EQ(withMenu.quitCode, kQuitNone);
    EXPECT_NE(withMenu.level, nullptr);
}
