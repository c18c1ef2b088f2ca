// Humans to rescue: the type-36 template and level record laid out by hand
// from their tables, the writer's round trip, and a human's life: waking,
// walking, being rescued by the ship's touch or shot dead, and both in one
// frame.
#include "game/CHuman.h"

#include "audio/CSoundManager.h"
#include "game/CShot.h"
#include "game/LevelObjects.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"
#include "tests/game/GroundTestWorld.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/EnemyWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TrajectoryWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

// Walking: frame set 0 of bank 0 without a table (flags 0x40); dead: frame
// set 0 with a one-command table (8 bytes of table).
const Bytes kSprites = {
    0x00, 0x00, 0x40, 0x00,                                                  // walking
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // dead
};

struct SHumanValues
{
    u16 trajectoryId = 0xFFFF;
    i16 hitPoints = 3;
    i16 killScore = -500;
};

// A type-36 template from its table, byte by byte.
Bytes HandTemplate(const SHumanValues& v, u8 filler)
{
    Bytes t(24, 0);
    Put16(t, 0, 0x1111);
    Put16(t, 2, 0x2222);
    Put16(t, 4, 0x3333);
    t[6] = t[7] = filler;
    Put16(t, 8, v.trajectoryId);
    Put16(t, 10, static_cast<u16>(v.hitPoints));
    Put32(t, 12, 0x80);    // half a pixel a frame
    Put16(t, 16, 0xFFFF);  // no explosion template
    Put16(t, 18, 40);      // activation distance
    Put16(t, 20, 1000);    // rescue score
    Put16(t, 22, static_cast<u16>(v.killScore));
    for (const u8 b : kSprites)
        t.push_back(b);
    return t;
}

// A level record of type 36, template 4: byte 6 not read, layer 5, x 152,
// y 300 (where the test world's ship stands).
Bytes HandRecord()
{
    return {0x24, 0x00, 0x04, 0x00, 0xEE, 0xEE, 0xAB, 0x05, 0x98, 0x00, 0x2C, 0x01};
}

// Path 0: one straight curve from (152, 300) up to (152, 200). Path 1: out
// and back, (152, 300) up to (152, 260) and down again.
Bytes PathFile()
{
    STrajDesc path;
    path.curves.push_back(TrajCurve({152, 300}, {152, 270}, {152, 230}, {152, 200}, 8));
    STrajDesc outAndBack;
    outAndBack.curves.push_back(TrajCurve({152, 300}, {152, 290}, {152, 270}, {152, 260}, 8));
    outAndBack.curves.push_back(TrajCurve({152, 260}, {152, 270}, {152, 290}, {152, 300}, 8));
    return TrajectoryFile({path, outAndBack});
}

struct HumanFixture : ::testing::Test
{
    CGroundWorld world;
    Bytes paths = PathFile();
    Bytes record = HandRecord();
    Bytes templ;
    std::vector<Bytes> buffers;

    HumanFixture() { world.screen->SetTrajectoryFile(paths); }
    // The template lies at an odd address: its sprite records (from offset
    // 24) too.
    CHuman* Make(const SHumanValues& v = SHumanValues(), u8 filler = 0xEE)
    {
        templ = HandTemplate(v, filler);
        buffers.emplace_back(1, 0x99);
        Bytes& buffer = buffers.back();
        for (const u8 b : templ)
            buffer.push_back(b);
        CByteCursor r(record.data(), record.size());
        CByteCursor t(buffer.data() + 1, buffer.size() - 1);
        return new (&world.app) CHuman(&world.app, r.At(6), t.At(8));
    }
    // A player shot of `damage` standing on the human.
    CShot* ShotAt(const CHuman* human, u16 damage)
    {
        auto* shot = new (&world.app)
            CShot(1, &world.app, 0, human->body.x, human->body.y, 0, 0, CByteCursor(), 0xFFFF);
        if (shot)
        {
            shot->damage = damage;
            shot->body.halfX = shot->body.halfY = 0;
        }
        return shot;
    }
    void Touch(CHuman* human, CGameObject* by)
    {
        CHitBox box;
        box.body = by->GetBody();
        box.owner = by;
        human->OnCollide(&box);
    }
};

TEST_F(HumanFixture, ReadsTheRecordAndTemplateFromTheirTables)
{
    const CHuman* h = Make();
    EXPECT_EQ(h->Layer(), 5);
    EXPECT_EQ(h->body.x, 152 * 256);
    EXPECT_EQ(h->body.y, 300 * 256);
    EXPECT_EQ(h->HitPoints(), 3);
    EXPECT_EQ(h->Speed(), 0x80u);
    EXPECT_EQ(h->ExplosionId(), 0xFFFF);
    EXPECT_EQ(h->ActivationDistance(), 40);
    EXPECT_EQ(h->RescueScore(), 1000);
    EXPECT_EQ(h->KillScore(), -500);
    ASSERT_NE(h->Sprite(), nullptr);
    EXPECT_EQ(h->Sprite()->animTableSize, 0);
    EXPECT_EQ(h->Trajectory(), nullptr);
    EXPECT_TRUE(h->Stopped());
    EXPECT_TRUE(world.List()->Contains(h));
}

