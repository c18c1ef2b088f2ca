// The demo's first game level as mkdemo packs it, read back through the
// game's own loaders: the game-play screen loads level 0 whole, the level
// file's header and object records sit where the level reads them, the two
// layers of the layer file load as layers, every sprite record names a
// frame set the game bank has, and every pick-up and score star has a box
// the ship can touch.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/ByteStream.h"
#include "engine/CLocStrings.h"
#include "engine/CPakFile.h"
#include "engine/CRecordFile.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "graphics/CLayer.h"
#include "graphics/CSprite.h"
#include "graphics/CTileMap.h"
#include "scene/CLevelSetTable.h"
#include "tests/tools/DemoLevelFixture.h"

namespace
{
// The length of a sprite record at c: 4 bytes, then with flag bit 6 clear an
// animation table of 4 + 4 x count bytes.
size_t SpriteRecordLength(CByteCursor c)
{
    if (!c.Has(4))
        return 0;
    if (c.pos[2] & 0x40)
        return 4;
    return c.Has(8) ? 8 + 4 * static_cast<size_t>(c.pos[4]) : 0;
}

struct DemoShaftFixture : demolevel::CDemoLevelFixture
{
    DemoShaftFixture() : CDemoLevelFixture(0) {}
    // Takes one sprite record off c and checks that it names a frame set of
    // the game's own bank (bank 1, its frames behind the explosions'), or
    // nothing (id -1).
    void ExpectSprite(CByteCursor* c, const std::string& what) const
    {
        const size_t length = SpriteRecordLength(*c);
        ASSERT_GT(length, 0u) << what;
        ASSERT_TRUE(c->Has(length)) << what;
        const i16 id = static_cast<i16>(LoadU16(c->pos));
        const u8 bank = c->pos[3];
        if (id != -1)
        {
            EXPECT_EQ(bank, 1) << what;
            EXPECT_GE(id, 4) << what << ": an explosion frame set";
            EXPECT_GT(FrameCount(id), 0u) << what << ": frame set " << id;
        }
        c->Skip(length);
    }
};
}  // namespace

TEST_F(DemoShaftFixture, ThePackageHoldsEveryFileOfTheLevel)
{
    const char* const names[] = {
        "tware.nps",        "tdemo.npp",        "tdemo.pals.dat",    "tdemo.brk.dat",   "tdemo.brk.pals.dat",
        "tdemo.lvl000.dat", "tdemo.lls000.dat", "a001.dat",          "tware_weaps.dat", "flyingships.dat",
        "bonusy.dat",       "bossy.dat",        "stw_templates.dat", "wybuchy.dat",     "trajectories.dat",
        "fonts.dat",        "panels.dat",       "locstrings.dat",    "loading.pic"};
    for (const char* name : names)
        EXPECT_GT(app.package->GetSize(name), 0u) << name;
    EXPECT_EQ(Level()->loadedNumber, 0);
    EXPECT_EQ(Level()->loadedPrefix, "tdemo");
}

