// Bosses and their parts: the type-28 level record, the template and the
// "bossy.dat" record laid out by hand from their tables, the writer's round
// trip, and a boss's life: waking, its groups of parts, the body that can be
// hurt only at the end, the kill with its delayed explosion and the level's
// end, the boss tune shared by bosses, fleeing, and parts the heap has no
// room for.
#include "game/CBoss.h"
#include "game/CBossPart.h"
#include "game/CShot.h"

#include "audio/CSoundManager.h"
#include "engine/CHeap.h"
#include "frontend/CGameApp.h"
#include "game/LevelObjects.h"
#include "game/Speeds.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"
#include "tests/game/GroundTestWorld.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/EnemyWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

void AddBytes(Bytes& b, const Bytes& more)
{
    b.insert(b.end(), more.begin(), more.end());
}

// Sprite records of bank 0 (frame set 0: 8 x 8, four frames).
const Bytes kPlain = {0x00, 0x00, 0x40, 0x00};   // frame set 0, no table
const Bytes kHidden = {0x00, 0x00, 0x50, 0x00};  // hidden: no hatch
const Bytes kSmoke = {0x01, 0x00, 0x50, 0x00};   // hidden smoke
const Bytes kSmokeShown = {0x01, 0x00, 0x40, 0x00};
// Frame set 0 with a table of one command (a range 0..0 shown once).
const Bytes kWreck = {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// A hatch that opens in three frames: a range 0..2 shown once (0x01000002),
// then an end mark (0xC0000000).
const Bytes kHatch = {0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                      0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xC0};

struct SPartValues
{
    i16 baseX = -20, baseY = 10, gunX = 4, gunY = -2;
    bool hatch = true;
    bool plainHatch = false;  // a hatch picture without a script
    u16 score = 300;
    u8 kind = 0;
    i16 hitPoints = 5;
    u8 group = 0;
    u32 rate = 34400;  // R >> 4 = 2150: 65536 / 2150 = 30; 30 x 1800 >> 12 = 13
    i16 term = 5;
    i16 gunDistance = 12;
    bool smoke = false;  // the wreck-smoke record shown
    u32 driftRandomness = 8;
};

// A part record from its table, byte by byte; `filler` goes into the bytes
// the game does not read.
Bytes HandPart(const SPartValues& v, u8 filler)
{
    Bytes b;
    Put16(b, static_cast<u16>(v.baseX));
    Put16(b, static_cast<u16>(v.baseY));
    Put16(b, static_cast<u16>(v.gunX));
    Put16(b, static_cast<u16>(v.gunY));
    AddBytes(b, kPlain);                                                // gun
    AddBytes(b, v.plainHatch ? kPlain : (v.hatch ? kHatch : kHidden));  // hatch
    AddBytes(b, kPlain);                                                // base
    AddBytes(b, kWreck);                                                // destroyed base
    AddBytes(b, v.smoke ? kSmokeShown : kSmoke);                        // smoke
    Put16(b, 0xFFFF);                                                   // no explosion template
    Put16(b, v.score);
    b.push_back(1);  // gun frame follows its angle
    b.push_back(v.kind);
    Put16(b, static_cast<u16>(v.hitPoints));
    Put16(b, 0x0302);  // weapon power: low byte 2
    b.push_back(v.group);
    b.push_back(filler);
    Put32(b, v.rate);
    Put16(b, static_cast<u16>(v.term));
    Put16(b, static_cast<u16>(v.gunDistance));
    Put32(b, v.driftRandomness);
    Put32(b, filler);
    Put32(b, 2000);  // drift maximum
    Put32(b, filler);
    Put32(b, 6);  // smoke interval
    return b;
}

Bytes HandBoss(const std::vector<SPartValues>& parts, i16 hitPoints, u8 filler)
{
    Bytes b;
    b.push_back(static_cast<u8>(parts.size()));
    b.insert(b.end(), 3, filler);
    for (const SPartValues& p : parts)
        AddBytes(b, HandPart(p, filler));
    AddBytes(b, kPlain);  // boss
    AddBytes(b, kWreck);  // wreck
    Put16(b, 0x0009);     // hit explosion id
    Put16(b, 0x000A);     // death explosion id
    Put16(b, static_cast<u16>(hitPoints));
    b.insert(b.end(), 2, filler);
    return b;
}

struct SBossValues
{
    u16 trajectoryId = 0xFFFF;
    u16 fleeTime = 0;
    u8 shadowFlag = 0;
    i16 shadowScale = 256;
    u8 music = 0, contact = 0, scroll = 0;
    u32 speed = 0x100;
    u8 wreckLayer = 2;
};

// The type-28 template, head included.
Bytes HandTemplate(const SBossValues& v, u8 filler)
{
    Bytes t;
    Put16(t, 0x1111);
    Put16(t, 0x2222);
    Put16(t, 0x3333);
    t.insert(t.end(), 2, filler);
    Put32(t, v.speed);
    Put16(t, 0);  // boss record 0
    Put16(t, v.trajectoryId);
    Put16(t, v.fleeTime);
    Put16(t, 40);    // activation distance
    Put16(t, 5000);  // score
    Put16(t, static_cast<u16>(-6));
    Put16(t, 9);
    t.push_back(v.shadowFlag);
    t.push_back(v.wreckLayer);
    Put16(t, static_cast<u16>(v.shadowScale));
    t.push_back(v.music);
    t.push_back(v.contact);
    t.push_back(v.scroll);
    t.insert(t.end(), 3, filler);
    return t;
}

// A level record of type 28, template 7: byte 6 not read, the layer, x 150, y -100.
Bytes HandRecord(u8 layer = 4)
{
    return {0x1C, 0x00, 0x07, 0x00, 0xEE, 0xEE, 0xAB, layer, 0x96, 0x00, 0x9C, 0xFF};
}

// Weapon kind 0 with shot speeds 0x100..0x500 by level (the 44-byte head is 0).
Bytes WeaponFile()
{
    Bytes f;
    Put32(f, 0);
    Put32(f, 4 + 44 + 20 + 16);
    Bytes record(44 + 20 + 16, 0);
    for (u32 level = 0; level < 5; ++level)
    {
        const u32 v = 0x100 * (level + 1);
        for (int i = 0; i < 4; ++i)
            record[44 + 4 * level + i] = static_cast<u8>(v >> (8 * i));
    }
    AddBytes(f, record);
    return f;
}

// Path 0: (150, -100) to the right and back, looping from waypoint 0.
Bytes PathFile()
{
    STrajDesc path;
    path.curves.push_back(TrajCurve({150, -100}, {170, -100}, {190, -100}, {210, -100}, 8));
    path.curves.push_back(TrajCurve({210, -100}, {190, -100}, {170, -100}, {150, -100}, 8));
    return TrajectoryFile({path});
}

// A player shot of `damage`, on the level's list.
CShot* Shot(CGroundWorld& world, u16 damage)
{
    auto* shot = new (&world.app) CShot(1, &world.app, 0, 0, 0, 0, 0, CByteCursor(), 0xFFFF);
    shot->damage = damage;
    return shot;
}

struct BossFixture : ::testing::Test
{
    CGroundWorld world;
    Bytes weapons = WeaponFile();
    Bytes paths = PathFile();
    std::vector<Bytes> bossFiles;  // each stays while the bosses read from it live
    Bytes record = HandRecord();
    Bytes templ;
    Bytes buffer;

    BossFixture()
    {
        world.screen->SetWeaponFile(weapons);
        world.screen->SetTrajectoryFile(paths);
        world.screen->SetFireRates(0, 255);
    }
    void SetBoss(const std::vector<SPartValues>& parts, i16 hitPoints = 30, u8 filler = 0xEE)
    {
        bossFiles.push_back(RawTemplateFile({HandBoss(parts, hitPoints, filler)}));
        world.screen->SetBossFile(bossFiles.back());
    }
    // The template lies at an odd address.
    CBoss* Make(const SBossValues& v = SBossValues(), u8 filler = 0xEE)
    {
        templ = HandTemplate(v, filler);
        buffer.assign(1, 0x99);
        AddBytes(buffer, templ);
        CByteCursor r(record.data(), record.size());
        CByteCursor t(buffer.data() + 1, buffer.size() - 1);
        return new (&world.app) CBoss(&world.app, r.At(6), t.At(8));
    }
    // Wakes the boss (y -100, distance 40: the view's top above -60).
    void Wake(CBoss* boss)
    {
        world.SetView(0, -200);
        boss->Update();
        ASSERT_TRUE(boss->Started());
    }
    void Kill(CBossPart* part) { part->TakeHit(1000); }
    int Emitters() const { return static_cast<int>(world.OfType(kObjectExplosionEmitter).size()); }
    // A box owned by `owner`, as a collision pass hands it.
    CHitBox BoxOf(CGameObject* owner)
    {
        CHitBox box;
        box.owner = owner;
        box.body = owner->GetBody();
        return box;
    }
};

TEST_F(BossFixture, ReadsTheRecordTemplateAndBossRecordFromTheirTables)
{
    SPartValues second;
    second.baseX = 20;
    second.group = 1;
    second.hitPoints = 7;
    second.hatch = false;
    SetBoss({SPartValues(), second}, 30);
    RandomStream r = world.app.randomA;
    const CBoss* boss = Make();
    EXPECT_EQ(boss->GetType(), 28);
    EXPECT_EQ(boss->Layer(), 4);
    EXPECT_EQ(boss->body.x, 150 * 256);
    EXPECT_EQ(boss->body.y, -100 * 256);
    EXPECT_EQ(boss->Speed(), 0x100u);
    EXPECT_EQ(boss->FleeTime(), 0u);
    EXPECT_EQ(boss->Score(), 5000);
    EXPECT_EQ(boss->ShadowX(), -6);
    EXPECT_EQ(boss->ShadowY(), 9);
    EXPECT_EQ(boss->ShadowScale(), 256);
    EXPECT_EQ(boss->HitPoints(), 30);
    EXPECT_EQ(boss->KillWeight(), 30);
    EXPECT_EQ(boss->HitExplosion(), 9);
    EXPECT_EQ(boss->DeathExplosion(), 10);
    EXPECT_EQ(boss->RecordPartCount(), 2);
    EXPECT_EQ(boss->PartCount(), 2);
    EXPECT_EQ(boss->GroupCount(), 2);
    EXPECT_NE(boss->Sprite(), nullptr);
    EXPECT_EQ(world.screen->totalWeight, 30 + 5 + 7);
    // The boss first, then its parts, at the list's tail.
    EXPECT_EQ(world.List()->Tail(), boss->Part(1));
    EXPECT_EQ(boss->Part(1)->Prev(), boss->Part(0));
    EXPECT_EQ(boss->Part(0)->Prev(), boss);

    const CBossPart* a = boss->Part(0);
    EXPECT_EQ(a->GetType(), 29);
    EXPECT_EQ(a->BaseX(), -20);
    EXPECT_EQ(a->BaseY(), 10);
    EXPECT_EQ(a->GunX(), 4);
    EXPECT_EQ(a->GunY(), -2);
    EXPECT_EQ(a->Score(), 300);
    EXPECT_EQ(a->HitPoints(), 5);
    EXPECT_EQ(a->Group(), 0);
    EXPECT_EQ(a->GunDistance(), 12);
    EXPECT_EQ(a->FireInterval(), 13);
    EXPECT_TRUE(a->HatchClosed());
    EXPECT_FALSE(a->Active());
    ASSERT_NE(a->Weapon(), nullptr);
    EXPECT_EQ(a->Weapon()->GetLevel(), 2);
    EXPECT_EQ(a->Weapon()->GetLayer(), 4);  // the boss's layer
    // Each part draws its fire counter's start: 32 - (Rand & 0x7F).
    EXPECT_EQ(a->FireCounter(), 32 - static_cast<i32>(r.Next() & 0x7F));
    const CBossPart* b = boss->Part(1);
    EXPECT_EQ(b->FireCounter(), 32 - static_cast<i32>(r.Next() & 0x7F));
    EXPECT_EQ(b->Group(), 1);
    EXPECT_FALSE(b->HatchClosed());  // no hatch: open from the start
    EXPECT_EQ(b->HatchSprite(), nullptr);
}

TEST_F(BossFixture, WriterRoundTripGivesTheHandBytes)
{
    SPartValues second;
    second.hatch = false;
    second.group = 1;
    const std::vector<SPartValues> parts = {SPartValues(), second};
    SBossPartDesc pd;
    pd.baseX = -20;
    pd.baseY = 10;
    pd.gunX = 4;
    pd.gunY = -2;
    pd.gun = pd.base = kPlain;
    pd.hatch = kHatch;
    pd.destroyedBase = kWreck;
    pd.smoke = kSmoke;
    pd.explosionId = 0xFFFF;
    pd.score = 300;
    pd.gunFrameMode = 1;
    pd.hitPoints = 5;
    pd.weaponLevel = 0x0302;
    pd.baseFireRate = 34400;
    pd.fireRateTerm = 5;
    pd.gunDistance = 12;
    pd.driftRandomness = 8;
    pd.driftMax = 2000;
    pd.smokeInterval = 6;
    SBossPartDesc pd2 = pd;
    pd2.hatch = kHidden;
    pd2.group = 1;
    SBossRecordDesc rd;
    rd.parts = {pd, pd2};
    rd.sprite = kPlain;
    rd.wreck = kWreck;
    rd.hitExplosion = 9;
    rd.deathExplosion = 10;
    rd.hitPoints = 30;
    EXPECT_EQ(BossRecordBytes(rd), HandBoss(parts, 30, 0));
    EXPECT_EQ(BossFile({rd}), RawTemplateFile({HandBoss(parts, 30, 0)}));

    SBossTemplateDesc td;
    td.head[0] = 0x1111;
    td.head[1] = 0x2222;
    td.head[2] = 0x3333;
    td.speed = 0x100;
    td.trajectoryId = 0xFFFF;
    td.activation = 40;
    td.score = 5000;
    td.shadowX = -6;
    td.shadowY = 9;
    td.wreckLayer = 2;
    EXPECT_EQ(BossTemplateBytes(td), HandTemplate(SBossValues(), 0));
    EXPECT_EQ(BossTemplateBytes(td).size(), 36u);

    const SLevelObjectDesc o = BossObject(7, 4, 150, -100);
    EXPECT_EQ(o.type, 28);
    EXPECT_EQ(o.templateId, 7);
    EXPECT_EQ(o.data, (Bytes{0x00, 0x04, 0x96, 0x00, 0x9C, 0xFF}));

    // The writer's boss reads back as the hand-made one; unread bytes change nothing.
    bossFiles.push_back(BossFile({rd}));
    world.screen->SetBossFile(bossFiles.back());
    const CBoss* a = Make(SBossValues(), 0);
    SetBoss(parts, 30, 0xEE);
    const CBoss* b = Make(SBossValues(), 0xEE);
    for (const CBoss* boss : {a, b})
    {
        EXPECT_EQ(boss->PartCount(), 2);
        EXPECT_EQ(boss->HitPoints(), 30);
        EXPECT_EQ(boss->DeathExplosion(), 10);
        EXPECT_EQ(boss->Part(1)->Group(), 1);
        EXPECT_EQ(boss->Part(0)->FireInterval(), 13);
    }
}

// The level makes a boss from a record of type 28, which must reach offset 12.
TEST_F(BossFixture, TheLevelMakesABossFromItsRecord)
{
    SetBoss({});
    EXPECT_EQ(LevelRecordMinSize(kObjectBoss), 12u);
    templ = HandTemplate(SBossValues(), 0);
    CGameObject* o = CreateLevelObject(kObjectBoss, &world.app, CByteCursor(record.data(), record.size()),
                                       CByteCursor(templ.data(), templ.size()));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetType(), kObjectBoss);
    EXPECT_EQ(static_cast<CBoss*>(o)->body.y, -100 * 256);
    EXPECT_EQ(static_cast<CBoss*>(o)->Score(), 5000);
}

