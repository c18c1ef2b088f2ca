// Panel items: records found by id, sprite panels and grids, text panels with
// their alignment, blinking and digit cells, the fly-in along a path ending at
// the item's place, the gauge's frame and its clamps, and ids that name
// nothing. Records are laid out byte by byte here; the bank is the explosion
// tests' (frame set 0 of bank 0: 8 x 8 in four frames, frame k filled with
// k + 1). The font's glyph g is g % 7 + 1 wide and inked with g % 200 + 1,
// line height 3, spacing 1: 'A' is 6 wide, 'B' 7, the digits 0..9 are 3, 4,
// 5, 6, 7, 1, 2, 3, 4, 5 wide (digit width 7).
#include "scene/CPanelItem.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/ByteStream.h"
#include "engine/CLocStrings.h"
#include "engine/CRecordFile.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "graphics/CSprite.h"
#include "scene/CLevelBase.h"
#include "scene/CScreen.h"
#include "scene/CTextBox.h"
#include "scene/CTrajectory.h"
#include "scene/CTrajectorySet.h"
#include "tests/scene/ExplosionTestEngine.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demo/DemoPanels.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/PanelWriter.h"
#include "tools/writers/RecordFileWriter.h"
#include "tools/writers/StringTableWriter.h"
#include "tools/writers/TrajectoryWriter.h"

namespace
{
using Bytes = std::vector<u8>;

struct SRecord
{
    u32 id = 0;
    u16 flags = 0;
    u8 blend = 0, period = 0;
    i16 x = 0, y = 0, sx = 0, sy = 0, tx = 0, ty = 0;
    u16 string = 0, font = 0;
    u32 path = 0;
    u8 attribute = 0;
    Bytes sprite;
};

// The record at its offsets, written field by field.
Bytes RecordBytes(const SRecord& r)
{
    Bytes out(32, 0xEE);  // bytes 29..31 are not read
    StoreU32(&out[0], r.id);
    StoreU16(&out[4], r.flags);
    out[6] = r.blend;
    out[7] = r.period;
    const i16 words[] = {r.x, r.y, r.sx, r.sy, r.tx, r.ty};
    for (int i = 0; i < 6; ++i)
        StoreU16(&out[8 + 2 * i], static_cast<u16>(words[i]));
    StoreU16(&out[20], r.string);
    StoreU16(&out[22], r.font);
    StoreU32(&out[24], r.path);
    out[28] = r.attribute;
    out.insert(out.end(), r.sprite.begin(), r.sprite.end());
    return out;
}

// Frame set `set` of bank 0, no animation table (flag bit 6).
Bytes StillSprite(i16 set = 0)
{
    return {static_cast<u8>(set), static_cast<u8>(static_cast<u16>(set) >> 8), 0x40, 0};
}

Bytes FontBytes()
{
    const u32 count = 224;
    Bytes out(528 + 5 * count, 0);
    StoreU16(&out[4], count);
    out[6] = 3;
    out[7] = 1;
    for (u32 g = 0; g < count; ++g)
    {
        const u8 w = static_cast<u8>(g % 7 + 1);
        StoreU32(&out[528 + 4 * g], static_cast<u32>(out.size()));
        out[528 + 4 * count + g] = w;
        out.insert(out.end(), static_cast<size_t>(w) * 3, static_cast<u8>(g % 200 + 1));
    }
    return out;
}

// A screen that knows one font and one path: from (0, 0) to (40, 20) in 4
// frames, its control points on its ends.
struct CPanelScreen : CScreen
{
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override
    {
        return paths ? paths->CreateTrajectory(id, x, y) : nullptr;
    }
    CTrajectorySet* paths = nullptr;
};

struct PanelFixture : ::testing::Test
{
    CExplosionTestEngine engine;
    Bytes fontFile, pathFile, table;
    CFontSet fonts{&engine};
    CTrajectorySet paths{&engine};
    CPanelScreen screen;
    CLocStrings* strings = nullptr;
    std::deque<Bytes> records;