TEST_F(DemoShaftFixture, LevelHeaderAndObjectRecordsSitWhereTheLevelReadsThem)
{
    const std::vector<u8>& file = Level()->bytes;
    ASSERT_GE(file.size(), 76u);
    const u8* h = file.data();
    // Play area 0, 0 .. 288, 1024 pixels in 24.8.
    EXPECT_EQ(LoadU32(h + 0), 0u);
    EXPECT_EQ(LoadU32(h + 4), 0u);
    EXPECT_EQ(LoadU32(h + 8), 0x12000u);
    EXPECT_EQ(LoadU32(h + 12), 0x40000u);
    // Start in the middle, 88 pixels above the bottom; the top ends the level.
    EXPECT_EQ(LoadU32(h + 28), 144u);
    EXPECT_EQ(LoadU32(h + 32), 936u);
    EXPECT_EQ(LoadU16(h + 36) & 1, 1);
    EXPECT_EQ(h[40], 4);  // the actors' layer
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LoadU16(h + 42 + 2 * i), 0) << "required percentage " << i;
    EXPECT_EQ(LoadU16(h + 58), 130);  // banner time
    // Briefing: two lines of its own and "Get ready!", then blank lines.
    const CLocStrings* strings = screen->GetStrings();
    ASSERT_NE(strings, nullptr);
    app.inMenu = 0;  // the game's string set
    const char* const lines[] = {"Climb the shaft to the gate", "Mind the lightning", "Get ready!", ""};
    for (int i = 0; i < 8; ++i)
    {
        const char* text = strings->GetString(LoadU16(h + 60 + 2 * i));
        ASSERT_NE(text, nullptr) << "briefing " << i;
        EXPECT_STREQ(text, lines[i < 3 ? i : 3]) << "briefing " << i;
    }
    // The two star sprite records, then the table at the next multiple of 4.
    CByteCursor c(file.data(), file.size());
    c.Skip(76);
    ExpectSprite(&c, "star sprite 1");
    ExpectSprite(&c, "star sprite 2");
    c = CByteCursor(file.data(), file.size()).At((static_cast<size_t>(c.pos - file.data()) + 3) & ~size_t{3});
    const u32 count = ReadU32(c);
    struct SObject
    {
        u16 type, templateId, at8, at10;
    };
    // An area at (144, 512); triggers at view tops 601 and 257. Then, from
    // the bottom up, at (x, y): miners (type 36, template 7) on the girders,
    // waves of drones (22; templates 2, 3, 4) and laser turrets (52;
    // templates 5, 6), all on the actors' layer.
    const SObject expected[] = {{34, 1, 144, 512}, {38, 0, 0, 601},   {38, 0, 0, 257},   {36, 7, 88, 868},
                                {36, 7, 220, 676}, {22, 2, 100, 560}, {52, 5, 96, 484},  {22, 3, 190, 380},
                                {52, 6, 216, 292}, {36, 7, 252, 292}, {22, 4, 120, 200}, {36, 7, 72, 100}};
    ASSERT_EQ(count, std::size(expected));
    for (u32 i = 0; i < count; ++i)
    {
        const u32 offset = ReadU32(c);
        ASSERT_LE(offset + 12u, file.size());
        const u8* r = h + offset;
        EXPECT_EQ(LoadU16(r), expected[i].type) << i;
        EXPECT_EQ(LoadU16(r + 2), expected[i].templateId) << i;
        EXPECT_EQ(LoadU16(r + 8), expected[i].at8) << i;
        EXPECT_EQ(LoadU16(r + 10), expected[i].at10) << i;
        if (i >= 3)
        {
            EXPECT_EQ(r[7], 4) << i;  // the actors' layer
        }
    }
    ASSERT_FALSE(c.overrun);
    // Their templates: the trigger's offset 0; the area's weights 0 (no
    // streaks and no random lightning) and 56 over a half-size of 511 pixels.
    CByteCursor trigger = screen->GetObjectTemplate(0);
    trigger.Skip(8);
    EXPECT_EQ(ReadU16(trigger), 0);
    CByteCursor area = screen->GetObjectTemplate(1);
    area.Skip(8);
    EXPECT_EQ(ReadU16(area), 0);
    EXPECT_EQ(ReadU16(area), 56);
    EXPECT_EQ(ReadU16(area), 511);
    EXPECT_FALSE(trigger.overrun || area.overrun);
}

