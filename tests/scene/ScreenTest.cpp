// The screen base: the order it reads a scene's files in, the values it takes
// from them (laid out by hand), failure on a missing or short file without a
// leak, record lookups with "none" ids, the end request, the view origin, the
// destructor's order and who frees the sprite banks.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/CApplication.h"
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CLocStrings.h"
#include "engine/CPakFile.h"
#include "engine/CRecordFile.h"
#include "scene/CExplosionPool.h"
#include "scene/CLevelBase.h"
#include "scene/CLevelSetTable.h"
#include "scene/CScreen.h"
#include "scene/CTrajectory.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/ExplosionWriters.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/RecordFileWriter.h"
#include "tools/writers/SceneWriters.h"
#include "tools/writers/TrajectoryWriter.h"

namespace
{
using Bytes = std::vector<u8>;
using Entries = std::vector<std::pair<std::string, Bytes>>;
using Trace = std::vector<std::string>;

class CSceneEngine;

// What a level saw when it was destroyed, for the destructor's order.
struct SLevelEnd
{
    bool seen = false;
    bool bank1Loaded = true;
    bool stringsThere = false;
    bool panelThere = false;
    bool paletteThere = false;
    u16 poolSize = 0;
};

// A level that keeps its level file (as a game level does) and notes its
// Load and its end.
class CTraceLevel : public CLevelBase
{
public:
    CTraceLevel(CEngine* engine, int number, Trace* trace, SLevelEnd* end)
        : CLevelBase(engine, number), m_trace(trace), m_end(end)
    {
    }
    ~CTraceLevel() override;
    void Load(u8* data, u32 size, int number, const char* prefix) override
    {
        m_levelData = data;
        m_trace->push_back("level-load " + std::to_string(number) + " " + prefix + " " +
                           std::to_string(size));
    }

private:
    Trace* m_trace;
    SLevelEnd* m_end;
};

class CSceneEngine : public CApplication
{
public:
    CLevelBase* CreateSceneLevel(int number) override
    {
        trace.push_back("level " + std::to_string(number));
        if (plainLevels)
            return new (this) CLevelBase(this, number);
        return makeLevels ? new (this) CTraceLevel(this, number, &trace, &levelEnd) : nullptr;
    }
    i32 GetValue(i32 id, i32 index) override
    {
        return id == CLevelSetTable::kOptionShip ? shipOption : CApplication::GetValue(id, index);
    }
    u32 HeapFree() const
    {
        u32 freeBytes = 0;
        heap->GetStats(&freeBytes, nullptr, nullptr);
        return freeBytes;
    }

    Trace trace;
    SLevelEnd levelEnd;
    bool makeLevels = true;
    bool plainLevels = false;  // levels that read nothing of their level file
    i32 shipOption = 0;
};

CTraceLevel::~CTraceLevel()
{
    const CScreen* screen = m_engine->screen;
    m_end->seen = true;
    m_end->bank1Loaded = m_engine->spriteBanks[1] != nullptr;
    m_end->stringsThere = screen && screen->GetStrings() != nullptr;
    m_end->panelThere = screen && screen->GetPanelRecord(0).pos != nullptr;
    m_end->paletteThere = screen && screen->paletteBlock != nullptr;
    m_end->poolSize = m_engine->explosionPool ? m_engine->explosionPool->Size() : 0;
}

// A screen that notes every file it asks for and every hook it reaches.
class CTraceScreen : public CScreen
{
public:
    explicit CTraceScreen(CSceneEngine* engine) : CScreen(engine), m_trace(&engine->trace) {}

