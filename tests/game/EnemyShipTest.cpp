// Enemy ships: the fire interval from rates, firing from the body, the
// first target and the pre-aim, steering, escaping, standing still without
// a path, death by shots and by ramming the player, and the shadow.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "audio/CSoundManager.h"
#include "game/CShot.h"
#include "game/CStar.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CTrajectory.h"
#include "tests/game/EnemyWorld.h"

using namespace enemytest;

namespace
{
// Exercises enemy ships inside a CEnemyWorld fixture, where a wave spawner built from a template
// and a placement record releases ships on its Update and world.Frame advances every object by one
// frame. Helpers place each wave at one fixed pixel point, launch its first ship, and can swap
// that ship's weapon for a recording one so that shots are captured instead of spawned. The tests
// check values read from template, wave and level set; the fire interval and the timing and origin
// of shots; the first target, pre-aim and steering; leaving the view; standing still without a
// path; and damage, kill accounting and star release. Shadow, zoom and tilt are checked through
// the draw queue. Several tests replay the world's random stream to predict drawn values exactly.
constexpr i32 kX = 150;
constexpr i32 kY = 100;

// Wave placement record at pixel (kX, kY) on the given layer, with every other field left at its
// default.
SWaveRecordDesc At(u8 layer = 3)
{
    SWaveRecordDesc r;
    r.layer = layer;
    r.x = kX;
    r.y = kY;
    return r;
}

// The first ship of a wave, released by the wave's own Update: the ship
// has run nothing yet.
CEnemyShip* LaunchOne(CEnemyWorld& world, SWaveTemplateDesc t, u8 layer = 3)
{
    world.MakeWave(t, At(layer))->Update();
    const std::vector<CEnemyShip*> ships = world.Ships();
    // Null when the wave released no ship, so each caller asserts on the result before using it.
    return ships.empty() ? nullptr : ships[0];
}

// Shorthand for a wave built from WaveOf(1, 10, path); kPathLongDown is the default because it
// runs straight down long enough for a test to fly many frames.
CEnemyShip* LaunchOne(CEnemyWorld& world, u16 path = kPathLongDown)
{
    return LaunchOne(world, WaveOf(1, 10, path));
}

CRecordingWeapon* GiveRecorder(CEnemyWorld& world, CEnemyShip* ship)
{
    // The ship's own weapon is freed before the recorder takes its place, so afterwards the ship
    // holds the only pointer to the recorder.
    delete ship->weapon;
    auto* recorder = new (&world) CRecordingWeapon;
    ship->weapon = recorder;
    return recorder;
}

int HeadingStep(CEnemyShip* ship)
{
    // The heading byte sits in bits 8 to 15 of body.auxC; e.g. auxC 0x4000 gives 0x40 = 64, which
    // is right in the byte-angle convention these tests use.
    return (ship->body.auxC >> 8) & 255;
}
}  // namespace

TEST(EnemyShip, TakesItsValuesFromTemplateAndWave)
{
    CEnemyWorld world;
    SWaveTemplateDesc t = WaveOf(1, 10, kPathLongDown);
    // Scale and noContact must come through unchanged, and the layer (6) comes from the wave
    // record, not from the template.
    t.scale = 0x140;
    t.noContact = 1;
    CEnemyShip* ship = LaunchOne(world, t, 6);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->Speed(), 0x200);
    EXPECT_EQ(ship->HitPoints(), 4);
    EXPECT_EQ(ship->Weight(), 4);
    EXPECT_EQ(ship->Layer(), 6);
    EXPECT_EQ(ship->Scale(), 0x140);
    EXPECT_EQ(ship->TurnRate().startRate, 0x40);
    EXPECT_EQ(ship->TurnRate().acceleration, 0x40);
    EXPECT_EQ(ship->TurnRate().maxRate, 0x400);
    EXPECT_EQ(ship->TurnRate().deceleration, 0x40);
    EXPECT_EQ(ship->TurnRate().rate, 0);
    EXPECT_EQ(ship->Shadow(), nullptr);  // the wave gives no shadow
    ASSERT_NE(ship->Sprite(), nullptr);
    EXPECT_EQ(ship->Sprite()->FrameCount(), 5);
    ASSERT_NE(ship->weapon, nullptr);
    EXPECT_EQ(ship->weapon->GetKind(), 0);
    EXPECT_TRUE(ship->weapon->IsEnemy());
    EXPECT_EQ(ship->weapon->GetLevel(), 1);
    EXPECT_EQ(ship->weapon->GetShotSpeed(), 0x200);  // level 1 of the kind's speed row
    // Waypoint 0 of a relative path is the start point.
    EXPECT_EQ(ship->body.x, kX * 256);
    EXPECT_EQ(ship->body.y, kY * 256);
    EXPECT_EQ(ship->body.vx, 0);
    EXPECT_EQ(ship->body.vy, 0);
}

