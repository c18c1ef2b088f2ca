// Bonuses and score stars: the bonus record laid out by hand (at an odd
// address) and the writer's round trip, when a bonus is made or refused, how
// it keeps inside the play area, leaves and is collected; the stars' burst,
// their two pictures and collecting; the score's floor.
#include "game/CBonus.h"

#include "audio/CSoundManager.h"
#include "game/CStar.h"
#include "game/Speeds.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"
#include "tests/game/GroundTestWorld.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

// Flags 0x05 (weapon, always created), speed 0x180, the main sprite (frame
// set 0 of bank 0, no table), the second sprite (frame set 0 with a table of
// one command), second-sprite flag 1, 3 bytes not read, trajectory 0xFFFF,
// kind 15, shield 0x1234, lives 2.
const Bytes kHandBonus = {
    0x05, 0x00, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00,                          // flags, speed
    0x00, 0x00, 0x40, 0x00,                                                  // main sprite
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // second sprite
    0x01, 0xEE, 0xEE, 0xEE,                                                  // flag, 3 bytes
    0xFF, 0xFF, 0x0F, 0x00, 0x34, 0x12, 0x02, 0x00,                          // path, kind, shield, lives
};

// A record file by hand: record 0 is one byte (too short for a bonus),
// record 1 the bonus at offset 17, an odd offset.
Bytes HandBonusFile(const Bytes& bonus)
{
    Bytes f = {0, 0, 0, 0, 2, 0, 0, 0, 16, 0, 0, 0, 17, 0, 0, 0, 0x42};
    for (const u8 b : bonus)
        f.push_back(b);
    f[0] = static_cast<u8>(f.size());
    return f;
}

SBonusDesc HandDesc()
{
    SBonusDesc d;
    d.flags = 0x05;
    d.speed = 0x180;
    d.sprite = {0x00, 0x00, 0x40, 0x00};
    d.second = {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    d.secondFlag = 1;
    d.trajectoryId = 0xFFFF;
    d.kind = 15;
    d.shieldAmount = 0x1234;
    d.lives = 2;
    return d;
}

struct BonusFixture : ::testing::Test
{
    CGroundWorld world;
    Bytes file;
    Bytes paths;

    void Give(const Bytes& bonus)
    {
        file = HandBonusFile(bonus);
        world.screen->SetBonusFile(file);
    }
    CBonus* Make(i32 x = 100 << 8, i32 y = 50 << 8, u32 id = 1)
    {
        return CBonus::Create(&world.app, 9, x, y, id);
    }
};

TEST_F(BonusFixture, ReadsTheHandRecordAndTheWriterGivesItsBytes)
{
    Bytes written = BonusRecordBytes(HandDesc());
    Bytes hand = kHandBonus;
    hand[25] = hand[26] = hand[27] = 0;  // the writer's bytes not read are 0
    EXPECT_EQ(written, hand);
    Give(kHandBonus);
    const CBonus* b = Make();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->flags, 0x05u);
    EXPECT_EQ(b->Speed(), 0x180);
    EXPECT_EQ(b->kind, 15);
    EXPECT_EQ(b->shieldAmount, 0x1234);
    EXPECT_EQ(b->lives, 2);
    EXPECT_EQ(b->recordId, 1);
    EXPECT_TRUE(b->HasSecondSprite());
    ASSERT_NE(b->Sprite(1), nullptr);
    EXPECT_EQ(b->Sprite(1)->animTableSize, 8);
    EXPECT_EQ(b->body.x, 100 << 8);
    EXPECT_EQ(b->body.y, 50 << 8);
    EXPECT_EQ(b->GetType(), 30);
    EXPECT_EQ(b->burstCountdown, 0);
}

// Kind 15 is no weapon the ship can raise: it refuses the bonus, unless the
// record says always (bit 2); a bonus made counts as a pickup alive.
TEST_F(BonusFixture, AlwaysCreatedEvenWhenTheShipRefuses)
{
    Bytes refused = kHandBonus;
    refused[0] = 0x01;
    Give(refused);
    EXPECT_EQ(Make(), nullptr);
    EXPECT_EQ(world.ship->pickupsAlive, 0);
    EXPECT_EQ(world.OfType(kObjectBonus).size(), 0u);
    file = HandBonusFile(kHandBonus);
    world.screen->SetBonusFile(file);
    CBonus* b = Make();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(world.ship->pickupsAlive, 1);
    EXPECT_TRUE(world.List()->Contains(b));
}

