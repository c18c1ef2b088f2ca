// The explosion pool: sizes, spawning, movement and drawing, checked through
// the particles' fields and the entries they queue.
#include "app/CApplication.h"
#include "engine/FixedOps.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionPool.h"
#include "tests/scene/ExplosionTestEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Frame range: passes in bits 24-29, ticks 16-23, first frame 8-15, last 0-7.
constexpr u32 Range(u32 passes, u32 ticks, u32 first, u32 last)
{
    return passes << 24 | ticks << 16 | first << 8 | last;
}

struct ExplosionPool : testing::Test
{
    CExplosionTestEngine engine;
    CExplosionPool pool{&engine};
    // Frames 0, 1, 2 once, a tick each.
    std::vector<u8> record = AnimatedRecord({Range(1, 0, 0, 2)});

    ExplosionPool() { engine.explosionPool = &pool; }
    ~ExplosionPool() override { engine.explosionPool = nullptr; }

    CExplosion* Spawn(i32 x, i32 y, i32 angle = 0, int layer = 3, int flags = 0)
    {
        return pool.Spawn(CByteCursor(record.data(), record.size()), x, y, angle, layer, flags);
    }
    int Queued(int layer) const { return engine.drawQueue->Count(layer); }
    const DrawQueueEntry& Entry(int layer, int i) const { return engine.drawQueue->Entries(layer)[i]; }
    void NextFrame() { engine.drawQueue->ClearLayers(0x1FF, false); }
};

// Everything a spawn could change, for the "nothing changes" checks.
struct SParticleState
{
    i32 x, y, z;
    i16 vx, vy, vz, damping, spin, spinRate;
    u8 layer, flags, isFree, unscaled, frame;
    bool operator==(const SParticleState& o) const
    {
        return x == o.x && y == o.y && z == o.z && vx == o.vx && vy == o.vy && vz == o.vz &&
               damping == o.damping && spin == o.spin && spinRate == o.spinRate && layer == o.layer &&
               flags == o.flags && isFree == o.isFree && unscaled == o.unscaled && frame == o.frame;
    }
};
std::vector<SParticleState> StateOf(const CExplosionPool& pool)
{
    std::vector<SParticleState> all;
    for (int i = 0; i < pool.Size(); ++i)
    {
        const CExplosion& p = *pool.Particle(i);
        all.push_back({p.x, p.y, p.z, p.vx, p.vy, p.vz, p.damping, p.spin, p.spinRate, p.layer, p.flags,
                       p.isFree, p.unscaled, p.frame});
    }
    return all;
}

TEST_F(ExplosionPool, SizeFollowsExplosionDetail)
{
    EXPECT_EQ(pool.Size(), 0);
    EXPECT_EQ(Spawn(0, 0), nullptr);  // no particles before Init
    struct Case
    {
        u8 detail;
        int size;
    };
    for (const Case c : {Case{255, 128}, Case{1, 128}, Case{0, 96}})
    {
        engine.explosionDetail = c.detail;
        pool.Init();  // a second Init replaces the particles
        ASSERT_EQ(pool.Size(), c.size) << int(c.detail);
        EXPECT_EQ(pool.LiveCount(), 0);
        for (int i = 0; i < pool.Size(); ++i)
        {
            ASSERT_NE(pool.Particle(i), nullptr);
            EXPECT_EQ(pool.Particle(i)->isFree, 1);
            EXPECT_EQ(pool.Particle(i)->frame, 255);
            ASSERT_NE(pool.Particle(i)->sprite, nullptr);
            ASSERT_NE(pool.Particle(i)->animation, nullptr);
        }
        EXPECT_EQ(pool.Particle(c.size), nullptr);
    }
    pool.Clear();
    EXPECT_EQ(pool.Size(), 0);
    EXPECT_EQ(pool.LiveCount(), 0);
}

