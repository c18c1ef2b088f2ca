// Ground targets: the type-52 template and level record laid out by hand from
// their tables, the writer's round trip, and the target's life: waking, its
// path, aiming and firing, depth, hits, the kill and its rewards, leaving.
#include "game/CGroundTarget.h"
#include "game/CShot.h"

#include "audio/CSoundManager.h"
#include "game/CBonus.h"
#include "game/CStar.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"
#include "tests/game/GroundTestWorld.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

// The six sprite records: frame set 0 of bank 0 without a table (flags 0x40)
// for body, base and turret; the wreck is frame set 0 with a one-command
// table (8 bytes of table); the smoke is frame set 1 (not in the bank); the
// exhaust is hidden (flags 0x50).
const Bytes kSprites = {
    0x00, 0x00, 0x40, 0x00,                                                  // body
    0x00, 0x00, 0x40, 0x00,                                                  // base
    0x00, 0x00, 0x40, 0x00,                                                  // turret
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // wreck
    0x01, 0x00, 0x40, 0x00,                                                  // smoke
    0x00, 0x00, 0x50, 0x00,                                                  // exhaust
};

struct STargetValues
{
    i16 depth = 0;
    u16 trajectoryId = 0xFFFF;
    u16 baseRate = 34400;  // R >> 4 = 2150: 65536 / 2150 = 30; 30 x 1800 >> 12 = 13
    i16 hitPoints = 10;
    u8 wreckBelow = 1;
    u8 bonusFlag = 1;
    u8 stars = 3;
    u8 exhaustFlags = 0x50;  // hidden
    u32 driftRandomness = 8;
};

// A type-52 template from its table, byte by byte; `filler` goes into the
// bytes the game does not read.
Bytes HandTemplate(const STargetValues& v, u8 filler)
{
    Bytes t(80, 0);
    Put16(t, 0, 0x1111);
    Put16(t, 2, 0x2222);
    Put16(t, 4, 0x3333);
    t[6] = t[7] = filler;
    Put16(t, 8, static_cast<u16>(v.depth));
    t[10] = t[11] = filler;
    Put16(t, 12, 0);       // weapon kind
    Put16(t, 14, 0x0302);  // weapon level: low byte 2
    t[16] = t[17] = filler;
    Put16(t, 18, v.trajectoryId);
    Put32(t, 20, 0x200);  // speed: 2 pixels a frame
    Put16(t, 24, 5);      // fire-rate term
    t[26] = t[27] = filler;
    t[28] = v.bonusFlag;
    t[29] = v.wreckBelow;
    Put16(t, 30, 0);  // bonus record 0
    Put16(t, 32, v.baseRate);
    t[34] = v.stars;
    t[35] = 0;  // no shock wave
    Put16(t, 36, static_cast<u16>(v.hitPoints));
    t[38] = 1;  // turret frame follows the angle
    t[39] = filler;
    Put16(t, 40, 0xFFFF);  // no explosion template
    Put16(t, 42, 40);      // activation distance
    Put16(t, 44, 12);      // gun distance
    Put16(t, 46, 150);     // score
    Put32(t, 48, 0x00010080);
    Put32(t, 52, 4);
    Put32(t, 56, 0x00020040);
    Put32(t, 60, v.driftRandomness);
    Put32(t, 64, filler);
    Put32(t, 68, 2000);
    Put32(t, 72, filler);
    Put32(t, 76, 6);
    for (const u8 b : kSprites)
        t.push_back(b);
    t[80 + 30] = v.exhaustFlags;
    return t;
}

// A level record of type 52, template 7: byte 6 not read, layer 3, x 100, y -50.
Bytes HandRecord(u8 layer = 3)
{
    return {0x34, 0x00, 0x07, 0x00, 0xEE, 0xEE, 0xAB, layer, 0x64, 0x00, 0xCE, 0xFF};
}

// Weapon kind 0 with shot speeds 0x100..0x500 by level (the 44-byte head is 0).
Bytes WeaponFile()
{
    Bytes f(8, 0);
    Put32(f, 4, 4 + 44 + 20 + 16);
    Bytes record(44 + 20 + 16, 0);
    for (u32 level = 0; level < 5; ++level)
        Put32(record, 44 + 4 * level, 0x100 * (level + 1));
    for (const u8 b : record)
        f.push_back(b);
    return f;
}