TEST_F(DemoShaftFixture, TheLayersLoadAndUseOnlyTilesTheSetHas)
{
    std::unique_ptr<CPlainRecordFile> file(new (&app) CPlainRecordFile(&app, 0));
    ASSERT_NE(file, nullptr);
    ASSERT_GT(file->Load("tdemo.lls000.dat", false), 0u);
    ASSERT_EQ(file->Count(), 3u);
    struct SExpected
    {
        bool main;
        i32 width, rows, repeat;
        u16 depth;
        i32 factor;  // 128 moves with the camera
    };
    // The backdrop on the main plane under the far field, the far field at
    // half speed, the main layer.
    const SExpected expected[] = {
        {false, 576, 128, 1, 0, 128}, {false, 384, 48, 2, 0, 64}, {true, 576, 128, 1, 1, 128}};
    const u32 tiles = screen->BreakCount();
    for (u32 i = 0; i < 3; ++i)
    {
        app.mainLayerWidth = 0;
        std::unique_ptr<CLayer> layer(new (&app) CLayer(&app));
        ASSERT_NE(layer, nullptr);
        CByteCursor record = file->RecordCursor(i);
        ASSERT_TRUE(layer->Load(record, true, 0)) << i;
        EXPECT_EQ(layer->IsMainLayer(), expected[i].main) << i;
        EXPECT_EQ(app.mainLayerWidth, expected[i].main ? 576 : 0) << i;
        EXPECT_EQ(layer->PixelWidth(), expected[i].width) << i;
        EXPECT_EQ(layer->VerticalRepeat(), expected[i].repeat) << i;
        EXPECT_EQ(layer->GetDepth(), expected[i].depth) << i;
        EXPECT_EQ(layer->ScrollFactor(), expected[i].factor) << i;
        CTileMap* map = layer->GetTileMap();
        ASSERT_NE(map, nullptr) << i;
        ASSERT_EQ(map->Rows(), expected[i].rows) << i;
        // Every word names a tile of set A (or none); rows differ from each
        // other, so the picture moves as it scrolls.
        int kinds = 0;
        std::vector<u8> previous;
        int changes = 0;
        for (int r = 0; r < map->Rows(); ++r)
        {
            const u8* row = map->GetRow(r, 1);
            ASSERT_NE(row, nullptr) << i << " row " << r;
            std::vector<u8> now(row, row + 2 * map->Columns());
            for (int col = 0; col < map->Columns(); ++col)
            {
                const i16 word = static_cast<i16>(LoadU16(row + 2 * col));
                ASSERT_GE(word, 0) << i;
                ASSERT_LT(static_cast<u32>(word), tiles) << i;
                kinds |= word != 0 ? 1 : 2;
            }
            changes += now != previous;
            previous = now;
        }
        EXPECT_GT(changes, map->Rows() / 2) << i;
        // The backdrop and the far field cover the view; the main layer has
        // see-through gaps.
        EXPECT_EQ(kinds, expected[i].main ? 3 : 1) << i;
    }
}

TEST_F(DemoShaftFixture, ShipWeaponsAndPickupsNameFramesOfTheGameBank)
{
    // Two tile palettes (space, metal), both counted by the scene byte so
    // that a lightning flash reaches the layers; the third and fourth, not
    // counted, are the next levels' sand and sea.
    EXPECT_EQ(screen->ColourSetCount(), 64u);
    EXPECT_EQ(screen->sceneByte, 2);
    // Every ship choice flies template 0: 40 shield, 2 pixels a frame.
    const CLevelSetTable* set = screen->GetLevelSet();
    ASSERT_NE(set, nullptr);
    for (u32 i = 3; i < 6; ++i)
        EXPECT_EQ(set->Value(i), 0) << i;
    const CShipTemplate* ship = screen->GetShipTemplate(0);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->hitPoints, 40);
    EXPECT_EQ(ship->speed, 0x200u);
    EXPECT_EQ(ship->speedY, 0x200u);
    EXPECT_EQ(ship->flags & 1, 1);  // an exhaust
    CByteCursor sprite = ship->sprite;
    ExpectSprite(&sprite, "ship");
    // Bank 1: the four explosion frame sets (the fireball's five frames
    // first), then the game's nine, the four of the level's own enemies and
    // people, then the next levels' ten and seven.
    ASSERT_NE(app.spriteBanks[1], nullptr);
    EXPECT_EQ(app.spriteBanks[1]->Count(), 34u);
    EXPECT_EQ(FrameCount(0), 5u);
    // Tilting needs an odd frame count: the level frame in the middle.
    EXPECT_EQ(FrameCount(static_cast<i16>(LoadU16(ship->sprite.pos))), 5u);
    CByteCursor exhaust = ship->exhaustSprite;
    ExpectSprite(&exhaust, "exhaust");

    // Each weapon record: the 44-byte head, then its rows; the kinds' shot
    // sprite records follow the rows. Row bytes before them, by kind.
    const size_t rowBytes[15] = {36, 36, 56, 216, 20, 40, 40, 32, 96, 16, 216, 236, 16, 52, 80};
    const size_t spriteSets[15] = {1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 2, 2, 1, 1, 1};
    for (u32 kind = 0; kind < 15; ++kind)
    {
        CByteCursor record = screen->GetWeaponRecord(kind);
        ASSERT_TRUE(record.Has(44 + rowBytes[kind])) << kind;
        const u32 interval0 = LoadU32(record.pos + 4);
        EXPECT_GT(interval0, 0u) << kind;
        record.Skip(44 + rowBytes[kind]);
        for (size_t s = 0; s < 5 * spriteSets[kind]; ++s)
            ExpectSprite(&record, "weapon " + std::to_string(kind) + " sprite " + std::to_string(s));
    }
    // Pick-ups: flags, speed, two sprite records, then kind, shield, lives.
    const u16 kinds[] = {0, 1, 2, 3, 8, 9, 0};
    for (u32 i = 0; i < 7; ++i)
    {
        CByteCursor bonus = screen->GetBonusRecord(i);
        const u32 flags = ReadU32(bonus);
        EXPECT_EQ(flags, i < 6 ? 1u : 2u) << i;
        bonus.Skip(4);
        ExpectSprite(&bonus, "pick-up " + std::to_string(i));
        ExpectSprite(&bonus, "pick-up second " + std::to_string(i));
        bonus.Skip(6);
        EXPECT_EQ(ReadU16(bonus), kinds[i]) << i;
        EXPECT_EQ(ReadU16(bonus), i < 6 ? 0 : 20) << i;
        EXPECT_FALSE(bonus.overrun) << i;
    }
}

