// The end of each of the demo's three levels as a player sees it, played
// headless on mkdemo's data: the tally after the level is passed, and after a
// game over the tally and then the hiscore table; the third level passed ends
// the three-level game and shows the table too.
//
// Once the results take over, the level deletes every layer off the main
// plane (z not 0), and only what the level keeps redraws the picture under
// the moving texts: where nothing does, each frame leaves its texts behind
// as trails. Two checks:
//  - the layers kept: each level is entered as a game enters it and cleared
//    as the results clear it, and its layers are drawn by the game's own
//    draw pass at every height the view can take (from the foot of the
//    level up to four map heights above it, for the levels the view climbs
//    on in) twice, over a frame buffer filled black and then white: a view
//    pixel that comes out different was not drawn. They also draw beneath
//    the texts and the lines that darken the level behind them;
//  - the frames: each end is played twice, the frame buffer filled black
//    before every frame of the one run and white in the other; every frame
//    of the results must show the same view in both (nothing of the frame
//    before shows through), and the frames are pinned.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/CGameApp.h"
#include "frontend/CResultsScreen.h"
#include "frontend/Hiscores.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/GameWorld.h"
#include "graphics/CLayer.h"
#include "graphics/CLayerList.h"
#include "headless/CFrameDriver.h"
#include "host/CFrameCapture.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "scene/CTextBox.h"
#include "scene/ObjectTypes.h"
#include "tests/support/ReplayKit.h"
#include "tests/tools/DemoDataFixture.h"

namespace fs = std::filesystem;

namespace
{
// ---------------------------------------------------------------------------
// Pinned: the frames of each end, from the end asked for to the results'
// last frame, folded (seed 11, the ship left unhurt where it starts for 300
// frames of the level). Re-pin after looking at the frames
// (ZARNIX_REPLAY_SHOTS=DIR writes every 10th frame of the results).
// Looked at: the two title words flying in over the level and the tally
// standing under them ("LEVEL COMPLETE", or "GAME OVER"), every text in its
// dark outline, the level going on behind it with its enemies, darkened
// every other row; the tallies: the shaft 0 of 5 stars, 40% accuracy, 0 of
// 4 people, 21% kills, 11100; the town 0 of 6 stars, 100% accuracy, 0 of 3
// people, 14% kills, 25600; the sea 0 of 2 stars, 69% accuracy, 0 of 3
// people, 3% kills, 14340 (the bolts still flying bring down jets behind
// the tally, and the display's share climbs to 10% over it); then:
//  - passed, shaft and town: the tally fading out over the shaft's walls
//    and stars and over the town's houses and sand;
//  - passed, sea ("TRAINING COMPLETE", the three-level game finished) and
//    each game over: the shaft's walls over space and its stars, the town's
//    houses, road and palms over sand, the sea with its islands and
//    lighthouse, each drawn whole with its far field gone; "HIGH SCORES"
//    sliding in from the left and the rows flying up from below to their
//    lines, each row once with nothing left behind (ZARNIX 100000 down to
//    CYGNI 20000, the new score's "- - - -" row among them), the level
//    darkening behind the table, nothing of it over the texts; the blank
//    name confirmed and the table fading out.
struct SPinned
{
    u64 passed;
    u64 gameOver;
};
constexpr SPinned kPinned[3] = {
    {0x7ad7934495bafad8ull, 0xb75bc65c5d8e5997ull},
    {0x541b13540e7d3740ull, 0xcbe4d098437f86b9ull},
    {0xe7d54a1547067080ull, 0x4dd51d9eeb75de64ull},
};
// ---------------------------------------------------------------------------

constexpr u32 kSeed = 11;
constexpr u32 kEnterBound = 20;   // frames for the road into the level
constexpr u32 kPlayFrames = 300;  // frames of the level before its end
constexpr u32 kEndFrames = 256;   // the end countdown a passed top or a last hit asks for
constexpr u32 kResultsBound = 2000;
constexpr u32 kConfirmAfter = 150;  // frames of the table before a name is confirmed (left blank)
constexpr u32 kKeyConfirm = 13;
constexpr int kWidth = 304, kHeight = 336;
constexpr int kViewLeft = 8, kViewTop = 8, kViewWidth = 288, kViewHeight = 320;
constexpr int kLevelHeight = 1024;  // of the demo's maps, in pixels
constexpr int kStep = 7;            // pixels between two view places tried: every fine offset comes round

const char* const kLevelNames[] = {"Shaft", "Town", "Sea"};

// FNV-1a over the view's pixels (the frame buffer less its 8-pixel margin).
u64 ViewHash(const u16* frame)
{
    u64 h = 14695981039346656037ull;
    for (int y = kViewTop; y < kViewTop + kViewHeight; ++y)
        for (int x = kViewLeft; x < kViewLeft + kViewWidth; ++x)
        {
            h = (h ^ frame[y * kWidth + x]) * 1099511628211ull;
        }
    return h;
}

CResultsScreen* ResultsOf(CGameApp* game)
{
    CObjectList* list = GameScreenOf(game) ? game->GetObjectList() : nullptr;
    for (CGameObject* o = list ? list->Head() : nullptr; o; o = o->Next())
        if (o->GetType() == kObjectResultsScreen)
            return static_cast<CResultsScreen*>(o);
    return nullptr;
}

// Enters level `level` of a three-level game as the menu and a retry do.
bool Enter(CFrameDriver* driver, int level)
{
    CGameApp* game = driver->Game();
    game->gameLength = 0;
    return replaykit::EnterLevel(driver, level, kEnterBound) && PlayerShipOf(game) && GameScreenOf(game);
}

struct SEndRun
{
    bool entered = false;
    int outcome = -1;
    bool table = false;      // the hiscore table came
    std::vector<u64> views;  // each results frame's view
    u64 hash = 0;            // the results frames, folded
};

class DemoLevelEnd : public CDemoDataTest, public ::testing::WithParamInterface<int>
{
protected:
    // A copy of the data of its own for each run: a name confirmed in the
    // table is saved beside the package.
    std::string RunFolder(const std::string& name) const
    {
        const fs::path run = fs::path(m_folder.Dir()) / name;
        fs::create_directories(run / "config");
        fs::copy(m_data, run, fs::copy_options::recursive);
        setenv("XDG_CONFIG_HOME", (run / "config").c_str(), 1);
        return run.string();
    }

