// Whole games on the data mkdemo writes, played headless from the main menu
// to the hiscore page, once for each game length (option 101: three levels,
// eight levels, endless), by keys only. Each run:
//  - on the options page steps the game length to the length under test by
//    left/right, goes back and starts the game;
//  - flies with a pilot that reads the game's state each frame (the ship,
//    the enemy fire and craft, the pick-ups) and holds the keys a player
//    would; it never writes the game's state. For the three-level game it
//    dodges the fire and craft it sees coming, goes for the pick-ups and
//    people and else gets under the lowest target or boss to shoot it: the
//    whole game is played, levels 0, 1 and 2, to "TRAINING COMPLETE". For
//    the other lengths it flies into the enemy fire and fighters until no
//    life is left: a game over in level 1;
//  - types a name (letters, a delete, and keys past the nine-letter limit)
//    and confirms; the menu comes back on the page that ends the game (the
//    finished page, or the game-over page);
//  - goes on by that page's HIGH SCORES item to the hiscore page, steps to
//    the table of the length played by left/right on BACK, and looks for the
//    name there (drawn, with its score; the other tables not drawn) and in
//    that length's hiscore file only.
// The harness seeds all three hiscore files with low tables before the game
// (so any score places). The run is driven as a small script that waits,
// with a bound, for each stage by the game's own state (menu page and focus,
// level index, results phase), so a change of the demo data moves the pinned
// frame hashes below but not whether the run gets through.
// The state is read only to choose keys: every key the run sends is recorded
// as a key script (frame, down/up, code). After the game that script alone
// (no pilot, no state read) is played by a fresh driver on a fresh copy of
// the demo data, with the same seed and the same seeded hiscore files, for
// the same number of frames: it must end on the same pinned last frame and
// leave the same hiscore files. So each run is a key script that plays from
// the menu through the levels, the results and a hiscore entry to the menu's
// hiscore page. With ZARNIX_REPLAY_KEYS=DIR set, each length's script goes
// to DIR/game<length>.keys (its first line tells how to replay it with
// zarnix-replay) with the seeded hiscore files beside it in DIR/game<length>/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/CKeyState.h"
#include "engine/FixedOps.h"
#include "frontend/CGameApp.h"
#include "frontend/CHiscoreTable.h"
#include "frontend/CMenuControl.h"
#include "frontend/CMenuLabel.h"
#include "frontend/CMenuNavigator.h"
#include "frontend/CMenuPage.h"
#include "frontend/CMenuScreen.h"
#include "frontend/CResultsScreen.h"
#include "frontend/GameFlow.h"
#include "frontend/Hiscores.h"
#include "game/CBoss.h"
#include "game/CBossPart.h"
#include "game/CEnemyShip.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CGroundStructure.h"
#include "game/CGroundTarget.h"
#include "game/CGroundVehicle.h"
#include "game/CHuman.h"
#include "game/CPlayerShip.h"
#include "game/CShot.h"
#include "game/GameWorld.h"
#include "game/GroundRules.h"
#include "headless/CFrameDriver.h"
#include "headless/ReplayCommandLine.h"
#include "host/CFrameCapture.h"
#include "platform/Process.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demo/DemoMenu.h"

