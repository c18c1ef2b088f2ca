// The demo's third level as mkdemo packs it, read back through the game's
// own loaders: the game-play screen loads level 2 whole, its object records
// name the types and templates it is made of, its records in the shared
// files start right behind level 1's, and the package holds a level, its
// layers and a model for each of the eight levels a game may ask for,
// levels 3..7 being levels 0..2 again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CApplication.h"
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "engine/CRecordFile.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "scene/CTrajectory.h"
#include "tests/tools/DemoLevelFixture.h"
#include "tools/demo/DemoSea.h"
#include "tools/demo/DemoShaft.h"
#include "tools/demo/DemoTown.h"

namespace
{
struct DemoSeaFixture : demolevel::CDemoLevelFixture
{
    DemoSeaFixture() : CDemoLevelFixture(2) {}
};

std::string Name(const char* pattern, int level)
{
    char name[32];
    std::snprintf(name, sizeof name, pattern, level);
    return name;
}
}  // namespace

TEST_F(DemoSeaFixture, TheLevelFileNamesItsWavesTargetsBoatsCastawaysAndBattleship)
{
    EXPECT_EQ(Level()->loadedNumber, 2);
    EXPECT_FALSE(Level()->loadFailed);
    const std::vector<u8>& file = Level()->bytes;
    ASSERT_GE(file.size(), 76u);
    // Only the battleship's end ends the level (flag bit 0 clear), and no
    // kill share is asked for in any game length (u16 x 3 at 42), so a
    // three-level game can always be finished; the model at depth 0 (52).
    EXPECT_EQ(LoadU16(file.data() + 36) & 1, 0);
    for (int option = 0; option < 3; ++option)
        EXPECT_EQ(LoadU16(file.data() + 42 + 2 * option), 0) << option;
    EXPECT_EQ(file[52], 0);
    // Briefing (u16 x 8 at 60): the level's own lines 40, 41, 42, then
    // "Get ready!" (32) and blank lines (35).
    const u16 briefing[8] = {40, 41, 42, 32, 35, 35, 35, 35};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(LoadU16(file.data() + 60 + 2 * i), briefing[i]) << i;
    CByteCursor c(file.data(), file.size());
    c.Skip(76 + 12 + 12);
    // Templates 19..27 follow level 1's 8..18.
    const std::vector<demolevel::SObjectHead> expected = {
        {22, 19, 60, 585},  {22, 20, 230, 545}, {22, 21, 144, 500}, {52, 22, 96, 824},
        {52, 23, 150, 560}, {27, 24, 120, 650}, {27, 25, 100, 512}, {36, 26, 220, 708},
        {36, 26, 52, 628},  {36, 26, 204, 472}, {28, 27, 144, 420}};
    demolevel::ExpectObjectTable(&c, file, expected);
    EXPECT_FALSE(c.overrun);
}

