// The menu's hiscore table: its record, the writer's bytes, the rows it makes
// from a hiscore file (names, scores, places, settings), the rows appearing
// 4 frames apart, the checked mark from option 103, the file numbers (2 and
// every number past it the endless table), the rows leaving with the page, and
// rows ended by someone else.
//
// Records and hiscore files are assembled byte by hand here. The font has one
// width for every glyph (4 pixels, spacing 1, line height 5), so a text of n
// characters measures 5n - 1 pixels and its box is that rounded up to 8.
#include "frontend/CHiscoreTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CListenerList.h"
#include "engine/CPakFile.h"
#include "frontend/CMenuLabel.h"
#include "frontend/MenuControls.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "tests/frontend/MenuTestKit.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/MenuWriters.h"

namespace
{
using Bytes = std::vector<u8>;

// The table record, every field its own value: lead 0xEE, layer 5, x 150,
// y 40; text id 0x0102, flags 0x04E3 (shadow, set on page change, bound, own
// colours, linked, takes the focus), linked id 0x0203, value-to-set id 0x31
// and value 0x32; up: focus 7, the other slots none; colours 0x0D, 0x12,
// 0x1B, 0x24; bound id 51, bound value 0x0201 (file 1), control id 0x55,
// reserved 0xFFFF; unread 0xAAAA, font 1, unread 0xBBBBBBBB, column width 100,
// row height 12. 6 + 60 + 12 = 78 bytes.
const Bytes kTableRecord = {
    0xEE, 0x05, 0x96, 0x00, 0x28, 0x00,                          // head
    0x02, 0x01, 0xE3, 0x04, 0x03, 0x02, 0x31, 0x32,              // ids, flags, value to set
    0x01, 0x00, 0x07, 0x00,                                      // up: focus 7
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // down, left
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // right, confirm
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // fire, special
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // exit, key 19
    0x00, 0x00, 0x00, 0x00,                                      // pointer
    0x0D, 0x12, 0x1B, 0x24,                                      // state colours
    0x33, 0x00, 0x01, 0x02, 0x55, 0x00, 0xFF, 0xFF,              // bound, id, reserved
    0xAA, 0xAA, 0x01, 0x00, 0xBB, 0xBB, 0xBB, 0xBB, 0x64, 0x00,  // unread, font, unread, column
    0x0C, 0x00,                                                  // row height
};

// A table record with the given flags and bound value: layer 2 at (100, 20),
// font 0, column width 60, row height 10.
Bytes TableRecord(u16 flags, u16 boundValue, u16 fontId = 0)
{
    Bytes b = {0, 2, 100, 0, 20, 0};
    Put16(b, 0);
    Put16(b, flags);
    Put16(b, 0);
    b.push_back(0);
    b.push_back(0);
    for (int i = 0; i < 10; ++i)
        Put32(b, 0);
    Put32(b, 0);
    Put16(b, 51);
    Put16(b, boundValue);
    Put16(b, 9);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, fontId);
    Put32(b, 0);
    Put16(b, 60);
    Put16(b, 10);
    return b;
}

// A hiscore file as the disk holds it: each record a name zero-padded to 12
// bytes and a little-endian score, every byte XORed with the loose-file key.
Bytes HiscoreFile(const std::vector<std::pair<std::string, u32>>& rows)
{
    Bytes b;
    for (const auto& row : rows)
    {
        for (size_t i = 0; i < 12; ++i)
            b.push_back(i < row.first.size() ? static_cast<u8>(row.first[i]) : 0);
        Put32(b, row.second);
    }
    for (u8& byte : b)
        byte ^= 0xE3;
    return b;
}

// File 1 of the row tests: a name of all 12 bytes, a row still named by the
// placeholder of an unfinished entry, and a score past 2^31 on top.
const std::vector<std::pair<std::string, u32>> kFileRows = {
    {"ACE", 3000000000u}, {"BRAVO", 80000},   {"~~~~~~~~", 70500}, {"CHARLIE", 61000},    {"DELTA", 50000},
    {"E", 40000},         {"FOXTROT", 30001}, {"GOLF", 20002},     {"HOTELINDIAJU", 999}, {"K", 0},
};

class CValueApp : public CApplication
{
public:
    i32 GetValue(i32 id, i32 index) override
    {
        (void)index;
        const auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    }
    std::map<i32, i32> values;
};