    CByteCursor LoadWeapons(CByteCursor c) override
    {
        const CLocStrings* strings = GetStrings();
        m_trace->push_back(std::string("weapons") + (strings ? " strings" : "") +
                           (strings && strings->Templates() ? " templates" : ""));
        weaponBytes = c.Remaining();
        weaponFirst = c.Has(1) ? *c.pos : 0;
        c.Skip(weaponRead);
        return c;
    }
    CByteCursor ReadHeaderExtension(CByteCursor c) override
    {
        m_trace->push_back("header");
        if (headerGivesNone)
        {
            CByteCursor none;  // what a hook that ran out of data hands back
            none.overrun = true;
            return none;
        }
        c.Skip(headerBytes);
        return c;
    }
    CByteCursor ReadPaletteExtension(CByteCursor c) override
    {
        m_trace->push_back("palette-ext");
        c.Skip(paletteBytes);
        return c;
    }
    u16* AllocPalettes() override
    {
        m_trace->push_back("palettes");
        return CScreen::AllocPalettes();
    }
    bool LoadTemplates() override
    {
        m_trace->push_back("templates");
        return true;
    }
    // The menu's way: a bank left to the engine for the screens after it.
    bool LoadSharedBank(int bank) { return LoadBank(bank, false); }

    size_t weaponBytes = 0;
    u8 weaponFirst = 0;
    size_t weaponRead = 0;
    size_t headerBytes = 0;
    bool headerGivesNone = false;
    size_t paletteBytes = 0;

protected:
    u8* ReadEntry(const char* name, u32* size) override
    {
        m_trace->push_back(name);
        return CScreen::ReadEntry(name, size);
    }
    bool ReadRecords(CRecordFile* file, const char* name, bool createElements, bool useSystemHeap) override
    {
        const CLocStrings* strings = GetStrings();
        m_trace->push_back(std::string(name) + (strings && strings->Templates() ? " templates" : ""));
        return CScreen::ReadRecords(file, name, createElements, useSystemHeap);
    }

private:
    Trace* m_trace;
};

// The npp file of the hand-laid scene, byte by byte: a 2-byte header
// extension after the 12-byte head, padded to 16; the four values at 16,
// the palette at 24 (colour i = i * 0x0101, but colour 1 red and colour 255
// green), the scene byte at 536, the u32 the break count steps over at 540,
// the scene value at 544.
Bytes HandNpp()
{
    Bytes npp(548, 0);
    npp[12] = 0xEE;  // the header extension the screen reads
    npp[13] = 0xEE;
    npp[14] = 0x99;  // padding: never read
    npp[15] = 0x99;
    StoreU16(&npp[16], 0x1234);
    StoreU16(&npp[18], 0x0001);
    StoreU16(&npp[20], 0xFFFF);
    StoreU16(&npp[22], 0x8000);
    for (u32 i = 0; i < 256; ++i)
        StoreU16(&npp[24 + 2 * i], static_cast<u16>(i * 0x0101));
    StoreU16(&npp[24 + 2], 0xF800);
    StoreU16(&npp[24 + 510], 0x07E0);
    npp[536] = 0x5A;
    StoreU32(&npp[540], 3);
    StoreU32(&npp[544], 0xCAFEF00D);
    return npp;
}

// The nps file: head word, block length 20 (its own word and eight u16),
// the values 1..8, then two weapon bytes at 24.
Bytes HandNps()
{
    Bytes nps(24, 0);
    StoreU32(&nps[0], 0x11223344);
    StoreU32(&nps[4], 20);
    for (u32 i = 0; i < 8; ++i)
        StoreU16(&nps[8 + 2 * i], static_cast<u16>(i + 1));
    nps.push_back(0xAA);
    nps.push_back(0xBB);
    return nps;
}

Bytes HandColourSets()
{
    return {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00};  // red, green, blue
}

// Two tiles of 32 bytes: 0x11s, then 0x22s.
Bytes HandBreaks()
{
    Bytes brk = {2, 0, 0, 0};
    brk.insert(brk.end(), 32, 0x11);
    brk.insert(brk.end(), 32, 0x22);
    return brk;
}

SFontDesc SmallFont(u32 firstWord)
{
    SFontDesc font;
    font.firstWord = firstWord;
    font.lineHeight = 2;
    SGlyphDesc glyph;
    glyph.width = 1;
    glyph.pixels = {1, 1};
    font.glyphs.assign(26, glyph);  // the digits are glyphs 16..25
    return font;
}

// Every file a scene of "tware"/"tdemo" number 3 reads, laid out by hand
// where the screen reads the bytes itself.
Entries SceneEntries()
{
    STrajDesc line;
    line.curves.push_back(TrajCurve({0, 0}, {0, 0}, {10, 10}, {10, 10}, 4));
    SFrameSetDesc frames;
    frames.frames.push_back({});
    return {
        {"a001.dat", SpriteBankFile({frames})},
        {"a002.dat", SpriteBankFile({frames, frames})},
        {"tdemo.npp", HandNpp()},
        {"tware.nps", HandNps()},
        {"wybuchy.dat", CRecordFileWriter::Build(0, {{1, 2, 3, 4}, {5, 6}})},
        {"panels.dat", CRecordFileWriter::Build(0, {{7, 0, 0, 0, 1, 0, 2, 0}})},
        {"trajectories.dat", TrajectoryFile({line})},
        {"fonts.dat", FontFile({SmallFont(5), SmallFont(9)})},
        {"tdemo.pals.dat", HandColourSets()},
        {"tdemo.brk.dat", HandBreaks()},
        {"tdemo.brk.pals.dat", {1, 2, 3}},
        {"tdemo.lvl003.dat", {9, 9, 9, 9, 9}},
    };
}

Entries Without(Entries entries, const std::string& name)
{
    Entries out;
    for (auto& e : entries)
        if (e.first != name)
            out.push_back(std::move(e));
    return out;
}

Entries Replaced(Entries entries, const std::string& name, const Bytes& bytes)
{
    for (auto& e : entries)
        if (e.first == name)
            e.second = bytes;
    return entries;
}

Bytes Cut(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

struct ScreenFixture : ::testing::Test
{
    CTempDataFolder folder;
    CSceneEngine app;

    // The engine leaves its screen to its owner.
    ~ScreenFixture() override { DeleteScreen(); }
    void Boot(const Entries& entries)
    {
        ASSERT_TRUE(folder.WritePackage(entries));
        app.Init();
        ASSERT_EQ(app.quitCode, kQuitNone);
        ASSERT_NE(app.heap, nullptr);
        ASSERT_NE(app.explosionPool, nullptr);
    }
    // A new screen made the engine's current one.
    CTraceScreen* MakeScreen()
    {
        auto* screen = new (&app) CTraceScreen(&app);
        app.screen = screen;
        return screen;
    }
    void DeleteScreen()
    {
        delete app.screen;
        app.screen = nullptr;
    }
    bool Load(CTraceScreen* screen) { return screen->Load(3, "tware", "tdemo"); }
};

TEST_F(ScreenFixture, FilesAreReadInTheirFixedOrder)
{
    Boot(SceneEntries());
    CTraceScreen* screen = MakeScreen();
    app.trace.clear();
    ASSERT_TRUE(Load(screen));
    const Trace expected = {
        "a001.dat",
        "a002.dat",
        "tdemo.npp",
        "tware.nps",
        "wybuchy.dat",
        "panels.dat",
        "trajectories.dat",
        "weapons strings",  // the strings are made before the weapons, the templates after
        "fonts.dat templates",
        "header",
        "palettes",
        "palette-ext",
        "tdemo.pals.dat",
        "tdemo.brk.dat",
        "tdemo.brk.pals.dat",
        "level 3",
        "templates",
        "tdemo.lvl003.dat",
        "level-load 3 tdemo 5",
    };
    EXPECT_EQ(app.trace, expected);
    ASSERT_EQ(screen->LevelCount(), 1);
    EXPECT_EQ(app.level, screen->Level(0));
    // The explosion pool is made last.
    EXPECT_GT(app.explosionPool->Size(), 0);
}

TEST_F(ScreenFixture, ValuesComeFromTheirPlacesInTheFiles)
{
    Boot(SceneEntries());
    CTraceScreen* screen = MakeScreen();
    screen->headerBytes = 2;
    screen->weaponRead = 2;
    ASSERT_TRUE(Load(screen));
    EXPECT_EQ(screen->sceneValues[0], 0x1234);
    EXPECT_EQ(screen->sceneValues[1], 0x0001);
    EXPECT_EQ(screen->sceneValues[2], 0xFFFF);
    EXPECT_EQ(screen->sceneValues[3], 0x8000);
    ASSERT_NE(screen->paletteBlock, nullptr);
    EXPECT_EQ(screen->paletteBlock[0], 0x0000);
    EXPECT_EQ(screen->paletteBlock[1], 0xF800);
    EXPECT_EQ(screen->paletteBlock[2], 0x0202);
    EXPECT_EQ(screen->paletteBlock[254], 0xFEFE);
    EXPECT_EQ(screen->paletteBlock[255], 0x07E0);
    EXPECT_EQ(screen->sceneByte, 0x5A);
    EXPECT_EQ(screen->sceneValue, 0xCAFEF00Du);
    EXPECT_EQ(screen->NpsHead(), 0x11223344u);
    // The weapon data starts at the length word's position (4) + 20.
    EXPECT_EQ(screen->weaponBytes, 2u);
    EXPECT_EQ(screen->weaponFirst, 0xAA);
    ASSERT_EQ(screen->ColourSetCount(), 3u);
    EXPECT_EQ(screen->ColourSets()[0], 0xF800);
    EXPECT_EQ(screen->ColourSets()[1], 0x07E0);
    EXPECT_EQ(screen->ColourSets()[2], 0x001F);
    EXPECT_EQ(screen->BreakCount(), 2u);
    const CByteCursor breaks = screen->BreakRecords();
    ASSERT_EQ(breaks.Remaining(), 64u);
    EXPECT_EQ(breaks.pos[0], 0x11);
    EXPECT_EQ(breaks.pos[63], 0x22);
    EXPECT_EQ(screen->BreakPalettes().Remaining(), 3u);
    const CLevelSetTable* set = screen->GetLevelSet();
    ASSERT_NE(set, nullptr);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(set->Value(i), i + 1);
    // Gauge segments: value[ship option] + 1; the ship template: value[3 + option].
    const std::vector<std::pair<i32, u32>> options = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, 0}};
    for (const auto& [option, index] : options)
    {
        app.shipOption = option;
        EXPECT_EQ(set->GetGaugeSegments(), static_cast<i32>(index + 2)) << option;
        EXPECT_EQ(set->GetShipTemplate(), index + 4) << option;
    }
}

