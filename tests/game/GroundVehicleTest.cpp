// Ground vehicles: the type-27 template and level record laid out by hand
// from their tables, the writer's round trip, and the vehicle's life: its
// turret taking the shots before the hull, the stop flag, the kill and its
// rewards, firing, and what a homing missile weighs it by.
#include "game/CGroundVehicle.h"

#include "audio/CSoundManager.h"
#include "game/CShot.h"
#include "game/CStar.h"
#include "game/LevelObjects.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"
#include "tests/game/GroundTestWorld.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/EnemyWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<u8>;

// The seven sprite records: frame set 0 of bank 0 without a table (flags
// 0x40) for hull, base and turret; the hull wreck is frame set 0 with a
// one-command table (8 bytes of table), the turret wreck the same with two
// commands (12 bytes); the smoke is frame set 1 (not in the bank); the
// exhaust is hidden (flags 0x50).
const Bytes kSprites = {
    0x00, 0x00, 0x40, 0x00,                                                  // hull
    0x00, 0x00, 0x40, 0x00,                                                  // base
    0x00, 0x00, 0x40, 0x00,                                                  // turret
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // hull wreck
    0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // turret wreck
    0x00, 0x00, 0x00, 0x00,                                                  //   (second command)
    0x01, 0x00, 0x40, 0x00,                                                  // smoke
    0x00, 0x00, 0x50, 0x00,                                                  // exhaust
};

struct SVehicleValues
{
    u16 trajectoryId = 0xFFFF;
    u16 baseRate = 34400;  // R >> 4 = 2150: 65536 / 2150 = 30; 30 x 1800 >> 12 = 13
    i16 hull = 10;
    u16 turret = 5;
    u8 stop = 0;
    u8 stars = 3;
    u8 bonusFlag = 0;
    u8 wreckBelow = 1;
    i16 depth = 0;  // flat on the ground
    u32 driftRandomness = 8;
    u8 exhaustFlags = 0x50;  // hidden
};

// A type-27 template from its table, byte by byte; `filler` goes into the
// bytes the game does not read.
Bytes HandTemplate(const SVehicleValues& v, u8 filler)
{
    Bytes t(84, 0);
    Put16(t, 0, 0x1111);
    Put16(t, 2, 0x2222);
    Put16(t, 4, 0x3333);
    t[6] = t[7] = filler;
    Put16(t, 8, static_cast<u16>(v.depth));
    t[10] = t[11] = filler;
    Put16(t, 12, 0);       // weapon kind
    Put16(t, 14, 0x0302);  // weapon level: low byte 2
    Put16(t, 16, 0x0102);  // turret explosion
    Put16(t, 18, v.trajectoryId);
    Put32(t, 20, 0x180);  // speed: 1.5 pixels a frame
    Put16(t, 24, 5);      // fire-rate term
    t[26] = t[27] = filler;
    t[28] = v.bonusFlag;
    t[29] = v.wreckBelow;
    Put16(t, 30, 0);  // bonus record 0
    Put16(t, 32, v.baseRate);
    t[34] = v.stars;
    t[35] = 0;  // no shock wave
    Put16(t, 36, static_cast<u16>(v.hull));
    t[38] = 1;  // turret frame follows the angle
    t[39] = v.stop;
    Put16(t, 40, 0xFFFF);  // hull explosion: none
    Put16(t, 42, 40);      // activation distance
    Put16(t, 44, 12);      // gun distance
    Put16(t, 46, 150);     // score
    Put16(t, 48, v.turret);
    t[50] = t[51] = filler;
    Put32(t, 52, 0x00010080);
    Put32(t, 56, 4);
    Put32(t, 60, 0x00020040);
    Put32(t, 64, v.driftRandomness);
    Put32(t, 68, filler);
    Put32(t, 72, 2000);
    Put32(t, 76, filler);
    Put32(t, 80, 6);
    for (const u8 b : kSprites)
        t.push_back(b);
    t[84 + kSprites.size() - 2] = v.exhaustFlags;  // the exhaust record's flag byte
    return t;
}