// Group 0 opens at the start; group 1 when group 0 is cleared. A part of a
// closed group without a hatch can already be shot; one with a hatch opens
// it over three frames first.
TEST_F(BossFixture, GroupsOpenInOrder)
{
    SPartValues g1a, g1b;
    g1a.group = g1b.group = 1;
    g1b.hatch = false;
    SetBoss({SPartValues(), g1a, g1b});
    CBoss* boss = Make();
    CBossPart* a = boss->Part(0);
    CBossPart* b = boss->Part(1);
    CBossPart* c = boss->Part(2);
    world.SetView(0, -60);
    boss->Update();
    EXPECT_FALSE(boss->Started());  // -60 - 40 is not above -100
    world.SetView(0, -61);
    boss->Update();
    ASSERT_TRUE(boss->Started());
    world.SetView(0, -200);  // the parts in sight
    EXPECT_EQ(boss->CurrentGroup(), 0);
    EXPECT_TRUE(a->Active());
    EXPECT_FALSE(b->Active());
    EXPECT_FALSE(c->Active());
    // Frames 1 and 2 open a's hatch; frame 3 shows it open and its gun.
    for (int frame = 1; frame <= 3; ++frame)
    {
        EXPECT_TRUE(a->HatchClosed()) << frame;
        a->Update();
        a->Draw();
        b->Update();
        c->Update();
    }
    EXPECT_FALSE(a->HatchClosed());
    EXPECT_EQ(a->HatchSprite(), nullptr);  // the script ends: the hatch is gone
    EXPECT_TRUE(a->Visible());
    // The closed part without a hatch takes shots; the one with a hatch does not register.
    world.app.drawQueue->ClearLayers(0x1FF);
    const u32 boxes = world.List()->BoxCount(CObjectList::kTargetBoxes);
    b->Update();
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), boxes);
    c->Update();
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), boxes + 1);
    CHitBox shotBox = BoxOf(Shot(world, 100));
    c->OnCollide(&shotBox);
    EXPECT_TRUE(c->Destroyed());
    EXPECT_EQ(boss->CurrentGroup(), 0);  // group 0 still stands
    EXPECT_FALSE(b->Active());
    a->OnCollide(&shotBox);
    EXPECT_TRUE(a->Destroyed());
    EXPECT_EQ(boss->CurrentGroup(), 1);
    EXPECT_TRUE(b->Active());
    EXPECT_FALSE(boss->Vulnerable());
    Kill(b);
    EXPECT_TRUE(boss->Vulnerable());
    EXPECT_EQ(boss->DestroyedParts(), 3);
    EXPECT_EQ(world.screen->destroyedWeight, 15);
    EXPECT_EQ(world.ship->score, 900);
    EXPECT_EQ(world.ship->killChain, 0);  // parts are not in the kill chain
}