TEST(EnemyShip, FireIntervalFromRate)
{
    struct SCase
    {
        i32 rate;
        u16 interval;
    };
    // (65536 / clamp(rate >> 4, 1, 4095)) * 1800 >> 12, the quotient truncated.
    const SCase cases[] = {
        {0, 0xFFFF},     // never
        {-256, 0xFFFF},  // never
        {1, 28800},      // divisor 1, not the table's 0 for k = 0
        {15, 28800},     //
        {16, 28800},     // divisor 1
        {32, 14400},     // 32768 * 1800 >> 12
        {256, 1800},     // one shot in 1800 frames
        {0x300, 599},    // 1365 * 1800 >> 12
        {46080, 9},      // 22 * 1800 >> 12
        {4095 << 4, 7},  // the table's last entry: 16 * 1800 >> 12
        {4096 << 4, 7},  // past the table: held at its last entry
        {INT32_MAX, 7},  //
    };
    // Worked case: 46080 >> 4 = 2880, 65536 / 2880 = 22 after truncation, 22 * 1800 = 39600, and
    // 39600 >> 12 = 9.
    for (const SCase& c : cases)
        EXPECT_EQ(CEnemyShip::FireIntervalFor(c.rate), c.interval) << c.rate;
}

TEST(EnemyShip, FireRateIsCappedByTheLevelSet)
{
    struct SCase
    {
        u16 fireRate;
        u16 cap;
        u16 interval;
    };
    const SCase cases[] = {
        {0x0A00, 255, 179},   // rate 10.0: divisor 160, 409 * 1800 >> 12
        {0x0A00, 4, 450},     // capped to 4.0: divisor 64, 1024 * 1800 >> 12
        {0x0A00, 0, 0xFFFF},  // capped to 0: never
        {0, 255, 0xFFFF},    {15, 255, 28800},
    };
    for (const SCase& c : cases)
    {
        SHandShip enemy;
        enemy.fireRate = c.fireRate;
        CEnemyWorld world(enemy);
        // The second argument caps the template's fire rate in whole units, and 0x0A00 is 10.0 in
        // 8.8 form: cap 4 gives rate 0x400, divisor 0x400 >> 4 = 64, 65536 / 64 = 1024, 1024 *
        // 1800 >> 12 = 450.
        world.SetLevelSet(0, c.cap);
        CEnemyShip* ship = LaunchOne(world);
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->FireInterval(), c.interval) << c.fireRate << " capped at " << c.cap;
    }
}

TEST(EnemyShip, LowRatesDoNotFireEveryOtherFrame)
{
    SHandShip enemy;
    // Rate 15 clamps to divisor 1 and gives interval 28800, so no shot may appear in 100 frames; a
    // result of 0 or 1 frames would show up as shots here.
    enemy.fireRate = 15;
    CEnemyWorld world(enemy);
    CEnemyShip* ship = LaunchOne(world);
    ASSERT_NE(ship, nullptr);
    CRecordingWeapon* recorder = GiveRecorder(world, ship);
    world.Frames(100);
    EXPECT_TRUE(recorder->shots.empty());
}