class CTestHost : public CMenuControlHost
{
public:
    u8 StateColour(int state) const override { return static_cast<u8>(8 * (state + 1)); }
    u32 AnimationStart() const override { return 0; }
    void SetNavigatorFocus(CMenuControl* control) override { (void)control; }
};

using menutest::EvenFont;

struct HiscoreTables : ::testing::Test
{
    CTempDataFolder folder;
    CValueApp app;
    Bytes fontFile;
    CFontSet* fontSet = nullptr;
    CScreen* screen = nullptr;
    CLevelBase* level = nullptr;
    CTestHost host;

    void SetUp() override
    {
        ASSERT_TRUE(folder.WritePackage({{"x", {1}}}));
        app.package = new CPakFile(nullptr);
        ASSERT_TRUE(app.package->Open(&app));
        new CHeap(&app);
        app.drawQueue = new (&app) CDrawQueue(&app);
        app.listeners = new CListenerList;
        app.bufferWidth = 304;
        app.bufferHeight = 336;
        level = new (&app) CLevelBase(&app, 0);
        ASSERT_NE(level, nullptr);
        app.level = level;
        fontFile = FontFile({EvenFont(), EvenFont()});
        fontSet = new (&app) CFontSet(&app);
        ASSERT_NE(fontSet, nullptr);
        fontSet->LoadFromMemory(fontFile.data(), fontFile.size(), true);
        screen = new (&app) CScreen(&app);
        ASSERT_NE(screen, nullptr);
        screen->fonts = fontSet;
        app.screen = screen;
    }
    void TearDown() override
    {
        delete level;
        app.level = nullptr;
        app.screen = nullptr;
        screen->fonts = nullptr;
        delete screen;
        delete fontSet;
        delete app.drawQueue;
        app.drawQueue = nullptr;
    }

    CObjectList& List() { return *level->GetObjectList(); }
    CHiscoreTable* Table(const Bytes& record, CByteCursor* after = nullptr)
    {
        const CByteCursor body(record.data(), record.size());
        auto* table = static_cast<CHiscoreTable*>(CreateMenuControl(&app, 56, body, &host));
        EXPECT_NE(table, nullptr);
        const CByteCursor c = table->Load(body, &host);
        if (after)
            *after = c;
        List().AddTail(table);
        return table;
    }
    // One frame of drawing: every object's Draw in list order; returns how
    // many sprites layer `layer` was given.
    int Frame(int layer)
    {
        for (CGameObject* obj = List().Head(); obj; obj = obj->Next())
            obj->Draw();
        const int n = app.drawQueue->Count(layer);
        app.drawQueue->ClearLayers(0x1FF);
        return n;
    }
    int ObjectCount()
    {
        int n = 0;
        for (CGameObject* obj = List().Head(); obj; obj = obj->Next())
            ++n;
        return n;
    }
};

TEST_F(HiscoreTables, RecordFieldsAsAssembled)
{
    CByteCursor after;
    CHiscoreTable* table = Table(kTableRecord, &after);
    EXPECT_EQ(after.pos, kTableRecord.data() + 78);
    EXPECT_FALSE(after.overrun);
    EXPECT_EQ(table->GetType(), 56);
    EXPECT_EQ(table->IsKindOf(4097), 1);
    EXPECT_EQ(table->Layer(), 5);
    EXPECT_EQ(table->X(), 150 * 256);
    EXPECT_EQ(table->Y(), 40 * 256);
    EXPECT_EQ(table->TextId(), 0x0102);
    EXPECT_EQ(table->Flags(), 0x04E3);
    EXPECT_EQ(table->LinkedId(), 0x0203);
    EXPECT_EQ(table->ValueToSetId(), 0x31);
    EXPECT_EQ(table->ValueToSet(), 0x32);
    EXPECT_EQ(table->Slot(0).type, 1u);
    EXPECT_EQ(table->Slot(0).param, 7u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table->OwnColour(i), (Bytes{0x0D, 0x12, 0x1B, 0x24}[i]));
    EXPECT_EQ(table->BoundId(), 51);
    EXPECT_EQ(table->BoundValue(), 0x0201);
    EXPECT_EQ(table->ControlId(), 0x55);
    EXPECT_EQ(table->Font(), fontSet->GetFont(1));
    EXPECT_EQ(table->ColumnWidth(), 100u);
    EXPECT_EQ(table->RowHeight(), 12);
    EXPECT_EQ(table->FileIndex(), 1u);
    EXPECT_EQ(table->NameLabel(0), nullptr);  // no rows before the focus
    EXPECT_EQ(ObjectCount(), 1);
}