TEST_F(ExplosionPool, FullPoolGivesNullAndChangesNothing)
{
    for (const u8 detail : {255, 0})
    {
        engine.explosionDetail = detail;
        pool.Init();
        for (int i = 0; i < pool.Size(); ++i)
            ASSERT_EQ(Spawn(i << 8, 0, 0, 2, 0), pool.Particle(i));  // first free in pool order
        ASSERT_EQ(pool.LiveCount(), pool.Size());
        const std::vector<SParticleState> before = StateOf(pool);
        const RandomStream randomBefore = engine.randomB;
        EXPECT_EQ(Spawn(5 << 8, 5 << 8, 0x4000, 7, 5), nullptr);
        EXPECT_EQ(pool.LiveCount(), pool.Size());
        EXPECT_TRUE(StateOf(pool) == before);
        EXPECT_EQ(engine.randomB.state, randomBefore.state);
    }
}

TEST_F(ExplosionPool, EmptyOrShortRecordSpawnsNothing)
{
    pool.Init();
    const std::vector<std::vector<u8>> records = {
        {0xFF, 0xFF, 0x40, 0x00},                    // id -1: the empty record
        {0xFF, 0xFF, 0x00, 0x00, 1, 0, 0, 0, 1, 2},  // empty even with a table
        {0x00},                                      // not even an id
        {0x00, 0x00, 0x00, 0x00, 2, 0, 0, 0, 1, 2},  // a table of two commands cut short
    };
    const std::vector<SParticleState> before = StateOf(pool);
    for (const std::vector<u8>& r : records)
    {
        EXPECT_EQ(pool.Spawn(CByteCursor(r.data(), r.size()), 0, 0, 0, 0, 0), nullptr);
        EXPECT_EQ(pool.LiveCount(), 0);
    }
    EXPECT_TRUE(StateOf(pool) == before);
    // The same id with a whole record gives a particle.
    const std::vector<u8> whole = {0x00, 0x00, 0x40, 0x00};
    EXPECT_NE(pool.Spawn(CByteCursor(whole.data(), whole.size()), 0, 0, 0, 0, 0), nullptr);
}

TEST_F(ExplosionPool, SpawnClearsTheParticle)
{
    pool.Init();
    CExplosion* p = Spawn(0x1234, 0x5678, 0, 6, 0x10);
    ASSERT_NE(p, nullptr);
    p->vx = p->vy = p->vz = 300;
    p->z = 99;
    p->damping = 200;
    p->spinRate = 5;
    p->isFree = 1;  // as if its animation had ended
    CExplosion* again = Spawn(0x100, 0x200, 0, 2, 0);
    ASSERT_EQ(again, p);
    EXPECT_EQ(p->x, 0x100);
    EXPECT_EQ(p->y, 0x200);
    EXPECT_EQ(p->z, 0);
    EXPECT_EQ(p->vx, 0);
    EXPECT_EQ(p->vy, 0);
    EXPECT_EQ(p->vz, 0);
    EXPECT_EQ(p->damping, 0);
    EXPECT_EQ(p->spin, 0);
    EXPECT_EQ(p->spinRate, 0);
    EXPECT_EQ(p->unscaled, 0);  // flag 16 only from the spawn flags
    EXPECT_EQ(p->layer, 2);
    EXPECT_EQ(p->flags, 0);
    EXPECT_EQ(p->frame, 255);
    EXPECT_EQ(p->isFree, 0);
    EXPECT_EQ(Spawn(0, 0, 0, 0, 0x10)->unscaled, 1);
}

