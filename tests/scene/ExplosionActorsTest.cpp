// Explosion emitters and pieces in an object list: timing, the order of the
// random draws, the pieces' sprites, debris and trails, checked through the
// list, the pool and the queued draw entries.
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPiece.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "tests/scene/ExplosionTestEngine.h"
#include "tools/writers/ExplosionWriters.h"
#include "tools/writers/GraphicsWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

constexpr u32 Range(u32 passes, u32 ticks, u32 first, u32 last)
{
    return passes << 24 | ticks << 16 | first << 8 | last;
}
// Frame k shown for ever (63 passes of one tick, then again).
const std::vector<u32> kHold[4] = {
    {Range(63, 0, 0, 0)}, {Range(63, 0, 1, 1)}, {Range(63, 0, 2, 2)}, {Range(63, 0, 3, 3)}};

struct ExplosionActors : testing::Test
{
    CExplosionTestEngine engine;
    CExplosionPool pool{&engine};
    CObjectList* list;
    std::vector<std::vector<u8>> templates;  // kept: pieces read their records in place

    ExplosionActors()
    {
        engine.explosionPool = &pool;
        pool.Init();
        list = new (&engine) CObjectList(&engine);
        engine.objectList = list;
        engine.randomB.Seed(20261212, 0x1234);
    }
    ~ExplosionActors() override
    {
        delete list;
        engine.objectList = nullptr;
        engine.explosionPool = nullptr;
    }

    CByteCursor Template(const SExplosionTemplateDesc& d)
    {
        templates.push_back(ExplosionTemplateBytes(d));
        return CByteCursor(templates.back().data(), templates.back().size());
    }
    int CountOfType(i32 type) const
    {
        int n = 0;
        for (CGameObject* o = list->Head(); o; o = o->Next())
            n += o->GetType() == type;
        return n;
    }
    CExplosionPiece* LastPiece() const
    {
        CExplosionPiece* last = nullptr;
        for (CGameObject* o = list->Head(); o; o = o->Next())
            if (o->GetType() == kObjectExplosionPiece)
                last = static_cast<CExplosionPiece*>(o);
        return last;
    }
    CExplosionPiece* AddPiece(const SExplosionTemplateDesc& d, i32 x = 100, i32 y = 120, int layer = 4)
    {
        auto* piece = new (&engine) CExplosionPiece(layer, &engine, x, y, Template(d));
        list->AddTail(piece);
        return piece;
    }
    void ClearQueue() { engine.drawQueue->ClearLayers(0x1FF, false); }
    int Queued(int layer) const { return engine.drawQueue->Count(layer); }
    const DrawQueueEntry& Entry(int layer, int i) const { return engine.drawQueue->Entries(layer)[i]; }
};

// A template whose pieces show nothing: they end at their first Draw.
SExplosionTemplateDesc Empty()
{
    return SExplosionTemplateDesc();
}

TEST_F(ExplosionActors, EmitterDropsPiecesEveryIntervalFramesUntilItsLifetimeEnds)
{
    struct Case
    {
        i16 interval;
        u32 lifetime;
        std::vector<int> drops;  // frames (from 1) that drop a piece
        int endsAt;              // 0: never
    };
    const Case cases[] = {
        {3, 10, {1, 4, 7, 10}, 10},
        {0, 3, {1, 2, 3}, 3},
        {1, 4, {1, 2, 3, 4}, 4},
        {2, 0, {1, 3, 5, 7, 9, 11}, 0},  // lifetime 0: never ends by itself
        {-1, 5, {1}, 5},                 // a negative interval never counts down again
        {0, 1, {1}, 1},
    };
    for (const Case& c : cases)
    {
        SExplosionTemplateDesc d = Empty();
        d.interval = static_cast<u16>(c.interval);
        d.lifetime = c.lifetime;
        auto* emitter = new (&engine) CExplosionEmitter(2, &engine, 50, 60, Template(d), 0, 0);
        list->AddTail(emitter);
        std::vector<int> drops;
        int endsAt = 0;
        for (int frame = 1; frame <= 12; ++frame)
        {
            const int before = CountOfType(kObjectExplosionPiece);
            emitter->Update();
            if (CountOfType(kObjectExplosionPiece) > before)
                drops.push_back(frame);
            if (!endsAt && !emitter->InList())
                endsAt = frame;
            if (endsAt)
                break;
        }
        EXPECT_EQ(drops, c.drops) << c.interval << " " << c.lifetime;
        EXPECT_EQ(endsAt, c.endsAt) << c.interval << " " << c.lifetime;
        EXPECT_EQ(list->IsPending(emitter), c.endsAt != 0);
        if (c.endsAt)
            list->DeleteDeferred();
        else
        {
            list->Remove(emitter);
            delete emitter;
        }
        while (CGameObject* o = list->Head())
        {
            list->Remove(o);
            delete o;
        }
    }
}

