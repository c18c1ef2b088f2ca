// Whole games on the data mkdemo writes, played headless from the main menu
// to the main menu again, once for each game length (option 101: three
// levels, eight levels, endless). Each run:
//  - on the options page steps the game length to the length under test by
//    left/right, goes back and starts the game;
//  - plays with a fixed key pattern (sway, climb, special) that starts
//    afresh on every level, until the results show the hiscore table (a game
//    over, or the last level of a three-level game passed);
//  - types a name (letters, a delete, and keys past the nine-letter limit)
//    and confirms; the game returns to the menu;
//  - opens the hiscore page and looks for the name in the table of that
//    game length (and in no other), and in that length's hiscore file.
// The harness seeds all three hiscore files with low tables (so any score
// places), leans the ship into the enemies' fire and, from the second level
// built on, leaves it one life and no shield (so the game ends in level 1).
// The run is driven as a small script that waits, with a bound, for each
// stage by the game's own state (menu page and focus, level index, results
// phase), so a change of the demo data moves the pinned frame hashes below
// but not whether the run gets through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/CKeyState.h"
#include "engine/FixedOps.h"
#include "engine/Hiscores.h"
#include "frontend/CGameApp.h"
#include "frontend/CHiscoreTable.h"
#include "frontend/CMenuControl.h"
#include "frontend/CMenuLabel.h"
#include "frontend/CMenuNavigator.h"
#include "frontend/CMenuPage.h"
#include "frontend/CMenuScreen.h"
#include "frontend/CResultsScreen.h"
#include "frontend/GameFlow.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/CShot.h"
#include "game/GameWorld.h"
#include "game/GroundRules.h"
#include "host/CFrameCapture.h"
#include "host/CFrameDriver.h"
#include "host/CommandLine.h"
#include "platform/Process.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/DemoMenu.h"

