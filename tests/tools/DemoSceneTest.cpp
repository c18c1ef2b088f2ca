// The demo data's paths, explosion templates and explosion frames, read back
// through the game's own readers: points on the paths worked out by hand,
// the templates' heads, and sprite records that name frames the bank has.
#include "tools/demo/DemoScene.h"

#include "engine/ByteStream.h"
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "scene/CTrajectory.h"
#include "scene/CTrajectorySet.h"
#include "scene/ExplosionTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr i32 kPx = 65536;  // one pixel in 16.16

const std::vector<u8>& EntryBytes(const std::vector<DemoEntry>& entries, const std::string& name)
{
    static const std::vector<u8> none;
    for (const DemoEntry& e : entries)
        if (e.first == name)
            return e.second;
    ADD_FAILURE() << name;
    return none;
}

struct SAt
{
    int call;  // PositionAt calls made, counted from 1
    i32 x, y;  // 16.16
    i32 end;
};

// Walks the path and checks the point of each listed call.
void ExpectWalk(CTrajectory& path, const std::vector<SAt>& want, const char* what)
{
    int call = 0;
    for (const SAt& w : want)
    {
        STrajectoryPoint p;
        i32 end = -1;
        while (call < w.call)
        {
            path.PositionAt(&p, &end);
            ++call;
        }
        EXPECT_EQ(p.x, w.x) << what << " call " << w.call;
        EXPECT_EQ(p.y, w.y) << what << " call " << w.call;
        EXPECT_EQ(end, w.end) << what << " call " << w.call;
    }
}

void ExpectWaypoints(const CTrajectory& path, const std::vector<std::pair<i32, i32>>& want, const char* what)
{
    ASSERT_EQ(path.GetPointCount(), static_cast<int>(want.size())) << what;
    for (size_t i = 0; i < want.size(); ++i)
    {
        i32 x = 0, y = 0;
        path.GetPoint(static_cast<int>(i), &x, &y);
        EXPECT_EQ(x, want[i].first) << what << " waypoint " << i;
        EXPECT_EQ(y, want[i].second) << what << " waypoint " << i;
    }
}

struct DemoScene : testing::Test
{
    CEngine engine;
    std::vector<DemoEntry> entries = MakeDemoScene();

    DemoScene() { new CHeap(&engine); }
};
}  // namespace

TEST_F(DemoScene, EntriesInOrder)
{
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].first, "a001.dat");
    EXPECT_EQ(entries[1].first, "trajectories.dat");
    EXPECT_EQ(entries[2].first, "menu_trajs.dat");
    EXPECT_EQ(entries[3].first, "wybuchy.dat");
}

// The pass: from (152, -20) to (152, 352), controls at 104 and 228, 128
// frames of 512. Call 64 is t = 0.5, where the weights are 8192, 24576,
// 24576, 8192: y = 8192 (-20 + 352) + 24576 (104 + 228) = 10878976 = 166 px.
// The loop: centre (152, 140), radius 80, controls 44 from the ends, four
// quarters of 32 frames (step 2048). Call 16 is t = 0.5 of the first quarter
// (152, 60) (196, 60) (232, 96) (232, 140):
//   x = 8192 (152 + 232) + 24576 (196 + 232) = 13664256 (208.5 px)
//   y = 8192 (60 + 140) + 24576 (60 + 96) = 5472256 (83.5 px)
// Call 129 is the end (at the start point again); call 130 starts over at t
// = 2048, u = 63488: w0 = (63488^2 >> 16 = 61504) 63488 >> 16 = 59582,
// w2 = (6144 63488 >> 16 = 5952) 63488 >> 16 = 5766, w3 = (190464 2048 >> 16
// = 5952) 2048 >> 16 = 186, w1 = (2048^2 >> 16 = 64) 2048 >> 16 = 2:
//   x = 59582 152 + 5766 196 + 186 232 + 2 232 = 10230216
//   y = 59582 60 + 5766 60 + 186 96 + 2 140 = 3939016
// The S: call 32 is t = 0.5 of (80, -20) (80, 80) (224, 60) (224, 160):
//   x = 8192 (80 + 224) + 24576 (80 + 224) = 152 px
//   y = 8192 (-20 + 160) + 24576 (80 + 60) = 4587520 = 70 px
TEST_F(DemoScene, GamePathsWalkedByHand)
{
    const std::vector<u8>& file = EntryBytes(entries, "trajectories.dat");
    CTrajectorySet set(&engine);
    ASSERT_NE(set.LoadFromMemory(file.data(), file.size(), true), nullptr);
    ASSERT_EQ(set.Count(), 3u);

    CTrajectory* pass = set.CreateTrajectory(0, 0, 0);
    ASSERT_NE(pass, nullptr);
    ExpectWaypoints(*pass, {{152, -20}, {152, 352}}, "pass");
    ExpectWalk(
        *pass,
        {{64, 152 * kPx, 166 * kPx, 0}, {128, 152 * kPx, 352 * kPx, 0}, {129, 152 * kPx, 352 * kPx, 1}},
        "pass");

    CTrajectory* loop = set.CreateTrajectory(1, 0, 0);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->GetFlags(), CTrajectory::kLoop);
    ExpectWaypoints(*loop, {{152, 60}, {232, 140}, {152, 220}, {72, 140}, {152, 60}}, "loop");
    ExpectWalk(*loop,
               {{16, 13664256, 5472256, 0},
                {32, 232 * kPx, 140 * kPx, 0},
                {64, 152 * kPx, 220 * kPx, 0},
                {96, 72 * kPx, 140 * kPx, 0},
                {128, 152 * kPx, 60 * kPx, 0},
                {129, 152 * kPx, 60 * kPx, 1},
                {130, 10230216, 3939016, 0}},
               "loop");

    CTrajectory* s = set.CreateTrajectory(2, 0, 0);
    ASSERT_NE(s, nullptr);
    ExpectWaypoints(*s, {{80, -20}, {224, 160}, {80, 356}}, "S");
    ExpectWalk(*s,
               {{32, 152 * kPx, 70 * kPx, 0}, {64, 224 * kPx, 160 * kPx, 0}, {128, 80 * kPx, 356 * kPx, 0}},
               "S");
    delete pass;
    delete loop;
    delete s;
}