// The start offset by the flags' bits 0x4F, turned by the angle as written:
// x += cos(b) ox + sin(b) oy, y += cos(b) oy + sin(b) ox with b = -(angle >> 8).
TEST_F(ExplosionPool, StartOffsetByFlagsAndAngle)
{
    pool.Init();
    struct Case
    {
        int flags;
        i32 angle;
        i32 dx, dy;  // added to x and y, 24.8
        i16 spin;
    };
    const Case cases[] = {
        // Angle 0: b = 0, sin 0, cos 256: the offsets in pixels times 256.
        {0, 0, 0, 0, 0},
        {1, 0, -6 * 256, 0, 0},
        {2, 0, 6 * 256, 0, 0},
        {3, 0, 0, 0, 0},  // no entry for 3
        {4, 0, 0, 8 * 256, 0},
        {5, 0, -4 * 256, 6 * 256, 0},
        {6, 0, 4 * 256, 6 * 256, 0},
        {7, 0, 0, 0, 0},
        {8, 0, 0, 0, 0},
        {64, 0, 0, 4 * 256, 0},
        {65, 0, 0, 0, 0},
        {0x15, 0, -4 * 256, 6 * 256, 0},  // bits 4 and 5 are not offset bits: 0x15 & 0x4F = 5
        {0x34, 0, 0, 8 * 256, 0},         // 0x34 & 0x4F = 4
        {0x18, 0, 0, 0, 0},               // trail flags: 0x18 & 0x4F = 8
        {0x82, 0, 6 * 256, 0, 0},         // bit 7 ignored
        {0x42, 0, 0, 0, 0},               // bit 6 is an offset bit: 66 has no entry
        // Angle 0x2000 (an eighth turn): b = -32 & 255 = 224, sin -181, cos 181.
        {1, 0x2000, 181 * -6, -181 * -6, 0x2000},  // y takes +sin * ox: 1086, not a rotation's -1086
        {2, 0x2000, 181 * 6, -181 * 6, 0x2000},
        {4, 0x2000, -181 * 8, 181 * 8, 0x2000},
        {5, 0x2000, 181 * -4 + -181 * 6, 181 * 6 + -181 * -4, 0x2000},
        {6, 0x2000, 181 * 4 + -181 * 6, 181 * 6 + -181 * 4, 0x2000},
        {64, 0x2000, -181 * 4, 181 * 4, 0x2000},
        // The fraction of the angle is dropped: 0x20FF gives the same; the spin keeps whole steps.
        {5, 0x20FF, 181 * -4 + -181 * 6, 181 * 6 + -181 * -4, 0x2000},
        // Angle -0x4080: angle >> 8 = -65 (arithmetic), b = 65: sin 255, cos -6; spin -65 * 256.
        {5, -0x4080, -6 * -4 + 255 * 6, -6 * 6 + 255 * -4, -65 * 256},
        {64, -0x4080, 255 * 4, -6 * 4, -65 * 256},
    };
    for (const Case& c : cases)
    {
        CExplosion* p = Spawn(0x10000, 0x20000, c.angle, 1, c.flags);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x - 0x10000, c.dx) << c.flags << " " << c.angle;
        EXPECT_EQ(p->y - 0x20000, c.dy) << c.flags << " " << c.angle;
        EXPECT_EQ(p->spin, c.spin) << c.flags << " " << c.angle;
        pool.Clear();
        pool.Init();
    }
}

TEST_F(ExplosionPool, UpdateMovesDampsAndStopsSlowSpeeds)
{
    pool.Init();
    CExplosion* p = Spawn(1000, 2000);
    ASSERT_NE(p, nullptr);
    p->vx = 100;
    p->vy = -100;
    p->vz = 40;
    p->damping = 160;
    p->spinRate = -300;
    pool.Update();
    EXPECT_EQ(p->x, 1100);
    EXPECT_EQ(p->y, 1900);
    EXPECT_EQ(p->z, 40);
    // 100 * 160 >> 8 = 62 and -16000 >> 8 = -63 (rounded down): both below 64, both stop.
    EXPECT_EQ(p->vx, 0);
    EXPECT_EQ(p->vy, 0);
    EXPECT_EQ(p->vz, 40);  // the height speed is never damped
    EXPECT_EQ(p->spin, -300);
    pool.Update();
    EXPECT_EQ(p->x, 1100);
    EXPECT_EQ(p->z, 80);
    EXPECT_EQ(p->spin, -600);

    struct Case
    {
        i16 v, damping, next;
    };
    const Case cases[] = {
        {103, 160, 64},    // 16480 >> 8 = 64: not below 64, kept
        {-103, 160, -65},  // -16480 >> 8 = -65
        {102, 160, 0},     // 63
        {-102, 160, -64},  // -16320 >> 8 = -63.75, rounded down to -64: kept
        {64, 256, 64},
        {63, 256, 0},
        {-64, 256, -64},
        {1000, -256, -1000},
        {30000, 300, 35156 - 65536},  // 16-bit result: 9000000 >> 8 = 35156 wraps
    };
    for (const Case& c : cases)
    {
        p->vx = c.v;
        p->vy = c.v;
        p->damping = c.damping;
        pool.Update();
        EXPECT_EQ(p->vx, c.next) << c.v << " " << c.damping;
        EXPECT_EQ(p->vy, c.next) << c.v << " " << c.damping;
    }
}

