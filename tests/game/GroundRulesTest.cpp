// The rules the ground actors share: fire intervals from rates, the fire
// counter, the depth offset, the steering sign, waking and leaving at their
// bounds, the muzzle and aim, the layer below and the waypoint walk. Values
// worked out by hand.
#include "game/GroundRules.h"

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "scene/CTrajectory.h"
#include "tools/writers/TrajectoryWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
TEST(GroundRules, FireIntervalFromRates)
{
    const struct
    {
        const char* name;
        SFireRates rates;
        i32 interval;
    } cases[] = {
        // base, level-set term, level term, template term, tier, cap
        {"rate 0 never fires", {0, 0, 0, 0, 0, 255}, -1},
        // R >> 4 = 0 is held at 1: (65536 x 1800) >> 12.
        {"rate 15", {15, 0, 0, 0, 0, 255}, 28800},
        {"rate 16", {16, 0, 0, 0, 0, 255}, 28800},
        {"rate 32", {32, 0, 0, 0, 0, 255}, 14400},
        // Tier 0 leaves the terms out: R = 256, 65536 / 16 = 4096.
        {"tier 0", {0x100, 2, 3, 5, 0, 255}, 1800},
        // R = 256 + 10 x 256 = 2816; 65536 / 176 = 372; 372 x 1800 >> 12.
        {"tier 1", {0x100, 2, 3, 5, 1, 255}, 163},
        // R = 5376; 65536 / 336 = 195.
        {"tier 2", {0x100, 2, 3, 5, 2, 255}, 85},
        // R >> 8 = 21 above the cap 20: R = 5120; 65536 / 320 = 204.
        {"capped", {0x100, 2, 3, 5, 2, 20}, 89},
        {"cap 0", {0x100, 0, 0, 0, 0, 0}, -1},
        // R >> 4 = 4096 and 8895 lie past the table: held at 4095 (65536 / 4095 = 16).
        {"R >> 4 = 4096", {0, 256, 0, 0, 1, 1000}, 7},
        {"far past the table", {0xFFFF, 300, 0, 0, 1, 1000}, 7},
        {"negative rate", {0, 0, 0, -1, 1, 255}, -1},
        // Terms whose product with the tier and 256 passes 32 bits: the rate
        // is far above the cap 20 and fires at the cap's 89 frames; far below
        // 0 it never fires.
        {"term 2^23 - 1", {0x100, 0, 0x7FFFFF, 0, 1, 20}, 89},
        {"term 2^24 - 1", {0x100, 0, 0xFFFFFF, 0, 1, 20}, 89},
        {"term 2^24", {0x100, 0, 0x1000000, 0, 1, 20}, 89},
        {"term 2^31 - 1", {0x100, 0, 0x7FFFFFFF, 0, 1, 20}, 89},
        {"all terms high", {0x100, 0x7FFF, 0x7FFFFFFF, 0x7FFFFFFF, 1, 20}, 89},
        {"high term, high tier", {0x100, 0, 0x7FFFFFFF, 0, 0x7FFFFFFF, 20}, 89},
        {"term 2^31 - 1, tier 0", {0x100, 0, 0x7FFFFFFF, 0, 0, 20}, 1800},
        {"term -2^23", {0x100, 0, -0x800000, 0, 1, 20}, -1},
        {"term -2^31", {0x100, 0, INT32_MIN, 0, 1, 20}, -1},
        {"low terms, high tier", {0x100, INT16_MIN, INT32_MIN, INT16_MIN, 0x7FFFFFFF, 20}, -1},
        // A cap past 2^23 whole shots: the rate itself, R = 2^31 - 256 + 256
        // = 2^31, R >> 4 past the table.
        {"cap past 2^23", {0x100, 0, 0x7FFFFF, 0, 1, 0x7FFFFFFF}, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FireInterval(c.rates), c.interval) << c.name;
}

// Interval 13, counter 15: a shot at once, then every 13 + 2 frames.
TEST(GroundRules, FireCounterFiresFirstAtOnceThenEveryIntervalPlusTwo)
{
    i32 counter = 15;
    std::vector<int> fired;
    for (int frame = 0; frame < 46; ++frame)
        if (FireCounterStep(13, &counter))
            fired.push_back(frame);
    EXPECT_EQ(fired, (std::vector<int>{0, 15, 30, 45}));
    counter = 15;
    EXPECT_FALSE(FireCounterStep(-1, &counter));
    EXPECT_EQ(counter, 15);
}

TEST(GroundRules, PerspectiveOfADepth)
{
    SPerspective flat;
    flat.SetDepth(0);
    EXPECT_EQ(flat.base, 256);
    EXPECT_EQ(flat.halfFactor, 128);
    SPerspective high;
    high.SetDepth(128 * 256);
    EXPECT_EQ(high.base, 128);
    EXPECT_EQ(high.halfFactor, 256);  // (65536 / 128) >> 1
}

TEST(GroundRules, DepthOffsetScalesAboutTheViewCentre)
{
    SPerspective flat, high;
    flat.SetDepth(0);
    high.SetDepth(128 * 256);
    const struct
    {
        const char* name;
        const SPerspective* p;
        i32 px, py, viewY;
        i32 ox, oy;
    } cases[] = {
        {"depth 0 stays", &flat, 200, 100, 0, 0, 0},
        {"depth 0 with the view down the level", &flat, 200, 1100, 1000, 0, 0},
        // (200, 100) lies (48, -68) from the centre (152, 168): drawn at (248, 32).
        {"depth 128 doubles", &high, 200, 100, 0, 48, -68},
        {"depth 128 with the view down the level", &high, 200, 1100, 1000, 48, -68},
        {"depth 128 at the centre stays", &high, 152, 1168, 1000, 0, 0},
    };
    for (const auto& c : cases)
    {
        i32 ox = 99, oy = 99;
        DepthOffset(*c.p, c.px, c.py, 0, c.viewY, 0, c.viewY, 304, 336, &ox, &oy);
        EXPECT_EQ(ox, c.ox) << c.name;
        EXPECT_EQ(oy, c.oy) << c.name;
    }
}

TEST(GroundRules, SteeringSignWithItsDeadZone)
{
    const struct
    {
        i32 heading, dx, dy;
        int sign;
    } cases[] = {
        {0, 10, 0, 1},         // facing up, the point to the right: turn up the angle
        {0, -10, 0, -1},       // to the left
        {0, 0, -10, 0},        // straight ahead
        {0, 0, 10, 0},         // straight behind
        {0, 0, 0, 0},          // on the point
        {0x4000, 0, 10, 1},    // facing right, the point below
        {0x4000, 0, -10, -1},  // facing right, the point above
        {0x2000, 10, -10, 0},  // facing up-right, the point along the heading
        {0x2000, 10, -9, 1},   // just right of it
        {0x2000, 9, -10, -1},  // just left of it
        {0x8000, 10, 0, -1},   // facing down, the point to the right
    };
    for (const auto& c : cases)
        EXPECT_EQ(SteeringSign(c.heading, c.dx, c.dy), c.sign) << c.heading << " " << c.dx << "," << c.dy;
}

// The walkers' sign: a point straight behind turns them round, the way the
// flying actors' extra turn does on the axes; every other case keeps the
// plain sign. Table values: Sin[0] = 0, Sin[64] = 256, Sin[32] = 181.
TEST(GroundRules, GroundSteeringSignTurnsRoundForAPointStraightBehind)
{
    const struct
    {
        i32 heading, dx, dy;
        int sign;
    } cases[] = {
        {0, 0, 10, -1},         // facing up, the point straight below
        {0x00FF, 0, 10, -1},    // the heading's fraction does not count
        {0x8000, 0, -10, 1},    // facing down, the point straight above
        {0x4000, -10, 0, 1},    // facing right, the point straight left
        {0xC000, 10, 0, -1},    // facing left, the point straight right
        {0x2000, -10, 10, 1},   // facing up-right, the point down-left
        {0xA000, 10, -10, -1},  // facing down-left, the point up-right
        {0, 0, -10, 0},         // straight ahead: no turn
        {0, 0, 0, 0},           // on the point
        {0, 1, 10, 1},          // just right of straight behind: cross -256
        {0, -1, 10, -1},        // just left of it: cross 256
        {0x2000, -10, 9, -1},   // cross 1810 - 1629
        {0x2000, -9, 10, 1},    // cross 1629 - 1810
        {0x4000, -10, 1, 1},    // facing right, the point left and a pixel down
        {0x4000, 0, 10, 1},     // facing right, the point below
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GroundSteeringSign(c.heading, c.dx, c.dy), c.sign)
            << c.heading << " " << c.dx << "," << c.dy;
        const int plain = SteeringSign(c.heading, c.dx, c.dy);
        i32 vx = 0, vy = 0;
        HeadingVelocity(c.heading, 256, &vx, &vy);
        if (plain != 0)
        {
            EXPECT_EQ(plain, c.sign) << "the plain sign is kept";
        }
        else if ((c.dx == 0) != (c.dy == 0) && c.sign != 0)
        {
            // On the axes the turn round is the flying actors' extra turn.
            EXPECT_EQ(StraightBehindSense(c.dx, c.dy, vx, vy), c.sign) << c.heading;
        }
    }
}

