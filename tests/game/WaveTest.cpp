// Waves of enemy ships: the record and template as laid out by hand and by
// the writer, activation, the release timing, the scrolling spawn point,
// the wave bonus for a wave shot down whole, no bonus when one got away, a
// heap too full for ships, and waves that can release nothing.
#include <gtest/gtest.h>

#include "engine/CHeap.h"
#include "game/CShot.h"
#include "scene/CTrajectory.h"
#include "tests/game/EnemyWorld.h"
#include "tools/writers/EnemyWriters.h"

using namespace enemytest;

namespace
{
constexpr i32 kSpawnX = 150;
constexpr i32 kSpawnY = 100;

SWaveRecordDesc At(i16 x = kSpawnX, i16 y = kSpawnY, u8 layer = 3)
{
    SWaveRecordDesc r;
    r.templateId = 7;
    r.layer = layer;
    r.x = x;
    r.y = y;
    return r;
}

// Fills the engine's arena so that no further block fits.
void FillHeap(CEngine* engine)
{
    for (u32 size = 1u << 20; size >= CHeap::kUnit; size /= 2)
        while (engine->heap->Alloc(size))
        {
        }
}

void ShootDown(CEnemyShip* ship)
{
    CShot* shot = CEnemyWorld::PlayerShot(ship->GetEngine());
    ASSERT_NE(shot, nullptr);
    while (!ship->IsDestroyed())
        CEnemyWorld::Hit(ship, shot);
}
}  // namespace

TEST(Wave, ReadsItsRecordAndTemplateLaidOutByHand)
{
    CEnemyWorld world;
    // Template parameters, offset by offset after the 8-byte head.
    const Bytes templ = {1,    2,    3,    4,    0, 0, 0, 0,  // head: not read
                         1,                                   // 8 bonus flag
                         0,                                   // 9 no-contact flag
                         0x34, 0x12,                          // 10 bonus id 0x1234
                         0,    0,                             // 12 ship template 0
                         1,    0,                             // 14 trajectory 1
                         3,    0,                             // 16 three ships
                         9,    0,                             // 18 interval 9
                         0xF6, 0xFF,                          // 20 activation -10
                         0x01, 0x01,                          // 22 scroll flag: low byte 1
                         0x80, 0x01, 0,    0,                 // 24 scale 0x180
                         0xF0, 0xFF, 0xFF, 0xFF,              // 28 step -16
                         12,   0,    0,    0,                 // 32 twelve frames
                         0xE8, 0x03,                          // 36 wave score 1000
                         0xFD, 0xFF,                          // 38 shadow x -3
                         5,    0,                             // 40 shadow y 5
                         0x00, 0x01,                          // 42 shadow scale 256
                         1};                                  // 44 shadow
    const Bytes record = {0x77, 2, 0x9C, 0xFF, 0x2C, 0x01};   // not read, layer 2, x -100, y 300
    CWaveSpawner* wave = new (&world) CWaveSpawner(&world, CByteCursor(record.data(), record.size()),
                                                   CByteCursor(templ.data() + 8, templ.size() - 8));
    ASSERT_NE(wave, nullptr);
    ASSERT_TRUE(wave->IsValid());
    EXPECT_EQ(wave->GetLayer(), 2);
    EXPECT_EQ(wave->SpawnX(), -100 * 256);
    EXPECT_EQ(wave->SpawnY(), 300 * 256);
    EXPECT_TRUE(wave->HasBonus());
    EXPECT_FALSE(wave->NoContact());
    EXPECT_EQ(wave->BonusId(), 0x1234);
    EXPECT_EQ(wave->Total(), 3);
    EXPECT_EQ(wave->ToSpawn(), 3);
    EXPECT_EQ(wave->Alive(), 3);
    EXPECT_EQ(wave->SpawnInterval(), 9);
    EXPECT_EQ(wave->ActivationDistance(), -10);
    EXPECT_TRUE(wave->MovesWithView());
    EXPECT_EQ(wave->WaveScore(), 1000);
    const SWaveShipValues& v = wave->ShipValues();
    EXPECT_EQ(v.scale, 0x180);
    EXPECT_EQ(v.scaleStep, -16);
    EXPECT_EQ(v.scaleFrames, 12);
    EXPECT_EQ(v.shadowX, -3);
    EXPECT_EQ(v.shadowY, 5);
    EXPECT_EQ(v.shadowScale, 256);
    EXPECT_EQ(v.hasShadow, 1);
    EXPECT_EQ(wave->GetShipTemplate(), world.gameScreen->GetShipTemplate(kShipEnemy));
    ASSERT_NE(wave->GetTrajectory(), nullptr);
    i32 x = 0, y = 0;
    wave->GetTrajectory()->GetPoint(1, &x, &y);  // relative: moved to the start point
    EXPECT_EQ(x, -100 + 100);
    EXPECT_EQ(y, 300);
    // Kill weight: four hit points times three ships, registered at once.
    EXPECT_EQ(world.gameScreen->totalWeight, 12);
    EXPECT_EQ(world.Objects()->Tail(), wave);
}

