// The game-play screen: template and weapon files laid out by hand, ids that
// give none, the kill percentage, the result code, the end request, the
// palette list a flash recolours and the order the screen is torn down in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/CApplication.h"
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/SceneWriters.h"

namespace
{
using Bytes = std::vector<u8>;
using Entries = std::vector<std::pair<std::string, Bytes>>;

// What the level saw of the screen when it was destroyed.
struct SLevelEnd
{
    bool seen = false;
    bool shipThere = false;
    bool weaponThere = false;
    bool bonusThere = false;
};

class CProbeLevel : public CGameLevel
{
public:
    CProbeLevel(CEngine* engine, int number, SLevelEnd* end) : CGameLevel(engine, number), m_end(end) {}
    ~CProbeLevel() override
    {
        const auto* screen = static_cast<const CGameScreen*>(m_engine->screen);
        m_end->seen = true;
        m_end->shipThere = screen && screen->GetShipTemplate(0) != nullptr;
        m_end->weaponThere = screen && screen->GetWeaponRecord(0).Has(1);
        m_end->bonusThere = screen && screen->GetBonusRecord(0).Has(1);
    }
    void Load(u8* data, u32 size, int number, const char* prefix) override
    {
        (void)size, (void)number, (void)prefix;
        m_levelData = data;  // freed by the level base
    }

private:
    SLevelEnd* m_end;
};

class CGameEngine : public CApplication
{
public:
    CLevelBase* CreateSceneLevel(int number) override
    {
        return new (this) CProbeLevel(this, number, &levelEnd);
    }
    u32 HeapFree() const
    {
        u32 freeBytes = 0;
        heap->GetStats(&freeBytes, nullptr, nullptr);
        return freeBytes;
    }
    SLevelEnd levelEnd;
};

// Notes the record files in the order they are asked for.
class CTraceGameScreen : public CGameScreen
{
public:
    explicit CTraceGameScreen(CApplication* engine) : CGameScreen(engine) {}
    std::vector<std::string> files;

protected:
    bool ReadRecords(CRecordFile* file, const char* name, bool createElements, bool useSystemHeap) override
    {
        files.push_back(name);
        return CGameScreen::ReadRecords(file, name, createElements, useSystemHeap);
    }
};

// One ship record, byte by byte (72 bytes): sprite 5 of bank 1 without a
// table; explosion 7; score 0x1234; damage 0x00051234 (low half kept); flags
// 0x15; fire rate 30; term 0xFFFE; 2 skipped bytes; exhaust sprite 6 of bank
// 2; speed 0x280; y speed 0x300; weapon kind 3, power 2; stars 0x0109 (low
// byte kept); hit points 100; particles 1, 2, 3; turn rate 4, 5, 6, 7;
// particle sprite 8 of bank 0.
Bytes HandShipRecord()
{
    return {0x05, 0x00, 0x40, 0x01, 0x07, 0x00, 0x34, 0x12, 0x34, 0x12, 0x05, 0x00, 0x15, 0x00, 0x1E,
            0x00, 0xFE, 0xFF, 0xAA, 0xBB, 0x06, 0x00, 0x40, 0x02, 0x80, 0x02, 0x00, 0x00, 0x00, 0x03,
            0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x09, 0x01, 0x64, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02,
            0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,
            0x06, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x08, 0x00, 0x40, 0x00};
}

// The speeds (offsets 24, 28) and the four turn-rate values (52..64) are
// u32 fields: speeds are held at 0x7FFFFF (a speed times a sine stays in 32
// bits), turn values at 0x7FFF (the top of the 16-bit rate they become).
TEST(ShipTemplate, SpeedsAndTurnRatesAreHeldAtLoad)
{
    const struct
    {
        u32 value, speed, turn;
    } cases[] = {
        {0, 0, 0},
        {0x7FFF, 0x7FFF, 0x7FFF},
        {0x8000, 0x8000, 0x7FFF},
        {0x10000, 0x10000, 0x7FFF},
        {0x7FFFFF, 0x7FFFFF, 0x7FFF},
        {0x800000, 0x7FFFFF, 0x7FFF},
        {0x7FFFFFFF, 0x7FFFFF, 0x7FFF},
        {0x80000000, 0x7FFFFF, 0x7FFF},
        {0xFFFFFFFF, 0x7FFFFF, 0x7FFF},
    };
    for (const auto& c : cases)
    {
        Bytes record = HandShipRecord();
        for (size_t at : {24u, 28u, 52u, 56u, 60u, 64u})
            StoreU32(&record[at], c.value);
        CShipTemplate ship(nullptr);
        ASSERT_TRUE(ship.Read(CByteCursor(record.data(), record.size()))) << c.value;
        EXPECT_EQ(ship.speed, c.speed) << c.value;
        EXPECT_EQ(ship.speedY, c.speed) << c.value;
        EXPECT_EQ(ship.turnStart, c.turn) << c.value;
        EXPECT_EQ(ship.turnAccel, c.turn) << c.value;
        EXPECT_EQ(ship.turnMax, c.turn) << c.value;
        EXPECT_EQ(ship.turnDecel, c.turn) << c.value;
        EXPECT_EQ(ship.hitPoints, 100) << c.value;  // the fields around stay in place
        EXPECT_EQ(ship.particleB, 3u) << c.value;
    }
}

// A record file by hand (offsets from the file start).
Bytes HandRecordFile(const std::vector<Bytes>& records)
{
    u32 offset = 8 + 4 * static_cast<u32>(records.size());
    Bytes head(offset, 0);
    Bytes body;
    StoreU32(&head[4], static_cast<u32>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
    {
        StoreU32(&head[8 + 4 * i], offset + static_cast<u32>(body.size()));
        body.insert(body.end(), records[i].begin(), records[i].end());
    }
    head.insert(head.end(), body.begin(), body.end());
    StoreU32(&head[0], static_cast<u32>(head.size()));
    return head;
}

// Head word, then kind 0: size 7 (its field and 3 bytes 0xA0..0xA2), kind 1:
// size 4 (an empty record), kind 2: size 9 (5 bytes, file cut after 2 of them).
Bytes HandWeaponFile()
{
    return {0xEE, 0xEE, 0xEE, 0xEE, 0x07, 0x00, 0x00, 0x00, 0xA0, 0xA1, 0xA2,
            0x04, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0xC0, 0xC1};
}

Entries GameEntries(u32 palettesInSet, int sceneByte = -1)
{
    SSceneDesc scene;
    scene.sceneByte = static_cast<u8>(sceneByte < 0 ? std::min<u32>(palettesInSet, 255) : sceneByte);
    std::vector<std::array<u16, 16>> colours(palettesInSet);
    scene.tiles = TileSetFiles({TilePixels{}}, {0}, colours);
    Entries entries = SceneFiles(scene, "tware", "tdemo");
    Bytes shortShip = HandShipRecord();
    shortShip.resize(40);
    entries.emplace_back("tdemo.lvl000.dat", Bytes{1, 2});
    entries.emplace_back("tware_weaps.dat", HandWeaponFile());
    entries.emplace_back("flyingships.dat", HandRecordFile({HandShipRecord(), shortShip}));
    entries.emplace_back("bonusy.dat", HandRecordFile({{0xB0, 0xB1}, {0xB2}}));
    entries.emplace_back("bossy.dat", HandRecordFile({{0xD0, 0xD1, 0xD2}}));
    entries.emplace_back("stw_templates.dat", HandRecordFile({{0x51}}));
    return entries;
}

struct GameScreenFixture : ::testing::Test
{
    CTempDataFolder folder;
    CGameEngine app;

    ~GameScreenFixture() override { DeleteScreen(); }
    void Boot(const Entries& entries)
    {
        ASSERT_TRUE(folder.WritePackage(entries));
        app.Init();
        ASSERT_NE(app.heap, nullptr);
    }
    CTraceGameScreen* MakeScreen()
    {
        auto* screen = new (&app) CTraceGameScreen(&app);
        app.screen = screen;
        return screen;
    }
    void DeleteScreen()
    {
        delete app.screen;
        app.screen = nullptr;
    }
};

TEST_F(GameScreenFixture, TemplatesLoadInTheirOrderAndShipFieldsComeFromTheirPlaces)
{
    Boot(GameEntries(2));
    CTraceGameScreen* screen = MakeScreen();
    ASSERT_TRUE(screen->Load(0, "tware", "tdemo"));
    const std::vector<std::string> order = {"bonusy.dat", "bossy.dat", "flyingships.dat",
                                            "stw_templates.dat"};
    ASSERT_GE(screen->files.size(), order.size());
    EXPECT_EQ(std::vector<std::string>(screen->files.end() - 4, screen->files.end()), order);

    const CShipTemplate* ship = screen->GetShipTemplate(0);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->sprite.Remaining(), 4u);
    EXPECT_EQ(ship->sprite.pos[0], 0x05);
    EXPECT_EQ(ship->explosionId, 7);
    EXPECT_EQ(ship->score, 0x1234);
    EXPECT_EQ(ship->collisionDamage, 0x1234);
    EXPECT_EQ(ship->flags, 0x15);
    EXPECT_EQ(ship->fireRate, 30);
    EXPECT_EQ(ship->fireRateTerm, 0xFFFE);
    EXPECT_EQ(ship->exhaustSprite.pos[0], 0x06);
    EXPECT_EQ(ship->exhaustSprite.pos[3], 0x02);
    EXPECT_EQ(ship->speed, 0x280u);
    EXPECT_EQ(ship->speedY, 0x300u);
    EXPECT_EQ(ship->weaponKind, 3);
    EXPECT_EQ(ship->weaponPower, 2);
    EXPECT_EQ(ship->starCount, 9);
    EXPECT_EQ(ship->hitPoints, 100);
    EXPECT_EQ(ship->particleA, 1u);
    EXPECT_EQ(ship->particleInterval, 2u);
    EXPECT_EQ(ship->particleB, 3u);
    EXPECT_EQ(ship->turnStart, 4u);
    EXPECT_EQ(ship->turnAccel, 5u);
    EXPECT_EQ(ship->turnMax, 6u);
    EXPECT_EQ(ship->turnDecel, 7u);
    EXPECT_EQ(ship->particleSprite.pos[0], 0x08);

    const CByteCursor bonus = screen->GetBonusRecord(1);
    ASSERT_EQ(bonus.Remaining(), 1u);
    EXPECT_EQ(bonus.pos[0], 0xB2);
    EXPECT_EQ(screen->GetBonusRecord(0).Remaining(), 2u);
    EXPECT_EQ(screen->GetBossRecord(0x10000).Remaining(), 3u);  // the low 16 bits pick the record
    EXPECT_EQ(screen->GetObjectTemplate(0).pos[0], 0x51);
}

TEST_F(GameScreenFixture, IdsOutOfRangeAndNoneIdsGiveNothing)
{
    Boot(GameEntries(1));
    CTraceGameScreen* screen = MakeScreen();
    ASSERT_TRUE(screen->Load(0, "tware", "tdemo"));
    for (u32 id : {1u, 2u, 0xBADAu, 0xFFFFu, 0x7FFFFFFFu})
        EXPECT_EQ(screen->GetShipTemplate(id), nullptr) << id;  // 1: the record is too short
    for (u32 id : {2u, 0xBADAu, 0xFFFFu})
    {
        EXPECT_EQ(screen->GetBonusRecord(id).pos, nullptr) << id;
        EXPECT_EQ(screen->GetBossRecord(id).pos, nullptr) << id;
        EXPECT_EQ(screen->GetObjectTemplate(id).pos, nullptr) << id;
    }
    EXPECT_EQ(screen->GetWeaponRecord(15).pos, nullptr);
}

TEST_F(GameScreenFixture, WeaponBlocksAreBoundedByTheirSizeAndTheFile)
{
    Boot(GameEntries(1));
    CTraceGameScreen* screen = MakeScreen();
    ASSERT_TRUE(screen->Load(0, "tware", "tdemo"));
    const CByteCursor first = screen->GetWeaponRecord(0);
    ASSERT_EQ(first.Remaining(), 3u);
    EXPECT_EQ(first.pos[0], 0xA0);
    EXPECT_EQ(first.pos[2], 0xA2);
    EXPECT_NE(screen->GetWeaponRecord(1).pos, nullptr);
    EXPECT_EQ(screen->GetWeaponRecord(1).Remaining(), 0u);
    for (u32 kind = 2; kind < CGameScreen::kWeaponKinds; ++kind)
        EXPECT_EQ(screen->GetWeaponRecord(kind).pos, nullptr) << kind;  // cut short, then none
}

// The main palette, then as many 16-colour palettes of the set as the scene
// byte counts, never more than the file holds; 255 of them and the main one
// fill the list's 256 entries, a count a byte could not hold.
TEST_F(GameScreenFixture, PaletteListHoldsTheMainPaletteAndTheSetUpTo256)
{
    const struct
    {
        u32 inSet;
        int sceneByte;
        u32 listed;
    } rows[] = {{1, -1, 2}, {3, -1, 4}, {255, -1, 256}, {300, -1, 256}, {3, 2, 3}, {2, 9, 3}, {4, 0, 1}};
    for (const auto& r : rows)
    {
        CTempDataFolder rowFolder;
        CGameEngine engine;
        ASSERT_TRUE(rowFolder.WritePackage(GameEntries(r.inSet, r.sceneByte)));
        engine.Init();
        auto* screen = new (&engine) CGameScreen(&engine);
        engine.screen = screen;
        ASSERT_TRUE(screen->Load(0, "tware", "tdemo")) << r.inSet;
        EXPECT_EQ(screen->PaletteCount(), r.listed) << r.inSet;
        EXPECT_EQ(screen->PaletteList()[0], screen->paletteBlock);
        if (r.listed > 2)
        {
            EXPECT_EQ(screen->PaletteList()[1], screen->ColourSets());
            EXPECT_EQ(screen->PaletteList()[2], screen->ColourSets() + 16);
        }
        delete screen;
        engine.screen = nullptr;
    }
}

// The level goes before the templates and the weapon file it reads; then
// everything the screen made is given back.
TEST_F(GameScreenFixture, TearDownDeletesTheLevelBeforeTheTemplates)
{
    Boot(GameEntries(1));
    const u32 before = app.HeapFree();
    CTraceGameScreen* screen = MakeScreen();
    ASSERT_TRUE(screen->Load(0, "tware", "tdemo"));
    DeleteScreen();
    EXPECT_TRUE(app.levelEnd.seen);
    EXPECT_TRUE(app.levelEnd.shipThere);
    EXPECT_TRUE(app.levelEnd.weaponThere);
    EXPECT_TRUE(app.levelEnd.bonusThere);
    EXPECT_EQ(app.HeapFree(), before);
}

// The results end the star field before the screen goes: it is freed once.
TEST_F(GameScreenFixture, StarFieldEndedEarlyIsFreedOnce)
{
    Boot(GameEntries(1));
    const u32 before = app.HeapFree();
    CTraceGameScreen* screen = MakeScreen();
    ASSERT_NE(screen->starField, nullptr);
    screen->DestroyStarField();
    EXPECT_EQ(screen->starField, nullptr);
    screen->DestroyStarField();
    DeleteScreen();
    EXPECT_EQ(app.HeapFree(), before);
}

TEST_F(GameScreenFixture, ASecondLightningWhileOneRunsDoesNothing)
{
    Boot(GameEntries(1));
    CTraceGameScreen* screen = MakeScreen();
    ASSERT_TRUE(screen->Load(0, "tware", "tdemo"));
    ASSERT_NE(app.GetObjectList(), nullptr);
    screen->SpawnLightning();
    EXPECT_EQ(screen->flashRunning, 1);
    const u32 afterFirst = app.HeapFree();
    screen->SpawnLightning();
    EXPECT_EQ(app.HeapFree(), afterFirst);
}

// Totals below 4096 and past it: the share is worked out in 64 bits, and
// above 97 counts as 100.
TEST(GameScreen, KillPercentage)
{
    const struct
    {
        i32 destroyed, total, percent;
    } rows[] = {
        {100, 100, 100},
        {1337, 1337, 100},
        {1338, 1338, 100},
        {3450, 3450, 100},
        {4096, 4096, 100},
        {1, 4096, 0},
        {98, 100, 100},
        {97, 100, 97},
        {1, 3, 33},
        {5, 0, 0},
        {5, -4, 0},
        {0, 100, 0},
        {40000000, 50000000, 80},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CGameScreen::KillPercent(r.destroyed, r.total), r.percent) << r.destroyed << "/" << r.total;
}

TEST(GameScreen, KillsAndEnemiesKeepThePercentage)
{
    CApplication app;
    CGameScreen screen(&app);
    screen.AddEnemies(60);
    screen.AddEnemies(40);
    screen.AddKills(49);
    EXPECT_EQ(screen.killPercent, 49);
    screen.AddKills(49);
    EXPECT_EQ(screen.killPercent, 100);  // 98%
    screen.AddEnemies(100);
    EXPECT_EQ(screen.killPercent, 49);
    screen.AddKills(-200);  // a share below 0 counts as done
    EXPECT_EQ(screen.killPercent, 100);
}

TEST(GameScreen, ResultCodeTakesTheFirstRuleThatHolds)
{
    const struct
    {
        bool inMenu, left, livesLeft;
        i32 percent, required;
        u8 code;
    } rows[] = {
        {true, true, false, 0, 50, 4},   {false, true, false, 0, 50, 5},  {false, false, false, 0, 50, 3},
        {false, false, true, 49, 50, 2}, {false, false, true, 50, 50, 1}, {false, false, true, 0, 0, 1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CGameScreen::ResultFor(r.inMenu, r.left, r.livesLeft, r.percent, r.required), r.code)
            << &r - rows;
}

// Keeps the transition codes it is given.
class CCodeEngine : public CApplication
{
public:
    void SetTransitionCode(u8 code) override { codes.push_back(code); }
    std::vector<u8> codes;
};

TEST(GameScreen, SetResultCodeReadsTheMenuThePopupAndTheShip)
{
    CCodeEngine app;
    CGameScreen screen(&app);
    CGameLevel level(&app, 0);
    CPlayerShip ship(&app, 0, 0, nullptr);
    level.playerShip = &ship;
    app.level = &level;
    app.inMenu = 0;
    screen.SetResultCode();
    EXPECT_EQ(screen.resultCode, CGameScreen::kResultLevelDone);  // nothing required
    ship.lives = 0;
    screen.SetResultCode();
    EXPECT_EQ(screen.resultCode, CGameScreen::kResultGameOver);
    screen.SetLeftThroughPopup();
    EXPECT_EQ(screen.leftThroughPopup, 1);
    screen.SetResultCode();
    EXPECT_EQ(screen.resultCode, CGameScreen::kResultLeave);
    app.inMenu = 1;
    screen.SetResultCode();
    EXPECT_EQ(screen.resultCode, CGameScreen::kResultNewGame);
    EXPECT_EQ(app.codes, (std::vector<u8>{1, 3, 5, 4}));
    app.level = nullptr;
}

TEST(GameScreen, RequestEndStartsOnce)
{
    CApplication app;
    CGameScreen screen(&app);
    EXPECT_TRUE(screen.RequestEnd(256));
    EXPECT_FALSE(screen.RequestEnd(4));
    EXPECT_EQ(screen.endCode, 256);
}
}  // namespace