TEST_F(ExplosionPool, FreeParticlesDoNotMove)
{
    pool.Init();
    CExplosion* p = pool.Particle(0);
    p->vx = 500;
    pool.Update();
    EXPECT_EQ(p->x, 0);
}

TEST_F(ExplosionPool, DrawQueuesFramesUntilTheScriptHasPlayedThrough)
{
    pool.Init();
    CExplosion* p = Spawn(100 << 8, (120 << 8) + 255, 0, 3, 0);
    ASSERT_NE(p, nullptr);
    for (int frame = 0; frame < 2; ++frame)
    {
        NextFrame();
        pool.Draw();
        ASSERT_EQ(Queued(3), 1) << frame;
        const DrawQueueEntry& e = Entry(3, 0);
        EXPECT_EQ(e.image, p->sprite);
        EXPECT_EQ(e.x, 100);
        EXPECT_EQ(e.y, 120);
        EXPECT_EQ(e.angle, 0);
        EXPECT_EQ(e.scale, 256);
        EXPECT_EQ(e.flags, 0);
        EXPECT_EQ(CExplosionTestEngine::FrameOf(e), frame);
        EXPECT_EQ(p->frame, frame);
    }
    // The third tick shows frame 2 but passes the script's end: freed, not drawn.
    NextFrame();
    pool.Draw();
    EXPECT_EQ(Queued(3), 0);
    EXPECT_EQ(p->isFree, 1);
    EXPECT_EQ(p->frame, 255);
    EXPECT_EQ(pool.LiveCount(), 0);
}

TEST_F(ExplosionPool, ParticlesWithoutAScriptEndAtTheirFirstDraw)
{
    // No animation table (sprite flag 0x40) and a table of no commands: no
    // script runs past its end, so the first draw frees the particle
    // undrawn, as one zero-tick pass of a single frame would. Five spawns a
    // frame for 200 frames never find the pool full.
    pool.Init();
    const std::vector<u8> records[] = {{0, 0, 0x40, 0}, AnimatedRecord({})};
    for (const std::vector<u8>& r : records)
        for (int frame = 0; frame < 200; ++frame)
        {
            NextFrame();
            for (int i = 0; i < 5; ++i)
                ASSERT_NE(pool.Spawn(CByteCursor(r.data(), r.size()), 0, 0, 0, 3, 0), nullptr) << frame;
            EXPECT_EQ(pool.LiveCount(), 5);
            pool.Draw();
            EXPECT_EQ(Queued(3), 0);
            ASSERT_EQ(pool.LiveCount(), 0) << frame;
        }
}

TEST_F(ExplosionPool, ParticlesThatNeverPlayThroughEndAfterTheirLongestLife)
{
    // A script resting on a stop command (0x83) and one whose loop of count 1
    // repeats for ever never report their end; each particle is drawn for
    // 1,023 frames and freed at its 1,024th draw, so a full pool empties.
    pool.Init();
    const std::vector<u8> records[] = {AnimatedRecord({Range(1, 0, 0, 1), 0x83000000u}),
                                       AnimatedRecord({Range(1, 0, 0, 1), 0x40000001u})};
    for (const std::vector<u8>& r : records)
    {
        for (int i = 0; i < CExplosionPool::kCapacity; ++i)
            ASSERT_NE(pool.Spawn(CByteCursor(r.data(), r.size()), 0, 0, 0, 3, 0), nullptr);
        for (int frame = 1; frame < 1024; ++frame)
        {
            NextFrame();
            pool.Draw();
            ASSERT_EQ(Queued(3), CExplosionPool::kCapacity) << frame;
        }
        NextFrame();
        pool.Draw();
        EXPECT_EQ(Queued(3), 0);
        EXPECT_EQ(pool.LiveCount(), 0);
    }
}

TEST_F(ExplosionPool, SpinDrawsRotatedByItsHighByte)
{
    pool.Init();
    CExplosion* p = Spawn(50 << 8, 60 << 8, 0x2000, 4, 0);
    ASSERT_NE(p, nullptr);
    p->spinRate = 0x0180;
    pool.Update();  // spin 0x2180
    pool.Draw();
    ASSERT_EQ(Queued(4), 1);
    EXPECT_EQ(Entry(4, 0).angle, 0x21);
    EXPECT_EQ(Entry(4, 0).scale, 256);
    // A no-rotation sprite is queued unrotated.
    p->sprite->noRotation = 1;
    NextFrame();
    pool.Draw();
    EXPECT_EQ(Entry(4, 0).angle, 0);
}