TEST_F(DemoSeaFixture, TheLevelsBlocksStartRightBehindLevelOnesInEverySharedFile)
{
    // The first ids are constants; each must be where level 1's list ends.
    EXPECT_EQ(kDemoSeaJet, kDemoTownFighter + static_cast<int>(DemoTownFrames().size()));
    EXPECT_EQ(kDemoSeaFrameSetEnd, kDemoSeaJet + static_cast<int>(DemoSeaFrames().size()));
    EXPECT_EQ(kDemoSeaJetShip, kDemoTownFighterShip + DemoTownShips().size());
    EXPECT_EQ(kDemoSeaFirstBonus, kDemoTownFirstBonus + DemoTownBonuses().size());
    EXPECT_EQ(kDemoSeaFirstTemplate, kDemoTownFirstTemplate + DemoTownTemplates().size());
    EXPECT_EQ(kDemoSeaFirstPath, kDemoTownFirstPath + DemoTownPaths().size());
    EXPECT_EQ(kDemoSeaBoss, kDemoTownBoss + DemoTownBosses().size());
    // The level's own blocks: one jet, four pick-ups, nine templates, seven
    // paths, one boss.
    EXPECT_EQ(DemoSeaShips().size(), 1u);
    EXPECT_EQ(DemoSeaBonuses().size(), 4u);
    EXPECT_EQ(DemoSeaTemplates().size(), 9u);
    EXPECT_EQ(DemoSeaPaths().size(), 7u);
    EXPECT_EQ(DemoSeaBosses().size(), 1u);
    // Level 0's blocks lie between the game's and level 1's: its frame
    // sets, its drone, its templates (the trigger and the area, then its
    // enemies and people) and its miners' route, level 1's right behind them.
    EXPECT_EQ(kDemoShaftDrone, kDemoGameFrameSetEnd);
    EXPECT_EQ(kDemoShaftFrameSetEnd, kDemoShaftDrone + static_cast<int>(DemoShaftFrames().size()));
    EXPECT_EQ(kDemoTownFighter, kDemoShaftFrameSetEnd);
    EXPECT_EQ(kDemoTownFighterShip, kDemoShaftDroneShip + DemoShaftShips().size());
    EXPECT_EQ(kDemoShaftTemplateEnd, kDemoTriggerTemplate + DemoShaftTemplates().size());
    EXPECT_EQ(kDemoTownFirstTemplate, kDemoShaftTemplateEnd);
    EXPECT_EQ(kDemoShaftMinerRoutePath, kDemoGamePathEnd);
    EXPECT_EQ(kDemoShaftPathEnd, kDemoShaftMinerRoutePath + DemoShaftPaths().size());
    EXPECT_EQ(kDemoTownFirstPath, kDemoShaftPathEnd);
    EXPECT_EQ(DemoShaftShips().size(), 1u);
    EXPECT_EQ(DemoShaftTemplates().size(), 8u);
    const CShipTemplate* drone = screen->GetShipTemplate(1);
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(static_cast<i16>(LoadU16(drone->sprite.pos)), kDemoShaftDrone);
    EXPECT_EQ(FrameCount(kDemoShaftTurret), 2u);
    EXPECT_EQ(FrameCount(kDemoShaftMiner), 3u);
    // The level's are the last records: four ships, 28 templates, two bosses.
    EXPECT_EQ(screen->GetShipTemplate(4), nullptr);
    EXPECT_TRUE(screen->GetObjectTemplate(27).Has(1));
    EXPECT_FALSE(screen->GetObjectTemplate(28).Has(1));
    EXPECT_FALSE(screen->GetBossRecord(2).Has(1));
    // Tiles: level 0's 37, level 1's 12, then the level's 12.
    EXPECT_EQ(DemoSeaFirstTile(), 49);
    EXPECT_EQ(screen->BreakCount(), 61u);

    // And the files as the game reads them: the jet is ship template 3, the
    // pick-ups bonus records 15..18 (spread, missiles, shield, life), the
    // battleship boss record 1 with four turrets.
    const CShipTemplate* jet = screen->GetShipTemplate(3);
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(jet->hitPoints, 3);
    EXPECT_GT(FrameCount(static_cast<i16>(LoadU16(jet->sprite.pos))), 0u);
    const u16 kinds[4] = {2, 3, 0, 0}, shields[4] = {0, 0, 25, 0}, lives[4] = {0, 0, 0, 1};
    const u32 flags[4] = {5, 5, 6, 4};
    for (u32 i = 0; i < 4; ++i)
    {
        CByteCursor bonus = screen->GetBonusRecord(15 + i);
        ASSERT_TRUE(bonus.Has(8 + 12 + 4 + 12)) << i;
        EXPECT_EQ(LoadU32(bonus.pos), flags[i]) << i;
        EXPECT_EQ(static_cast<i16>(LoadU16(bonus.pos + 8)), kDemoSeaPickup) << i;
        EXPECT_EQ(FrameCount(kDemoSeaPickup), 4u);
        const u8* tail = bonus.pos + 8 + 12 + 4 + 4 + 2;
        EXPECT_EQ(LoadU16(tail), kinds[i]) << i;
        EXPECT_EQ(LoadU16(tail + 2), shields[i]) << i;
        EXPECT_EQ(LoadU16(tail + 4), lives[i]) << i;
    }
    EXPECT_FALSE(screen->GetBonusRecord(19).Has(1));
    for (u32 id : {19u, 20u, 21u})
        EXPECT_TRUE(screen->GetObjectTemplate(id).Has(45)) << id;
    for (u32 id = 22; id <= 26; ++id)
        EXPECT_TRUE(screen->GetObjectTemplate(id).Has(20)) << id;
    EXPECT_TRUE(screen->GetObjectTemplate(27).Has(36));
    CByteCursor boss = screen->GetBossRecord(1);
    ASSERT_TRUE(boss.Has(4));
    EXPECT_EQ(boss.pos[0], 4);
    EXPECT_EQ(screen->GetBossRecord(0).pos[0], 4);  // the fortress keeps id 0
    EXPECT_EQ(FrameCount(kDemoSeaBattleship), 2u);
    EXPECT_EQ(FrameCount(kDemoSeaTurret), 3u);
}