TEST(GroundRules, HeadingZeroMovesUpTheScreen)
{
    i32 vx = 0, vy = 0;
    HeadingVelocity(0, 512, &vx, &vy);
    EXPECT_EQ(vx, 0);
    EXPECT_EQ(vy, -512);
    HeadingVelocity(0x4000, 512, &vx, &vy);
    EXPECT_EQ(vx, 512);
    EXPECT_EQ(vy, 0);
}

TEST(GroundRules, WakingAndLeavingAtTheirBounds)
{
    // View top 100, distance 50: wakes once its y lies below 50.
    EXPECT_FALSE(ShouldActivate(100, 50, 50 * 256));
    EXPECT_TRUE(ShouldActivate(100, 50, 51 * 256));
    EXPECT_TRUE(ShouldActivate(100, 50, 50 * 256 + 255 + 1));
    // Distance 0: once the view's top edge passes above its y.
    EXPECT_FALSE(ShouldActivate(100, 0, 100 * 256));
    EXPECT_TRUE(ShouldActivate(99, 0, 100 * 256));
    // Leaves past 370 pixels below the view's top.
    EXPECT_FALSE(HasLeft(0, 370 * 256));
    EXPECT_TRUE(HasLeft(0, 370 * 256 + 1));
    EXPECT_FALSE(HasLeft(-1000, -630 * 256));
    EXPECT_TRUE(HasLeft(-1000, -630 * 256 + 1));
}