// z = 64 pixels: k = 192, f = 65536 / 192 = 341. At pixel (200, 150) with the
// view origin (10, 20) on the 304 x 336 buffer:
// x: ((200 - 152) * 341 >> 8) - (10 * 170 >> 7) + 152 - 200 + 10 = 63 - 13 - 38 = 12;
// y: ((150 - 168) * 341 >> 8) - (20 * 170 >> 7) + 168 - 150 + 20 = -24 - 26 + 38 = -12.
TEST_F(ExplosionPool, HeightShiftsTowardTheViewCentreWithFlag32)
{
    pool.Init();
    engine.originX = 10;
    engine.originY = 20;
    struct Case
    {
        int flags;
        i32 z;
        int x, y;
    };
    const Case cases[] = {
        {0x20, 64 << 8, 212, 138},
        {0x00, 64 << 8, 200, 150},  // no flag 32: no shift
        {0x30, 64 << 8, 212, 138},  // unscaled changes the call only
        {0x20, 0, 200, 150},        // no height: no shift
        // z = -256 pixels: k = 512, f = 128: x: (48 * 128 >> 8) - (10 * 64 >> 7) + 152 - 200 + 10 = 24 - 5
        // - 38. y: (-18 * 128 >> 8) - (20 * 64 >> 7) + 168 - 150 + 20 = -9 - 10 + 38.
        {0x20, -256 * 256, 181, 169},
    };
    for (const Case& c : cases)
    {
        CExplosion* p = Spawn(200 << 8, 150 << 8, 0, 5, c.flags);
        ASSERT_NE(p, nullptr);
        p->z = c.z;
        NextFrame();
        pool.Draw();
        ASSERT_EQ(Queued(5), 1) << c.flags << " " << c.z;
        EXPECT_EQ(Entry(5, 0).x, c.x) << c.flags << " " << c.z;
        EXPECT_EQ(Entry(5, 0).y, c.y) << c.flags << " " << c.z;
        EXPECT_EQ(Entry(5, 0).angle, 0);
        pool.Clear();
        pool.Init();
    }
}

TEST_F(ExplosionPool, AnimationHidesTurnsAndBlends)
{
    pool.Init();
    // 0x82 with 0x04: hidden; 0x85 selector 0: the angle 16; 0x87: blend 2.
    const std::vector<u32> hidden = {0x82000401, Range(63, 0, 0, 0)};
    const std::vector<u32> turned = {0x85000010, Range(63, 0, 0, 0)};
    const std::vector<u32> blended = {0x87000002, Range(63, 0, 0, 0)};
    // The particles' animations play from the records: all three stay alive.
    const std::vector<u8> records[] = {AnimatedRecord(hidden), AnimatedRecord(turned),
                                       AnimatedRecord(blended)};
    CExplosion* made[3];
    for (int i = 0; i < 3; ++i)
        made[i] = pool.Spawn(CByteCursor(records[i].data(), records[i].size()), (40 + 20 * i) << 8, 40 << 8,
                             0, 1 + i, 0);
    CExplosion *a = made[0], *b = made[1], *c = made[2];
    ASSERT_TRUE(a && b && c);
    pool.Draw();
    EXPECT_EQ(Queued(1), 0);  // hidden, yet alive
    EXPECT_EQ(a->isFree, 0);
    ASSERT_EQ(Queued(2), 1);
    EXPECT_EQ(b->spin, 16 << 8);
    EXPECT_EQ(Entry(2, 0).angle, 16);
    ASSERT_EQ(Queued(3), 1);
    EXPECT_EQ(c->sprite->blend, 2);
    EXPECT_EQ(c->animation->flags & CAnimSequencer::kFlagBlendNew, 0);  // taken
    EXPECT_EQ(pool.LiveCount(), 3);
}