// The layer byte above the draw queue's top layer 8 is read as 7, the
// highest layer a pop-up leaves drawn, and the ships take it: their shots
// are drawn and leave the view.
TEST(Wave, ALayerAboveEightIsTheLayerBelowThePopup)
{
    for (u8 layer : {9, 255})
    {
        CEnemyWorld world;
        CWaveSpawner* wave = world.MakeWave(WaveOf(1, 1), At(kSpawnX, kSpawnY, layer));
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->GetLayer(), 7) << int(layer);
        world.Frame();  // the view's top (0) is above the spawn point: it starts
        ASSERT_EQ(world.Ships().size(), 1u);
        EXPECT_EQ(world.Ships()[0]->Layer(), 7) << int(layer);
        ASSERT_NE(world.Ships()[0]->weapon, nullptr);
        EXPECT_EQ(world.Ships()[0]->weapon->GetLayer(), 7) << int(layer);
    }
}

// Waves of the largest weight: 32767 hit points x 32767 ships (a wave counts
// at most that many) = 1073676289 each. Three sum to 3221028867, past 2^31;
// one of them shot down whole is 33% of the level, two 66%.
TEST(Wave, WavesOfTheLargestWeightKeepTheirSum)
{
    SHandShip heavy;
    heavy.hitPoints = 32767;
    CEnemyWorld world(heavy);
    for (int i = 0; i < 3; ++i)
        world.MakeWave(WaveOf(65535, 1), At());
    EXPECT_EQ(world.gameScreen->totalWeight, 3221028867);
    EXPECT_EQ(world.gameScreen->killPercent, 0);
    world.gameScreen->AddKills(1073676289);
    EXPECT_EQ(world.gameScreen->killPercent, 33);
    world.gameScreen->AddKills(1073676289);
    EXPECT_EQ(world.gameScreen->killPercent, 66);
}