TEST_F(DemoSeaFixture, EveryLevelOfAnEightLevelGameHasItsFilesAndLevelsThreeToSevenRepeatTheFirstThree)
{
    const char* patterns[] = {"tdemo.lvl%03d.dat", "tdemo.lls%03d.dat", "tdemo_s%d.dat"};
    for (const char* pattern : patterns)
    {
        std::vector<std::vector<u8>> files;
        for (int level = 0; level < 8; ++level)
        {
            files.push_back(Entry(Name(pattern, level)));
            EXPECT_FALSE(files.back().empty()) << Name(pattern, level);
        }
        // The three levels of the demo's own are three different ones.
        EXPECT_NE(files[0], files[1]) << pattern;
        EXPECT_NE(files[1], files[2]) << pattern;
        EXPECT_NE(files[0], files[2]) << pattern;
        for (int level = 3; level < 8; ++level)
            EXPECT_EQ(files[static_cast<size_t>(level)], files[static_cast<size_t>(level % 3)])
                << Name(pattern, level);
        EXPECT_EQ(app.package->GetSize(Name(pattern, 8).c_str()), 0u) << pattern;
    }
    // The models' textures are in the package too.
    for (int level = 0; level < 3; ++level)
        EXPECT_GT(app.package->GetSize(Name("tdemo_m%d.bmp", level).c_str()), 0u) << level;
}

// The people walk their ground in two lanes: the castaways (template 26) up
// a beach and the miners (level 0's, template 7) along a girder, at an
// eighth of a pixel a frame (speed 0x20 at offset 12). Their routes are paths
// 15 (the game's 3, level 0's 1, level 1's 5 and level 2's other 6 before
// it) and 3 (behind the game's 3),
// relative: from (x, y) created at (100, 200), out 3 pixels to the right of
// the way, back 3 pixels to its left, twice.
TEST_F(DemoSeaFixture, CastawaysAndMinersWalkTwoLanesOfTheirOwnRoutes)
{
    const struct
    {
        u32 templateId;
        u16 pathId;
        std::vector<std::pair<i32, i32>> waypoints;
    } people[] = {
        {26, 15, {{103, 200}, {103, 182}, {97, 200}, {103, 182}, {97, 200}}},
        {7, 3, {{100, 197}, {80, 197}, {100, 203}, {80, 197}, {100, 203}}},
    };
    for (const auto& p : people)
    {
        SCOPED_TRACE(p.templateId);
        CByteCursor t = screen->GetObjectTemplate(p.templateId);
        ASSERT_TRUE(t.Has(16));
        EXPECT_EQ(LoadU16(t.pos + 8), p.pathId);
        EXPECT_EQ(LoadU32(t.pos + 12), 0x20u);
        std::unique_ptr<CTrajectory> path(screen->CreateTrajectory(p.pathId, 100, 200));
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->GetFlags() & CTrajectory::kRelative, CTrajectory::kRelative);
        ASSERT_EQ(path->GetPointCount(), static_cast<int>(p.waypoints.size()));
        for (size_t i = 0; i < p.waypoints.size(); ++i)
        {
            i32 x = 0, y = 0;
            path->GetPoint(static_cast<int>(i), &x, &y);
            EXPECT_EQ(x, p.waypoints[i].first) << "waypoint " << i;
            EXPECT_EQ(y, p.waypoints[i].second) << "waypoint " << i;
        }
    }
}
