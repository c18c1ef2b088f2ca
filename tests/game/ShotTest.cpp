// Shots: the grace of enemy shots off view, the player's fired and lost
// counts, the pass through a blinking ship, the box line, the looped beam and
// wave sounds, the laser beam's climb, the wave's particles, the homing
// missile's steering, speed, targets and expiry, and the timed shot's burst
// (after its weapon is gone, and with a burst count of 0).
#include "tests/game/WeaponWorld.h"

#include "audio/CSoundManager.h"
#include "audio/GameSound.h"
#include "engine/FixedMath.h"
#include "game/Speeds.h"
#include "game/WeaponKinds.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "tests/support/CActorDouble.h"
#include "tools/writers/WeaponWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace
{
// Frame set `id` of the world's bank, no animation table.
CByteCursor SpriteOf(const Bytes& record)
{
    return CByteCursor(record.data(), record.size());
}

const Bytes kSet0 = PlainSprite(0);  // 8 x 8
const Bytes kSet2 = PlainSprite(2);  // 12 x 12

CShot* MakeShot(CWeaponWorld& world, u8 enemy, i32 x, i32 y, i32 vx = 0, i32 vy = 0)
{
    return new (&world) CShot(3, &world, enemy, x * 256, y * 256, vx, vy, SpriteOf(kSet0), 0);
}

bool Alive(CWeaponWorld& world, const CGameObject* obj)
{
    return world.List()->Contains(obj);
}

// A copy of the ship's box as the collision pass hands it to the shot.
CHitBox ShipBox(CPlayerShip* ship)
{
    CHitBox b;
    b.body = &ship->body;
    b.owner = ship;
    return b;
}
}  // namespace

TEST(Shot, EachDrawShowsTheFrameTheAnimationAnswers)
{
    // Frame f of the world's sets is filled with f + 1. A script of frame set
    // 2: one pass of frame 2 with no delay (0x01000202), then a stop whose low
    // byte is 3 (0x83000003). The first draw shows frame 2; the second meets
    // the stop, whose answer is negative: frame 3 is selected and then the
    // sequencer's own frame, 0.
    const Bytes scripted = {2, 0, 0x00, 0, 2, 0, 0, 0, 0x02, 0x02, 0x00, 0x01, 0x03, 0x00, 0x00, 0x83};
    CWeaponWorld world;
    auto* shot = new (&world) CShot(3, &world, 0, 100 * 256, 100 * 256, 0, 0, SpriteOf(scripted), 0);
    shot->Draw();
    EXPECT_EQ(shot->Sprite()->pixels[0], 3);
    shot->Draw();
    EXPECT_EQ(shot->Sprite()->pixels[0], 1);
    // Without a script every draw answers frame 0: a beam segment made on
    // frame 3 shows it until its first draw.
    u8 frame = 3;
    auto* beam =
        new (&world) CLaserBeamShot(3, 0, &world, 1, 100 * 256, 100 * 256, 0, 0, SpriteOf(kSet2), 0, &frame);
    EXPECT_EQ(beam->Sprite()->pixels[0], 4);
    beam->Draw();
    EXPECT_EQ(beam->Sprite()->pixels[0], 1);
}

TEST(Shot, EnemyShotOffViewLastsItsGrace)
{
    CWeaponWorld world;
    CShot* shot = MakeShot(world, 1, -100, -100);
    EXPECT_EQ(shot->Grace(), CShot::kEnemyGrace);
    EXPECT_EQ(world.List()->Tail(), shot);  // enemy shots go at the tail
    world.Frame(29);
    EXPECT_TRUE(Alive(world, shot));
    EXPECT_EQ(shot->Grace(), 1);
    world.Frame();  // the 30th draw takes the grace to 0 and finds it off view
    EXPECT_FALSE(Alive(world, shot));
}

// A layer that does not exist draws nothing: a shot there is never seen and
// leaves as one off view does (an enemy shot after its grace, a player shot
// at once), instead of living on until the level ends.
TEST(Shot, OnALayerThatDoesNotExistLeavesAsIfOffView)
{
    CWeaponWorld world;
    CPlayerShip* ship = world.Ship();
    auto* enemy = new (&world) CShot(9, &world, 1, 100 * 256, 100 * 256, 0, 0, SpriteOf(kSet0), 0);
    auto* player = new (&world) CShot(9, &world, 0, 100 * 256, 200 * 256, 0, 0, SpriteOf(kSet0), 0);
    world.Frame();
    EXPECT_FALSE(Alive(world, player));
    EXPECT_EQ(ship->shotsLost, 1);
    world.Frame(28);
    EXPECT_TRUE(Alive(world, enemy));
    world.Frame();
    EXPECT_FALSE(Alive(world, enemy));
}