TEST(Wave, WriterLaysOutTheSameBytes)
{
    SWaveTemplateDesc d;
    d.head[0] = 22;
    d.head[2] = 0xABCD;
    d.bonusFlag = 1;
    d.noContact = 1;
    d.bonusId = 0x1234;
    d.shipTemplate = 5;
    d.trajectory = 6;
    d.count = 300;
    d.interval = 17;
    d.activation = -200;
    d.scrollFlag = 0x0101;
    d.scale = 0x12345678;
    d.scaleStep = 0xFFFFFFF0;
    d.scaleFrames = 40;
    d.waveScore = 65535;
    d.shadowX = -7;
    d.shadowY = 9;
    d.shadowScale = 200;
    d.hasShadow = 1;
    const Bytes written = WaveTemplateBytes(d);
    EXPECT_EQ(written.size(), 45u);
    EXPECT_EQ(written, HandWaveTemplate(d));
    SWaveRecordDesc r = At(-5, 32000, 8);
    r.unread = 0x99;
    const Bytes record = WaveRecordBytes(r);
    ASSERT_EQ(record.size(), 12u);
    EXPECT_EQ(record[0], 22);
    EXPECT_EQ(record[2], 7);
    EXPECT_EQ(Bytes(record.begin() + 6, record.end()), HandWaveData(r));
    EXPECT_EQ(WaveRecordData(r), HandWaveData(r));

    // What the writer wrote reads back.
    CEnemyWorld world;
    d.shipTemplate = kShipEnemy;
    d.trajectory = kPathRight;
    const Bytes t = WaveTemplateBytes(d);
    CWaveSpawner* wave = new (&world) CWaveSpawner(&world, CByteCursor(record.data() + 6, record.size() - 6),
                                                   CByteCursor(t.data() + 8, t.size() - 8));
    ASSERT_TRUE(wave->IsValid());
    EXPECT_EQ(wave->Total(), 300);
    EXPECT_EQ(wave->SpawnX(), -5 * 256);
    EXPECT_EQ(wave->SpawnY(), 32000 * 256);
    EXPECT_EQ(wave->GetLayer(), 8);
    EXPECT_EQ(wave->ShipValues().scale, 0x12345678);
    EXPECT_EQ(wave->ShipValues().shadowScale, 200);
    EXPECT_TRUE(wave->NoContact());
}

TEST(Wave, StartsWhenTheViewComesWithinTheActivationDistance)
{
    CEnemyWorld world;
    SWaveTemplateDesc t = WaveOf(1, 5);
    t.activation = 50;
    CWaveSpawner* wave = world.MakeWave(t, At(kSpawnX, 100));
    // Starts when top - 50 < 100, i.e. with the top at 149 or above.
    world.SetViewTop(150);
    world.Frames(3);
    EXPECT_FALSE(wave->Started());
    EXPECT_EQ(world.Ships().size(), 0u);
    world.SetViewTop(149);
    world.Frame();
    EXPECT_TRUE(wave->Started());
    ASSERT_EQ(world.Ships().size(), 1u);
    EXPECT_EQ(wave->ToSpawn(), 0);
    EXPECT_EQ(wave->Countdown(), 5);
}

TEST(Wave, ReleasesItsShipsOneIntervalApart)
{
    struct SCase
    {
        u16 count, interval;
        std::vector<int> releaseFrames;
    };
    const SCase cases[] = {
        {3, 4, {0, 4, 8}},
        {4, 1, {0, 1, 2, 3}},  // interval 1: one every frame after the first
        {2, 0, {0, 1}},        // interval 0 counts as 1
        {1, 2, {0}},
    };
    for (const SCase& c : cases)
    {
        CEnemyWorld world;
        world.MakeWave(WaveOf(c.count, c.interval, kPathLongDown), At());
        std::vector<int> frames;
        size_t seen = 0;
        for (int f = 0; f < 20; ++f)
        {
            world.Frame();
            const size_t n = world.Ships().size();
            for (; seen < n; ++seen)
                frames.push_back(f);
        }
        EXPECT_EQ(frames, c.releaseFrames) << c.count << " ships every " << c.interval;
    }
}

TEST(Wave, SpawnPointClimbsWithTheViewOnceStarted)
{
    CEnemyWorld world;
    SWaveTemplateDesc t = WaveOf(3, 2, kPathLongDown);
    t.scrollFlag = 1;
    CWaveSpawner* wave = world.MakeWave(t, At(kSpawnX, 100));
    world.SetViewTop(100);
    world.Frames(2);
    EXPECT_EQ(wave->SpawnY(), 100 * 256);  // waiting: stands
    world.SetViewTop(99);
    world.Frame();  // start frame: the first ship, then the climb
    EXPECT_EQ(wave->SpawnY(), 100 * 256 - 160);
    world.Frames(2);  // the second ship after the climb of this frame
    EXPECT_EQ(wave->SpawnY(), 100 * 256 - 3 * 160);
    const std::vector<CEnemyShip*> ships = world.Ships();
    ASSERT_EQ(ships.size(), 2u);
    // The second ship started 0.625 px x 2 higher (its path too).
    i32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ships[0]->Trajectory()->GetPoint(0, &x0, &y0);
    ships[1]->Trajectory()->GetPoint(0, &x1, &y1);
    EXPECT_EQ(y0, 100);
    EXPECT_EQ(y1, (100 * 256 - 3 * 160) >> 8);  // released after three climbs
}