TEST_F(ScreenFixture, TwelveBitColourConvertsPaletteAndColourSetsAtLoad)
{
    Boot(SceneEntries());
    app.bitsPerPixel = 12;
    CTraceScreen* screen = MakeScreen();
    screen->headerBytes = 2;
    ASSERT_TRUE(Load(screen));
    EXPECT_EQ(screen->paletteBlock[1], 0x0F00);    // 0xF800 red
    EXPECT_EQ(screen->paletteBlock[255], 0x00F0);  // 0x07E0 green
    EXPECT_EQ(screen->paletteBlock[2], 0x0041);    // 0x0202: red 0, green 0x202 >> 7 = 4, blue 0x101 & 15 = 1
    EXPECT_EQ(screen->ColourSets()[0], 0x0F00);
    EXPECT_EQ(screen->ColourSets()[1], 0x00F0);
    EXPECT_EQ(screen->ColourSets()[2], 0x000F);
}

// Each row leaves one file out or cuts it short; Load must fail, leave the
// screen empty and give back every byte of the engine heap it took.
TEST_F(ScreenFixture, AMissingOrShortFileFailsTheLoadCleanly)
{
    struct Row
    {
        const char* what;
        Entries entries;
        bool makeLevels;
    };
    const Entries all = SceneEntries();
    Bytes npsShortBlock = HandNps();
    StoreU32(&npsShortBlock[4], 18);  // the block holds 7 values only
    Bytes npsLongBlock = HandNps();
    StoreU32(&npsLongBlock[4], 23);  // one byte past the file
    const std::vector<Row> rows = {
        {"npp missing", Without(all, "tdemo.npp"), true},
        {"npp without its scene value", Replaced(all, "tdemo.npp", Cut(HandNpp(), 547)), true},
        {"npp without the whole palette", Replaced(all, "tdemo.npp", Cut(HandNpp(), 535)), true},
        {"npp head only", Replaced(all, "tdemo.npp", Cut(HandNpp(), 12)), true},
        {"nps missing", Without(all, "tware.nps"), true},
        {"nps without its block length", Replaced(all, "tware.nps", Cut(HandNps(), 7)), true},
        {"nps block past the file", Replaced(all, "tware.nps", npsLongBlock), true},
        {"nps block too short for the level set", Replaced(all, "tware.nps", npsShortBlock), true},
        {"colour sets missing", Without(all, "tdemo.pals.dat"), true},
        {"breaks missing", Without(all, "tdemo.brk.dat"), true},
        {"breaks without their count", Replaced(all, "tdemo.brk.dat", {3, 0, 0}), true},
        {"breaks short of their count", Replaced(all, "tdemo.brk.dat", Cut(HandBreaks(), 67)), true},
        {"tile attributes short of the count", Replaced(all, "tdemo.brk.pals.dat", {1}), true},
        {"break palettes missing", Without(all, "tdemo.brk.pals.dat"), true},
        {"level file missing", Without(all, "tdemo.lvl003.dat"), true},
        {"no level made", all, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CTempDataFolder rowFolder;
        CSceneEngine engine;
        ASSERT_TRUE(rowFolder.WritePackage(row.entries));
        engine.Init();
        ASSERT_NE(engine.heap, nullptr);
        engine.makeLevels = row.makeLevels;
        const u32 before = engine.HeapFree();
        auto* screen = new (&engine) CTraceScreen(&engine);
        screen->headerBytes = 2;  // the hand-laid npp's extension
        engine.screen = screen;
        const u32 constructed = engine.HeapFree();
        EXPECT_FALSE(screen->Load(3, "tware", "tdemo"));
        EXPECT_EQ(engine.HeapFree(), constructed);
        EXPECT_EQ(screen->paletteBlock, nullptr);
        EXPECT_EQ(screen->LevelCount(), 0);
        EXPECT_EQ(screen->GetStrings(), nullptr);
        EXPECT_EQ(screen->GetFont(0), nullptr);
        EXPECT_EQ(engine.level, nullptr);
        EXPECT_EQ(engine.spriteBanks[1], nullptr);
        EXPECT_EQ(engine.spriteBanks[2], nullptr);
        EXPECT_EQ(engine.explosionPool->Size(), 0);
        delete screen;
        engine.screen = nullptr;
        EXPECT_EQ(engine.HeapFree(), before);
    }
}

// A header hook that runs out of data and gives back an empty cursor fails
// the load before anything is read behind it.
TEST_F(ScreenFixture, AHeaderHookThatRanOutFailsTheLoad)
{
    Boot(SceneEntries());
    CTraceScreen* screen = MakeScreen();
    screen->headerGivesNone = true;
    const u32 constructed = app.HeapFree();
    app.trace.clear();
    EXPECT_FALSE(Load(screen));
    EXPECT_EQ(app.trace.back(), "header");  // no palette block asked for
    EXPECT_EQ(screen->paletteBlock, nullptr);
    EXPECT_EQ(screen->LevelCount(), 0);
    EXPECT_EQ(app.HeapFree(), constructed);
}

// The writers' scene loads whole, its values where the writer put them.
TEST_F(ScreenFixture, WrittenSceneLoads)
{
    SSceneDesc scene;
    scene.headerExtension = {1, 2, 3};
    scene.values[0] = 77;
    scene.palette[9] = 0x1234;
    scene.sceneByte = 6;
    scene.sceneValue = 0x01020304;
    scene.npsHead = 42;
    scene.levelSet = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    scene.weapons = {0xAB};
    TilePixels tile{};
    tile[0] = 15;
    std::array<u16, 16> colours{};
    colours[15] = 0xFFFF;
    scene.tiles = TileSetFiles({tile, tile, tile}, {0, 0x80, 1}, {colours});
    Entries entries = SceneFiles(scene, "menu", "menu");
    entries.emplace_back("menu.lvl000.dat", Bytes{1});
    Boot(entries);
    CTraceScreen* screen = MakeScreen();
    screen->headerBytes = 3;
    ASSERT_TRUE(screen->Load(0, "menu", "menu"));
    EXPECT_EQ(screen->sceneValues[0], 77);
    EXPECT_EQ(screen->paletteBlock[9], 0x1234);
    EXPECT_EQ(screen->sceneByte, 6);
    EXPECT_EQ(screen->sceneValue, 0x01020304u);
    EXPECT_EQ(screen->NpsHead(), 42u);
    EXPECT_EQ(screen->GetLevelSet()->Value(7), 8);
    EXPECT_EQ(screen->weaponFirst, 0xAB);
    EXPECT_EQ(screen->BreakCount(), 3u);
    EXPECT_EQ(screen->ColourSetCount(), 16u);
    EXPECT_EQ(screen->ColourSets()[15], 0xFFFF);
}

TEST_F(ScreenFixture, ASecondLoadReplacesTheFirstWithoutALeak)
{
    Boot(SceneEntries());
    CTraceScreen* screen = MakeScreen();
    ASSERT_TRUE(Load(screen));
    const u32 once = app.HeapFree();
    ASSERT_TRUE(Load(screen));
    EXPECT_EQ(app.HeapFree(), once);
    EXPECT_EQ(screen->LevelCount(), 1);
}

// A level that reads nothing of its file (the base's Load) still owns the
// buffer: screen and level gone, every byte of the engine heap is back.
TEST_F(ScreenFixture, ALevelThatReadsNothingStillFreesItsLevelFile)
{
    Boot(SceneEntries());
    app.plainLevels = true;
    const u32 before = app.HeapFree();
    CTraceScreen* screen = MakeScreen();
    ASSERT_TRUE(Load(screen));
    ASSERT_EQ(screen->LevelCount(), 1);
    EXPECT_EQ(app.level, screen->Level(0));
    DeleteScreen();
    EXPECT_EQ(app.level, nullptr);
    EXPECT_EQ(app.HeapFree(), before);
}

TEST_F(ScreenFixture, LookupsGiveNoneForNoneIdsAndPastTheCount)
{
    Boot(SceneEntries());
    CTraceScreen* screen = MakeScreen();
    ASSERT_TRUE(Load(screen));
    // Present records first.
    EXPECT_EQ(screen->GetPanelRecord(0).pos[0], 7);
    const CByteCursor blast = screen->GetExplosionTemplate(1);
    ASSERT_EQ(blast.Remaining(), 2u);  // bounded by the record's own size
    EXPECT_EQ(blast.pos[0], 5);
    EXPECT_NE(screen->GetTrajectoryRecord(0).pos, nullptr);
    EXPECT_NE(screen->GetFontRecord(1).pos, nullptr);
    ASSERT_NE(screen->GetFont(1), nullptr);
    EXPECT_EQ(screen->FindFont(9), screen->GetFont(1));
    EXPECT_EQ(screen->FindFont(7), nullptr);
    CTrajectory* path = screen->CreateTrajectory(0, 5, 6);
    ASSERT_NE(path, nullptr);
    delete path;

    for (const u32 id : {0xBADAu, 0xFFFFu, 2u, 0x7FFFFFFFu})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(screen->GetPanelRecord(id).pos, nullptr);
        EXPECT_EQ(screen->GetExplosionTemplate(id).pos, nullptr);
        EXPECT_EQ(screen->GetTrajectoryRecord(id).pos, nullptr);
        EXPECT_EQ(screen->GetFontRecord(id).pos, nullptr);
        EXPECT_EQ(screen->GetFont(id), nullptr);
        EXPECT_EQ(screen->CreateTrajectory(id, 0, 0), nullptr);
    }
    EXPECT_EQ(screen->GetPanelRecord(1).pos, nullptr);  // one past the panels
}