TEST_F(HiscoreTables, WriterMatchesTheAssembledRecord)
{
    SHiscoreTableDesc desc;
    desc.head.lead = 0xEE;
    desc.head.layer = 5;
    desc.head.x = 150;
    desc.head.y = 40;
    SMenuControlDesc& c = desc.head.control;
    c.textId = 0x0102;
    c.flags = 0x04E3;
    c.linkedId = 0x0203;
    c.valueToSetId = 0x31;
    c.valueToSet = 0x32;
    c.slots[0] = {1, 7, {}};
    c.colours[0] = 0x0D;
    c.colours[1] = 0x12;
    c.colours[2] = 0x1B;
    c.colours[3] = 0x24;
    c.boundId = 51;
    c.boundValue = 0x0201;
    c.controlId = 0x55;
    c.reserved = 0xFFFF;
    desc.unread = 0xAAAA;
    desc.fontId = 1;
    desc.unread2 = 0xBBBBBBBB;
    desc.columnWidth = 100;
    desc.rowHeight = 12;
    const Bytes written = HiscoreTableRecordBytes(desc);
    EXPECT_EQ(written, kTableRecord);

    desc.rowHeight = -7;  // rows may go upward
    const Bytes up = HiscoreTableRecordBytes(desc);
    CHiscoreTable* table = Table(up);
    EXPECT_EQ(table->RowHeight(), -7);
    EXPECT_EQ(table->ColumnWidth(), 100u);
    EXPECT_EQ(table->BoundValue(), 0x0201);
}

// File 1 as a player would see it: rows best first at x 150 - 50 + 8 = 108
// (names, left edge) and 150 + 50 + 8 = 208 (scores, right edge), y 40 + 12r.
TEST_F(HiscoreTables, RowsFromAHandMadeFile)
{
    ASSERT_TRUE(folder.WriteRaw("hiscores1.dat", HiscoreFile(kFileRows)));
    CHiscoreTable* table = Table(kTableRecord);
    table->SetFocus(true);
    EXPECT_EQ(ObjectCount(), 21);
    const char* const names[10] = {"ACE", "BRAVO",   "~~~~~~~~", "CHARLIE",      "DELTA",
                                   "E",   "FOXTROT", "GOLF",     "HOTELINDIAJU", "K"};
    const char* const scores[10] = {"3000000000", "80000", "70500", "61000", "50000",
                                    "40000",      "30001", "20002", "999",   "0"};
    for (int r = 0; r < 10; ++r)
    {
        CMenuLabel* name = table->NameLabel(r);
        CMenuLabel* score = table->ScoreLabel(r);
        ASSERT_NE(name, nullptr) << r;
        ASSERT_NE(score, nullptr) << r;
        EXPECT_STREQ(name->Text(), names[r]) << r;
        EXPECT_STREQ(score->Text(), scores[r]) << r;
        EXPECT_EQ(name->x, 108 * 256) << r;
        EXPECT_EQ(score->x, 208 * 256) << r;
        EXPECT_EQ(name->y, (40 + 12 * r) * 256) << r;
        EXPECT_EQ(score->y, (40 + 12 * r) * 256) << r;
        EXPECT_EQ(name->AppearanceDelay(), 4 * r) << r;
        EXPECT_EQ(score->AppearanceDelay(), 4 * r) << r;
        for (CMenuLabel* label : {name, score})
        {
            EXPECT_EQ(label->GetType(), 35);
            EXPECT_EQ(label->Font(), fontSet->GetFont(1));
            EXPECT_EQ(label->layer, 5);
            EXPECT_EQ(label->colourOffset, 16);
            EXPECT_EQ(label->visible, 1);
            EXPECT_EQ(label->screenCoords, 1);
            EXPECT_EQ(label->Flags(), 0x62);  // 0x04E3: the low byte, less 0x01 and 0x80
            EXPECT_EQ(label->LinkedId(), 0x0203);
            EXPECT_EQ(label->BoundId(), 51);
            EXPECT_EQ(label->BoundValue(), 0x0201);
            EXPECT_EQ(label->ControlId(), 0);
            EXPECT_EQ(label->Host(), &host);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(label->OwnColour(i), (Bytes{0x0D, 0x12, 0x1B, 0x24}[i]));
        }
    }
    // "ACE": 14 pixels in a box of 16, left edge on x: offset 8. "80000":
    // 24 pixels in 24, right edge on x: offset 24 - 12 - 24 = -12.
    EXPECT_EQ(table->NameLabel(0)->spriteOffsetX, 8 * 256);
    EXPECT_EQ(table->ScoreLabel(1)->spriteOffsetX, -12 * 256);

    // Entering the page again leaves the rows' texts alone, and a second
    // focus makes nothing new.
    for (CGameObject* obj = List().Head(); obj; obj = obj->Next())
        static_cast<CMenuControl*>(obj)->OnPageEnter();
    table->SetFocus(true);
    table->OnFocus();
    EXPECT_EQ(ObjectCount(), 21);
    EXPECT_STREQ(table->NameLabel(2)->Text(), "~~~~~~~~");
    EXPECT_STREQ(table->ScoreLabel(0)->Text(), "3000000000");
}