TEST(Wave, WaveOfOneShotDownPaysTheWaveBonus)
{
    CEnemyWorld world;
    CPlayerShip* player = world.MakePlayer();
    SWaveTemplateDesc t = WaveOf(1, 5);
    t.bonusFlag = 1;
    CWaveSpawner* wave = world.MakeWave(t, At());
    world.Frame();
    ASSERT_EQ(world.Ships().size(), 1u);
    ShootDown(world.Ships()[0]);
    // Ship score 150, wave score 500; AddKills(3) steps the chain four times.
    EXPECT_EQ(player->score, 650);
    EXPECT_EQ(player->killChain, 4);
    EXPECT_EQ(wave->Alive(), 0);
    EXPECT_EQ(wave->Destroyed(), 1);
    EXPECT_TRUE(world.Objects()->IsPending(wave));
    EXPECT_EQ(world.gameScreen->destroyedWeight, 4);
}

TEST(Wave, WaveOfThreeAllShotDownPaysOnceAtTheLast)
{
    CEnemyWorld world;
    CPlayerShip* player = world.MakePlayer();
    CWaveSpawner* wave = world.MakeWave(WaveOf(3, 1, kPathLongDown), At());
    world.Frames(3);
    const std::vector<CEnemyShip*> ships = world.Ships();
    ASSERT_EQ(ships.size(), 3u);
    ShootDown(ships[0]);
    ShootDown(ships[1]);
    EXPECT_EQ(player->score, 300);
    EXPECT_EQ(player->killChain, 0);
    EXPECT_FALSE(world.Objects()->IsPending(wave));
    ShootDown(ships[2]);
    EXPECT_EQ(player->score, 3 * 150 + 500);
    EXPECT_EQ(player->killChain, 4);
    EXPECT_EQ(wave->Destroyed(), 3);
    EXPECT_TRUE(world.Objects()->IsPending(wave));
    EXPECT_EQ(world.gameScreen->destroyedWeight, world.gameScreen->totalWeight);
}

TEST(Wave, LastShipGettingAwayCostsTheBonusAndTheChain)
{
    CEnemyWorld world;
    CPlayerShip* player = world.MakePlayer();
    CWaveSpawner* wave = world.MakeWave(WaveOf(3, 1, kPathRight), At());
    world.Frames(3);
    const std::vector<CEnemyShip*> ships = world.Ships();
    ASSERT_EQ(ships.size(), 3u);
    ShootDown(ships[1]);
    ShootDown(ships[2]);
    EXPECT_EQ(wave->Destroyed(), 2);
    player->killChain = 9;
    // The first ship flies its two waypoints to the end and escapes; the
    // wave ends with it (and is deleted at that frame's end).
    for (int f = 0; f < 200 && world.Objects()->Contains(wave); ++f)
        world.Frame();
    EXPECT_FALSE(world.Objects()->Contains(wave));
    EXPECT_EQ(world.CountType(kObjectWaveSpawner), 0);
    EXPECT_EQ(world.CountType(kObjectEnemyShip), 0);
    EXPECT_EQ(player->score, 300) << "no wave bonus";
    EXPECT_EQ(player->killChain, 0);
}

