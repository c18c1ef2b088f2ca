#include "scene/CTrajectory.h"

#include "engine/FixedMath.h"
#include "engine/FixedOps.h"

#include <limits>

namespace
{
constexpr size_t kHeadBytes = 8;
constexpr size_t kPointBytes = 8;
constexpr size_t kSegmentBytes = 4 * kPointBytes;
// Per segment: weight (4), step (4), frame count (2) and the four points.
constexpr size_t kBytesPerSegment = 4 + 4 + 2 + kSegmentBytes;

// Point order inside a segment.
constexpr u32 kStart = 0;
constexpr u32 kEnd = 1;
constexpr u32 kNearStart = 2;
constexpr u32 kNearEnd = 3;

// The waypoint of a path without segments: its start point, no flags.
const u8 kNoPoint[kPointBytes] = {};

// One point: i16 x, i16 y, 2 unused bytes, the flags byte.
struct SWaypoint
{
    i32 x = 0, y = 0;  // pixels
    u8 flags = 0;
};

SWaypoint ParsePoint(CByteCursor c)
{
    SWaypoint p;
    p.x = ReadS16(c);
    p.y = ReadS16(c);
    c.Skip(2);
    p.flags = ReadU8(c);
    return p;
}

// GetLength sums this many chords a segment, at even parameter steps 4096
// apart, where the curve's weights come out exact; a gentle curve loses
// little to 16 chords (an arch three quarters as high as it is wide 0.2%).
constexpr int kChords = 16;
// AdvanceBy halves its parameter interval at most this often: 16 halvings
// narrow the 16.16 parameter to a single unit, so more cannot help.
constexpr int kBisectSteps = 16;
// Squares of chords (32.32 px^2) are brought into [1024, 4096) px^2 before
// FixSqrt: there its table steps by 2 px^2, a root at most 0.1% short, while
// its steps for small squares cost up to 1% and more, and above 4096 px^2 it
// falls back to a straight-line fit.
constexpr u64 kBandLow = u64{1024} << 32;
constexpr u64 kBandHigh = u64{4096} << 32;

i32 ClampToI32(i64 v)
{
    return v > std::numeric_limits<i32>::max() ? std::numeric_limits<i32>::max() : static_cast<i32>(v);
}

// Length of the chord from a to b in 16.16 pixels. The square is formed in
// 64 bits (no overflow for any two points) and moved into the band by
// quarters or fourfolds, the root then halved or doubled back as often.
i32 ChordLength(const STrajectoryPoint& a, const STrajectoryPoint& b)
{
    const i64 dx = WrapSub(b.x, a.x);
    const i64 dy = WrapSub(b.y, a.y);
    u64 square = static_cast<u64>(dx * dx) + static_cast<u64>(dy * dy);
    if (square == 0)
        return 0;
    int doublings = 0;
    for (; square >= kBandHigh; square >>= 2)
        ++doublings;
    for (; square < kBandLow; square <<= 2)
        --doublings;
    const i64 root = FixSqrt(static_cast<i32>(square >> 16));
    return ClampToI32(doublings >= 0 ? root << doublings : root >> -doublings);
}

// A cursor over n bytes at offset of record (the caller has checked they are there).
CByteCursor Slice(CByteCursor record, size_t offset, size_t n)
{
    CByteCursor c = record.At(offset);
    c.end = c.pos + n;
    return c;
}
}  // namespace

CTrajectory::CTrajectory(CEngine* engine, CByteCursor record, i32 x, i32 y) : m_engine(engine)
{
    CByteCursor head = record;
    m_n = ReadU16(head);
    m_flags = ReadU16(head);
    m_restart = ReadU16(head);
    SetStart(x, y);

    const u32 count = m_n >> 2;
    if (head.overrun || !record.Has(kHeadBytes + count * kBytesPerSegment))
        return;  // null or short: no segments
    m_segmentCount = count;
    m_weights = Slice(record, kHeadBytes, 4 * count);
    m_steps = Slice(record, kHeadBytes + 4 * count, 4 * count);
    m_frames = Slice(record, kHeadBytes + 8 * count, 2 * count);
    m_segments = Slice(record, kHeadBytes + 10 * count, kSegmentBytes * count);
    CByteCursor weights = m_weights;
    for (u32 s = 0; s < count; ++s)
        m_totalWeight += ReadU32(weights);
}

