// The shaft's miners and the sea's castaways on their routes, played headless
// as `zarnix-replay --seed 1 --level N` plays them (no keys: the ship holds
// the middle of the view, away from every person, and its guns keep firing).
// Each person is followed from the frame it wakes until it is gone or the
// run ends, and the level's main layer, as loaded, tells the ground under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/ByteStream.h"
#include "frontend/CGameApp.h"
#include "game/CHuman.h"
#include "graphics/CLayer.h"
#include "graphics/CLayerList.h"
#include "headless/CFrameDriver.h"
#include "headless/CLevelRoad.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/ReplayKit.h"
#include "tests/tools/DemoDataFixture.h"

namespace
{
constexpr u32 kSeed = 1;
// How far a walker's turns take it across its way, from the lane it woke on.
constexpr i32 kAcross = 7;

struct SStep
{
    i32 x, y;
    u16 row, column;  // the main layer's tiles at (x, start y) and (start x, y)
};

struct SWalk
{
    i32 startX = 0, startY = 0;
    u16 startTile = 0;
    std::vector<SStep> steps;  // one a frame, from the frame it woke
};

CLayer* MainLayer(const CGameApp* game)
{
    const CLayerList* layers = game->level ? game->level->GetLayerList() : nullptr;
    for (i32 i = 0; layers && i < layers->GetCount(); ++i)
        if (CLayer* layer = layers->LayerAt(i); layer && layer->IsMainLayer())
            return layer;
    return nullptr;
}

// The main layer's tile word under (x, y), 0 where it has none.
u16 TileUnder(CLayer* main, i32 x, i32 y)
{
    const u8* word = main ? main->TileAt(x, y) : nullptr;
    return word ? LoadU16(word) : 0;
}

// Every person of the level, in the order they woke, followed until it is
// gone or the run ends.
std::vector<SWalk> Play(const std::string& dataDir, int level, u32 frames)
{
    std::vector<SWalk> walks;
    CFrameDriver driver;
    if (!driver.Start(dataDir, kSeed, kSeed))
        return walks;
    CLevelRoad road(level);
    std::map<u32, size_t> index;
    for (u32 frame = 0; frame < frames; ++frame)
    {
        if (!replaykit::StepOnRoad(&driver, &road))
            break;
        CObjectList* list = driver.Game()->GetObjectList();
        CLayer* main = MainLayer(driver.Game());
        if (!road.Entered() || !list || !main)
            continue;
        for (CGameObject* o = list->Head(); o; o = o->Next())
        {
            const auto* h = o->GetType() == kObjectHuman ? static_cast<const CHuman*>(o) : nullptr;
            if (!h || !h->Active() || h->Done())
                continue;
            const i32 x = o->GetBody()->x >> 8, y = o->GetBody()->y >> 8;
            auto it = index.find(o->Serial());
            if (it == index.end())
            {
                SWalk w;
                w.startX = x;
                w.startY = y;
                w.startTile = TileUnder(main, x, y);
                it = index.emplace(o->Serial(), walks.size()).first;
                walks.push_back(w);
            }
            SWalk& w = walks[it->second];
            w.steps.push_back({x, y, TileUnder(main, x, w.startY), TileUnder(main, w.startX, y)});
        }
    }
    return walks;
}

class DemoWalkers : public CDemoDataTest
{
};
}  // namespace

// Four miners wake as the shaft's view climbs past them, three castaways as
// the sea's does. Each walks a straight stretch of its ground, at least 16
// pixels along it: along a row of the main layer's tiles that are all the
// tile it woke on (a miner's girder), or down a column of them (a
// castaway's beach), never more than a few pixels across.
TEST_F(DemoWalkers, MinersWalkTheirGirdersAndCastawaysTheirBeaches)
{
    const struct
    {
        const char* name;
        int level;
        u32 frames;
        size_t people;
    } levels[] = {
        {"shaft", 0, 1400, 4},
        {"sea", 2, 1000, 3},
    };
    for (const auto& l : levels)
    {
        SCOPED_TRACE(l.name);
        const std::vector<SWalk> walks = Play(m_data.string(), l.level, l.frames);
        ASSERT_EQ(walks.size(), l.people);
        for (const SWalk& w : walks)
        {
            i32 minX = w.startX, maxX = w.startX, minY = w.startY, maxY = w.startY;
            for (const SStep& s : w.steps)
            {
                minX = std::min(minX, s.x);
                maxX = std::max(maxX, s.x);
                minY = std::min(minY, s.y);
                maxY = std::max(maxY, s.y);
            }
            SCOPED_TRACE(testing::Message()
                         << "from (" << w.startX << ", " << w.startY << "): x " << minX << ".." << maxX
                         << ", y " << minY << ".." << maxY << " in " << w.steps.size() << " frames");
            EXPECT_NE(w.startTile, 0) << "woke where there is no ground";
            const bool alongX = maxX - minX >= maxY - minY;
            EXPECT_GE(alongX ? maxX - minX : maxY - minY, 16) << "stood still";
            EXPECT_LE(alongX ? maxY - minY : maxX - minX, kAcross) << "strayed across its way";
            for (const SStep& s : w.steps)
            {
                if ((alongX ? s.row : s.column) != w.startTile)
                {
                    ADD_FAILURE() << "left its ground at (" << s.x << ", " << s.y << ")";
                    break;
                }
            }
        }
    }
}