TEST(Shot, PlayerShotLostCountsOnceAndAHitOnlyAsFired)
{
    CWeaponWorld world;
    CPlayerShip* ship = world.Ship();
    CShot* lost = MakeShot(world, 0, 100, -20, 0, -256);
    EXPECT_EQ(world.List()->Head(), lost);  // player shots go at the head
    EXPECT_EQ(lost->Grace(), 0);
    EXPECT_EQ(ship->shotsFired, 1);
    world.Frame();
    EXPECT_FALSE(Alive(world, lost));
    world.Frame(3);
    EXPECT_EQ(ship->shotsLost, 1);

    CShot* hit = MakeShot(world, 0, 100, 100);
    CHitBox target;
    hit->OnCollide(&target);
    world.Frame(3);
    EXPECT_FALSE(Alive(world, hit));
    EXPECT_EQ(ship->shotsFired, 2);
    EXPECT_EQ(ship->shotsLost, 1);
    // An enemy shot counts in neither.
    MakeShot(world, 1, 100, -20);
    EXPECT_EQ(ship->shotsFired, 2);
}

TEST(Shot, HitsOnABlinkingShipPassThrough)
{
    CWeaponWorld world;
    CPlayerShip* ship = world.Ship();
    const CHitBox shipBox = ShipBox(ship);
    ship->blinkCounter = 7;
    CShot* shot = MakeShot(world, 1, 100, 100);
    auto* wave = new (&world) CWaveShot(3, &world, 1, 100 * 256, 100 * 256, 0, 0, SpriteOf(kSet0), 0);
    shot->OnCollide(&shipBox);
    wave->OnCollide(&shipBox);
    EXPECT_TRUE(Alive(world, shot));
    EXPECT_TRUE(world.Objects(kObjectExplosionEmitter).empty());

    ship->blinkCounter = 0;
    shot->OnCollide(&shipBox);
    EXPECT_FALSE(Alive(world, shot));
    ASSERT_EQ(world.Objects(kObjectExplosionEmitter).size(), 1u);
    // A wave explodes on what it hits and goes on.
    wave->OnCollide(&shipBox);
    EXPECT_TRUE(Alive(world, wave));
    EXPECT_EQ(world.Objects(kObjectExplosionEmitter).size(), 2u);
}

TEST(Shot, RegistersItsBoxOnlyBelowTheViewTopLine)
{
    struct SCase
    {
        u8 enemy;
        i32 viewY, y;
        u32 enemyBoxes, playerBoxes;
    };
    const SCase cases[] = {
        {1, 0, 13, 0, 0}, {1, 0, 14, 1, 0},    {0, 0, 14, 0, 1},
        {0, 0, 13, 0, 0}, {1, 100, 113, 0, 0}, {1, 100, 114, 1, 0},
    };
    for (const SCase& c : cases)
    {
        CWeaponWorld world;
        world.Screen()->viewY = c.viewY;
        CShot* shot = MakeShot(world, c.enemy, 100, c.y, 3, 256);
        shot->Update();
        EXPECT_EQ(world.List()->BoxCount(CObjectList::kEnemyShotBoxes), c.enemyBoxes) << c.y;
        EXPECT_EQ(world.List()->BoxCount(CObjectList::kPlayerShotBoxes), c.playerBoxes) << c.y;
        EXPECT_EQ(shot->body.x, 100 * 256 + 3);  // moved after the box
        EXPECT_EQ(shot->body.y, (c.y + 1) * 256);
    }
}

namespace
{
// Makes a shot of the looped class (beam or wave).
CShot* LoopedShot(CWeaponWorld& world, bool beam)
{
    u8 frame = 0;
    if (beam)
        return new (&world) CLaserBeamShot(3, 0, &world, 1, 0, 0, 0, 0, SpriteOf(kSet0), 0, &frame);
    return new (&world) CWaveShot(3, &world, 1, 0, 0, 0, 0, SpriteOf(kSet0), 0);
}
}  // namespace

TEST(Shot, LoopedSoundsRunFromTheFirstShotToTheLast)
{
    struct SCase
    {
        bool beam;
        bool effectsAtStart;
        bool effectsAtEnd;
        bool voicesFree;
    };
    const SCase cases[] = {
        {true, true, true, true},   {false, true, true, true},  {true, true, false, true},
        {false, true, false, true}, {true, false, true, true},  {false, false, true, true},
        {true, true, true, false},  {false, true, true, false},
    };
    for (const SCase& c : cases)
    {
        CWeaponWorld world;
        SPlayState* play = world.Screen()->play;
        CMixer& mixer = world.sound->Mixer();
        const int effect = c.beam ? kSoundLaserBeam : kSoundWave;
        u8* voice = c.beam ? &play->shotVoiceA : &play->shotVoiceB;
        i32* count = c.beam ? &world.Screen()->laserBeams : &world.Screen()->waveShots;
        if (!c.voicesFree)
            for (int v = 2; v < CMixer::kVoices; ++v)
                mixer.ReserveVoice(v, true);
        world.sound->EnableEffects(c.effectsAtStart);
        CShot* first = LoopedShot(world, c.beam);
        CShot* second = LoopedShot(world, c.beam);
        EXPECT_EQ(*count, 2);
        const bool plays = c.effectsAtStart && c.voicesFree;
        // The first free voice above the music's and the gun's is 2.
        EXPECT_EQ(*voice, plays ? 2 : SPlayState::kNoVoice);
        if (plays)
        {
            EXPECT_TRUE(mixer.GetVoice(2)->reserved);
            EXPECT_EQ(world.Voices()[2], effect);
        }
        world.sound->EnableEffects(c.effectsAtEnd);
        delete first;
        EXPECT_EQ(*count, 1);
        EXPECT_EQ(*voice, plays ? 2 : SPlayState::kNoVoice);
        delete second;
        EXPECT_EQ(*count, 0);
        EXPECT_EQ(*voice, SPlayState::kNoVoice);
        // The held voice is released whatever the effects setting; the
        // reserved ones of others are left alone.
        EXPECT_EQ(mixer.GetVoice(2)->reserved != 0, !c.voicesFree);
        EXPECT_EQ(world.Voices()[2], -1);
        EXPECT_TRUE(mixer.GetVoice(0)->reserved);
        EXPECT_TRUE(mixer.GetVoice(CWeaponWorld::kGunVoice)->reserved);
    }
}

