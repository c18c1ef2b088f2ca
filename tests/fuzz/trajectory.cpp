// Trajectory files from arbitrary bytes: the input is loaded as a trajectory
// file (one factory per record) and, whole, read as a single path record.
// Every path is asked for its waypoints and walked over a range of frames,
// twice (a second walker over the same record), measured and advanced by
// distance; nothing may read outside the input, every waypoint must lie
// inside it, and the walk by distance only goes forward and ends at the end.
#include "scene/CTrajectory.h"
#include "scene/CTrajectorySet.h"
#include "tests/fuzz/FuzzEngine.h"

#include <cstdlib>
#include <initializer_list>

namespace
{
constexpr u32 kRecordsWalked = 16;
constexpr int kFrames = 300;

CEngine* Engine()
{
    static CEngine* engine = new CFuzzActorEngine({}, CFuzzActorEngine::ECamera::kNone);
    return engine;
}

void Probe(CTrajectory& path, const u8* data, size_t size)
{
    const int count = path.GetPointCount();
    if (count != static_cast<int>(path.GetSegmentCount()) + 1)
        std::abort();
    for (const int i : {-1, 0, 1, count - 1, count, 0x7FFF})
    {
        i32 x = 0, y = 0, flag1 = 0, flag2 = 0;
        path.GetPoint(i, &x, &y, &flag1, &flag2);
        if ((flag1 & ~1) != 0 || (flag2 & ~2) != 0)
            std::abort();
        (void)path.GetPointFlags(i);
        const u8* point = path.GetPointData(i);
        if (path.GetSegmentCount() > 0 && (point < data || point + 8 > data + size))
            std::abort();
    }
    for (int frame = 0; frame < kFrames; ++frame)
    {
        STrajectoryPoint p;
        i32 end = 0;
        path.PositionAt(&p, &end);
        if (p.z != 0 || (end != 0 && end != 1))
            std::abort();
        if (end && !(path.GetFlags() & CTrajectory::kLoop))
            break;
    }
}

// Advances by a few distances (long ones included, and ones that do not
// move) a bounded number of times each, checking that the place only moves
// forward and that the end is reported exactly at the last segment's end.
void Advance(CTrajectory& path)
{
    constexpr int kAdvances = 12;
    const u32 segments = path.GetSegmentCount();
    for (const i32 distance : {0, -5 * 65536, 65536, 37 * 65536, 0x7FFFFFFF})
    {
        if (path.GetLength() < 0)
            std::abort();
        for (int i = 0; i < kAdvances; ++i)
        {
            const u32 index = path.GetSegmentIndex();
            const i32 param = path.GetSegmentParam();
            const bool end = path.AdvanceBy(distance, 1024, i, -i);
            const u32 newIndex = path.GetSegmentIndex();
            const i32 newParam = path.GetSegmentParam();
            if (newIndex < index || (newIndex == index && newParam < param))
                std::abort();
            if ((segments > 0 && newIndex >= segments) || newParam < 0 || newParam > CTrajectory::kOne)
                std::abort();
            const bool atEnd = segments == 0 || (newIndex + 1 == segments && newParam == CTrajectory::kOne);
            if (end != atEnd || path.GetAdvanceA() != i || path.GetAdvanceB() != -i)
                std::abort();
            (void)path.GetCurrentPoint();
            if (end)
                break;
        }
    }
}

void WalkTwice(CTrajectory* path, const u8* data, size_t size)
{
    if (!path)
        return;
    Probe(*path, data, size);
    Advance(*path);
    CTrajectory second(*path, -3, 5);
    Probe(second, data, size);
    Advance(second);
    delete path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    CEngine* engine = Engine();
    {
        CTrajectorySet set(engine);
        if (set.LoadFromMemory(data, size, true))
        {
            if (set.ElementCount() != set.Count())
                std::abort();
            for (u32 id = 0; id < set.Count() && id < kRecordsWalked; ++id)
                WalkTwice(set.CreateTrajectory(id, 7, -9), data, size);
            if (set.CreateTrajectory(set.Count(), 0, 0) || set.CreateTrajectory(CRecordFile::kNone, 0, 0))
                std::abort();
        }
    }
    CTrajectory raw(engine, CByteCursor(data, size), 100, 200);
    Probe(raw, data, size);
    Advance(raw);
    return 0;
}