    PanelFixture()
    {
        fontFile = CRecordFileWriter::Build(0, {FontBytes()});
        fonts.LoadFromMemory(fontFile.data(), fontFile.size(), true);
        STrajDesc line;
        line.curves.push_back(TrajCurve({0, 0}, {0, 0}, {40, 20}, {40, 20}, 4));
        pathFile = TrajectoryFile({line});
        paths.LoadFromMemory(pathFile.data(), pathFile.size(), true);
        screen.fonts = &fonts;
        screen.paths = &paths;
        engine.screen = &screen;
        SStringTableDesc desc;
        desc.languages = {{"English", 1250}};
        desc.strings = {{"AB"}, {"Hi"}};
        std::string error;
        EXPECT_TRUE(StringTableFile(desc, &table, &error)) << error;
        strings = new (&engine) CLocStrings(&engine);
        strings->UseTables(table.data(), table.size(), table.data(), table.size());
    }
    ~PanelFixture() override
    {
        delete strings;
        engine.screen = nullptr;
    }

    // The record stays for the fixture's life, as file data outlives its items.
    CPanelItem* Make(const Bytes& record)
    {
        records.push_back(record);
        const Bytes& kept = records.back();
        return new (&engine) CPanelItem(&engine, CByteCursor(kept.data(), kept.size()), strings);
    }
    void Clear() { engine.drawQueue->ClearLayers(0x1FF); }
    int Count(int layer = 7) const { return engine.drawQueue->Count(layer); }
    const DrawQueueEntry& Entry(int i, int layer = 7) const { return engine.drawQueue->Entries(layer)[i]; }
};

TEST_F(PanelFixture, SpritePanelQueuesAtItsPlaceInViewCoordinatesPlusTheBorder)
{
    SRecord r;
    r.flags = CPanelItem::kHasSprite;
    r.x = 100;
    r.y = 50;
    r.sx = 3;
    r.sy = -2;
    r.attribute = 2;
    r.sprite = StillSprite();
    CPanelItem* item = Make(RecordBytes(r));
    ASSERT_NE(item->Sprite(), nullptr);
    EXPECT_EQ(item->Sprite()->blend, 2);
    EXPECT_EQ(item->TextBox(), nullptr);
    EXPECT_EQ(item->Trajectory(), nullptr);
    item->Update();
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Entry(0).x, 111);  // 100 + 3 + 8
    EXPECT_EQ(Entry(0).y, 56);   // 50 - 2 + 8
    EXPECT_EQ(Entry(0).flags, CDrawQueue::kScreenFlag);
    EXPECT_EQ(CExplosionTestEngine::FrameOf(Entry(0)), 0);

    // A 2 x 2 grid, steps 8 and 5: row by row.
    Clear();
    item->gridColumns = 2;
    item->gridRows = 2;
    item->gridStepY = 5;
    item->Update();
    ASSERT_EQ(Count(), 4);
    const i16 expected[4][2] = {{111, 56}, {119, 56}, {111, 61}, {119, 61}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Entry(i).x, expected[i][0]) << i;
        EXPECT_EQ(Entry(i).y, expected[i][1]) << i;
    }

    // The caller's place, not the item's, and the frame asked for.
    Clear();
    item->DrawQueued(2, 20, 30);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Entry(0).x, 31);  // 3 + 20 + 8
    EXPECT_EQ(Entry(0).y, 36);  // -2 + 30 + 8
    EXPECT_EQ(CExplosionTestEngine::FrameOf(Entry(0)), 2);

    // Hidden, and on another layer.
    Clear();
    item->ShowSprite(false);
    item->Update();
    EXPECT_EQ(Count(), 0);
    item->ShowSprite(true);
    item->layer = 3;
    item->gridColumns = item->gridRows = 1;
    item->Update();
    EXPECT_EQ(Count(3), 1);
    delete item;
}