TEST(EnemyShip, FiresFromItsBodyEveryIntervalPlusTwoFrames)
{
    SHandShip enemy;
    enemy.fireRate = 46080;  // interval 9
    CEnemyWorld world(enemy);
    CEnemyShip* ship = LaunchOne(world);
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->FireInterval(), 9);
    // The timer starts at 32 - (r & 127).
    const i32 start = ship->FireTimer();
    // r & 127 lies in 0..127, so the start is somewhere in -95..32.
    EXPECT_GE(start, -95);
    EXPECT_LE(start, 32);
    CRecordingWeapon* recorder = GiveRecorder(world, ship);
    std::vector<int> shotFrames;
    std::vector<std::pair<i32, i32>> positions;
    // The position is read before each Frame, because a shot must carry the body position at the
    // start of the frame in which it is fired.
    for (int f = 0; f < 150; ++f)
    {
        const i32 x = ship->body.x;
        const i32 y = ship->body.y;
        const size_t before = recorder->shots.size();
        world.Frame();
        if (recorder->shots.size() > before)
        {
            shotFrames.push_back(f);
            positions.emplace_back(x, y);
        }
    }
    ASSERT_GE(shotFrames.size(), 3u);
    for (size_t i = 1; i < shotFrames.size(); ++i)
        EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 11);
    for (size_t i = 0; i < recorder->shots.size(); ++i)
    {
        const CRecordingWeapon::SShot& s = recorder->shots[i];
        // The body's own 24.8 position, not a pixel offset added to it.
        EXPECT_EQ(s.x, positions[i].first);
        EXPECT_EQ(s.y, positions[i].second);
        EXPECT_EQ(s.dx, 0);
        // The shot flies straight down at 0x380 a frame, the same value GetShotVelocity reports
        // below.
        EXPECT_EQ(s.dy, 0x380);
        EXPECT_EQ(s.source, ship);
    }
    i32 dx = -1, dy = -1;
    ship->GetShotVelocity(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0x380);
}

// "enemyshot.wav" goes with every firing of the timer, also for a ship
// whose weapon could not be made.
TEST(EnemyShip, TheFireTimerSoundsAlsoWithoutAWeapon)
{
    SHandShip enemy;
    enemy.fireRate = 46080;  // interval 9
    CEnemyWorld world(enemy);
    CSoundManager sound;  // not started: plays nothing, but is asked
    world.sound = &sound;
    CEnemyShip* ship = LaunchOne(world);
    std::vector<int> soundFrames;
    if (ship)
    {
        delete ship->weapon;
        ship->weapon = nullptr;
    }
    // Guarding on ship means a wave that released nothing leaves soundFrames empty and fails the
    // check below instead of dereferencing null.
    for (int f = 0; ship && f < 150; ++f)
    {
        // Cleared every frame so that only this frame's effects are seen; each firing must add
        // exactly effect id 13.
        world.effects.clear();
        world.Frame();
        if (!world.effects.empty())
        {
            EXPECT_EQ(world.effects, (std::vector<int>{13})) << f;
            soundFrames.push_back(f);
        }
    }
    world.sound = nullptr;  // the engine would free it
    EXPECT_GE(soundFrames.size(), 3u);
    for (size_t i = 1; i < soundFrames.size(); ++i)
        EXPECT_EQ(soundFrames[i] - soundFrames[i - 1], 11);
}

TEST(EnemyShip, TargetsWaypointOneAfterTheStart)
{
    CEnemyWorld world;
    CWaveSpawner* wave = world.MakeWave(WaveOf(1, 10, kPathRight), At());
    // One Frame runs the wave, which releases the ship, and then the ship's own first frame.
    world.Frame();
    ASSERT_EQ(world.Ships().size(), 1u);
    CEnemyShip* ship = world.Ships()[0];
    // It has flown its first frame, standing within reach of waypoint 0,
    // and still heads for waypoint 1.
    EXPECT_EQ(ship->WaypointIndex(), 1);
    EXPECT_EQ(ship->TargetX(), (kX + 100) * 256);
    EXPECT_EQ(ship->TargetY(), kY * 256);
    EXPECT_EQ(ship->FrameCount(), 1u);
    // It flies to waypoint 1 and escapes only there.
    i32 lastX = ship->body.x;
    int frames = 0;
    // Capped at 200 frames so that a ship that never leaves cannot hang the test.
    while (world.Objects()->Contains(ship) && frames < 200)
    {
        lastX = ship->body.x;
        world.Frame();
        ++frames;
    }
    EXPECT_GT(frames, 20);
    // lastX is the position at the start of the last frame, which must already be within
    // kArriveDistance of waypoint 1 (100 px right of the start).
    EXPECT_GE(lastX, (kX + 100) * 256 - CEnemyShip::kArriveDistance);
    EXPECT_FALSE(world.Objects()->Contains(wave));  // its only ship is gone
}

