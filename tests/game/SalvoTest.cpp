// Burst-fire emitters: the first shot at once and silent, one more every
// interval + 1 frames with "enemyshot.wav", the aim taken anew from the
// owner, the owner ending mid-burst, a burst count of 0, the beam segments'
// frames and the fixed emitter's direction.
#include "tests/game/WeaponWorld.h"

#include "game/CSalvo.h"
#include "game/WeaponKinds.h"
#include "graphics/CSprite.h"
#include "scene/CObjectList.h"
#include "tests/support/CActorDouble.h"
#include "tools/writers/WeaponWriter.h"

#include <gtest/gtest.h>

namespace
{
// An owner whose gun points where the test says.
class CAimer : public CGameObject
{
public:
    explicit CAimer(CEngine* engine) : CGameObject(engine) {}
    void GetShotVelocity(i32* dx, i32* dy) override
    {
        *dx = aimX;
        *dy = aimY;
        ++asked;
    }
    i32 aimX = 0, aimY = 0;
    int asked = 0;
};

const Bytes kSprite = PlainSprite(1);

SSalvoSettings Settings(u16 burstCount, i32 interval, CGameObject* owner)
{
    SSalvoSettings s;
    s.layer = 4;
    s.interval = interval;
    s.owner = owner;
    s.ownerSerial = owner ? owner->Serial() : 0;
    s.sprite = CByteCursor(kSprite.data(), kSprite.size());
    s.explosionId = 3;
    s.enemy = 1;
    s.damage = 9;
    s.burstCount = burstCount;
    return s;
}

CBody SourceAt(i32 x, i32 y)
{
    CBody b;
    b.x = x;
    b.y = y;
    return b;
}

// Runs frames until the emitter leaves the list (at most `limit`); records
// in which frames shots appeared and which later shots sounded.
struct SRun
{
    std::vector<int> shotFrames;
    std::vector<int> soundFrames;
    int endFrame = -1;
};

SRun RunBurst(CWeaponWorld& world, const CGameObject* emitter, int limit)
{
    SRun run;
    size_t shots = world.Shots().size();
    for (int f = 1; f <= limit && run.endFrame < 0; ++f)
    {
        world.Silence();
        world.Frame();
        if (world.Shots().size() > shots)
            run.shotFrames.push_back(f);
        if (!world.Effects().empty())
            run.soundFrames.push_back(f);
        shots = world.Shots().size();
        if (!world.List()->Contains(emitter))
            run.endFrame = f;
    }
    return run;
}
}  // namespace

TEST(Salvo, FiresItsBurstCountEveryIntervalPlusOneFrames)
{
    struct SCase
    {
        u16 count;
        i32 interval;
        std::vector<int> later;  // frames of the later shots
        int end;
    };
    const SCase cases[] = {
        {3, 2, {3, 6}, 9},    {1, 2, {}, 3}, {1, 0, {}, 1},
        {4, 0, {1, 2, 3}, 4}, {0, 2, {}, 3},  // 0 is taken as 1: the first shot only, on time
    };
    for (const SCase& c : cases)
    {
        CWeaponWorld world;
        auto* owner = new (&world) CAimer(&world);
        world.List()->AddTail(owner);
        auto* salvo =
            new (&world) CSalvoFixed(&world, Settings(c.count, c.interval, owner), 10 * 256, 20 * 256, 5, 6);
        EXPECT_EQ(salvo->GetType(), kObjectSalvoFixed);
        ASSERT_EQ(world.Shots().size(), 1u);   // the first shot at once
        EXPECT_TRUE(world.Effects().empty());  // and silent
        const SRun run = RunBurst(world, salvo, 100);
        EXPECT_EQ(run.shotFrames, c.later) << c.count << " " << c.interval;
        EXPECT_EQ(run.soundFrames, c.later) << c.count << " " << c.interval;
        EXPECT_EQ(run.endFrame, c.end) << c.count << " " << c.interval;
        for (CShot* s : world.Shots())
        {
            EXPECT_EQ(s->body.vx, 5);
            EXPECT_EQ(s->damage, 9);
            EXPECT_EQ(s->Layer(), 4);
            EXPECT_EQ(s->ExplosionId(), 3);
            EXPECT_TRUE(s->IsEnemy());
            EXPECT_EQ(s->Sprite()->frameSetId, 1);
        }
        EXPECT_EQ(owner->asked, 0);  // the fixed emitter never asks
    }
}