// A level record of type 27, template 9: byte 6 not read, layer 3, x 100, y -50.
Bytes HandRecord(u8 layer = 3)
{
    return {0x1B, 0x00, 0x09, 0x00, 0xEE, 0xEE, 0xAB, layer, 0x64, 0x00, 0xCE, 0xFF};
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

// Path 0: one long straight line from (100, -50) up to (100, -250).
Bytes PathFile()
{
    STrajDesc path;
    path.curves.push_back(TrajCurve({100, -50}, {100, -100}, {100, -150}, {100, -250}, 8));
    return TrajectoryFile({path});
}

struct GroundVehicleFixture : ::testing::Test
{
    CGroundWorld world;
    Bytes weapons = WeaponFile();
    Bytes paths = PathFile();
    Bytes bonuses = BonusFile({SBonusDesc()});
    Bytes record = HandRecord();
    Bytes templ;
    std::vector<Bytes> buffers;

    GroundVehicleFixture()
    {
        world.screen->SetWeaponFile(weapons);
        world.screen->SetTrajectoryFile(paths);
        world.screen->SetBonusFile(bonuses);
        world.screen->SetFireRates(0, 255);
        world.level->actorLayer = 6;
        world.level->starPoints = 25;
    }
    // The template lies at an odd address, so its fields and its sprite
    // records (from template offset 84) sit at odd addresses.
    CGroundVehicle* Make(const SVehicleValues& v = SVehicleValues(), u8 filler = 0xEE)
    {
        templ = HandTemplate(v, filler);
        buffers.emplace_back(1, 0x99);
        Bytes& buffer = buffers.back();
        for (const u8 b : templ)
            buffer.push_back(b);
        CByteCursor r(record.data(), record.size());
        CByteCursor t(buffer.data() + 1, buffer.size() - 1);
        return new (&world.app) CGroundVehicle(&world.app, r.At(6), t.At(8));
    }
    void Wake(CGroundVehicle* vehicle)
    {
        world.SetView(0, -200);
        vehicle->Update();
        ASSERT_TRUE(vehicle->Active());
    }
    void Step(CGroundVehicle* vehicle)
    {
        vehicle->Update();
        vehicle->Draw();
    }
};

TEST_F(GroundVehicleFixture, ReadsTheRecordAndTemplateFromTheirTables)
{
    const CGroundVehicle* v = Make();
    EXPECT_EQ(v->Layer(), 3);
    EXPECT_EQ(v->body.x, 100 * 256);
    EXPECT_EQ(v->body.y, -50 * 256);
    EXPECT_EQ(v->HullHitPoints(), 10);
    EXPECT_EQ(v->TurretHitPoints(), 5);
    EXPECT_EQ(v->KillWeight(), 15);
    EXPECT_EQ(world.screen->totalWeight, 15);
    EXPECT_EQ(v->TurretExplosionId(), 0x0102);
    EXPECT_EQ(v->HullExplosionId(), 0xFFFF);
    EXPECT_EQ(v->Speed(), 0x180u);
    EXPECT_FALSE(v->StopsWhenWrecked());
    // Base 34400 + (0 + 0 + 5) x tier 0: R >> 4 = 2150, interval 13.
    EXPECT_EQ(v->FireInterval(), 13);
    EXPECT_EQ(v->FireCounter(), 15);
    EXPECT_EQ(v->Perspective().base, 256);
    ASSERT_NE(v->HullSprite(), nullptr);
    ASSERT_NE(v->TurretSprite(), nullptr);
    EXPECT_EQ(v->TurretSprite()->animTableSize, 0);
    // Without a path it stands where its record puts it.
    EXPECT_EQ(v->Trajectory(), nullptr);
    EXPECT_TRUE(v->Stopped());
    // A large turret and hull add up without wrapping.
    SVehicleValues big;
    big.hull = 0x7FFF;
    big.turret = 0xFFFF;
    big.stop = 1;
    const CGroundVehicle* b = Make(big);
    EXPECT_EQ(b->KillWeight(), 0x7FFF + 0xFFFF);
    EXPECT_TRUE(b->StopsWhenWrecked());
}

// Rates from 16 down fire as rarely as rate 16; rates past the reciprocal
// table as often as its last entry: 65536 / 4095 = 16, 16 x 1800 >> 12 = 7.
TEST_F(GroundVehicleFixture, FireIntervalHoldsItsDivisor)
{
    const struct
    {
        u16 baseRate;
        i32 interval;
    } cases[] = {{0, -1}, {10, 28800}, {0xFFFF, 7}, {34400, 13}};
    for (const auto& c : cases)
    {
        SVehicleValues v;
        v.baseRate = c.baseRate;
        world.screen->SetFireRates(-5, 255);  // cancels the template's term
        EXPECT_EQ(Make(v)->FireInterval(), c.interval) << c.baseRate;
    }
}

TEST_F(GroundVehicleFixture, WriterRoundTripGivesTheHandBytes)
{
    SGroundVehicleDesc d;
    d.head[0] = 0x1111;
    d.head[1] = 0x2222;
    d.head[2] = 0x3333;
    d.weaponLevel = 0x0302;
    d.turretExplosionId = 0x0102;
    d.trajectoryId = 0xFFFF;
    d.speed = 0x180;
    d.fireRateTerm = 5;
    d.wreckBelow = 1;
    d.baseFireRate = 34400;
    d.starCount = 3;
    d.hullHitPoints = 10;
    d.turretFrameMode = 1;
    d.hullExplosionId = 0xFFFF;
    d.activation = 40;
    d.gunDistance = 12;
    d.score = 150;
    d.turretHitPoints = 5;
    d.exhaustDamping = 0x00010080;
    d.exhaustInterval = 4;
    d.exhaustDepthSpeed = 0x00020040;
    d.driftRandomness = 8;
    d.driftMax = 2000;
    d.smokeInterval = 6;
    d.hull = d.base = d.turret = Bytes(kSprites.begin(), kSprites.begin() + 4);
    d.hullWreck = Bytes(kSprites.begin() + 12, kSprites.begin() + 24);
    d.turretWreck = Bytes(kSprites.begin() + 24, kSprites.begin() + 40);
    d.smoke = Bytes(kSprites.begin() + 40, kSprites.begin() + 44);
    d.exhaust = Bytes(kSprites.begin() + 44, kSprites.end());
    EXPECT_EQ(GroundVehicleTemplateBytes(d), HandTemplate(SVehicleValues(), 0));
    const SLevelObjectDesc o = GroundVehicleObject(9, 3, 100, -50);
    EXPECT_EQ(o.type, 27);
    EXPECT_EQ(o.templateId, 9);
    EXPECT_EQ(o.data, (Bytes{0x00, 0x03, 0x64, 0x00, 0xCE, 0xFF}));
    // The bytes the game does not read change nothing it reads.
    const CGroundVehicle* a = Make(SVehicleValues(), 0);
    const CGroundVehicle* b = Make(SVehicleValues(), 0xEE);
    EXPECT_EQ(a->FireInterval(), b->FireInterval());
    EXPECT_EQ(a->TurretHitPoints(), b->TurretHitPoints());
    EXPECT_EQ(a->KillWeight(), b->KillWeight());
}

// The turret takes every shot while it stands; the excess of the shot that
// wrecks it does not reach the hull; damages past the hit points hold them
// at 0 instead of wrapping round (a u16 turret would become 65535 - ..., an
// i16 hull 10 - 40000 would become +25546).
TEST_F(GroundVehicleFixture, DamageTableTurretFirstThenHull)
{
    const struct
    {
        const char* name;
        i16 hull;
        u16 turret;
        std::vector<u16> shots;
        u16 turretLeft;
        i16 hullLeft;
        bool wrecked, dead;
        std::vector<int> effects;
    } cases[] = {
        {"turret wears", 10, 5, {3}, 2, 10, false, false, {1}},
        {"turret wrecked, excess lost", 10, 5, {9}, 0, 10, true, false, {14, 1}},
        {"turret overkill", 10, 5, {65535}, 0, 10, true, false, {14, 1}},
        {"turret 0: hull at once", 10, 0, {4}, 0, 6, false, false, {1}},
        {"hull overkill kills", 10, 0, {40000}, 0, 0, false, true, {14}},
        {"turret then hull", 10, 5, {5, 3, 7}, 0, 0, true, true, {14, 1, 1, 14}},
        {"turret exactly, hull exactly", 4, 2, {2, 4}, 0, 0, true, true, {14, 1, 14}},
        {"shot of 0 only flashes", 10, 5, {0}, 5, 10, false, false, {1}},
    };
    CSoundManager sound;  // not started: plays nothing, but is asked
    world.app.sound = &sound;
    for (const auto& c : cases)
    {
        SVehicleValues v;
        v.hull = c.hull;
        v.turret = c.turret;
        CGroundVehicle* vehicle = Make(v);
        Wake(vehicle);
        world.app.effects.clear();
        for (const u16 damage : c.shots)
            vehicle->TakeHit(damage);
        EXPECT_EQ(vehicle->TurretHitPoints(), c.turretLeft) << c.name;
        EXPECT_EQ(vehicle->HullHitPoints(), c.hullLeft) << c.name;
        EXPECT_EQ(vehicle->TurretWrecked(), c.wrecked) << c.name;
        EXPECT_EQ(vehicle->Dead(), c.dead) << c.name;
        EXPECT_EQ(world.app.effects, c.effects) << c.name;
        EXPECT_EQ(vehicle->HullSprite()->flashToggles, 2) << c.name;
        EXPECT_EQ(vehicle->TurretSprite()->flashToggles, 2) << c.name;
    }
    world.app.sound = nullptr;
}

// The wrecked turret takes its wreck record with its animation restarted,
// and the turret's explosion goes off at the displayed position.
TEST_F(GroundVehicleFixture, WreckedTurretTakesItsWreckAndStartsSmoking)
{
    CGroundVehicle* v = Make();
    Wake(v);
    Step(v);
    EXPECT_EQ(world.DrawnOn(3), 3);  // base, hull, turret
    v->TakeHit(5);
    ASSERT_TRUE(v->TurretWrecked());
    EXPECT_EQ(v->TurretSprite()->animTableSize, 12);
    EXPECT_EQ(v->HullSprite()->animTableSize, 0);
    EXPECT_EQ(world.OfType(kObjectExplosionEmitter).size(), 1u);
    EXPECT_EQ(world.screen->destroyedWeight, 0);
    // Still alive: it goes on drawing all three, the turret unrotated; the
    // smoke draws a random value each frame from now on.
    world.app.drawQueue->ClearLayers(0x1FF);
    RandomStream expected = world.app.randomA;
    v->Draw();
    EXPECT_EQ(world.DrawnOn(3), 3);
    expected.Next();
    EXPECT_EQ(world.app.randomA.Next(), expected.Next());
}

// With the stop flag a wrecked turret ends steering, moving and firing; the
// box stays registered. Without it the vehicle drives and fires on.
TEST_F(GroundVehicleFixture, StopFlagHaltsAWreckedVehicle)
{
    for (const u8 stop : {u8{1}, u8{0}})
    {
        SVehicleValues values;
        values.trajectoryId = 0;
        values.stop = stop;
        CGroundVehicle* v = Make(values);
        ASSERT_NE(v->Trajectory(), nullptr);
        auto* spy = new (&world.app) CSpyWeapon(0, 0x300);
        v->ReplaceWeapon(spy);
        Wake(v);
        Step(v);
        ASSERT_EQ(spy->shots.size(), 1u);
        v->TakeHit(100);
        ASSERT_TRUE(v->TurretWrecked());
        const i32 y = v->body.y;
        const u32 boxes = world.List()->BoxCount(CObjectList::kTargetBoxes);
        for (int frame = 0; frame < 20; ++frame)
            Step(v);
        EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), boxes + 20) << int(stop);
        if (stop)
        {
            EXPECT_EQ(v->body.y, y);
            EXPECT_EQ(spy->shots.size(), 1u);
        }
        else
        {
            EXPECT_LT(v->body.y, y);
            EXPECT_GE(spy->shots.size(), 2u);
        }
    }
}