// Path 0: one curve from (100, -50) up to (100, -80).
Bytes PathFile()
{
    STrajDesc path;
    path.curves.push_back(TrajCurve({100, -50}, {100, -60}, {100, -70}, {100, -80}, 8));
    return TrajectoryFile({path});
}

SBonusDesc AlwaysBonus()
{
    SBonusDesc b;
    b.flags = CBonus::kAlwaysCreated;
    b.trajectoryId = 0xFFFF;
    return b;
}

struct GroundTargetFixture : ::testing::Test
{
    CGroundWorld world;
    Bytes weapons = WeaponFile();
    Bytes paths = PathFile();
    Bytes bonuses = BonusFile({AlwaysBonus()});
    Bytes record = HandRecord();
    Bytes templ;
    Bytes buffer;

    GroundTargetFixture()
    {
        world.screen->SetWeaponFile(weapons);
        world.screen->SetTrajectoryFile(paths);
        world.screen->SetBonusFile(bonuses);
        world.screen->SetFireRates(0, 255);
        world.level->actorLayer = 6;
        world.level->starPoints = 25;
    }
    // The template lies at an odd address, so its fields and sprite records
    // end unaligned.
    CGroundTarget* Make(const STargetValues& v = STargetValues(), u8 filler = 0xEE)
    {
        templ = HandTemplate(v, filler);
        buffer.assign(1, 0x99);
        for (const u8 b : templ)
            buffer.push_back(b);
        CByteCursor r(record.data(), record.size());
        CByteCursor t(buffer.data() + 1, buffer.size() - 1);
        return new (&world.app) CGroundTarget(&world.app, r.At(6), t.At(8));
    }
    // Wakes the target: the view's top 11 pixels above the activation line.
    void Wake(CGroundTarget* target)
    {
        world.SetView(0, -200);
        target->Update();
        ASSERT_TRUE(target->Active());
    }
    void Step(CGroundTarget* target)
    {
        target->Update();
        target->Draw();
    }
};

TEST_F(GroundTargetFixture, ReadsTheRecordAndTemplateFromTheirTables)
{
    const CGroundTarget* t = Make();
    EXPECT_EQ(t->Layer(), 3);
    EXPECT_EQ(t->body.x, 100 * 256);
    EXPECT_EQ(t->body.y, -50 * 256);
    EXPECT_EQ(t->HitPoints(), 10);
    EXPECT_EQ(t->KillWeight(), 10);
    EXPECT_EQ(t->Speed(), 0x200u);
    EXPECT_EQ(t->FireInterval(), 13);
    EXPECT_EQ(t->FireCounter(), 15);
    EXPECT_EQ(world.screen->totalWeight, 10);
    ASSERT_NE(t->Weapon(), nullptr);
    EXPECT_EQ(t->Weapon()->GetKind(), 0);
    EXPECT_EQ(t->Weapon()->GetLevel(), 2);
    EXPECT_EQ(t->Weapon()->GetLayer(), 6);  // the level's actor layer
    EXPECT_EQ(t->Weapon()->GetShotSpeed(), 0x300);
    ASSERT_NE(t->BodySprite(), nullptr);
    ASSERT_NE(t->TurretSprite(), nullptr);
    EXPECT_EQ(t->GetType(), 52);
    EXPECT_EQ(world.List()->Tail(), t);  // appended itself
    // No path: it stands at its record's point.
    EXPECT_EQ(t->Trajectory(), nullptr);
    EXPECT_TRUE(t->Stopped());
}

TEST_F(GroundTargetFixture, FireIntervalGrowsWithTheTier)
{
    world.level->fireTerm = 3;
    world.screen->SetFireRates(2, 255);
    STargetValues v;
    v.baseRate = 0x100;
    const struct
    {
        int tier;
        i32 interval;
    } cases[] = {{0, 1800}, {1, 163}, {2, 85}};
    for (const auto& c : cases)
    {
        world.app.tier = c.tier;
        EXPECT_EQ(Make(v)->FireInterval(), c.interval) << c.tier;
    }
    v.baseRate = 0;
    world.app.tier = 0;
    EXPECT_EQ(Make(v)->FireInterval(), -1);
}