    // The level played for a while and then ended: passed as when the ship
    // passes the top, or lost as when a hit takes the ship's last life; run
    // until the results are gone, the frame buffer filled with `fill` before
    // each frame of the results.
    SEndRun PlayToTheEnd(bool gameOver, u16 fill, const std::string& shots)
    {
        SEndRun run;
        const int level = GetParam();
        CFrameDriver driver;
        if (!driver.Start(RunFolder(shots + (fill ? "-white" : "-black")), kSeed, kSeed) ||
            !Enter(&driver, level))
            return run;
        run.entered = true;
        CGameApp* game = driver.Game();
        game->play.invulnerable = 1;
        driver.Run(kPlayFrames);
        CPlayerShip* ship = PlayerShipOf(game);
        CGameScreen* screen = GameScreenOf(game);
        if (!ship || !screen)
            return run;
        if (gameOver)
        {
            // As the hit that takes the last life leaves the ship: no lives,
            // its death starting.
            ship->lives = 0;
            ship->dyingCounter = 1;
        }
        screen->RequestEnd(kEndFrames);
        const CResultsScreen* results = ResultsOf(game);
        if (!results)
            return run;
        run.outcome = results->GetOutcome();
        u32 tableFrames = 0;
        const char* dir = std::getenv("ZARNIX_REPLAY_SHOTS");
        for (u32 i = 0; i < kResultsBound; ++i)
        {
            u16* frame = game->frameBuffer;
            std::fill(frame, frame + kWidth * kHeight, fill);
            if (!driver.StepFrame() || ResultsOf(game) != results)
                break;
            run.views.push_back(ViewHash(frame));
            run.hash = replaykit::FoldFrame(run.hash, frame);
            if (dir && !fill && i % 10 == 0)
                WriteScreenBmp(frame,
                               (std::string(dir) + "/" + shots + "-" + std::to_string(i) + ".bmp").c_str());
            if (!results->InHiscores())
                continue;
            run.table = true;
            if (++tableFrames == kConfirmAfter && results->EntryRow() != kHiscoreNoRow)
            {
                driver.AddKey({driver.Frame(), true, false, kKeyConfirm});
                driver.AddKey({driver.Frame() + 4, false, false, kKeyConfirm});
            }
        }
        return run;
    }

    // Both runs of one end, and what the results showed.
    void CheckEnd(bool gameOver, int outcome, bool table, u64 pinned)
    {
        const std::string name = std::string(kLevelNames[GetParam()]) + (gameOver ? "-over" : "-passed");
        const SEndRun black = PlayToTheEnd(gameOver, 0x0000, name);
        const SEndRun white = PlayToTheEnd(gameOver, 0xFFFF, name);
        ASSERT_TRUE(black.entered && white.entered) << name;
        EXPECT_EQ(black.outcome, outcome) << name;
        EXPECT_EQ(black.table, table) << name;
        ASSERT_GT(black.views.size(), kEndFrames - 16) << name;
        ASSERT_EQ(white.views.size(), black.views.size()) << name;
        size_t differing = 0, first = black.views.size();
        for (size_t i = 0; i < black.views.size(); ++i)
            if (black.views[i] != white.views[i])
            {
                ++differing;
                first = std::min(first, i);
            }
        EXPECT_EQ(differing, 0u) << name << ": " << differing << " of " << black.views.size()
                                 << " results frames show what was there before, first frame " << first;
        EXPECT_EQ(black.hash, pinned) << name << std::hex << " " << black.hash;
    }