TEST_F(ExplosionPool, EngineEntryPointsForward)
{
    EXPECT_EQ(SpawnExplosion(&engine, CByteCursor(record.data(), record.size()), 0, 0, 0, 0, 0), nullptr);
    ExplosionPoolInit(&engine);
    EXPECT_EQ(pool.Size(), 128);
    CExplosion* p =
        SpawnExplosion(&engine, CByteCursor(record.data(), record.size()), 9 << 8, 9 << 8, 0, 0, 0);
    ASSERT_EQ(p, pool.Particle(0));
    p->vx = 256;
    p->damping = 256;
    ExplosionPoolStep(&engine);
    EXPECT_EQ(p->x, 10 << 8);
    ExplosionPoolDraw(&engine);
    EXPECT_EQ(Queued(0), 1);
    ExplosionPoolClear(&engine);
    EXPECT_EQ(pool.Size(), 0);
    // Without a pool (or an engine) they do nothing.
    engine.explosionPool = nullptr;
    ExplosionPoolInit(&engine);
    ExplosionPoolStep(&engine);
    ExplosionPoolDraw(&engine);
    ExplosionPoolClear(nullptr);
    EXPECT_EQ(SpawnExplosion(&engine, CByteCursor(record.data(), record.size()), 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(pool.Size(), 0);
}

// Room for whole particles only: the filling ends at the first that does
// not fit, and a particle whose sprite or animation found no room is
// returned whole.
TEST(ExplosionPoolHeap, FillingEndsWhereTheHeapRunsOut)
{
    const u32 particle = HeapUnits(sizeof(CExplosion));
    const u32 sprite = HeapUnits(sizeof(CSprite));
    const u32 animation = HeapUnits(sizeof(CHeapAnimSequencer));
    const u32 whole = particle + sprite + animation;
    struct Case
    {
        u32 room;
        int size;
    };
    const Case cases[] = {
        {0, 0},
        {particle, 0},                      // no room for the sprite
        {particle + sprite, 0},             // no room for the animation
        {3 * whole, 3},                     //
        {3 * whole + particle + sprite, 3}  // the fourth is given back
    };
    for (const Case& c : cases)
    {
        CExplosionTestEngine small;
        CExplosionPool smallPool(&small);
        small.LeaveFree(c.room);
        ASSERT_EQ(small.FreeBytes(), c.room);
        smallPool.Init();
        EXPECT_EQ(smallPool.Size(), c.size) << c.room;
        EXPECT_EQ(small.FreeBytes(), c.room - static_cast<u32>(c.size) * whole) << c.room;
        std::vector<u8> r = AnimatedRecord({Range(1, 0, 0, 2)});
        for (int i = 0; i < c.size; ++i)
            EXPECT_NE(smallPool.Spawn(CByteCursor(r.data(), r.size()), 0, 0, 0, 0, 0), nullptr);
        EXPECT_EQ(smallPool.Spawn(CByteCursor(r.data(), r.size()), 0, 0, 0, 0, 0), nullptr);
        smallPool.Update();
        smallPool.Draw();
        smallPool.Clear();
        EXPECT_EQ(small.FreeBytes(), c.room);
    }
}

// The engine object owns the pool: made by Init, forwarded to, deleted with it.
TEST(ApplicationExplosions, ForwardsToItsPool)
{
    CApplication app;
    new CHeap(&app);
    app.drawQueue = new (&app) CDrawQueue(&app);
    EXPECT_EQ(app.SpawnExplosion(CByteCursor(), 0, 0, 0, 0, 0), nullptr);  // no pool yet
    app.InitExplosions();
    app.explosionPool = new CExplosionPool(&app);
    app.explosionDetail = 0;
    app.InitExplosions();
    EXPECT_EQ(app.explosionPool->Size(), 96);
    const std::vector<u8> plain = {0, 0, 0x40, 0};  // no frame set, no table: ends at its first draw
    CExplosion* p = app.SpawnExplosion(CByteCursor(plain.data(), plain.size()), 0, 0, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    p->vy = 512;
    p->damping = 256;
    app.UpdateExplosions();
    EXPECT_EQ(p->y, 512);
    EXPECT_EQ(app.explosionPool->LiveCount(), 1);
    app.DrawExplosions();
    EXPECT_EQ(app.explosionPool->LiveCount(), 0);
    app.ClearExplosions();
    EXPECT_EQ(app.explosionPool->Size(), 0);
    app.InitExplosions();  // deleted with the engine object, particles and all
}

}  // namespace