TEST_F(GroundTargetFixture, WriterRoundTripGivesTheHandBytes)
{
    SGroundTargetDesc d;
    d.head[0] = 0x1111;
    d.head[1] = 0x2222;
    d.head[2] = 0x3333;
    d.weaponLevel = 0x0302;
    d.trajectoryId = 0xFFFF;
    d.speed = 0x200;
    d.fireRateTerm = 5;
    d.bonusFlag = 1;
    d.wreckBelow = 1;
    d.baseFireRate = 34400;
    d.starCount = 3;
    d.hitPoints = 10;
    d.turretFrameMode = 1;
    d.explosionId = 0xFFFF;
    d.activation = 40;
    d.gunDistance = 12;
    d.score = 150;
    d.exhaustDamping = 0x00010080;
    d.exhaustInterval = 4;
    d.exhaustDepthSpeed = 0x00020040;
    d.driftRandomness = 8;
    d.driftMax = 2000;
    d.smokeInterval = 6;
    d.body = d.base = d.turret = Bytes(kSprites.begin(), kSprites.begin() + 4);
    d.wreck = Bytes(kSprites.begin() + 12, kSprites.begin() + 24);
    d.smoke = Bytes(kSprites.begin() + 24, kSprites.begin() + 28);
    d.exhaust = Bytes(kSprites.begin() + 28, kSprites.end());
    EXPECT_EQ(GroundTargetTemplateBytes(d), HandTemplate(STargetValues(), 0));
    const SLevelObjectDesc o = GroundTargetObject(7, 3, 100, -50);
    EXPECT_EQ(o.type, 52);
    EXPECT_EQ(o.templateId, 7);
    EXPECT_EQ(o.data, (Bytes{0x00, 0x03, 0x64, 0x00, 0xCE, 0xFF}));
    // The bytes the game does not read change nothing it reads.
    const CGroundTarget* a = Make(STargetValues(), 0);
    const CGroundTarget* b = Make(STargetValues(), 0xEE);
    EXPECT_EQ(a->FireInterval(), b->FireInterval());
    EXPECT_EQ(a->HitPoints(), b->HitPoints());
}

TEST_F(GroundTargetFixture, WakesOnlyPastItsActivationLineAndDoesNothingElseThatFrame)
{
    CGroundTarget* t = Make();
    // y = -50, distance 40: wakes once the view's top lies above -10.
    world.SetView(0, -10);
    Step(t);
    EXPECT_FALSE(t->Active());
    EXPECT_EQ(world.DrawnOn(3), 0);
    world.SetView(0, -11);
    t->Update();
    EXPECT_TRUE(t->Active());
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), 0u);
    EXPECT_EQ(t->FireCounter(), 15);
    t->Update();
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), 1u);
}

// A target on a one-curve path stops at its end and keeps aiming and firing
// there.
TEST_F(GroundTargetFixture, OneCurvePathStopsItAndItKeepsFiring)
{
    STargetValues v;
    v.trajectoryId = 0;
    CGroundTarget* t = Make(v);
    ASSERT_NE(t->Trajectory(), nullptr);
    EXPECT_EQ(t->Waypoint().index, 1);
    EXPECT_EQ(t->Waypoint().y, -80);
    auto* spy = new (&world.app) CSpyWeapon(0, 0x300);
    t->ReplaceWeapon(spy);
    Wake(t);
    std::vector<int> shotFrames;
    int stoppedAt = -1;
    for (int frame = 0; frame < 61; ++frame)
    {
        const size_t before = spy->shots.size();
        Step(t);
        if (spy->shots.size() > before)
            shotFrames.push_back(frame);
        if (stoppedAt < 0 && t->Stopped())
            stoppedAt = frame;
    }
    // The frame that reaches the last waypoint ends there, without its fire
    // step: the shots after it come one frame later.
    ASSERT_GE(stoppedAt, 1);
    EXPECT_LT(stoppedAt, 15);
    EXPECT_EQ(shotFrames, (std::vector<int>{0, 16, 31, 46}));
    // Stopped within 5 pixels of (100, -80) and standing there.
    EXPECT_LE(std::abs((t->body.y >> 8) + 80), 5);
    const i32 y = t->body.y;
    Step(t);
    EXPECT_EQ(t->body.y, y);
}

