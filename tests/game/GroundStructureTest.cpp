// Ground structures: the type-50 template and level record laid out by hand
// from their tables, the writer's round trip and the level's factory; the
// structure's life: waking, its boxes, depth, hits, the kill and the wreck,
// and the model selector's timeline with two structures.
#include "game/CGroundStructure.h"

#include "audio/CSoundManager.h"
#include "game/CShot.h"
#include "game/LevelObjects.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CObjectList.h"
#include "tests/game/GroundTestWorld.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

// The intact picture: frame set 0 of bank 0 without a table (flags 0x40);
// the wreck: frame set 0 with a one-command table (count 1, then the command
// 0: one frame, frame 0).
const Bytes kIntact = {0x00, 0x00, 0x40, 0x00};
const Bytes kWreck = {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

struct SStructureValues
{
    u16 depth = 0;
    u16 hitPoints = 10;
    u16 explosionId = 0xFFFF;  // none
    u8 intactFlags = 0x40;
};

// A type-50 template from its table, byte by byte; `filler` goes into the
// bytes the game does not read.
Bytes HandTemplate(const SStructureValues& v, u8 filler)
{
    Bytes t(16, 0);
    Put16(t, 0, 0x1111);
    Put16(t, 2, 0x2222);
    Put16(t, 4, 0x3333);
    t[6] = t[7] = filler;
    Put16(t, 8, v.depth);
    t[10] = t[11] = filler;
    Put16(t, 12, v.hitPoints);
    Put16(t, 14, v.explosionId);
    t.insert(t.end(), kIntact.begin(), kIntact.end());
    t[16 + 2] = v.intactFlags;
    t.insert(t.end(), kWreck.begin(), kWreck.end());
    return t;
}

// A level record of type 50, template 7: bytes 4-5 not read, byte 6 not
// read, layer, x, y.
Bytes HandRecord(u8 layer, i16 x, i16 y, u8 filler = 0xEE)
{
    Bytes r = {0x32, 0x00, 0x07, 0x00, filler, filler, filler, layer, 0, 0, 0, 0};
    Put16(r, 8, static_cast<u16>(x));
    Put16(r, 10, static_cast<u16>(y));
    return r;
}

struct GroundStructureFixture : ::testing::Test
{
    CGroundWorld world;
    // Each structure keeps cursors into its bytes: they live as long as the
    // test, in place (a deque does not move what it holds).
    std::deque<Bytes> kept;

    // The template lies at an odd address, so its fields and records end unaligned.
    CGroundStructure* Make(const SStructureValues& v = SStructureValues(), i16 x = 100, i16 y = -200,
                           u8 layer = 3, u8 filler = 0xEE)
    {
        kept.push_back(HandRecord(layer, x, y, filler));
        const Bytes& record = kept.back();
        Bytes odd = {0x99};
        const Bytes templ = HandTemplate(v, filler);
        odd.insert(odd.end(), templ.begin(), templ.end());
        kept.push_back(odd);
        const Bytes& t = kept.back();
        CByteCursor r(record.data(), record.size());
        CByteCursor c(t.data() + 1, t.size() - 1);
        return new (&world.app) CGroundStructure(&world.app, r.At(6), c.At(8));
    }
    // Runs whole frames of the object list.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            world.Frame();
    }
    u8 Selector() const { return world.app.modelSelector; }
    // A player shot of the given damage at (x, y) pixels, standing still. Its
    // picture is frame set 0, whose box is a point: it hits a structure
    // (a point too) only on the structure's very place.
    CShot* Shot(i32 x, i32 y, u16 damage)
    {
        auto* shot = new (&world.app) CShot(1, &world.app, 0, x * 256, y * 256, 0, 0,
                                            CByteCursor(kIntact.data(), kIntact.size()), 0xFFFF);
        if (shot)
            shot->damage = damage;
        return shot;
    }
    static CHitBox BoxOf(CShot* shot)
    {
        CHitBox box;
        box.body = &shot->body;
        box.owner = shot;
        return box;
    }
};