// The ship's box is a point, so a pick-up or a score star is taken only when
// its own box has room: both half sizes negative, the way the collision
// passes take them. Every record of "bonusy.dat" and the star sprite of every
// level file are read the way the bonus and the star read them. Levels 0 and
// 1: the capsules' squares are 8 pixels either side, the stars' 6; a length
// of half x 362 at 225 degrees, cos = sin = -181 / 256, gives
// (-181 x 2896) >> 8 = -2048 and (-181 x 2172) >> 8 = -1536.
TEST_F(DemoShaftFixture, EveryPickUpAndStarHasABoxTheShipCanTouch)
{
    struct SBox
    {
        i32 halfX = 0, halfY = 0;
    };
    const auto boxOf = [this](CByteCursor record)
    {
        CSprite sprite(&app);
        SBox box;
        if (sprite.SetFromRecord(record) && sprite.FrameCount() > 0)
            sprite.GetDirection(&box.halfX, &box.halfY);
        return box;
    };
    std::unique_ptr<CPlainRecordFile> bonuses(new (&app) CPlainRecordFile(&app, 0));
    ASSERT_NE(bonuses, nullptr);
    ASSERT_GT(bonuses->Load("bonusy.dat", false), 0u);
    constexpr u32 kFirstTwoLevels = 15;  // level 0's seven pick-ups, then level 1's eight
    ASSERT_GE(bonuses->Count(), kFirstTwoLevels);
    for (u32 i = 0; i < bonuses->Count(); ++i)
    {
        CByteCursor record = bonuses->RecordCursor(i);
        record.Skip(8);  // flags, speed
        const SBox box = boxOf(record);
        EXPECT_LT(box.halfX, 0) << "pick-up " << i;
        EXPECT_LT(box.halfY, 0) << "pick-up " << i;
        if (i < kFirstTwoLevels)
        {
            EXPECT_EQ(box.halfX, -2048) << "pick-up " << i;
            EXPECT_EQ(box.halfY, -2048) << "pick-up " << i;
        }
    }
    int levels = 0;
    for (int level = 0; level < 8; ++level)
    {
        const std::string name = "tdemo.lvl00" + std::to_string(level) + ".dat";
        std::vector<u8> file(app.package->GetSize(name.c_str()));
        if (file.empty())
            continue;
        ++levels;
        ASSERT_GT(file.size(), CGameLevel::kHeaderBytes) << name;
        ASSERT_TRUE(app.package->LoadInto(name.c_str(), file.data(), static_cast<u32>(file.size()))) << name;
        const SBox box = boxOf(CByteCursor(file.data(), file.size()).At(CGameLevel::kHeaderBytes));
        EXPECT_LT(box.halfX, 0) << name;
        EXPECT_LT(box.halfY, 0) << name;
        if (level < 2)
        {
            EXPECT_EQ(box.halfX, -1536) << name;
            EXPECT_EQ(box.halfY, -1536) << name;
        }
    }
    EXPECT_GE(levels, 2);
}