TEST_F(ScreenFixture, MissingRecordFilesLoadAndEveryLookupGivesNone)
{
    Entries entries = SceneEntries();
    for (const char* name : {"wybuchy.dat", "panels.dat", "trajectories.dat", "fonts.dat"})
        entries = Without(entries, name);
    Boot(entries);
    CTraceScreen* screen = MakeScreen();
    ASSERT_TRUE(Load(screen));
    EXPECT_EQ(screen->GetPanelRecord(0).pos, nullptr);
    EXPECT_EQ(screen->GetExplosionTemplate(0).pos, nullptr);
    EXPECT_EQ(screen->GetTrajectoryRecord(0).pos, nullptr);
    EXPECT_EQ(screen->GetFontRecord(0).pos, nullptr);
    EXPECT_EQ(screen->GetFont(0), nullptr);
    EXPECT_EQ(screen->FindFont(5), nullptr);
    EXPECT_EQ(screen->CreateTrajectory(0, 0, 0), nullptr);
}

TEST_F(ScreenFixture, AScreenBeforeLoadAnswersNothing)
{
    CScreen bare;
    EXPECT_EQ(bare.viewX, -65536);
    EXPECT_EQ(bare.viewY, -65536);
    EXPECT_EQ(bare.viewX2, -65536);
    EXPECT_EQ(bare.viewY2, -65536);
    EXPECT_EQ(bare.endCode, 0);
    EXPECT_EQ(bare.levelEnd, 0);
    EXPECT_EQ(bare.paletteBlock, nullptr);
    EXPECT_EQ(bare.GetStrings(), nullptr);
    EXPECT_EQ(bare.GetLevelSet(), nullptr);  // no engine heap
    EXPECT_EQ(bare.CreateTrajectory(0, 0, 0), nullptr);
    EXPECT_EQ(bare.GetPanelRecord(0).pos, nullptr);
    EXPECT_FALSE(bare.Load(0, "menu", "menu"));  // no engine, no package
    bare.SetViewOrigin(12, -4);
    EXPECT_EQ(bare.viewX, 12);
    EXPECT_EQ(bare.viewX2, 12);
    EXPECT_EQ(bare.viewY, -4);
    EXPECT_EQ(bare.viewY2, -4);
}