namespace
{
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Pinned frame hashes, one row per game length. Re-pin here after a change of
// the demo data (after looking at the frames: ZARNIX_REPLAY_SHOTS=DIR).
// Looked at: every length plays level 0 (the shaft with its fighters, towers
// and people) to its top and its tally, then dies in level 1 early on; the
// "GAME OVER" tally comes up over the town ("GAME" at view columns 115..145,
// "OVER" at 155..185, in the tall large font), then the darkened town with
// "HIGH SCORES": REPLAYER0/1/2 at the top with its score (10650 for length 0,
// 14950 for the others) above the seeded LOW0..LOW8 (1000 down to 200).
//  table:    that results' hiscore table with the name typed, before confirm
//            (differs by length only in the name's digit).
//  hiscores: the menu's hiscore page, 60 frames after it was opened (the
//            run's last frame): "HIGH SCORES", the three-level file's rows
//            in red and BACK. For length 0 REPLAYER0 10650 heads LOW0..LOW8;
//            for lengths 1 and 2 the page shows the untouched LOW0..LOW9,
//            so both have the same frame.
struct SPinned
{
    u8 gameLength;
    u64 table;
    u64 hiscores;
};
constexpr SPinned kPinned[] = {
    {0, 0x4d8927498019c2f6ull, 0xe6117658e4799045ull},
    {1, 0x021234e7f2b58f08ull, 0x832c40e5f7a435a5ull},
    {2, 0x295944f259ae1f59ull, 0x832c40e5f7a435a5ull},
};
// ---------------------------------------------------------------------------

constexpr u32 kSeed = 5;
constexpr u32 kMenuBound = 300;     // frames for a menu page or focus to come
constexpr u32 kPlayBound = 12000;   // frames of play before the hiscore table must show
constexpr u32 kCloseBound = 900;    // from the confirmed name to the menu
constexpr u32 kShotEvery = 100;     // frames between two captures while playing
constexpr u32 kLowScoreStep = 100;  // the seeded tables: 1000 down to 100
// From the second level built (the next level, or a retry of a failed one)
// the ship flies on its last life.
constexpr size_t kLastLifeFromBuild = 2;

// Host key codes (virtual keys) that name entry reads.
constexpr u32 kVkBackspace = 0x08;
constexpr u32 kVkEnter = 0x0D;

// The game keys the pattern holds at frame t of a level (t from the frame
// the level was built): sway left and right across the play field, climb for
// a while now and then, and tap the special weapon. The main gun fires by
// itself (the default fire mode fires while the fire key is up).
std::vector<u32> HeldKeys(u32 t)
{
    std::vector<u32> held;
    const u32 sway = t % 160;
    if (sway >= 20 && sway < 44)
        held.push_back(kKeyLeft);
    else if (sway >= 70 && sway < 118)
        held.push_back(kKeyRight);
    else if (sway >= 140 && sway < 160)
        held.push_back(kKeyLeft);
    if (t % 240 >= 100 && t % 240 < 130)
        held.push_back(kKeyUp);
    if (t % 400 >= 300 && t % 400 < 304)
        held.push_back(kKeySpecial);
    return held;
}

// On top of the keys the harness leans the ship (four pixels a frame) toward
// the x of the nearest enemy shot or fighter coming down at it, so that the
// enemies end the game whatever the levels hold: a game over is the one end
// every game length reaches. (Left alone, the ship is seldom hit; and when
// the town's fortress stands, nothing ends level 1: the view stops at the
// town's top while ship and fortress climb on out of it.)
void LeanIntoFire(CEngine* game, CPlayerShip* ship)
{
    CObjectList* list = game->GetObjectList();
    i32 best = -1;
    i64 bestDistance = INT64_MAX;
    for (CGameObject* o = list ? list->Head() : nullptr; o; o = o->Next())
    {
        const bool enemyShot = o->GetType() == kObjectShot && static_cast<CShot*>(o)->IsEnemy();
        if (!(enemyShot || o->GetType() == kObjectEnemyShip) || !o->GetBody())
            continue;
        const CBody* b = o->GetBody();
        const i64 dx = Sar(b->x - ship->body.x, 8);
        const i64 dy = Sar(ship->body.y - b->y, 8);
        if (dy < -8 || dx * dx + dy * dy >= bestDistance)
            continue;
        bestDistance = dx * dx + dy * dy;
        best = Sar(b->x, 8);
    }
    if (best < 0)
        return;
    const i32 x = Sar(ship->body.x, 8);
    ship->body.x += (best > x + 3 ? 4 : (best < x - 3 ? -4 : 0)) * 256;
}

// What one run saw.
struct SRun
{
    std::vector<int> levels;  // level index at each level build, in order
    int outcome = -1;         // of the results that showed the table
    u32 score = 0;            // the ship's score when the table showed
    int entryRow = kHiscoreNoRow;
    std::string typed;  // the name the results screen held at confirm
    u64 tableHash = 0;
    u64 hiscoresHash = 0;
    u32 frames = 0;
};

class GameReplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string mkdemo = BuiltProgram("tools/mkdemo");
        ASSERT_FALSE(mkdemo.empty()) << "mkdemo is not built";
        m_data = fs::path(m_folder.Dir()) / "data";
        fs::create_directories(m_data);
        std::string output;
        ASSERT_EQ(RunCommand("'" + mkdemo + "' '" + m_data.string() + "' 2>&1", &output), 0) << output;
        setenv("XDG_CONFIG_HOME", (fs::path(m_folder.Dir()) / "config").c_str(), 1);
        ASSERT_TRUE(m_driver.Start(m_data.string(), kSeed, kSeed));
    }

    CGameApp* Game() const { return m_driver.Game(); }
    CMenuPage* Page() const { return Game()->inMenu ? dynamic_cast<CMenuPage*>(Game()->level) : nullptr; }
    u32 PageId() const { return Page() ? Page()->PageId() : 0; }
    u32 FocusId() const
    {
        const CMenuPage* page = Page();
        const CMenuControl* focus = page && page->Navigator() ? page->Navigator()->Focus() : nullptr;
        return focus ? focus->ControlId() : 0;
    }
    CResultsScreen* Results() const
    {
        CObjectList* list = GameScreenOf(Game()) ? Game()->GetObjectList() : nullptr;
        for (CGameObject* o = list ? list->Head() : nullptr; o; o = o->Next())
            if (o->GetType() == kObjectResultsScreen)
                return static_cast<CResultsScreen*>(o);
        return nullptr;
    }

    // One frame, with a capture every kShotEvery frames when asked for.
    bool Step()
    {
        if (!m_driver.StepFrame())
            return false;
        if (m_driver.Frame() % kShotEvery == 0)
            Shot("f" + std::to_string(m_driver.Frame()));
        return true;
    }
    // Runs frames until done() holds (checked before each frame) or bound
    // frames have run; true when it holds.
    bool WaitFor(const std::function<bool()>& done, u32 bound)
    {
        for (u32 i = 0; i < bound; ++i)
        {
            if (done())
                return true;
            if (!Step())
                return false;
        }
        return done();
    }
    void Run(u32 frames)
    {
        WaitFor([] { return false; }, frames);
    }
    // A key pressed now and let go two frames later; four frames run.
    void Press(u32 code, bool host = false)
    {
        const u32 now = m_driver.Frame();
        m_driver.AddKey({now, true, host, code});
        m_driver.AddKey({now + 2, false, host, code});
        Run(4);
    }
    // Presses key until done() holds, at most tries times; each press is
    // followed by up to settle frames for the menu to answer.
    bool PressUntil(u32 key, const std::function<bool()>& done, int tries, u32 settle = 20)
    {
        for (int i = 0; i < tries && !done(); ++i)
        {
            Press(key);
            WaitFor(done, settle);
        }
        return done();
    }
    void Shot(const std::string& name) const
    {
        if (const char* dir = std::getenv("ZARNIX_REPLAY_SHOTS"))
            WriteScreenBmp(
                Game()->frameBuffer,
                (std::string(dir) + "/g" + std::to_string(m_length) + "_" + name + ".bmp").c_str());
    }
    u64 FrameHash() const { return HashFrameBuffer(Game()->frameBuffer, 304 * 336); }

    // The stages, each failing the test (and leaving the run) when its state
    // does not come within its bound.
    void ChooseLength(u8 length);
    void PlayToTheTable(SRun* run);
    void EnterName(const char* keys, SRun* run);
    void OpenHiscores(SRun* run);
    SRun PlayGame(u8 length, const char* keys);

    CTempFolder m_folder;
    fs::path m_data;
    CFrameDriver m_driver;
    u8 m_length = 0;
};