// A hatch without a script can never play through: the part opens in its
// first active frame and keeps the hatch picture under its gun.
TEST_F(BossFixture, HatchWithoutAScriptOpensAtOnce)
{
    SPartValues v;
    v.plainHatch = true;
    SetBoss({v});
    CBoss* boss = Make();
    CBossPart* part = boss->Part(0);
    ASSERT_NE(part->HatchSprite(), nullptr);
    EXPECT_TRUE(part->HatchClosed());
    Wake(boss);
    world.app.drawQueue->ClearLayers(0x1FF);
    part->Update();
    part->Draw();
    EXPECT_FALSE(part->HatchClosed());
    EXPECT_NE(part->HatchSprite(), nullptr);
    EXPECT_TRUE(part->Visible());
    EXPECT_EQ(world.DrawnOn(4), 3);  // base, hatch, gun
}

// A part stands at its boss plus its base offset plus its gun offset, in
// whole pixels on the boss's 24.8 place: base (-20, 10) and gun (4, -2) on a
// boss at (153.5, -105.5) put the part at (137.5, -97.5), drawn at (137, -98)
// (the shift rounds down), its base the gun offset back at (133, -96) and
// its hatch and gun at (137, -98); its box is its body, with no offset.
TEST_F(BossFixture, APartStandsItsGunOffsetFromItsBaseOnTheBoss)
{
    SPartValues v;
    v.plainHatch = true;  // opens at once: base, hatch and gun in one Draw
    SetBoss({v});
    CBoss* boss = Make();
    CBossPart* part = boss->Part(0);
    Wake(boss);
    boss->body.x = 153 * 256 + 128;
    boss->body.y = -105 * 256 - 128;
    world.app.drawQueue->ClearLayers(0x1FF);
    part->Update();
    part->Draw();
    EXPECT_EQ(part->body.x, 137 * 256 + 128);
    EXPECT_EQ(part->body.y, -97 * 256 - 128);
    EXPECT_EQ(part->box.body, &part->body);
    EXPECT_EQ(part->body.offsetX, 0);
    EXPECT_EQ(part->body.offsetY, 0);
    ASSERT_EQ(world.DrawnOn(4), 3);
    const DrawQueueEntry* e = world.app.drawQueue->Entries(4);
    EXPECT_EQ(e[0].image, part->BaseSprite());
    EXPECT_EQ(e[0].x, 133);
    EXPECT_EQ(e[0].y, -96);
    EXPECT_EQ(e[1].image, part->HatchSprite());
    EXPECT_EQ(e[2].image, part->GunSprite());
    for (int i : {1, 2})
    {
        EXPECT_EQ(e[i].x, 137) << i;
        EXPECT_EQ(e[i].y, -98) << i;
    }
}

