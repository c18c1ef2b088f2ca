// The demo's second level as mkdemo packs it, read back through the game's
// own loaders: the game-play screen loads level 1 whole, its object records
// name the types and templates the level is made of, its two layers load
// and draw with the level's own tiles, and its records in the shared
// template files are whole and name frame sets the game bank has.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/ByteStream.h"
#include "engine/CRecordFile.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "graphics/CLayer.h"
#include "graphics/CTileMap.h"
#include "tests/tools/DemoLevelFixture.h"

namespace
{
// The level's tiles follow level 0's 37 in the shared set; it has 12.
constexpr u32 kFirstTile = 37;
constexpr u32 kTileCount = 12;

struct DemoTownFixture : demolevel::CDemoLevelFixture
{
    DemoTownFixture() : CDemoLevelFixture(1) {}
    // A sprite record at `at` names a frame set of bank 1 with frames.
    void ExpectSprite(CByteCursor record, size_t at, const std::string& what) const
    {
        ASSERT_TRUE(record.Has(at + 4)) << what;
        const i16 id = static_cast<i16>(LoadU16(record.pos + at));
        EXPECT_EQ(record.pos[at + 3], 1) << what;
        EXPECT_GT(FrameCount(id), 0u) << what << ": frame set " << id;
    }
};
}  // namespace

TEST_F(DemoTownFixture, TheLevelFileNamesEveryKindOfEnemy)
{
    EXPECT_EQ(Level()->loadedNumber, 1);
    EXPECT_FALSE(Level()->loadFailed);
    const std::vector<u8>& file = Level()->bytes;
    ASSERT_GE(file.size(), 76u);
    // 288 x 1024 like level 0, but the top does not end it: the boss does.
    EXPECT_EQ(LoadU32(file.data() + 8), 0x12000u);
    EXPECT_EQ(LoadU32(file.data() + 12), 0x40000u);
    EXPECT_EQ(LoadU16(file.data() + 36) & 1, 0);
    // The object table sits after the two star sprite records (8 + 4 x 1
    // bytes each), at the next multiple of 4.
    CByteCursor c(file.data(), file.size());
    c.Skip(76 + 12 + 12);
    // Templates 8..18 follow level 0's 0..7.
    const std::vector<demolevel::SObjectHead> expected = {
        {22, 8, 100, 590},  {22, 9, 200, 525},  {22, 10, 120, 460}, {52, 11, 100, 816}, {52, 12, 190, 700},
        {52, 13, 150, 560}, {27, 14, 156, 615}, {27, 15, 140, 480}, {36, 16, 136, 740}, {36, 16, 176, 620},
        {36, 16, 120, 520}, {50, 17, 140, 660}, {28, 18, 120, 420}};
    demolevel::ExpectObjectTable(&c, file, expected);
    EXPECT_FALSE(c.overrun);
}

TEST_F(DemoTownFixture, TheLayersUseTheLevelsOwnTiles)
{
    // Four tile palettes now: space, metal, this level's sand and the next
    // level's sea; the next level's 12 tiles follow this level's.
    EXPECT_EQ(screen->ColourSetCount(), 64u);
    ASSERT_EQ(screen->BreakCount(), kFirstTile + kTileCount + 12);
    std::unique_ptr<CPlainRecordFile> file(new (&app) CPlainRecordFile(&app, 0));
    ASSERT_NE(file, nullptr);
    ASSERT_GT(file->Load("tdemo.lls001.dat", false), 0u);
    // The backdrop on the main plane, the far field at half speed, the main
    // layer.
    ASSERT_EQ(file->Count(), 3u);
    for (u32 i = 0; i < 3; ++i)
    {
        app.mainLayerWidth = 0;
        std::unique_ptr<CLayer> layer(new (&app) CLayer(&app));
        ASSERT_NE(layer, nullptr);
        CByteCursor record = file->RecordCursor(i);
        ASSERT_TRUE(layer->Load(record, true, 0)) << i;
        EXPECT_EQ(layer->IsMainLayer(), i == 2) << i;
        EXPECT_EQ(layer->ScrollFactor(), i == 1 ? 64 : 128) << i;
        CTileMap* map = layer->GetTileMap();
        ASSERT_NE(map, nullptr) << i;
        EXPECT_EQ(map->Rows(), i == 1 ? 48 : 128) << i;
        // Every word is empty (the main layer's sand gaps) or one of the
        // level's own tiles, never one of level 0's.
        int gaps = 0;
        for (int r = 0; r < map->Rows(); ++r)
        {
            const u8* row = map->GetRow(r, 1);
            ASSERT_NE(row, nullptr) << i << " row " << r;
            for (int col = 0; col < map->Columns(); ++col)
            {
                const u32 word = LoadU16(row + 2 * col);
                gaps += word == 0;
                if (word != 0)
                {
                    ASSERT_GE(word, kFirstTile) << i;
                    ASSERT_LT(word, kFirstTile + kTileCount) << i;
                }
            }
        }
        EXPECT_EQ(gaps > 0, i == 2) << i;
    }
}

TEST_F(DemoTownFixture, TheLevelsRecordsInTheSharedFilesAreWhole)
{
    // The fighter: ship template 2, its sprite in the bank.
    const CShipTemplate* fighter = screen->GetShipTemplate(2);
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(fighter->hitPoints, 3);
    ExpectSprite(fighter->sprite, 0, "fighter");
    // Pick-ups 7..14: weapon kinds 0, 1, 2, 3, 8, 9 (flags 1 | 4), a shield
    // (2 | 4) and a life (4, one life); each a 16-byte tail after two
    // sprite records (12 and 4 bytes).
    const u16 kinds[8] = {0, 1, 2, 3, 8, 9, 0, 0};
    for (u32 i = 0; i < 8; ++i)
    {
        CByteCursor bonus = screen->GetBonusRecord(7 + i);
        ASSERT_TRUE(bonus.Has(8 + 12 + 4 + 12)) << i;
        EXPECT_EQ(LoadU32(bonus.pos), i < 6 ? 5u : (i == 6 ? 6u : 4u)) << i;
        ExpectSprite(bonus, 8, "pick-up " + std::to_string(i));
        const u8* tail = bonus.pos + 8 + 12 + 4 + 4 + 2;
        EXPECT_EQ(LoadU16(tail), kinds[i]) << i;
        EXPECT_EQ(LoadU16(tail + 2), i == 6 ? 20 : 0) << i;
        EXPECT_EQ(LoadU16(tail + 4), i == 7 ? 1 : 0) << i;
    }
    // Templates 8..18 by their lengths: three waves (45 bytes), ground
    // targets, tanks, the walker, the water tower and the fortress (36).
    for (u32 id : {8u, 9u, 10u})
        EXPECT_TRUE(screen->GetObjectTemplate(id).Has(45)) << id;
    for (u32 id = 11; id <= 17; ++id)
        EXPECT_TRUE(screen->GetObjectTemplate(id).Has(20)) << id;
    EXPECT_TRUE(screen->GetObjectTemplate(18).Has(36));
    // The fortress: four parts, the first two in group 0, the others in 1.
    CByteCursor boss = screen->GetBossRecord(0);
    ASSERT_TRUE(boss.Has(4));
    EXPECT_EQ(boss.pos[0], 4);
}