// Two labels a row; row r is drawn from frame 4r on (frames counted from 0),
// although the table sets its focus again every frame.
TEST_F(HiscoreTables, RowsAppearFourFramesApart)
{
    CHiscoreTable* table = Table(TableRecord(0x0011, 0));
    table->SetFocus(true);
    const int expected[13] = {2, 2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 6, 8};
    for (int frame = 0; frame < 13; ++frame)
        EXPECT_EQ(Frame(2), expected[frame]) << frame;
    for (int frame = 13; frame < 36; ++frame)
        (void)Frame(2);
    EXPECT_EQ(Frame(2), 20);
    EXPECT_TRUE(table->IsFocused());
}

TEST_F(HiscoreTables, CheckedWhileOption103EqualsTheBoundValue)
{
    struct
    {
        u16 flags;
        i32 option;
        bool checked;
    } const cases[] = {
        {0x0000, 2, true},  {0x0000, 3, false}, {0x0040, 2, true},
        {0x0040, 0, false}, {0x1000, 2, true},  {0x0020, 1, false},
    };
    for (const auto& k : cases)
    {
        app.values[103] = k.option;
        app.values[51] = 2;  // the bound id says checked; only 103 counts
        CHiscoreTable* table = Table(TableRecord(k.flags, 2));
        table->Draw();
        EXPECT_EQ(table->IsChecked(), k.checked) << k.flags << " " << k.option;
        delete table;
    }
}

// The table's focus goes to every row: a table that shows focus (0x10)
// gives its rows the focus, and losing it takes it from them.
TEST_F(HiscoreTables, RowsTakeTheTablesFocus)
{
    CHiscoreTable* table = Table(TableRecord(0x0010, 0));
    table->SetFocus(true);
    table->Draw();
    for (int r = 0; r < 10; ++r)
        EXPECT_TRUE(table->NameLabel(r)->IsFocused() && table->ScoreLabel(r)->IsFocused()) << r;
    table->SetFocus(false);
    table->Draw();
    for (int r = 0; r < 10; ++r)
        EXPECT_FALSE(table->NameLabel(r)->IsFocused() || table->ScoreLabel(r)->IsFocused()) << r;
    EXPECT_EQ(ObjectCount(), 21);  // losing the focus keeps the rows
}

// File numbers: the bound value's low byte. 2 and every number past it (up
// to 255) read the endless table "hiscores2.dat"; a missing file 1 and a
// file 0 of 159 bytes give the defaults.
TEST_F(HiscoreTables, FileNumberPicksTheTable)
{
    auto rows = kFileRows;
    rows[0] = {"ENDLESS", 123456};
    ASSERT_TRUE(folder.WriteRaw("hiscores2.dat", HiscoreFile(rows)));
    Bytes cut = HiscoreFile(kFileRows);
    cut.pop_back();
    ASSERT_TRUE(folder.WriteRaw("hiscores0.dat", cut));
    struct
    {
        u16 bound;
        const char* top;
        u32 topScore;
        const char* last;
    } const cases[] = {
        {0x0002, "ENDLESS", 123456, "K"},      {0x0302, "ENDLESS", 123456, "K"},
        {0x0003, "ENDLESS", 123456, "K"},      {0x00FF, "ENDLESS", 123456, "K"},
        {0x0000, "ZARNIX", 100000, "POLARIS"}, {0x0001, "ZARNIX", 100000, "POLARIS"},  // no file 1
    };
    for (const auto& k : cases)
    {
        CHiscoreTable* table = Table(TableRecord(0, k.bound));
        EXPECT_STREQ(table->Entries().rows[0].name, k.top) << k.bound;
        EXPECT_EQ(table->Entries().rows[0].score, k.topScore) << k.bound;
        EXPECT_STREQ(table->Entries().rows[9].name, k.last) << k.bound;
        table->SetFocus(true);
        EXPECT_STREQ(table->NameLabel(0)->Text(), k.top) << k.bound;
        table->OnPageLeave();
        delete table;
        List().DeleteDeferred();
    }
    EXPECT_EQ(ObjectCount(), 0);
}