TEST(GroundRules, LayerBelowKeepsLayerZero)
{
    EXPECT_EQ(LayerBelow(0), 0);
    EXPECT_EQ(LayerBelow(1), 0);
    EXPECT_EQ(LayerBelow(5), 4);
}

// The muzzle lies gun distance pixels along the aim, in 24.8.
TEST(GroundRules, MuzzleAndShotFollowTheAim)
{
    const struct
    {
        i32 angle, distance;
        i32 mx, my, vx, vy;
    } cases[] = {
        {0, 20, 0, 20 * 256, 0, 512},         // aim 0: down the screen
        {0x4000, 20, -20 * 256, 0, -512, 0},  // a quarter on: to the left
        {-0x4000, 20, 20 * 256, 0, 512, 0},   // to the right
        {0x8000, 3, 0, -3 * 256, 0, -512},    // up
    };
    for (const auto& c : cases)
    {
        i32 mx = 0, my = 0, vx = 0, vy = 0;
        MuzzleOffset(c.angle, c.distance, &mx, &my);
        AimVelocity(c.angle, 512, &vx, &vy);
        EXPECT_EQ(mx, c.mx) << c.angle;
        EXPECT_EQ(my, c.my) << c.angle;
        EXPECT_EQ(vx, c.vx) << c.angle;
        EXPECT_EQ(vy, c.vy) << c.angle;
    }
}

// The aim point lies 30 pixels above the ship.
TEST(GroundRules, AimAtThirtyPixelsAboveTheShip)
{
    EXPECT_EQ(AimAt(0, 0, 0, 100 * 256), 0);               // below: aim 0
    EXPECT_EQ(AimAt(0, 0, 100 * 256, 30 * 256), -0x4000);  // level with the aim point, right
    EXPECT_EQ(AimAt(0, 0, -100 * 256, 30 * 256), 0x4000);  // left
    // Far away on x the angle keeps its direction.
    EXPECT_EQ(AimAt(0, 0, 2000 * 256, 30 * 256), -0x4000);
}