TEST(Wave, LastShipShotDownAfterAnEscapeResetsTheChain)
{
    CEnemyWorld world;
    CPlayerShip* player = world.MakePlayer();
    SWaveTemplateDesc t = WaveOf(3, 1, kPathRight);
    t.bonusFlag = 1;
    CWaveSpawner* wave = world.MakeWave(t, At());
    world.Frames(3);
    const std::vector<CEnemyShip*> ships = world.Ships();
    ASSERT_EQ(ships.size(), 3u);
    ShootDown(ships[0]);
    // The second ship reaches its path's end one frame before the third.
    for (int f = 0; f < 200 && wave->Alive() == 2; ++f)
        world.Frame();
    ASSERT_EQ(wave->Alive(), 1);
    ASSERT_TRUE(world.Objects()->Contains(ships[2]));
    EXPECT_EQ(player->killChain, 0);
    player->killChain = 5;
    ShootDown(ships[2]);
    EXPECT_EQ(player->killChain, 0);
    EXPECT_EQ(player->score, 300) << "no wave bonus";
    EXPECT_EQ(wave->Destroyed(), 2);
    EXPECT_TRUE(world.Objects()->IsPending(wave));
}

TEST(Wave, AHeapWithoutRoomForShipsStillCountsTheWaveOut)
{
    CEnemyWorld world;
    CPlayerShip* player = world.MakePlayer();
    CWaveSpawner* wave = world.MakeWave(WaveOf(3, 2), At());
    FillHeap(&world);
    world.Frames(3);
    EXPECT_EQ(world.Ships().size(), 0u);
    EXPECT_EQ(wave->Alive(), 1);
    EXPECT_FALSE(world.Objects()->IsPending(wave));
    world.Frame();
    EXPECT_EQ(wave->Alive(), 1);
    world.Frame();  // the last release fails: the wave ends and is deleted
    EXPECT_FALSE(world.Objects()->Contains(wave));
    EXPECT_EQ(world.CountType(kObjectWaveSpawner), 0);
    EXPECT_EQ(player->score, 0);
    EXPECT_EQ(player->killChain, 0);
}

TEST(Wave, AWaveThatCanReleaseNothingRemovesItself)
{
    struct SCase
    {
        const char* what;
        u16 ship, path, count;
    };
    const SCase cases[] = {
        {"no ship template", kShipMissing, kPathRight, 3},
        {"no trajectory", kShipEnemy, kPathMissing, 3},
        {"no ships", kShipEnemy, kPathRight, 0},
    };
    for (const SCase& c : cases)
    {
        CEnemyWorld world;
        SWaveTemplateDesc t = WaveOf(c.count, 1, c.path);
        t.shipTemplate = c.ship;
        CWaveSpawner* wave = world.MakeWave(t, At());
        ASSERT_NE(wave, nullptr) << c.what;
        EXPECT_FALSE(wave->IsValid()) << c.what;
        EXPECT_EQ(world.gameScreen->totalWeight, 0) << c.what;
        EXPECT_TRUE(world.Objects()->IsPending(wave)) << c.what;
        world.Frames(3);
        EXPECT_EQ(world.CountType(kObjectEnemyShip), 0) << c.what;
        EXPECT_EQ(world.CountType(kObjectWaveSpawner), 0) << c.what;
    }
}

TEST(Wave, ShortDataRemovesTheWave)
{
    CEnemyWorld world;
    const Bytes templ = HandWaveTemplate(WaveOf(2, 1));
    const Bytes record = HandWaveData(At());
    for (size_t cut : {size_t{1}, size_t{20}, templ.size() - 9})
    {
        auto* wave = new (&world) CWaveSpawner(&world, CByteCursor(record.data(), record.size()),
                                               CByteCursor(templ.data() + 8, cut));
        EXPECT_FALSE(wave->IsValid()) << cut;
        EXPECT_TRUE(world.Objects()->IsPending(wave)) << cut;
    }
    auto* wave = new (&world)
        CWaveSpawner(&world, CByteCursor(record.data(), 5), CByteCursor(templ.data() + 8, templ.size() - 8));
    EXPECT_FALSE(wave->IsValid());
    EXPECT_EQ(world.gameScreen->totalWeight, 0);
}