TEST(EnemyShip, PreAimsTowardTheNextWaypointAsItSteers)
{
    struct SCase
    {
        u16 path;
        int heading;  // byte angle, 0 up, 64 right
    };
    const SCase cases[] = {{kPathRight, 64}, {kPathLeft, 192}, {kPathUp, 0}};
    for (const SCase& c : cases)
    {
        CEnemyWorld world;
        CEnemyShip* ship = LaunchOne(world, c.path);
        ASSERT_NE(ship, nullptr);
        // The ship has not flown yet: its heading is the pre-aim's.
        const int d = ((HeadingStep(ship) - c.heading + 128) & 255) - 128;
        EXPECT_LE(d < 0 ? -d : d, 8) << "path " << c.path << " heading " << HeadingStep(ship);
        // Flying on, it keeps that way.
        world.Frames(10);
        i32 x = 0, y = 0;
        ship->Trajectory()->GetPoint(1, &x, &y);
        // Squared pixel distance from the start to waypoint 1; after 10 frames the ship's
        // distance, brought from 24.8 to pixels with >> 8, must be smaller.
        const i64 before = static_cast<i64>(x - kX) * (x - kX) + static_cast<i64>(y - kY) * (y - kY);
        const i64 ex = (x << 8) - ship->body.x, ey = (y << 8) - ship->body.y;
        EXPECT_LT((ex >> 8) * (ex >> 8) + (ey >> 8) * (ey >> 8), before) << "path " << c.path;
    }
}

TEST(EnemyShip, SeekWaypointPlacesTheShipAndCanAdvance)
{
    CEnemyWorld world;
    CEnemyShip* ship = LaunchOne(world, kPathDownRight);
    ASSERT_NE(ship, nullptr);
    // Jumps to waypoint 1 at (kX, kY + 100) with zero velocity; with true the index moves on to 2
    // at (kX + 100, kY + 100), so the pre-aim points right (64).
    ship->SeekWaypoint(1, true);
    EXPECT_EQ(ship->body.x, kX * 256);
    EXPECT_EQ(ship->body.y, (kY + 100) * 256);
    EXPECT_EQ(ship->body.vx, 0);
    EXPECT_EQ(ship->WaypointIndex(), 2);
    EXPECT_EQ(ship->TargetX(), (kX + 100) * 256);
    EXPECT_EQ(ship->TargetY(), (kY + 100) * 256);
    const int d = HeadingStep(ship) - 64;
    EXPECT_LE(d < 0 ? -d : d, 8);
}

TEST(EnemyShip, TurnsRoundForATargetStraightBehind)
{
    // The path first goes straight down: the pre-aim cannot tell a way to
    // turn, so the ship starts heading up and turns round in flight.
    CEnemyWorld world;
    CWaveSpawner* wave = world.MakeWave(WaveOf(1, 10, kPathDownRight), At());
    world.Frame();
    CEnemyShip* ship = world.Ships()[0];
    // Pre-aimed up (no sense to turn), then one step round in its first frame.
    const int d = ((HeadingStep(ship) + 128) & 255) - 128;
    EXPECT_LE(d < 0 ? -d : d, 1);
    int reached2 = -1;
    // Bounded at 400 frames; reached2 records the first frame that begins with waypoint 2 as the
    // target.
    for (int f = 0; f < 400 && world.Objects()->Contains(ship); ++f)
    {
        if (reached2 < 0 && ship->WaypointIndex() == 2)
            reached2 = f;
        world.Frame();
    }
    EXPECT_GT(reached2, 0);
    EXPECT_FALSE(world.Objects()->Contains(ship));
    EXPECT_FALSE(world.Objects()->Contains(wave));
}

TEST(EnemyShip, RegistersItsBoxAsATargetAndUnlessToldOtherwiseAsContact)
{
    for (const u8 noContact : {0, 1})
    {
        CEnemyWorld world;
        SWaveTemplateDesc t = WaveOf(1, 10, kPathLongDown);
        t.noContact = noContact;
        CEnemyShip* ship = LaunchOne(world, t);
        ASSERT_NE(ship, nullptr);
        // One Update registers the boxes: the target box always, and the enemy-shot contact box
        // only when noContact is 0.
        ship->Update();
        EXPECT_EQ(world.Objects()->BoxCount(CObjectList::kTargetBoxes), 1u);
        EXPECT_EQ(world.Objects()->BoxCount(CObjectList::kEnemyShotBoxes), noContact ? 0u : 1u);
    }
}