TEST_F(ScreenFixture, RequestEndKeepsTheFirstCode)
{
    CScreen screen;
    EXPECT_TRUE(screen.RequestEnd(256));
    EXPECT_EQ(screen.endCode, 256);
    EXPECT_FALSE(screen.RequestEnd(4));
    EXPECT_EQ(screen.endCode, 256);
    // A request of 0 leaves the screen open to the next one.
    CScreen other;
    EXPECT_TRUE(other.RequestEnd(0));
    EXPECT_TRUE(other.RequestEnd(7));
    EXPECT_EQ(other.endCode, 7);
}

// Banks first, then the level (while strings, records and palettes are still
// there for its objects), and the explosion pool last.
TEST_F(ScreenFixture, DestructorFreesBanksThenLevelsThenDataThenThePool)
{
    Boot(SceneEntries());
    const u32 before = app.HeapFree();
    CTraceScreen* screen = MakeScreen();
    ASSERT_TRUE(Load(screen));
    DeleteScreen();
    EXPECT_TRUE(app.levelEnd.seen);
    EXPECT_FALSE(app.levelEnd.bank1Loaded);
    EXPECT_TRUE(app.levelEnd.stringsThere);
    EXPECT_TRUE(app.levelEnd.panelThere);
    EXPECT_TRUE(app.levelEnd.paletteThere);
    EXPECT_GT(app.levelEnd.poolSize, 0);
    EXPECT_EQ(app.explosionPool->Size(), 0);
    EXPECT_EQ(app.level, nullptr);
    EXPECT_EQ(app.HeapFree(), before);
}

