// Trajectories: paths through a chain of cubic Bezier segments, one record of
// a trajectory file each ("trajectories.dat" in the game, "menu_trajs.dat" in
// the menus). Actors either step along the curve a frame at a time
// (PositionAt) or steer toward its waypoints (GetPoint).
//
// Record (little-endian): u16 n (four times the segment count S; the low two
// bits are ignored), u16 flags, u16 restart waypoint, 2 unused bytes; then S
// u32 weights, S u32 parameter steps a frame (16.16), S u16 frame counts and
// S segments of four 8-byte points: start, end, the control point next to the
// start, the control point next to the end. A point is i16 x, i16 y (pixels),
// 2 unused bytes, a flags byte and an unused byte.
//
// An instance points into its record file's data and owns none of it. A
// record too short for the segments its head announces, like a null record,
// has no segments: such a path stays at its start point.
#pragma once

#include "engine/ByteStream.h"
#include "engine/CHeap.h"

// A point on the curve: x, y in 16.16 pixels and a third word that is 0.
struct STrajectoryPoint
{
    i32 x = 0;
    i32 y = 0;
    i32 z = 0;
};

class CTrajectory : public CHeapObject
{
public:
    static constexpr u16 kRelative = 1;  // the start point is added to every point
    static constexpr u16 kLoop = 2;      // PositionAt starts again after the end
    static constexpr i32 kOne = 65536;   // curve parameter 1.0

    // From a record running to the end of its file data; an empty cursor is
    // a null record. The start point (x, y) counts only for relative paths.
    CTrajectory(CEngine* engine, CByteCursor record, i32 x, i32 y);
    // A second walker over other's record with its own start point, from the
    // beginning (a wave's ships share one path this way).
    CTrajectory(const CTrajectory& other, i32 x, i32 y);
    CTrajectory(const CTrajectory&) = delete;
    CTrajectory& operator=(const CTrajectory&) = delete;
    virtual ~CTrajectory() = default;

    // The waypoints are each segment's start, then the last segment's end.
    virtual int GetPointCount() const;
    // Waypoint i in pixels, moved by the start point; flag1 and flag2 (both
    // optional) are the point's flag bits 0 and 1 as masked values (0/1, 0/2).
    virtual void GetPoint(int i, i32* x, i32* y, i32* flag1 = nullptr, i32* flag2 = nullptr) const;
    // The 8 bytes of waypoint i; any index past the last (or negative) gives
    // the last.
    virtual const u8* GetPointData(int i) const;
    virtual u8 GetPointFlags(int i) const;

    void ResetTime() { m_elapsed = 0; }
    // Sets the stored start point (24.8) directly, whatever the relative
    // flag: GetPoint adds it to every waypoint from then on. A bonus moves
    // its path this way to where its burst has left it.
    void MoveStart(i32 x, i32 y)
    {
        m_startX = x;
        m_startY = y;
    }
    // One frame's step along the curve: *point the position in 16.16 pixels
    // (plus the stored 24.8 start point, as every caller expects), *end 1 once
    // the path is over (a looping path then starts again on the next call).
    void PositionAt(STrajectoryPoint* point, i32* end);

    // Arc length of the current segment (16.16 pixels): the sum of 16 chords
    // over even parameter steps; 0 without segments.
    i32 GetLength() const;
    // Moves the current point forward along the path by distance (16.16
    // pixels): within a segment, the chord from the old point to the new one
    // comes within tolerance of the distance (bisection on the parameter, at
    // most 16 halvings); a segment too short for what is left is walked to its
    // end and the rest is taken from the next segment's start. The walk stops
    // at the last segment's end. a and b are kept for the caller. Returns true
    // once the current point is the path's end (always, without segments).
    bool AdvanceBy(i32 distance, i32 tolerance, i32 a, i32 b);
    // The current point of AdvanceBy in 16.16 pixels, with the stored start
    // added as PositionAt adds it; the start point without segments.
    STrajectoryPoint GetCurrentPoint() const;
    i32 GetSegmentParam() const { return m_segmentParam; }
    u32 GetSegmentIndex() const { return m_segmentIndex; }
    i32 GetAdvanceA() const { return m_advanceA; }
    i32 GetAdvanceB() const { return m_advanceB; }

    u16 GetCountWord() const { return m_n; }
    u16 GetFlags() const { return m_flags; }
    u16 GetRestartIndex() const { return m_restart; }
    u32 GetSegmentCount() const { return m_segmentCount; }
    i32 GetStartX() const { return m_startX; }
    i32 GetStartY() const { return m_startY; }
    i32 GetElapsed() const { return m_elapsed; }
    u32 GetTotalWeight() const { return m_totalWeight; }

private:
    void SetStart(i32 x, i32 y);
    CByteCursor PointCursor(u32 segment, u32 point) const;
    CByteCursor WaypointCursor(int i) const;
    u32 Step(u32 segment) const;
    u32 Frames(u32 segment) const;
    STrajectoryPoint Bezier(u32 segment, i32 t) const;
    STrajectoryPoint EndPoint() const;
    i32 Bisect(u32 segment, i32 low, const STrajectoryPoint& from, i32 distance, i32 tolerance) const;
    bool AtPathEnd() const;

    CEngine* m_engine;
    u16 m_flags = 0;
    u16 m_restart = 0;
    u16 m_n = 0;  // the record's first word
    CByteCursor m_segments;
    i32 m_startX = 0, m_startY = 0;  // 24.8; 0 unless relative
    CByteCursor m_weights;
    CByteCursor m_steps;
    CByteCursor m_frames;
    i32 m_elapsed = 0;  // 16.16 parameter walked along the whole path
    // AdvanceBy's place: the 16.16 parameter within the current segment and
    // that segment's index; then the two words it keeps for its caller.
    i32 m_segmentParam = 0;
    u32 m_segmentIndex = 0;
    i32 m_advanceA = 0;
    i32 m_advanceB = 0;
    u32 m_totalWeight = 0;
    u32 m_segmentCount = 0;  // 0 for a null, empty or short record
};