TEST(Shot, PlayerBeamFollowsTheShipAndClimbs)
{
    CWeaponWorld world;
    CPlayerShip* ship = world.Ship(100, 300);
    u8 frame = 3;
    // Frame set 2 is 12 x 12, in four frames: the counter shows 3, then wraps.
    auto* beam =
        new (&world) CLaserBeamShot(3, 0, &world, 0, 90 * 256, 250 * 256, 0, 0, SpriteOf(kSet2), 0, &frame);
    EXPECT_EQ(frame, 0);
    EXPECT_TRUE(beam->LeftStart());  // made left of x = 152
    ship->body.x = 120 * 256;
    beam->Update();
    EXPECT_EQ(beam->body.x, 120 * 256);
    EXPECT_EQ(beam->body.y, (250 + 3 - 12) * 256);
    // Enemy beams run sideways by their width: right when made left of the centre.
    auto* right =
        new (&world) CLaserBeamShot(3, 0, &world, 1, 151 * 256, 100 * 256, 0, 0, SpriteOf(kSet2), 0, &frame);
    auto* left =
        new (&world) CLaserBeamShot(3, 0, &world, 1, 152 * 256, 100 * 256, 0, 0, SpriteOf(kSet2), 0, &frame);
    EXPECT_EQ(frame, 2);
    right->Update();
    left->Update();
    EXPECT_EQ(right->body.x, (151 + 12) * 256);
    EXPECT_EQ(left->body.x, (152 - 12) * 256);
    EXPECT_EQ(right->body.y, 100 * 256);
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kEnemyShotBoxes), 2u);
    // A beam outside 0..303 registers no box.
    auto* outside =
        new (&world) CLaserBeamShot(3, 0, &world, 1, 304 * 256, 100 * 256, 0, 0, SpriteOf(kSet2), 0, &frame);
    outside->Update();
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kEnemyShotBoxes), 2u);
}

TEST(Shot, WaveTrailsParticlesAtItsInterval)
{
    CWeaponWorld world;
    auto* wave =
        new (&world) CWaveShot(3, &world, 1, 100 * 256, 200 * 256, 0x12345, -300, SpriteOf(kSet0), 0);
    wave->SetParticles(SpriteOf(kSet2), 3, 77);
    std::vector<int> spawned;
    for (int f = 1; f <= 7; ++f)
    {
        wave->body.x = 100 * 256;  // keep it in view
        const u16 before = world.explosionPool->LiveCount();
        wave->Draw();
        if (world.explosionPool->LiveCount() > before)
            spawned.push_back(f);
    }
    // The countdown starts at 1: the first draw spawns, then every third.
    EXPECT_EQ(spawned, (std::vector<int>{1, 4, 7}));
    const CExplosion* p = world.explosionPool->Particle(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vx, 0x2345);  // low 16 bits
    EXPECT_EQ(p->vy, -300);
    EXPECT_EQ(p->vz, 0);
    EXPECT_EQ(p->z, 0);
    EXPECT_EQ(p->damping, 77);
    EXPECT_EQ(p->flags, 4);
    EXPECT_EQ(p->sprite->frameSetId, 2);
}

namespace
{
SMissileParams Still(i32 tracking)
{
    SMissileParams p;
    p.sprite = SpriteOf(kSet0);
    p.tracking = tracking;
    p.speed = 0;
    p.speedFactor = 256;
    p.speedLimit = 0;
    p.particleInterval = 1000;
    return p;
}

// A target double with a box in the target array and a priority.
CActorDouble* Target(CWeaponWorld& world, i32 type, i32 priority, i32 x = 152, i32 y = 50)
{
    CActorDouble* d = CActorDouble::Spawn(world.List(), "t", nullptr, type);
    d->Place(x, y, 4, 4);
    d->RegisterIn(CObjectList::kTargetBoxes);
    d->targetPriority = priority;
    return d;
}
}  // namespace

