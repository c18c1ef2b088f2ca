// Trajectories: the record as read, the walk along the curve frame by frame
// (16.16 pixels), a segment's length and the walk by distance, waypoints, the
// relative start, looping, and records with no segments. Every record sits in
// a buffer of exactly its size, so a read past it shows under the address
// sanitizer.
#include "scene/CTrajectory.h"

#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "scene/CTrajectorySet.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/PakWriter.h"
#include "tools/writers/TrajectoryWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<u8>;

namespace
{
constexpr i32 kPx = 65536;  // one pixel in 16.16

// A copy of some bytes in a heap block of exactly their size.
class CExactBuffer
{
public:
    explicit CExactBuffer(const Bytes& bytes) : m_size(bytes.size()), m_data(new u8[bytes.size()])
    {
        std::copy(bytes.begin(), bytes.end(), m_data.get());
    }
    CByteCursor Cursor() const { return CByteCursor(m_data.get(), m_size); }
    const u8* Data() const { return m_data.get(); }

private:
    size_t m_size;
    std::unique_ptr<u8[]> m_data;
};

struct SStep
{
    i32 x, y, end;
};

// The next n steps of a walk.
std::vector<SStep> Walk(CTrajectory& path, int n)
{
    std::vector<SStep> steps;
    for (int i = 0; i < n; ++i)
    {
        STrajectoryPoint p;
        p.z = 99;
        i32 end = 99;
        path.PositionAt(&p, &end);
        EXPECT_EQ(p.z, 0);
        steps.push_back({p.x, p.y, end});
    }
    return steps;
}

void ExpectSteps(const std::vector<SStep>& got, const std::vector<SStep>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].x, want[i].x) << what << " step " << i + 1;
        EXPECT_EQ(got[i].y, want[i].y) << what << " step " << i + 1;
        EXPECT_EQ(got[i].end, want[i].end) << what << " step " << i + 1;
    }
}

// A straight curve along x from 0 to 30 with its control points at 10 and 20
// (a third and two thirds), so B(t) = 30 t as long as the weights are exact.
STrajCurveDesc StraightX(u16 frames)
{
    return TrajCurve({0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, frames);
}

STrajDesc OneCurve(const STrajCurveDesc& curve, bool relative = false, bool loop = false)
{
    STrajDesc path;
    path.relative = relative;
    path.loop = loop;
    path.curves = {curve};
    return path;
}
}  // namespace