// Straight up the path: the steering sign is 0 and the heading stays 0, so
// each frame moves by speed x (sin 0, -cos 0) = (0, -0x200): 2 pixels up.
// After 13 frames y = -76 lies within 5 of -80; the next Update stops it
// there without moving.
TEST_F(GroundTargetFixture, StraightPathMovesTwoPixelsAFrameAndStopsWithinFive)
{
    STargetValues v;
    v.trajectoryId = 0;
    CGroundTarget* t = Make(v);
    EXPECT_EQ(t->body.auxC, 0);
    Wake(t);
    for (int n = 1; n <= 13; ++n)
    {
        t->Update();
        EXPECT_EQ(t->body.vx, 0) << n;
        EXPECT_EQ(t->body.vy, -0x200) << n;
        EXPECT_EQ(t->body.x, 100 * 256) << n;
        EXPECT_EQ(t->body.y, (-50 - 2 * n) * 256) << n;
        EXPECT_FALSE(t->Stopped()) << n;
    }
    t->Update();
    EXPECT_TRUE(t->Stopped());
    EXPECT_EQ(t->body.y, -76 * 256);
    EXPECT_EQ(t->body.auxC, 0);
}

// Interval 13, counter 15: the first shot in the first active Update, then
// one every 15 frames. Without a path the target stands at its place.
TEST_F(GroundTargetFixture, MissingPathStandsStillAndFiresEveryFifteenFrames)
{
    CGroundTarget* t = Make();
    auto* spy = new (&world.app) CSpyWeapon(0, 0x300);
    t->ReplaceWeapon(spy);
    Wake(t);
    std::vector<int> shotFrames;
    for (int frame = 0; frame < 46; ++frame)
    {
        const size_t before = spy->shots.size();
        Step(t);
        if (spy->shots.size() > before)
            shotFrames.push_back(frame);
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{0, 15, 30, 45}));
    EXPECT_EQ(t->body.x, 100 * 256);
    EXPECT_EQ(t->body.y, -50 * 256);
}

// Straight below the target the turret aims 0: the muzzle lies the gun
// distance below the body, the shot flies down at the weapon's speed; a
// homing missile's launch body points half a turn away.
TEST_F(GroundTargetFixture, HomingMissileLaunchBodyPointsHalfATurnAway)
{
    world.ship->body.x = 100 * 256;
    world.ship->body.y = 100 * 256;
    const struct
    {
        int kind;
        i32 heading;
    } cases[] = {{0, 0}, {3, 0x8000}, {10, 0x8000}, {11, 0x8000}, {4, 0}};
    for (const auto& c : cases)
    {
        CGroundTarget* t = Make();
        auto* spy = new (&world.app) CSpyWeapon(c.kind, 0x300);
        t->ReplaceWeapon(spy);
        Wake(t);
        Step(t);
        ASSERT_EQ(spy->shots.size(), 1u) << c.kind;
        const CSpyWeapon::SShot& s = spy->shots[0];
        EXPECT_EQ(t->TurretAngle(), 0) << c.kind;
        EXPECT_EQ(s.x, 100 * 256) << c.kind;
        EXPECT_EQ(s.y, -50 * 256 + 12 * 256) << c.kind;  // 12 pixels, in 24.8
        EXPECT_EQ(s.dx, 0) << c.kind;
        EXPECT_EQ(s.dy, 0x300) << c.kind;
        EXPECT_EQ(s.sourceHeading, c.heading) << c.kind;
        i32 dx = 1, dy = 1;
        t->GetShotVelocity(&dx, &dy);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, 0x300);
    }
}