TEST_F(PanelFixture, AnimationTimerAndActiveFlagDriveTheUpdate)
{
    SRecord r;
    r.flags = CPanelItem::kHasSprite;
    r.attribute = 2;
    // Frame set 0 with a table of one command: frames 1..3, no delay, two passes.
    r.sprite = {0, 0, 0, 0, 1, 0, 0, 0, 0x03, 0x01, 0x00, 0x02};
    CPanelItem* item = Make(RecordBytes(r));
    ASSERT_NE(item->Sprite(), nullptr);
    EXPECT_EQ(item->Sprite()->blend, 2);
    // Without animate the record's frame 0 stays.
    item->Update();
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(CExplosionTestEngine::FrameOf(Entry(0)), 0);
    // Animated: 1, 2, 3 twice, then the script wraps round to 1.
    item->animate = 1;
    item->takeAttribute = 0;
    const int frames[7] = {1, 2, 3, 1, 2, 3, 1};
    for (int i = 0; i < 7; ++i)
    {
        Clear();
        item->Update();
        ASSERT_EQ(Count(), 1);
        EXPECT_EQ(CExplosionTestEngine::FrameOf(Entry(0)), frames[i]) << i;
    }
    // The started script's blend (0) replaces the attribute only when taken.
    EXPECT_EQ(item->Sprite()->blend, 2);
    item->takeAttribute = 1;
    item->SetSprite(CByteCursor(r.sprite.data(), r.sprite.size()));
    EXPECT_EQ(item->Sprite()->blend, 2);
    item->Update();
    EXPECT_EQ(item->Sprite()->blend, 0);

    // Inactive: the item still runs while its timer counts down to 0.
    item->animate = 0;
    item->active = 0;
    item->timer = 2;
    std::string seen;
    for (int i = 0; i < 3; ++i)
    {
        Clear();
        item->Update();
        seen += Count() ? 'S' : 'H';
    }
    EXPECT_EQ(seen, "SHH");
    EXPECT_EQ(item->timer, 0);
    delete item;
}

TEST_F(PanelFixture, LevelPanelQueuesInLevelCoordinatesWithoutTheBorder)
{
    SRecord r;
    r.flags = CPanelItem::kHasSprite | CPanelItem::kLevelCoords;
    r.x = 100;
    r.y = 50;
    r.sx = 3;
    r.sy = -2;
    r.sprite = StillSprite();
    CPanelItem* item = Make(RecordBytes(r));
    item->Update();
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Entry(0).x, 103);
    EXPECT_EQ(Entry(0).y, 48);
    EXPECT_EQ(Entry(0).flags, 0);
    Clear();
    item->DrawQueued(1, 10, 10);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Entry(0).x, 13);
    EXPECT_EQ(Entry(0).y, 8);
    delete item;
}

TEST_F(PanelFixture, TextPanelShowsItsStringAtTheTextPlace)
{
    SRecord r;
    r.flags = CPanelItem::kHasText | CTextBox::kLeftEdge;
    r.blend = 3;
    r.x = 40;
    r.y = 60;
    r.tx = 5;
    r.ty = 6;
    r.string = 0;  // "AB"
    CPanelItem* item = Make(RecordBytes(r));
    EXPECT_STREQ(item->GetString(), "AB");
    ASSERT_NE(item->TextBox(), nullptr);
    CTextBox* box = item->TextBox();
    EXPECT_STREQ(box->Text(), "AB");
    EXPECT_EQ(box->Width(), 16);  // 6 + 1 + 7 = 14, raised to a multiple of 8
    EXPECT_EQ(box->Height(), 3);
    EXPECT_EQ(box->x, 45 * 256);
    EXPECT_EQ(box->y, 66 * 256);
    item->Update();
    ASSERT_EQ(Count(), 1);
    // Left edge at 45: the centre is half the bitmap on, plus the border.
    EXPECT_EQ(Entry(0).x, 45 + 8 + 8);
    EXPECT_EQ(Entry(0).y, 66 + 8);
    EXPECT_EQ(Entry(0).flags, CDrawQueue::kScreenFlag);
    EXPECT_EQ(Entry(0).image->blend, 3);
    Clear();
    item->ShowText(false);
    item->Update();
    EXPECT_EQ(Count(), 0);
    delete item;
}

TEST_F(PanelFixture, BlinkingTextIsHiddenForThePeriodAndShownOneFrameLonger)
{
    SRecord r;
    r.flags = CPanelItem::kHasText | CPanelItem::kBlinks;
    r.period = 3;
    r.x = 100;
    r.y = 100;
    r.string = 1;
    CPanelItem* item = Make(RecordBytes(r));
    ASSERT_NE(item->TextBox(), nullptr);
    EXPECT_EQ(item->TextBox()->blinkPeriod, 3);
    std::string seen;
    for (int frame = 0; frame < 12; ++frame)
    {
        Clear();
        item->Update();
        seen += Count() ? 'S' : 'H';
    }
    EXPECT_EQ(seen, "HHHSSSSHHHSS");
    delete item;
}