// The kill pays the full weight (hull + turret as read), the score, one
// pop-up, and every star gets a random burst of its own.
TEST_F(GroundVehicleFixture, KillPaysTheWholeWeightAndEveryStarBursts)
{
    CGroundVehicle* v = Make();
    Wake(v);
    world.ship->score = 7;
    v->TakeHit(5);
    v->TakeHit(60000);
    ASSERT_TRUE(v->Dead());
    EXPECT_EQ(world.screen->destroyedWeight, 15);
    EXPECT_EQ(world.ship->score, 157);
    EXPECT_EQ(v->HullSprite()->animTableSize, 8);
    const std::vector<CGameObject*> stars = world.OfType(kObjectStar);
    ASSERT_EQ(stars.size(), 3u);
    for (const CGameObject* s : stars)
        EXPECT_GE(static_cast<const CStar*>(s)->burstCountdown, 35);
    ASSERT_EQ(world.hud.popups.size(), 1u);
    EXPECT_EQ(world.hud.popups[0].value, 150);
    EXPECT_EQ(world.OfType(kObjectExplosionEmitter).size(), 2u);  // turret and hull
    // A dead vehicle registers no box and draws its wreck one layer lower.
    world.app.drawQueue->ClearLayers(0x1FF);
    const u32 boxes = world.List()->BoxCount(CObjectList::kTargetBoxes);
    Step(v);
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), boxes);
    EXPECT_EQ(world.DrawnOn(3), 1);  // the base
    EXPECT_EQ(world.DrawnOn(2), 1);  // the wreck
}

