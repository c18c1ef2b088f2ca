// The object list: the frame's fixed order, the three collision passes, the
// deletion points, the box arrays' capacities, and the list staying sound when
// actors end in awkward places.
#include "scene/CObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "graphics/CSprite.h"
#include "tests/support/CActorDouble.h"

namespace
{
using Lines = std::vector<std::string>;

bool Has(const Lines& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

int CountOf(const Lines& log, const std::string& prefix)
{
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}

struct ObjectList : ::testing::Test
{
    CEngine engine;
    Lines log;
    CObjectList* list = nullptr;

    void SetUp() override
    {
        new CHeap(&engine);
        list = new (&engine) CObjectList(&engine);
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override { delete list; }

    CActorDouble* Spawn(const std::string& name)
    {
        CActorDouble* actor = CActorDouble::Spawn(list, name, &log);
        EXPECT_NE(actor, nullptr);
        return actor;
    }
    // An actor not on any list yet.
    CActorDouble* Make(const std::string& name)
    {
        CActorDouble* actor = new (&engine) CActorDouble(&engine, name, &log);
        EXPECT_NE(actor, nullptr);
        actor->list = list;
        return actor;
    }
    // Names along the active list from the head, checking the back links.
    std::string Order(CGameObject* head, CGameObject* tail) const
    {
        std::string names;
        CGameObject* prev = nullptr;
        for (CGameObject* o = head; o; prev = o, o = o->Next())
        {
            if (o->Prev() != prev)
                return "broken back link at " + CActorDouble::From(o)->Name();
            names += CActorDouble::From(o)->Name();
        }
        if (prev != tail)
            return names + " (tail is not the last)";
        return names;
    }
    std::string Active() const { return Order(list->Head(), list->Tail()); }
    std::string Overlays() const { return Order(list->OverlayHead(), list->OverlayTail()); }
};

// ---- Collision geometry ----

// One row: the box whose offset counts (O) and the player-side box (P), all
// 24.8. Every row is run through each of the three passes.
struct GeometryRow
{
    const char* what;
    i32 ox, oy, oOffX, oOffY, oHalfX, oHalfY;
    i32 px, py, pOffX, pOffY, pHalfX, pHalfY;
    bool hit;
};

TEST_F(ObjectList, CollisionGeometry)
{
    CSprite bare(&engine);  // no frame-set header
    i32 hx = 0, hy = 0;
    bare.GetDirection(&hx, &hy);
    ASSERT_EQ(hx, 2560);  // +10 pixels, positive
    ASSERT_EQ(hy, 2560);

    // 25600 = 100 px; 2560 = 10 px. Two boxes of half size 10 px touch at 20 px.
    const GeometryRow rows[] = {
        {"edges touch on x", 25600, 25600, 0, 0, -2560, -2560, 30720, 25600, 0, 0, -2560, -2560, true},
        {"1/256 px apart on x", 25600, 25600, 0, 0, -2560, -2560, 30721, 25600, 0, 0, -2560, -2560, false},
        {"corners touch", 25600, 25600, 0, 0, -2560, -2560, 30720, 30720, 0, 0, -2560, -2560, true},
        {"apart on y only", 25600, 25600, 0, 0, -2560, -2560, 25600, 30721, 0, 0, -2560, -2560, false},
        {"edges touch from the left", 25600, 25600, 0, 0, -2560, -2560, 20480, 25600, 0, 0, -2560, -2560,
         true},
        {"apart on the left", 25600, 25600, 0, 0, -2560, -2560, 20479, 25600, 0, 0, -2560, -2560, false},
        {"O's offset moves its box onto P", 25600, 25600, 5120, 0, -512, -512, 30720, 25600, 0, 0, -512, -512,
         true},
        {"the same pair without the offset", 25600, 25600, 0, 0, -512, -512, 30720, 25600, 0, 0, -512, -512,
         false},
        {"P's offset is ignored", 25600, 25600, 0, 0, -512, -512, 30720, 25600, -5120, 0, -512, -512, false},
        {"O's negative offset on y", 25600, 30720, 0, -5120, -512, -512, 25600, 25600, 0, 0, -512, -512,
         true},
        {"P without header, inside the excess", 25600, 25600, 0, 0, -7680, -7680, 30720, 25600, 0, 0, hx, hy,
         true},
        {"P without header, past the excess", 25600, 25600, 0, 0, -7680, -7680, 30721, 25600, 0, 0, hx, hy,
         false},
        {"O without header, inside the excess", 25600, 25600, 0, 0, hx, hy, 20480, 25600, 0, 0, -7680, -7680,
         true},
        {"O without header, past the excess", 25600, 25600, 0, 0, hx, hy, 20479, 25600, 0, 0, -7680, -7680,
         false},
        {"both without header, same point", 25600, 25600, 0, 0, hx, hy, 25600, 25600, 0, 0, hx, hy, false},
        {"points at the same place", 25600, 25600, 0, 0, 0, 0, 25600, 25600, 0, 0, 0, 0, true},
        {"points 1/256 px apart", 25600, 25600, 0, 0, 0, 0, 25600, 25601, 0, 0, 0, 0, false},
    };
    const struct
    {
        CObjectList::BoxArray o, p;
    } passes[] = {
        {CObjectList::kTargetBoxes, CObjectList::kPlayerShotBoxes},
        {CObjectList::kContactBoxes, CObjectList::kPlayerBoxes},
        {CObjectList::kEnemyShotBoxes, CObjectList::kPlayerBoxes},
    };
    for (const GeometryRow& r : rows)
        for (const auto& pass : passes)
        {
            CObjectList* objects = new (&engine) CObjectList(&engine);
            ASSERT_NE(objects, nullptr);
            Lines lines;
            CActorDouble* o = CActorDouble::Spawn(objects, "o", &lines);
            CActorDouble* p = CActorDouble::Spawn(objects, "p", &lines);
            ASSERT_TRUE(o && p);
            o->body.x = r.ox, o->body.y = r.oy, o->body.offsetX = r.oOffX, o->body.offsetY = r.oOffY;
            o->body.halfX = r.oHalfX, o->body.halfY = r.oHalfY;
            p->body.x = r.px, p->body.y = r.py, p->body.offsetX = r.pOffX, p->body.offsetY = r.pOffY;
            p->body.halfX = r.pHalfX, p->body.halfY = r.pHalfY;
            o->RegisterIn(pass.o);
            p->RegisterIn(pass.p);
            objects->Update();
            EXPECT_EQ(Has(lines, "o OnCollide p"), r.hit) << r.what << ", O array " << int(pass.o);
            EXPECT_EQ(Has(lines, "p OnCollide o"), r.hit) << r.what << ", O array " << int(pass.o);
            delete objects;
        }
}

// ---- Pass order ----

TEST_F(ObjectList, FrameOrderAndPassOrder)
{
    // Everything at one point, so every pair of the three passes hits.
    CActorDouble* p = Spawn("p");  // the player, first on the list
    CActorDouble* e = Spawn("e");
    CActorDouble* c = Spawn("c");
    CActorDouble* s = Spawn("s");
    CActorDouble* t = Spawn("t");
    p->RegisterIn(CObjectList::kPlayerBoxes);
    e->RegisterIn(CObjectList::kEnemyShotBoxes);
    c->RegisterIn(CObjectList::kContactBoxes);
    s->RegisterIn(CObjectList::kPlayerShotBoxes);
    t->RegisterIn(CObjectList::kTargetBoxes);
    s->box.tag = 7;
    s->box.tagBytes[2] = 9;
    const CHitBox* seen = nullptr;
    CHitBox copy;
    t->onCollide = [&](CActorDouble&, const CHitBox& other)
    {
        seen = &other;
        copy = other;
    };
    list->Update();
    EXPECT_EQ(log, (Lines{
                       "p Update",      "e Update",      "c Update",     "s Update",     "t Update",
                       "t OnCollide s", "s OnCollide t",  // pass 1: the target first
                       "c OnCollide p", "p OnCollide c",  // pass 2: the contact first
                       "p OnCollide e", "e OnCollide p",  // pass 3: the player first
                       "p LateUpdate",  "e LateUpdate",  "c LateUpdate", "s LateUpdate", "t LateUpdate",
                       "p Draw",        "e Draw",        "c Draw",       "s Draw",       "t Draw",
                   }));
    // The target was handed a copy of the shot's box, not the shot's own.
    EXPECT_NE(seen, &s->box);
    EXPECT_EQ(copy.body, &s->body);
    EXPECT_EQ(copy.owner, s);
    EXPECT_EQ(copy.tag, 7);
    EXPECT_EQ(copy.tagBytes[2], 9);
    EXPECT_EQ(list->FrameCount(), 1u);
}

// The test reads the bodies as they are at that pair; a hit once found is
// reported to both parties whatever the first handler did.
TEST_F(ObjectList, PairsReadTheBodiesLive)
{
    CActorDouble* t1 = Spawn("t1");
    CActorDouble* t2 = Spawn("t2");
    CActorDouble* s = Spawn("s");
    t1->RegisterIn(CObjectList::kTargetBoxes);
    t2->RegisterIn(CObjectList::kTargetBoxes);
    s->RegisterIn(CObjectList::kPlayerShotBoxes);
    t1->onCollide = [&](CActorDouble&, const CHitBox&) { s->body.x += 100 * 256; };
    list->Update();
    EXPECT_TRUE(Has(log, "t1 OnCollide s"));
    EXPECT_TRUE(Has(log, "s OnCollide t1"));  // told although it has moved away
    EXPECT_FALSE(Has(log, "t2 OnCollide s"));
}

TEST_F(ObjectList, ShotThatEndsItselfSparesTheSecondTarget)
{
    const struct
    {
        bool shotEnds;
        Lines hits;
    } rows[] = {
        {false, {"t1 OnCollide s", "s OnCollide t1", "t2 OnCollide s", "s OnCollide t2"}},
        {true, {"t1 OnCollide s", "s OnCollide t1"}},
    };
    for (const auto& r : rows)
    {
        log.clear();
        CActorDouble* t1 = Spawn("t1");
        CActorDouble* t2 = Spawn("t2");
        CActorDouble* s = Spawn("s");
        t1->RegisterIn(CObjectList::kTargetBoxes);
        t2->RegisterIn(CObjectList::kTargetBoxes);
        s->RegisterIn(CObjectList::kPlayerShotBoxes);
        if (r.shotEnds)
            s->onCollide = [](CActorDouble& self, const CHitBox&) { self.End(); };
        list->Update();
        Lines hits;
        for (const std::string& line : log)
            if (line.find("OnCollide") != std::string::npos)
                hits.push_back(line);
        EXPECT_EQ(hits, r.hits) << r.shotEnds;
        EXPECT_EQ(Has(log, "s deleted"), r.shotEnds);
        for (CActorDouble* a : {t1, t2})
            a->End();
        if (!r.shotEnds)
            s->End();
        list->DeleteDeferred();
    }
}

// ---- Deletion points ----

// An actor that ends in Update is gone by LateUpdate, one that ends in
// LateUpdate is gone by Draw, one that ends in Draw is gone by the frame's end.
TEST_F(ObjectList, WhatIsDeletedByLateUpdateAndByDraw)
{
    CActorDouble* a = Spawn("a");
    CActorDouble* b = Spawn("b");
    CActorDouble* c = Spawn("c");
    CActorDouble* probe = Spawn("p");
    a->onUpdate = [](CActorDouble& self) { self.End(); };
    b->onLateUpdate = [](CActorDouble& self) { self.End(); };
    c->onDraw = [](CActorDouble& self) { self.End(); };
    std::string goneByLate, goneByDraw;
    auto gone = [&]
    {
        std::string names;
        for (const char* name : {"a", "b", "c"})
            if (Has(log, std::string(name) + " deleted"))
                names += name;
        return names;
    };
    probe->onLateUpdate = [&](CActorDouble&) { goneByLate = gone(); };
    probe->onDraw = [&](CActorDouble&) { goneByDraw = gone(); };
    list->Update();
    EXPECT_EQ(goneByLate, "a");
    EXPECT_EQ(goneByDraw, "ab");
    EXPECT_EQ(gone(), "abc");
    EXPECT_EQ(log, (Lines{"a Update", "b Update", "c Update", "p Update", "a deleted", "b LateUpdate",
                          "c LateUpdate", "p LateUpdate", "b deleted", "c Draw", "p Draw", "c deleted"}));
    EXPECT_EQ(Active(), "p");
}

// DeleteDeferred asked for inside a walk waits for the next deletion point.
TEST_F(ObjectList, DeleteDeferredInsideTheWalkWaits)
{
    CActorDouble* y = Spawn("y");
    CActorDouble* x = Spawn("x");
    Spawn("z");
    x->onUpdate = [&](CActorDouble&)
    {
        y->End();
        list->DeleteDeferred();
    };
    list->Update();
    EXPECT_EQ(Lines(log.begin(), log.begin() + 4), (Lines{"y Update", "x Update", "z Update", "y deleted"}));

    // Outside a frame it deletes at once.
    log.clear();
    x->End();
    list->DeleteDeferred();
    EXPECT_EQ(log, Lines{"x deleted"});
    EXPECT_EQ(Active(), "z");
}

// ---- Capacities ----

TEST_F(ObjectList, FullArraysDropFurtherBoxes)
{
    const struct
    {
        CObjectList::BoxArray many, one;
        int capacity;
    } rows[] = {
        {CObjectList::kContactBoxes, CObjectList::kPlayerBoxes, 80},
        {CObjectList::kTargetBoxes, CObjectList::kPlayerShotBoxes, 64},
        {CObjectList::kEnemyShotBoxes, CObjectList::kPlayerBoxes, 256},
        {CObjectList::kPlayerShotBoxes, CObjectList::kTargetBoxes, 256},
        {CObjectList::kPlayerBoxes, CObjectList::kEnemyShotBoxes, 1},
    };
    for (const auto& r : rows)
    {
        CObjectList* objects = new (&engine) CObjectList(&engine);
        ASSERT_NE(objects, nullptr);
        EXPECT_EQ(objects->BoxCapacity(r.many), u32(r.capacity));
        Lines lines;
        CActorDouble* single = CActorDouble::Spawn(objects, "x", &lines);
        ASSERT_NE(single, nullptr);
        single->RegisterIn(r.one);
        for (int i = 0; i <= r.capacity; ++i)  // one more than fits
        {
            CActorDouble* actor = CActorDouble::Spawn(objects, "m" + std::to_string(i), &lines);
            ASSERT_NE(actor, nullptr);
            actor->RegisterIn(r.many);
        }
        objects->Update();
        EXPECT_EQ(CountOf(lines, "x OnCollide"), r.capacity) << int(r.many);
        EXPECT_TRUE(Has(lines, "m" + std::to_string(r.capacity - 1) + " OnCollide x")) << int(r.many);
        EXPECT_FALSE(Has(lines, "m" + std::to_string(r.capacity) + " OnCollide x")) << int(r.many);
        delete objects;
    }
}

// A box registered after its owner was removed still takes its slot: the
// capacity counts every registered box. It is in no pair and is handed out
// to readers as unusable.
TEST_F(ObjectList, BoxOfARemovedOwnerTakesItsSlot)
{
    CActorDouble* reader = Spawn("r");
    CActorDouble* gone = Spawn("g");
    gone->onUpdate = [](CActorDouble& self)
    {
        self.End();                          // removed and pending,
        self.list->AddTargetBox(&self.box);  // it registers all the same
    };
    for (int i = 0; i < 64; ++i)
        Spawn("m" + std::to_string(i))->RegisterIn(CObjectList::kTargetBoxes);
    Spawn("s")->RegisterIn(CObjectList::kPlayerShotBoxes);
    list->Update();
    // g's box is slot 0, so m0..m62 fill slots 1..63 and m63 is the 65th box.
    EXPECT_EQ(CountOf(log, "s OnCollide"), 63);
    EXPECT_TRUE(Has(log, "m62 OnCollide s"));
    EXPECT_FALSE(Has(log, "m63 OnCollide s"));
    EXPECT_EQ(CountOf(log, "g OnCollide"), 0);
    ASSERT_TRUE(Has(log, "g deleted"));

    u32 count = 0;
    bool firstUsable = true, secondUsable = false;
    reader->onUpdate = [&](CActorDouble&)
    {
        const CHitBox* boxes = list->GetTargetBoxes(&count);
        firstUsable = CObjectList::IsUsable(boxes[0]);
        secondUsable = CObjectList::IsUsable(boxes[1]);
    };
    list->Update();
    EXPECT_EQ(count, 64u);
    EXPECT_FALSE(firstUsable);  // g's slot, g deleted since
    EXPECT_TRUE(secondUsable);  // m0
}

// ---- Boxes of actors that have ended ----

// A homing missile reads last frame's targets: one deleted since is handed
// out cleared, even when a new actor now lives at its address.
TEST_F(ObjectList, TargetBoxesOfDeletedActorsAreCleared)
{
    CActorDouble* reader = Spawn("r");
    CActorDouble* t = Spawn("t");
    t->RegisterIn(CObjectList::kTargetBoxes);
    list->Update();

    u32 count = 0;
    bool usable = false;
    reader->onUpdate = [&](CActorDouble&)
    {
        const CHitBox* boxes = list->GetTargetBoxes(&count);
        usable = count == 1 && CObjectList::IsUsable(boxes[0]);
    };
    list->Update();  // t still lives
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(usable);

    t->onLateUpdate = [](CActorDouble& self) { self.End(); };
    list->Update();  // t registers once more, then ends
    ASSERT_TRUE(Has(log, "t deleted"));
    const void* oldAddress = t;
    CActorDouble* successor = Spawn("n");  // the heap hands out the freed block again
    ASSERT_EQ(static_cast<const void*>(successor), oldAddress)
        << "the case of a reused address is not reached";
    successor->RegisterIn(CObjectList::kTargetBoxes);

    const CHitBox* entry = nullptr;
    reader->onUpdate = [&](CActorDouble&)
    {
        const CHitBox* boxes = list->GetTargetBoxes(&count);
        entry = boxes;
        usable = count == 1 && CObjectList::IsUsable(boxes[0]);
    };
    list->Update();
    EXPECT_EQ(count, 1u);  // last frame's count
    EXPECT_FALSE(usable);
    ASSERT_NE(entry, nullptr);
    log.clear();
    list->Update();  // now the successor's own box is there
    EXPECT_TRUE(usable);
}

// Boxes whose owner was removed or deleted after registering take part in no
// pair, and the deleted owner's memory is never read.
TEST_F(ObjectList, BoxesOfEndedOwnersTakePartInNoPair)
{
    const struct
    {
        const char* how;
        int ending;  // 0 Remove only, 1 deleted at once, 2 registered in Draw and ended there
    } rows[] = {{"removed", 0}, {"deleted directly", 1}, {"registered in Draw, then deleted", 2}};
    for (const auto& r : rows)
    {
        CObjectList* objects = new (&engine) CObjectList(&engine);
        ASSERT_NE(objects, nullptr);
        Lines lines;
        CActorDouble* t = CActorDouble::Spawn(objects, "t", &lines);
        CActorDouble* k = CActorDouble::Spawn(objects, "k", &lines);
        CActorDouble* s = CActorDouble::Spawn(objects, "s", &lines);
        ASSERT_TRUE(t && k && s);
        s->RegisterIn(CObjectList::kPlayerShotBoxes);
        if (r.ending == 2)
        {
            t->onDraw = [](CActorDouble& self)
            {
                self.list->AddTargetBox(&self.box);
                self.End();
            };
            objects->Update();  // frame 1: registered, then deleted at the frame's end
            ASSERT_TRUE(Has(lines, "t deleted"));
        }
        else
        {
            t->RegisterIn(CObjectList::kTargetBoxes);
            k->onUpdate = [&](CActorDouble&)
            {
                if (r.ending == 0)
                    objects->Remove(t);
                else
                    delete t;
            };
        }
        objects->Update();
        EXPECT_EQ(CountOf(lines, "t OnCollide"), 0) << r.how;
        EXPECT_EQ(CountOf(lines, "s OnCollide"), 0) << r.how;
        if (r.ending == 0)
            delete t;  // removed and kept: its owner's to delete
        delete objects;
    }
}

// ---- Removing and deferring ----

TEST_F(ObjectList, RemoveLeavesOtherListsAlone)
{
    CActorDouble* a = Spawn("a");
    CActorDouble* b = Spawn("b");
    CActorDouble* c = Spawn("c");
    CActorDouble* o1 = Make("1");
    CActorDouble* o2 = Make("2");
    list->AddOverlay(o1);
    list->AddOverlay(o2);
    CActorDouble* u = Make("u");  // never added

    list->Remove(u);
    list->Remove(o1);  // the overlay head: no previous link, yet not our head
    list->Remove(o2);  // the overlay tail
    EXPECT_EQ(Active(), "abc");
    EXPECT_EQ(Overlays(), "12");
    EXPECT_TRUE(u->InList());
    EXPECT_TRUE(o1->InList());

    list->Remove(b);
    EXPECT_EQ(Active(), "ac");
    EXPECT_FALSE(b->InList());
    EXPECT_EQ(b->Next(), c);  // kept for a walk standing on b
    list->Remove(b);          // a second Remove does nothing
    EXPECT_EQ(Active(), "ac");
    list->Remove(c);
    EXPECT_EQ(Active(), "a");
    list->Remove(a);
    EXPECT_EQ(Active(), "");

    list->RemoveOverlay(a);  // not an overlay
    list->RemoveOverlay(o1);
    EXPECT_EQ(Overlays(), "2");
    list->AddOverlay(o1);
    EXPECT_EQ(Overlays(), "21");
    list->AddTail(o1);  // linked already: stays where it is
    EXPECT_EQ(Active(), "");
    EXPECT_EQ(Overlays(), "21");

    for (CActorDouble* gone : {a, b, c, u})
        delete gone;
}

TEST_F(ObjectList, DeferDeleteRemovesFirstAndDeletesOnce)
{
    CActorDouble* a = Spawn("a");
    Spawn("b");
    list->DeferDelete(a);
    list->DeferDelete(a);
    EXPECT_EQ(Active(), "b");
    EXPECT_FALSE(a->InList());
    EXPECT_TRUE(list->IsPending(a));
    list->AddTail(a);  // waiting for deletion: not linked again
    EXPECT_EQ(Active(), "b");
    list->DeleteDeferred();
    EXPECT_EQ(log, Lines{"a deleted"});

    CActorDouble* u = Make("u");  // never added: deleted all the same
    list->DeferDelete(u);
    list->DeleteDeferred();
    EXPECT_EQ(log, (Lines{"a deleted", "u deleted"}));
}

// An actor deleted while still linked (the pop-up is deleted at once) takes
// itself off its list.
TEST_F(ObjectList, DeletingALinkedActorUnlinksIt)
{
    CActorDouble* a = Spawn("a");
    CActorDouble* b = Spawn("b");
    Spawn("c");
    CActorDouble* o = Make("o");
    list->AddOverlay(o);
    CActorDouble* d = Spawn("d");
    list->DeferDelete(d);
    delete b;
    delete o;
    delete d;
    EXPECT_EQ(Active(), "ac");
    EXPECT_EQ(Overlays(), "");
    EXPECT_FALSE(list->IsPending(d));
    list->Update();
    (void)a;
    EXPECT_EQ(CountOf(log, "o deleted"), 1);
    EXPECT_EQ(CountOf(log, "d deleted"), 1);
}

// ---- Walks ----

TEST_F(ObjectList, ActorsAddedDuringTheWalk)
{
    CActorDouble* a = Spawn("a");
    bool made = false;
    a->onUpdate = [&](CActorDouble&)
    {
        if (made)
            return;
        made = true;
        list->AddHead(Make("s"));  // a player's shot: first updated next frame, first of all
        Spawn("n");                // appended: updated in this frame
    };
    list->Update();
    EXPECT_EQ(Lines(log.begin(), log.begin() + 2), (Lines{"a Update", "n Update"}));
    log.clear();
    list->Update();
    EXPECT_EQ(Lines(log.begin(), log.begin() + 3), (Lines{"s Update", "a Update", "n Update"}));
}

TEST_F(ObjectList, OverlaysRunWhileTheLevelStandsStill)
{
    Spawn("a");
    CActorDouble* o1 = Make("1");
    CActorDouble* o2 = Make("2");
    list->AddOverlay(o1);
    list->AddOverlay(o2);
    o1->onUpdate = [&](CActorDouble& self) { list->DeferDeleteOverlay(&self); };
    list->UpdateOverlays();
    EXPECT_EQ(log, (Lines{"1 Update", "2 Update", "1 deleted", "2 Draw"}));
    EXPECT_EQ(list->FrameCount(), 0u);
}

TEST_F(ObjectList, TeardownDeletesEveryListIncludingTheOverlays)
{
    Spawn("a");
    CActorDouble* b = Spawn("b");
    CActorDouble* o = Make("o");
    CActorDouble* q = Make("q");
    list->AddOverlay(o);
    list->AddOverlay(q);
    list->DeferDeleteOverlay(q);
    list->DeferDelete(b);
    engine.popup = o;  // the pop-up dies with its level
    delete list;
    list = nullptr;
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Lines{"a deleted", "b deleted", "o deleted", "q deleted"}));
    EXPECT_EQ(engine.popup, nullptr);
}

TEST_F(ObjectList, MenuListsHaveNoBoxArrays)
{
    engine.inMenu = 1;
    CObjectList* menu = new (&engine) CObjectList(&engine);
    ASSERT_NE(menu, nullptr);
    Lines lines;
    CActorDouble* t = CActorDouble::Spawn(menu, "t", &lines);
    CActorDouble* s = CActorDouble::Spawn(menu, "s", &lines);
    t->RegisterIn(CObjectList::kTargetBoxes);
    s->RegisterIn(CObjectList::kPlayerShotBoxes);
    for (int a = 0; a < CObjectList::kBoxArrayCount; ++a)
        EXPECT_EQ(menu->BoxCapacity(static_cast<CObjectList::BoxArray>(a)), 0u);
    menu->Update();
    EXPECT_EQ(lines, (Lines{"t Update", "s Update", "t LateUpdate", "s LateUpdate", "t Draw", "s Draw"}));
    delete menu;
}

TEST_F(ObjectList, PrepareAllAndClear)
{
    CActorDouble* a = Spawn("a");
    CActorDouble* b = Spawn("b");
    list->PrepareAll();
    EXPECT_EQ(log, (Lines{"a Prepare", "b Prepare"}));
    list->Update();
    EXPECT_EQ(list->FrameCount(), 1u);
    list->Clear();  // forgets, deletes nothing
    EXPECT_EQ(list->Head(), nullptr);
    EXPECT_EQ(list->FrameCount(), 0u);
    EXPECT_FALSE(list->Contains(a));
    EXPECT_FALSE(Has(log, "a deleted"));
    delete a;
    delete b;
}
}  // namespace