TEST_F(HumanFixture, WriterRoundTripGivesTheHandBytes)
{
    SHumanDesc d;
    d.head[0] = 0x1111;
    d.head[1] = 0x2222;
    d.head[2] = 0x3333;
    d.trajectoryId = 0xFFFF;
    d.hitPoints = 3;
    d.speed = 0x80;
    d.explosionId = 0xFFFF;
    d.activation = 40;
    d.rescueScore = 1000;
    d.killScore = -500;
    d.walking = Bytes(kSprites.begin(), kSprites.begin() + 4);
    d.dead = Bytes(kSprites.begin() + 4, kSprites.end());
    EXPECT_EQ(HumanTemplateBytes(d), HandTemplate(SHumanValues(), 0));
    const SLevelObjectDesc o = HumanObject(4, 5, 152, 300);
    EXPECT_EQ(o.type, 36);
    EXPECT_EQ(o.templateId, 4);
    EXPECT_EQ(o.data, (Bytes{0x00, 0x05, 0x98, 0x00, 0x2C, 0x01}));
    const CHuman* a = Make(SHumanValues(), 0);
    const CHuman* b = Make(SHumanValues(), 0xEE);
    EXPECT_EQ(a->HitPoints(), b->HitPoints());
    EXPECT_EQ(a->KillScore(), b->KillScore());
}

// Wakes past its activation line (y 300, distance 40: the view's top above
// 340), registers both boxes from the next frame, and walks its path.
TEST_F(HumanFixture, WakesThenRegistersBothBoxesAndWalks)
{
    SHumanValues v;
    v.trajectoryId = 0;
    CHuman* h = Make(v);
    ASSERT_NE(h->Trajectory(), nullptr);
    EXPECT_EQ(h->Waypoint().index, 1);
    world.SetView(0, 340);
    h->Update();
    EXPECT_FALSE(h->Active());
    world.SetView(0, 339);
    h->Update();
    EXPECT_TRUE(h->Active());
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), 0u);
    const i32 y = h->body.y;
    h->Update();
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), 1u);
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kContactBoxes), 1u);
    // Heading 0 (the path leads straight up): half a pixel up a frame.
    EXPECT_EQ(h->body.y, y - 0x80);
    world.SetView(0, 200);  // the human inside the view
    h->Draw();
    EXPECT_EQ(world.DrawnOn(5), 1);
}

// An out-and-back path: at (152, 260) the next waypoint lies straight
// behind; the walker turns round there and walks back down to its start,
// where it stops, never far from its route.
TEST_F(HumanFixture, TurnsRoundOnAReversingLegAndComesBack)
{
    SHumanValues v;
    v.trajectoryId = 1;
    CHuman* h = Make(v);
    ASSERT_NE(h->Trajectory(), nullptr);
    ASSERT_EQ(h->Trajectory()->GetPointCount(), 3);
    world.SetView(0, 200);
    i32 top = h->body.y >> 8, wide = 0;
    bool reversing = false;
    for (int frame = 0; frame < 600 && !h->Stopped(); ++frame)
    {
        h->Update();
        reversing = reversing || h->Waypoint().index == 2;
        top = std::min(top, h->body.y >> 8);
        wide = std::max(wide, std::abs((h->body.x >> 8) - 152));
    }
    EXPECT_TRUE(reversing);
    ASSERT_TRUE(h->Stopped());
    // Up to within 5 pixels of the turning point, then a turn at half a pixel
    // a frame (about 20 pixels across): never more than 24 pixels off.
    EXPECT_LE(top, 265);
    EXPECT_GE(top, 240);
    EXPECT_LE(wide, 24);
    EXPECT_LE(std::abs((h->body.x >> 8) - 152), 5);
    EXPECT_LE(std::abs((h->body.y >> 8) - 300), 5);
}

// The ship's touch rescues: the rescue score, the "rescued" sound, a text
// pop-up at the human, and the human off the list at once.
TEST_F(HumanFixture, TheShipsTouchRescues)
{
    CSoundManager sound;
    world.app.sound = &sound;
    CHuman* h = Make();
    h->Update();
    world.ship->score = 5;
    Touch(h, world.ship);
    EXPECT_TRUE(h->Done());
    EXPECT_FALSE(h->Killed());
    EXPECT_EQ(world.ship->score, 1005);
    EXPECT_FALSE(world.List()->Contains(h));
    EXPECT_EQ(world.app.effects, (std::vector<int>{12}));
    ASSERT_EQ(world.hud.texts.size(), 1u);
    EXPECT_EQ(world.hud.texts[0].x, 152 * 256);
    EXPECT_EQ(world.hud.texts[0].y, 300 * 256);
    EXPECT_EQ(world.hud.texts[0].font, 0);
    world.app.sound = nullptr;
}