TEST_F(BonusFixture, AnIdWithoutAWholeRecordMakesNoBonus)
{
    EXPECT_EQ(Make(), nullptr);  // no file yet
    Give(kHandBonus);
    EXPECT_EQ(Make(0, 0, 0), nullptr);       // one byte
    EXPECT_EQ(Make(0, 0, 2), nullptr);       // past the count
    EXPECT_EQ(Make(0, 0, 0xFFFF), nullptr);  // none
    EXPECT_EQ(world.ship->pickupsAlive, 0);
    EXPECT_EQ(world.OfType(kObjectBonus).size(), 0u);
}

// x stays 16 pixels inside the play area (304 wide): within [16, 288].
TEST_F(BonusFixture, KeptSixteenPixelsInsideThePlayArea)
{
    Give(kHandBonus);
    const struct
    {
        i32 x, heading;
        i32 after;
    } cases[] = {
        {280 << 8, 0x4000, 288 << 8},
        {24 << 8, -0x4000, 16 << 8},
        {200 << 8, 0x4000, (200 << 8) + 0x1000},
    };
    for (const auto& c : cases)
    {
        CBonus* b = Make(c.x, 50 << 8);
        ASSERT_NE(b, nullptr);
        b->burstCountdown = 20;
        b->burstSpeed = 0x1000;
        b->body.auxC = c.heading;
        b->Update();
        EXPECT_EQ(b->body.x, c.after) << c.x;
    }
}

// The record's speed is an i32 and a burst's speed whatever its thrower
// gives: each is held within +-kMaxSpeed, and the bonus flies the way its
// heading and the speed's sign say. Up its path (heading 0: speed x (sin 0,
// -cos 0)) the first step is (0, -speed). In 32 bits speed x -256 wrapped:
// INT32_MAX crept down, INT32_MIN stood still.
TEST_F(BonusFixture, TheLargestSpeedsFlyTheirWay)
{
    STrajDesc up;
    up.relative = true;
    up.curves.push_back(TrajCurve({0, 0}, {0, -10}, {0, -20}, {0, -30000}, 4));
    paths = TrajectoryFile({up});
    world.screen->SetTrajectoryFile(paths);
    const struct
    {
        i32 speed;
        bool burst;
        i32 vy;
    } cases[] = {{INT32_MAX, false, -kMaxSpeed}, {INT32_MIN, false, kMaxSpeed}, {0x800000, false, -kMaxSpeed},
                 {-0x7FFFFF, false, kMaxSpeed},  {INT32_MAX, true, -kMaxSpeed}, {INT32_MIN, true, kMaxSpeed}};
    for (const auto& c : cases)
    {
        SBonusDesc d = HandDesc();
        d.trajectoryId = 0;
        d.speed = c.burst ? 0x180 : static_cast<u32>(c.speed);
        Give(BonusRecordBytes(d));
        CBonus* b = Make();
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->body.auxC, 0);
        if (c.burst)
        {
            b->burstCountdown = 20;
            b->burstSpeed = c.speed;
        }
        b->Update();
        EXPECT_EQ(b->body.vx, 0) << c.speed << " " << c.burst;
        EXPECT_EQ(b->body.vy, c.vy) << c.speed << " " << c.burst;
        EXPECT_EQ(b->body.y, (50 << 8) + c.vy) << c.speed << " " << c.burst;
        EndActor(b);
        world.List()->DeleteDeferred();
    }
}

// Without a path a bonus stands still once its burst is over.
TEST_F(BonusFixture, WithoutAPathItStandsStill)
{
    Give(kHandBonus);
    CBonus* b = Make();
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 10; ++i)
        b->Update();
    EXPECT_EQ(b->body.x, 100 << 8);
    EXPECT_EQ(b->body.y, 50 << 8);
}

// A path relative to its start: at the burst's end it starts again from
// where the bonus stands (the pixel it is on), point 1 approached in 24.8.
TEST_F(BonusFixture, FliesItsPathAndStartsItAgainAfterABurst)
{
    STrajDesc path;
    path.relative = true;
    path.curves.push_back(TrajCurve({0, 0}, {0, 10}, {0, 20}, {0, 30}, 4));
    paths = TrajectoryFile({path});
    world.screen->SetTrajectoryFile(paths);
    Bytes withPath = kHandBonus;
    withPath[28] = withPath[29] = 0;  // trajectory 0
    Give(withPath);
    CBonus* b = Make(100 << 8, 50 << 8);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->Trajectory(), nullptr);
    EXPECT_EQ(b->Waypoint().index, 1);
    EXPECT_EQ(b->Waypoint().x, 100 << 8);
    EXPECT_EQ(b->Waypoint().y, 80 << 8);
    b->burstCountdown = 2;
    b->burstSpeed = 0x300;
    b->body.auxC = 0x4000;
    b->Update();
    EXPECT_EQ(b->body.x, (100 << 8) + 0x300);
    b->Update();  // the burst ends: the path starts from (103, 50)
    EXPECT_EQ(b->burstCountdown, 0);
    EXPECT_EQ(b->Trajectory()->GetStartX(), 103 << 8);
    EXPECT_EQ(b->Waypoint().x, 103 << 8);
    EXPECT_EQ(b->Waypoint().y, 80 << 8);
}