// The menu pass runs from (-40, 84) to (344, 84) with controls at 88 and 216:
// at call 64 x = 8192 (-40 + 344) + 24576 (88 + 216) = 152 px. The stars'
// orbit: 12 points of the ellipse about (152, 283) with radii 100 and 18,
// clockwise from its top (path 3) or its bottom (path 4), every 30 degrees:
// x = 152 + 100 cos a, y = 283 + 18 sin a rounded, so (152, 265) at the top,
// (202, 267) at 300 degrees (50 and 15.6 from the middle), (239, 274) at
// 330 (86.6 and 9), (252, 283) at 0, ... and the first point again last;
// a star that reaches it goes on at point 1.
TEST_F(DemoScene, MenuPaths)
{
    const std::vector<u8>& file = EntryBytes(entries, "menu_trajs.dat");
    CTrajectorySet set(&engine);
    ASSERT_NE(set.LoadFromMemory(file.data(), file.size(), true), nullptr);
    ASSERT_EQ(set.Count(), 5u);
    CTrajectory* pass = set.CreateTrajectory(0, 0, 0);
    ASSERT_NE(pass, nullptr);
    ExpectWaypoints(*pass, {{-40, 84}, {344, 84}}, "pass");
    ExpectWalk(*pass, {{64, 152 * kPx, 84 * kPx, 0}}, "pass");
    CTrajectory* loop = set.CreateTrajectory(1, 0, 0);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->GetFlags(), CTrajectory::kLoop);
    ExpectWaypoints(*loop, {{152, 68}, {252, 168}, {152, 268}, {52, 168}, {152, 68}}, "loop");
    CTrajectory* s = set.CreateTrajectory(2, 0, 0);
    ASSERT_NE(s, nullptr);
    ExpectWaypoints(*s, {{-20, 100}, {160, 236}, {324, 100}}, "S");
    const std::vector<std::pair<i32, i32>> orbit = {
        {152, 265}, {202, 267}, {239, 274}, {252, 283}, {239, 292}, {202, 299}, {152, 301},
        {102, 299}, {65, 292},  {52, 283},  {65, 274},  {102, 267}, {152, 265}};
    CTrajectory* fromTop = set.CreateTrajectory(3, 0, 0);
    CTrajectory* fromBottom = set.CreateTrajectory(4, 0, 0);
    ASSERT_NE(fromTop, nullptr);
    ASSERT_NE(fromBottom, nullptr);
    ExpectWaypoints(*fromTop, orbit, "orbit from the top");
    std::vector<std::pair<i32, i32>> turned(orbit.begin() + 6, orbit.end() - 1);
    turned.insert(turned.end(), orbit.begin(), orbit.begin() + 7);
    ExpectWaypoints(*fromBottom, turned, "orbit from the bottom");
    for (const CTrajectory* orbitPath : {fromTop, fromBottom})
    {
        EXPECT_EQ(orbitPath->GetRestartIndex(), 1);
        EXPECT_EQ(orbitPath->GetFlags() & CTrajectory::kLoop, 0);
    }
    delete pass;
    delete loop;
    delete s;
    delete fromTop;
    delete fromBottom;
}