// Shots: one below the hit points only flashes; the killing one plays the
// death sound, sets off the explosion, shows the dead picture and pays the
// kill score, held at 0 (score 200 - 500). The dead human stays, drawn,
// registers no box, and a touch does nothing more.
TEST_F(HumanFixture, ShotsWoundThenKill)
{
    CSoundManager sound;
    world.app.sound = &sound;
    CHuman* h = Make();
    h->Update();
    world.ship->score = 200;
    Touch(h, ShotAt(h, 2));
    EXPECT_EQ(h->HitPoints(), 1);
    EXPECT_FALSE(h->Done());
    EXPECT_EQ(h->Sprite()->flashToggles, 2);
    EXPECT_TRUE(world.app.effects.empty());
    Touch(h, ShotAt(h, 40000));  // an i16 would wrap 1 - 40000 to +25537
    EXPECT_TRUE(h->Killed());
    EXPECT_EQ(h->HitPoints(), 0);
    EXPECT_EQ(world.ship->score, 0);
    EXPECT_EQ(world.app.effects, (std::vector<int>{11}));
    EXPECT_EQ(h->Sprite()->animTableSize, 8);
    EXPECT_EQ(world.OfType(kObjectExplosionEmitter).size(), 1u);
    EXPECT_EQ(world.hud.texts.size(), 1u);
    EXPECT_TRUE(world.List()->Contains(h));
    Touch(h, world.ship);
    EXPECT_EQ(world.ship->score, 0);
    EXPECT_EQ(world.hud.texts.size(), 1u);
    const u32 boxes = world.List()->BoxCount(CObjectList::kContactBoxes);
    world.app.drawQueue->ClearLayers(0x1FF);
    h->Update();
    h->Draw();
    EXPECT_EQ(h->body.x, 152 * 256);  // no path: it never moved
    EXPECT_EQ(h->body.y, 300 * 256);
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kContactBoxes), boxes);
    EXPECT_EQ(world.DrawnOn(5), 1);
    world.app.sound = nullptr;
}

// Shot and touched in one frame, through the object list's passes: the shot
// pass runs first. A killing shot leaves nothing to rescue (and the ship
// counts no rescue); a wounding one still lets the touch rescue.
TEST_F(HumanFixture, ShotAndTouchedInOneFrame)
{
    const struct
    {
        u16 damage;
        bool rescued;
        i32 score;
        i32 humans;
    } cases[] = {{3, false, 0, 0}, {2, true, 1000, 1}};
    for (const auto& c : cases)
    {
        world.ship->score = 0;
        world.ship->humans = 0;
        // The ship's box reaches 20 pixels round it (half sizes are stored
        // negated), over the human's point.
        world.ship->body.x = 152 * 256;
        world.ship->body.y = 300 * 256;
        world.ship->body.halfX = world.ship->body.halfY = -20 * 256;
        CHuman* h = Make();
        world.Frame();  // wakes
        ASSERT_TRUE(h->Active());
        ASSERT_NE(ShotAt(h, c.damage), nullptr);
        world.Frame();
        EXPECT_EQ(world.ship->score, c.score) << c.damage;
        EXPECT_EQ(world.ship->humans, c.humans) << c.damage;
        // A rescued human was deleted at the frame's end: only its address
        // is compared.
        ASSERT_EQ(world.List()->Contains(h), !c.rescued) << c.damage;
        if (!c.rescued)
        {
            EXPECT_TRUE(h->Killed()) << c.damage;
        }
    }
}

// A human that scrolls out is simply removed: the kill chain stays.
TEST_F(HumanFixture, LeavingLeavesTheKillChainAlone)
{
    CHuman* h = Make();
    h->Update();
    world.ship->killChain = 4;
    world.SetView(0, -71);  // 300 > -71 + 370
    h->Update();
    EXPECT_FALSE(world.List()->Contains(h));
    EXPECT_EQ(world.ship->killChain, 4);
}

TEST_F(HumanFixture, TheLevelFactoryMakesHumans)
{
    EXPECT_EQ(LevelRecordMinSize(kObjectHuman), 12u);
    templ = HandTemplate(SHumanValues(), 0);
    CGameObject* o = CreateLevelObject(kObjectHuman, &world.app, CByteCursor(record.data(), record.size()),
                                       CByteCursor(templ.data(), templ.size()));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetType(), kObjectHuman);
    EXPECT_EQ(static_cast<CHuman*>(o)->RescueScore(), 1000);
    EXPECT_TRUE(world.List()->Contains(o));
}
}  // namespace
