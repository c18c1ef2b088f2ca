// The actor protocol: the base operations' answers, the body's accessors and
// SetAll, hit-box copies, the type codes and allocation on the engine heap.
#include "scene/CGameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "scene/CObjectList.h"
#include "tests/support/CActorDouble.h"

namespace
{
// Fills the engine's arena so that no further block fits.
void FillHeap(CEngine* engine)
{
    // Block sizes halve from 1 MiB down to CHeap::kUnit, and each size is taken until it no longer
    // fits. Space too small for the larger blocks is still taken by the smaller ones, so at the
    // end not even a kUnit block fits.
    for (u32 size = 1u << 20; size >= CHeap::kUnit; size /= 2)
        while (engine->heap->Alloc(size))
        {
        }
}

// The base object is built with a null engine, so these answers come from CGameObject alone and
// use no engine or heap.
TEST(Actor, BaseAnswers)
{
    CGameObject actor(nullptr);
    EXPECT_EQ(actor.GetType(), 0);
    // The constant is above i32's range and is cast to a negative i32. The base gives the same
    // answer for a real code and for 0.
    EXPECT_EQ(actor.IsKindOf(4097), static_cast<i32>(0x8FFFFFFFu));  // not 0
    EXPECT_EQ(actor.IsKindOf(0), static_cast<i32>(0x8FFFFFFFu));
    EXPECT_EQ(actor.OnControlEvent(&actor, 1, 2, 3), 0);
    EXPECT_EQ(actor.SetListener(&actor, 0), nullptr);
    EXPECT_EQ(actor.GetBody(), nullptr);
    EXPECT_EQ(actor.AsEventListener(), nullptr);
    i32 dx = 11, dy = -12;
    actor.GetShotVelocity(&dx, &dy);  // the base leaves both untouched
    EXPECT_EQ(dx, 11);
    EXPECT_EQ(dy, -12);
    EXPECT_TRUE(actor.InList());  // set by the constructor
    // InList is true while both links are null: an object alone counts as in a list with no
    // neighbours.
    EXPECT_EQ(actor.Next(), nullptr);
    EXPECT_EQ(actor.Prev(), nullptr);
    CGameObject other(nullptr);
    // Two objects built one after the other get different serials.
    EXPECT_NE(actor.Serial(), other.Serial());
}

// Each kObject constant is pinned to its numeric value. Numbers not listed, such as 33 or 44 to
// 47, have no constant in this table.
TEST(Actor, TypeCodesAreTheRecordTypes)
{
    const struct
    {
        i32 code, expected;
    } rows[] = {
        {kObjectBase, 0},
        {kObjectPathFollower, 9},
        {kObjectSpriteObject, 12},
        {kObjectWaveSpawner, 22},
        {kObjectEnemyShip, 23},
        {kObjectPlayerShip, 24},
        {kObjectShot, 25},
        {kObjectStar, 26},
        {kObjectGroundVehicle, 27},
        {kObjectBoss, 28},
        {kObjectBossPart, 29},
        {kObjectBonus, 30},
        {kObjectExplosionPiece, 31},
        {kObjectSalvoFollow, 32},
        {kObjectArea, 34},
        {kObjectMenuLabel, 35},
        {kObjectHuman, 36},
        {kObjectPaletteFlash, 37},
        {kObjectScrollTrigger, 38},
        {kObjectResultsScreen, 39},
        {kObjectLevelBanner, 40},
        {kObjectMenuNavigator, 41},
        {kObjectExplosionEmitter, 42},
        {kObjectMenuSprite, 43},
        {kObjectChoiceDialog, 48},
        {kObjectSalvoFollowShot, 49},
        {kObjectGroundStructure, 50},
        {kObjectSalvoFixed, 51},
        {kObjectGroundTarget, 52},
        {kObjectTextActor, 54},
        {kObjectMenuSlider, 55},
        {kObjectHiscoreTable, 56},
        {kObjectKeyList, 80},
        {kObjectMenuPoint, 83},
        {kObjectDepthDecoration, 88},
        {kObjectMenuPicture, 98},
    };
    // The check runs at run time, so a changed constant shows up as a failure on its own row.
    for (const auto& r : rows)
        EXPECT_EQ(r.code, r.expected);
}

TEST(Body, ConstructorClearsAndAccessorsReadTheFields)
{
    CBody body;
    EXPECT_EQ(body.owner, nullptr);
    for (i32 v : {body.x, body.y, body.vx, body.vy, body.auxA, body.auxB, body.auxC, body.offsetX,
                  body.offsetY, body.halfX, body.halfY})
        EXPECT_EQ(v, 0);

    EXPECT_EQ(body.SetX(-5), -5);  // each setter answers what it stored
    EXPECT_EQ(body.SetY(6), 6);
    EXPECT_EQ(body.SetVX(7), 7);
    EXPECT_EQ(body.SetVY(-8), -8);
    EXPECT_EQ(body.SetAuxA(9), 9);
    EXPECT_EQ(body.SetAuxB(10), 10);
    EXPECT_EQ(body.SetAuxC(11), 11);
    // No setter is used for the half-extents, so the fields are set directly. Negative values must
    // come back unchanged through both pairs of extent getters.
    body.halfX = -2560;
    body.halfY = -1280;
    EXPECT_EQ(body.GetX(), -5);
    EXPECT_EQ(body.GetY(), 6);
    EXPECT_EQ(body.GetVX(), 7);
    EXPECT_EQ(body.GetVY(), -8);
    EXPECT_EQ(body.GetAuxA(), 9);
    EXPECT_EQ(body.GetAuxB(), 10);
    EXPECT_EQ(body.GetAuxC(), 11);
    EXPECT_EQ(body.GetExtentX(), -2560);
    EXPECT_EQ(body.GetExtentY(), -1280);
    EXPECT_EQ(body.GetExtentX2(), -2560);  // the same fields again
    EXPECT_EQ(body.GetExtentY2(), -1280);
    // A default body is not special.
    EXPECT_FALSE(body.IsSpecial());
}

// A body that records its setters, to see SetAll go through them.
class CSetterLog : public CBody
{
public:
    // Each override logs "name=value" and then returns the base setter's answer, so the log shows
    // both the order of the setters SetAll calls and the value each is given.
    i32 SetX(i32 v) override { return Note("X", v, CBody::SetX(v)); }
    i32 SetY(i32 v) override { return Note("Y", v, CBody::SetY(v)); }
    i32 SetAuxA(i32 v) override { return Note("A", v, CBody::SetAuxA(v)); }
    i32 SetVX(i32 v) override { return Note("VX", v, CBody::SetVX(v)); }
    i32 SetVY(i32 v) override { return Note("VY", v, CBody::SetVY(v)); }
    // Only auxB's setter adds 1 to its answer, so SetAll's return value shows whose answer it
    // passes on.
    i32 SetAuxB(i32 v) override { return Note("B", v, CBody::SetAuxB(v) + 1); }
    i32 SetAuxC(i32 v) override { return Note("C", v, CBody::SetAuxC(v)); }
    std::vector<std::string> calls;

private:
    i32 Note(const char* what, i32 v, i32 result)
    {
        calls.push_back(std::string(what) + "=" + std::to_string(v));
        return result;
    }
};

TEST(Body, SetAllGoesThroughTheSettersAndStopsTheBody)
{
    CSetterLog body;
    body.vx = 300;
    body.vy = -40;
    body.auxB = 77;
    // The result is auxB's setter's (which here answers its value + 1).
    EXPECT_EQ(body.SetAll(1000, 2000, 3, 4), 1);
    // SetAll zeroes the velocities first, then sets X and Y, then C from the fourth argument
    // before A from the third, and clears B last. Its result is SetAuxB(0) + 1 = 1, and auxB's
    // starting value of 77 is gone.
    EXPECT_EQ(body.calls,
              (std::vector<std::string>{"VX=0", "VY=0", "X=1000", "Y=2000", "C=4", "A=3", "B=0"}));
    EXPECT_EQ(body.vx, 0);
    EXPECT_EQ(body.vy, 0);
    EXPECT_EQ(body.auxB, 0);
    EXPECT_EQ(body.x, 1000);
    EXPECT_EQ(body.y, 2000);
    EXPECT_EQ(body.auxA, 3);
    EXPECT_EQ(body.auxC, 4);
}

TEST(HitBox, CopyTakesBodyTagAndBytes)
{
    // A default hit box has a null body and all three tag bytes at zero.
    CHitBox empty;
    EXPECT_EQ(empty.body, nullptr);
    EXPECT_EQ(empty.tagBytes[0] | empty.tagBytes[1] | empty.tagBytes[2], 0);

    CBody body;
    CHitBox box;
    box.body = &body;
    box.tag = -77;
    box.tagBytes[0] = 1;
    box.tagBytes[1] = 2;
    // 250 is above 127, so the check shows a high byte value survives the copy.
    box.tagBytes[2] = 250;
    CHitBox copy;
    copy = box;
    // Assignment copies the body pointer, so the copy and the source point at the same body.
    EXPECT_EQ(copy.body, &body);
    EXPECT_EQ(copy.tag, -77);
    EXPECT_EQ(copy.tagBytes[0], 1);
    EXPECT_EQ(copy.tagBytes[1], 2);
    EXPECT_EQ(copy.tagBytes[2], 250);
}

// A full heap gives no object and runs no constructor; the creator goes on.
TEST(Actor, FullHeapGivesNull)
{
    CEngine engine;
    // Later code reaches this heap through engine.heap, so building it on the engine is what
    // installs it.
    new CHeap(&engine);
    std::vector<std::string> log;
    // Allocating with the engine as the placement argument takes the object's memory from that
    // engine's heap.
    CActorDouble* first = new (&engine) CActorDouble(&engine, "a", &log);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetEngine(), &engine);
    delete first;
    log.clear();