// Written byte by byte: one segment, 2 frames of step 0x8000. The points in
// record order are start (0, 0), end (30, 0), control 10 beside the start,
// control 20 beside the end. At t = 0x8000 (u = 0x8000):
//   w0 = ((u u >> 16) u) >> 16 = (0x4000 * 0x8000) >> 16 = 0x2000 = 8192
//   w2 = ((3t u >> 16) u) >> 16 = (0xC000 * 0x8000) >> 16 = 0x6000 = 24576
//   w3 = 24576, w1 = 8192 likewise
//   x = 8192 * 0 + 24576 * 10 + 24576 * 20 + 8192 * 30 = 983040 = 15 px.
// At t = 0x10000 only w1 = 65536 is left: x = 30 px. Then the path is over:
// its end point, end = 1, on every later call (no loop).
TEST(Trajectory, HandWrittenStraightSegment)
{
    const CExactBuffer record(Bytes{
        0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // n = 4: one segment; flags 0; restart 0
        0x00, 0x00, 0x00, 0x00,                          // weight
        0x00, 0x80, 0x00, 0x00,                          // step 0x8000
        0x02, 0x00,                                      // 2 frames
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // start (0, 0)
        0x1E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // end (30, 0)
        0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // control (10, 0)
        0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // control (20, 0)
    });
    CTrajectory path(nullptr, record.Cursor(), 50, 60);  // not relative: the start is ignored
    EXPECT_EQ(path.GetCountWord(), 4);
    EXPECT_EQ(path.GetSegmentCount(), 1u);
    EXPECT_EQ(path.GetFlags(), 0);
    EXPECT_EQ(path.GetStartX(), 0);
    EXPECT_EQ(path.GetStartY(), 0);
    ExpectSteps(Walk(path, 4), {{15 * kPx, 0, 0}, {30 * kPx, 0, 0}, {30 * kPx, 0, 1}, {30 * kPx, 0, 1}},
                "hand");
    EXPECT_EQ(path.GetElapsed(), 0x10000);  // the calls past the end add nothing
    path.ResetTime();
    ExpectSteps(Walk(path, 1), {{15 * kPx, 0, 0}}, "after ResetTime");

    ASSERT_EQ(path.GetPointCount(), 2);
    i32 x = -1, y = -1;
    path.GetPoint(0, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    path.GetPoint(1, &x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 0);
}

// 4 frames of 0x4000: t = 0x4000 (u = 0xC000) gives w0 = ((0xC000^2 >> 16)
// 0xC000) >> 16 = (0x9000 * 0xC000) >> 16 = 27648, w2 = 27648 (3t = u),
// w3 = ((0x24000 * 0x4000 >> 16) 0x4000) >> 16 = (0x9000 * 0x4000) >> 16 =
// 9216, w1 = (0x1000 * 0x4000) >> 16 = 1024; x = 27648 * 10 + 9216 * 20 + 1024
// * 30 = 491520 = 7.5 px. t = 0xC000 mirrors it: 9216 * 10 + 27648 * 20 +
// 27648 * 30 = 22.5 px.
TEST(Trajectory, QuarterSteps)
{
    const CExactBuffer record(TrajectoryRecordBytes(OneCurve(StraightX(4))));
    CTrajectory path(nullptr, record.Cursor(), 0, 0);
    ExpectSteps(Walk(path, 5),
                {{491520, 0, 0}, {15 * kPx, 0, 0}, {1474560, 0, 0}, {30 * kPx, 0, 0}, {30 * kPx, 0, 1}},
                "quarters");
}

// 3 frames of 65536 / 3 = 21845: the weights truncate, and each is formed
// left to right. At t = 21845, u = 43691:
//   w0: 43691 * 43691 = 1908903481 >> 16 = 29127; * 43691 = 1272587757 >> 16 = 19418
//   w2: 3t = 65535; * 43691 = 2863290685 >> 16 = 43690; * 43691 = 1908860790 >> 16 = 29126
//   w3: 3u = 131073; * 21845 = 2863289685 >> 16 = 43690; * 21845 = 954408050 >> 16 = 14563
//       (t t first would give 7281, then 131073 * 7281 >> 16 = 14562)
//   w1: 21845 * 21845 = 477204025 >> 16 = 7281; * 21845 = 159053445 >> 16 = 2426
//   x = 19418 * 0 + 29126 * 10 + 14563 * 20 + 2426 * 30 = 655300
// At t = 43690 (u = 21846) the same steps give w0 2427, w2 14564, w3 29126,
// w1 19417: x = 145640 + 582520 + 582510 = 1310670.
// At t = 65535 (u = 1) the last frame stops short of the end:
//   w0 = (1 * 1 >> 16 = 0) * 1 >> 16 = 0; w2 = (196605 * 1 >> 16 = 2) * 1 >> 16 = 0
//   w3 = (3 * 65535 >> 16 = 2) * 65535 >> 16 = 1
//   w1 = (65535 * 65535 >> 16 = 65534) * 65535 >> 16 = 65533
//   x = 1 * 20 + 65533 * 30 = 1966010 (not 30 px = 1966080)
// and the call after it is the end point itself.
TEST(Trajectory, ThirdStepsTruncateInOrder)
{
    const CExactBuffer record(TrajectoryRecordBytes(OneCurve(StraightX(3))));
    CTrajectory path(nullptr, record.Cursor(), 0, 0);
    ExpectSteps(Walk(path, 5),
                {{655300, 0, 0}, {1310670, 0, 0}, {1966010, 0, 0}, {30 * kPx, 0, 1}, {30 * kPx, 0, 1}},
                "thirds");
}

// The same weights on negative points: from (-30, -60) over controls
// (-20, -40), (-10, -20) to (0, 0). A term w * (p * 65536) >> 16 is exactly
// w * p, negative or not: at t = 21845
//   x = 19418 * -30 + 29126 * -20 + 14563 * -10 + 2426 * 0 = -1310690
//   y = 19418 * -60 + 29126 * -40 + 14563 * -20 = -2621380
// and at t = 65535: x = 1 * -10 = -10, y = 1 * -20 = -20.
TEST(Trajectory, NegativeCoordinates)
{
    const CExactBuffer record(TrajectoryRecordBytes(
        OneCurve(TrajCurve({-30, -60, 0}, {-20, -40, 0}, {-10, -20, 0}, {0, 0, 0}, 3))));
    CTrajectory path(nullptr, record.Cursor(), 0, 0);
    const std::vector<SStep> steps = Walk(path, 4);
    EXPECT_EQ(steps[0].x, -1310690);
    EXPECT_EQ(steps[0].y, -2621380);
    EXPECT_EQ(steps[2].x, -10);
    EXPECT_EQ(steps[2].y, -20);
    EXPECT_EQ(steps[3].x, 0);
    EXPECT_EQ(steps[3].y, 0);
    EXPECT_EQ(steps[3].end, 1);
    i32 x = 0, y = 0;
    path.GetPoint(0, &x, &y);
    EXPECT_EQ(x, -30);
    EXPECT_EQ(y, -60);
}

// Two straight segments of 2 frames each: along x from 0 to 30, then along y
// from 0 to 30 at x = 30 (controls at thirds, so the half step is the middle).
// Segment 0 covers elapsed 0..65536 (2 x 0x8000); the third call finds
// 0 + 65536 not beyond 65536 and goes on in segment 1 at t = 0x8000.
// Without the loop flag the end repeats; with it, the call after the end
// starts again at the first step.
TEST(Trajectory, TwoSegmentsWithAndWithoutLoop)
{
    for (const bool loop : {false, true})
    {
        STrajDesc desc;
        desc.loop = loop;
        desc.curves = {StraightX(2), TrajCurve({30, 0, 0}, {30, 10, 0}, {30, 20, 0}, {30, 30, 0}, 2)};
        const CExactBuffer record(TrajectoryRecordBytes(desc));
        CTrajectory path(nullptr, record.Cursor(), 0, 0);
        EXPECT_EQ(path.GetFlags(), loop ? CTrajectory::kLoop : 0);
        const SStep after = loop ? SStep{15 * kPx, 0, 0} : SStep{30 * kPx, 30 * kPx, 1};
        ExpectSteps(Walk(path, 7),
                    {{15 * kPx, 0, 0},
                     {30 * kPx, 0, 0},
                     {30 * kPx, 15 * kPx, 0},
                     {30 * kPx, 30 * kPx, 0},
                     {30 * kPx, 30 * kPx, 1},
                     after,
                     loop ? SStep{30 * kPx, 0, 0} : after},
                    loop ? "loop" : "no loop");
    }
}

// A segment with no frames (or no step) covers nothing and is passed over.
TEST(Trajectory, EmptySegmentIsPassedOver)
{
    STrajDesc desc;
    desc.curves = {TrajCurve({5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}, 0), StraightX(2)};
    EXPECT_EQ(desc.curves[0].step, 0u);
    const CExactBuffer record(TrajectoryRecordBytes(desc));
    CTrajectory path(nullptr, record.Cursor(), 0, 0);
    ExpectSteps(Walk(path, 3), {{15 * kPx, 0, 0}, {30 * kPx, 0, 0}, {30 * kPx, 0, 1}}, "skip");
}

// Waypoints are each segment's start, then the last segment's end; an index
// past the last (or a negative one) gives the last. Segment 0's end is not a
// waypoint: segment 1's start follows it. Flags: bit 0 and bit 1 as masked values.
TEST(Trajectory, WaypointsAndTheirFlags)
{
    STrajDesc desc;
    desc.restart = 1;
    desc.curves = {TrajCurve({1, 2, 1}, {}, {}, {77, 77, 3}, 2), TrajCurve({3, 4, 2}, {}, {}, {5, -6, 3}, 2)};
    const CExactBuffer record(TrajectoryRecordBytes(desc));
    CTrajectory path(nullptr, record.Cursor(), 0, 0);
    EXPECT_EQ(path.GetRestartIndex(), 1);
    ASSERT_EQ(path.GetPointCount(), 3);
    struct Case
    {
        int index;
        i32 x, y, flag1, flag2;
        u8 flags;
        size_t offset;  // of the point in the record: 8 + 10 * 2 = 28 for the segments
    };
    const Case cases[] = {
        {0, 1, 2, 1, 0, 1, 28},       // segment 0's start
        {1, 3, 4, 0, 2, 2, 28 + 32},  // segment 1's start
        {2, 5, -6, 1, 2, 3, 28 + 32 + 8},
        {3, 5, -6, 1, 2, 3, 28 + 32 + 8},
        {1000, 5, -6, 1, 2, 3, 28 + 32 + 8},
        {-1, 5, -6, 1, 2, 3, 28 + 32 + 8},
    };
    for (const Case& c : cases)
    {
        i32 x = 0, y = 0, flag1 = -1, flag2 = -1;
        path.GetPoint(c.index, &x, &y, &flag1, &flag2);
        EXPECT_EQ(x, c.x) << c.index;
        EXPECT_EQ(y, c.y) << c.index;
        EXPECT_EQ(flag1, c.flag1) << c.index;
        EXPECT_EQ(flag2, c.flag2) << c.index;
        EXPECT_EQ(path.GetPointFlags(c.index), c.flags) << c.index;
        EXPECT_EQ(path.GetPointData(c.index), record.Data() + c.offset) << c.index;
        path.GetPoint(c.index, &x, &y);  // the flag outputs are optional
    }
}

// With the relative flag the start point (10, 20) is kept as 24.8 (2560,
// 5120): waypoints move by whole pixels, while PositionAt adds the 24.8 value
// to its 16.16 result (15 px + 2560, i.e. 1/256 of the start in pixels).
// A second walker over the same record has its own start and begins afresh.
TEST(Trajectory, RelativeStartAndASecondWalker)
{
    STrajDesc desc = OneCurve(StraightX(2), true);
    desc.restart = 2;
    desc.curves[0].weight = 9;
    const CExactBuffer record(TrajectoryRecordBytes(desc));
    CTrajectory path(nullptr, record.Cursor(), 10, 20);
    EXPECT_EQ(path.GetStartX(), 2560);
    EXPECT_EQ(path.GetStartY(), 5120);
    i32 x = 0, y = 0;
    path.GetPoint(1, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 20);
    ExpectSteps(Walk(path, 1), {{15 * kPx + 2560, 5120, 0}}, "relative");

    CTrajectory second(path, -5, 7);
    EXPECT_EQ(second.GetStartX(), -1280);
    EXPECT_EQ(second.GetStartY(), 1792);
    EXPECT_EQ(second.GetElapsed(), 0);
    EXPECT_EQ(second.GetRestartIndex(), 2);
    EXPECT_EQ(second.GetTotalWeight(), 9u);
    EXPECT_EQ(second.GetPointData(0), path.GetPointData(0));  // the same record
    ExpectSteps(Walk(second, 3),
                {{15 * kPx - 1280, 1792, 0}, {30 * kPx - 1280, 1792, 0}, {30 * kPx - 1280, 1792, 1}},
                "second");
    ExpectSteps(Walk(path, 1), {{30 * kPx + 2560, 5120, 0}}, "first walks on");
}

// The count word's low two bits are ignored (7 >> 2 = 1 segment); the
// weights' total wraps as 32-bit (5 + 0xFFFFFFFF = 4).
TEST(Trajectory, CountWordAndWeights)
{
    STrajDesc desc = OneCurve(StraightX(2));
    desc.countLowBits = 3;
    CExactBuffer record(TrajectoryRecordBytes(desc));
    CTrajectory path(nullptr, record.Cursor(), 0, 0);
    EXPECT_EQ(path.GetCountWord(), 7);
    EXPECT_EQ(path.GetSegmentCount(), 1u);
    EXPECT_EQ(path.GetPointCount(), 2);

    desc = OneCurve(StraightX(2));
    desc.curves.push_back(StraightX(2));
    desc.curves[0].weight = 5;
    desc.curves[1].weight = 0xFFFFFFFF;
    const CExactBuffer two(TrajectoryRecordBytes(desc));
    EXPECT_EQ(CTrajectory(nullptr, two.Cursor(), 0, 0).GetTotalWeight(), 4u);
}

// A null record, a count below 4, a head cut short and a record too short for
// the segments it announces all give a path without segments: one waypoint,
// the start point with no flags, and PositionAt at the start point with the
// end reached (the loop flag only sets the walk back to 0).
TEST(Trajectory, NoSegmentsStaysAtTheStart)
{
    STrajDesc two = OneCurve(StraightX(2), true);
    two.curves.push_back(StraightX(2));
    Bytes cut = TrajectoryRecordBytes(two);
    cut.pop_back();  // one byte short of the second segment's last point
    struct Case
    {
        const char* what;
        Bytes bytes;
        u16 flags;
        i32 startX, startY;  // 24.8
    };
    const std::vector<Case> cases = {
        {"null", {}, 0, 0, 0},
        {"count 3, relative and loop", {3, 0, 3, 0, 0, 0, 0, 0}, 3, 2560, -5120},
        {"count 0, not relative", {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
        {"head of 3 bytes", {4, 0, 1}, 0, 0, 0},
        {"short record", cut, 1, 2560, -5120},
    };
    for (const Case& c : cases)
    {
        const CExactBuffer record(c.bytes);
        const CByteCursor cursor = c.bytes.empty() ? CByteCursor() : record.Cursor();
        CTrajectory path(nullptr, cursor, 10, -20);
        EXPECT_EQ(path.GetFlags(), c.flags) << c.what;
        EXPECT_EQ(path.GetSegmentCount(), 0u) << c.what;
        EXPECT_EQ(path.GetPointCount(), 1) << c.what;
        for (const int i : {0, 1, 5, -1})
        {
            i32 x = -1, y = -1, flag1 = -1, flag2 = -1;
            path.GetPoint(i, &x, &y, &flag1, &flag2);
            EXPECT_EQ(x, c.startX / 256) << c.what;
            EXPECT_EQ(y, c.startY / 256) << c.what;
            EXPECT_EQ(flag1, 0) << c.what;
            EXPECT_EQ(flag2, 0) << c.what;
            EXPECT_EQ(path.GetPointFlags(i), 0) << c.what;
            ASSERT_NE(path.GetPointData(i), nullptr) << c.what;
        }
        ExpectSteps(Walk(path, 3),
                    {{c.startX, c.startY, 1}, {c.startX, c.startY, 1}, {c.startX, c.startY, 1}}, c.what);
        EXPECT_EQ(path.GetElapsed(), 0) << c.what;
        CTrajectory second(path, 1, 2);
        EXPECT_EQ(second.GetPointCount(), 1) << c.what;
        ExpectSteps(Walk(second, 1), {{second.GetStartX(), second.GetStartY(), 1}}, c.what);
    }
}

// GetLength sums 16 chords at t = k / 16, where every weight is exact (t and
// u are multiples of 2^12), so on a straight segment with its controls at
// thirds each chord is the same and the sum is 16 times one root. A chord's
// square (px^2) is scaled by powers of 4 into [1024, 4096), where the root
// table holds trunc(65536 sqrt(h)) for even h (h the whole px^2, an odd one
// rounded down), and the root scaled back by the powers of 2:
// - along x to 99: chords of 6.1875 px, square 38.285 px^2, x 64 = 2450.25:
//   sqrt(2450) = 3243866, / 8 = 405483, x 16 = 6487728 (98.995 px);
// - to (90, 120), a 3-4-5 diagonal of 150 px: chords (5.625, 7.5) of 9.375 px,
//   square 87.89 px^2, x 16 = 1406.25: sqrt(1406) = 2457381, / 4 = 614345,
//   x 16 = 9829520 (149.987 px);
// - along x to -3000: chords of 187.5 px, square 35156.25 px^2, / 16 =
//   2197.27: sqrt(2196) = 3071115, x 4 = 12284460, x 16 = 196551360
//   (2999.136 px; the table's step costs up to 0.1%).
// With controls at 25 and 75 the points along x to 100 lie unevenly, but on
// the line, so the chords still add up to 100 px less the roots' truncation.
TEST(Trajectory, LengthOfTheSegment)
{
    struct Case
    {
        const char* what;
        STrajCurveDesc curve;
        bool relative;
        i32 exact;  // -1: only the true length within the tolerance
        i32 trueLength, tolerance;
    };
    const Case cases[] = {
        {"thirds to 99", TrajCurve({0, 0, 0}, {33, 0, 0}, {66, 0, 0}, {99, 0, 0}, 1), false, 6487728,
         99 * kPx, kPx / 32},
        {"thirds to 99, relative start", TrajCurve({0, 0, 0}, {33, 0, 0}, {66, 0, 0}, {99, 0, 0}, 1), true,
         6487728, 99 * kPx, kPx / 32},
        {"3-4-5 diagonal", TrajCurve({0, 0, 0}, {30, 40, 0}, {60, 80, 0}, {90, 120, 0}, 1), false, 9829520,
         150 * kPx, kPx / 32},
        {"long line", TrajCurve({0, 0, 0}, {-1000, 0, 0}, {-2000, 0, 0}, {-3000, 0, 0}, 1), false, 196551360,
         3000 * kPx, kPx},
        {"uneven speed to 100", TrajCurve({0, 0, 0}, {25, 0, 0}, {75, 0, 0}, {100, 0, 0}, 1), false, -1,
         100 * kPx, kPx / 32},
        {"a single point", TrajCurve({7, 7, 0}, {7, 7, 0}, {7, 7, 0}, {7, 7, 0}, 1), false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const CExactBuffer record(TrajectoryRecordBytes(OneCurve(c.curve, c.relative)));
        CTrajectory path(nullptr, record.Cursor(), 40, -30);
        const i32 length = path.GetLength();
        if (c.exact >= 0)
        {
            EXPECT_EQ(length, c.exact) << c.what;
        }
        EXPECT_LE(length, c.trueLength) << c.what;  // chords never exceed the arc, roots truncate
        EXPECT_GE(length, c.trueLength - c.tolerance) << c.what;
    }
}

namespace
{
// How far (16.16 pixels) the current point is from where it was.
double Moved(const STrajectoryPoint& from, const STrajectoryPoint& to)
{
    return std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
}

// Two straight segments of 100 px: along x to (100, 0), then along y to
// (100, 100), controls at a quarter and three quarters (uneven speed).
STrajDesc Corner()
{
    STrajDesc desc;
    desc.curves = {TrajCurve({0, 0, 0}, {25, 0, 0}, {75, 0, 0}, {100, 0, 0}, 1),
                   TrajCurve({100, 0, 0}, {100, 25, 0}, {100, 75, 0}, {100, 100, 0}, 1)};
    return desc;
}

// The bisection stops within 1/64 px by the truncated roots, which lie at
// most 0.1% (1/66 px at 15 px) below the true length, so a move lies within
// 1/32 px of what was asked, also when it is split between two segments.
constexpr i32 kTolerance = kPx / 64;
constexpr double kMoveSlack = kPx / 32.0;
}  // namespace

// Steps of 15 px along the corner: six in the first segment (to 90 px), the
// seventh walks the last 10 px of it and 5 px into the second, from its start;
// the thirteenth ends 5 px short of the end (195 px) and the fourteenth stops
// at the end itself and reports it, as does every call after it. Each call
// keeps its two caller words.
TEST(Trajectory, AdvanceByAlongTwoSegments)
{
    const CExactBuffer record(TrajectoryRecordBytes(Corner()));
    CTrajectory path(nullptr, record.Cursor(), 0, 0);
    STrajectoryPoint before = path.GetCurrentPoint();
    EXPECT_EQ(before.x, 0);
    EXPECT_EQ(before.y, 0);
    // Along the path: x in the first segment, then 100 px + y.
    auto along = [](u32 segment, const STrajectoryPoint& p)
    { return segment == 0 ? static_cast<double>(p.x) : 100.0 * kPx + p.y; };
    double walked = 0;
    for (int call = 1; call <= 13; ++call)
    {
        const u32 segmentBefore = path.GetSegmentIndex();
        const double alongBefore = along(segmentBefore, before);
        EXPECT_FALSE(path.AdvanceBy(15 * kPx, kTolerance, call, -call)) << call;
        EXPECT_EQ(path.GetAdvanceA(), call);
        EXPECT_EQ(path.GetAdvanceB(), -call);
        const STrajectoryPoint now = path.GetCurrentPoint();
        ASSERT_EQ(path.GetSegmentIndex(), call <= 6 ? 0u : 1u) << call;
        if (call <= 6)
        {
            EXPECT_EQ(now.y, 0) << call;
            EXPECT_NEAR(Moved(before, now), 15.0 * kPx, kMoveSlack) << call;
        }
        else
        {
            EXPECT_NEAR(now.x, 100.0 * kPx, 512) << call;  // the weights' sum truncates below 1
        }
        EXPECT_NEAR(along(path.GetSegmentIndex(), now) - alongBefore, 15.0 * kPx, kMoveSlack) << call;
        walked = along(path.GetSegmentIndex(), now);
        before = now;
    }
    EXPECT_NEAR(walked, 195.0 * kPx, 13 * kMoveSlack);
    // The current segment is now the second, about as long as the first.
    EXPECT_NEAR(path.GetLength(), 100.0 * kPx, kPx / 32.0);
    for (int call = 14; call <= 16; ++call)
    {
        EXPECT_TRUE(path.AdvanceBy(15 * kPx, kTolerance, call, 0)) << call;
        EXPECT_EQ(path.GetAdvanceA(), call);
        const STrajectoryPoint end = path.GetCurrentPoint();
        EXPECT_EQ(end.x, 100 * kPx) << call;
        EXPECT_EQ(end.y, 100 * kPx) << call;
        EXPECT_EQ(path.GetSegmentIndex(), 1u);
        EXPECT_EQ(path.GetSegmentParam(), CTrajectory::kOne);
    }
    EXPECT_EQ(path.GetElapsed(), 0);  // PositionAt's walk is apart from this one
}

// 10 px from the start of a straight segment with controls at thirds: the
// point lands 10 px along x (B(t) is 99 t there, up to the weights' truncation).
TEST(Trajectory, AdvanceByTenPixels)
{
    const CExactBuffer record(
        TrajectoryRecordBytes(OneCurve(TrajCurve({0, 0, 0}, {33, 0, 0}, {66, 0, 0}, {99, 0, 0}, 1))));
    CTrajectory path(nullptr, record.Cursor(), 0, 0);
    EXPECT_FALSE(path.AdvanceBy(10 * kPx, kTolerance, 0, 0));
    const STrajectoryPoint p = path.GetCurrentPoint();
    EXPECT_NEAR(p.x, 10.0 * kPx, kMoveSlack);
    EXPECT_EQ(p.y, 0);
    EXPECT_NEAR(path.GetSegmentParam(), 65536.0 * 10 / 99, 64);
}

// On an arch (up to 75 px high) every step is a chord of 7 px within the
// tolerance, the direction turning from step to step; the last step ends on
// the segment's end, shorter, and reports it.
TEST(Trajectory, AdvanceByOnACurveKeepsTheChord)
{
    const CExactBuffer record(
        TrajectoryRecordBytes(OneCurve(TrajCurve({0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}, 1))));
    CTrajectory path(nullptr, record.Cursor(), 0, 0);
    STrajectoryPoint before = path.GetCurrentPoint();
    int calls = 0;
    bool end = false;
    while (!end && calls < 100)
    {
        end = path.AdvanceBy(7 * kPx, kTolerance, 0, 0);
        ++calls;
        const STrajectoryPoint now = path.GetCurrentPoint();
        if (end)
        {
            EXPECT_LE(Moved(before, now), 7.0 * kPx + kMoveSlack);
        }
        else
        {
            EXPECT_NEAR(Moved(before, now), 7.0 * kPx, kMoveSlack) << calls;
        }
        before = now;
    }
    ASSERT_TRUE(end);
    EXPECT_EQ(before.x, 100 * kPx);
    EXPECT_EQ(before.y, 0);
    // The arc is a little longer than the 16 chords; 7 px chords cut its
    // corners a little more.
    const i32 length = path.GetLength();
    EXPECT_GE(calls, length / (7 * kPx));
    EXPECT_LE(calls, length / (7 * kPx) + 2);
}

// Advances that do not move: nothing, less than the tolerance, backward. A
// distance past the whole path stops at its end at once. A second walker
// starts from the beginning. A path without segments does nothing but keep
// the caller's words and reports the end at its start point.
TEST(Trajectory, AdvanceByEdges)
{
    const CExactBuffer record(TrajectoryRecordBytes(Corner()));
    CTrajectory path(nullptr, record.Cursor(), 0, 0);
    for (const i32 distance : {0, kTolerance, -50 * kPx})
    {
        EXPECT_FALSE(path.AdvanceBy(distance, kTolerance, 1, 2)) << distance;
        EXPECT_EQ(path.GetSegmentParam(), 0) << distance;
        EXPECT_EQ(path.GetSegmentIndex(), 0u) << distance;
    }
    EXPECT_TRUE(path.AdvanceBy(1000 * kPx, kTolerance, 3, 4));
    EXPECT_EQ(path.GetSegmentIndex(), 1u);
    EXPECT_EQ(path.GetSegmentParam(), CTrajectory::kOne);
    EXPECT_EQ(path.GetCurrentPoint().y, 100 * kPx);
    CTrajectory second(path, 0, 0);
    EXPECT_EQ(second.GetSegmentIndex(), 0u);
    EXPECT_EQ(second.GetSegmentParam(), 0);
    EXPECT_EQ(second.GetAdvanceA(), 0);
    EXPECT_FALSE(second.AdvanceBy(kPx, kTolerance, 0, 0));

    const CExactBuffer head(Bytes{0, 0, 1, 0, 0, 0, 0, 0});  // no segments, relative
    CTrajectory empty(nullptr, head.Cursor(), 3, -4);
    EXPECT_EQ(empty.GetLength(), 0);
    for (const i32 distance : {0, 10 * kPx})
    {
        EXPECT_TRUE(empty.AdvanceBy(distance, kTolerance, 5, 6)) << distance;
        EXPECT_EQ(empty.GetAdvanceA(), 5);
        EXPECT_EQ(empty.GetAdvanceB(), 6);
        EXPECT_EQ(empty.GetCurrentPoint().x, 3 * 256) << distance;  // the stored 24.8 start
        EXPECT_EQ(empty.GetCurrentPoint().y, -4 * 256) << distance;
        EXPECT_EQ(empty.GetSegmentIndex(), 0u);
        EXPECT_EQ(empty.GetSegmentParam(), 0);
    }
}

// The trajectory file: one factory per record (offsets from the file start);
// a trajectory is made for an id below the count, never for the "none" ids.
TEST(TrajectorySet, MakesTrajectoriesByRecordId)
{
    CEngine engine;
    new CHeap(&engine);
    const Bytes file = TrajectoryFile({OneCurve(StraightX(2)), OneCurve(StraightX(4), true)});
    {
        CTrajectorySet set(&engine);
        EXPECT_EQ(set.OffsetMode(), 0u);
        ASSERT_NE(set.LoadFromMemory(file.data(), file.size(), true), nullptr);
        ASSERT_EQ(set.ElementCount(), 2u);
        CTrajectory* first = set.CreateTrajectory(0, 0, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(engine.heap->Contains(first));
        ExpectSteps(Walk(*first, 1), {{15 * kPx, 0, 0}}, "record 0");
        CTrajectory* second = set.CreateTrajectory(1, 1, 0);
        ASSERT_NE(second, nullptr);
        ExpectSteps(Walk(*second, 1), {{491520 + 256, 0, 0}}, "record 1");
        EXPECT_EQ(second->GetPointData(0), set.RecordPtr(1) + 18);  // 8 + 10 bytes of tables
        delete first;
        delete second;
        for (const u32 id : {2u, CRecordFile::kNone, CRecordFile::kNone16})
            EXPECT_EQ(set.CreateTrajectory(id, 0, 0), nullptr) << id;
    }
    // Without an engine heap there are no factories, so no trajectories.
    CTrajectorySet bare(nullptr);
    ASSERT_NE(bare.LoadFromMemory(file.data(), file.size(), true), nullptr);
    EXPECT_EQ(bare.ElementCount(), 2u);
    EXPECT_EQ(bare.CreateTrajectory(0, 0, 0), nullptr);
}

// Both trajectory files load from the package with their factories.
TEST(TrajectorySet, LoadsTheGameAndMenuFiles)
{
    CEngine engine;
    new CHeap(&engine);
    u32 freeBefore = 0;
    engine.heap->GetStats(&freeBefore, nullptr, nullptr);
    CTempDataFolder folder;
    ASSERT_FALSE(folder.Dir().empty());
    CPakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Add("trajectories.dat", TrajectoryFile({OneCurve(StraightX(2))}), 0, &error)) << error;
    ASSERT_TRUE(writer.Add("menu_trajs.dat", TrajectoryFile({{}, OneCurve(StraightX(4))}), 2, &error))
        << error;
    ASSERT_TRUE(writer.WriteFile(folder.Path("data.pak"), &error)) << error;
    {
        CPakFile pak;
        ASSERT_TRUE(pak.Open(nullptr));
        CTrajectorySet game(&engine);
        ASSERT_EQ(game.Load("trajectories.dat", true, false, &pak), 1u);
        CTrajectorySet menu(&engine);
        ASSERT_EQ(menu.Load("menu_trajs.dat", true, false, &pak), 2u);
        for (CTrajectorySet* set : {&game, &menu})
        {
            CTrajectory* path = set->CreateTrajectory(set->Count() - 1, 0, 0);
            ASSERT_NE(path, nullptr);
            ExpectSteps(Walk(*path, 1), {{set == &game ? 15 * kPx : 491520, 0, 0}}, "loaded");
            delete path;
        }
        CTrajectory* empty = menu.CreateTrajectory(0, 0, 0);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->GetPointCount(), 1);
        delete empty;
    }
    u32 freeAfter = 0;
    engine.heap->GetStats(&freeAfter, nullptr, nullptr);
    EXPECT_EQ(freeAfter, freeBefore);
}