    // The view's top-left as the camera leaves it when asked for (x, y)
    // (24.8): kept within the play area and its margin.
    static void Origin(CEngine* engine, i32 x, i32 y, i32* originX, i32* originY)
    {
        CCamera camera(engine);
        camera.SetPosition(x, y);
        camera.Update();
        camera.GetOrigin(originX, originY);
    }

    // The view pixels that one pass of the layers at view (x, y) leaves as
    // they were.
    static int Undrawn(CLayerList* layers, i32 x, i32 y)
    {
        std::vector<u16> black(static_cast<size_t>(kWidth) * kHeight, 0);
        std::vector<u16> white(black.size(), 0xFFFF);
        SLayerDrawContext context;
        context.target = SDrawTarget{black.data(), 16, nullptr};
        layers->Draw(x, y, context);
        context.target = SDrawTarget{white.data(), 16, nullptr};
        layers->Draw(x, y, context);
        int undrawn = 0;
        for (int row = kViewTop; row < kViewTop + kViewHeight; ++row)
            for (int col = kViewLeft; col < kViewLeft + kViewWidth; ++col)
            {
                const size_t i = static_cast<size_t>(row) * kWidth + static_cast<size_t>(col);
                undrawn += black[i] != white[i];
            }
        return undrawn;
    }
};

std::string LevelName(const ::testing::TestParamInfo<int>& info)
{
    return kLevelNames[info.param];
}
}  // namespace

TEST_P(DemoLevelEnd, TheLayersKeptCoverTheWholeViewBeneathTheResultsTexts)
{
    CFrameDriver driver;
    ASSERT_TRUE(driver.Start(RunFolder("kept"), kSeed, kSeed));
    ASSERT_TRUE(Enter(&driver, GetParam()));
    CGameApp* game = driver.Game();
    CGameLevel* level = GameLevelOf(game);
    ASSERT_NE(level, nullptr);
    level->ClearEnemies();
    CLayerList* layers = level->GetLayerList();
    ASSERT_NE(layers, nullptr);
    ASSERT_GT(layers->GetCount(), 0);
    // The tally's and the table's texts go on draw-queue layer 7, and the
    // lines that darken the level behind them run after depth 6: what the
    // level keeps draws beneath both.
    for (i32 i = 0; i < layers->GetCount(); ++i)
    {
        EXPECT_EQ(layers->LayerAt(i)->Z(), 0) << i;
        EXPECT_LT(layers->LayerAt(i)->GetDepth(), CTextBox::kDefaultLayer) << i;
    }
    EXPECT_LT(level->modelDepth, CTextBox::kDefaultLayer);

    i32 leftX = 0, bottomY = 0, rightX = 0, topY = 0;
    Origin(game, INT_MIN / 2, INT_MAX / 2, &leftX, &bottomY);
    Origin(game, INT_MAX / 2, INT_MIN / 2, &rightX, &topY);
    ASSERT_LE(leftX, rightX);
    ASSERT_LT(topY, bottomY);
    const i32 highest = topY > bottomY - 4 * kLevelHeight ? topY : bottomY - 4 * kLevelHeight;
    int places = 0, worst = 0;
    i32 worstX = 0, worstY = 0;
    // From the foot up, as the view climbs: layers that wrap move up by
    // their height once the view passes their top.
    for (i32 y = bottomY;; y = y - kStep > highest ? y - kStep : highest)
    {
        for (i32 x = leftX;; x = x + kStep < rightX ? x + kStep : rightX)
        {
            const int undrawn = Undrawn(layers, x, y);
            ++places;
            if (undrawn > worst)
            {
                worst = undrawn;
                worstX = x;
                worstY = y;
            }
            if (x == rightX)
                break;
        }
        if (y == highest)
            break;
    }
    EXPECT_GT(places, 100);
    EXPECT_EQ(worst, 0) << "up to " << worst << " view pixels not drawn, the most at view (" << worstX << ", "
                        << worstY << ")";
}

// Passed: "LEVEL COMPLETE" (the third level: "TRAINING COMPLETE" and then
// the table, the three-level game finished).
TEST_P(DemoLevelEnd, ThePassedLevelsTallyIsDrawnWhole)
{
    const bool last = GetParam() == 2;
    CheckEnd(false, last ? CResultsScreen::kOutcomeThreeDone : CResultsScreen::kOutcomePassed, last,
             kPinned[GetParam()].passed);
}

TEST_P(DemoLevelEnd, TheGameOversTallyAndTableAreDrawnWhole)
{
    CheckEnd(true, CResultsScreen::kOutcomeGameOver, true, kPinned[GetParam()].gameOver);
}

INSTANTIATE_TEST_SUITE_P(Levels, DemoLevelEnd, ::testing::Values(0, 1, 2), LevelName);