// Depth 64 x 256 (the template's depth is an i16): distances from the view's
// centre grow by 256 / 192. The target lies at view (200, 100), (48, -68)
// from the centre: k = 65536 / 192 = 341, f = 170; ax = ((48 x 341) >> 1) >> 7
// = 63, ay = ((-218 x 341) >> 1) >> 7 = -291; ox = 152 + 63 = 215, oy = 168 -
// ((170 x -150) >> 7) - 291 = 77; offset (215 - 200, 77 + 50 - 150).
TEST_F(GroundTargetFixture, DepthShiftsPictureAndBoxAboutTheViewCentre)
{
    STargetValues v;
    v.depth = 64 * 256;
    record = HandRecord();
    Put16(record, 8, 200);
    CGroundTarget* t = Make(v);
    EXPECT_EQ(t->body.auxA, 64 * 256);
    EXPECT_EQ(t->Perspective().base, 192);
    EXPECT_EQ(t->Perspective().halfFactor, 170);
    world.SetView(0, -150);
    t->Update();
    t->Draw();
    EXPECT_EQ(t->OffsetX(), 15);
    EXPECT_EQ(t->OffsetY(), -23);
    EXPECT_EQ(t->body.offsetX, 15 * 256);
    EXPECT_EQ(t->body.offsetY, -23 * 256);
    ASSERT_GE(world.DrawnOn(3), 1);
    EXPECT_EQ(world.app.drawQueue->Entries(3)[0].x, 215);
    EXPECT_EQ(world.app.drawQueue->Entries(3)[0].y, -73);
    // Flat, nothing moves.
    CGroundTarget* flat = Make();
    flat->Update();
    flat->Draw();
    EXPECT_EQ(flat->OffsetX(), 0);
    EXPECT_EQ(flat->body.offsetY, 0);
}

// A shot far past the hit points still pays the full kill weight (the hit
// points the target started with) and the score; stars, a bonus and the
// score pop-up follow.
TEST_F(GroundTargetFixture, OverkillPaysTheFullKillWeight)
{
    CGroundTarget* t = Make();
    Wake(t);
    world.ship->score = 7;
    const RandomStream before = world.app.randomA;
    t->TakeHit(250);
    EXPECT_TRUE(t->Dead());
    EXPECT_EQ(world.screen->destroyedWeight, 10);
    EXPECT_EQ(world.ship->score, 157);
    const std::vector<CGameObject*> stars = world.OfType(kObjectStar);
    ASSERT_EQ(stars.size(), 3u);
    // One burst value for the kill: the first star flies on it alone.
    RandomStream r = before;
    const i32 burst = static_cast<i16>(static_cast<u16>((r.Next() & 0x3FFF) - 0x2100));
    const auto* first = static_cast<const CStar*>(stars[0]);
    EXPECT_EQ(first->burstCountdown, 0);
    EXPECT_EQ(first->body.auxC, burst);
    EXPECT_GE(static_cast<const CStar*>(stars[1])->burstCountdown, 35);
    EXPECT_EQ(world.OfType(kObjectBonus).size(), 1u);
    EXPECT_EQ(world.ship->pickupsAlive, 1);
    ASSERT_EQ(world.hud.popups.size(), 1u);
    EXPECT_EQ(world.hud.popups[0].x, 100 * 256);
    EXPECT_EQ(world.hud.popups[0].y, -50 * 256);
    EXPECT_EQ(world.hud.popups[0].value, 150);
    EXPECT_EQ(world.OfType(kObjectExplosionEmitter).size(), 1u);
}

// A shot fired plays "enemyshot", a hit "exp_small", a kill "exp_huge".
TEST_F(GroundTargetFixture, SoundsOfShotHitAndKill)
{
    CSoundManager sound;  // not started: plays nothing, but is asked
    world.app.sound = &sound;
    CGroundTarget* t = Make();
    Wake(t);
    Step(t);
    t->TakeHit(1);
    t->TakeHit(100);
    EXPECT_EQ(world.app.effects, (std::vector<int>{13, 1, 14}));
    world.app.sound = nullptr;
}