// Groups numbered 0 and 2: the empty group 1 is passed over. So is a group 0
// with no parts at the start.
TEST_F(BossFixture, EmptyGroupsArePassedOver)
{
    SPartValues g2;
    g2.group = 2;
    SetBoss({SPartValues(), g2});
    CBoss* boss = Make();
    Wake(boss);
    Kill(boss->Part(0));
    EXPECT_EQ(boss->CurrentGroup(), 2);
    EXPECT_TRUE(boss->Part(1)->Active());

    SetBoss({g2});
    CBoss* late = Make();
    Wake(late);
    EXPECT_EQ(late->CurrentGroup(), 2);
    EXPECT_TRUE(late->Part(0)->Active());
}

// While parts remain a hit flashes, explodes and does no damage, even when
// the boss's hit points are 0; the box is registered only once every part
// is destroyed.
TEST_F(BossFixture, BodyIsHurtOnlyAfterEveryPart)
{
    SetBoss({SPartValues()}, 0);
    CBoss* boss = Make();
    Wake(boss);
    const u32 boxes = world.List()->BoxCount(CObjectList::kTargetBoxes);
    boss->Update();
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), boxes);
    CHitBox shotBox = BoxOf(Shot(world, 3));
    boss->OnCollide(&shotBox);
    EXPECT_FALSE(boss->Dead());
    EXPECT_EQ(boss->HitPoints(), 0);
    EXPECT_EQ(Emitters(), 1);
    EXPECT_EQ(boss->Sprite()->flashToggles, 2);
    Kill(boss->Part(0));
    boss->Update();
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), boxes + 1);
    boss->OnCollide(&shotBox);
    EXPECT_TRUE(boss->Dead());
}