// The bank's frame sets: sizes and frame counts, and a few pixels of the
// fireball. Its first frame is a disc of radius 2 in flame (2) round a disc
// of radius 1 in hot (3); with the centre between pixels 7 and 8, pixel
// (7, 7) is 1 + 1 = 2 half-pixels squared from it (hot), (6, 7) is 9 + 1 =
// 10 <= 16 (flame) and (6, 6) 18 > 16 (see-through). The last frame is a
// smoke (1) ring of radius 7: (1, 7) is 169 + 1 <= 196, (0, 7) 225 + 1 is not.
TEST_F(DemoScene, ExplosionBankFrames)
{
    const std::vector<u8>& file = EntryBytes(entries, "a001.dat");
    CPlainRecordFile bank(&engine, 0);
    ASSERT_NE(bank.LoadFromMemory(file.data(), file.size(), false), nullptr);
    ASSERT_EQ(bank.Count(), 4u);
    struct Case
    {
        u16 side, frames;
    };
    const Case cases[] = {{16, 5}, {8, 2}, {8, 3}, {24, 3}};
    for (u32 i = 0; i < bank.Count(); ++i)
    {
        CByteCursor c = bank.RecordCursor(i);
        EXPECT_EQ(ReadU32(c), 28u) << i;  // pixels after the 28-byte head
        c.Skip(4);
        EXPECT_EQ(ReadU16(c), cases[i].side * cases[i].side) << i;
        EXPECT_EQ(ReadU16(c), cases[i].frames) << i;
        c.Skip(10);
        EXPECT_EQ(ReadU8(c), cases[i].side) << i;
        EXPECT_EQ(ReadU8(c), cases[i].side) << i;
    }
    const u8* fireball = bank.RecordPtr(0) + 28;
    EXPECT_EQ(fireball[7 * 16 + 7], 3);
    EXPECT_EQ(fireball[7 * 16 + 6], 2);
    EXPECT_EQ(fireball[6 * 16 + 6], 0);
    EXPECT_EQ(fireball[0], 0);
    const u8* last = fireball + 4 * 256;
    EXPECT_EQ(last[7 * 16 + 7], 1);
    EXPECT_EQ(last[7 * 16 + 1], 1);
    EXPECT_EQ(last[7 * 16 + 0], 0);
}

// Every template reads whole; every sprite record a piece uses names a frame
// set of bank 1 through a table of one frame range within that set's frames,
// and the records it does not use are the empty one (id -1).
TEST_F(DemoScene, ExplosionTemplatesUseTheBanksFrames)
{
    const std::vector<u8>& file = EntryBytes(entries, "wybuchy.dat");
    CPlainRecordFile templates(&engine, 0);
    ASSERT_NE(templates.LoadFromMemory(file.data(), file.size(), false), nullptr);
    ASSERT_EQ(templates.Count(), 4u);
    struct Case
    {
        u8 debris, flags, trailLength, useCreatorSpread;
        u16 interval;
        u32 lifetime;
    };
    const Case cases[] = {{0, 1, 0, 0, 5, 15}, {6, 3, 4, 0, 6, 30}, {10, 4, 3, 1, 3, 9}, {2, 1, 2, 0, 10, 0}};
    const u16 frameCounts[4] = {5, 2, 3, 3};  // fireball, chunk, puff, flash
    for (u32 i = 0; i < templates.Count(); ++i)
    {
        SExplosionTemplate t;
        ASSERT_TRUE(ReadExplosionTemplate(ExplosionTemplateRecord(&templates, i), &t)) << i;
        const Case& c = cases[i];
        EXPECT_EQ(t.debrisCount, c.debris) << i;
        EXPECT_EQ(t.pieceFlags, c.flags) << i;
        EXPECT_EQ(t.trailLength, c.trailLength) << i;
        EXPECT_EQ(t.useCreatorSpread, c.useCreatorSpread) << i;
        EXPECT_EQ(t.interval, c.interval) << i;
        EXPECT_EQ(t.lifetime, c.lifetime) << i;
        const struct
        {
            CByteCursor record;
            bool used;
        } records[] = {{t.first, (c.flags & 1) != 0},
                       {t.debris, c.debris > 0},
                       {t.trail, c.debris > 0 && c.trailLength > 0},
                       {t.second, (c.flags & 2) != 0},
                       {t.third, (c.flags & 4) != 0}};
        for (const auto& r : records)
        {
            CByteCursor s = r.record;
            const u16 id = ReadU16(s);
            const u8 flags = ReadU8(s);
            const u8 bankNumber = ReadU8(s);
            if (!r.used)
            {
                EXPECT_EQ(id, 0xFFFF) << i;
                continue;
            }
            ASSERT_LT(id, 4) << i;
            EXPECT_EQ(flags, 0) << i;
            EXPECT_EQ(bankNumber, 1) << i;
            EXPECT_EQ(ReadU8(s), 1) << i;  // one command
            s.Skip(3);
            const u32 range = ReadU32(s);
            EXPECT_EQ(range >> 30, 0u) << i;  // a frame range
            EXPECT_LT(range & 0xFF, frameCounts[id]) << i;
            EXPECT_LT((range >> 8) & 0xFF, frameCounts[id]) << i;
            EXPECT_FALSE(s.overrun) << i;
        }
    }
    // The blast's debris record byte by byte: the chunk (frame set 1) of bank
    // 1, frames 0 to 1 a tick each, six passes.
    SExplosionTemplate blast;
    ASSERT_TRUE(ReadExplosionTemplate(ExplosionTemplateRecord(&templates, 1), &blast));
    const std::vector<u8> want = {1, 0, 0, 1, 1, 0, 0, 0, 0x01, 0x00, 0x01, 0x06};
    ASSERT_EQ(blast.debris.Remaining(), want.size());
    EXPECT_EQ(std::vector<u8>(blast.debris.pos, blast.debris.pos + want.size()), want);
}