// The kill's burst value is drawn even when no star follows.
TEST_F(GroundTargetFixture, KillWithoutStarsStillDrawsTheBurstValue)
{
    STargetValues v;
    v.stars = 0;
    v.bonusFlag = 0;
    CGroundTarget* t = Make(v);
    Wake(t);
    RandomStream expected = world.app.randomA;
    expected.Next();
    t->TakeHit(100);
    EXPECT_TRUE(t->Dead());
    EXPECT_EQ(world.OfType(kObjectStar).size(), 0u);
    EXPECT_EQ(world.app.randomA.Next(), expected.Next());
}

// Two killing shots in one frame: the first kills, the second (its box still
// in the frame's target array) finds the target dead and changes nothing.
TEST_F(GroundTargetFixture, TwoKillingShotsInOneFrameCountOneKill)
{
    STargetValues v;
    v.hitPoints = 1;
    v.bonusFlag = 0;
    CGroundTarget* t = Make(v);
    Wake(t);
    t->TakeHit(5);
    ASSERT_TRUE(t->Dead());
    CGameObject shot(&world.app);
    CBody shotBody;
    shotBody.owner = &shot;
    CHitBox box;
    box.body = &shotBody;
    box.owner = &shot;
    t->OnCollide(&box);
    t->TakeHit(5);
    EXPECT_EQ(t->HitPoints(), -4);
    EXPECT_EQ(world.screen->destroyedWeight, 1);
    EXPECT_EQ(world.ship->score, 150);
    EXPECT_EQ(world.OfType(kObjectStar).size(), 3u);
    EXPECT_EQ(world.hud.popups.size(), 1u);
}

// A shot's box reaches the target through OnCollide: one damage point a
// shot until the shot class gives its own.
TEST_F(GroundTargetFixture, AShotBoxWearsTheHitPointsDown)
{
    CGroundTarget* t = Make();
    Wake(t);
    // A player shot of damage 3 (it lives in the level's list from here on).
    auto* shot = new (&world.app) CShot(1, &world.app, 0, 0, 0, 0, 0, CByteCursor(), 0xFFFF);
    ASSERT_NE(shot, nullptr);
    shot->damage = 3;
    CHitBox box;
    box.body = &shot->body;
    box.owner = shot;
    t->OnCollide(&box);
    EXPECT_EQ(t->HitPoints(), 7);
    EXPECT_FALSE(t->Dead());
    CGameObject other(&world.app);  // not a shot: no damage
    box.owner = &other;
    t->OnCollide(&box);
    EXPECT_EQ(t->HitPoints(), 7);
}

// 10 hit points less 40000 would wrap to a large positive i16: it kills.
TEST_F(GroundTargetFixture, AHugeHitKillsInsteadOfWrapping)
{
    CGroundTarget* t = Make();
    Wake(t);
    t->TakeHit(40000);
    EXPECT_TRUE(t->Dead());
}

TEST_F(GroundTargetFixture, AHitBelowTheHitPointsFlashes)
{
    CGroundTarget* t = Make();
    Wake(t);
    t->TakeHit(4);
    EXPECT_FALSE(t->Dead());
    EXPECT_EQ(t->HitPoints(), 6);
    EXPECT_EQ(t->BodySprite()->flashCountdown, 1);
    EXPECT_EQ(t->BodySprite()->flashToggles, 2);
    EXPECT_EQ(t->BodySprite()->flashPeriod, 1);
    EXPECT_EQ(t->TurretSprite()->flashToggles, 2);
    EXPECT_EQ(world.screen->destroyedWeight, 0);
}

// A layer byte above the draw queue's top layer 8 is read as 7, the highest
// layer a pop-up leaves drawn; 8 itself stays (the walkers and the humans
// read their records the same way).
TEST_F(GroundTargetFixture, ALayerAboveEightIsTheLayerBelowThePopup)
{
    const struct
    {
        u8 byte, layer;
    } rows[] = {{7, 7}, {8, 8}, {9, 7}, {255, 7}};
    for (const auto& r : rows)
    {
        record = HandRecord(r.byte);
        EXPECT_EQ(Make()->Layer(), r.layer) << int(r.byte);
    }
}