TEST_F(GroundStructureFixture, ReadsTheRecordAndTemplateFromTheirTables)
{
    SStructureValues v;
    v.depth = 0x4000;  // 64 pixels: base 256 - 64 = 192, half factor (65536 / 192 = 341) >> 1 = 170
    v.hitPoints = 12;
    v.explosionId = 5;
    const CGroundStructure* s = Make(v, 100, -200, 4);
    EXPECT_EQ(s->Layer(), 4);
    EXPECT_EQ(s->body.x, 100 * 256);
    EXPECT_EQ(s->body.y, -200 * 256);
    EXPECT_EQ(s->Depth(), 0x4000);
    EXPECT_EQ(s->Perspective().base, 192);
    EXPECT_EQ(s->Perspective().halfFactor, 170);
    EXPECT_EQ(s->HitPoints(), 12);
    EXPECT_EQ(s->Weight(), 12);
    EXPECT_EQ(s->ExplosionId(), 5);
    EXPECT_EQ(s->SelectorDelay(), 12);
    EXPECT_FALSE(s->Active());
    EXPECT_FALSE(s->Destroyed());
    ASSERT_NE(s->Sprite(), nullptr);
    EXPECT_EQ(s->Sprite()->animTableSize, 0);
    EXPECT_EQ(s->GetType(), 50);
    EXPECT_EQ(world.List()->Tail(), s);  // appended itself
    EXPECT_EQ(world.screen->totalWeight, 12);
    // The bytes the game does not read change nothing it reads.
    const CGroundStructure* zero = Make(v, 100, -200, 4, 0x00);
    EXPECT_EQ(zero->Depth(), s->Depth());
    EXPECT_EQ(zero->HitPoints(), s->HitPoints());
    EXPECT_EQ(zero->ExplosionId(), s->ExplosionId());
    EXPECT_EQ(zero->Layer(), s->Layer());
}

TEST_F(GroundStructureFixture, WriterRoundTripGivesTheHandBytesAndTheFactoryMakesIt)
{
    SGroundStructureDesc d;
    d.head[0] = 0x1111;
    d.head[1] = 0x2222;
    d.head[2] = 0x3333;
    d.depth = 0x4000;
    d.hitPoints = 12;
    d.explosionId = 5;
    d.intact = kIntact;
    d.wreck = kWreck;
    SStructureValues v;
    v.depth = 0x4000;
    v.hitPoints = 12;
    v.explosionId = 5;
    const Bytes templ = GroundStructureTemplateBytes(d);
    EXPECT_EQ(templ, HandTemplate(v, 0));
    const SLevelObjectDesc o = GroundStructureObject(7, 3, 100, -50);
    EXPECT_EQ(o.type, 50);
    EXPECT_EQ(o.templateId, 7);
    EXPECT_EQ(o.data, (Bytes{0x00, 0x03, 0x64, 0x00, 0xCE, 0xFF}));

    // The level's factory: a record reads up to its offset 12.
    EXPECT_EQ(LevelRecordMinSize(50), 12u);
    const Bytes record = HandRecord(3, 100, -50);
    CGameObject* made = CreateLevelObject(50, &world.app, CByteCursor(record.data(), record.size()),
                                          CByteCursor(templ.data(), templ.size()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), 50);
    EXPECT_EQ(world.List()->Tail(), made);
    const auto* s = static_cast<const CGroundStructure*>(made);
    EXPECT_EQ(s->Layer(), 3);
    EXPECT_EQ(s->body.y, -50 * 256);
    EXPECT_EQ(s->HitPoints(), 12);
    EXPECT_EQ(s->Depth(), 0x4000);
}

// Every read is bounded: a template cut anywhere gives zeros past its end,
// no picture when the intact record is cut and no change of picture when the
// wreck's is; never a read outside it (the sanitizer build watches).
TEST_F(GroundStructureFixture, CutTemplateAndRecordReadNothingPastTheirEnd)
{
    const Bytes whole = HandTemplate(SStructureValues(), 0);
    for (size_t cut = 8; cut <= whole.size(); ++cut)
    {
        const Bytes templ(whole.begin(), whole.begin() + static_cast<long>(cut));
        const Bytes record = {0x32, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x05};
        auto* s =
            new (&world.app) CGroundStructure(&world.app, CByteCursor(record.data(), record.size()).At(6),
                                              CByteCursor(templ.data(), templ.size()).At(8));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Layer(), 5);
        EXPECT_EQ(s->body.y, 0);
        EXPECT_EQ(s->HitPoints(), cut >= 14 ? 10 : 0) << cut;
        ASSERT_NE(s->Sprite(), nullptr);
        EXPECT_EQ(s->Sprite()->header != nullptr, cut >= 20) << cut;
        s->TakeHit(100);
        EXPECT_TRUE(s->Destroyed());
        EXPECT_EQ(s->Sprite()->animTableSize, cut >= whole.size() ? 8 : 0) << cut;
        world.List()->Remove(s);
        delete s;
    }
}

