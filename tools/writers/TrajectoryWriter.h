// Writer of the trajectory files ("trajectories.dat" for the game,
// "menu_trajs.dat" for the menus): a record file (offsets from the file
// start) with one path record each.
//
// A path record: u16 four times the curve count (plus any low bits asked
// for), u16 flags (1 relative, 2 loop), u16 restart waypoint, u16 0; then per
// curve its u32 weight, then per curve its u32 step, then per curve its u16
// frame count, then per curve its four 8-byte points in the order from, to,
// pull toward from, pull toward to. A point is i16 x, i16 y, u16 0, u8 flags, u8 0.
#pragma once

#include "engine/Types.h"

#include <vector>

struct STrajPointDesc
{
    i16 x = 0, y = 0;  // pixels
    u8 flags = 0;      // bits 0 and 1 go to waypoint users
};

// One cubic curve of a path.
struct STrajCurveDesc
{
    STrajPointDesc from, to;          // where the curve starts and ends
    STrajPointDesc pullFrom, pullTo;  // control points beside from and beside to
    u16 frames = 1;
    u32 step = 65536;  // 16.16 curve parameter a frame; StepFor(frames) spreads the curve over them
    u32 weight = 0;
};

struct STrajDesc
{
    bool relative = false;  // the walker's start point moves the whole path
    bool loop = false;      // the walk starts again after its end
    u16 restart = 0;        // waypoint a follower goes on at after the last
    u8 countLowBits = 0;    // written into the low two bits of the count word
    std::vector<STrajCurveDesc> curves;
};

// The step that covers a whole curve in the given frames: 65536 / frames.
u32 StepFor(u16 frames);
// A curve in drawing order (from, its two control points, to) walked in
// frames steps.
STrajCurveDesc TrajCurve(STrajPointDesc from, STrajPointDesc pullFrom, STrajPointDesc pullTo,
                         STrajPointDesc to, u16 frames);

std::vector<u8> TrajectoryRecordBytes(const STrajDesc& path);
// The whole file: one record per path, offsets counted from the file start.
std::vector<u8> TrajectoryFile(const std::vector<STrajDesc>& paths);
