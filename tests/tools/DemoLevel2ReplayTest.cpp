// The demo's second level played headless from a fixed seed and key script,
// entered as a retry of level 1 from a new game. The harness makes the ship
// invulnerable, gives it the twin lasers at their top level and steers it
// (two pixels a frame, on top of the script's sway) under the lowest enemy,
// person or pick-up ahead of it, so the run always reaches the fortress and
// brings it down before the view stops at the town's end. Checked each
// frame: the kill percentage stays within 0..100 and the object count stays
// bounded; at the end: every kind of enemy was met and some of each
// destroyed, a person picked up, a pick-up taken, the fortress down, the
// level ended by the fortress's fall, and the frame hash is the same on
// every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/CGameApp.h"
#include "frontend/CResultsScreen.h"
#include "game/CBonus.h"
#include "game/CBoss.h"
#include "game/CBossPart.h"
#include "game/CEnemyShip.h"
#include "game/CGameScreen.h"
#include "game/CGroundStructure.h"
#include "game/CGroundTarget.h"
#include "game/CGroundVehicle.h"
#include "game/CHuman.h"
#include "game/CPlayerShip.h"
#include "game/CWeapon.h"
#include "game/GameWorld.h"
#include "game/GroundRules.h"
#include "host/CFrameCapture.h"
#include "host/CFrameDriver.h"
#include "host/CLevelRoad.h"
#include "host/CommandLine.h"
#include "platform/Process.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace
{
constexpr u32 kFrames = 1600;
constexpr u32 kSeed = 11;
constexpr size_t kMaxObjects = 400;
constexpr int kTwinLasers = 1;
constexpr int kTopLevel = 4;

enum GameKey : u32
{
    kKeyLeft = 14,
    kKeyRight = 15,
};

// Sways a little either side of the road, so the bolts sweep the towers
// and the ship passes over the people walking it; autofire (the default
// fire mode) keeps the guns going.
std::vector<SScriptedKey> KeyScript()
{
    std::vector<SScriptedKey> keys;
    auto add = [&](u32 frame, bool down, u32 code) { keys.push_back({frame, down, false, code}); };
    for (u32 f = 60; f < kFrames; f += 100)
    {
        add(f, true, kKeyLeft);
        add(f + 16, false, kKeyLeft);
        add(f + 40, true, kKeyRight);
        add(f + 72, false, kKeyRight);
        add(f + 80, true, kKeyLeft);
        add(f + 96, false, kKeyLeft);
    }
    return keys;
}

// What was seen of one kind of enemy.
struct SKind
{
    bool met = false;
    bool destroyed = false;
};

struct SReplay
{
    bool entered = false;
    SKind waves, ships, targets, vehicles, humans, structures, boss, parts;
    bool rescued = false;
    bool bonusTaken = false;
    bool bossDown = false;
    bool sunkMet = false;  // a ground target in depth
    u32 endFrame = 0;
    i32 endCode = 0;
    int outcome = -1;
    i32 minPercent = 100, maxPercent = 0;
    size_t maxObjects = 0;
    u64 hash = 0;
};

// The ship's holdings that pick-ups raise.
struct SHoldings
{
    int levels[CPlayerShip::kWeaponKinds] = {};
    int lives = 0;
    i32 shield = 0;

    static SHoldings Of(const CPlayerShip* ship)
    {
        SHoldings h;
        for (int k = 0; k < CPlayerShip::kWeaponKinds; ++k)
            h.levels[k] = ship->weapons[k] ? ship->weapons[k]->GetLevel() : -1;
        h.lives = ship->lives;
        h.shield = ship->shield;
        return h;
    }
    bool AnyAbove(const SHoldings& before) const
    {
        for (int k = 0; k < CPlayerShip::kWeaponKinds; ++k)
            if (levels[k] > before.levels[k])
                return true;
        return lives > before.lives || shield > before.shield;
    }
};

// The x of the enemy or person the autopilot heads for: the lowest one
// still standing in the view above the ship, or -1.
i32 AutopilotGoal(CObjectList* list, const CPlayerShip* ship, i32 viewTop)
{
    i32 best = -1, bestY = INT32_MIN;
    for (CGameObject* o = list->Head(); o; o = o->Next())
    {
        bool standing = false;
        i32 reach = -16;  // shot at from below
        switch (o->GetType())
        {
        case kObjectGroundTarget:
            standing = !static_cast<CGroundTarget*>(o)->Dead();
            break;
        case kObjectGroundVehicle:
            standing = !static_cast<CGroundVehicle*>(o)->Dead();
            break;
        case kObjectGroundStructure:
            standing = !static_cast<CGroundStructure*>(o)->Destroyed();
            break;
        case kObjectHuman:
            standing = !static_cast<CHuman*>(o)->Done();
            reach = 8;  // met
            break;
        case kObjectBossPart:
            standing = !static_cast<CBossPart*>(o)->Destroyed();
            break;
        case kObjectBoss:
            standing = !static_cast<CBoss*>(o)->Dead();
            break;
        case kObjectBonus:
            standing = true;
            reach = 8;
            break;
        default:
            break;
        }
        const CBody* b = standing ? o->GetBody() : nullptr;
        const i32 y = b ? b->y >> 8 : 0;
        if (b && y > viewTop + 8 && y < (ship->body.y >> 8) + reach && y > bestY)
        {
            bestY = y;
            best = (b->x + b->offsetX) >> 8;  // where a target in depth is drawn
        }
    }
    return best;
}

// Moves the ship two pixels a frame toward the goal's x.
void Steer(CPlayerShip* ship, i32 goal)
{
    if (goal < 0)
        return;
    const i32 x = ship->body.x >> 8;
    ship->body.x += (goal > x + 1 ? 2 : (goal < x - 1 ? -2 : 0)) * 256;
}

// Actors of one type that vanish from the list while inside the view: enemy
// ships shot down (the ones that fly out leave below it), people picked up
// (the ones walked past leave below it, the ones killed first lie there).
struct SVanishWatch
{
    i32 type;
    std::vector<std::pair<const CGameObject*, i32>> last;  // actor, y in pixels

    bool Step(CObjectList* list, i32 viewTop)
    {
        bool vanished = false;
        std::vector<std::pair<const CGameObject*, i32>> now;
        for (CGameObject* o = list->Head(); o; o = o->Next())
            if (o->GetType() == type && !(type == kObjectHuman && static_cast<CHuman*>(o)->Killed()))
                now.emplace_back(o, o->GetBody() ? o->GetBody()->y >> 8 : 0);
        for (const auto& [actor, y] : last)
        {
            const bool still =
                std::any_of(now.begin(), now.end(), [&](const auto& n) { return n.first == actor; });
            vanished |= !still && y > viewTop && y < viewTop + 300;
        }
        last = std::move(now);
        return vanished;
    }
};

void Look(CObjectList* list, SReplay* r)
{
    for (CGameObject* o = list->Head(); o; o = o->Next())
        switch (o->GetType())
        {
        case kObjectWaveSpawner:
            r->waves.met = true;
            break;
        case kObjectEnemyShip:
            r->ships.met = true;
            r->ships.destroyed |= static_cast<CEnemyShip*>(o)->IsDestroyed();
            break;
        case kObjectGroundTarget:
        {
            auto* t = static_cast<CGroundTarget*>(o);
            r->targets.met = true;
            r->targets.destroyed |= t->Dead();
            r->sunkMet |= t->GetBody()->auxA != 0;
            break;
        }
        case kObjectGroundVehicle:
            r->vehicles.met = true;
            r->vehicles.destroyed |= static_cast<CGroundVehicle*>(o)->Dead();
            break;
        case kObjectHuman:
        {
            const auto* h = static_cast<CHuman*>(o);
            r->humans.met |= h->Active();
            r->rescued |= h->Done() && !h->Killed();
            break;
        }
        case kObjectGroundStructure:
            r->structures.met = true;
            r->structures.destroyed |= static_cast<CGroundStructure*>(o)->Destroyed();
            break;
        case kObjectBoss:
            r->boss.met = true;
            r->bossDown |= static_cast<CBoss*>(o)->Dead();
            break;
        case kObjectBossPart:
            r->parts.met = true;
            break;
        default:
            break;
        }
}

SReplay Play(const std::string& dataDir)
{
    SReplay r;
    CFrameDriver driver;
    if (!driver.Start(dataDir, kSeed, kSeed))
        return r;
    driver.AddKeys(KeyScript());
    CGameApp* game = driver.Game();
    CLevelRoad road(1);
    SHoldings start;
    SVanishWatch ships{kObjectEnemyShip, {}};
    SVanishWatch people{kObjectHuman, {}};
    for (u32 frame = 0; frame < kFrames; ++frame)
    {
        road.BeforeFrame(game);
        if (!driver.StepFrame())
            break;
        r.hash = r.hash * 1099511628211ull ^ HashFrameBuffer(game->frameBuffer, 304 * 336);
        if (const char* dir = std::getenv("ZARNIX_REPLAY_SHOTS"); dir && frame % 100 == 0)
            WriteScreenBmp(game->frameBuffer,
                           (std::string(dir) + "/l1f" + std::to_string(frame) + ".bmp").c_str());
        int failed = 0;
        if (!road.AfterFrame(game, &failed))
            break;
        CPlayerShip* ship = PlayerShipOf(game);
        CGameScreen* screen = GameScreenOf(game);
        CObjectList* list = game->GetObjectList();
        if (road.Entered() && !r.entered && ship && list)
        {
            r.entered = true;
            game->play.invulnerable = 1;
            if (CWeapon* lasers = ship->weapons[kTwinLasers])
                lasers->SetLevel(kTopLevel);
            start = SHoldings::Of(ship);
        }
        if (!r.entered || !screen || !list || r.endFrame)
            continue;
        Look(list, &r);
        r.ships.destroyed |= ships.Step(list, ViewTop(game));
        r.rescued |= people.Step(list, ViewTop(game));
        if (ship)
            Steer(ship, AutopilotGoal(list, ship, ViewTop(game)));
        if (ship)
            r.bonusTaken |= SHoldings::Of(ship).AnyAbove(start);
        r.minPercent = std::min(r.minPercent, screen->killPercent);
        r.maxPercent = std::max(r.maxPercent, screen->killPercent);
        size_t objects = 0;
        for (CGameObject* o = list->Head(); o; o = o->Next())
            ++objects;
        r.maxObjects = std::max(r.maxObjects, objects);
        if (screen->endCode != 0)
        {
            r.endFrame = frame;
            r.endCode = screen->endCode;
            for (CGameObject* o = list->Head(); o; o = o->Next())
                if (o->GetType() == kObjectResultsScreen)
                    r.outcome = static_cast<CResultsScreen*>(o)->GetOutcome();
        }
    }
    return r;
}

class DemoLevel2Replay : public ::testing::Test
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
    }

    CTempFolder m_folder;
    fs::path m_data;
};
}  // namespace