// y = -200: wakes once the view's top, less 80, lies above -200 (top -121).
TEST_F(GroundStructureFixture, WakesEightyPixelsAheadAndDoesNothingElseThatFrame)
{
    CGroundStructure* s = Make();
    world.SetView(0, -120);
    s->Update();
    s->Draw();
    EXPECT_FALSE(s->Active());
    EXPECT_EQ(world.DrawnOn(3), 0);
    world.SetView(0, -121);
    s->Update();
    EXPECT_TRUE(s->Active());
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), 0u);
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kEnemyShotBoxes), 0u);
    s->Update();
    // A target for the player's shots and a hazard for the player's ship.
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), 1u);
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kEnemyShotBoxes), 1u);
    world.SetView(0, -300);  // in sight
    s->Draw();
    ASSERT_EQ(world.DrawnOn(3), 1);
    EXPECT_EQ(world.app.drawQueue->Entries(3)[0].x, 100);
    EXPECT_EQ(world.app.drawQueue->Entries(3)[0].y, -200);
}

// Depth 64 x 256 at (200, -50) with the view's top at -150, as worked out
// by hand: k = 65536 / 192 = 341, f = 170; ax = ((48 x 341) >> 1) >> 7 = 63,
// ay = ((-218 x 341) >> 1) >> 7 = -291; x' = 152 + 63 = 215, y' = 168 -
// ((170 x -150) >> 7) - 291 = 168 + 200 - 291 = 77; offset (215 - 200,
// 77 + 50 - 150) = (15, -23). A player shot at the drawn place hits through
// the collision pass; one at the plain place does not.
TEST_F(GroundStructureFixture, DepthShiftsPictureAndBoxAboutTheViewCentre)
{
    SStructureValues v;
    v.depth = 64 * 256;
    CGroundStructure* s = Make(v, 200, -50);
    world.SetView(0, -150);
    Frames(1);  // wakes, and its Draw places it
    ASSERT_TRUE(s->Active());
    EXPECT_EQ(s->OffsetX(), 15);
    EXPECT_EQ(s->OffsetY(), -23);
    EXPECT_EQ(s->body.offsetX, 15 * 256);
    EXPECT_EQ(s->body.offsetY, -23 * 256);
    ASSERT_EQ(world.DrawnOn(3), 1);
    EXPECT_EQ(world.app.drawQueue->Entries(3)[0].x, 215);
    EXPECT_EQ(world.app.drawQueue->Entries(3)[0].y, -73);

    Shot(200, -50, 3);
    Frames(1);
    EXPECT_EQ(s->HitPoints(), 10);
    Shot(215, -73, 3);
    Frames(1);
    EXPECT_EQ(s->HitPoints(), 7);
}

TEST_F(GroundStructureFixture, DepthZeroDrawsAtThePlainPlace)
{
    CGroundStructure* s = Make(SStructureValues(), 200, -50);
    world.SetView(0, -150);
    Frames(2);
    EXPECT_EQ(s->OffsetX(), 0);
    EXPECT_EQ(s->OffsetY(), 0);
    EXPECT_EQ(s->body.offsetX, 0);
    EXPECT_EQ(s->body.offsetY, 0);
    ASSERT_EQ(world.DrawnOn(3), 1);
    EXPECT_EQ(world.app.drawQueue->Entries(3)[0].x, 200);
    EXPECT_EQ(world.app.drawQueue->Entries(3)[0].y, -50);
}

// A hidden picture draws nothing, yet the structure stands and can be hit.
TEST_F(GroundStructureFixture, HiddenPictureDrawsNothingButIsHit)
{
    SStructureValues v;
    v.intactFlags = 0x50;
    CGroundStructure* s = Make(v);
    world.SetView(0, -300);
    Frames(2);
    EXPECT_EQ(world.DrawnOn(3), 0);
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), 0u);  // counts reset after the passes
    CShot* shot = Shot(100, -200, 4);
    const CHitBox box = BoxOf(shot);
    s->OnCollide(&box);
    EXPECT_EQ(s->HitPoints(), 6);
}