TEST(EnemyShip, EscapingBelowTheViewBreaksTheChain)
{
    CEnemyWorld world;
    CPlayerShip* player = world.MakePlayer();
    CWaveSpawner* wave = world.MakeWave(WaveOf(1, 10, kPathLongDown), At());
    world.Frame();
    CEnemyShip* ship = world.Ships()[0];
    // Set after the first frame so that only the escape can reset it.
    player->killChain = 7;
    i32 lastY = 0;
    while (world.Objects()->Contains(ship))
    {
        lastY = ship->body.y;
        world.Frame();
    }
    // Gone in the first frame that starts more than 370 px below the view's top.
    EXPECT_GT(lastY, 370 * 256);
    // At most 2 px past the limit, matching one frame of the 0x200 speed checked in the first
    // test.
    EXPECT_LE(lastY, 370 * 256 + 2 * 256);
    EXPECT_EQ(player->killChain, 0);
    EXPECT_FALSE(world.Objects()->Contains(wave));
    // Escaping credits no destroyed weight.
    EXPECT_EQ(world.gameScreen->destroyedWeight, 0);
}

TEST(EnemyShip, StandsStillWithoutATrajectory)
{
    CEnemyWorld world;
    CPlayerShip* player = world.MakePlayer();
    CWaveSpawner* wave = world.MakeWave(WaveOf(1, 10, kPathMissing), At());
    // A missing path leaves the wave invalid, so the ship is built directly at a 24.8 position and
    // added to the object list by hand.
    ASSERT_FALSE(wave->IsValid());
    auto* ship = new (&world) CEnemyShip(&world, kX * 256, kY * 256, wave);
    ASSERT_NE(ship, nullptr);
    world.Objects()->AddTail(ship);
    EXPECT_EQ(ship->Trajectory(), nullptr);
    world.Frames(10);
    EXPECT_EQ(ship->body.x, kX * 256);
    EXPECT_EQ(ship->body.y, kY * 256);
    // The view passes it by: it leaves, and the chain breaks.
    player->killChain = 3;
    // Puts the ship 371 px below the view's top, one pixel past the 370 px limit that the escape
    // test shows.
    world.SetViewTop(kY - 371);
    world.Frame();
    EXPECT_FALSE(world.Objects()->Contains(ship));
    EXPECT_EQ(player->killChain, 0);
}

TEST(EnemyShip, PathMovesUpWithTheViewWhenTheWaveScrolls)
{
    CEnemyWorld world;
    SWaveTemplateDesc t = WaveOf(1, 10, kPathLongDown);
    t.scrollFlag = 1;
    CEnemyShip* ship = LaunchOne(world, t);
    ASSERT_NE(ship, nullptr);
    const i32 target = ship->TargetY();
    world.Frames(3);
    // A scrolling wave moves its target up 160 (in 24.8, 0.625 px) each frame: 3 * 160 = 480.
    EXPECT_EQ(ship->TargetY(), target - 3 * 160);
}