// A path not relative to its start flies where its record puts it; at the
// burst's end the same path is moved to the pixel the bonus is on, so from
// then on its waypoints lie around that pixel: point 0 (40, 20) from (43, 20)
// puts the bonus on (83, 40) and point 1 (40, 60) becomes (83, 80).
TEST_F(BonusFixture, AfterABurstEvenAnAbsolutePathIsMovedToTheBonus)
{
    STrajDesc path;
    path.curves.push_back(TrajCurve({40, 20}, {40, 30}, {40, 50}, {40, 60}, 4));
    paths = TrajectoryFile({path});
    world.screen->SetTrajectoryFile(paths);
    Bytes withPath = kHandBonus;
    withPath[28] = withPath[29] = 0;  // trajectory 0
    Give(withPath);
    CBonus* b = Make(100 << 8, 50 << 8);
    ASSERT_NE(b, nullptr);
    const CTrajectory* before = b->Trajectory();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(b->body.x, 40 << 8);
    EXPECT_EQ(b->body.y, 20 << 8);
    EXPECT_EQ(b->Waypoint().y, 60 << 8);
    b->burstCountdown = 2;
    b->burstSpeed = 0x300;
    b->body.auxC = 0x4000;  // flies right
    b->Update();
    EXPECT_EQ(b->body.x, 43 << 8);
    b->Update();                         // the burst ends
    EXPECT_EQ(b->Trajectory(), before);  // moved, not made again
    EXPECT_EQ(b->Trajectory()->GetStartX(), 43 << 8);
    EXPECT_EQ(b->Trajectory()->GetStartY(), 20 << 8);
    EXPECT_EQ(b->Waypoint().index, 1);
    EXPECT_EQ(b->Waypoint().x, 83 << 8);
    EXPECT_EQ(b->Waypoint().y, 80 << 8);
    EXPECT_EQ(b->body.x, 83 << 8);  // the point lies straight along x: no sideways step
}

TEST_F(BonusFixture, LeavingBelowTheViewDropsThePickupCount)
{
    Give(kHandBonus);
    CBonus* b = Make(100 << 8, 50 << 8);
    ASSERT_NE(b, nullptr);
    world.SetView(0, -320);  // 50 lies 370 pixels below: stays
    b->Update();
    EXPECT_TRUE(world.List()->Contains(b));
    world.SetView(0, -321);
    b->Update();
    EXPECT_FALSE(world.List()->Contains(b));
    EXPECT_EQ(world.ship->pickupsAlive, 0);
}

TEST_F(BonusFixture, CollectedOnceByTwoContacts)
{
    Give(kHandBonus);
    CBonus* b = Make();
    ASSERT_NE(b, nullptr);
    CHitBox box;
    b->OnCollide(&box);
    b->OnCollide(&box);
    EXPECT_FALSE(world.List()->Contains(b));
    EXPECT_TRUE(world.List()->IsPending(b));
    EXPECT_EQ(world.ship->pickupsAlive, 0);
}

// A weapon bonus sounds "upgrade", any other "shield".
TEST_F(BonusFixture, CollectingSoundsByKind)
{
    CSoundManager sound;  // not started: plays nothing, but is asked
    world.app.sound = &sound;
    Give(kHandBonus);
    CHitBox box;
    CBonus* weapon = Make();
    EXPECT_NE(weapon, nullptr);
    if (weapon)
        weapon->OnCollide(&box);
    Bytes shield = kHandBonus;
    shield[0] = 0x06;
    Give(shield);
    CBonus* other = Make();
    EXPECT_NE(other, nullptr);
    if (other)
        other->OnCollide(&box);
    EXPECT_EQ(world.app.effects, (std::vector<int>{4, 15}));
    world.app.sound = nullptr;
}

TEST_F(BonusFixture, DrawsBothSpritesOnLayerFour)
{
    Give(kHandBonus);
    CBonus* b = Make();
    ASSERT_NE(b, nullptr);
    b->Draw();
    EXPECT_EQ(world.DrawnOn(CBonus::kLayer), 2);
}

// The level's two star sprite records: frame set 0 of bank 0.
const Bytes kStarSprites = {0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00};