TEST(Salvo, FollowReaimsEachLaterShotFromItsStartPoint)
{
    CWeaponWorld world;
    auto* owner = new (&world) CAimer(&world);
    world.List()->AddTail(owner);
    auto* salvo =
        new (&world) CSalvoFollow(&world, Settings(3, 1, owner), 7, 8, SourceAt(40 * 256, 50 * 256));
    EXPECT_EQ(salvo->GetType(), kObjectSalvoFollow);
    ASSERT_EQ(world.Shots().size(), 1u);
    EXPECT_EQ(world.Shots()[0]->body.vx, 7);  // the first uses the given velocity
    EXPECT_EQ(owner->asked, 0);
    owner->aimX = -100;
    owner->aimY = 200;
    world.Frame(2);
    ASSERT_EQ(world.Shots().size(), 2u);
    CShot* second = world.Shots()[1];
    // Fired with the owner's aim of the moment.
    EXPECT_EQ(second->body.vx, -100);
    EXPECT_EQ(second->body.vy, 200);
    EXPECT_EQ(owner->asked, 1);
    EXPECT_EQ(salvo->DX(), -100);
}

TEST(Salvo, OwnerEndingMidBurstFiresNothingMoreAndEndsOnTime)
{
    for (bool follow : {true, false})
    {
        CWeaponWorld world;
        auto* owner = new (&world) CAimer(&world);
        world.List()->AddTail(owner);
        const CBody source = SourceAt(40 * 256, 50 * 256);
        CSalvo* salvo =
            follow
                ? static_cast<CSalvo*>(new (&world) CSalvoFollow(&world, Settings(4, 1, owner), 1, 2, source))
                : new (&world) CSalvoFollowShot(&world, Settings(4, 1, owner), 1, 2, source);
        world.Frame(2);  // the second shot
        EXPECT_EQ(world.Shots().size(), 2u);
        delete owner;  // freed: the emitter must not ask it again
        const SRun run = RunBurst(world, salvo, 100);
        EXPECT_TRUE(run.shotFrames.empty()) << follow;
        EXPECT_TRUE(run.soundFrames.empty()) << follow;
        // The turns of frames 4 and 6 pass empty; the end comes at frame 8,
        // as it would have with the owner alive.
        EXPECT_EQ(run.endFrame, 6) << follow;
    }
}

// The arena gives an ended owner's block to the next actor of its size: the
// emitter must tell that actor from its owner (by the owner's serial, taken
// when the weapon made the burst) and never ask it for an aim.
TEST(Salvo, AnActorMadeWhereTheEndedOwnerWasIsNotAsked)
{
    for (int kind : {7, 12})
    {
        std::vector<SWeaponDesc> kinds(15);
        SWeaponDesc& d = kinds[kind];
        d.fireInterval = {1, 1, 1, 1, 1};
        d.damage = {4, 4, 4, 4, 4};
        d.speed = {0x200, 0x200, 0x200, 0x200, 0x200};
        d.rows = {{4, 4, 4, 4, 4}};  // a burst of 4
        d.sprites = LevelSprites();
        CWeaponWorld world;
        ASSERT_TRUE(world.Load(WeaponFile(kinds)));
        auto* owner = new (&world) CAimer(&world);
        world.List()->AddTail(owner);
        CActorDouble* source = CActorDouble::Spawn(world.List(), "source", nullptr);
        WeaponPtr w = world.Make(kind, 1, 1, owner);
        w->FireAt(0, 0, 1, 2, source);
        ASSERT_EQ(world.Objects(kind == 7 ? kObjectSalvoFollow : kObjectSalvoFollowShot).size(), 1u);
        const CGameObject* salvo = world.Objects(kind == 7 ? kObjectSalvoFollow : kObjectSalvoFollowShot)[0];
        world.Frame(2);  // the second shot, aimed by the owner
        EXPECT_EQ(owner->asked, 1) << kind;
        EXPECT_EQ(world.Shots().size(), 2u) << kind;
        void* const ownerBlock = owner;
        delete owner;
        auto* stranger = new (&world) CAimer(&world);
        ASSERT_EQ(static_cast<void*>(stranger), ownerBlock) << "the arena did not give the block again";
        world.List()->AddTail(stranger);
        const SRun run = RunBurst(world, salvo, 100);
        EXPECT_TRUE(run.shotFrames.empty()) << kind;
        EXPECT_EQ(stranger->asked, 0) << kind;
        EXPECT_EQ(run.endFrame, 6) << kind;  // the two turns left pass empty, on time
    }
}

