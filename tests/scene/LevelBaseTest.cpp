// The level base: what it owns, its play area, the child listeners and its
// place as the engine's current level.
#include "scene/CLevelBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "graphics/CLayer.h"
#include "graphics/CLayerList.h"
#include "scene/CObjectList.h"
#include "tests/support/CActorDouble.h"

namespace
{
using Lines = std::vector<std::string>;

class CChild : public CEventListener
{
public:
    CChild(std::string name, Lines* log) : m_name(std::move(name)), m_log(log) {}
    void OnDown(int key, int x, int y, int player) override { Note("D", key, x, y, player); }
    void OnUp(int key, int x, int y, int player) override { Note("U", key, x, y, player); }

private:
    void Note(const char* what, int key, int x, int y, int player)
    {
        m_log->push_back(m_name + " " + what + " " + std::to_string(key) + "," + std::to_string(x) + "," +
                         std::to_string(y) + "," + std::to_string(player));
    }
    std::string m_name;
    Lines* m_log;
};

struct LevelBase : ::testing::Test
{
    CEngine engine;
    Lines log;
    LevelBase() { new CHeap(&engine); }
};

TEST_F(LevelBase, ConstructionOwnsTheListsAndBecomesCurrent)
{
    CLevelBase* level = new (&engine) CLevelBase(&engine, 77);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(engine.level, level);
    EXPECT_NE(level->GetObjectList(), nullptr);
    EXPECT_NE(level->GetLayerList(), nullptr);
    EXPECT_EQ(level->GetArg(), 77);
    // The play area is the frame buffer, 304 x 336, in 24.8.
    EXPECT_EQ(level->playLeft, 0);
    EXPECT_EQ(level->playTop, 0);
    EXPECT_EQ(level->playRight, 77824);
    EXPECT_EQ(level->playBottom, 86016);
    EXPECT_EQ(level->ChildCount(), 0);
    EXPECT_EQ(level->CheckState(nullptr), nullptr);
    delete level;
}

TEST_F(LevelBase, GetLayerWithinTheCountOnly)
{
    CLevelBase level(&engine, 0);
    EXPECT_EQ(level.GetLayer(0), nullptr);  // no layers yet
    CLayer* layer = new (&engine) CLayer(&engine);
    ASSERT_NE(layer, nullptr);
    level.GetLayerList()->AppendPtr(layer);  // the list deletes it
    EXPECT_EQ(level.GetLayer(0), layer);
    EXPECT_EQ(level.GetLayer(1), nullptr);
    EXPECT_EQ(level.GetLayer(-1), nullptr);
}

TEST(LevelBaseWithoutHeap, HasNoListsAndIsCurrentAllTheSame)
{
    CEngine bare;
    CLevelBase level(&bare, 0);
    EXPECT_EQ(level.GetObjectList(), nullptr);
    EXPECT_EQ(level.GetLayerList(), nullptr);
    EXPECT_EQ(level.GetLayer(0), nullptr);
    EXPECT_EQ(bare.level, &level);
}

TEST_F(LevelBase, ChildrenHearInputInTheirOrder)
{
    CLevelBase level(&engine, 0);
    CChild a("a", &log), b("b", &log), c("c", &log), d("d", &log), e("e", &log);
    for (CChild* child : {&a, &b, &c, &d, &e})
        level.AddChild(child);
    EXPECT_EQ(level.ChildCount(), 4);  // a fifth is ignored
    level.OnDown(13, 5, 6, 9);         // the last argument is always 0 for the children
    EXPECT_EQ(log, (Lines{"a D 13,5,6,0", "b D 13,5,6,0", "c D 13,5,6,0", "d D 13,5,6,0"}));

    log.clear();
    level.RemoveChild(&e);  // not a child: nothing changes
    level.RemoveChild(&b);  // the last child takes its slot
    EXPECT_EQ(level.ChildCount(), 3);
    level.OnUp(21, -1, 2, 3);
    EXPECT_EQ(log, (Lines{"a U 21,-1,2,0", "d U 21,-1,2,0", "c U 21,-1,2,0"}));

    level.ClearChildren();
    log.clear();
    level.OnDown(1, 0, 0, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(LevelBase, DestroyingTheCurrentLevelLeavesNone)
{
    CLevelBase* first = new (&engine) CLevelBase(&engine, 0);
    CLevelBase* second = new (&engine) CLevelBase(&engine, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(engine.level, second);
    delete first;  // not current: the current level stays
    EXPECT_EQ(engine.level, second);

    // Its objects go with it.
    CActorDouble::Spawn(second->GetObjectList(), "x", &log);
    delete second;
    EXPECT_EQ(engine.level, nullptr);
    EXPECT_EQ(log, Lines{"x deleted"});
}

// A level whose subclass keeps its file data in the level's buffer.
class CLevelWithData : public CLevelBase
{
public:
    CLevelWithData(CEngine* engine, u32 size) : CLevelBase(engine, 0)
    {
        m_levelData = static_cast<u8*>(engine->heap->Alloc(size));
    }
    bool HasData() const { return m_levelData != nullptr; }
};

// Tear-down: children forgotten, the layer list gone before the object list's
// actors are deleted, the level still current while they are, and the data
// buffer back on the heap.
TEST_F(LevelBase, TeardownOrderAndDataBuffer)
{
    u32 freeBefore = 0, largest = 0, blocks = 0;
    engine.heap->GetStats(&freeBefore, &largest, &blocks);
    CLevelWithData* level = new (&engine) CLevelWithData(&engine, 4000);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->HasData());
    CChild child("c", &log);
    level->AddChild(&child);
    CLayer* layer = new (&engine) CLayer(&engine);
    ASSERT_NE(layer, nullptr);
    level->GetLayerList()->AppendPtr(layer);
    CActorDouble* actor = CActorDouble::Spawn(level->GetObjectList(), "x", &log);
    ASSERT_NE(actor, nullptr);
    actor->onDelete = [&](CActorDouble&)
    {
        log.push_back(std::string("current ") + (engine.level == level ? "yes" : "no"));
        log.push_back(std::string("layer ") + (level->GetLayer(0) ? "yes" : "no"));
        log.push_back("children " + std::to_string(level->ChildCount()));
    };
    delete level;
    EXPECT_EQ(log, (Lines{"x deleted", "current yes", "layer no", "children 0"}));
    EXPECT_EQ(engine.level, nullptr);
    u32 freeAfter = 0;
    engine.heap->GetStats(&freeAfter, &largest, &blocks);
    EXPECT_EQ(freeAfter, freeBefore);
}

// The engine object answers with the current level's own list, which the
// per-frame tick runs.
TEST(LevelBaseInEngine, EngineRunsTheCurrentLevelsList)
{
    CApplication app;
    new CHeap(&app);
    EXPECT_EQ(app.GetObjectList(), nullptr);
    Lines log;
    CLevelBase* level = new (&app) CLevelBase(&app, 0);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(app.GetObjectList(), level->GetObjectList());
    CActorDouble::Spawn(app.GetObjectList(), "x", &log);
    app.GetObjectList()->Update();
    EXPECT_EQ(log, (Lines{"x Update", "x LateUpdate", "x Draw"}));
    delete level;
    EXPECT_EQ(app.level, nullptr);
    EXPECT_EQ(app.GetObjectList(), nullptr);
}
}  // namespace
