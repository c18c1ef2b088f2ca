// The first demo level played headless for 3,000 frames from a fixed seed and
// key script, entered by the road the menu's start action takes. The harness
// arms the ship beyond what a new game gives (homing missiles at level 2 and
// an endless special charge, so beams and missiles fly) and puts an enemy
// turret near the view's top that keeps a fixed-direction burst and a burst
// of beam segments going, so every kind of projectile is alive when the ship
// passes the top of the shaft and ends the level. In level 0 a pilot steers
// with the left and right keys toward the lowest person or pick-up ahead,
// else under the lowest tower (the level's laser turrets) or fighter (its
// drones) ahead; the ship is not protected.
// Checked each frame: the kill percentage stays within 0..100 and the object
// count stays bounded; at the end: the level's waves, towers and people were
// met, a wave and a tower shot down, a person picked up, a pick-up and score
// stars taken, the ship reached the top with one life lost at most, and the level ended
// by its top flag with missiles, bursts and beams alive, and the frame hash
// is the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/CGameApp.h"
#include "frontend/CResultsScreen.h"
#include "game/CEnemyShip.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CGroundTarget.h"
#include "game/CHuman.h"
#include "game/CPlayerShip.h"
#include "game/CShot.h"
#include "game/CWaveSpawner.h"
#include "game/CWeapon.h"
#include "game/GameWorld.h"
#include "game/GroundRules.h"
#include "headless/CFrameDriver.h"
#include "headless/CLevelRoad.h"
#include "headless/ReplayCommandLine.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/CActorDouble.h"
#include "tests/tools/DemoDataFixture.h"

namespace
{
using namespace replaykit;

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

// Climbs now and then and holds the special key from frame 30; autofire
// (the default fire mode) keeps the guns going. Left and right are the
// pilot's (below).
std::vector<SScriptedKey> KeyScript()
{
    std::vector<SScriptedKey> keys;
    auto add = [&](u32 frame, bool down, u32 code) { keys.push_back({frame, down, false, code}); };
    for (u32 f = 100; f < kFrames; f += 200)
    {
        add(f, true, kKeyUp);
        add(f + 25, false, kKeyUp);
    }
    add(30, true, kKeySpecial);  // held: the special burst keeps restarting
    return keys;
}

// The x the pilot heads for in level 0: the lowest person or pick-up in the
// view ahead of the ship (to touch it), else the lowest standing tower or
// fighter ahead (to get under it and shoot it); -1 when there is none.
i32 PilotGoal(CObjectList* list, const CPlayerShip* ship, i32 viewTop)
{
    i32 best = -1, bestY = INT32_MIN, bestRank = 3;
    const i32 shipY = ship->body.y >> 8;
    for (CGameObject* o = list->Head(); o; o = o->Next())
    {
        int rank = 3;
        if (auto* h = dynamic_cast<CHuman*>(o))
            rank = h->Active() && !h->Done() ? 0 : 3;
        else if (o->GetType() == kObjectBonus)
            rank = 0;
        else if (auto* t = dynamic_cast<CGroundTarget*>(o))
            rank = t->Active() && !t->Dead() ? 1 : 3;
        else if (auto* e = dynamic_cast<CEnemyShip*>(o))
            rank = e->IsDestroyed() ? 3 : 2;
        const CBody* b = rank < 3 ? o->GetBody() : nullptr;
        const i32 y = b ? b->y >> 8 : 0;
        if (!b || y <= viewTop + 8 || y >= shipY + (rank == 0 ? 8 : -16))
            continue;
        if (rank < bestRank || (rank == bestRank && y > bestY))
        {
            bestRank = rank;
            bestY = y;
            best = b->x >> 8;
        }
    }
    return best;
}

// Steers with the left and right keys, a key held while the goal lies more
// than two pixels to that side. Outside level 0 it sways as a player
// waiting would: left for 30 frames, right for 30 frames, every 120.
struct SPilot
{
    u32 held = 0;

    void Steer(CFrameDriver* driver, u32 want)
    {
        if (want == held)
            return;
        const u32 frame = driver->Frame();
        if (held)
            driver->AddKeys({{frame, false, false, held}});
        if (want)
            driver->AddKeys({{frame, true, false, want}});
        held = want;
    }
    static u32 Toward(i32 goal, i32 x)
    {
        if (goal < 0)
            return 0;
        if (goal > x + 2)
            return kKeyRight;
        return goal < x - 2 ? u32{kKeyLeft} : 0;
    }
    static u32 Sway(u32 frame)
    {
        if (frame < 40)
            return 0;
        const u32 phase = (frame - 40) % 120;
        if (phase < 30)
            return kKeyLeft;
        return phase >= 60 && phase < 90 ? u32{kKeyRight} : 0;
    }
};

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
    // What the ship met on the way up.
    int wavesMet = 0, wavesDown = 0;  // waves started; waves whose every fighter was shot down
    int towersMet = 0, towersDown = 0;
    int humansMet = 0, rescued = 0;
    int pickupsTaken = 0, starsTaken = 0;
    int livesLost = -1;  // when the ship passed the top
};