TEST(HomingMissile, TurnRateGrowsBy17UpTo1037)
{
    CWeaponWorld world;
    Target(world, kObjectEnemyShip, 5);
    auto* missile = new (&world) CHomingMissile(3, &world, 0, 152 * 256, 300 * 256, Still(100));
    std::vector<i32> rates;
    for (int f = 0; f < 64; ++f)
    {
        world.Frame();
        rates.push_back(missile->TurnRate());
    }
    // The target's box is first seen in the frame after it registered.
    std::vector<i32> expected = {0};
    for (i32 r = 17; r < 1024 + 17; r += 17)
        expected.push_back(r);
    while (expected.size() < rates.size())
        expected.push_back(1037);
    EXPECT_EQ(rates, expected);
    EXPECT_EQ(expected[61], 1037);
}

TEST(HomingMissile, ChoosesTheStrongestLivingTargetOfTheKnownKinds)
{
    CWeaponWorld world;
    Target(world, kObjectEnemyShip, 5);
    CActorDouble* vehicle = Target(world, kObjectGroundVehicle, 9);
    Target(world, kObjectBossPart, 9);  // a tie keeps the first found
    Target(world, kObjectHuman, 100);   // not a target kind
    Target(world, kObjectBoss, 0);      // 0 is never chosen
    CActorDouble* gone = Target(world, kObjectBoss, 50);
    world.Frame();  // every box registered
    delete gone;    // freed after registering: its box must not be read
    auto* missile = new (&world) CHomingMissile(3, &world, 0, 152 * 256, 300 * 256, Still(100));
    world.Frame();
    EXPECT_EQ(missile->Target(), vehicle);
    // The target is kept only while it lives.
    vehicle->End();
    world.Frame();
    EXPECT_EQ(missile->Target(), nullptr);
    world.Frame();
    EXPECT_NE(missile->Target(), nullptr);  // chosen anew: the boss part
    EXPECT_EQ(missile->Target()->GetType(), kObjectBossPart);
}

// The arena gives an ended target's block to the next actor of its size:
// the missile must not take that actor for its target.
TEST(HomingMissile, AnActorMadeWhereTheEndedTargetWasIsNotFollowed)
{
    CWeaponWorld world;
    CActorDouble* target = Target(world, kObjectEnemyShip, 5);
    world.Frame();  // the box registered
    auto* missile = new (&world) CHomingMissile(3, &world, 0, 152 * 256, 300 * 256, Still(100));
    world.Frame();
    ASSERT_EQ(missile->Target(), target);
    void* const targetBlock = target;
    delete target;
    CActorDouble* stranger = CActorDouble::Spawn(world.List(), "s", nullptr, kObjectEnemyShip);
    ASSERT_EQ(static_cast<void*>(stranger), targetBlock) << "the arena did not give the block again";
    world.Frame();
    EXPECT_EQ(missile->Target(), nullptr);
}

TEST(HomingMissile, KindsNotBuiltAnswerNoPriority)
{
    CWeaponWorld world;
    CActorDouble* plain = CActorDouble::Spawn(world.List(), "p", nullptr, kObjectEnemyShip);
    EXPECT_EQ(TargetPriority(plain), 0);  // the actor default
    plain->targetPriority = 12;
    EXPECT_EQ(TargetPriority(plain), 12);
    CActorDouble* other = CActorDouble::Spawn(world.List(), "o", nullptr, kObjectBonus);
    other->targetPriority = 12;
    EXPECT_EQ(TargetPriority(other), 0);
}

TEST(HomingMissile, TrackingTimeEndsTheSteering)
{
    CWeaponWorld world;
    Target(world, kObjectEnemyShip, 5);
    auto* missile = new (&world) CHomingMissile(3, &world, 0, 152 * 256, 300 * 256, Still(3));
    world.Frame(3);
    EXPECT_NE(missile->Target(), nullptr);
    EXPECT_EQ(missile->TurnRate(), 34);
    world.Frame(5);
    EXPECT_EQ(missile->Target(), nullptr);
    EXPECT_EQ(missile->TurnRate(), 34);
}

TEST(HomingMissile, EnemyMissileHomesOnTheShip)
{
    CWeaponWorld world;
    CPlayerShip* ship = world.Ship(100, 300);
    auto* missile = new (&world) CHomingMissile(3, &world, 1, 100 * 256, 100 * 256, Still(10));
    world.Frame();
    EXPECT_EQ(missile->Target(), ship);
    EXPECT_EQ(missile->TurnRate(), 17);
    // Heading 0 points up; the ship is straight below: d = 192, cross =
    // 0 x sine - 200 x cosine[192] (0) = 0: no turn yet.
    EXPECT_EQ(missile->body.auxC, 0);
}