// The wreck of a target on layer 0 drawn one layer lower stays on layer 0.
TEST_F(GroundTargetFixture, WreckBelowLayerZeroStaysOnLayerZero)
{
    record = HandRecord(0);
    CGroundTarget* t = Make();
    Wake(t);
    Step(t);
    EXPECT_EQ(world.DrawnOn(0), 3);  // base, body, turret
    t->TakeHit(100);
    world.app.drawQueue->ClearLayers(0x1FF);
    const u32 boxes = world.List()->BoxCount(CObjectList::kTargetBoxes);
    Step(t);
    EXPECT_EQ(world.DrawnOn(0), 2);  // base and wreck; no turret
    EXPECT_EQ(t->BodySprite()->animTableSize, 8);
    // A dead target registers no box.
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), boxes);
}

// The exhaust of a target on layer 0 goes to layer 0 (one below, held at 0),
// every 4th frame, with the target's velocity, its depth and the template's
// depth speed and damping (low 16 bits); the wreck's smoke every 6th frame
// on the target's layer, drifting along +x at the drift strength (256, held
// there by a drift randomness of 0), damping 256.
TEST_F(GroundTargetFixture, ExhaustAndWreckSmokeParticles)
{
    world.app.explosionPool = new CExplosionPool(&world.app);
    world.app.explosionPool->Init();
    record = HandRecord(0);
    STargetValues v;
    v.exhaustFlags = 0x40;
    v.depth = 0x0300;
    CGroundTarget* t = Make(v);
    Wake(t);
    for (int i = 0; i < 3; ++i)
        Step(t);
    EXPECT_EQ(world.app.explosionPool->LiveCount(), 0);
    t->body.vx = 0x12345;
    Step(t);
    ASSERT_EQ(world.app.explosionPool->LiveCount(), 1);
    const CExplosion* exhaust = nullptr;
    for (int i = 0; i < world.app.explosionPool->Size() && !exhaust; ++i)
        if (!world.app.explosionPool->Particle(i)->isFree)
            exhaust = world.app.explosionPool->Particle(i);
    ASSERT_NE(exhaust, nullptr);
    EXPECT_EQ(exhaust->layer, 0);
    EXPECT_EQ(exhaust->flags, 0x34);
    EXPECT_EQ(exhaust->vx, 0x2345);
    EXPECT_EQ(exhaust->z, 0x0300);
    EXPECT_EQ(exhaust->vz, 0x0040);
    EXPECT_EQ(exhaust->damping, 0x0080);

    record = HandRecord(5);
    v.driftRandomness = 0;
    CGroundTarget* wreck = Make(v);
    Wake(wreck);
    wreck->TakeHit(100);
    const int before = world.app.explosionPool->LiveCount();
    for (int i = 0; i < 5; ++i)
        wreck->Draw();
    EXPECT_EQ(world.app.explosionPool->LiveCount(), before);
    wreck->Draw();
    ASSERT_EQ(world.app.explosionPool->LiveCount(), before + 1);
    const CExplosion* smoke = nullptr;
    for (int i = 0; i < world.app.explosionPool->Size(); ++i)
    {
        const CExplosion* p = world.app.explosionPool->Particle(i);
        if (!p->isFree && p->flags == 0x30)
            smoke = p;
    }
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->layer, 5);
    EXPECT_EQ(smoke->vx, 256);
    EXPECT_EQ(smoke->vy, 0);
    EXPECT_EQ(smoke->damping, 256);
    EXPECT_EQ(smoke->z, 0x0300);
}

TEST_F(GroundTargetFixture, LeavingAliveBreaksTheKillChainLeavingDeadNot)
{
    for (const bool dead : {false, true})
    {
        CGroundTarget* t = Make();
        Wake(t);
        if (dead)
            t->TakeHit(100);
        world.ship->killChain = 5;
        // y = -50: leaves once it lies more than 370 pixels below the top.
        world.SetView(0, -420);
        t->Update();
        EXPECT_TRUE(world.List()->Contains(t)) << dead;
        world.SetView(0, -421);
        t->Update();
        EXPECT_FALSE(world.List()->Contains(t)) << dead;
        EXPECT_TRUE(world.List()->IsPending(t)) << dead;
        EXPECT_EQ(world.ship->killChain, dead ? 5 : 0) << dead;
        world.SetView(0, -200);
    }
}
}  // namespace