CTrajectory::CTrajectory(const CTrajectory& other, i32 x, i32 y)
    : m_engine(other.m_engine), m_flags(other.m_flags), m_restart(other.m_restart), m_n(other.m_n),
      m_segments(other.m_segments), m_weights(other.m_weights), m_steps(other.m_steps),
      m_frames(other.m_frames), m_totalWeight(other.m_totalWeight), m_segmentCount(other.m_segmentCount)
{
    SetStart(x, y);
}

void CTrajectory::SetStart(i32 x, i32 y)
{
    m_startX = m_flags & kRelative ? Shl(x, 8) : 0;
    m_startY = m_flags & kRelative ? Shl(y, 8) : 0;
}

int CTrajectory::GetPointCount() const
{
    return static_cast<int>(m_segmentCount) + 1;
}

CByteCursor CTrajectory::PointCursor(u32 segment, u32 point) const
{
    return m_segments.At(segment * kSegmentBytes + point * kPointBytes);
}

// Waypoint i is segment i's start; the last one (and any index past it) is
// the last segment's end.
CByteCursor CTrajectory::WaypointCursor(int i) const
{
    if (m_segmentCount == 0)
        return CByteCursor(kNoPoint, sizeof kNoPoint);
    const u32 index = static_cast<u32>(i);
    return index < m_segmentCount ? PointCursor(index, kStart) : PointCursor(m_segmentCount - 1, kEnd);
}

const u8* CTrajectory::GetPointData(int i) const
{
    return WaypointCursor(i).pos;
}

u8 CTrajectory::GetPointFlags(int i) const
{
    return ParsePoint(WaypointCursor(i)).flags;
}

void CTrajectory::GetPoint(int i, i32* x, i32* y, i32* flag1, i32* flag2) const
{
    const SWaypoint p = ParsePoint(WaypointCursor(i));
    *x = WrapAdd(Sar(m_startX, 8), p.x);
    *y = WrapAdd(Sar(m_startY, 8), p.y);
    if (flag1)
        *flag1 = p.flags & 1;
    if (flag2)
        *flag2 = p.flags & 2;
}

u32 CTrajectory::Step(u32 segment) const
{
    CByteCursor c = m_steps.At(4 * segment);
    return ReadU32(c);
}

u32 CTrajectory::Frames(u32 segment) const
{
    CByteCursor c = m_frames.At(2 * segment);
    return ReadU16(c);
}

// The first segment whose end (the frames x steps of it and of the segments
// before it) lies beyond the elapsed parameter takes one step; the first
// call therefore shows t = step, not 0. Past the last segment the path
// reports its end, at the last point.
void CTrajectory::PositionAt(STrajectoryPoint* point, i32* end)
{
    i32 before = 0;  // where the current segment begins on the elapsed scale
    for (u32 s = 0; s < m_segmentCount; ++s)
    {
        const i32 step = static_cast<i32>(Step(s));
        const i32 length = WrapMul(static_cast<i32>(Frames(s)), step);
        if (WrapAdd(before, length) > m_elapsed)
        {
            m_elapsed = WrapAdd(m_elapsed, step);
            *end = 0;
            *point = Bezier(s, WrapSub(m_elapsed, before));
            return;
        }
        before = WrapAdd(before, length);
    }
    *end = 1;
    if (m_flags & kLoop)
        m_elapsed = 0;
    *point = EndPoint();
}