// A destroyed part smokes only once its group has opened: every 6th Draw,
// on the boss's layer, drifting straight down at the drift strength (256,
// held there by a drift randomness of 0), depth 0, depth speed 0, damping
// 256. A part of a closed group shot down without a hatch gives no smoke.
TEST_F(BossFixture, OnlyAnOpenedPartSmokesAndItsSmokeFallsStraight)
{
    world.app.explosionPool = new CExplosionPool(&world.app);
    world.app.explosionPool->Init();
    SPartValues open;
    open.smoke = true;
    open.driftRandomness = 0;
    SPartValues closed = open;
    closed.group = 1;
    closed.hatch = false;
    SetBoss({open, closed});
    CBoss* boss = Make();
    Wake(boss);
    CBossPart* first = boss->Part(0);
    CBossPart* second = boss->Part(1);
    ASSERT_TRUE(first->Active());
    ASSERT_FALSE(second->Active());
    first->Update();
    second->Update();
    Kill(second);
    ASSERT_TRUE(second->Destroyed());
    for (int i = 0; i < 12; ++i)
        second->Draw();
    EXPECT_EQ(world.app.explosionPool->LiveCount(), 0);
    Kill(first);
    ASSERT_TRUE(first->Destroyed());
    for (int i = 0; i < 5; ++i)
        first->Draw();
    EXPECT_EQ(world.app.explosionPool->LiveCount(), 0);
    first->Draw();
    ASSERT_EQ(world.app.explosionPool->LiveCount(), 1);
    const CExplosion* smoke = nullptr;
    for (int i = 0; i < world.app.explosionPool->Size() && !smoke; ++i)
        if (!world.app.explosionPool->Particle(i)->isFree)
            smoke = world.app.explosionPool->Particle(i);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->flags, 0x30);
    EXPECT_EQ(smoke->layer, 4);
    EXPECT_EQ(smoke->vx, 0);
    EXPECT_EQ(smoke->vy, 256);
    EXPECT_EQ(smoke->vz, 0);
    EXPECT_EQ(smoke->z, 0);
    EXPECT_EQ(smoke->damping, 256);
}

// A boss record naming no parts: the body can be hurt from the first frame.
TEST_F(BossFixture, BossWithoutPartsIsVulnerableAtOnce)
{
    SetBoss({}, 4);
    CBoss* boss = Make();
    Wake(boss);
    const u32 boxes = world.List()->BoxCount(CObjectList::kTargetBoxes);
    boss->Update();
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), boxes + 1);
    boss->TakeHit(3, false);
    EXPECT_EQ(boss->HitPoints(), 1);
    boss->TakeHit(3, false);
    EXPECT_TRUE(boss->Dead());
}

// Layer bytes above the draw queue's top layer 8, the record's and the
// template's wreck layer, are read as 7, the highest layer a pop-up leaves
// drawn: the boss, its parts' shots and its wreck are drawn, and the shots
// leave the view.
TEST_F(BossFixture, LayersAboveEightAreTheLayerBelowThePopup)
{
    SetBoss({SPartValues()}, 4);
    record = HandRecord(9);
    SBossValues v;
    v.wreckLayer = 200;
    CBoss* boss = Make(v);
    EXPECT_EQ(boss->Layer(), 7);
    ASSERT_NE(boss->Part(0)->Weapon(), nullptr);
    EXPECT_EQ(boss->Part(0)->Weapon()->GetLayer(), 7);
    Wake(boss);
    Kill(boss->Part(0));
    boss->TakeHit(100, false);
    ASSERT_TRUE(boss->Dead());
    EXPECT_EQ(boss->Layer(), 7);
}

// Killed: the wreck layer, the score and ten kills in the chain, the kill
// weight, a lightning flash, the score pop-up; the death explosion comes in
// the fourth Draw after the kill (the timer 1 at death, 5 then), and once.
TEST_F(BossFixture, DeathAndOneExplosionFourFramesLater)
{
    SetBoss({}, 4);
    CBoss* boss = Make();
    Wake(boss);
    boss->TakeHit(10, false);
    ASSERT_TRUE(boss->Dead());
    EXPECT_EQ(boss->Layer(), 2);
    EXPECT_EQ(boss->DeathTimer(), 1);
    // Ten kills step the chain eleven times, past the milestone of 6 (100 points).
    EXPECT_EQ(world.ship->killChain, 11);
    EXPECT_EQ(world.ship->score, 5000 + 100);
    EXPECT_EQ(world.screen->destroyedWeight, 4);
    EXPECT_EQ(world.OfType(kObjectPaletteFlash).size(), 1u);
    ASSERT_EQ(world.hud.popups.size(), 1u);
    EXPECT_EQ(world.hud.popups[0].value, 5000);
    const int hitBlasts = Emitters();
    std::vector<int> blastDraws;
    for (int draw = 1; draw <= 120; ++draw)
    {
        const int before = Emitters();
        boss->Draw();
        if (Emitters() > before)
            blastDraws.push_back(draw);
    }
    EXPECT_EQ(blastDraws, std::vector<int>{4});
    EXPECT_EQ(hitBlasts, 1);
    EXPECT_EQ(boss->DeathTimer(), 0);
    const auto* blast = static_cast<const CExplosionEmitter*>(world.OfType(kObjectExplosionEmitter).back());
    EXPECT_EQ(blast->soundEffect, 2);
}

// Killed by a shot the level ends 240 frames later (the game's countdown);
// rammed, at once; a boss with a flee time never ends it.
TEST_F(BossFixture, LevelEndsAfterTheCountdownOrAtOnce)
{
    SetBoss({}, 4);
    CBoss* shotDown = Make();
    Wake(shotDown);
    CHitBox shotBox = BoxOf(Shot(world, 9));
    shotDown->OnCollide(&shotBox);
    ASSERT_TRUE(shotDown->Dead());
    EXPECT_EQ(world.app.endCountdown, 240);
    EXPECT_EQ(world.screen->levelEnd, 0);
    EXPECT_EQ(world.screen->endCode, 0);

    world.app.endCountdown = 0;
    CBoss* rammed = Make();
    Wake(rammed);
    CHitBox shipBox = BoxOf(world.ship);
    world.ship->blinkCounter = 3;  // blinking after a lost life: no contact
    rammed->OnCollide(&shipBox);
    EXPECT_FALSE(rammed->Dead());
    world.ship->blinkCounter = 0;
    rammed->TakeHit(9, true);
    ASSERT_TRUE(rammed->Dead());
    EXPECT_EQ(world.app.endCountdown, 0);
    EXPECT_EQ(world.screen->levelEnd, 1);
    EXPECT_EQ(world.screen->endCode, 256);

    world.screen->levelEnd = 0;
    world.screen->endCode = 0;
    SBossValues fleeing;
    fleeing.fleeTime = 100;
    CBoss* flees = Make(fleeing);
    Wake(flees);
    flees->TakeHit(9, false);
    ASSERT_TRUE(flees->Dead());
    EXPECT_EQ(world.app.endCountdown, 0);
    EXPECT_EQ(world.screen->endCode, 0);
}