TEST(EnemyShip, DiesFromShotsAtExactlyZeroHitPoints)
{
    CEnemyWorld world;
    CPlayerShip* player = world.MakePlayer();
    CWaveSpawner* wave = world.MakeWave(WaveOf(2, 10, kPathLongDown), At());
    world.Frame();
    CEnemyShip* ship = world.Ships()[0];
    // The default player shot costs 1 hit point per Hit, as the loop's checks show.
    CShot& shot = *CEnemyWorld::PlayerShot(&world);
    for (int i = 1; i <= 3; ++i)
    {
        CEnemyWorld::Hit(ship, &shot);
        EXPECT_EQ(ship->HitPoints(), 4 - i);
        EXPECT_FALSE(ship->IsDestroyed());
    }
    ASSERT_NE(ship->Sprite(), nullptr);
    // The flash values left on the sprite by the hits so far.
    EXPECT_EQ(ship->Sprite()->flashToggles, 2);
    EXPECT_EQ(ship->Sprite()->flashPeriod, 1);
    EXPECT_EQ(ship->Sprite()->flashCountdown, 1);
    const u32 emitters = world.CountType(kObjectExplosionEmitter);
    CEnemyWorld::Hit(ship, &shot);
    EXPECT_EQ(ship->HitPoints(), 0);
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_EQ(player->score, 150);
    EXPECT_EQ(world.gameScreen->destroyedWeight, 4);
    EXPECT_EQ(world.CountType(kObjectExplosionEmitter), static_cast<int>(emitters) + 1);
    // A destroyed ship is only marked for removal, so the wave still counts it as alive while
    // counting one kill.
    EXPECT_TRUE(world.Objects()->IsPending(ship));
    EXPECT_EQ(wave->Destroyed(), 1);
    EXPECT_EQ(wave->Alive(), 1);
    ASSERT_EQ(world.fakeHud.popups.size(), 1u);
    // The score popup appears at the ship's 24.8 position and shows the same 150 added to the
    // score.
    EXPECT_EQ(world.fakeHud.popups[0].x, ship->body.x);
    EXPECT_EQ(world.fakeHud.popups[0].y, ship->body.y);
    EXPECT_EQ(world.fakeHud.popups[0].value, 150);
}

// A kill releases the template's three stars where the ship is, on its
// layer, flat (depth 0) and falling 64 a frame: one burst value v drawn for
// the kill, the first star flying on v alone, each later one with its own
// countdown, heading (then + v) and speed drawn from the stream in turn.
TEST(EnemyShip, KillReleasesItsStarsFallingWithOneSharedBurst)
{
    CEnemyWorld world;
    world.MakePlayer();
    world.MakeWave(WaveOf(2, 10, kPathLongDown), At(5));
    world.Frame();
    CEnemyShip* ship = world.Ships()[0];
    const i32 x = ship->body.x, y = ship->body.y;
    // A copy of the random stream taken before the kill lets the test replay the same draws in the
    // same order.
    RandomStream r = world.randomA;
    // A shot of strength 4 removes all 4 hit points in one Hit.
    CEnemyWorld::Hit(ship, CEnemyWorld::PlayerShot(&world, 4));
    ASSERT_TRUE(ship->IsDestroyed());
    std::vector<const CStar*> stars;
    for (CGameObject* o = world.Objects()->Head(); o; o = o->Next())
        if (o->GetType() == kObjectStar)
            stars.push_back(static_cast<const CStar*>(o));
    ASSERT_EQ(stars.size(), 3u);
    // The burst value is the first draw: (n & 0x3FFF) - 0x2100 spans -0x2100..0x1EFF, e.g. n = 0
    // gives -8448 and n = 0x3FFF gives 7935.
    const i16 v = static_cast<i16>(static_cast<u16>((r.Next() & 0x3FFF) - 0x2100));
    for (const CStar* star : stars)
    {
        EXPECT_EQ(star->body.x, x);
        EXPECT_EQ(star->body.y, y);
        EXPECT_EQ(star->body.vy, 64);
        EXPECT_EQ(star->body.auxA, 0);
        EXPECT_EQ(star->Layer(), 5);
    }
    EXPECT_EQ(stars[0]->burstCountdown, 0);
    EXPECT_EQ(stars[0]->body.auxC, v);
    for (int i = 1; i < 3; ++i)
    {
        // Each later star takes three draws in this order, giving a countdown of 35..66 and a
        // speed of 384..639.
        const u32 countdown = r.Next(), heading = r.Next(), speed = r.Next();
        EXPECT_EQ(stars[i]->burstCountdown, (countdown & 31) + 35) << i;
        EXPECT_EQ(stars[i]->body.auxC, static_cast<i16>(static_cast<u16>((heading & 0x3FFF) - 0x2100)) + v)
            << i;
        EXPECT_EQ(stars[i]->burstSpeed, static_cast<i32>((speed & 255) + 384)) << i;
    }
}