    FillHeap(&engine);
    int constructed = 0;
    struct CCounted : CGameObject
    {
        CCounted(CEngine* e, int* n) : CGameObject(e) { ++*n; }
    };
    // The allocation fails and the new-expression gives null without running the constructor, so
    // the counter stays at 0.
    EXPECT_EQ(new (&engine) CCounted(&engine, &constructed), nullptr);
    EXPECT_EQ(constructed, 0);
    // Plain bodies and arrays of hit boxes also draw on the engine heap and come back null once it
    // is full.
    EXPECT_EQ(new (&engine) CBody, nullptr);
    EXPECT_EQ(new (&engine) CHitBox[4], nullptr);

    // An engine with no heap at all gives null in the same way, and again no constructor runs.
    CEngine bare;  // no heap at all
    EXPECT_EQ(new (&bare) CCounted(&bare, &constructed), nullptr);
    EXPECT_EQ(constructed, 0);
}

// The box arrays come from the heap as well: without room a list has none,
// drops every box and still runs its frames.
TEST(Actor, ListWithoutRoomForItsArraysRunsWithoutBoxes)
{
    CEngine engine;
    new CHeap(&engine);
    std::vector<std::string> log;
    // Room for the list and two actors, not for the first array.
    void* list = engine.heap->Alloc(sizeof(CObjectList));
    void* actors = engine.heap->Alloc(2 * (sizeof(CActorDouble) + 64));
    FillHeap(&engine);
    engine.heap->Free(list);
    CObjectList* objects = new (&engine) CObjectList(&engine);
    ASSERT_NE(objects, nullptr);
    engine.heap->Free(actors);
    // Every box array was left without room, so each one reports a capacity of 0.
    for (int a = 0; a < CObjectList::kBoxArrayCount; ++a)
        EXPECT_EQ(objects->BoxCapacity(static_cast<CObjectList::BoxArray>(a)), 0u) << a;
    CActorDouble* target = CActorDouble::Spawn(objects, "t", &log);
    CActorDouble* shot = CActorDouble::Spawn(objects, "s", &log);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(shot, nullptr);
    // With a capacity of 0 these registrations store no box, but the actors keep running.
    target->RegisterIn(CObjectList::kTargetBoxes);
    shot->RegisterIn(CObjectList::kPlayerShotBoxes);
    objects->Update();
    // The count starts at 99, so the check shows GetTargetBoxes writes 0 rather than leaving it
    // untouched.
    u32 count = 99;
    EXPECT_EQ(objects->GetTargetBoxes(&count), nullptr);
    EXPECT_EQ(count, 0u);
    // Update runs each phase for every actor in spawn order before the next phase starts: all
    // updates, then all late updates, then all draws.
    EXPECT_EQ(log, (std::vector<std::string>{"t Update", "s Update", "t LateUpdate", "s LateUpdate", "t Draw",
                                             "s Draw"}));
    delete objects;
}
}  // namespace