// Two killing shots in one frame: the second finds boss or part dead.
TEST_F(BossFixture, TwoKillingShotsInOneFrameCountOneKill)
{
    SetBoss({SPartValues()}, 4);
    CBoss* boss = Make();
    Wake(boss);
    CBossPart* part = boss->Part(0);
    CHitBox shotBox = BoxOf(Shot(world, 50));
    part->OnCollide(&shotBox);
    part->OnCollide(&shotBox);
    EXPECT_EQ(boss->DestroyedParts(), 1);
    EXPECT_EQ(world.ship->score, 300);
    boss->OnCollide(&shotBox);
    boss->OnCollide(&shotBox);
    EXPECT_EQ(world.ship->score, 300 + 5000 + 100);  // the chain's milestone of 6
    EXPECT_EQ(world.screen->destroyedWeight, 9);
    EXPECT_EQ(world.ship->killChain, 11);
    EXPECT_EQ(world.hud.popups.size(), 2u);
    EXPECT_EQ(world.app.endCountdown, 240);
}

// An overkill of 40000 on 5 hit points destroys the part (a 16-bit
// difference would wrap to 25546 left).
TEST_F(BossFixture, OverkillDoesNotWrapTheHitPoints)
{
    SetBoss({SPartValues()}, 4);
    CBoss* boss = Make();
    Wake(boss);
    boss->Part(0)->TakeHit(40000);
    EXPECT_TRUE(boss->Part(0)->Destroyed());
    boss->TakeHit(40000, false);
    EXPECT_TRUE(boss->Dead());
}

// Overlapping bosses start the tune once; the saved music comes back when
// the last of them dies or flees. A boss that woke while the level was
// ending never counted and gives nothing back.
TEST_F(BossFixture, TwoBossesShareTheMusicCounter)
{
    SetBoss({}, 4);
    SBossValues v;
    v.music = 1;
    v.fleeTime = 2;
    CBoss* first = Make(v);
    v.fleeTime = 0;
    CBoss* second = Make(v);
    SPlayState& play = *world.screen->play;
    Wake(first);
    EXPECT_EQ(play.bossMusic, 1);
    EXPECT_TRUE(first->HoldsMusic());
    second->Update();
    EXPECT_EQ(play.bossMusic, 2);
    second->TakeHit(9, false);
    EXPECT_EQ(play.bossMusic, 1);
    EXPECT_FALSE(second->HoldsMusic());
    second->TakeHit(9, false);  // dead: nothing more
    EXPECT_EQ(play.bossMusic, 1);

    world.screen->endCode = 1;
    CBoss* late = Make(v);
    late->Update();
    EXPECT_TRUE(late->Started());
    EXPECT_FALSE(late->HoldsMusic());
    EXPECT_EQ(play.bossMusic, 1);
    world.screen->endCode = 0;
    late->TakeHit(9, false);
    EXPECT_EQ(play.bossMusic, 1);

    // The first flees after two frames and leaves once it falls 400 pixels below the view.
    world.SetView(0, -600);
    first->Update();
    EXPECT_EQ(play.bossMusic, 1);
    first->Update();
    EXPECT_EQ(play.bossMusic, 0);
    EXPECT_FALSE(world.List()->Contains(first));
}

// A fleeing boss that climbs with the view never falls below it: it leaves
// once it is out of the play area to the side, taking its parts, breaking
// the kill chain.
TEST_F(BossFixture, FleeingClimbingBossLeavesToTheSide)
{
    SetBoss({SPartValues()}, 4);
    SBossValues v;
    v.fleeTime = 1;
    v.scroll = 1;
    v.speed = 0x1000;  // 16 pixels a frame
    CBoss* boss = Make(v);
    CBossPart* part = boss->Part(0);
    Wake(boss);
    world.ship->killChain = 5;
    // x 150 is left of the play area's middle (152): it flees left, 16
    // pixels a frame, and is out past 0 after ten frames.
    int frames = 0;
    while (world.List()->Contains(boss) && frames < 100)
    {
        boss->Update();
        ++frames;
        EXPECT_EQ(boss->body.y, -100 * 256 - 160 * (frames + 1));
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(boss->body.x, (150 - 160) * 256);
    EXPECT_FALSE(world.List()->Contains(part));
    EXPECT_TRUE(world.List()->IsPending(part));
    EXPECT_EQ(world.ship->killChain, 0);
}

// The speed is a u32 of the template, held at kMaxSpeed: a boss fleeing at
// any speed leaves the way it flees. 2^32 - 1 had been taken as -1 and crept
// the wrong way.
TEST_F(BossFixture, TheLargestSpeedsFleeTheirWay)
{
    for (const u32 speed : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u})
    {
        SetBoss({SPartValues()}, 4);
        SBossValues v;
        v.fleeTime = 1;
        v.scroll = 1;
        v.speed = speed;
        CBoss* boss = Make(v);
        EXPECT_EQ(boss->Speed(), static_cast<u32>(kMaxSpeed)) << speed;
        Wake(boss);
        boss->Update();  // x 150 is left of the middle: out to the left at once
        EXPECT_EQ(boss->body.x, 150 * 256 - kMaxSpeed) << speed;
        EXPECT_FALSE(world.List()->Contains(boss)) << speed;
        world.List()->DeleteDeferred();
    }
}

// A dead boss falls behind the view and leaves 400 pixels below its top.
TEST_F(BossFixture, DeadBossLeavesFourHundredPixelsBelowTheView)
{
    SetBoss({SPartValues()}, 4);
    CBoss* boss = Make();
    Wake(boss);
    Kill(boss->Part(0));
    boss->TakeHit(9, false);
    world.SetView(0, -500);  // -100 is 400 below: not yet
    boss->Update();
    EXPECT_TRUE(world.List()->Contains(boss));
    world.SetView(0, -501);
    boss->Update();
    EXPECT_FALSE(world.List()->Contains(boss));
    EXPECT_FALSE(world.List()->Contains(boss->Part(0)));
}