TEST(HomingMissile, TurnsTowardItsTargetBy17MoreEachFrame)
{
    // Heading 0 points up: d = 192, sine -256, cosine 0. A ship 100 pixels
    // to the right: cross = 100 x -256 - 0 x 0 = -25600 < 0, the heading
    // grows by the rate (0, 17, 34): 0, 17, 51. To the left the cross is
    // positive and the heading falls: 0, -17, -51. (17 and 51 leave the
    // angle byte, and so d, unchanged.)
    const struct
    {
        i32 shipX;
        std::vector<i32> headings;
    } cases[] = {{200, {0, 17, 51}}, {0, {0, -17, -51}}};
    for (const auto& c : cases)
    {
        CWeaponWorld world;
        world.Ship(c.shipX, 100);
        auto* missile = new (&world) CHomingMissile(3, &world, 1, 100 * 256, 100 * 256, Still(10));
        std::vector<i32> headings;
        for (int f = 0; f < 3; ++f)
        {
            missile->Update();
            headings.push_back(missile->body.auxC);
        }
        EXPECT_EQ(headings, c.headings) << "ship at " << c.shipX;
    }
}

TEST(HomingMissile, SpeedFollowsItsFactorUpToTheLimit)
{
    struct SCase
    {
        i32 speed, factor, limit;
        std::vector<i32> speeds;
    };
    const SCase cases[] = {
        // 512 x 300 >> 8 = 600, 703, 823, 964, then 1129 held at 1000.
        {512, 300, 1000, {600, 703, 823, 964, 1000, 1000}},
        // 1000 x 128 >> 8 = 500, then 250 held at 300.
        {1000, 128, 300, {500, 300, 300}},
        {400, 256, 0, {400, 400}},
        // Products past 32 bits are held by the limit, then within
        // +-kMaxSpeed: 2^24 x 2^16 >> 8 = 2^32 was taken as 0 (the missile
        // stopped); 2^24 with no change passes kMaxSpeed; a negative speed
        // sped up passes -kMaxSpeed.
        {0x1000000, 0x10000, 0x7FFFFFFF, {kMaxSpeed, kMaxSpeed}},
        {0x1000000, 256, 0, {kMaxSpeed, kMaxSpeed}},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, {kMaxSpeed}},
        {-0x400000, 512, 0, {-kMaxSpeed, -kMaxSpeed}},
    };
    for (const SCase& c : cases)
    {
        CWeaponWorld world;
        SMissileParams p = Still(0);
        p.speed = c.speed;
        p.speedFactor = c.factor;
        p.speedLimit = c.limit;
        p.angle = -8192;
        auto* missile = new (&world) CHomingMissile(3, &world, 1, 152 * 256, 200 * 256, p);
        std::vector<i32> speeds;
        for (size_t i = 0; i < c.speeds.size(); ++i)
        {
            missile->Update();
            speeds.push_back(missile->Speed());
        }
        EXPECT_EQ(speeds, c.speeds);
    }
    // Heading -8192 (45 degrees left of up): d = 160, cosine and sine -181;
    // at speed 600 each step is (-181 x 600) >> 8 = -425.
    CWeaponWorld world;
    SMissileParams p = Still(0);
    p.speed = 600;
    p.angle = -8192;
    auto* missile = new (&world) CHomingMissile(3, &world, 1, 152 * 256, 200 * 256, p);
    missile->Update();
    EXPECT_EQ(missile->body.vx, -425);
    EXPECT_EQ(missile->body.vy, -425);
    EXPECT_EQ(missile->body.x, 152 * 256 - 425);
    EXPECT_EQ(missile->body.y, 200 * 256 - 425);
    // At speeds past 2^23 it keeps its heading: straight up (d = 192, sine
    // -256) at 2^24 it stood still (-256 x 2^24 wrapped to 0), at 45 degrees
    // left it flew backwards; held at kMaxSpeed it flies on.
    const struct
    {
        i32 angle, vx, vy;
    } headings[] = {{0, 0, -kMaxSpeed}, {-8192, (-181 * kMaxSpeed) >> 8, (-181 * kMaxSpeed) >> 8}};
    for (const auto& h : headings)
    {
        CWeaponWorld fast;
        SMissileParams q = Still(0);
        q.speed = 0x1000000;
        q.angle = h.angle;
        auto* far = new (&fast) CHomingMissile(3, &fast, 1, 152 * 256, 200 * 256, q);
        far->Update();
        EXPECT_EQ(far->body.vx, h.vx) << h.angle;
        EXPECT_EQ(far->body.vy, h.vy) << h.angle;
    }
}

TEST(HomingMissile, ExpiresAfter120FramesWithABang)
{
    CWeaponWorld world;
    auto* missile = new (&world) CHomingMissile(3, &world, 1, 152 * 256, 200 * 256, Still(0));
    world.Frame(119);
    EXPECT_TRUE(world.List()->Contains(missile));
    EXPECT_EQ(missile->Life(), 1);
    world.Silence();
    world.Frame();
    EXPECT_FALSE(world.List()->Contains(missile));
    EXPECT_EQ(world.Effects(), (std::vector<int>{kSoundExpBig}));
    EXPECT_EQ(world.Objects(kObjectExplosionEmitter).size(), 1u);
}