// Hits take the shot's damage off with a small bang; the hit that reaches 0
// gives the huge bang, the explosion at the drawn place, the wreck picture,
// the kill weight and one step of the kill chain (which steps one more time
// than the kills given: 0 -> 2). No score, no flash.
TEST_F(GroundStructureFixture, DamageAndDeath)
{
    CSoundManager sound;  // not started: plays nothing, but is asked
    world.app.sound = &sound;
    CGroundStructure* s = Make();
    world.SetView(0, -300);
    Frames(2);
    world.ship->score = 7;
    world.ship->killChain = 0;
    CShot* first = Shot(100, -200, 4);
    CHitBox box = BoxOf(first);
    s->OnCollide(&box);
    EXPECT_EQ(s->HitPoints(), 6);
    EXPECT_FALSE(s->Destroyed());
    EXPECT_EQ(s->Sprite()->flashToggles, 0);
    EXPECT_EQ(world.OfType(kObjectExplosionEmitter).size(), 0u);
    CShot* second = Shot(100, -200, 6);
    box = BoxOf(second);
    s->OnCollide(&box);
    EXPECT_EQ(s->HitPoints(), 0);
    EXPECT_TRUE(s->Destroyed());
    EXPECT_EQ(world.app.effects, (std::vector<int>{1, 14}));
    EXPECT_EQ(world.OfType(kObjectExplosionEmitter).size(), 1u);
    EXPECT_EQ(s->Sprite()->animTableSize, 8);  // the wreck's record
    EXPECT_EQ(world.screen->destroyedWeight, 10);
    EXPECT_EQ(world.ship->killChain, 2);
    EXPECT_EQ(world.ship->score, 7);
    EXPECT_TRUE(world.hud.popups.empty());
    // A wreck registers no box and is still drawn, on its own layer.
    world.app.drawQueue->ClearLayers(0x1FF);
    s->Update();
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kTargetBoxes), 0u);
    EXPECT_EQ(world.List()->BoxCount(CObjectList::kEnemyShotBoxes), 0u);
    s->Draw();
    EXPECT_EQ(world.DrawnOn(3), 1);
    world.app.sound = nullptr;
}

// Hit points are the template's u16 whole: 40000 takes 40000 damage, and
// 65535 is the most a template can give.
TEST_F(GroundStructureFixture, HitPointsAboveThe16BitSignRangeStandTheirFullCount)
{
    CSoundManager sound;
    world.app.sound = &sound;
    const struct
    {
        u16 hitPoints;
        u16 firstDamage;
        i32 left;  // after the first hit, which never destroys it
    } rows[] = {{40000, 1, 39999}, {40000, 39999, 1}, {65535, 65534, 1}, {32768, 1, 32767}};
    for (const auto& r : rows)
    {
        SStructureValues v;
        v.hitPoints = r.hitPoints;
        CGroundStructure* s = Make(v);
        world.SetView(0, -300);
        Frames(2);
        const auto hit = [&](u16 damage)
        {
            CShot* shot = Shot(100, -200, damage);
            const CHitBox box = BoxOf(shot);
            s->OnCollide(&box);
            EndActor(shot);  // in no later pair
        };
        hit(r.firstDamage);
        EXPECT_EQ(s->HitPoints(), r.left) << r.hitPoints;
        EXPECT_FALSE(s->Destroyed()) << r.hitPoints;
        hit(static_cast<u16>(r.left));
        EXPECT_TRUE(s->Destroyed()) << r.hitPoints;
        EXPECT_EQ(s->Weight(), r.hitPoints);
        EndActor(s);
    }
    world.app.sound = nullptr;
}

// A layer byte above the draw queue's top layer 8 is read as 7, the highest
// layer a pop-up leaves drawn; 8 itself stays.
TEST_F(GroundStructureFixture, ALayerAboveEightIsTheLayerBelowThePopup)
{
    EXPECT_EQ(Make(SStructureValues(), 100, -200, 8)->Layer(), 8);
    for (u8 layer : {9, 200, 255})
        EXPECT_EQ(Make(SStructureValues(), 100, -200, layer)->Layer(), 7) << int(layer);
}

// Two killing shots in the same frame: the first destroys it, the second
// (its box still in the frame's array) finds the wreck and changes nothing.
// Both go through the real collision pass.
TEST_F(GroundStructureFixture, TwoKillingShotsInOneFrameCountOnce)
{
    CSoundManager sound;
    world.app.sound = &sound;
    SStructureValues v;
    v.hitPoints = 3;
    CGroundStructure* s = Make(v);
    world.SetView(0, -300);
    Frames(2);
    world.ship->killChain = 0;
    Shot(100, -200, 5);
    Shot(100, -200, 5);
    Frames(1);
    EXPECT_TRUE(s->Destroyed());
    EXPECT_EQ(s->HitPoints(), -2);
    EXPECT_EQ(world.app.effects, (std::vector<int>{14}));
    // The structure's explosion and one of each shot's own.
    EXPECT_EQ(world.OfType(kObjectExplosionEmitter).size(), 3u);
    EXPECT_EQ(world.screen->destroyedWeight, 3);
    EXPECT_EQ(world.ship->killChain, 2);
    world.app.sound = nullptr;
}