namespace
{
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Pinned frame hashes, one row per game length. Re-pin here after a change of
// the demo data (after looking at the frames: ZARNIX_REPLAY_SHOTS=DIR).
// Looked at, length 0: the "LEVEL 1" banner over the shaft, its saucer
// drones, laser turrets and miners in yellow suits walking their girders
// met, its beacon and gate and its tally (14400) at the top; the desert town
// ("LEVEL 2") with its fortress ringed by fire, blown up and left as rubble,
// its tally (49550); the sea ("LEVEL 3") with its islands, lighthouse,
// jets and gunboats, the battleship at the view's top, sunk and drifting
// down as a wreck; the "TRAINING COMPLETE" tally (78760) over the harbour,
// its far water drawn up to the view's top (frames 4000-4200); every text in
// its dark outline, the head-up display's figures on their dark plates.
// Lengths 1 and 2: the shaft, where the ship loses two lives flying into the
// drones and their fire, climbing to the top and its tally (8100) on its
// last; the town, where it loses that one early on; the "GAME OVER" tally
// (33600: 2 of 2 stars, 100% accuracy, 2% kills) over the town ("GAME"
// with its letters at view columns 115..145, "OVER" at 155..185, in the
// tall large font, each with a column of dark outline either side).
//  table:    that results' hiscore table with the name typed, before confirm:
//            "HIGH SCORES", REPLAYER0 78760 (the HUD above it: 5 lives, 87%
//            kills, KILLS in white on its dark plate) over the harbour for
//            length 0; REPLAYER1/2 33600 over the town (0 lives, 2% kills)
//            for lengths 1 and 2;
//            the seeded LOW0..LOW8 (1000 down to 200) below. The level
//            behind is whole under the darkening lines (the sea in the
//            basin and above the sea wall, the sand between the houses),
//            with no trails of the rows that flew in (the scripts' replays
//            looked at from the tallies to the menu, frames 4100-4500 and
//            1700-2500).
//  hiscores: the menu's hiscore page, 60 frames after the table of the
//            length was chosen (the run's last frame): "HIGH SCORES", the
//            table's name lit in the row of three (3 LEVELS, 8 LEVELS,
//            ENDLESS), the name with its score in yellow above LOW0..LOW8,
//            the hint "LEFT / RIGHT: ANOTHER TABLE" and BACK lit.
// The end page between them (captured as "end", not pinned): for length 0
// CONGRATULATIONS!, GAME FINISHED, "The galaxy is safe", HIGH SCORES lit,
// MAIN MENU and the two stars under them; for lengths 1 and 2 GAME OVER, TRY
// AGAIN!, "The enemy fleet won", HIGH SCORES lit, MAIN MENU.
struct SPinned
{
    u8 gameLength;
    u64 table;
    u64 hiscores;
};
constexpr SPinned kPinned[] = {
    {0, 0xa5be87ffbf1b2b1full, 0x123a6ca8fa32c111ull},
    {1, 0xa4e6477eb954f4d9ull, 0x2efb8a49f7b0f9adull},
    {2, 0xecc613ec1fd89759ull, 0xebe177e5d7146a86ull},
};
// ---------------------------------------------------------------------------

constexpr u32 kSeed = 5;
constexpr u32 kMenuBound = 300;     // frames for a menu page or focus to come
constexpr u32 kPlayBound = 12000;   // frames of play before the hiscore table must show
constexpr u32 kCloseBound = 900;    // from the confirmed name to the menu
constexpr u32 kShotEvery = 100;     // frames between two captures while playing
constexpr u32 kLowScoreStep = 100;  // the seeded tables: 1000 down to 100

// Host key codes (virtual keys) that name entry reads.
constexpr u32 kVkBackspace = 0x08;
constexpr u32 kVkEnter = 0x0D;

// The pilot: each frame it reads where the ship, the enemy fire, the enemy
// craft and the pick-ups are, and chooses the keys to hold; it writes
// nothing. The main gun fires by itself (the default fire mode fires while
// the fire key is up); the special weapon is tapped now and then.
enum class PilotMode
{
    kSurvive,  // dodge the fire and the craft, take the pick-ups, shoot
    kRam,      // fly into the enemy fire and craft until no life is left
};

// Something the ship must not touch, in pixels: its box's centre, half
// sizes and the step it took in the last frame.
struct SThreat
{
    i32 x, y, halfX, halfY, vx, vy;
};

class CPilot
{
public:
    explicit CPilot(PilotMode mode) : m_mode(mode) {}

    // The keys to hold this frame; t counts the frames of the level.
    std::vector<u32> Keys(CEngine* game, const CPlayerShip* ship, u32 t);

private:
    struct SSeen
    {
        const CGameObject* object;
        i32 x, y;
    };
    // The enemy fire and craft in the list: where each stands now, with its
    // step since the last frame (0 for one not seen then).
    std::vector<SThreat> Threats(CObjectList* list);
    i32 Goal(CObjectList* list, const CPlayerShip* ship, i32 viewTop) const;
    i32 RamGoal(CObjectList* list, const CPlayerShip* ship, i32* goalY) const;