TEST(EnemyShip, TwoKillingShotsInOneFrameCountOnce)
{
    SHandShip enemy;
    enemy.hitPoints = 1;
    CEnemyWorld world(enemy);
    CPlayerShip* player = world.MakePlayer();
    CWaveSpawner* wave = world.MakeWave(WaveOf(2, 10, kPathLongDown), At());
    world.Frame();
    CEnemyShip* ship = world.Ships()[0];
    CShot& shot = *CEnemyWorld::PlayerShot(&world);
    CEnemyWorld::Hit(ship, &shot);
    // The second Hit lands on a ship that is already destroyed and must add no score, weight, kill
    // or popup.
    CEnemyWorld::Hit(ship, &shot);
    EXPECT_EQ(player->score, 150);
    EXPECT_EQ(world.gameScreen->destroyedWeight, 1);
    EXPECT_EQ(wave->Destroyed(), 1);
    EXPECT_EQ(wave->Alive(), 1);
    EXPECT_EQ(world.fakeHud.popups.size(), 1u);
}

TEST(EnemyShip, RammingThePlayerCostsItsCollisionDamage)
{
    struct SCase
    {
        u16 hitPoints;
        i32 blink;
        bool dies;
        i16 left;
    };
    // The player's template does 5 points of collision damage.
    const SCase cases[] = {{5, 0, true, 0}, {6, 0, false, 1}, {4, 10, false, 4}};
    for (const SCase& c : cases)
    {
        SHandShip enemy;
        enemy.hitPoints = c.hitPoints;
        CEnemyWorld world(enemy);
        CPlayerShip* player = world.MakePlayer();
        player->blinkCounter = c.blink;
        CEnemyShip* ship = LaunchOne(world, WaveOf(2, 10, kPathLongDown));  // no wave bonus
        ASSERT_NE(ship, nullptr);
        CEnemyWorld::Hit(ship, player);
        EXPECT_EQ(ship->IsDestroyed(), c.dies) << c.hitPoints;
        EXPECT_EQ(ship->HitPoints(), c.left) << c.hitPoints;
        EXPECT_EQ(player->score, c.dies ? 150 : 0) << c.hitPoints;
        // In the dying case the credited weight equals the ship's hit points (5).
        EXPECT_EQ(world.gameScreen->destroyedWeight, c.dies ? c.hitPoints : 0) << c.hitPoints;
    }
}

// The player's side of a ram: the enemy template's collision damage (3).
TEST(EnemyShip, RammingCostsThePlayerTheEnemysCollisionDamage)
{
    CEnemyWorld world;
    CPlayerShip* player = world.MakePlayer();
    CEnemyShip* ship = LaunchOne(world, WaveOf(2, 10, kPathLongDown));
    ASSERT_NE(ship, nullptr);
    player->shield = 10;
    CHitBox box;
    box.owner = ship;
    // A box owned by the ship stands for the contact; the shield drops from 10 by 3 to 7.
    player->OnCollide(&box);
    EXPECT_EQ(player->shield, 7);
}

TEST(EnemyShip, IgnoresHitsWhileTheLevelEnds)
{
    CEnemyWorld world;
    CEnemyShip* ship = LaunchOne(world);
    ASSERT_NE(ship, nullptr);
    // With endCode 256 set, the player shot must leave all 4 hit points.
    world.gameScreen->endCode = 256;
    CShot& shot = *CEnemyWorld::PlayerShot(&world);
    CEnemyWorld::Hit(ship, &shot);
    EXPECT_EQ(ship->HitPoints(), 4);
    CTypedActor other(&world, kObjectStar);
    world.gameScreen->endCode = 0;
    // An actor of star type is neither a shot nor the player, so even with endCode 0 it does no
    // damage.
    CEnemyWorld::Hit(ship, &other);
    EXPECT_EQ(ship->HitPoints(), 4);
}

