/*
 * Serialises movement paths. TrajCurve packs four points and a frame count into a curve, and
 * StepFor derives its per-frame step. TrajectoryRecordBytes writes a header, then three per-curve
 * tables, then the points, and TrajectoryFile gathers one record per path. A record is 8 + 42
 * bytes per curve, so two curves give 92.
 */
#include "tools/writers/TrajectoryWriter.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/RecordFileWriter.h"

namespace
{
// Each point takes 8 bytes, with zeros in the u16 slot and the final byte.
void WritePoint(CByteWriter& out, const STrajPointDesc& p)
{
    out.S16(p.x).S16(p.y).U16(0).U8(p.flags).U8(0);
}
}  // namespace

u32 StepFor(u16 frames)
{
    // 65536 spreads the 16.16 parameter over the frames: 4 frames give 16384 and 1 gives 65536.
    // Frames of 0 give 0 rather than a division. Any remainder is dropped, so 3 frames give 21845.
    return frames == 0 ? 0 : 65536u / frames;
}

STrajCurveDesc TrajCurve(STrajPointDesc from, STrajPointDesc pullFrom, STrajPointDesc pullTo,
                         STrajPointDesc to, u16 frames)
{
    STrajCurveDesc curve;
    curve.from = from;
    curve.to = to;
    curve.pullFrom = pullFrom;
    curve.pullTo = pullTo;
    curve.frames = frames;
    // The step is always recomputed here from frames, so callers get a consistent pair.
    curve.step = StepFor(frames);
    return curve;
}

std::vector<u8> TrajectoryRecordBytes(const STrajDesc& path)
{
    CByteWriter out;
    const u32 count = static_cast<u32>(path.curves.size());
    // The curve count sits above two spare low bits: 3 curves with low bits 1 give 13.
    out.U16((count << 2) | (path.countLowBits & 3u));
    out.U16((path.relative ? 1u : 0u) | (path.loop ? 2u : 0u));
    out.U16(path.restart).U16(0);
    // The three tables, each over every curve, then the curves' points.
    for (const STrajCurveDesc& c : path.curves)
        out.U32(c.weight);
    for (const STrajCurveDesc& c : path.curves)
        out.U32(c.step);
    for (const STrajCurveDesc& c : path.curves)
        out.U16(c.frames);
    for (const STrajCurveDesc& c : path.curves)
    {
        // Points are written in the order from, to, pullFrom, pullTo, which differs from the
        // drawing order that TrajCurve takes as parameters.
        WritePoint(out, c.from);
        WritePoint(out, c.to);
        WritePoint(out, c.pullFrom);
        WritePoint(out, c.pullTo);
    }
    return out.Take();
}

std::vector<u8> TrajectoryFile(const std::vector<STrajDesc>& paths)
{
    CRecordFileWriter file(0);
    for (const STrajDesc& path : paths)
        file.Add(TrajectoryRecordBytes(path));
    return file.Build();
}