TEST(HomingMissile, SmokesAtItsIntervalAlongItsHeading)
{
    CWeaponWorld world;
    SMissileParams p = Still(0);
    p.particleInterval = 2;
    p.particleKind = 9;
    p.particleSprite = SpriteOf(kSet2);
    p.angle = 0x1280;
    auto* missile = new (&world) CHomingMissile(3, &world, 1, 152 * 256, 200 * 256, p);
    std::vector<u16> live;
    for (int f = 0; f < 5; ++f)
    {
        missile->Draw();
        live.push_back(world.explosionPool->LiveCount());
    }
    EXPECT_EQ(live, (std::vector<u16>{1, 1, 2, 2, 3}));
    const CExplosion* smoke = world.explosionPool->Particle(0);
    EXPECT_EQ(smoke->flags, 0x40);
    EXPECT_EQ(smoke->damping, 9);
}

// The particle interval is a 32-bit value of the weapon record: the lowest
// one reloads the countdown with -2^31, and the next draw wraps it round to
// 2^31 - 1 (no particle for the rest of the shot's life) instead of
// overflowing.
TEST(Shot, ParticleCountdownsWrapFromTheLowestInterval)
{
    constexpr i32 kLowest = std::numeric_limits<i32>::min();
    CWeaponWorld world;
    SMissileParams p = Still(0);
    p.particleInterval = kLowest;
    p.particleSprite = SpriteOf(kSet2);
    auto* missile = new (&world) CHomingMissile(3, &world, 1, 152 * 256, 200 * 256, p);
    auto* wave = new (&world) CWaveShot(3, &world, 1, 100 * 256, 200 * 256, 0, 0, SpriteOf(kSet0), 0);
    wave->SetParticles(SpriteOf(kSet2), kLowest, 7);
    std::vector<u16> live;
    for (int f = 0; f < 3; ++f)
    {
        missile->Draw();
        wave->Draw();
        live.push_back(world.explosionPool->LiveCount());
    }
    // One particle each on the first draw (the countdowns start at 1), then none.
    EXPECT_EQ(live, (std::vector<u16>{2, 2, 2}));
}

namespace
{
// Kind 14 (timed shots: factor 128, burst kind 4, life 3 unless given,
// burst level 2, burst count 3 at every level) and kind 4 (speed 0x100 x
// (level + 1)).
Bytes TimedFile(u32 burstCount, u32 life = 3, u32 factor = 128)
{
    std::vector<SWeaponDesc> kinds(15);
    kinds[4].speed = {0x100, 0x200, 0x300, 0x400, 0x500};
    kinds[4].sprites = LevelSprites();
    kinds[4].damage = {1, 2, 3, 4, 5};
    SWeaponDesc& t = kinds[14];
    t.speed = {0x200, 0x200, 0x200, 0x200, 0x200};
    t.rows = {{factor, factor, factor, factor, factor},
              {4, 4, 4, 4, 4},
              {life, life, life, life, life},
              {2, 2, 2, 2, 2},
              {burstCount, burstCount, burstCount, burstCount, burstCount}};
    t.sprites = LevelSprites();
    return WeaponFile(kinds);
}
}  // namespace

TEST(TimedShot, BurstsAfterItsWeaponIsGone)
{
    CWeaponWorld world;
    ASSERT_TRUE(world.Load(TimedFile(3)));
    WeaponPtr w = world.Make(14, 0, 1);
    w->FireAt(100 * 256, 100 * 256, 1000, -2001, nullptr);
    w.reset();  // the firing weapon is deleted before the burst
    ASSERT_EQ(world.Shots().size(), 1u);
    CShot* timed = world.Shots()[0];
    world.Frame();
    // Moved, then scaled by 128 / 256 toward zero: 1000 -> 500, -2001 -> -1000.
    EXPECT_EQ(timed->body.x, 100 * 256 + 1000);
    EXPECT_EQ(timed->body.vx, 500);
    EXPECT_EQ(timed->body.vy, -1000);
    world.Frame();
    const i32 x = timed->body.x, y = timed->body.y;
    RandomStream random = world.randomA;
    const i32 start = static_cast<i32>(random.Next() & 255);
    world.Silence();
    world.Frame();  // life 3 runs out
    EXPECT_FALSE(world.List()->Contains(timed));
    // Three kind-4 shots at level 2 (speed 0x300, damage 3) over a full turn
    // from the random start: steps of 85.33 angle bytes.
    std::vector<std::pair<i32, i32>> expected, made;
    for (i32 a : {start, (start + 85) & 255, (start + 170) & 255})
        expected.push_back({(0x300 * FixCos(a)) >> 8, (0x300 * FixSin(a)) >> 8});
    for (CShot* s : world.Shots())
    {
        EXPECT_EQ(s->body.x, x);
        EXPECT_EQ(s->body.y, y);
        EXPECT_EQ(s->damage, 3);
        EXPECT_TRUE(s->IsEnemy());
        made.push_back({s->body.vx, s->body.vy});
    }
    std::sort(expected.begin(), expected.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, expected);
    EXPECT_EQ(world.Effects(), (std::vector<int>{kSoundExpBig}));
    EXPECT_EQ(world.Objects(kObjectExplosionEmitter).size(), 1u);
}