TEST(Salvo, FollowShotFiresBeamSegmentsCyclingTheirFrames)
{
    CWeaponWorld world;
    auto* owner = new (&world) CAimer(&world);
    world.List()->AddTail(owner);
    SSalvoSettings s = Settings(6, 0, owner);
    s.beamArgument = 0x5A;
    auto* salvo = new (&world) CSalvoFollowShot(&world, s, 0, 0, SourceAt(200 * 256, 100 * 256));
    EXPECT_EQ(salvo->GetType(), kObjectSalvoFollowShot);
    world.Frame(5);
    // Six segments of frame set 1 (four frames): 0, 1, 2, 3, 0, 1.
    EXPECT_EQ(salvo->BeamFrame(), 2);
    EXPECT_EQ(world.Screen()->laserBeams, 6);
}

TEST(Salvo, Kind13FiresAFixedBurstAlongItsDirection)
{
    std::vector<SWeaponDesc> kinds(15);
    SWeaponDesc& d = kinds[13];
    d.fireInterval = {1, 1, 1, 1, 1};
    d.damage = {4, 4, 4, 4, 4};
    d.speed = {0x200, 0x200, 0x200, 0x200, 0x200};
    // Burst 2; direction 0x8000: angle byte 128, (cosine -256, sine 0).
    d.rows = {{2, 2, 2, 2, 2}, {0x8000, 0x8000, 0x8000, 0x8000, 0x8000}};
    d.sprites = LevelSprites();
    CWeaponWorld world;
    ASSERT_TRUE(world.Load(WeaponFile(kinds)));
    auto* aimer = new (&world) CAimer(&world);  // has no body
    world.List()->AddTail(aimer);
    WeaponPtr w = world.Make(13, 1, 1, aimer);
    w->FireAt(0, 0, 0, 0, nullptr);
    w->FireAt(0, 0, 0, 0, aimer);
    EXPECT_TRUE(world.Shots().empty());
    CActorDouble* source = CActorDouble::Spawn(world.List(), "source", nullptr);
    source->body.x = 30 * 256;
    source->body.y = 40 * 256;
    w->FireAt(0, 0, 0, 0, source);
    const std::vector<CGameObject*> salvos = world.Objects(kObjectSalvoFixed);
    ASSERT_EQ(salvos.size(), 1u);
    ASSERT_EQ(world.Shots().size(), 1u);
    CShot* first = world.Shots()[0];
    EXPECT_EQ(first->body.x, 30 * 256);
    EXPECT_EQ(first->body.y, 40 * 256);
    EXPECT_EQ(first->body.vx, -512);
    EXPECT_EQ(first->body.vy, 0);
    EXPECT_EQ(first->damage, 4);
    EXPECT_EQ(first->Sprite()->frameSetId, 1);
    const SRun run = RunBurst(world, salvos[0], 20);
    EXPECT_EQ(run.shotFrames, (std::vector<int>{2}));
    EXPECT_EQ(run.endFrame, 4);
}