// The boss walks its path in 24.8 and climbs it with the view: after one
// frame the waypoint has moved up 160.
TEST_F(BossFixture, PathClimbsWithTheView)
{
    SetBoss({}, 4);
    SBossValues v;
    v.trajectoryId = 0;
    CBoss* boss = Make(v);
    ASSERT_NE(boss->Trajectory(), nullptr);
    EXPECT_EQ(boss->Waypoint().index, 1);
    EXPECT_EQ(boss->Waypoint().x, 210 * 256);
    EXPECT_EQ(boss->Waypoint().y, -100 * 256);
    Wake(boss);
    boss->Update();
    EXPECT_EQ(boss->Waypoint().y, -100 * 256 - 160);
    EXPECT_GT(boss->body.x, 150 * 256);  // heading right
    // It never stops: the waypoints come round again.
    std::vector<int> indices;
    for (int i = 0; i < 400; ++i)
    {
        boss->Update();
        if (indices.empty() || indices.back() != boss->Waypoint().index)
            indices.push_back(boss->Waypoint().index);
    }
    EXPECT_GE(indices.size(), 4u);
    EXPECT_LT(boss->body.y, -150 * 256);  // the path has climbed 250 pixels
}

// Shadows one layer down stay on layer 0 for a boss on layer 0.
TEST_F(BossFixture, ShadowsOnLayerZeroStayOnLayerZero)
{
    record = HandRecord(0);
    SetBoss({SPartValues()}, 4);
    SBossValues v;
    v.shadowFlag = 1;
    v.shadowScale = 200;
    CBoss* boss = Make(v);
    Wake(boss);
    world.app.drawQueue->ClearLayers(0x1FF);
    boss->Draw();
    boss->Part(0)->Update();
    boss->Part(0)->Draw();
    // Boss and its shadow, the part's base and its shadow, its closed hatch.
    EXPECT_EQ(world.DrawnOn(0), 5);
    for (int layer = 1; layer < 9; ++layer)
        EXPECT_EQ(world.DrawnOn(layer), 0) << layer;
    const DrawQueueEntry& shadow = world.app.drawQueue->Entries(0)[0];
    EXPECT_EQ(shadow.x, 150 - 6);
    EXPECT_EQ(shadow.y, -100 + 9);
    EXPECT_EQ(shadow.scale, 200);
}

// Straight below the part the gun aims 0: the muzzle lies the gun distance
// below it in 24.8, the shot flies down; a homing missile's launch body
// points half a turn away. Kinds 4, 5, 10 and 11 sound "enemyshot2".
TEST_F(BossFixture, PartFiresFromItsMuzzleIn24Dot8)
{
    SPartValues v;
    v.hatch = false;
    v.baseX = v.gunX = 0;
    v.baseY = v.gunY = 0;
    SetBoss({v}, 4);
    world.ship->body.x = 150 * 256;
    world.ship->body.y = 100 * 256;
    const struct
    {
        int kind;
        i32 heading;
        bool loud;
    } cases[] = {{0, 0, false}, {3, 0x8000, false}, {10, 0x8000, true}, {4, 0, true}};
    CSoundManager sound;  // not started: plays nothing, but is asked
    world.app.sound = &sound;
    for (const auto& c : cases)
    {
        CBoss* boss = Make();
        CBossPart* part = boss->Part(0);
        auto* spy = new (&world.app) CSpyWeapon(c.kind, 0x300);
        part->ReplaceWeapon(spy);
        Wake(boss);
        world.app.effects.clear();
        for (int frame = 0; frame < 200 && spy->shots.empty(); ++frame)
        {
            part->Update();
            part->Draw();
        }
        ASSERT_EQ(spy->shots.size(), 1u) << c.kind;
        const CSpyWeapon::SShot& s = spy->shots[0];
        EXPECT_EQ(part->GunAngle(), 0) << c.kind;
        EXPECT_EQ(s.x, 150 * 256) << c.kind;
        EXPECT_EQ(s.y, -100 * 256 + 12 * 256) << c.kind;
        EXPECT_EQ(s.dx, 0) << c.kind;
        EXPECT_EQ(s.dy, 0x300) << c.kind;
        EXPECT_EQ(s.sourceHeading, c.heading) << c.kind;
        i32 dx = 1, dy = 1;
        part->GetShotVelocity(&dx, &dy);
        EXPECT_EQ(dy, 0x300);
        EXPECT_TRUE(part->Visible());
        EXPECT_EQ(world.app.effects, c.loud ? std::vector<int>{16} : std::vector<int>{}) << c.kind;
    }
    world.app.sound = nullptr;
}

// The fire interval is the ground rule's: the tier multiplies the terms.
TEST_F(BossFixture, FireIntervalGrowsWithTheTier)
{
    world.level->fireTerm = 3;
    world.screen->SetFireRates(2, 255);
    SPartValues v;
    v.rate = 0x100;
    v.term = 5;
    SetBoss({v});
    const struct
    {
        int tier;
        i32 interval;
    } cases[] = {{0, 1800}, {1, 163}, {2, 85}};
    for (const auto& c : cases)
    {
        world.app.tier = c.tier;
        EXPECT_EQ(Make()->Part(0)->FireInterval(), c.interval) << c.tier;
    }
    v.rate = 0;
    SetBoss({v});
    world.app.tier = 0;
    EXPECT_EQ(Make()->Part(0)->FireInterval(), -1);
}

// Homing missiles weigh a boss by its hit points while it is awake and
// alive, a part by its starting hit points until it is destroyed.
TEST_F(BossFixture, TargetPriorities)
{
    SetBoss({SPartValues()}, 30);
    CBoss* boss = Make();
    CBossPart* part = boss->Part(0);
    EXPECT_EQ(boss->GetTargetPriority(), 0);
    EXPECT_EQ(part->GetTargetPriority(), 5);
    Wake(boss);
    EXPECT_EQ(boss->GetTargetPriority(), 30);
    part->TakeHit(2);
    EXPECT_EQ(part->GetTargetPriority(), 5);
    part->TakeHit(9);
    EXPECT_EQ(part->GetTargetPriority(), 0);
    boss->TakeHit(10, false);
    EXPECT_EQ(boss->GetTargetPriority(), 20);
    boss->TakeHit(20, false);
    EXPECT_EQ(boss->GetTargetPriority(), 0);
}

