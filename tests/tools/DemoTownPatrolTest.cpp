// The town's tanks and people on their routes, played headless as
// `zarnix-replay --seed 1 --level 1` plays them (no keys: the ship holds the
// middle of the road and its guns keep firing). Each tank and person is
// followed from the frame it wakes: where it started, how far it went from
// there and where it is when it stops or the run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "frontend/CGameApp.h"
#include "game/CGroundVehicle.h"
#include "game/CHuman.h"
#include "headless/CFrameDriver.h"
#include "headless/CLevelRoad.h"
#include "headless/ReplayCommandLine.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/ReplayKit.h"
#include "tests/tools/DemoDataFixture.h"

namespace
{
constexpr u32 kSeed = 1;
constexpr u32 kFrames = 900;

struct STrack
{
    i32 type = 0;
    i32 startX = 0, startY = 0;  // where it woke, pixels
    i32 minX = 0, maxX = 0, minY = 0, maxY = 0;
    i32 x = 0, y = 0;  // the last seen
    bool stopped = false, dead = false;
    u32 woke = 0, ended = 0;  // run frames: first seen awake, first seen stopped or dead
};

struct SPatrolRun
{
    std::vector<STrack> tracks;  // in the order they woke
    u64 hash = 0;                // of the last frame, as zarnix-replay prints it
};

void Follow(CGameObject* o, u32 frame, u32 serial, std::map<u32, size_t>* index, std::vector<STrack>* tracks)
{
    const i32 type = o->GetType();
    bool active = false, stopped = false, dead = false;
    if (type == kObjectGroundVehicle)
    {
        const auto* v = static_cast<const CGroundVehicle*>(o);
        active = v->Active();
        stopped = v->Stopped();
        dead = v->Dead();
    }
    else
    {
        const auto* h = static_cast<const CHuman*>(o);
        active = h->Active();
        stopped = h->Stopped();
        dead = h->Done();
    }
    if (!active)
        return;
    const i32 x = o->GetBody()->x >> 8, y = o->GetBody()->y >> 8;
    auto it = index->find(serial);
    if (it == index->end())
    {
        STrack t;
        t.type = type;
        t.startX = t.minX = t.maxX = x;
        t.startY = t.minY = t.maxY = y;
        t.woke = frame;
        it = index->emplace(serial, tracks->size()).first;
        tracks->push_back(t);
    }
    STrack& t = (*tracks)[it->second];
    t.minX = std::min(t.minX, x);
    t.maxX = std::max(t.maxX, x);
    t.minY = std::min(t.minY, y);
    t.maxY = std::max(t.maxY, y);
    t.x = x;
    t.y = y;
    if ((stopped || dead) && !t.ended)
        t.ended = frame;
    t.stopped = stopped;
    t.dead = dead;
}

SPatrolRun Play(const std::string& dataDir)
{
    SPatrolRun run;
    CFrameDriver driver;
    if (!driver.Start(dataDir, kSeed, kSeed))
        return run;
    CLevelRoad road(1);
    std::map<u32, size_t> index;
    for (u32 frame = 0; frame < kFrames; ++frame)
    {
        if (!replaykit::StepOnRoad(&driver, &road))
            break;
        CObjectList* list = driver.Game()->GetObjectList();
        if (!road.Entered() || !list)
            continue;
        for (CGameObject* o = list->Head(); o; o = o->Next())
            if (o->GetType() == kObjectGroundVehicle || o->GetType() == kObjectHuman)
                Follow(o, frame, o->Serial(), &index, &run.tracks);
    }
    if (const u16* frame = driver.Game()->frameBuffer)
        run.hash = HashFrameBuffer(frame, 304 * 336);
    return run;
}

class DemoTownPatrol : public CDemoDataTest
{
};
}  // namespace

TEST_F(DemoTownPatrol, TanksDriveOutAndBackAndPeopleWalkTheStreet)
{
    const SPatrolRun run = Play(m_data.string());
    int tanks = 0, tanksHome = 0, people = 0, peopleHome = 0;
    for (const STrack& t : run.tracks)
    {
        SCOPED_TRACE(testing::Message()
                     << (t.type == kObjectHuman ? "person" : "tank") << " from (" << t.startX << ", "
                     << t.startY << "): x " << t.minX << ".." << t.maxX << ", y " << t.minY << ".." << t.maxY
                     << ", at (" << t.x << ", " << t.y << ")");
        const bool home = t.stopped && std::abs(t.x - t.startX) <= 5 && std::abs(t.y - t.startY) <= 5;
        if (t.type == kObjectGroundVehicle)
        {
            // 96 pixels south to the route's turning point (within 5), a
            // turn about 20 pixels across, and back north: never north of
            // where it started, as the tanks drove when they could not turn.
            ++tanks;
            EXPECT_GE(t.maxY - t.startY, 90) << "tank from " << t.startX << "," << t.startY;
            EXPECT_LE(t.maxY - t.startY, 110);
            EXPECT_GE(t.minY, t.startY - 5);
            EXPECT_LE(t.maxX - t.minX, 25);
            tanksHome += home;
        }
        else
        {
            // 40 pixels west along the street, a turn about 10 pixels across
            // at a quarter pixel a frame, and back east.
            ++people;
            EXPECT_GE(t.startX - t.minX, 38) << "person from " << t.startX << "," << t.startY;
            EXPECT_LE(t.startX - t.minX, 45);
            EXPECT_LE(t.maxX, t.startX + 5);
            EXPECT_LE(t.maxY - t.minY, 12);
            peopleHome += home;
        }
    }
    EXPECT_EQ(tanks, 2);
    EXPECT_EQ(people, 3);
    EXPECT_EQ(tanksHome, 2) << "a tank did not come back to its start";
    EXPECT_EQ(peopleHome, 3) << "a person did not come back to their start";

    // Captured every 50 frames by `zarnix-replay --seed 1 --frames 900
    // --level 1 --capture-every 50` and looked at: the briefing's "Get
    // ready!" leaving at frame 100; the first tank, woken at the view's top
    // once the briefing had left, coming down the road's east half at
    // frames 150-250, swung into the road's west half as it turns round at
    // frames 300-350 and back north near the view's bottom at frames
    // 400-500, the fighters and the water tower bursting over the road
    // above it; the second tank turning round just west of the road at
    // frames 550-600 and edging back east at frames 650-750 below the
    // fortress; the people, small blue figures on the sand and the road, a
    // few pixels further west or east from one capture to the next.
    // zarnix-replay prints this hash for that run (the frame buffer's hidden
    // margin included, where the level's backdrop draws the edge tiles the
    // far field leaves).
    constexpr u64 kPinnedHash = 0xe9ca5954fe65fe8cull;
    EXPECT_EQ(run.hash, kPinnedHash) << std::hex << run.hash;
}