// Touching the player's ship costs the ship 1 shield point a frame and the
// structure nothing, not even a bang; a structure of no hit points stands.
TEST_F(GroundStructureFixture, ThePlayersTouchHurtsTheShipOnly)
{
    CSoundManager sound;
    world.app.sound = &sound;
    SStructureValues v;
    v.hitPoints = 0;
    const i32 shipX = world.ship->body.x >> 8, shipY = world.ship->body.y >> 8;
    CGroundStructure* s = Make(v, static_cast<i16>(shipX), static_cast<i16>(shipY));
    // The ship climbs a little every frame: a box of 20 pixels each way
    // keeps it on the structure.
    world.ship->body.halfX = world.ship->body.halfY = -20 * 256;
    Frames(1);
    ASSERT_TRUE(s->Active());
    world.ship->shield = 5;
    world.ship->blinkCounter = 0;
    Frames(1);
    EXPECT_EQ(world.ship->shield, 4);
    EXPECT_FALSE(s->Destroyed());
    EXPECT_EQ(s->HitPoints(), 0);
    EXPECT_TRUE(world.app.effects.empty());
    world.app.sound = nullptr;
}

// A shot whose damage passes the 16-bit range still destroys: the hit
// points do not wrap round to a large positive value.
TEST_F(GroundStructureFixture, HugeDamageDoesNotWrapTheHitPoints)
{
    SStructureValues v;
    v.hitPoints = 5;
    CGroundStructure* s = Make(v);
    world.SetView(0, -300);
    Frames(2);
    s->TakeHit(40000);
    EXPECT_TRUE(s->Destroyed());
    EXPECT_EQ(s->HitPoints(), 5 - 40000);
}

// The selector timeline. Structure A at y -200, B at y -100; with the view's
// top at -300 both are awake. A destroyed: 12 frames later selector 1 (not
// after 11). B, intact, scrolls out (top -471: -100 > -471 + 370): selector
// 0, and A's spent countdown never sets it again.
TEST_F(GroundStructureFixture, SelectorTimelineWithTwoStructures)
{
    world.app.modelSelector = 0;
    CGroundStructure* a = Make(SStructureValues(), 100, -200);
    CGroundStructure* b = Make(SStructureValues(), 60, -100);
    world.SetView(0, -300);
    Frames(2);
    a->TakeHit(100);
    Frames(11);
    EXPECT_EQ(Selector(), 0);
    EXPECT_EQ(a->SelectorDelay(), 1);
    Frames(1);
    EXPECT_EQ(Selector(), 1);
    Frames(5);
    EXPECT_EQ(Selector(), 1);
    world.SetView(0, -470);
    Frames(1);
    EXPECT_TRUE(world.List()->Contains(b));
    world.SetView(0, -471);
    Frames(1);
    EXPECT_FALSE(world.List()->Contains(b));
    EXPECT_EQ(Selector(), 0);
    Frames(100);
    EXPECT_EQ(Selector(), 0);
    EXPECT_TRUE(world.List()->Contains(a));
    // The wreck scrolls out too (top -571): the selector stays 0.
    world.SetView(0, -571);
    Frames(1);
    EXPECT_FALSE(world.List()->Contains(a));
    EXPECT_EQ(Selector(), 0);
}

// The other order: B leaves while A's countdown runs, and the countdown,
// coming last, decides: selector 1.
TEST_F(GroundStructureFixture, SelectorCountdownAfterTheOtherLeftDecides)
{
    CGroundStructure* a = Make(SStructureValues(), 100, -200);
    CGroundStructure* b = Make(SStructureValues(), 60, -100);
    world.SetView(0, -300);
    Frames(2);
    a->TakeHit(100);
    Frames(5);
    world.SetView(0, -471);
    Frames(1);
    EXPECT_FALSE(world.List()->Contains(b));
    EXPECT_EQ(Selector(), 0);
    Frames(5);
    EXPECT_EQ(Selector(), 0);
    Frames(1);  // the 12th frame since the kill
    EXPECT_EQ(Selector(), 1);
}

// A structure destroyed and scrolled out within 12 frames leaves the
// selector at 0 (a 1 left by an earlier structure goes back to 0 too).
TEST_F(GroundStructureFixture, DestroyedAndGoneWithinTwelveFramesLeavesZero)
{
    world.app.modelSelector = 1;
    CGroundStructure* a = Make(SStructureValues(), 100, -200);
    world.SetView(0, -300);
    Frames(2);
    a->TakeHit(100);
    Frames(6);
    world.SetView(0, -571);
    Frames(1);
    EXPECT_FALSE(world.List()->Contains(a));
    EXPECT_EQ(Selector(), 0);
    Frames(20);
    EXPECT_EQ(Selector(), 0);
}
}  // namespace