TEST_F(ExplosionActors, EmitterWithoutLifetimeKeepsDroppingThroughTheList)
{
    SExplosionTemplateDesc d = Empty();
    d.interval = 4;
    auto* emitter = new (&engine) CExplosionEmitter(2, &engine, 50, 60, Template(d), 0, 0);
    list->AddTail(emitter);
    for (int frame = 0; frame < 400; ++frame)
        list->Update();  // each piece ends at its first Draw
    EXPECT_TRUE(emitter->InList());
    EXPECT_EQ(list->Head(), emitter);
    EXPECT_EQ(list->Tail(), emitter);
    EXPECT_EQ(emitter->Timer(), 3 - 399 % 4);
}

// The angle, then the x distance, then the y distance, from the second stream.
TEST_F(ExplosionActors, EmitterDrawsAngleThenXThenY)
{
    struct Case
    {
        u8 useCreator;
        i32 creatorX, creatorY;
        i32 spreadX, spreadY;  // what the emitter uses
    };
    const Case cases[] = {{0, 99, 99, 10, 3}, {1, 7, 25, 7, 25}};
    for (const Case& c : cases)
    {
        SExplosionTemplateDesc d = Empty();
        d.spreadX = 10;
        d.spreadY = 3;
        d.useCreatorSpread = c.useCreator;
        d.interval = 100;
        auto* emitter =
            new (&engine) CExplosionEmitter(2, &engine, 500, 600, Template(d), c.creatorX, c.creatorY);
        list->AddTail(emitter);
        EXPECT_EQ(emitter->SpreadX(), c.spreadX);
        EXPECT_EQ(emitter->SpreadY(), c.spreadY);
        RandomStream expect = engine.randomB;
        const i32 a = static_cast<i32>(expect.Next() & 255);
        const i32 rx = static_cast<i32>(expect.Next() & 255) * c.spreadX;
        const i32 ry = static_cast<i32>(expect.Next() & 255) * c.spreadY;
        emitter->Update();
        CExplosionPiece* piece = LastPiece();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->X(), 500 + Sar(FixCos(a) * rx, 16));
        EXPECT_EQ(piece->Y(), 600 + Sar(FixSin(a) * ry, 16));
        EXPECT_EQ(engine.randomB.state, expect.state);  // three draws, no more
        // Nothing is drawn until the next piece is due.
        emitter->Update();
        EXPECT_EQ(engine.randomB.state, expect.state);
        delete list;
        list = new (&engine) CObjectList(&engine);
        engine.objectList = list;
    }
}

// Hand-worked: angle 64 (cos 0, sin 256) puts the piece straight below by
// (256 * ry) >> 16 = ry / 256; angle 0 straight to the right.
TEST_F(ExplosionActors, EmitterOffsetWorkedByHand)
{
    // Find seeds whose first draw gives angle 0 and angle 64.
    for (const u32 wanted : {0u, 64u})
    {
        u32 seed = 1;
        for (;; ++seed)
        {
            RandomStream probe;
            probe.Seed(seed, 0x1234);
            if ((probe.Next() & 255) == wanted)
                break;
        }
        engine.randomB.Seed(seed, 0x1234);
        RandomStream copy = engine.randomB;
        copy.Next();
        const u32 rx = copy.Next() & 255, ry = copy.Next() & 255;
        SExplosionTemplateDesc d = Empty();
        d.spreadX = 256;
        d.spreadY = 512;
        d.interval = 100;
        auto* emitter = new (&engine) CExplosionEmitter(2, &engine, 0, 0, Template(d), 0, 0);
        list->AddTail(emitter);
        emitter->Update();
        CExplosionPiece* piece = LastPiece();
        ASSERT_NE(piece, nullptr);
        if (wanted == 0)
        {
            EXPECT_EQ(piece->X(), static_cast<i32>(rx));  // 256 * rx * 256 >> 16
            EXPECT_EQ(piece->Y(), 0);
        }
        else
        {
            EXPECT_EQ(piece->X(), 0);
            EXPECT_EQ(piece->Y(), static_cast<i32>(2 * ry));
        }
        list->Remove(piece);
        delete piece;
        list->Remove(emitter);
        delete emitter;
    }
}