struct StarFixture : ::testing::Test
{
    CGroundWorld world;
    StarFixture()
    {
        world.level->starSprite[0] = CByteCursor(kStarSprites.data(), 4);
        world.level->starSprite[1] = CByteCursor(kStarSprites.data() + 4, 4);
        world.level->starPoints = 25;
    }
    CStar* Make(bool first = true)
    {
        auto* star = new (&world.app) CStar(2, &world.app, 100 << 8, 50 << 8, 0, 0, first);
        world.List()->AddTail(star);
        return star;
    }
};

TEST_F(StarFixture, BurstSpeedFallsByEighteenAndStopsBelowEighteen)
{
    CStar* s = Make();
    s->burstCountdown = 60;
    s->burstSpeed = 384;
    s->body.auxC = 0;
    s->Update();
    EXPECT_EQ(s->body.vy, -384);  // heading 0 flies up the screen
    EXPECT_EQ(s->body.y, (50 << 8) - 384);
    EXPECT_EQ(s->burstSpeed, 366);
    for (int i = 1; i < 21; ++i)
        s->Update();
    EXPECT_EQ(s->burstSpeed, 6);  // 384 - 21 x 18
    s->Update();
    EXPECT_EQ(s->burstSpeed, 6);
    EXPECT_EQ(s->body.vy, -6);
}

TEST_F(StarFixture, BurstEndsAtRestWithoutMovingThatFrame)
{
    CStar* s = Make();
    s->burstCountdown = 2;
    s->burstSpeed = 100;
    s->Update();
    EXPECT_EQ(s->body.y, (50 << 8) - 100);
    s->Update();
    EXPECT_EQ(s->burstCountdown, 0);
    EXPECT_EQ(s->body.vy, 0);
    EXPECT_EQ(s->body.y, (50 << 8) - 100);
}

// Countdown (r & 31) + 35, heading ((r & 0x3FFF) - 0x2100) as i16, speed (r & 255) + 384.
TEST_F(StarFixture, BurstFromThreeRandomValues)
{
    RandomStream r = world.app.randomA;
    const u32 a = r.Next(), b = r.Next(), c = r.Next();
    const CStar* s = Make(false);
    EXPECT_EQ(s->burstCountdown, (a & 31) + 35);
    EXPECT_EQ(s->body.auxC, static_cast<i16>(static_cast<u16>((b & 0x3FFF) - 0x2100)));
    EXPECT_EQ(s->burstSpeed, static_cast<i32>((c & 255) + 384));
    const CStar* first = Make(true);
    EXPECT_EQ(first->burstCountdown, 0);
    EXPECT_EQ(first->body.auxC, 0);
}

TEST_F(StarFixture, DetailZeroDrawsOnlyStarSpriteOne)
{
    CStar* s = Make();
    world.app.explosionDetail = 0;
    s->Draw();
    ASSERT_EQ(world.DrawnOn(2), 1);
    EXPECT_EQ(world.app.drawQueue->Entries(2)[0].image, s->Sprite(0));
    world.app.drawQueue->ClearLayers(0x1FF);
    world.app.explosionDetail = 255;
    s->Draw();
    ASSERT_EQ(world.DrawnOn(2), 2);
    EXPECT_EQ(world.app.drawQueue->Entries(2)[0].image, s->Sprite(1));  // sprite 2 first
    EXPECT_EQ(world.app.drawQueue->Entries(2)[1].image, s->Sprite(0));
}

TEST_F(StarFixture, CollectedTwiceInOneFrameScoresOnce)
{
    CStar* s = Make();
    world.ship->score = 0;
    CHitBox box;
    s->OnCollide(&box);
    s->OnCollide(&box);
    EXPECT_EQ(world.ship->score, 25);
    EXPECT_TRUE(s->Collected());
    EXPECT_TRUE(world.List()->IsPending(s));
}

TEST_F(StarFixture, CollectingSoundsStar)
{
    CSoundManager sound;  // not started: plays nothing, but is asked
    world.app.sound = &sound;
    CHitBox box;
    Make()->OnCollide(&box);
    EXPECT_EQ(world.app.effects, (std::vector<int>{5}));
    world.app.sound = nullptr;
}

TEST_F(StarFixture, LeavesBelowTheView)
{
    CStar* s = Make();
    world.SetView(0, -321);
    s->Update();
    EXPECT_FALSE(world.List()->Contains(s));
}

TEST(Score, AddScoreNeverGoesBelowZero)
{
    CGroundWorld world;
    world.ship->score = 10;
    world.ship->AddScore(-50);
    EXPECT_EQ(world.ship->score, 0);
    world.ship->AddScore(30);
    EXPECT_EQ(world.ship->score, 30);
}
}  // namespace