class CRulesEngine : public CApplication
{
public:
    CRulesEngine() { new CHeap(this); }
};

// A path (10, 10) -> (50, 10) -> (50, 60), restart at waypoint 1.
std::vector<u8> ThreePointFile()
{
    STrajDesc path;
    path.restart = 1;
    path.curves.push_back(TrajCurve({10, 10}, {20, 10}, {40, 10}, {50, 10}, 4));
    path.curves.push_back(TrajCurve({50, 10}, {50, 20}, {50, 50}, {50, 60}, 4));
    return TrajectoryFile({path});
}

TEST(GroundRules, StartAtWaypointPlacesTheBodyAndTurnsItTowardsTheNext)
{
    CRulesEngine engine;
    const std::vector<u8> file = ThreePointFile();
    CTrajectory path(&engine, CByteCursor(file.data() + 12, file.data() + file.size()), 0, 0);
    ASSERT_EQ(path.GetPointCount(), 3);
    CBody body;
    SWaypoint wp;
    StartAtWaypoint(&path, &body, 0x1234, 0, false, 1, SettleTurn::kWalker, &wp);
    EXPECT_EQ(body.x, 10 * 256);
    EXPECT_EQ(body.y, 10 * 256);
    EXPECT_EQ(body.auxA, 0x1234);
    EXPECT_EQ(body.vx, 0);
    EXPECT_EQ(wp.index, 0);
    // The next point lies to the right: the heading settles about a quarter turn.
    const i32 step = (body.auxC >> 8) & 255;
    EXPECT_GE(step, 56);
    EXPECT_LE(step, 72);
    // advance: the next point becomes the one approached (24.8 with scale 256).
    StartAtWaypoint(&path, &body, 0, 1, true, 256, SettleTurn::kWalker, &wp);
    EXPECT_EQ(wp.index, 2);
    EXPECT_EQ(wp.x, 50 * 256);
    EXPECT_EQ(wp.y, 60 * 256);
    // From the last waypoint the next one is the first.
    StartAtWaypoint(&path, &body, 0, 2, true, 1, SettleTurn::kWalker, &wp);
    EXPECT_EQ(wp.index, 0);
    EXPECT_EQ(wp.x, 10);
    // Without a path the body stays where it is.
    body.x = 77;
    StartAtWaypoint(nullptr, &body, 0, 0, true, 1, SettleTurn::kWalker, &wp);
    EXPECT_EQ(body.x, 77);
}

// A first leg straight down: a walker's heading settles facing down; a
// flyer's plain sign is 0 all the way, so it stays at heading 0 (facing up).
TEST(GroundRules, StartAtWaypointTurnsAWalkerRoundForANextPointStraightBelow)
{
    CRulesEngine engine;
    STrajDesc down;
    down.curves.push_back(TrajCurve({10, 10}, {10, 20}, {10, 50}, {10, 60}, 4));
    const std::vector<u8> file = TrajectoryFile({down});
    CTrajectory path(&engine, CByteCursor(file.data() + 12, file.data() + file.size()), 0, 0);
    CBody body;
    SWaypoint wp;
    StartAtWaypoint(&path, &body, 0, 0, false, 1, SettleTurn::kWalker, &wp);
    EXPECT_EQ(body.auxC, -0x8000);
    StartAtWaypoint(&path, &body, 0, 0, false, 1, SettleTurn::kPlain, &wp);
    EXPECT_EQ(body.auxC, 0);
}

