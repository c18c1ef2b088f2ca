// The first demo level played headless for 3,000 frames from a fixed seed and
// key script, entered by the road the menu's start action takes. The harness
// arms the ship beyond what a new game gives (homing missiles at level 2 and
// an endless special charge, so beams and missiles fly) and puts an enemy
// turret near the view's top that keeps a fixed-direction burst and a burst
// of beam segments going, so every kind of projectile is alive when the ship passes the top of the shaft and
// ends the level. The ship is made invulnerable so the script always reaches
// the top. Checked each frame: the kill percentage stays within 0..100 and the
// object count stays bounded; at the end: the level ended by its top flag with
// missiles, bursts and beams alive, and the frame hash is the same on every
// run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/CGameApp.h"
#include "frontend/CResultsScreen.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/CShot.h"
#include "game/CWeapon.h"
#include "game/GameWorld.h"
#include "host/CFrameCapture.h"
#include "host/CFrameDriver.h"
#include "host/CLevelRoad.h"
#include "host/CommandLine.h"
#include "platform/Process.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"
#include "tools/doubles/CActorDouble.h"

namespace fs = std::filesystem;

namespace
{
constexpr u32 kFrames = 3000;
constexpr u32 kSeed = 7;
constexpr int kMissileLevel = 2;
constexpr int kBurstKind = 13;  // a fixed-direction burst from a point
constexpr int kBeamKind = 12;   // a burst of beam segments
constexpr size_t kMaxObjects = 400;

enum GameKey : u32
{
    kKeySpecial = 11,
    kKeyLeft = 14,
    kKeyRight = 15,
    kKeyUp = 16,
};

// Sways left and right, climbs now and then and holds the special key from
// frame 30; autofire (the default fire mode) keeps the guns going.
std::vector<SScriptedKey> KeyScript()
{
    std::vector<SScriptedKey> keys;
    auto add = [&](u32 frame, bool down, u32 code) { keys.push_back({frame, down, false, code}); };
    for (u32 f = 40; f < kFrames; f += 120)
    {
        add(f, true, kKeyLeft);
        add(f + 30, false, kKeyLeft);
        add(f + 60, true, kKeyRight);
        add(f + 90, false, kKeyRight);
    }
    for (u32 f = 100; f < kFrames; f += 200)
    {
        add(f, true, kKeyUp);
        add(f + 25, false, kKeyUp);
    }
    add(30, true, kKeySpecial);  // held: the special burst keeps restarting
    return keys;
}

struct SReplay
{
    bool entered = false;
    u32 endFrame = 0;  // the frame in which the ship asked for the level's end
    int missilesAtEnd = 0, burstsAtEnd = 0, beamsAtEnd = 0;
    i32 minPercent = 0, maxPercent = 0;
    size_t maxObjects = 0;
    u64 hash = 0;
    u64 levelHash = 0;     // the frames up to the one in which the results set the code
    i32 endCode = 0;       // what the level's end asked for, as the run ends
    u32 resultsFrame = 0;  // the frame in which the results came up
    int outcome = -1;
    u32 codeFrame = 0;  // the frame in which the results set the transition code
    int code = 0;
    bool inMenuAtEnd = false;
    int levelAfterCode = -2;  // the level index the frame after the code was set
};

int CountOf(CObjectList* list, i32 type)
{
    int n = 0;
    for (CGameObject* o = list->Head(); o; o = o->Next())
        n += o->GetType() == type ? 1 : 0;
    return n;
}

int CountMissiles(CObjectList* list)
{
    int n = 0;
    for (CGameObject* o = list->Head(); o; o = o->Next())
        n += dynamic_cast<CHomingMissile*>(o) ? 1 : 0;
    return n;
}

// A turret 30 pixels below the view's top that keeps one burst of shots and
// one burst of beam segments going.
struct STurret
{
    CActorDouble* actor = nullptr;
    CWeapon* weapon = nullptr;
    CWeapon* beams = nullptr;

