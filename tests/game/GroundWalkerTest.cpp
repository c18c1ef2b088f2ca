// What the three ground walkers (targets, vehicles and humans) share beyond
// the rules' own tests: a walker whose path is missing stands where its
// record puts it and keeps its heading; a walker of the largest speeds walks
// its path's way.
#include "game/CGroundTarget.h"
#include "game/CGroundVehicle.h"
#include "game/CHuman.h"

#include "game/Speeds.h"
#include "scene/CObjectList.h"
#include "tests/game/GroundTestWorld.h"
#include "tools/writers/EnemyWriters.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<u8>;

constexpr u16 kNoPath = 0xFFFF;
constexpr u32 kSpeed = 0x200;  // 2 pixels a frame
constexpr i16 kActivation = 40;

// A level record from offset 0: type, template, the head's two bytes, a
// byte not read, layer 3, x 100, y -50.
Bytes Record(u8 type)
{
    return {type, 0x00, 0x01, 0x00, 0xEE, 0xEE, 0xAB, 0x03, 0x64, 0x00, 0xCE, 0xFF};
}

Bytes TargetTemplate(u16 path, u32 speed)
{
    SGroundTargetDesc d;
    d.trajectoryId = path;
    d.speed = speed;
    d.hitPoints = 10;
    d.activation = kActivation;
    d.explosionId = 0xFFFF;
    return GroundTargetTemplateBytes(d);
}

Bytes VehicleTemplate(u16 path, u32 speed)
{
    SGroundVehicleDesc d;
    d.trajectoryId = path;
    d.speed = speed;
    d.hullHitPoints = 10;
    d.activation = kActivation;
    d.hullExplosionId = d.turretExplosionId = 0xFFFF;
    return GroundVehicleTemplateBytes(d);
}

Bytes HumanTemplate(u16 path, u32 speed)
{
    SHumanDesc d;
    d.trajectoryId = path;
    d.speed = speed;
    d.hitPoints = 3;
    d.activation = kActivation;
    d.explosionId = 0xFFFF;
    return HumanTemplateBytes(d);
}

using Maker = CGameObject* (*)(CEngine*, CByteCursor record, CByteCursor templ);
using Awake = bool (*)(const CGameObject*);

bool GunnerAwake(const CGameObject* o)
{
    return static_cast<const CGroundGunner*>(o)->Active();
}

// The three walkers: their record type, their template for a path and a
// speed, how each is made and how it tells that it has woken.
struct SWalkerKind
{
    const char* name;
    u8 type;
    Bytes (*templ)(u16 path, u32 speed);
    Maker make;
    Awake awake;
};

const SWalkerKind kWalkers[] = {
    {"ground target", 52, TargetTemplate,
     [](CEngine* e, CByteCursor r, CByteCursor t) -> CGameObject* { return new (e) CGroundTarget(e, r, t); },
     GunnerAwake},
    {"ground vehicle", 27, VehicleTemplate,
     [](CEngine* e, CByteCursor r, CByteCursor t) -> CGameObject* { return new (e) CGroundVehicle(e, r, t); },
     GunnerAwake},
    {"human", 36, HumanTemplate,
     [](CEngine* e, CByteCursor r, CByteCursor t) -> CGameObject* { return new (e) CHuman(e, r, t); },
     [](const CGameObject* o) { return static_cast<const CHuman*>(o)->Active(); }},
};

// A walker of `kind` made in the world from its record and template bytes,
// which must outlive it: it reads them as it goes.
CGameObject* MakeWalker(CGroundWorld* world, const SWalkerKind& kind, const Bytes& record, const Bytes& templ)
{
    return kind.make(&world->app, CByteCursor(record.data(), record.size()).At(6),
                     CByteCursor(templ.data(), templ.size()).At(8));
}
}  // namespace

// The walk's steering once aimed such a walker at the point (0, 0) every
// frame, turning it (and its exhaust and smoke) on the spot.
TEST(GroundWalker, WithoutAPathKeepsItsHeading)
{
    // Heading 0 points up the screen; (0, 0) lies up and to the left of the
    // walker at (100, -50), so the steering would turn it either way.
    for (const SWalkerKind& k : kWalkers)
        for (const i32 heading : {0, 0x5000})
        {
            CGroundWorld world;
            const Bytes record = Record(k.type), templ = k.templ(kNoPath, kSpeed);
            CGameObject* walker = MakeWalker(&world, k, record, templ);
            ASSERT_NE(walker, nullptr) << k.name;
            CBody* body = walker->GetBody();
            ASSERT_NE(body, nullptr) << k.name;
            body->auxC = heading;
            world.SetView(0, -200);
            for (int frame = 0; frame < 30; ++frame)
                world.Frame();
            ASSERT_TRUE(world.List()->Contains(walker)) << k.name << ": still on the ground";
            ASSERT_TRUE(k.awake(walker)) << k.name << ": woken";
            EXPECT_EQ(body->auxC, heading) << k.name << ", heading " << heading;
            EXPECT_EQ(body->x, 100 * 256) << k.name;
            EXPECT_EQ(body->y, -50 * 256) << k.name;
        }
}

// A speed field is a u32 of the template: whatever it holds, the walker is
// held at kMaxSpeed (32767 pixels a frame) and walks the way its heading
// points. Straight up its path (heading 0, velocity speed x (sin 0, -cos 0))
// the first step is (0, -kMaxSpeed). In 32 bits, speed x -256 wrapped: 2^31
// stood still, 2^31 - 1 and 2^32 - 1 crept down.
TEST(GroundWalker, TheLargestSpeedsWalkThePathsWay)
{
    STrajDesc up;
    up.curves.push_back(TrajCurve({100, -50}, {100, -60}, {100, -70}, {100, -30000}, 8));
    const Bytes paths = TrajectoryFile({up});
    for (const u32 speed : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x00800000u})
        for (const SWalkerKind& k : kWalkers)
        {
            CGroundWorld world;
            world.screen->SetTrajectoryFile(paths);
            const Bytes record = Record(k.type), templ = k.templ(0, speed);
            CGameObject* walker = MakeWalker(&world, k, record, templ);
            ASSERT_NE(walker, nullptr) << k.name;
            CBody* body = walker->GetBody();
            world.SetView(0, -200);
            walker->Update();  // wakes
            ASSERT_EQ(body->auxC, 0) << k.name;
            walker->Update();
            EXPECT_EQ(body->vx, 0) << k.name << " " << speed;
            EXPECT_EQ(body->vy, -kMaxSpeed) << k.name << " " << speed;
            EXPECT_EQ(body->x, 100 * 256) << k.name << " " << speed;
            EXPECT_EQ(body->y, -50 * 256 - kMaxSpeed) << k.name << " " << speed;
        }
}