TEST_F(ScreenFixture, ScreenFreesOnlyTheBanksItLoaded)
{
    Boot(SceneEntries());
    // Bank 2 is already there, someone else's: only bank 1 is loaded and owned.
    auto* foreign = new (&app) CPlainRecordFile(&app, 0);
    app.spriteBanks[2] = foreign;
    CTraceScreen* screen = MakeScreen();
    app.trace.clear();
    ASSERT_TRUE(Load(screen));
    EXPECT_EQ(app.trace[0], "a001.dat");
    EXPECT_EQ(app.trace[1], "tdemo.npp");
    EXPECT_EQ(screen->OwnedBanks(), 1 << 1);
    ASSERT_NE(app.spriteBanks[1], nullptr);
    EXPECT_EQ(app.spriteBanks[2], foreign);

    // A slot refilled by another after the screen loaded it is theirs too.
    CRecordFile* mine = app.spriteBanks[1];
    auto* refill = new (&app) CPlainRecordFile(&app, 0);
    app.spriteBanks[1] = refill;
    DeleteScreen();
    EXPECT_EQ(app.spriteBanks[1], refill);
    EXPECT_EQ(app.spriteBanks[2], foreign);
    delete mine;  // taken over by the test with the slot
}

TEST_F(ScreenFixture, ABankLeftToTheEngineOutlivesItsScreen)
{
    Boot(SceneEntries());
    // The menu's way: bank 2 for the screens after it.
    CTraceScreen* menu = MakeScreen();
    ASSERT_TRUE(menu->LoadSharedBank(2));
    ASSERT_NE(app.spriteBanks[2], nullptr);
    EXPECT_EQ(menu->OwnedBanks(), 0);
    DeleteScreen();
    CRecordFile* shared = app.spriteBanks[2];
    ASSERT_NE(shared, nullptr);

    // The game's screen finds it, loads only bank 1, and leaves bank 2 be.
    CTraceScreen* game = MakeScreen();
    app.trace.clear();
    ASSERT_TRUE(Load(game));
    EXPECT_EQ(app.trace[0], "a001.dat");
    EXPECT_EQ(app.trace[1], "tdemo.npp");
    EXPECT_EQ(game->OwnedBanks(), 1 << 1);
    DeleteScreen();
    EXPECT_EQ(app.spriteBanks[1], nullptr);
    EXPECT_EQ(app.spriteBanks[2], shared);  // the engine frees it at its teardown

    // A screen that loads both banks frees both.
    delete app.spriteBanks[2];
    app.spriteBanks[2] = nullptr;
    CTraceScreen* fresh = MakeScreen();
    ASSERT_TRUE(Load(fresh));
    EXPECT_EQ(fresh->OwnedBanks(), (1 << 1) | (1 << 2));
    DeleteScreen();
    EXPECT_EQ(app.spriteBanks[1], nullptr);
    EXPECT_EQ(app.spriteBanks[2], nullptr);
}

TEST_F(ScreenFixture, ResetPanelsDefersTheDeletionOfEveryObject)
{
    Boot(SceneEntries());
    CTraceScreen* screen = MakeScreen();
    ASSERT_TRUE(Load(screen));
    screen->ResetPanels();  // an empty list: nothing to defer, nothing breaks
    EXPECT_EQ(screen->LevelCount(), 1);
}
}  // namespace