TEST(GroundRules, WaypointStepWithinTheToleranceInclusive)
{
    CRulesEngine engine;
    const std::vector<u8> file = ThreePointFile();
    CTrajectory path(&engine, CByteCursor(file.data() + 12, file.data() + file.size()), 0, 0);
    SWaypoint wp;
    ApproachFirst(&path, 1, &wp);
    EXPECT_EQ(wp.index, 1);
    EXPECT_EQ(wp.x, 50);
    EXPECT_EQ(wp.y, 10);
    EXPECT_EQ(StepWaypoint(&path, 44, 10, 5, 1, false, &wp), WaypointStep::kOnTheWay);
    EXPECT_EQ(StepWaypoint(&path, 45, 16, 5, 1, false, &wp), WaypointStep::kOnTheWay);
    EXPECT_EQ(StepWaypoint(&path, 45, 15, 5, 1, false, &wp), WaypointStep::kNext);
    EXPECT_EQ(wp.index, 2);
    EXPECT_EQ(wp.y, 60);
    // The last: a stopping actor keeps its point, a looping one takes the restart's.
    SWaypoint stop = wp, loop = wp;
    EXPECT_EQ(StepWaypoint(&path, 55, 55, 5, 1, false, &stop), WaypointStep::kEnded);
    EXPECT_EQ(stop.index, 1);
    EXPECT_EQ(stop.y, 60);
    EXPECT_EQ(StepWaypoint(&path, 55, 55, 5, 1, true, &loop), WaypointStep::kEnded);
    EXPECT_EQ(loop.index, 1);
    EXPECT_EQ(loop.x, 50);
    EXPECT_EQ(loop.y, 10);
    EXPECT_EQ(StepWaypoint(nullptr, 0, 0, 5, 1, true, &loop), WaypointStep::kOnTheWay);
}
}  // namespace

TEST(GroundRules, HomingKindsAndHiddenRecords)
{
    for (int kind = 0; kind < 15; ++kind)
        EXPECT_EQ(IsHomingKind(kind), kind == 3 || kind == 10 || kind == 11) << kind;
    const u8 shown[3] = {0, 0, 0x0F}, hidden[3] = {0, 0, 0x10}, shortRecord[2] = {0, 0x10};
    EXPECT_FALSE(RecordHidden(CByteCursor(shown, sizeof shown)));
    EXPECT_TRUE(RecordHidden(CByteCursor(hidden, sizeof hidden)));
    // A record too short to carry its flag byte counts as shown.
    EXPECT_FALSE(RecordHidden(CByteCursor(shortRecord, sizeof shortRecord)));
}

TEST(GroundRules, OwnerOfABoxIsItsOwnElseItsBodys)
{
    CEngine engine;
    CLaunchBody a(&engine), b(&engine);
    CHitBox box;
    EXPECT_EQ(OwnerOfBox(nullptr), nullptr);
    EXPECT_EQ(OwnerOfBox(&box), nullptr);
    box.body = &a.body;
    a.body.owner = &a;
    EXPECT_EQ(OwnerOfBox(&box), &a);
    box.owner = &b;
    EXPECT_EQ(OwnerOfBox(&box), &b);
}

// Without randomness the drift speed stays 0: a strength of 256 past a
// maximum of 100 falls to 0, is lifted to the floor 64 and stays there. The
// counter gives a particle every `interval` frames (none is made here: the
// engine has no particle pool) and a hidden record stops it.
TEST(GroundRules, WreckSmokeDriftAndCounter)
{
    CEngine engine;
    CBody body;
    SWreckSmoke smoke;
    smoke.maximum = 100;
    smoke.interval = 2;
    const i32 strengths[] = {0, 64, 64};
    const u32 counters[] = {1, 0, 1};
    for (int frame = 0; frame < 3; ++frame)
    {
        smoke.Emit(&engine, body, 0, 0, frame % 2 != 0);
        EXPECT_EQ(smoke.strength, strengths[frame]) << frame;
        EXPECT_EQ(smoke.speed, 0) << frame;
        EXPECT_EQ(smoke.counter, counters[frame]) << frame;
    }
    const u8 hidden[3] = {0, 0, 0x10};
    smoke.record = CByteCursor(hidden, sizeof hidden);
    smoke.Emit(&engine, body, 0, 0, false);
    EXPECT_EQ(smoke.counter, 1u);
}