TEST_F(ExplosionActors, DamagedTemplateMakesNoExplosion)
{
    std::vector<u8> cut = ExplosionTemplateBytes(Empty());
    cut.pop_back();
    const u32 before = engine.randomB.state;
    auto* emitter =
        new (&engine) CExplosionEmitter(2, &engine, 0, 0, CByteCursor(cut.data(), cut.size()), 0, 0);
    list->AddTail(emitter);
    auto* piece = new (&engine) CExplosionPiece(2, &engine, 0, 0, CByteCursor(cut.data(), cut.size()));
    list->AddTail(piece);
    EXPECT_EQ(piece->DebrisCount(), 0);
    list->Update();
    EXPECT_EQ(list->Head(), nullptr);  // both ended in their first frame
    EXPECT_EQ(engine.randomB.state, before);
    EXPECT_EQ(Queued(2), 0);
}

TEST_F(ExplosionActors, PieceWithoutSpritesOrDebrisEndsAtItsFirstDraw)
{
    AddPiece(Empty());
    list->Update();
    EXPECT_EQ(list->Head(), nullptr);
    for (int layer = 0; layer < 9; ++layer)
        EXPECT_EQ(Queued(layer), 0);
}

TEST_F(ExplosionActors, PieceDrawsSecondFirstThirdUntilEachIsDone)
{
    SExplosionTemplateDesc d = Empty();
    d.pieceFlags = 7;
    d.first = SpriteRecordBytes(0, 0, 0, &kHold[0]);
    const std::vector<u32> once = {Range(1, 0, 1, 2)};  // frames 1, 2 once
    d.second = SpriteRecordBytes(0, 0, 0, &once);
    d.third = SpriteRecordBytes(0, 0, 0, &kHold[3]);
    CExplosionPiece* piece = AddPiece(d, 100, 120, 4);
    ASSERT_NE(piece, nullptr);
    const std::vector<std::vector<int>> frames = {{1, 0, 3}, {2, 0, 3}, {0, 3}, {0, 3}};
    for (size_t f = 0; f < frames.size(); ++f)
    {
        ClearQueue();
        piece->Draw();
        ASSERT_EQ(Queued(4), static_cast<int>(frames[f].size())) << f;
        for (size_t i = 0; i < frames[f].size(); ++i)
        {
            EXPECT_EQ(CExplosionTestEngine::FrameOf(Entry(4, static_cast<int>(i))), frames[f][i]) << f;
            EXPECT_EQ(Entry(4, static_cast<int>(i)).x, 100);
            EXPECT_EQ(Entry(4, static_cast<int>(i)).y, 120);
        }
    }
    EXPECT_TRUE(piece->Done(1));
    EXPECT_FALSE(piece->Done(0));
    EXPECT_TRUE(piece->InList());
}

TEST_F(ExplosionActors, PieceEndsWhenItsSpritesAreDone)
{
    SExplosionTemplateDesc d = Empty();
    d.pieceFlags = 2;  // the second sprite only
    const std::vector<u32> once = {Range(1, 0, 0, 1)};
    d.second = SpriteRecordBytes(0, 0, 0, &once);
    d.first = SpriteRecordBytes(0, 0, 0, &kHold[2]);  // present, not shown
    CExplosionPiece* piece = AddPiece(d);
    EXPECT_EQ(piece->SpriteAt(0), nullptr);
    EXPECT_TRUE(piece->Done(0));
    EXPECT_TRUE(piece->Done(2));
    piece->Draw();
    piece->Draw();  // frame 1, and the script has played through
    EXPECT_EQ(Queued(4), 2);
    EXPECT_TRUE(piece->Done(1));
    EXPECT_TRUE(piece->InList());
    piece->Draw();
    EXPECT_EQ(Queued(4), 2);
    EXPECT_FALSE(piece->InList());
    EXPECT_TRUE(list->IsPending(piece));
}