TEST_F(HiscoreTables, PageLeaveDeletesTheRows)
{
    CHiscoreTable* table = Table(TableRecord(0x0001, 0));
    table->SetFocus(true);
    ASSERT_EQ(ObjectCount(), 21);
    table->OnPageLeave();
    EXPECT_EQ(ObjectCount(), 1);
    EXPECT_EQ(List().Head(), table);
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(table->NameLabel(r), nullptr);
    List().DeleteDeferred();
    table->OnPageLeave();  // nothing left to leave
    EXPECT_EQ(ObjectCount(), 1);
    // Focus again (a page entered anew would make a new table): the rows come back.
    table->SetFocus(true);
    EXPECT_EQ(ObjectCount(), 21);
}

// Rows another owner ended are forgotten, not touched, and made again on
// the next focus; a font id past the font set gives rows without a font.
TEST_F(HiscoreTables, RowsEndedElsewhereAndAMissingFont)
{
    CHiscoreTable* table = Table(TableRecord(0x0010, 0, 40));
    EXPECT_EQ(table->Font(), nullptr);
    table->SetFocus(true);
    CMenuLabel* third = table->NameLabel(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Font(), nullptr);
    List().DeferDelete(third);
    List().DeleteDeferred();
    EXPECT_EQ(table->NameLabel(3), nullptr);
    table->Draw();  // row 3 is made again
    ASSERT_NE(table->NameLabel(3), nullptr);
    EXPECT_EQ(ObjectCount(), 21);
    EXPECT_EQ(table->NameLabel(3)->AppearanceDelay(), 12);
    table->OnPageLeave();
    List().DeleteDeferred();
    EXPECT_EQ(ObjectCount(), 1);
}

// A row ended elsewhere whose address the arena gives to another page's
// label: the table does not take the newcomer for its row, neither lighting
// it with its focus nor ending it when the page is left; it makes its own
// row again.
TEST_F(HiscoreTables, ALabelMadeWhereAnEndedRowWasIsNotTheRow)
{
    CHiscoreTable* table = Table(TableRecord(0x0001, 0));
    table->SetFocus(true);
    CMenuLabel* third = table->NameLabel(3);
    ASSERT_NE(third, nullptr);
    List().DeferDelete(third);
    List().DeleteDeferred();
    auto* stranger = new (&app) CMenuLabel(&app);
    ASSERT_EQ(static_cast<void*>(stranger), static_cast<void*>(third)) << "the arena gave the address again";
    List().AddTail(stranger);

    EXPECT_EQ(table->NameLabel(3), nullptr);
    table->Draw();
    EXPECT_FALSE(stranger->IsFocused()) << "the table's focus reached a label it does not own";
    ASSERT_NE(table->NameLabel(3), nullptr) << "row 3 is made again";
    EXPECT_NE(table->NameLabel(3), stranger);
    table->OnPageLeave();
    List().DeleteDeferred();
    EXPECT_EQ(ObjectCount(), 2);
    EXPECT_TRUE(List().Contains(stranger)) << "leaving the page ended a label the table does not own";
}

TEST_F(HiscoreTables, ACutRecordReadsZerosAndStaysInside)
{
    const Bytes cut(kTableRecord.begin(), kTableRecord.begin() + 70);
    CByteCursor after;
    CHiscoreTable* table = Table(cut, &after);
    EXPECT_TRUE(after.overrun);
    EXPECT_EQ(after.pos, cut.data() + cut.size());
    EXPECT_EQ(table->ColumnWidth(), 0u);
    EXPECT_EQ(table->RowHeight(), 0);
    EXPECT_EQ(table->Font(), fontSet->GetFont(1));
}
}  // namespace