// The heap has room for the boss, its part array and one part object but
// nothing more: the second part is not made, yet the boss steps over its
// record and reads its own fields right, counts one part and can die.
TEST_F(BossFixture, APartTheHeapHasNoRoomForIsLeftOut)
{
    SPartValues second;
    second.group = 1;
    SetBoss({SPartValues(), second}, 30);
    CHeap* heap = world.app.heap;
    auto units = [](size_t bytes) { return static_cast<u32>((bytes + 15) / 16 * 16); };
    const u32 room = units(sizeof(CBoss)) + units(2 * sizeof(std::uintptr_t)) + units(sizeof(CBossPart));
    void* hole = heap->Alloc(room);
    ASSERT_NE(hole, nullptr);
    std::vector<void*> filler;
    for (;;)
    {
        u32 largest = 0;
        heap->GetStats(nullptr, &largest, nullptr);
        if (largest < 16)
            break;
        filler.push_back(heap->Alloc(largest));
    }
    heap->Free(hole);
    CBoss* boss = Make();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->RecordPartCount(), 2);
    EXPECT_EQ(boss->PartCount(), 1);
    EXPECT_NE(boss->Part(0), nullptr);
    EXPECT_EQ(boss->Part(1), nullptr);
    EXPECT_EQ(boss->Sprite(), nullptr);  // no room left for it
    EXPECT_EQ(boss->HitPoints(), 30);
    EXPECT_EQ(boss->HitExplosion(), 9);
    EXPECT_EQ(boss->DeathExplosion(), 10);
    EXPECT_EQ(boss->GroupCount(), 1);
    for (void* p : filler)
        heap->Free(p);
    Wake(boss);
    boss->Part(0)->TakeHit(100);
    EXPECT_TRUE(boss->Vulnerable());
    boss->TakeHit(100, false);
    EXPECT_TRUE(boss->Dead());
}

// A missing boss record, path and explosion templates: a boss without parts
// or pictures that still wakes, moves and dies.
TEST_F(BossFixture, MissingRecordsAreTolerated)
{
    CBoss* boss = Make();
    EXPECT_EQ(boss->PartCount(), 0);
    EXPECT_EQ(boss->Sprite(), nullptr);
    EXPECT_EQ(boss->Trajectory(), nullptr);
    Wake(boss);
    boss->Update();
    boss->Draw();
    boss->TakeHit(1, false);
    EXPECT_TRUE(boss->Dead());
    for (int i = 0; i < 10; ++i)
        world.Frame();
}

// A whole level's frames: the boss, its parts and their shots run through
// the object list with the view climbing past them.
TEST_F(BossFixture, RunsThroughTheObjectList)
{
    SPartValues g1;
    g1.group = 1;
    g1.hatch = false;
    SetBoss({SPartValues(), g1}, 30);
    SBossValues v;
    v.trajectoryId = 0;
    v.contact = 1;
    v.shadowFlag = 1;
    CBoss* boss = Make(v);
    for (int frame = 0; frame < 200; ++frame)
    {
        world.SetView(0, -60 - frame);
        world.Frame();
    }
    EXPECT_TRUE(boss->Started());
    EXPECT_TRUE(world.List()->Contains(boss));
}
}  // namespace

namespace
{
// The shared rules the bosses added: the leaving margin, the turn that
// settles a waypoint straight behind, the level's fire rates.
TEST(BossRules, LeavingMarginAndStraightBehindSense)
{
    EXPECT_FALSE(HasLeft(-500, -100 * 256, CBoss::kLeaveMargin));
    EXPECT_TRUE(HasLeft(-500, -100 * 256 + 1, CBoss::kLeaveMargin));
    EXPECT_TRUE(HasLeft(-500, -100 * 256 + 1));  // 370 for the others
    const struct
    {
        i32 dx, dy, vx, vy;
        int sense;
    } cases[] = {
        {0, 5, 0, -3, -1},  // below while climbing
        {0, -5, 0, 3, 1},   // above while falling
        {5, 0, -3, 0, -1},  // right while going left
        {-5, 0, 3, 0, 1},   // left while going right
        {0, 5, 0, 3, 0},    // ahead
        {1, 5, 0, -3, 0},   // not straight behind
        {0, 0, 3, -3, 0},   // on the point
    };
    for (const auto& c : cases)
        EXPECT_EQ(StraightBehindSense(c.dx, c.dy, c.vx, c.vy), c.sense) << c.dx << "," << c.dy;
}

TEST_F(BossFixture, LevelFireRatesGatherTheLevelsTerms)
{
    world.level->fireTerm = 3;
    world.screen->SetFireRates(-2, 40);
    world.app.tier = 2;
    const SFireRates r = LevelFireRates(&world.app, 0x1234, 7);
    EXPECT_EQ(r.baseRate, 0x1234);
    EXPECT_EQ(r.levelSetTerm, -2);
    EXPECT_EQ(r.levelTerm, 3);
    EXPECT_EQ(r.templateTerm, 7);
    EXPECT_EQ(r.tier, 2);
    EXPECT_EQ(r.cap, 40);
    // Without a level set (no ship template either) ramming costs nothing.
    EXPECT_EQ(PlayerRammingDamage(&world.app), 0);
    EXPECT_EQ(PlayerRammingDamage(nullptr), 0);
}

// The game's tick keeps the countdown a boss starts: the value id sets it
// and reads what is left.
TEST(BossSeam, TheGameKeepsTheEndCountdown)
{
    CGameApp game;
    EXPECT_EQ(game.GetValue(GroundRules::kValueEndCountdown, -1), 0);
    game.SetValue(GroundRules::kValueEndCountdown, CBoss::kEndFrames, -1);
    EXPECT_EQ(game.endPending, 1);
    EXPECT_EQ(game.endCountdown, 240u);
    EXPECT_EQ(game.GetValue(GroundRules::kValueEndCountdown, -1), 240);
    EXPECT_EQ(game.play.bossMusic, 0);
}
}  // namespace