void GameReplay::ChooseLength(u8 length)
{
    ASSERT_TRUE(WaitFor([&] { return PageId() == kDemoMenuMain && FocusId() == kDemoMainStart; }, kMenuBound))
        << "the main page did not come";
    Run(40);  // the page's fade
    ASSERT_TRUE(PressUntil(
        kKeyDown, [&] { return FocusId() == kDemoMainOptions; }, 6));
    Press(kKeyConfirm);
    ASSERT_TRUE(WaitFor([&] { return PageId() == kDemoMenuOptions; }, kMenuBound)) << "no options page";
    Run(30);
    ASSERT_TRUE(PressUntil(
        kKeyDown, [&] { return FocusId() == kDemoOptGameLength; }, 10))
        << "no game-length item";
    Shot("options");
    // A length the item already holds is stepped away from and back.
    if (Game()->GetValue(101, -1) == length)
        Press(length < 2 ? kKeyRight : kKeyLeft);
    const u32 toward = Game()->GetValue(101, -1) < length ? kKeyRight : kKeyLeft;
    ASSERT_TRUE(PressUntil(
        toward, [&] { return Game()->GetValue(101, -1) == length; }, 4, 4));
    EXPECT_EQ(Game()->gameLength, length);
    Press(kKeyExit);
    ASSERT_TRUE(WaitFor([&] { return PageId() == kDemoMenuMain; }, kMenuBound)) << "exit did not go back";
    Run(30);
    ASSERT_TRUE(PressUntil(
        kKeyUp, [&] { return FocusId() == kDemoMainStart; }, 6));
    Press(kKeyConfirm);
    ASSERT_TRUE(WaitFor([&] { return !Game()->inMenu && Game()->levelIndex == 0; }, kMenuBound))
        << "start did not build the first level";
    EXPECT_EQ(Game()->tier, length);
}