TEST_F(PanelFixture, FixedDigitsDrawInCellsOnlyForTheCall)
{
    SRecord r;
    r.flags = CPanelItem::kHasText | CPanelItem::kFixedDigits | CTextBox::kLeftEdge;
    r.x = 10;
    r.y = 10;
    CPanelItem* cells = Make(RecordBytes(r));
    r.flags = CPanelItem::kHasText | CTextBox::kLeftEdge;
    CPanelItem* plain = Make(RecordBytes(r));
    ASSERT_NE(cells->TextBox(), nullptr);
    ASSERT_NE(plain->TextBox(), nullptr);

    cells->SetTextF("%d", 15);
    EXPECT_FALSE(fonts.GetFont(0)->fixedDigits);
    EXPECT_STREQ(cells->TextBox()->Text(), "15");
    // Two cells of 7 and one spacing: 15, raised to 16. '1' (4 wide, ink 18)
    // sits 1 into its cell, '5' (1 wide, ink 22) 3 into the cell at 8.
    ASSERT_EQ(cells->TextBox()->Width(), 16);
    const u8* row = cells->TextBox()->Bitmap();
    const u8 expected[16] = {0, 18, 18, 18, 18, 0, 0, 0, 0, 0, 0, 22, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(row[i], expected[i]) << i;

    // The same text without cells: 4 + 1 + 1 = 6, raised to 8.
    plain->SetTextF("%d", 15);
    EXPECT_EQ(plain->TextBox()->Width(), 8);
    EXPECT_EQ(plain->TextBox()->Bitmap()[5], 22);
    // A font that had cells keeps them.
    fonts.GetFont(0)->fixedDigits = true;
    plain->SetTextF("%d", 15);
    EXPECT_EQ(plain->TextBox()->Width(), 16);
    EXPECT_TRUE(fonts.GetFont(0)->fixedDigits);
    fonts.GetFont(0)->fixedDigits = false;
    delete cells;
    delete plain;
}

TEST_F(PanelFixture, FlyInFollowsThePathAndEndsAtTheItemsPlace)
{
    SRecord r;
    r.flags = CPanelItem::kHasSprite | CPanelItem::kHasText | CPanelItem::kMoves;
    r.x = 100;
    r.y = 50;
    r.tx = 5;
    r.ty = 1;
    r.path = 0;
    r.sprite = StillSprite();
    CPanelItem* item = Make(RecordBytes(r));
    ASSERT_NE(item->Trajectory(), nullptr);
    EXPECT_EQ(item->PathOffsetX(), 60);  // the path ends at (40, 20)
    EXPECT_EQ(item->PathOffsetY(), 30);
    // B(t) with the control points on the ends: (40, 20) x (3u t^2 + t^3),
    // t = 1/4, 1/2, 3/4, 1; truncated to pixels, then the offset.
    const i16 places[6][2] = {{66, 33}, {80, 40}, {93, 46}, {100, 50}, {100, 50}, {100, 50}};
    for (int frame = 0; frame < 6; ++frame)
    {
        Clear();
        item->Update();
        EXPECT_EQ(item->x, places[frame][0]) << frame;
        EXPECT_EQ(item->y, places[frame][1]) << frame;
        EXPECT_EQ(item->TextBox()->x, (places[frame][0] + 5) * 256) << frame;
        EXPECT_EQ(item->TextBox()->y, (places[frame][1] + 1) * 256) << frame;
        ASSERT_GE(Count(), 1);
        EXPECT_EQ(Entry(0).x, places[frame][0] + 8) << frame;
        EXPECT_EQ(Entry(0).y, places[frame][1] + 8) << frame;
    }
    delete item;
}

TEST_F(PanelFixture, GaugeFrameScalesByTheReciprocalAndClamps)
{
    SRecord r;
    r.flags = CPanelItem::kHasSprite;
    r.sprite = StillSprite();
    CPanelItem* item = Make(RecordBytes(r));
    ASSERT_EQ(item->Sprite()->FrameCount(), 4);
    struct Case
    {
        i32 value, maximum;
        int frame;
    };
    // 65536 / 100 = 655 in the table: 655 x 4 x value >> 16.
    const Case cases[] = {
        {0, 100, 0},     {1, 100, 1},  // 0, raised to 1 for a non-zero value
        {50, 100, 1},                  // 131000 >> 16
        {100, 100, 3},                 // 262000 >> 16
        {200, 100, 3},                 // 7, at most the last frame
        {4096, 8192, 2},               // 8 x 4 x 4096 >> 16: no wrap into the table
        {7, 0, 1},                     // no maximum: nothing but the clamps
        {-5, 100, 1},
    };
    for (const Case& c : cases)
    {
        item->SetFrame(0);
        EXPECT_EQ(item->SetGaugeFrame(c.value, c.maximum), c.frame) << c.value << "/" << c.maximum;
        Clear();
        item->Update();  // queues the frame the gauge selected
        ASSERT_EQ(Count(), 1);
        EXPECT_EQ(CExplosionTestEngine::FrameOf(Entry(0)), c.frame);
    }
    delete item;

    // No frames: frame 0 and nothing selected.
    r.sprite = StillSprite(9);  // not in the bank
    item = Make(RecordBytes(r));
    ASSERT_NE(item->Sprite(), nullptr);
    EXPECT_EQ(item->SetGaugeFrame(3, 10), 0);
    EXPECT_EQ(item->Sprite()->pixels, nullptr);
    delete item;
    CPanelItem empty(&engine, CByteCursor(), strings);
    EXPECT_EQ(empty.SetGaugeFrame(3, 10), 0);
}

TEST_F(PanelFixture, RecordsAreFoundByIdTheFirstInFileOrder)
{
    SRecord a;
    a.id = 5;
    a.x = 10;
    SRecord b = a;
    b.x = 20;
    SRecord c = a;
    c.id = 6;
    c.x = 30;
    const Bytes file = CRecordFileWriter::Build(0, {RecordBytes(a), RecordBytes(b), RecordBytes(c)});
    CPlainRecordFile panels(&engine, 0);
    ASSERT_NE(panels.LoadFromMemory(file.data(), file.size(), false), nullptr);
    CPanelItem first(&engine, &panels, 5, strings);
    EXPECT_EQ(first.x, 10);
    CPanelItem other(&engine, &panels, 6, strings);
    EXPECT_EQ(other.x, 30);
    // Each record ends where the next begins.
    EXPECT_EQ(CPanelItem::FindRecord(&panels, 5).Remaining(), 32u);
    for (const i32 id : {7, -1, 0})
        EXPECT_EQ(CPanelItem::FindRecord(&panels, id).pos, nullptr) << id;
    EXPECT_EQ(CPanelItem::FindRecord(static_cast<const CRecordFile*>(nullptr), 5).pos, nullptr);

    // The tail of record index 2 starts at its attribute byte.
    CByteCursor tail = CPanelItem::GetPanelRecordTail(&panels, 2);
    ASSERT_NE(tail.pos, nullptr);
    EXPECT_EQ(tail.Remaining(), 4u);
    EXPECT_EQ(tail.pos, panels.RecordPtr(2) + 28);
    for (const u32 i : {3u, 0xBADAu, 0xFFFFu})
        EXPECT_EQ(CPanelItem::GetPanelRecordTail(&panels, i).pos, nullptr) << i;
    EXPECT_EQ(CPanelItem::GetPanelRecordTail(nullptr, 0).pos, nullptr);
}

TEST_F(PanelFixture, IdsThatNameNothingGiveNone)
{
    // A panel no record carries: nothing at all, and nothing drawn.
    CPanelItem missing(&engine, static_cast<const CRecordFile*>(nullptr), 4, strings);
    EXPECT_EQ(missing.Sprite(), nullptr);
    EXPECT_EQ(missing.TextBox(), nullptr);
    EXPECT_EQ(missing.Trajectory(), nullptr);
    missing.Update();
    missing.DrawQueued(0, 0, 0);
    missing.SetTextF("%d", 1);
    EXPECT_EQ(Count(), 0);

    // Fonts and paths the screen does not have.
    for (const u16 font : {u16{1}, u16{0xBADA}, u16{0xFFFF}})
    {
        SRecord r;
        r.flags = CPanelItem::kHasText;
        r.font = font;
        CPanelItem item(&engine, CByteCursor(RecordBytes(r).data(), 32), strings);
        EXPECT_EQ(item.TextBox(), nullptr) << font;
    }
    for (const u32 path : {1u, 0xBADAu, 0xFFFFu})
    {
        SRecord r;
        r.flags = CPanelItem::kHasSprite | CPanelItem::kMoves;
        r.x = 70;
        r.y = 80;
        r.path = path;
        r.sprite = StillSprite();
        const Bytes bytes = RecordBytes(r);
        CPanelItem item(&engine, CByteCursor(bytes.data(), bytes.size()), strings);
        EXPECT_EQ(item.Trajectory(), nullptr) << path;
        Clear();
        item.Update();
        EXPECT_EQ(item.x, 70);
        EXPECT_EQ(item.y, 80);
        ASSERT_EQ(Count(), 1);
        EXPECT_EQ(Entry(0).x, 78);
    }
    // Without a screen there are no fonts or paths.
    engine.screen = nullptr;
    SRecord r;
    r.flags = CPanelItem::kHasText | CPanelItem::kMoves;
    const Bytes bytes = RecordBytes(r);
    CPanelItem bare(&engine, CByteCursor(bytes.data(), bytes.size()), strings);
    EXPECT_EQ(bare.TextBox(), nullptr);
    EXPECT_EQ(bare.Trajectory(), nullptr);
    engine.screen = &screen;
}

TEST_F(PanelFixture, ReadsStayInsideTheRecord)
{
    SRecord r;
    r.flags = CPanelItem::kHasSprite | CPanelItem::kHasText;
    r.x = 9;
    r.sprite = StillSprite();
    const Bytes full = RecordBytes(r);
    // A head cut short: an empty item, its fields untouched.
    CPanelItem cutHead(&engine, CByteCursor(full.data(), 31), strings);
    EXPECT_EQ(cutHead.x, 0);
    EXPECT_EQ(cutHead.Flags(), 0);
    EXPECT_EQ(cutHead.Sprite(), nullptr);
    // A sprite record cut short: the item goes on without the sprite.
    CPanelItem cutSprite(&engine, CByteCursor(full.data(), 35), strings);
    EXPECT_EQ(cutSprite.x, 9);
    EXPECT_EQ(cutSprite.Sprite(), nullptr);
    EXPECT_NE(cutSprite.TextBox(), nullptr);
    // A sprite record whose animation table runs past the record.
    Bytes table = full;
    table.resize(32);
    const Bytes animated = {0, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3};  // two commands announced, 3 bytes
    table.insert(table.end(), animated.begin(), animated.end());
    CPanelItem cutTable(&engine, CByteCursor(table.data(), table.size()), strings);
    EXPECT_EQ(cutTable.Sprite(), nullptr);
}

TEST_F(PanelFixture, DrawDirectBlitsAtTheItemsPlace)
{
    std::vector<u16> frame(304 * 336, 0);
    engine.frameBuffer = frame.data();
    std::vector<u16> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = static_cast<u16>(0x100 + i);
    SRecord r;
    r.flags = CPanelItem::kHasSprite;
    r.x = 100;
    r.y = 50;
    r.sx = 3;
    r.sy = -2;
    r.sprite = StillSprite();
    CPanelItem* item = Make(RecordBytes(r));
    item->Sprite()->SetPalettePtr(palette.data());
    item->SetFrame(1);
    item->gridColumns = 2;
    item->DrawDirect(&engine);
    // Top-left at (100 + 3 + 8, 50 - 2 + 8), two copies 8 apart, frame 1 = index 2.
    EXPECT_EQ(frame[56 * 304 + 111], 0x102);
    EXPECT_EQ(frame[63 * 304 + 126], 0x102);
    EXPECT_EQ(frame[56 * 304 + 110], 0);
    EXPECT_EQ(frame[56 * 304 + 127], 0);
    EXPECT_EQ(frame[55 * 304 + 111], 0);
    EXPECT_EQ(frame[64 * 304 + 111], 0);
    engine.frameBuffer = nullptr;
    delete item;
}

// An application whose screens get a plain level.
struct CPanelApp : CApplication
{
    CLevelBase* CreateSceneLevel(int number) override { return new (this) CLevelBase(this, number); }
};

TEST(PanelScreen, ItemsComeFromTheLoadedScreensPanels)
{
    SRecord first;
    first.id = 3;
    first.flags = CPanelItem::kHasSprite | CPanelItem::kHasText | CPanelItem::kMoves;
    first.x = 50;
    first.y = 60;
    first.font = 0;
    first.path = 0;
    first.attribute = 0x77;
    first.sprite = {0, 0, 0x40, 1};  // frame set 0 of bank 1
    SRecord second = first;
    second.x = 51;  // the same id, later: never found
    SFrameSetDesc set;
    set.width = set.height = 4;
    set.frames.assign(3, Bytes(16, 1));
    STrajDesc line;
    line.curves.push_back(TrajCurve({0, 0}, {0, 0}, {8, 8}, {8, 8}, 2));
    Bytes nps(24, 0);
    StoreU32(&nps[4], 20);  // the level-set block: the length word and eight u16
    CTempDataFolder folder;
    ASSERT_TRUE(folder.WritePackage({
        {"a001.dat", SpriteBankFile({set})},
        {"a002.dat", SpriteBankFile({set})},
        {"tdemo.npp", Bytes(548, 0)},
        {"tware.nps", nps},
        {"panels.dat", CRecordFileWriter::Build(0, {RecordBytes(first), RecordBytes(second)})},
        {"trajectories.dat", TrajectoryFile({line})},
        {"fonts.dat", CRecordFileWriter::Build(0, {FontBytes()})},
        {"tdemo.pals.dat", {0, 0}},
        {"tdemo.brk.dat", {0, 0, 0, 0}},
        {"tdemo.brk.pals.dat", {1}},
        {"tdemo.lvl003.dat", {9}},
    }));
    CPanelApp app;
    app.Init();
    ASSERT_EQ(app.quitCode, kQuitNone);
    auto* screen = new (&app) CScreen(&app);
    app.screen = screen;
    ASSERT_TRUE(screen->Load(3, "tware", "tdemo"));

    CPanelItem* item = new (&app) CPanelItem(&app, 3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->x, 50);
    ASSERT_NE(item->Sprite(), nullptr);
    EXPECT_EQ(item->Sprite()->FrameCount(), 3);
    EXPECT_EQ(item->Sprite()->blend, 0x77);
    EXPECT_NE(item->TextBox(), nullptr);
    ASSERT_NE(item->Trajectory(), nullptr);
    EXPECT_EQ(item->PathOffsetX(), 42);
    EXPECT_EQ(item->PathOffsetY(), 52);
    // The first record ends where the second begins.
    EXPECT_EQ(CPanelItem::FindRecord(screen, 3).Remaining(), 36u);
    const CByteCursor tail = CPanelItem::GetPanelRecordTail(1, &app);
    ASSERT_NE(tail.pos, nullptr);
    EXPECT_EQ(tail.Remaining(), 8u);
    EXPECT_EQ(tail.pos[0], 0x77);
    delete item;

    for (const i32 id : {4, -1})
    {
        CPanelItem none(&app, id);
        EXPECT_EQ(none.Sprite(), nullptr) << id;
        EXPECT_EQ(none.TextBox(), nullptr) << id;
    }
    for (const u32 i : {2u, 0xBADAu, 0xFFFFu})
        EXPECT_EQ(CPanelItem::GetPanelRecordTail(i, &app).pos, nullptr) << i;
    delete screen;
    app.screen = nullptr;
    EXPECT_EQ(CPanelItem::FindRecord(app.screen, 3).pos, nullptr);
}

TEST(PanelWriter, DemoPanelsLoadAsWritten)
{
    CExplosionTestEngine engine;
    const Bytes file = PanelFile(DemoPanels());
    CPlainRecordFile panels(&engine, 0);
    ASSERT_NE(panels.LoadFromMemory(file.data(), file.size(), false), nullptr);
    EXPECT_EQ(panels.Count(), 4u);
    CByteCursor gauge = CPanelItem::FindRecord(&panels, kDemoGaugePanel);
    ASSERT_EQ(gauge.Remaining(), 36u);
    // Flags 4 (a sprite) at 4; x 12 at 8, y 320 at 10; the record of frame
    // set 0 in bank 1 without a table at 32.
    EXPECT_EQ(LoadU16(gauge.pos + 4), 0x04);
    EXPECT_EQ(LoadU16(gauge.pos + 8), 12);
    EXPECT_EQ(LoadU16(gauge.pos + 10), 320);
    const u8 sprite[4] = {0, 0, 0x40, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gauge.pos[32 + i], sprite[i]) << i;
    CByteCursor score = CPanelItem::FindRecord(&panels, kDemoScorePanel);
    ASSERT_EQ(score.Remaining(), 32u);
    EXPECT_EQ(LoadU16(score.pos + 4), 0x2A);
    EXPECT_EQ(LoadU16(score.pos + 22), 1);  // the large font
}
}  // namespace