// B(t) of a segment that exists: u^3 P0 + 3tu^2 P2 + 3ut^2 P3 + t^3 P1 with u = 1 - t, each weight
// and each term a 16.16 product truncated in this order, so that every path
// lands on the same pixels wherever it runs.
STrajectoryPoint CTrajectory::Bezier(u32 segment, i32 t) const
{
    const i32 u = WrapSub(kOne, t);
    const i32 w0 = FixedMul(FixedMul(u, u), u);
    const i32 w2 = FixedMul(FixedMul(WrapMul(3, t), u), u);
    const i32 w3 = FixedMul(FixedMul(WrapMul(3, u), t), t);
    const i32 w1 = FixedMul(FixedMul(t, t), t);
    const SWaypoint p0 = ParsePoint(PointCursor(segment, kStart));
    const SWaypoint p1 = ParsePoint(PointCursor(segment, kEnd));
    const SWaypoint p2 = ParsePoint(PointCursor(segment, kNearStart));
    const SWaypoint p3 = ParsePoint(PointCursor(segment, kNearEnd));

    STrajectoryPoint out;
    out.x = m_startX;
    out.x = WrapAdd(out.x, FixedMul(w0, Shl(p0.x, 16)));
    out.x = WrapAdd(out.x, FixedMul(w2, Shl(p2.x, 16)));
    out.x = WrapAdd(out.x, FixedMul(w3, Shl(p3.x, 16)));
    out.x = WrapAdd(out.x, FixedMul(w1, Shl(p1.x, 16)));
    out.y = m_startY;
    out.y = WrapAdd(out.y, FixedMul(w0, Shl(p0.y, 16)));
    out.y = WrapAdd(out.y, FixedMul(w2, Shl(p2.y, 16)));
    out.y = WrapAdd(out.y, FixedMul(w3, Shl(p3.y, 16)));
    out.y = WrapAdd(out.y, FixedMul(w1, Shl(p1.y, 16)));
    return out;
}

// B(1) of the last segment, its end; without segments the start point.
STrajectoryPoint CTrajectory::EndPoint() const
{
    if (m_segmentCount == 0)
    {
        STrajectoryPoint start;
        start.x = m_startX;
        start.y = m_startY;
        return start;
    }
    return Bezier(m_segmentCount - 1, kOne);
}

i32 CTrajectory::GetLength() const
{
    if (m_segmentCount == 0)
        return 0;
    i64 length = 0;
    STrajectoryPoint from = Bezier(m_segmentIndex, 0);
    for (int i = 1; i <= kChords; ++i)
    {
        const STrajectoryPoint to = Bezier(m_segmentIndex, i * (kOne / kChords));
        length += ChordLength(from, to);
        from = to;
    }
    return ClampToI32(length);
}

// Each pass either settles inside a segment, stops at the path's end or
// moves on to the next segment, so the walk takes at most one pass a segment.
bool CTrajectory::AdvanceBy(i32 distance, i32 tolerance, i32 a, i32 b)
{
    m_advanceA = a;
    m_advanceB = b;
    if (m_segmentCount == 0)
        return true;
    const i32 slack = tolerance > 0 ? tolerance : 0;
    i32 left = distance;  // what is still to walk; never backward
    STrajectoryPoint from = Bezier(m_segmentIndex, m_segmentParam);
    while (left > slack)
    {
        const i32 toEnd = ChordLength(from, Bezier(m_segmentIndex, kOne));
        if (toEnd >= left - slack)
        {
            m_segmentParam = Bisect(m_segmentIndex, m_segmentParam, from, left, slack);
            break;
        }
        if (m_segmentIndex + 1 >= m_segmentCount)
        {
            m_segmentParam = kOne;  // the path's end: the walk stops there
            break;
        }
        left -= toEnd;
        ++m_segmentIndex;
        m_segmentParam = 0;
        from = Bezier(m_segmentIndex, 0);
    }
    return AtPathEnd();
}

// The parameter in [low, 1] of the segment whose chord from `from` comes
// within tolerance of distance; the caller has checked that the segment's end
// is at least distance - tolerance away. Without a hit in kBisectSteps
// halvings the upper bound is taken: the nearest parameter at or past the
// distance (or the end, when that is within tolerance short of it).
i32 CTrajectory::Bisect(u32 segment, i32 low, const STrajectoryPoint& from, i32 distance, i32 tolerance) const
{
    i32 high = kOne;
    for (int i = 0; i < kBisectSteps && high - low > 1; ++i)
    {
        const i32 mid = low + (high - low) / 2;
        const i32 chord = ChordLength(from, Bezier(segment, mid));
        if (chord - distance <= tolerance && distance - chord <= tolerance)
            return mid;
        if (chord < distance)
            low = mid;
        else
            high = mid;
    }
    return high;
}

bool CTrajectory::AtPathEnd() const
{
    return m_segmentCount == 0 || (m_segmentIndex + 1 == m_segmentCount && m_segmentParam == kOne);
}

STrajectoryPoint CTrajectory::GetCurrentPoint() const
{
    if (m_segmentCount == 0)
        return EndPoint();  // the start point
    return Bezier(m_segmentIndex, m_segmentParam);
}