    PilotMode m_mode;
    std::vector<SSeen> m_last;
};

constexpr i32 kShipHalf = 6;    // the ship's box, and a pixel to spare
constexpr i32 kShipStep = 2;    // pixels a frame under a key, either way
constexpr i32 kLookAhead = 36;  // frames the dodge looks ahead
constexpr i32 kSafeGap = 4;     // the pixels of clearance the goal keeps
constexpr i32 kClimb = 160;     // 256ths of a pixel the ship climbs with the view a frame

i32 Px(i32 v)
{
    return Sar(v, 8);
}

std::vector<SThreat> CPilot::Threats(CObjectList* list)
{
    std::vector<SThreat> threats;
    std::vector<SSeen> seen;
    for (CGameObject* o = list ? list->Head() : nullptr; o; o = o->Next())
    {
        const CBody* b = o->GetBody();
        if (!b)
            continue;
        bool threat = false;
        switch (o->GetType())
        {
        case kObjectShot:
            threat = static_cast<CShot*>(o)->IsEnemy();
            break;
        case kObjectEnemyShip:
            threat = !static_cast<CEnemyShip*>(o)->IsDestroyed();
            break;
        case kObjectBossPart:
            threat = !static_cast<CBossPart*>(o)->Destroyed();
            break;
        case kObjectBoss:
            threat = !static_cast<CBoss*>(o)->Dead();
            break;
        case kObjectGroundStructure:
            threat = !static_cast<CGroundStructure*>(o)->Destroyed();
            break;
        default:
            break;
        }
        if (!threat)
            continue;
        const i32 x = Px(WrapAdd(b->x, b->offsetX)), y = Px(WrapAdd(b->y, b->offsetY));
        seen.push_back({o, x, y});
        SThreat th{x, y, std::abs(Px(b->halfX)), std::abs(Px(b->halfY)), 0, 0};
        for (const SSeen& s : m_last)
            if (s.object == o)
            {
                th.vx = x - s.x;
                th.vy = y - s.y;
            }
        threats.push_back(th);
    }
    m_last = std::move(seen);
    return threats;
}

// The x the surviving pilot heads for: the lowest pick-up or person ahead
// (to touch it), else under the lowest standing target, craft or boss ahead
// (to shoot it); -1 when there is none.
i32 CPilot::Goal(CObjectList* list, const CPlayerShip* ship, i32 viewTop) const
{
    i32 best = -1, bestY = INT32_MIN, bestRank = 3;
    const i32 shipY = Px(ship->body.y);
    for (CGameObject* o = list->Head(); o; o = o->Next())
    {
        int rank = 3;
        switch (o->GetType())
        {
        case kObjectBonus:
            rank = 0;
            break;
        case kObjectHuman:
            rank = static_cast<CHuman*>(o)->Active() && !static_cast<CHuman*>(o)->Done() ? 0 : 3;
            break;
        case kObjectGroundTarget:
            rank = static_cast<CGroundTarget*>(o)->Dead() ? 3 : 1;
            break;
        case kObjectGroundVehicle:
            rank = static_cast<CGroundVehicle*>(o)->Dead() ? 3 : 1;
            break;
        case kObjectGroundStructure:
            rank = static_cast<CGroundStructure*>(o)->Destroyed() ? 3 : 1;
            break;
        case kObjectEnemyShip:
            rank = static_cast<CEnemyShip*>(o)->IsDestroyed() ? 3 : 2;
            break;
        case kObjectBossPart:
            rank = static_cast<CBossPart*>(o)->Destroyed() ? 3 : 1;
            break;
        case kObjectBoss:
            rank = static_cast<CBoss*>(o)->Dead() ? 3 : 2;
            break;
        default:
            break;
        }
        const CBody* b = rank < 3 ? o->GetBody() : nullptr;
        const i32 y = b ? Px(b->y) : 0;
        if (!b || y <= viewTop + 8 || y >= shipY + (rank == 0 ? 8 : -16))
            continue;
        if (rank < bestRank || (rank == bestRank && y > bestY))
        {
            bestRank = rank;
            bestY = y;
            best = Px(WrapAdd(b->x, b->offsetX));
        }
    }
    return best;
}

// The x (and y) of the nearest enemy shot or craft coming at the ship, for
// the ramming pilot; -1 when there is none.
i32 CPilot::RamGoal(CObjectList* list, const CPlayerShip* ship, i32* goalY) const
{
    i32 best = -1;
    i64 bestDistance = INT64_MAX;
    for (CGameObject* o = list ? list->Head() : nullptr; o; o = o->Next())
    {
        const bool enemyShot = o->GetType() == kObjectShot && static_cast<CShot*>(o)->IsEnemy();
        const bool craft = o->GetType() == kObjectEnemyShip && !static_cast<CEnemyShip*>(o)->IsDestroyed();
        if (!(enemyShot || craft) || !o->GetBody())
            continue;
        const CBody* b = o->GetBody();
        const i64 dx = Px(WrapSub(b->x, ship->body.x));
        const i64 dy = Px(WrapSub(ship->body.y, b->y));
        if (dy < -8 || dx * dx + dy * dy >= bestDistance)
            continue;
        bestDistance = dx * dx + dy * dy;
        best = Px(b->x);
        *goalY = Px(b->y);
    }
    return best;
}

std::vector<u32> CPilot::Keys(CEngine* game, const CPlayerShip* ship, u32 t)
{
    CObjectList* list = game->GetObjectList();
    const std::vector<SThreat> threats = Threats(list);
    if (!list)
        return {};
    const i32 x = Px(ship->body.x), y = Px(ship->body.y);
    std::vector<u32> held;
    if (m_mode == PilotMode::kRam)
    {
        i32 goalY = y;
        const i32 goal = RamGoal(list, ship, &goalY);
        if (goal >= 0 && goal > x + 1)
            held.push_back(kKeyRight);
        else if (goal >= 0 && goal < x - 1)
            held.push_back(kKeyLeft);
        if (goal >= 0 && goalY < y - 4)
            held.push_back(kKeyUp);
        return held;
    }
    // The wanted direction: toward the goal's x, and back to the starting
    // line in y.
    const i32 goal = Goal(list, ship, ViewTop(game));
    const int wantX = goal < 0 ? 0 : (goal > x + 1 ? 1 : (goal < x - 1 ? -1 : 0));
    const i32 rise = Px(ship->GetRise());
    const int wantY = rise > 8 ? 1 : (rise < -8 ? -1 : 0);
    const CGameLevel* level = GameLevelOf(game);
    const i32 left = level ? Px(level->playLeft) : 0, right = level ? Px(level->playRight) - 1 : 303;
    // Each of the nine key choices, held for the look-ahead: the smallest
    // gap it leaves between the ship's box and any threat's (threats go on
    // by their last step). The wanted choice is taken while its gap is
    // safe, else the choice with the widest gap (the wanted one first).
    int bestDx = wantX, bestDy = wantY;
    auto gapOf = [&](int dx, int dy)
    {
        i32 gap = INT32_MAX;
        for (i32 f = 0; f <= kLookAhead; f += 2)
        {
            const i32 sx = std::clamp(x + dx * kShipStep * f, left, right);
            const i32 sy = y + dy * kShipStep * f - f * kClimb / 256;
            for (const SThreat& th : threats)
            {
                const i32 gx = std::abs(th.x + th.vx * f - sx) - th.halfX - kShipHalf;
                const i32 gy = std::abs(th.y + th.vy * f - sy) - th.halfY - kShipHalf;
                gap = std::min(gap, std::max(gx, gy) + f / 6);  // nearer frames count more
            }
        }
        return gap;
    };
    if (i32 bestGap = gapOf(wantX, wantY); bestGap < kSafeGap)
        for (int dy : {wantY, 0, 1, -1})
            for (int dx : {wantX, 0, -1, 1})
            {
                const i32 gap = gapOf(dx, dy);
                if (gap > bestGap)
                {
                    bestGap = gap;
                    bestDx = dx;
                    bestDy = dy;
                }
            }
    if (bestDx)
        held.push_back(bestDx < 0 ? kKeyLeft : kKeyRight);
    if (bestDy)
        held.push_back(bestDy < 0 ? kKeyUp : kKeyDown);
    if (t % 200 >= 150 && t % 200 < 154)
        held.push_back(kKeySpecial);
    return held;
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
    u32 endPage = 0;        // the menu page that came after the name
    int tableOnEntry = -1;  // the table the hiscore page showed first
    int hits = 0;           // the times the ship's shield went down
    int livesLost = 0;      // the lives it lost
    int lives = -1, shield = 0;

    // Counts the hits and lost lives from what the ship holds, frame by frame
    // (a new level's ship starts from the last one's holdings).
    void Watch(const CPlayerShip& ship)
    {
        if (lives >= 0 && ship.lives < lives)
            ++livesLost;
        else if (lives >= 0 && ship.lives == lives && ship.shield < shield)
            ++hits;
        lives = ship.lives;
        shield = ship.shield;
    }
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
        // The script's replay starts from the data as mkdemo left it.
        m_replayData = fs::path(m_folder.Dir()) / "replay-data";
        fs::copy(m_data, m_replayData, fs::copy_options::recursive);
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
        Send({now, true, host, code});
        Send({now + 2, false, host, code});
        Run(4);
    }
    // Every key goes to the driver by this road only, and into the script.
    void Send(const SScriptedKey& key)
    {
        m_script.push_back(key);
        m_driver.AddKey(key);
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
    void ReplayScript(const SRun& run);

    CTempFolder m_folder;
    fs::path m_data;
    fs::path m_replayData;
    CFrameDriver m_driver;
    u8 m_length = 0;
    std::vector<SScriptedKey> m_script;  // every key sent, in the order sent
};

// Low tables in all three files, so that any game's score places.
void SeedHiscores(CGameApp* game)
{
    SHiscoreTable low;
    for (u32 r = 0; r < SHiscoreTable::kRows; ++r)
    {
        SetHiscoreName(&low.rows[r], ("LOW" + std::to_string(r)).c_str());
        low.rows[r].score = (SHiscoreTable::kRows - r) * kLowScoreStep;
    }
    for (u32 file = 0; file < kHiscoreFileCount; ++file)
        EXPECT_TRUE(SaveHiscores(game, low, file));
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    EXPECT_TRUE(out.good()) << path;
}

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
    run->levels.push_back(Game()->levelIndex);
    CPilot pilot(m_length == 0 ? PilotMode::kSurvive : PilotMode::kRam);
    std::vector<u32> held;
    auto setHeld = [&](const std::vector<u32>& want)
    {
        const u32 now = m_driver.Frame();
        for (u32 k : held)
            if (std::find(want.begin(), want.end(), k) == want.end())
                Send({now, false, false, k});
        for (u32 k : want)
            if (std::find(held.begin(), held.end(), k) == held.end())
                Send({now, true, false, k});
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
        const CPlayerShip* ship = PlayerShipOf(Game());
        setHeld(results || !ship ? std::vector<u32>{}
                                 : pilot.Keys(Game(), ship, m_driver.Frame() - levelStart));
        if (ship)
            run->Watch(*ship);
        // A code pending now builds a level (or the menu) in this frame.
        const bool rebuild = Game()->transitionCode != kTransitionNone;
        ASSERT_TRUE(Step()) << "the game quit";
        if (rebuild && !Game()->inMenu)
        {
            levelStart = m_driver.Frame();
            run->levels.push_back(Game()->levelIndex);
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
    // The menu comes back on the page that ends the game: game over, or the
    // finished page after the last level of a three-level game.
    ASSERT_TRUE(WaitFor([&] { return Page() && FocusId() != 0; }, kCloseBound))
        << "the game did not go back to the menu after the name";
    auto* menu = dynamic_cast<CMenuScreen*>(Game()->screen);
    ASSERT_NE(menu, nullptr);
    const bool finished = run->outcome == CResultsScreen::kOutcomeThreeDone;
    run->endPage = PageId();
    EXPECT_EQ(run->endPage, finished ? kDemoMenuFinished : kDemoMenuGameOver);
    EXPECT_EQ(Page(),
              menu->Page(Game()->menuPages[EndPageIndex(finished ? kEndThreeLevels : kEndGameOver)] & 0xFF));
    EXPECT_EQ(FocusId(), kDemoEndHiscores);
    Run(40);
    Shot("end");
}

// From the end page's HIGH SCORES item to the hiscore page; there left and
// right on BACK step through the tables to the one of this game length.
void GameReplay::OpenHiscores(SRun* run)
{
    ASSERT_TRUE(PressUntil(
        kKeyUp, [&] { return FocusId() == kDemoEndHiscores; }, 4));
    Press(kKeyConfirm);
    ASSERT_TRUE(WaitFor([&] { return PageId() == kDemoMenuHiscores; }, kMenuBound)) << "no hiscore page";
    Run(30);
    ASSERT_EQ(FocusId(), kDemoHiBack);
    // A table already shown is stepped away from and back.
    run->tableOnEntry = Game()->GetValue(103, -1);
    if (run->tableOnEntry == m_length)
        Press(m_length < 2 ? kKeyRight : kKeyLeft);
    const u32 toward = Game()->GetValue(103, -1) < m_length ? kKeyRight : kKeyLeft;
    ASSERT_TRUE(PressUntil(
        toward, [&] { return Game()->GetValue(103, -1) == m_length; }, 3, 6))
        << "no way to the table of game length " << int{m_length};
    Run(60);  // the rows, one every four frames
    run->hiscoresHash = FrameHash();
    Shot("hiscores");
}

SRun GameReplay::PlayGame(u8 length, const char* keys)
{
    m_length = length;
    SRun run;
    SeedHiscores(Game());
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

// The recorded keys alone, in their text form, on a fresh driver: a fresh
// copy of mkdemo's data with the seeded hiscore files, a fresh profile, the
// same seed, the run's number of frames. The run's last frame and hiscore
// files must come again.
void GameReplay::ReplayScript(const SRun& run)
{
    // A line that says how to replay it, which the script's reader skips.
    const std::string name = "game" + std::to_string(m_length);
    const std::string text = "# XDG_CONFIG_HOME=EMPTY zarnix-replay --data DIR --seed " +
                             std::to_string(kSeed) + " --frames " + std::to_string(run.frames) + " --keys " +
                             name + ".keys, DIR: mkdemo's data with " + name + "/hiscores*.dat copied in\n" +
                             FormatKeyScript(m_script);
    const fs::path scriptFile = fs::path(m_folder.Dir()) / (name + ".keys");
    WriteBytes(scriptFile, text);
    std::vector<SScriptedKey> keys;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(ReadBytes(scriptFile), &keys, &error)) << error;
    ASSERT_EQ(keys.size(), m_script.size());

    // The first driver's profile holds the options it chose; the replay
    // starts from none, as the first run did.
    setenv("XDG_CONFIG_HOME", (fs::path(m_folder.Dir()) / "replay-config").c_str(), 1);
    CFrameDriver replay;
    ASSERT_TRUE(replay.Start(m_replayData.string(), kSeed, kSeed));
    SeedHiscores(replay.Game());
    if (const char* dir = std::getenv("ZARNIX_REPLAY_KEYS"))
    {
        const fs::path out = fs::path(dir) / name;
        fs::create_directories(out);
        WriteBytes(fs::path(dir) / (name + ".keys"), text);
        for (u32 file = 0; file < kHiscoreFileCount; ++file)
            fs::copy_file(m_replayData / HiscoreFileName(file), out / HiscoreFileName(file),
                          fs::copy_options::overwrite_existing);
    }
    replay.AddKeys(keys);
    EXPECT_EQ(replay.Run(run.frames), run.frames) << "the replay quit";
    const u64 hash = HashFrameBuffer(replay.Game()->frameBuffer, 304 * 336);
    EXPECT_EQ(hash, run.hiscoresHash) << std::hex << hash;
    EXPECT_EQ(hash, kPinned[m_length].hiscores) << std::hex << hash;
    for (u32 file = 0; file < kHiscoreFileCount; ++file)
    {
        const std::string played = ReadBytes(m_data / HiscoreFileName(file));
        EXPECT_EQ(played.size(), SHiscoreTable::kFileBytes) << HiscoreFileName(file);
        EXPECT_EQ(ReadBytes(m_replayData / HiscoreFileName(file)), played) << HiscoreFileName(file);
    }
    std::printf("length %d: the script of %zu key events replayed to %016llx\n", m_length, keys.size(),
                static_cast<unsigned long long>(hash));
}

// Whether a table's ten rows hold name with score.
bool Holds(const SHiscoreTable& table, const std::string& name, u32 score)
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
    std::printf("length %d: levels %s, outcome %d, hits %d, lives lost %d, score %u, row %d, name \"%s\", "
                "first table %d, frames %u, table %016llx, hiscores %016llx\n",
                length, ::testing::PrintToString(run.levels).c_str(), run.outcome, run.hits, run.livesLost,
                run.score, run.entryRow, run.typed.c_str(), run.tableOnEntry, run.frames,
                static_cast<unsigned long long>(run.tableHash),
                static_cast<unsigned long long>(run.hiscoresHash));
    EXPECT_EQ(run.typed, name);
    if (length == 0)
    {
        // The whole three-level game, each level passed at the first try,
        // ends in the finished page.
        EXPECT_EQ(run.levels, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(run.outcome, CResultsScreen::kOutcomeThreeDone);
        EXPECT_EQ(run.endPage, kDemoMenuFinished);
    }
    else
    {
        // The rammer loses every life it had.
        EXPECT_GE(run.livesLost, CPlayerShip::kStartLives);
        EXPECT_EQ(run.outcome, CResultsScreen::kOutcomeGameOver);
        EXPECT_EQ(run.endPage, kDemoMenuGameOver);
    }

    // The page's tables: the one of this game length is the one drawn, and
    // it shows the name with its score; the others are not drawn.
    bool shownHere = false;
    int tables = 0;
    for (CGameObject* o = game->GetObjectList()->Head(); o; o = o->Next())
    {
        if (o->GetType() != kObjectHiscoreTable)
            continue;
        auto* table = static_cast<CHiscoreTable*>(o);
        const bool mine = table->FileIndex() == length;
        ++tables;
        bool named = false;
        for (int r = 0; r < CHiscoreTable::kRows; ++r)
        {
            CMenuLabel* label = table->NameLabel(r);
            CMenuLabel* score = table->ScoreLabel(r);
            ASSERT_TRUE(label && score) << "table of file " << table->FileIndex() << " row " << r;
            // Blend 7 draws nothing.
            EXPECT_EQ(label->GetTextBox()->blend == 0, mine) << "table of file " << table->FileIndex();
            named |= name == std::string(label->GetTextBox()->Text()) &&
                     std::to_string(run.score) == score->GetTextBox()->Text();
        }
        EXPECT_EQ(named, mine) << "table of file " << table->FileIndex();
        EXPECT_EQ(Holds(table->Entries(), name, run.score), mine);
        shownHere |= named && mine;
    }
    EXPECT_EQ(tables, 3) << "the hiscore page holds a table per game length";
    EXPECT_TRUE(shownHere) << "the table of game length " << int{length} << " does not show the name";
    EXPECT_EQ(game->GetValue(103, -1), length);

    // The files: the name is in this length's table and in no other.
    for (u32 file = 0; file < kHiscoreFileCount; ++file)
    {
        SHiscoreTable saved;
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
    ReplayScript(run);
}

TEST_F(GameReplay, EightLevelGame)
{
    const SRun run = PlayGame(1, "REPLAYX\bER1QQ");
    ASSERT_FALSE(HasFatalFailure());
    CheckRun(Game(), run, 1, "REPLAYER1");
    ReplayScript(run);
}

TEST_F(GameReplay, EndlessGame)
{
    const SRun run = PlayGame(2, "REPLAYX\bER2QQ");
    ASSERT_FALSE(HasFatalFailure());
    CheckRun(Game(), run, 2, "REPLAYER2");
    ReplayScript(run);
}