// The drift's values are any u32 of the template. The noise times the
// randomness is taken in 64 bits (in 32 it wrapped from 2^23 on and could
// turn the step's sign: 2^31 gave every odd noise -2^31 and every even one
// 0); the maximum is compared as the u32 it is (from 2^31 on it had read
// negative and reset every strength to 0) and held at 0x7FFF at load.
TEST(GroundRules, WreckSmokeDriftTakesWideValues)
{
    const struct
    {
        u32 randomness, maximum;
    } cases[] = {{0, 0x80000000u},      {0, 0xFFFFFFFFu},       {0x80000000u, 0xFFFFFFFFu},
                 {0xFFFFFFFFu, 0x7FFF}, {0x800000, 0x7FFFFFFF}, {0x7FFFFF, 0x7FFF}};
    for (const auto& c : cases)
    {
        CEngine engine;
        CBody body;
        SWreckSmoke smoke;
        smoke.randomness = c.randomness;
        smoke.maximum = c.maximum;
        RandomStream stream = engine.randomA;
        i64 speed = 0, strength = SWreckSmoke::kDriftStart;
        for (int frame = 0; frame < 8; ++frame)
        {
            const i64 noise = static_cast<i64>(stream.Next() & 0x1FF) - 256;
            // floor(noise x randomness / 1024), the step's sign the noise's.
            const i64 product = noise * static_cast<i64>(c.randomness);
            speed += product >= 0 ? product / 1024 : -((-product + 1023) / 1024);
            strength += speed;
            if (strength > static_cast<i64>(c.maximum))
                strength = 0;
            else if (strength < SWreckSmoke::kDriftFloor)
            {
                strength = SWreckSmoke::kDriftFloor;
                speed = 0;
            }
            smoke.Emit(&engine, body, 0, 0, false);
            ASSERT_EQ(smoke.speed, speed) << c.randomness << " " << c.maximum << " frame " << frame;
            ASSERT_EQ(smoke.strength, strength) << c.randomness << " " << c.maximum << " frame " << frame;
        }
    }
    // Read from a template, the maximum is held at 0x7FFF.
    for (const u32 maximum : {0x7FFFu, 0x8000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        std::vector<u8> values(20, 0);
        StoreU32(&values[0], 0x40);
        StoreU32(&values[8], maximum);
        StoreU32(&values[16], 6);
        SWreckSmoke smoke;
        CByteCursor c(values.data(), values.size());
        smoke.ReadValues(c);
        EXPECT_EQ(smoke.randomness, 0x40u);
        EXPECT_EQ(smoke.maximum, 0x7FFFu) << maximum;
        EXPECT_EQ(smoke.interval, 6u);
        EXPECT_EQ(c.Remaining(), 0u);
    }
}

TEST(GroundRules, ExhaustCountsToItsIntervalUnlessHidden)
{
    CEngine engine;
    CBody body;
    SExhaustStream exhaust;
    exhaust.interval = 3;
    const u32 counters[] = {1, 2, 0, 1};
    for (int frame = 0; frame < 4; ++frame)
    {
        exhaust.Emit(&engine, body, 0);
        EXPECT_EQ(exhaust.counter, counters[frame]) << frame;
    }
    const u8 hidden[3] = {0, 0, 0x10};
    exhaust.record = CByteCursor(hidden, sizeof hidden);
    exhaust.Emit(&engine, body, 0);
    EXPECT_EQ(exhaust.counter, 1u);
}

// Both counters are bytes: 255 is the longest interval that is reached. A
// longer one never is: the counter wraps to 0 at the 256th frame instead, so
// the stream gives no particle; with an interval of 300 it stands at 44
// after 300 frames.
TEST(GroundRules, ParticleCountersAreBytes)
{
    const struct
    {
        u32 interval;
        int frames;
        u32 counter;
    } rows[] = {{255, 254, 254}, {255, 255, 0}, {300, 255, 255}, {300, 256, 0}, {300, 300, 44}};
    for (const auto& r : rows)
    {
        CEngine engine;
        CBody body;
        SExhaustStream exhaust;
        SWreckSmoke smoke;
        exhaust.interval = smoke.interval = r.interval;
        for (int frame = 0; frame < r.frames; ++frame)
        {
            exhaust.Emit(&engine, body, 0);
            smoke.Emit(&engine, body, 0, 0, false);
        }
        EXPECT_EQ(exhaust.counter, r.counter) << r.interval << " " << r.frames;
        EXPECT_EQ(smoke.counter, r.counter) << r.interval << " " << r.frames;
    }
}