TEST_F(DemoLevel2Replay, EveryEnemyKindIsMetAndTheFortressFallEndsTheLevel)
{
    const SReplay first = Play(m_data.string());
    ASSERT_TRUE(first.entered);
    EXPECT_TRUE(first.waves.met);
    EXPECT_TRUE(first.ships.met && first.ships.destroyed);
    EXPECT_TRUE(first.targets.met && first.targets.destroyed);
    EXPECT_TRUE(first.sunkMet) << "no ground target in depth";
    EXPECT_TRUE(first.vehicles.met && first.vehicles.destroyed);
    EXPECT_TRUE(first.humans.met);
    EXPECT_TRUE(first.rescued) << "nobody was picked up";
    EXPECT_TRUE(first.structures.met && first.structures.destroyed);
    EXPECT_TRUE(first.parts.met);
    EXPECT_TRUE(first.boss.met);
    EXPECT_TRUE(first.bossDown);
    EXPECT_TRUE(first.bonusTaken);
    EXPECT_GT(first.endFrame, 0u) << "the level never ended";
    EXPECT_GT(first.endCode, 0);
    EXPECT_EQ(first.outcome, CResultsScreen::kOutcomePassed);  // the results came up with the end
    EXPECT_GE(first.minPercent, 0);
    EXPECT_LE(first.maxPercent, 100);
    EXPECT_LT(first.maxObjects, kMaxObjects);

    // Captured every 100 frames and looked at: level 0's opening at frame 0
    // (the road starts a new game there), then the desert town with the road
    // up its middle and the level's banner at frame 100; fighters diving in
    // a column, gun towers, tanks on the road, people in the street and the
    // blue water tower at frames 200-300; explosions, score stars, falling
    // pick-ups, ring shots and the "human lost" line at frames 400-500; the
    // fortress in the view's top with its outer guns down and its inner
    // ones firing at frames 600-800; its ruin at frames 900-1000 with the
    // fourth life showing; the results' tally over the darkened town at
    // frames 1100-1300 under "LEVEL COMPLETE", the two words apart (two of
    // three people, 87% kills); behind the town
    // all along, the level model's far pyramids and lattice radio mast;
    // level 2 opening on its "LEVEL 3" banner over the sea at frame 1400
    // and played on at frame 1500 (its own replay test tells what it shows).
    constexpr u64 kPinnedHash = 0x5bd4da6ac7047aecull;
    EXPECT_EQ(first.hash, kPinnedHash) << std::hex << first.hash;
    const SReplay second = Play(m_data.string());
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.endFrame, first.endFrame);
    std::printf("end frame %u, end code %d, outcome %d, percent %d..%d, objects at most %zu, hash %016llx\n",
                first.endFrame, first.endCode, first.outcome, first.minPercent, first.maxPercent,
                first.maxObjects, static_cast<unsigned long long>(first.hash));
}