// The shared star release gives the first star no burst of its own unless
// asked to, as a vehicle's kill does.
TEST_F(GroundVehicleFixture, ReleaseStarsGivesTheFirstABurstOnlyWhenAsked)
{
    for (const bool firstPlain : {true, false})
    {
        ReleaseStars(&world.app, 2, 3, 0, 0, 0, 0, firstPlain);
        const std::vector<CGameObject*> stars = world.OfType(kObjectStar);
        ASSERT_EQ(stars.size(), 2u);
        EXPECT_EQ(static_cast<const CStar*>(stars[0])->burstCountdown == 0, firstPlain);
        EXPECT_GE(static_cast<const CStar*>(stars[1])->burstCountdown, 35);
        for (CGameObject* star : stars)
            EndActor(star);
    }
}

// Two killing shots in one frame: the second finds the vehicle dead.
TEST_F(GroundVehicleFixture, TwoKillingShotsInOneFrameCountOneKill)
{
    SVehicleValues values;
    values.turret = 0;
    CGroundVehicle* v = Make(values);
    Wake(v);
    auto* first = new (&world.app) CShot(1, &world.app, 0, 0, 0, 0, 0, CByteCursor(), 0xFFFF);
    auto* second = new (&world.app) CShot(1, &world.app, 0, 0, 0, 0, 0, CByteCursor(), 0xFFFF);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->damage = second->damage = 50;
    CHitBox box;
    box.body = &first->body;
    box.owner = first;
    v->OnCollide(&box);
    box.body = &second->body;
    box.owner = second;
    v->OnCollide(&box);
    EXPECT_TRUE(v->Dead());
    EXPECT_EQ(world.screen->destroyedWeight, 10);
    EXPECT_EQ(world.ship->score, 150);
    EXPECT_EQ(world.OfType(kObjectStar).size(), 3u);
    EXPECT_EQ(world.hud.popups.size(), 1u);
}