// A factor above 256 grows the velocity every frame; past +-kMaxSpeed it is
// held there. Doubled in 32 bits it reached 2^31 on the ninth frame and
// wrapped round: the shot turned back (or stopped).
TEST(TimedShot, AGrowingVelocityIsHeldAndKeepsItsWay)
{
    CWeaponWorld world;
    ASSERT_TRUE(world.Load(TimedFile(0, 100, 512)));
    WeaponPtr w = world.Make(14, 0, 1);
    w->FireAt(100 * 256, 100 * 256, 0x4000, -0x4000, nullptr);
    ASSERT_EQ(world.Shots().size(), 1u);
    CShot* timed = world.Shots()[0];
    i32 v = 0x4000;
    for (int frame = 0; frame < 20; ++frame)
    {
        const i32 x = timed->body.x, y = timed->body.y;
        world.Frame();
        ASSERT_TRUE(world.List()->Contains(timed)) << frame;
        v = v * 2 > kMaxSpeed ? kMaxSpeed : v * 2;
        EXPECT_EQ(timed->body.vx, v) << frame;
        EXPECT_EQ(timed->body.vy, -v) << frame;
        EXPECT_GT(timed->body.x, x) << frame;
        EXPECT_LT(timed->body.y, y) << frame;
    }
}

TEST(TimedShot, BurstCountZeroBurstsWithoutShots)
{
    CWeaponWorld world;
    ASSERT_TRUE(world.Load(TimedFile(0)));
    WeaponPtr w = world.Make(14, 0, 1);
    w->FireFrom(world.Ship());
    world.Frame(2);
    EXPECT_EQ(world.Shots().size(), 1u);
    world.Frame();
    EXPECT_TRUE(world.Shots().empty());
    EXPECT_EQ(world.Objects(kObjectExplosionEmitter).size(), 1u);
}

TEST(TimedShot, BurstWeaponMissingBurstsWithoutShots)
{
    CWeaponWorld world;
    Bytes file = TimedFile(3);
    ASSERT_TRUE(world.Load(file));
    WeaponPtr w = world.Make(14, 0, 1);
    const STimedBurst b = static_cast<CWeaponType14*>(w.get())->Burst();
    STimedBurst none = b;
    none.records = CWeaponRecords();  // no record of the burst kind
    new (&world) CTimedShot(3, &world, 1, 100 * 256, 100 * 256, 0, 0, SpriteOf(kSet0), 0, none);
    world.Frame(3);
    EXPECT_TRUE(world.Shots().empty());
}

// A life of 0 in the data bursts on the first frame instead of wrapping
// round to 32767 frames.
TEST(TimedShot, NoLifeBurstsAtOnce)
{
    CWeaponWorld world;
    Bytes file = TimedFile(3);
    ASSERT_TRUE(world.Load(file));
    WeaponPtr w = world.Make(14, 0, 1);
    STimedBurst b = static_cast<CWeaponType14*>(w.get())->Burst();
    b.life = 0;
    auto* shot = new (&world) CTimedShot(3, &world, 1, 100 * 256, 100 * 256, 0, 0, SpriteOf(kSet0), 0, b);
    world.Frame();
    EXPECT_FALSE(world.List()->Contains(shot));
    EXPECT_EQ(world.Objects(kObjectExplosionEmitter).size(), 1u);
}

// The life row is u16: lives of 32768 and more run their full count too.
TEST(TimedShot, LivesPastTheSignedHalfRunTheirFullCount)
{
    for (u32 life : {32768u, 40000u})
    {
        CWeaponWorld world;
        ASSERT_TRUE(world.Load(TimedFile(3, life)));
        WeaponPtr w = world.Make(14, 0, 1);
        w->FireAt(100 * 256, 100 * 256, 0, 0, nullptr);
        ASSERT_EQ(world.Shots().size(), 1u);
        const auto* shot = static_cast<const CTimedShot*>(world.Shots()[0]);
        EXPECT_EQ(shot->Life(), life);
        world.Frame(static_cast<int>(life) - 1);
        ASSERT_TRUE(world.List()->Contains(shot)) << life;
        EXPECT_EQ(shot->Life(), 1) << life;
        world.Frame();  // the last frame of its life: the burst
        EXPECT_FALSE(world.List()->Contains(shot)) << life;
        EXPECT_EQ(world.Shots().size(), 3u) << life;
    }
}