    void Place(CGameApp* game, CPlayerShip* ship)
    {
        i32 viewX = 0, viewY = 0;
        game->camera->GetOrigin(&viewX, &viewY);
        actor->body.x = ship->body.x;
        actor->body.y = (viewY + 30) * 256;
    }
    void Fire(CObjectList* list)
    {
        if (weapon && CountOf(list, kObjectSalvoFixed) == 0)
            weapon->FireAt(actor->body.x, actor->body.y, 0, 0, actor);
        if (beams && CountOf(list, kObjectSalvoFollowShot) == 0)
            beams->FireAt(actor->body.x, actor->body.y, 0, 0, actor);
    }
};

SReplay Play(const std::string& dataDir)
{
    SReplay r;
    CFrameDriver driver;
    if (!driver.Start(dataDir, kSeed, kSeed))
        return r;
    driver.AddKeys(KeyScript());
    CGameApp* game = driver.Game();
    CLevelRoad road(0);
    STurret turret;
    r.minPercent = 100;
    for (u32 frame = 0; frame < kFrames; ++frame)
    {
        road.BeforeFrame(game);
        CPlayerShip* ship = PlayerShipOf(game);
        CGameScreen* screen = GameScreenOf(game);
        if (ship && screen && r.entered && !r.endFrame)
        {
            ship->specialCharge = 63;
            turret.Place(game, ship);
            turret.Fire(game->GetObjectList());
        }
        if (!driver.StepFrame())
            break;
        // Every frame counts: a running hash over all of them.
        r.hash = r.hash * 1099511628211ull ^ HashFrameBuffer(game->frameBuffer, 304 * 336);
        if (!r.codeFrame)
            r.levelHash = r.hash;
        if (const char* dir = std::getenv("ZARNIX_REPLAY_SHOTS"); dir && frame % 100 == 0)
            WriteScreenBmp(game->frameBuffer,
                           (std::string(dir) + "/f" + std::to_string(frame) + ".bmp").c_str());
        int failed = 0;
        if (!road.AfterFrame(game, &failed))
            break;
        ship = PlayerShipOf(game);
        screen = GameScreenOf(game);
        CObjectList* list = game->GetObjectList();
        if (road.Entered() && !r.entered && ship && list)
        {
            r.entered = true;
            game->play.invulnerable = 1;
            if (CWeapon* missiles = ship->weapons[CPlayerShip::kMissileKind])
                missiles->SetLevel(kMissileLevel);
            turret.actor = CActorDouble::Spawn(list, "turret", nullptr, kObjectGroundTarget);
            turret.weapon = CreateWeapon(turret.actor, 3, game, 1, kBurstKind, screen->WeaponRecords());
            turret.beams = CreateWeapon(turret.actor, 3, game, 1, kBeamKind, screen->WeaponRecords());
            for (CWeapon* w : {turret.weapon, turret.beams})
                if (w)
                    w->SetLevel(1);
        }
        if (r.codeFrame && frame == r.codeFrame + 1)
            r.levelAfterCode = game->levelIndex;
        if (r.entered && !r.codeFrame && game->transitionCode != kTransitionNone)
        {
            r.codeFrame = frame;
            r.code = game->transitionCode;
        }
        if (!r.entered || !screen || !list)
            continue;
        if (!r.resultsFrame)
            for (CGameObject* o = list->Head(); o; o = o->Next())
                if (o->GetType() == kObjectResultsScreen)
                {
                    r.resultsFrame = frame;
                    r.outcome = static_cast<CResultsScreen*>(o)->GetOutcome();
                }
        r.minPercent = std::min(r.minPercent, screen->killPercent);
        r.maxPercent = std::max(r.maxPercent, screen->killPercent);
        size_t objects = 0;
        for (CGameObject* o = list->Head(); o; o = o->Next())
            ++objects;
        r.maxObjects = std::max(r.maxObjects, objects);
        if (!r.endFrame && screen->endCode != 0)
        {
            r.endFrame = frame;
            r.missilesAtEnd = CountMissiles(list);
            r.burstsAtEnd = CountOf(list, kObjectSalvoFixed);
            r.beamsAtEnd = screen->laserBeams;
        }
    }
    const CGameScreen* screen = GameScreenOf(game);
    r.endCode = screen ? screen->endCode : 0;
    r.inMenuAtEnd = game->inMenu != 0;
    // The turret's weapons must outlive every shot they fired: the level (and
    // with it the turret and its bursts) went with the level's end.
    delete turret.weapon;
    delete turret.beams;
    return r;
}

class DemoLevelReplay : public ::testing::Test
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

TEST_F(DemoLevelReplay, ThreeThousandFramesEndByTheTopFlagWithEveryProjectileAlive)
{
    const SReplay first = Play(m_data.string());
    ASSERT_TRUE(first.entered);
    EXPECT_GT(first.endFrame, 0u) << "the ship never passed the top";
    EXPECT_GT(first.missilesAtEnd, 0);
    EXPECT_GT(first.burstsAtEnd, 0);
    EXPECT_GT(first.beamsAtEnd, 0);
    EXPECT_GE(first.minPercent, 0);
    EXPECT_LE(first.maxPercent, 100);
    EXPECT_LT(first.maxObjects, kMaxObjects);

    // The ship asked for the end of 256 frames: the results come up in the
    // same frame and count them down; then the level is judged.
    EXPECT_EQ(first.resultsFrame, first.endFrame);
    EXPECT_EQ(first.codeFrame,
              first.endFrame + 255);  // the first of the 256 frames counts in the frame of the request

    // The level passed, more to come: the tick goes on to level 1.
    EXPECT_EQ(first.outcome, CResultsScreen::kOutcomePassed);
    EXPECT_EQ(first.code, kTransitionLevelDone);
    EXPECT_EQ(first.levelAfterCode, 1);

    // Captured every 100 frames and looked at: the level opening from black
    // at frame 0, the banner and briefing over the shaft at frame 100, the ship firing bolts, missiles and
    // beams while the background climbs, star streaks and sprites, a lightning flash at frame 700, the
    // turret's pellets and beam segments near the top, the ship gone past the gate and the results'
    // titles and tally over the shaft (darkened every other row) at frames 1200 and 1300, then level 1
    // opening on its "LEVEL 2" banner at 1400 (its own replay test tells what it shows), its results
    // at 2400-2500, then level 2 opening on its "LEVEL 3" banner over the sea at 2600 and flown on
    // over its islands, jets and pick-ups to 2900; behind the shaft, the level model's two far towers
    // of girders and lit windows scroll at half speed. The frames of level 0 alone, up to the results'
    // code, are pinned apart so that a change to level 1 does not move them.
    constexpr u64 kPinnedLevelHash = 0xf540d310a4e64f2dull;
    EXPECT_EQ(first.levelHash, kPinnedLevelHash) << std::hex << first.levelHash;
    constexpr u64 kPinnedHash = 0xcbdcebd4b691a2a9ull;
    EXPECT_EQ(first.hash, kPinnedHash) << std::hex << first.hash;
    const SReplay second = Play(m_data.string());
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.endFrame, first.endFrame);
    std::printf("end frame %u, missiles %d, bursts %d, beams %d, objects at most %zu, hash %016llx\n",
                first.endFrame, first.missilesAtEnd, first.burstsAtEnd, first.beamsAtEnd, first.maxObjects,
                static_cast<unsigned long long>(first.hash));
}