// Waves seen in the list: a wave that leaves it in a frame in which a
// pick-up appears, having had all its fighters but the last shot down,
// was shot down whole (only a whole wave or a fallen tower drops one).
struct SWaveWatch
{
    struct SSeen
    {
        const CWaveSpawner* wave;
        int destroyed, total;
    };
    std::vector<SSeen> last;
    int bonuses = 0;

    int Step(CObjectList* list)
    {
        std::vector<SSeen> now;
        int bonusesNow = 0;
        for (CGameObject* o = list->Head(); o; o = o->Next())
        {
            if (auto* w = dynamic_cast<CWaveSpawner*>(o); w && w->Started())
                now.push_back({w, w->Destroyed(), w->Total()});
            bonusesNow += o->GetType() == kObjectBonus ? 1 : 0;
        }
        int down = 0;
        for (const SSeen& seen : last)
        {
            const bool still =
                std::any_of(now.begin(), now.end(), [&](const SSeen& n) { return n.wave == seen.wave; });
            down += !still && seen.destroyed == seen.total - 1 && bonusesNow > bonuses ? 1 : 0;
        }
        last = std::move(now);
        bonuses = bonusesNow;
        return down;
    }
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

// Pick-ups that leave the list inside the view: taken by the ship (the
// ones missed leave below it).
struct SPickupWatch
{
    std::vector<std::pair<const CGameObject*, i32>> last;  // pick-up, y in pixels