TEST(Shot, APlayerShotHittingATargetInTheListsPassExplodesOnce)
{
    CWeaponWorld world;
    CPlayerShip* ship = world.Ship();
    CActorDouble* target = CActorDouble::Spawn(world.List(), "target", nullptr, kObjectEnemyShip);
    target->Place(100, 100, 8, 8);
    target->RegisterIn(CObjectList::kTargetBoxes);
    u16 damageSeen = 0;
    target->onCollide = [&](CActorDouble&, const CHitBox& other)
    {
        if (other.owner && other.owner->GetType() == kObjectShot)
            damageSeen = static_cast<const CShot*>(other.owner)->damage;
    };
    CShot* shot = MakeShot(world, 0, 100, 100);
    shot->damage = 6;
    world.Frame();
    EXPECT_FALSE(world.List()->Contains(shot));
    EXPECT_EQ(damageSeen, 6);  // the hit object reads the shot's damage
    EXPECT_EQ(world.Objects(kObjectExplosionEmitter).size(), 1u);
    world.Frame(3);
    EXPECT_EQ(ship->shotsFired, 1);
    EXPECT_EQ(ship->shotsLost, 0);
}

// However a player shot ends, it counts as fired once and as lost once
// unless it hit something; until it hits or ends it counts as in flight,
// which the results leave out. A wave goes on through what it hits, a missile and a timed shot end
// at the end of their lives, a timed shot's burst fires shots of its own.
TEST(Shot, AShotIsLostOnceWhenItNeverHitAnything)
{
    constexpr int kStillFlying = 5;  // frames
    // Two 8 x 8 targets on the way of a shot climbing 4 pixels a frame.
    const auto targets = [](CWeaponWorld& world)
    {
        for (i32 y : {120, 60})
        {
            CActorDouble* t = CActorDouble::Spawn(world.List(), "t", nullptr, kObjectEnemyShip);
            t->Place(100, y, 4, 4);
            t->RegisterIn(CObjectList::kTargetBoxes);
        }
    };
    const struct
    {
        const char* name;
        std::function<void(CWeaponWorld&)> fire;
        int frames;
        i32 fired, lost, flying = 0;
    } cases[] = {
        {"plain shot off the top", [](CWeaponWorld& w) { MakeShot(w, 0, 100, 150, 0, -4 * 256); }, 60, 1, 1},
        {"plain shot into a target",
         [&](CWeaponWorld& w)
         {
             targets(w);
             MakeShot(w, 0, 100, 150, 0, -4 * 256);
         },
         60, 1, 0},
        {"wave through two targets and off the top",
         [&](CWeaponWorld& w)
         {
             targets(w);
             new (&w) CWaveShot(3, &w, 0, 100 * 256, 150 * 256, 0, -4 * 256, SpriteOf(kSet0), 0);
         },
         60, 1, 0},
        {"wave off the top unhit",
         [](CWeaponWorld& w)
         { new (&w) CWaveShot(3, &w, 0, 100 * 256, 150 * 256, 0, -4 * 256, SpriteOf(kSet0), 0); },
         60, 1, 1},
        {"missile expiring unhit",
         [](CWeaponWorld& w) { new (&w) CHomingMissile(3, &w, 0, 100 * 256, 150 * 256, Still(0)); },
         CHomingMissile::kLife, 1, 1},
        {"missile into a target",
         [&](CWeaponWorld& w)
         {
             targets(w);
             new (&w) CHomingMissile(3, &w, 0, 100 * 256, 120 * 256, Still(0));
         },
         CHomingMissile::kLife, 1, 0},
        // The timed shot bursts unhit after 3 frames; its three shots leave.
        {"timed shot, its burst off view",
         [](CWeaponWorld& w)
         {
             ASSERT_TRUE(w.Load(TimedFile(3)));
             w.Make(14, 0, 0)->FireAt(100 * 256, 150 * 256, 0, 0, nullptr);
         },
         150, 4, 4},
        {"timed shot into a target, its burst off view",
         [&](CWeaponWorld& w)
         {
             targets(w);
             ASSERT_TRUE(w.Load(TimedFile(3)));
             w.Make(14, 0, 0)->FireAt(100 * 256, 120 * 256, 0, 0, nullptr);
         },
         150, 1, 0},
        // The results are drawn up while shots fly: one that has neither
        // hit nor ended by then is neither a hit nor a miss.
        {"still flying", [](CWeaponWorld& w) { MakeShot(w, 0, 100, 150); }, kStillFlying, 1, 0, 1},
    };
    for (const auto& c : cases)
    {
        CWeaponWorld world;
        CPlayerShip* ship = world.Ship();
        c.fire(world);
        ASSERT_FALSE(world.Shots().empty()) << c.name;
        world.Frame(c.frames);
        // Only the last case's shot is still flying.
        EXPECT_EQ(world.Shots().empty(), c.frames != kStillFlying) << c.name;
        EXPECT_EQ(ship->shotsFired, c.fired) << c.name;
        EXPECT_EQ(ship->shotsLost, c.lost) << c.name;
        EXPECT_EQ(ship->shotsFlying, c.flying) << c.name;
    }
}