TEST(EnemyShip, DrawsItsShadowOneLayerBelowAndNeverBelowZero)
{
    struct SCase
    {
        u8 layer;
        int shadowLayer;
    };
    for (const SCase c : {SCase{3, 2}, SCase{0, 0}})
    {
        CEnemyWorld world;
        world.gameScreen->SetViewOrigin(0, 0);
        SWaveTemplateDesc t = WaveOf(1, 10, kPathLongDown);
        t.hasShadow = 1;
        t.shadowX = -3;
        t.shadowY = 5;
        CEnemyShip* ship = LaunchOne(world, t, c.layer);
        ASSERT_NE(ship, nullptr);
        ASSERT_NE(ship->Shadow(), nullptr);
        // Empties the queue's layers so that only this Draw's entries are counted.
        world.drawQueue->ClearLayers(0x1FF);
        ship->Draw();
        const DrawQueueEntry* shadow = nullptr;
        const DrawQueueEntry* body = nullptr;
        for (int i = 0; i < world.drawQueue->Count(c.shadowLayer); ++i)
        {
            const DrawQueueEntry& e = world.drawQueue->Entries(c.shadowLayer)[i];
            (e.image == ship->Shadow() ? shadow : body) = &e;
        }
        if (c.layer != c.shadowLayer)
            body = world.drawQueue->Count(c.layer) ? world.drawQueue->Entries(c.layer) : nullptr;
        ASSERT_NE(shadow, nullptr) << int(c.layer);
        ASSERT_NE(body, nullptr) << int(c.layer);
        EXPECT_EQ(shadow->flags & 0x7F, CImage::kDrawShadow);
        // The offsets are whole pixels added to the pixel position.
        EXPECT_EQ(shadow->x - body->x, -3);
        EXPECT_EQ(shadow->y - body->y, 5);
        // The body is drawn at the pixel part of the 24.8 position.
        EXPECT_EQ(body->x, ship->body.x >> 8);
    }
}

TEST(EnemyShip, ZoomsWhileItsZoomFramesLast)
{
    CEnemyWorld world;
    world.gameScreen->SetViewOrigin(0, 0);
    SWaveTemplateDesc t = WaveOf(1, 10, kPathLongDown);
    t.hasShadow = 1;
    t.scale = 256;
    t.scaleStep = 32;
    t.scaleFrames = 2;
    t.shadowScale = 128;
    CEnemyShip* ship = LaunchOne(world, t);
    ASSERT_NE(ship, nullptr);
    const u16 expectShip[] = {256, 288, 256};
    // Only Draw is called here, so the sequence comes from Draw alone: the ship grows 256 to 288
    // by one step of 32, and the shadow follows in proportion, 128 * 288 / 256 = 144.
    const u16 expectShadow[] = {128, 144, 256};
    for (int i = 0; i < 3; ++i)
    {
        world.drawQueue->ClearLayers(0x1FF);
        ship->Draw();
        ASSERT_EQ(world.drawQueue->Count(3), 1);
        ASSERT_EQ(world.drawQueue->Count(2), 1);
        EXPECT_EQ(world.drawQueue->Entries(3)[0].scale, expectShip[i]) << i;
        EXPECT_EQ(world.drawQueue->Entries(2)[0].scale, expectShadow[i]) << i;
    }
}

TEST(EnemyShip, TiltsWhileTurningHardOnlyWithItsTemplateFlag)
{
    for (const u16 flags : {u16{0}, u16{0x08}})
    {
        SHandShip enemy;
        enemy.flags = flags;
        CEnemyWorld world(enemy);
        CEnemyShip* ship = LaunchOne(world, WaveOf(1, 10, kPathDownRight));
        ASSERT_NE(ship, nullptr);
        int lowest = 0, highest = 0;
        bool hardTurnSeen = false;
        for (int f = 0; f < 120 && world.Objects()->Contains(ship); ++f)
        {
            world.Frame();
            if (!world.Objects()->Contains(ship))
                break;
            // A turn rate beyond kTurnLimit either way counts as a hard turn, so the check only
            // means something if one occurred.
            hardTurnSeen = hardTurnSeen || ship->TurnRate().rate > CEnemyShip::kTurnLimit ||
                           ship->TurnRate().rate < -CEnemyShip::kTurnLimit;
            lowest = std::min<int>(lowest, ship->Tilt());
            highest = std::max<int>(highest, ship->Tilt());
        }
        EXPECT_TRUE(hardTurnSeen);
        // Without flag 0x08 the tilt must stay 0 even through hard turns.
        if (!flags)
        {
            EXPECT_EQ(lowest, 0);
            EXPECT_EQ(highest, 0);
            continue;
        }
        // Five frames: a half range of 2 either way, reached in steps of five frames.
        EXPECT_EQ(std::min(lowest, -highest), -2) << lowest << " " << highest;
        EXPECT_GE(lowest, -2);
        EXPECT_LE(highest, 2);
    }
}