// A homing missile weighs a vehicle by its total hit points, and only once
// it is awake.
TEST_F(GroundVehicleFixture, HomingMissilesWeighItByItsTotalWhileActive)
{
    CGroundVehicle* v = Make();
    EXPECT_EQ(v->GetTargetPriority(), 0);
    EXPECT_EQ(TargetPriority(v), 0);
    Wake(v);
    EXPECT_EQ(v->GetTargetPriority(), 15);
    EXPECT_EQ(TargetPriority(v), 15);
}

// The ship straight below: turret angle 0, the muzzle 12 pixels (in 24.8)
// below the body, the shot at the weapon's speed straight down; a homing
// kind's launch body points half a turn away.
TEST_F(GroundVehicleFixture, FiresFromTheMuzzleAlongTheTurret)
{
    world.ship->body.x = 100 * 256;
    world.ship->body.y = 100 * 256;
    const struct
    {
        int kind;
        i32 heading;
    } cases[] = {{0, 0}, {3, 0x8000}, {10, 0x8000}, {11, 0x8000}};
    for (const auto& c : cases)
    {
        CGroundVehicle* v = Make();
        auto* spy = new (&world.app) CSpyWeapon(c.kind, 0x300);
        v->ReplaceWeapon(spy);
        Wake(v);
        Step(v);
        ASSERT_EQ(spy->shots.size(), 1u) << c.kind;
        const CSpyWeapon::SShot& s = spy->shots[0];
        EXPECT_EQ(v->TurretAngle(), 0) << c.kind;
        EXPECT_EQ(s.x, 100 * 256) << c.kind;
        EXPECT_EQ(s.y, -50 * 256 + 12 * 256) << c.kind;
        EXPECT_EQ(s.dx, 0) << c.kind;
        EXPECT_EQ(s.dy, 0x300) << c.kind;
        EXPECT_EQ(s.sourceHeading, c.heading) << c.kind;
        i32 dx = 1, dy = 1;
        v->GetShotVelocity(&dx, &dy);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, 0x300);  // Without a path it stands still.
        for (int frame = 0; frame < 5; ++frame)
            Step(v);
        EXPECT_EQ(v->body.x, 100 * 256);
        EXPECT_EQ(v->body.y, -50 * 256);
    }
}