void GameReplay::PlayToTheTable(SRun* run)
{
    u32 levelStart = m_driver.Frame();
    bool lastLife = false;
    run->levels.push_back(Game()->levelIndex);
    std::vector<u32> held;
    auto setHeld = [&](const std::vector<u32>& want)
    {
        const u32 now = m_driver.Frame();
        for (u32 k : held)
            if (std::find(want.begin(), want.end(), k) == want.end())
                m_driver.AddKey({now, false, false, k});
        for (u32 k : want)
            if (std::find(held.begin(), held.end(), k) == held.end())
                m_driver.AddKey({now, true, false, k});
        held = want;
    };
    for (u32 i = 0; i < kPlayBound; ++i)
    {
        CResultsScreen* results = Results();
        if (results && results->InHiscores())
        {
            run->outcome = results->GetOutcome();
            run->entryRow = results->EntryRow();
            if (const CPlayerShip* ship = PlayerShipOf(Game()))
                run->score = static_cast<u32>(ship->score);
            setHeld({});
            return;
        }
        ASSERT_FALSE(Game()->inMenu)
            << "the game went back to the menu without a hiscore table, after levels "
            << ::testing::PrintToString(run->levels);
        // The results take no steering: the keys rest while they count.
        setHeld(results ? std::vector<u32>{} : HeldKeys(m_driver.Frame() - levelStart));
        CPlayerShip* ship = PlayerShipOf(Game());
        if (ship && !results)
        {
            LeanIntoFire(Game(), ship);
            // From the second level built on, the ship flies on its last
            // life with an empty shield: the first hit ends the game.
            if (run->levels.size() >= kLastLifeFromBuild && !lastLife)
            {
                ship->lives = 1;
                ship->shield = 0;
                lastLife = true;
            }
        }
        // A code pending now builds a level (or the menu) in this frame.
        const bool rebuild = Game()->transitionCode != kTransitionNone;
        ASSERT_TRUE(Step()) << "the game quit";
        if (rebuild && !Game()->inMenu)
        {
            levelStart = m_driver.Frame();
            run->levels.push_back(Game()->levelIndex);
            lastLife = false;
        }
    }
    FAIL() << "no hiscore table within " << kPlayBound << " frames, after levels "
           << ::testing::PrintToString(run->levels);
}

void GameReplay::EnterName(const char* keys, SRun* run)
{
    const CResultsScreen* results = Results();
    ASSERT_NE(results, nullptr);
    ASSERT_NE(results->EntryRow(), kHiscoreNoRow) << "the score " << run->score << " did not place";
    Run(90);  // the rows fly in
    for (const char* k = keys; *k; ++k)
        Press(*k == '\b' ? kVkBackspace : static_cast<u32>(*k), true);
    Run(10);
    run->typed = results->Name();
    run->tableHash = FrameHash();
    Shot("table");
    Press(kVkEnter, true);
    EXPECT_EQ(results, Results());
    // The menu comes back on the page that ends a lost game; from there
    // (today the main page itself) confirm leads on to the main page.
    ASSERT_TRUE(WaitFor([&] { return Page() && FocusId() != 0; }, kCloseBound))
        << "the game did not go back to the menu after the name";
    auto* menu = dynamic_cast<CMenuScreen*>(Game()->screen);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Page(), menu->Page(Game()->menuPages[EndPageIndex(kEndGameOver)] & 0xFF));
    Run(40);
    Shot("menu");
    ASSERT_TRUE(PressUntil(
        kKeyConfirm, [&] { return PageId() == kDemoMenuMain; }, 4, kMenuBound))
        << "no way from the game-over page to the main page";
}

void GameReplay::OpenHiscores(SRun* run)
{
    Run(40);
    ASSERT_TRUE(PressUntil(
        kKeyDown, [&] { return FocusId() == kDemoMainHiscores; }, 6));
    Press(kKeyConfirm);
    ASSERT_TRUE(WaitFor([&] { return PageId() == kDemoMenuHiscores; }, kMenuBound)) << "no hiscore page";
    Run(60);  // the fade and the rows, one every four frames
    run->hiscoresHash = FrameHash();
    Shot("hiscores");
}

SRun GameReplay::PlayGame(u8 length, const char* keys)
{
    m_length = length;
    SRun run;
    // Low tables in all three files, so that any game's score places.
    HiscoreTable low;
    for (u32 r = 0; r < HiscoreTable::kRows; ++r)
    {
        SetHiscoreName(&low.rows[r], ("LOW" + std::to_string(r)).c_str());
        low.rows[r].score = (HiscoreTable::kRows - r) * kLowScoreStep;
    }
    for (u32 file = 0; file < kHiscoreFileCount; ++file)
        EXPECT_TRUE(SaveHiscores(Game(), low, file));
    ChooseLength(length);
    if (!HasFatalFailure())
        PlayToTheTable(&run);
    if (!HasFatalFailure())
        EnterName(keys, &run);
    if (!HasFatalFailure())
        OpenHiscores(&run);
    run.frames = m_driver.Frame();
    return run;
}