// A sprite without an animation table (or with an empty one) never runs past
// a script's end; a script that rests on a stop (0x83) or loops for ever with
// a loop of count 1 never does either. The first is shown once, at frame 0,
// as a one-frame script would be; the others are shown for 1,023 draws and
// the piece ends at its 1,024th, as a pool particle does.
TEST_F(ExplosionActors, PiecesWhoseSpritesNeverPlayThroughEnd)
{
    const std::vector<u32> none, stop = {Range(1, 0, 1, 1), 0x83000000u},
                                 loop = {Range(1, 0, 1, 1), 0x40000001u};
    struct Case
    {
        const char* name;
        std::vector<u8> record;
        int shown, firstFrame;
    };
    const Case cases[] = {{"no table", SpriteRecordBytes(0, 0, 0), 1, 0},
                          {"empty table", SpriteRecordBytes(0, 0, 0, &none), 1, 0},
                          {"stop", SpriteRecordBytes(0, 0, 0, &stop), 1023, 1},
                          {"loop", SpriteRecordBytes(0, 0, 0, &loop), 1023, 1}};
    for (const Case& c : cases)
    {
        SExplosionTemplateDesc d = Empty();
        d.pieceFlags = 1;
        d.first = c.record;
        CExplosionPiece* piece = AddPiece(d, 100, 120, 4);
        int shown = 0;
        for (int draw = 1; draw <= 2000 && piece->InList(); ++draw)
        {
            ClearQueue();
            piece->Draw();
            if (Queued(4) == 0)
                continue;
            ASSERT_EQ(Queued(4), 1) << c.name;
            if (shown++ == 0)
            {
                EXPECT_EQ(CExplosionTestEngine::FrameOf(Entry(4, 0)), c.firstFrame) << c.name;
            }
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_FALSE(piece->InList()) << c.name;
        list->DeleteDeferred();
    }

    // A debris part without a table is drawn once too; the piece goes on.
    SExplosionTemplateDesc d = Empty();
    d.pieceFlags = 1;
    d.first = SpriteRecordBytes(0, 0, 0, &kHold[2]);
    d.debrisCount = 1;
    d.debris = SpriteRecordBytes(0, 0, 0);
    CExplosionPiece* piece = AddPiece(d, 100, 120, 4);
    for (int draw = 1; draw <= 3; ++draw)
    {
        ClearQueue();
        piece->Draw();
        EXPECT_EQ(Queued(4), draw == 1 ? 2 : 1) << draw;
        EXPECT_EQ(piece->Debris(0)->alive, 0) << draw;
    }
    EXPECT_TRUE(piece->InList());
}

// Under a view that stands still (the test engine's origin does not move) an
// emitter that never ends drops a piece every frame. A piece whose sprite has
// no table is drawn in the frame it is dropped and ends in the next; pieces that play for their longest life
// pile up to the emitter's limit. Once the emitter is gone, every piece ends and the heap holds what it held
// before.
TEST_F(ExplosionActors, EmitterUnderAStillViewKeepsItsPiecesBounded)
{
    const std::vector<u32> loop = {Range(1, 0, 1, 1), 0x40000001u};
    struct Case
    {
        const char* name;
        std::vector<u8> record;
        int most;  // pieces alive at once, counted between frames
    };
    const Case cases[] = {{"no table", SpriteRecordBytes(0, 0, 0), 1},
                          {"loop", SpriteRecordBytes(0, 0, 0, &loop), CExplosionEmitter::kMaxLivePieces}};
    for (const Case& c : cases)
    {
        SExplosionTemplateDesc d = Empty();
        d.pieceFlags = 1;
        d.first = c.record;
        d.interval = 0;
        d.lifetime = 0;
        const CByteCursor t = Template(d);
        const u32 level = engine.FreeBytes();
        auto* emitter = new (&engine) CExplosionEmitter(2, &engine, 50, 60, t, 0, 0);
        list->AddTail(emitter);
        int most = 0;
        for (int frame = 0; frame < 3000; ++frame)
        {
            ClearQueue();
            list->Update();
            most = std::max(most, CountOfType(kObjectExplosionPiece));
        }
        EXPECT_EQ(most, c.most) << c.name;
        EXPECT_EQ(emitter->LivePieces(), c.most) << c.name;
        list->DeferDelete(emitter);
        int frames = 0;
        while (list->Head() && frames < 1100)
        {
            ClearQueue();
            list->Update();
            ++frames;
        }
        EXPECT_EQ(list->Head(), nullptr) << c.name;
        EXPECT_LE(frames, 1024) << c.name;
        EXPECT_EQ(engine.FreeBytes(), level) << c.name;
    }
}

TEST_F(ExplosionActors, PieceEndsFarBelowTheView)
{
    struct Case
    {
        i32 viewY, pieceY;
        bool ends;
    };
    for (const Case c :
         {Case{100, 470, false}, Case{100, 471, true}, Case{-400, -29, true}, Case{0, -500, false}})
    {
        engine.originY = c.viewY;
        CExplosionPiece* piece = AddPiece(Empty(), 10, c.pieceY);
        piece->Update();
        EXPECT_EQ(piece->InList(), !c.ends) << c.viewY << " " << c.pieceY;
        list->Remove(piece);
        list->DeleteDeferred();
        if (!c.ends)
            delete piece;
    }
}

// N parts from a random start, (65536 / N) << 8 apart, each turned by
// (r & 31) - 16 steps; speed + ((r & 3) - 2) * 128. Draws: the start, then
// per part the turn and the speed.
TEST_F(ExplosionActors, DebrisSpreadsInAnEvenStar)
{
    struct Case
    {
        u8 count;
        i32 step;  // worked by hand: (65536 / N) << 8
    };
    for (const Case c : {Case{1, 0x1000000}, Case{3, 21845 << 8}, Case{4, 0x400000}, Case{7, 9362 << 8}})
    {
        SExplosionTemplateDesc d = Empty();
        d.debrisCount = c.count;
        d.debrisSpeed = 0x300;
        d.debrisDamping = 200;
        d.trailDamping = 0x123456;
        d.trailLength = 5;
        d.trailInterval = 9;
        d.debris = SpriteRecordBytes(0, 0, 0, &kHold[1]);
        RandomStream expect = engine.randomB;
        CExplosionPiece* piece = AddPiece(d, 30, 40);
        ASSERT_EQ(piece->DebrisCount(), c.count);
        const i32 start = static_cast<i32>((expect.Next() & 255) << 16);
        for (int i = 0; i < c.count; ++i)
        {
            const SExplosionDebris& part = *piece->Debris(i);
            const i32 turn = static_cast<i32>(expect.Next() & 31) - 16;
            const i32 boost = static_cast<i32>(expect.Next() & 3) - 2;
            EXPECT_EQ(part.direction, WrapAdd(start + i * c.step, turn * 65536)) << int(c.count) << " " << i;
            EXPECT_EQ(part.speed, 0x300 + boost * 128);
            EXPECT_EQ(part.x, 30 << 8);
            EXPECT_EQ(part.y, 40 << 8);
            EXPECT_EQ(part.damping, 200);
            EXPECT_EQ(part.trailDamping, 0x3456);
            EXPECT_EQ(part.trailLength, 5);
            EXPECT_EQ(part.trailInterval, 9);
            EXPECT_EQ(part.made, 0);
            EXPECT_EQ(part.countdown, 0);
            EXPECT_EQ(part.alive, 1);
            EXPECT_NE(part.sprite, nullptr);
        }
        EXPECT_EQ(engine.randomB.state, expect.state);
    }
}

TEST_F(ExplosionActors, DebrisMovesSlowsAndLeavesATrail)
{
    SExplosionTemplateDesc d = Empty();
    d.debrisCount = 1;
    d.debrisSpeed = 0x400;
    d.debrisDamping = 192;
    d.trailDamping = 0xF0;
    d.trailInterval = 2;
    d.trailLength = 3;
    const std::vector<u32> thrice = {Range(1, 0, 0, 2)};  // frames 0, 1, 2: played through at the third
    d.debris = SpriteRecordBytes(0, 0, 0, &thrice);
    d.trail = SpriteRecordBytes(0, 0, 0, &kHold[3]);
    d.pieceFlags = 4;  // a third sprite keeps the piece going
    d.third = SpriteRecordBytes(0, 0, 0, &kHold[2]);
    CExplosionPiece* piece = AddPiece(d, 100, 120, 6);
    const SExplosionDebris& part = *piece->Debris(0);
    const i32 a = (part.direction >> 16) & 255;
    const i32 cs = FixCos(a), sn = FixSin(a);
    i32 x = part.x, y = part.y, speed = part.speed;
    const std::vector<int> spawnsAt = {1, 3, 5};  // countdown from 0: the first Draw spawns
    for (int draw = 1; draw <= 8; ++draw)
    {
        ClearQueue();
        const int liveBefore = pool.LiveCount();
        piece->Draw();
        // The part is drawn at its position before the move, while its
        // animation runs; the third sprite after it.
        ASSERT_EQ(Queued(6), draw <= 3 ? 2 : 1) << draw;
        if (draw <= 3)
        {
            EXPECT_EQ(CExplosionTestEngine::FrameOf(Entry(6, 0)), draw - 1);
            EXPECT_EQ(Entry(6, 0).x, Sar(x, 8));
            EXPECT_EQ(Entry(6, 0).y, Sar(y, 8));
        }
        EXPECT_EQ(CExplosionTestEngine::FrameOf(Entry(6, Queued(6) - 1)), 2);
        EXPECT_EQ(part.alive, draw < 3 ? 1 : 0);  // drawn, then found played through
        const bool spawned = std::find(spawnsAt.begin(), spawnsAt.end(), draw) != spawnsAt.end();
        ASSERT_EQ(pool.LiveCount(), liveBefore + (spawned ? 1 : 0)) << draw;
        if (spawned)
        {
            const CExplosion& p = *pool.Particle(liveBefore);
            EXPECT_EQ(p.x, x);
            EXPECT_EQ(p.y, y);
            EXPECT_EQ(p.vx, static_cast<i16>(Sar(cs * speed, 8)));
            EXPECT_EQ(p.vy, static_cast<i16>(Sar(sn * speed, 8)));
            EXPECT_EQ(p.damping, 0xF0);
            EXPECT_EQ(p.layer, 6);
            EXPECT_EQ(p.flags, 24);
            EXPECT_EQ(p.unscaled, 1);
        }
        x += Sar(cs * speed, 8);
        y += Sar(sn * speed, 8);
        speed = Sar(192 * speed, 8);
        EXPECT_EQ(part.x, x) << draw;
        EXPECT_EQ(part.y, y) << draw;
        EXPECT_EQ(part.speed, speed) << draw;
    }
    EXPECT_EQ(part.made, 3);
}

TEST_F(ExplosionActors, TrailCountsParticlesTheFullPoolDidNotGive)
{
    std::vector<u8> puff = SpriteRecordBytes(0, 0, 0, &kHold[0]);
    while (pool.Spawn(CByteCursor(puff.data(), puff.size()), 0, 0, 0, 0, 0))
    {
    }
    SExplosionTemplateDesc d = Empty();
    d.debrisCount = 2;
    d.trailInterval = 1;
    d.trailLength = 2;
    d.debris = SpriteRecordBytes(0, 0, 0, &kHold[1]);
    d.trail = SpriteRecordBytes(0, 0, 0, &kHold[3]);
    d.pieceFlags = 1;
    d.first = SpriteRecordBytes(0, 0, 0, &kHold[0]);
    CExplosionPiece* piece = AddPiece(d);
    for (int i = 0; i < 4; ++i)
        piece->Draw();
    EXPECT_EQ(piece->Debris(0)->made, 2);
    EXPECT_EQ(piece->Debris(1)->made, 2);
    EXPECT_EQ(pool.LiveCount(), 128);
}

// Under the sanitizers: each allocation that finds no room is done without.
TEST_F(ExplosionActors, PieceWithoutRoomShowsWhatFits)
{
    SExplosionTemplateDesc d = Empty();
    d.pieceFlags = 1;
    d.first = SpriteRecordBytes(0, 0, 0, &kHold[0]);
    d.debrisCount = 2;
    d.trailInterval = 1;
    d.trailLength = 1;
    d.debris = SpriteRecordBytes(0, 0, 0, &kHold[1]);
    d.trail = SpriteRecordBytes(0, 0, 0, &kHold[3]);
    const CByteCursor t = Template(d);
    const u32 piece = HeapUnits(sizeof(CExplosionPiece));
    const u32 sprite = HeapUnits(sizeof(CSprite)) + HeapUnits(sizeof(CHeapAnimSequencer));
    const u32 array = HeapUnits(2 * sizeof(SExplosionDebris));
    struct Case
    {
        u32 room;
        bool made, first;
        int debris, aliveDebris;
    };
    const Case cases[] = {
        {0, false, false, 0, 0},
        {piece, true, false, 0, 0},                  // no sprite, no debris array: ends at once
        {piece + sprite, true, true, 0, 0},          // no debris array
        {piece + sprite + array, true, true, 2, 0},  // parts without sprites still fly
        {piece + sprite + array + sprite, true, true, 2, 1},
        {piece + 3 * sprite + array, true, true, 2, 2},
    };
    for (const Case& c : cases)
    {
        CExplosionTestEngine small;
        CExplosionPool smallPool(&small);
        small.explosionPool = &smallPool;
        smallPool.Init();
        const u32 withoutList = small.FreeBytes();
        auto* smallList = new (&small) CObjectList(&small);
        const u32 listBytes = withoutList - small.FreeBytes();
        small.objectList = smallList;
        small.LeaveFree(c.room);
        auto* p = new (&small) CExplosionPiece(3, &small, 50, 50, t);
        ASSERT_EQ(p != nullptr, c.made) << c.room;
        if (p)
        {
            smallList->AddTail(p);
            EXPECT_EQ(p->SpriteAt(0) != nullptr, c.first) << c.room;
            EXPECT_EQ(p->DebrisCount(), c.debris) << c.room;
            int alive = 0;
            for (int i = 0; i < p->DebrisCount(); ++i)
                alive += p->Debris(i)->alive;
            EXPECT_EQ(alive, c.aliveDebris) << c.room;
            EXPECT_EQ(small.FreeBytes(), 0u) << c.room;
            smallList->Update();
            smallList->Update();
            EXPECT_EQ(smallList->Head() != nullptr, c.first) << c.room;
            EXPECT_EQ(smallPool.LiveCount(), c.debris) << c.room;  // one trail particle each
        }
        delete smallList;
        small.objectList = nullptr;
        EXPECT_EQ(small.FreeBytes(), c.room + listBytes) << c.room;
        small.explosionPool = nullptr;
    }
}

TEST_F(ExplosionActors, EmitterWithoutRoomForAPieceGoesOn)
{
    SExplosionTemplateDesc d = Empty();
    d.interval = 0;
    d.lifetime = 3;
    auto* emitter = new (&engine) CExplosionEmitter(2, &engine, 0, 0, Template(d), 0, 0);
    list->AddTail(emitter);
    engine.LeaveFree(0);
    RandomStream expect = engine.randomB;
    for (int i = 0; i < 3; ++i)
    {
        emitter->Update();
        EXPECT_EQ(list->Head(), i < 2 ? emitter : nullptr);
        for (int k = 0; k < 3; ++k)
            expect.Next();
        EXPECT_EQ(engine.randomB.state, expect.state);  // the draws happen all the same
    }
    EXPECT_TRUE(list->IsPending(emitter));
}

}  // namespace

namespace
{

// The object list steps the pool after the actors' Update and draws it after their Draw.
TEST_F(ExplosionActors, ObjectListStepsAndDrawsThePool)
{
    const std::vector<u8> puff = SpriteRecordBytes(0, 0, 0, &kHold[2]);
    CExplosion* p = pool.Spawn(CByteCursor(puff.data(), puff.size()), 40 << 8, 50 << 8, 0, 7, 0);
    ASSERT_NE(p, nullptr);
    p->vx = 512;
    p->damping = 256;
    list->Update();
    EXPECT_EQ(p->x, 42 << 8);
    ASSERT_EQ(Queued(7), 1);
    EXPECT_EQ(Entry(7, 0).x, 42);  // drawn after the step
    EXPECT_EQ(CExplosionTestEngine::FrameOf(Entry(7, 0)), 2);
}

}  // namespace