    int Step(CObjectList* list, i32 viewTop)
    {
        std::vector<std::pair<const CGameObject*, i32>> now;
        for (CGameObject* o = list->Head(); o; o = o->Next())
            if (o->GetType() == kObjectBonus)
                now.emplace_back(o, o->GetBody() ? o->GetBody()->y >> 8 : 0);
        int taken = 0;
        for (const auto& seen : last)
        {
            const CGameObject* pickup = seen.first;
            const i32 y = seen.second;
            const bool still =
                std::any_of(now.begin(), now.end(), [&](const auto& n) { return n.first == pickup; });
            taken += !still && y > viewTop && y < viewTop + 300 ? 1 : 0;
        }
        last = std::move(now);
        return taken;
    }
};

// Counts the towers and people the level placed as they wake, and the
// towers as they fall (the harness's turret is no tower).
void LookAround(CObjectList* list, std::vector<const CGameObject*>* seen,
                std::vector<const CGameObject*>* fallen, SReplay* r)
{
    for (CGameObject* o = list->Head(); o; o = o->Next())
    {
        bool active = false, dead = false;
        if (auto* t = dynamic_cast<CGroundTarget*>(o))
        {
            active = t->Active();
            dead = t->Dead();
        }
        else if (auto* h = dynamic_cast<CHuman*>(o))
            active = h->Active();
        else
            continue;
        if (active && std::find(seen->begin(), seen->end(), o) == seen->end())
        {
            seen->push_back(o);
            (o->GetType() == kObjectHuman ? r->humansMet : r->towersMet) += 1;
        }
        if (dead && std::find(fallen->begin(), fallen->end(), o) == fallen->end())
        {
            fallen->push_back(o);
            ++r->towersDown;
        }
    }
}

SReplay Play(const std::string& dataDir)
{
    SReplay r;
    SWaveWatch waves;
    SPickupWatch pickups;
    std::vector<const CGameObject*> seen, fallen;
    std::vector<const CWaveSpawner*> started;
    int startLives = 0;
    CFrameDriver driver;
    if (!driver.Start(dataDir, kSeed, kSeed))
        return r;
    driver.AddKeys(KeyScript());
    CGameApp* game = driver.Game();
    CLevelRoad road(0);
    STurret turret;
    r.minPercent = 100;
    SPilot pilot;
    for (u32 frame = 0; frame < kFrames; ++frame)
    {
        road.BeforeFrame(game);
        CPlayerShip* ship = PlayerShipOf(game);
        CGameScreen* screen = GameScreenOf(game);
        const bool flying = ship && r.entered && !r.endFrame && game->GetObjectList();
        pilot.Steer(&driver, flying ? SPilot::Toward(PilotGoal(game->GetObjectList(), ship, ViewTop(game)),
                                                     ship->body.x >> 8)
                                    : SPilot::Sway(frame));
        if (ship && screen && r.entered && !r.endFrame)
        {
            ship->specialCharge = 63;
            turret.Place(game, ship);
            turret.Fire(game->GetObjectList());
        }
        if (!driver.StepFrame())
            break;
        // Every frame counts: a running hash over all of them.
        r.hash = FoldFrame(r.hash, game->frameBuffer);
        if (!r.codeFrame)
            r.levelHash = r.hash;
        ShootFrame(game->frameBuffer, frame, "f");
        int failed = 0;
        if (!road.AfterFrame(game, &failed))
            break;
        ship = PlayerShipOf(game);
        screen = GameScreenOf(game);
        CObjectList* list = game->GetObjectList();
        if (road.Entered() && !r.entered && ship && list)
        {
            r.entered = true;
            startLives = ship->lives;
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
            // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed level index, not a character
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
        r.maxObjects = std::max(r.maxObjects, CountObjects(list));
        if (!r.endFrame && ship)
        {
            const i32 viewTop = ViewTop(game);
            r.wavesDown += waves.Step(list);
            for (const auto& w : waves.last)
                if (std::find(started.begin(), started.end(), w.wave) == started.end())
                    started.push_back(w.wave);
            r.wavesMet = static_cast<int>(started.size());
            r.pickupsTaken += pickups.Step(list, viewTop);
            LookAround(list, &seen, &fallen, &r);
            r.rescued = ship->humans;
            r.starsTaken = ship->stars;
        }
        if (!r.endFrame && screen->endCode != 0)
        {
            r.endFrame = frame;
            r.missilesAtEnd = CountMissiles(list);
            r.burstsAtEnd = CountOf(list, kObjectSalvoFixed);
            r.beamsAtEnd = screen->laserBeams;
            r.livesLost = ship ? startLives - ship->lives : -1;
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

class DemoShaftReplay : public CDemoDataTest
{
};
}  // namespace

TEST_F(DemoShaftReplay, ThreeThousandFramesEndByTheTopFlagWithEveryProjectileAlive)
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

    // On the way up: the level's three waves, two towers and four people
    // woke; the pilot shot a wave down whole, brought a tower down, picked a
    // person up, took a pick-up and score stars, and lost one life at most
    // (the towers' pellets and the harness turret's bursts do hit the ship).
    EXPECT_EQ(first.wavesMet, 3);
    EXPECT_EQ(first.towersMet, 2);
    EXPECT_EQ(first.humansMet, 4);
    EXPECT_GE(first.wavesDown, 1);
    EXPECT_GE(first.towersDown, 1);
    EXPECT_GE(first.rescued, 1);
    EXPECT_GE(first.pickupsTaken, 1);
    EXPECT_GE(first.starsTaken, 1);
    EXPECT_LE(first.livesLost, 1);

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
    // at frame 0; the banner ("LEVEL 1" in the tall large font) and briefing
    // over the shaft at frame 100, every letter in a dark outline, a miner in
    // a yellow space suit and white helmet walking each of the two lowest
    // girders; the briefing gone before the first wave of saucer drones
    // (grey with a pale green rim and a teal dome) diving in and bursting
    // into flames under the ship's bolts, with "+100" popups, at 200-300;
    // (between captures: a trigger's flash under "Mind the lightning" and
    // the last line leaving some frames before the drones start); a laser
    // turret bolted to a girder (a grey plate with yellow hazard corners)
    // turning its cyan-tipped barrel down at the ship and the red pick-up it
    // left at 400-500; a trigger's flash at 700, the shaft black and white with the
    // nebula grey; "RESCUED!" and the level model's beacon (a lamp on a post
    // with two pale beams) over the gate at 1000; the gate's ten rows with
    // their hazard stripes and two chevrons pointing up through its
    // opening at 1100; the results' tally over the shaft (darkened every
    // other row) at frames 1200 and 1300 under its two title words at rest
    // side by side, "LEVEL" and "COMPLETE": 17 of 19 stars, 3 of 4 people,
    // 100% kills, 26450 points; then level 1 opening on its "LEVEL 2" banner
    // at 1400 (its own replay test tells what it shows), its towers, tanks
    // and people at 1500-1800, its fortress at 1900, its fall at 2000 (the
    // ruin black under the blast's white flash, a heap with a broken edge,
    // no block) and the ruin at 2100-2200,
    // its "LEVEL COMPLETE" results at 2300-2400 (two of three people, 67%
    // kills, 51300 points), level 2's "LEVEL 3" banner and briefing at 2500,
    // then its last line over the sea at 2600 and the sea flown on over its
    // islands, jets and pick-ups to 2900, where the battleship's bow comes
    // down into the view's top; the head-up display's digits, label and
    // charge bar on their dark plates all along; behind the shaft, the level
    // model's two far towers of girders and lit windows scroll at half
    // speed. The frames of level 0 alone, up to the results' code, are
    // pinned apart so that a change to level 1 does not move them. Past the
    // tally, the space backdrop behind the shaft in the last frames of its
    // fade; the hashes take in the frame buffer's hidden margin too.
    constexpr u64 kPinnedLevelHash = 0xb0c7de7e34878cfcull;
    EXPECT_EQ(first.levelHash, kPinnedLevelHash) << std::hex << first.levelHash;
    constexpr u64 kPinnedHash = 0xe8e37177c48ca63cull;
    EXPECT_EQ(first.hash, kPinnedHash) << std::hex << first.hash;
    const SReplay second = Play(m_data.string());
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.endFrame, first.endFrame);
    std::printf(
        "end frame %u, missiles %d, bursts %d, beams %d, objects at most %zu, waves down %d, towers down "
        "%d, rescued %d, pick-ups %d, stars %d, hash %016llx\n",
        first.endFrame, first.missilesAtEnd, first.burstsAtEnd, first.beamsAtEnd, first.maxObjects,
        first.wavesDown, first.towersDown, first.rescued, first.pickupsTaken, first.starsTaken,
        static_cast<unsigned long long>(first.hash));
}