// Whether a table's ten rows hold name with score.
bool Holds(const HiscoreTable& table, const std::string& name, u32 score)
{
    for (const HiscoreEntry& e : table.rows)
        if (name == e.name && e.score == score)
            return true;
    return false;
}

// The run of one game length, and what every game length shares: the name
// typed and confirmed, shown on the hiscore page by the table of that length
// only, and saved in that length's file only.
void CheckRun(CGameApp* game, const SRun& run, u8 length, const char* name)
{
    const SPinned& pin = kPinned[length];
    std::printf("length %d: levels %s, outcome %d, score %u, row %d, name \"%s\", frames %u, "
                "table %016llx, hiscores %016llx\n",
                length, ::testing::PrintToString(run.levels).c_str(), run.outcome, run.score, run.entryRow,
                run.typed.c_str(), run.frames, static_cast<unsigned long long>(run.tableHash),
                static_cast<unsigned long long>(run.hiscoresHash));
    EXPECT_EQ(run.typed, name);
    EXPECT_TRUE(run.outcome == CResultsScreen::kOutcomeGameOver ||
                (length == 0 && run.outcome == CResultsScreen::kOutcomeThreeDone))
        << run.outcome;

    // The page's tables: the one of this game length shows the name.
    bool shownHere = false;
    int tables = 0;
    for (CGameObject* o = game->GetObjectList()->Head(); o; o = o->Next())
    {
        if (o->GetType() != kObjectHiscoreTable)
            continue;
        auto* table = static_cast<CHiscoreTable*>(o);
        ++tables;
        bool onScreen = false;
        for (int r = 0; r < CHiscoreTable::kRows; ++r)
        {
            CMenuLabel* label = table->NameLabel(r);
            CMenuLabel* score = table->ScoreLabel(r);
            onScreen |= label && score && name == std::string(label->GetTextBox()->Text()) &&
                        std::to_string(run.score) == score->GetTextBox()->Text();
        }
        EXPECT_EQ(onScreen, table->FileIndex() == length) << "table of file " << table->FileIndex();
        EXPECT_EQ(Holds(table->Entries(), name, run.score), table->FileIndex() == length);
        shownHere |= onScreen;
    }
    EXPECT_GT(tables, 0) << "the hiscore page shows no table";
    // Today's demo menu shows the three-level table only.
    if (length == 0)
    {
        EXPECT_TRUE(shownHere) << "the three-level table does not show the name";
    }

    // The files: the name is in this length's table and in no other.
    for (u32 file = 0; file < kHiscoreFileCount; ++file)
    {
        HiscoreTable saved;
        const bool read = LoadHiscores(game, &saved, file);
        EXPECT_EQ(read && Holds(saved, name, run.score), file == length) << "file " << file;
    }
    EXPECT_EQ(run.tableHash, pin.table) << std::hex << run.tableHash;
    EXPECT_EQ(run.hiscoresHash, pin.hiscores) << std::hex << run.hiscoresHash;
}
}  // namespace

// Name typing: "REPLAYX", a delete, "ER", the length's digit, then two more
// letters that the nine-letter limit turns away.
TEST_F(GameReplay, ThreeLevelGame)
{
    const SRun run = PlayGame(0, "REPLAYX\bER0QQ");
    ASSERT_FALSE(HasFatalFailure());
    CheckRun(Game(), run, 0, "REPLAYER0");
}

TEST_F(GameReplay, EightLevelGame)
{
    const SRun run = PlayGame(1, "REPLAYX\bER1QQ");
    ASSERT_FALSE(HasFatalFailure());
    CheckRun(Game(), run, 1, "REPLAYER1");
}

TEST_F(GameReplay, EndlessGame)
{
    const SRun run = PlayGame(2, "REPLAYX\bER2QQ");
    ASSERT_FALSE(HasFatalFailure());
    CheckRun(Game(), run, 2, "REPLAYER2");
}