// Leaving alive breaks the kill chain; leaving dead does not.
// The exhaust of a vehicle on layer 0 goes to layer 0 (one below, held at 0)
// every 4th frame, with the vehicle's velocity (low 16 bits), its depth and
// the template's depth speed and damping (low 16 bits: 0x40, 0x80). A wrecked
// turret already smokes while the hull lives: every 6th frame on the
// vehicle's layer, drifting along +x at the drift strength (256, held there
// by a drift randomness of 0), depth speed 0, damping 256.
TEST_F(GroundVehicleFixture, ExhaustAndTheWreckedTurretsSmoke)
{
    world.app.explosionPool = new CExplosionPool(&world.app);
    world.app.explosionPool->Init();
    record = HandRecord(0);
    SVehicleValues v;
    v.exhaustFlags = 0x40;
    v.depth = 0x0300;
    CGroundVehicle* vehicle = Make(v);
    Wake(vehicle);
    for (int i = 0; i < 3; ++i)
        Step(vehicle);
    EXPECT_EQ(world.app.explosionPool->LiveCount(), 0);
    vehicle->body.vx = 0x12345;
    vehicle->body.vy = -0x20;
    Step(vehicle);
    ASSERT_EQ(world.app.explosionPool->LiveCount(), 1);
    const CExplosion* exhaust = nullptr;
    for (int i = 0; i < world.app.explosionPool->Size() && !exhaust; ++i)
        if (!world.app.explosionPool->Particle(i)->isFree)
            exhaust = world.app.explosionPool->Particle(i);
    ASSERT_NE(exhaust, nullptr);
    EXPECT_EQ(exhaust->layer, 0);
    EXPECT_EQ(exhaust->flags, 0x34);
    EXPECT_EQ(exhaust->vx, 0x2345);
    EXPECT_EQ(exhaust->vy, -0x20);
    EXPECT_EQ(exhaust->z, 0x0300);
    EXPECT_EQ(exhaust->vz, 0x0040);
    EXPECT_EQ(exhaust->damping, 0x0080);

    record = HandRecord(5);
    SVehicleValues w;
    w.driftRandomness = 0;
    w.depth = 0x0200;
    CGroundVehicle* wrecked = Make(w);
    Wake(wrecked);
    wrecked->TakeHit(5);
    ASSERT_TRUE(wrecked->TurretWrecked());
    ASSERT_FALSE(wrecked->Dead());
    const int before = world.app.explosionPool->LiveCount();
    for (int i = 0; i < 5; ++i)
        wrecked->Draw();
    EXPECT_EQ(world.app.explosionPool->LiveCount(), before);
    wrecked->Draw();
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
    EXPECT_EQ(smoke->vz, 0);
    EXPECT_EQ(smoke->damping, 256);
    EXPECT_EQ(smoke->z, 0x0200);
}

TEST_F(GroundVehicleFixture, LeavingAliveBreaksTheKillChain)
{
    for (const bool dead : {false, true})
    {
        SVehicleValues values;
        values.turret = 0;
        CGroundVehicle* v = Make(values);
        Wake(v);
        if (dead)
            v->TakeHit(100);
        world.ship->killChain = 4;
        // y = -50: it leaves once the view's top lies above -420.
        world.SetView(0, -421);
        v->Update();
        EXPECT_FALSE(world.List()->Contains(v)) << dead;
        EXPECT_EQ(world.ship->killChain, dead ? 4 : 0) << dead;
        world.SetView(0, -200);
    }
}

// A level record of type 27 makes a vehicle through the factory; a record
// shorter than its 12 bytes is refused by its minimum size.
TEST_F(GroundVehicleFixture, TheLevelFactoryMakesVehicles)
{
    EXPECT_EQ(LevelRecordMinSize(kObjectGroundVehicle), 12u);
    templ = HandTemplate(SVehicleValues(), 0);
    CGameObject* o =
        CreateLevelObject(kObjectGroundVehicle, &world.app, CByteCursor(record.data(), record.size()),
                          CByteCursor(templ.data(), templ.size()));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetType(), kObjectGroundVehicle);
    EXPECT_EQ(static_cast<CGroundVehicle*>(o)->KillWeight(), 15);
    EXPECT_TRUE(world.List()->Contains(o));
}
}  // namespace
