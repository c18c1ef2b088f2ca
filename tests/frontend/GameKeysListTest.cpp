// The key redefinition list: its record, its rows, redefining a key by keys
// and by the pointer, a key another row held, refused host codes, the
// defaults row, committing through control 1 into the key map and the
// settings image "game.cfg" is written from, cancelling, and the labels'
// places and colours.
//
// Records are assembled byte by hand. The font has one width for every glyph
// (4 pixels, spacing 1, line height 5); its colour i is 0x1000 + i, so a
// palette bank b shows as 0x1000 + 16 b in the first colour a label takes.
#include "frontend/CGameKeysList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CKeyState.h"
#include "engine/CListenerList.h"
#include "engine/CLocStrings.h"
#include "engine/CSettings.h"
#include "frontend/MenuControls.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "graphics/CSprite.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTextItem.h"
#include "tests/frontend/MenuTestKit.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/MenuWriters.h"
#include "tools/writers/StringTableWriter.h"

namespace
{
using Bytes = std::vector<u8>;

// The language's strings; the record names them by these indices.
const std::vector<std::string> kTexts = {
    "XX",     "UP",       "DOWN",     "LEFT",      "RIGHT",  "FIRE", "SPECIAL", "EXIT", "DEFAULTS",
    "ARR UP", "ARR DOWN", "ARR LEFT", "ARR RIGHT", "RETURN", "BACK", "SPACE",   "KEY",  "NONE",
};

// The record's 42 string ids: row names 0-5 and 8, the defaults row 9, the
// arrows 10-13, Return 14, Backspace 17, space 22, any other key 40, no key
// 41. The unused ones name 0x0300 + index (past the table: no text).
std::vector<u16> StringIds(u16 exitId = 7)
{
    std::vector<u16> ids(42);
    for (u16 i = 0; i < 42; ++i)
        ids[i] = static_cast<u16>(0x0300 + i);
    const u16 used[][2] = {{0, 1},   {1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 6},   {9, 8},   {10, 9},
                           {11, 10}, {12, 11}, {13, 12}, {14, 13}, {17, 14}, {22, 15}, {40, 16}, {41, 17}};
    for (const auto& u : used)
        ids[u[0]] = u[1];
    ids[8] = exitId;
    return ids;
}

// Lead 0xEE, layer 5 (the list draws on 7 all the same), x 40, y 50; text
// id 0x0101, flags 0x1020 (starts disabled, own colours), linked id 0x0203,
// value-to-set 0x31 / 0x32, no actions, colours 0x09 (blend 1, bank 1), 0x12
// (2, 2), 0x1B (3, 3), 0x24 (4, 4), bound id 0x0405 value 0x0607, control
// id 0x77, reserved 0xFFFF; alignment 0x0009 (name left edge, key right
// edge, defaults centred), font 1, row height 12, columns 10, 150, 80.
Bytes ListRecord(u16 exitId = 7)
{
    Bytes b = {0xEE, 0x05, 40, 0, 50, 0};
    b.insert(b.end(), {0x01, 0x01, 0x20, 0x10, 0x03, 0x02, 0x31, 0x32});
    for (int i = 0; i < 10; ++i)
        b.insert(b.end(), {0, 0, 0, 0});
    b.insert(b.end(), {0x09, 0x12, 0x1B, 0x24, 0x05, 0x04, 0x07, 0x06, 0x77, 0x00, 0xFF, 0xFF});
    b.insert(b.end(), {0x09, 0x00, 0x01, 0x00, 12, 0, 10, 0, 150, 0, 80, 0});
    for (const u16 id : StringIds(exitId))
        Put16(b, id);
    return b;
}

// Control 1 (the page's "done"): confirm goes to page 5, fire runs command
// 2; control 2: confirm goes to page 6.
Bytes CommitControl(u16 id)
{
    Bytes b = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
    {
        const u16 type = i == 4 ? 2 : i == 5 ? 3 : 0;
        const u16 param = i == 4 ? static_cast<u16>(id + 4) : i == 5 ? 2 : 0;
        Put16(b, type);
        Put16(b, param);
    }
    b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    Put16(b, id);
    Put16(b, 0);
    return b;
}

class CTestHost : public CMenuControlHost
{
public:
    u8 StateColour(int state) const override { return static_cast<u8>(0x30 + state); }
    u32 AnimationStart() const override { return 0; }
    void SetNavigatorFocus(CMenuControl* control) override { focus = control; }
    CMenuControl* focus = nullptr;
};

class CPlainControl : public CMenuControl
{
public:
    explicit CPlainControl(CEngine* engine) : CMenuControl(engine) {}
};

using menutest::EvenFont;

struct GameKeysList : ::testing::Test
{
    CApplication app;
    CSettings settings;
    Bytes table, fontFile, record = ListRecord();
    CFontSet* fontSet = nullptr;
    CScreen* screen = nullptr;
    CLevelBase* level = nullptr;
    CLocStrings* strings = nullptr;
    CTestHost host;
    CPlainControl* done = nullptr;
    CPlainControl* other = nullptr;
    CGameKeysList* list = nullptr;
    SMenuRequest request;

    void SetUp() override
    {
        new CHeap(&app);
        app.drawQueue = new (&app) CDrawQueue(&app);
        app.listeners = new CListenerList;
        app.settings = &settings;
        CKeyMap::SetDefaultKeys(settings.hostKeys);
        app.keyMap.LoadDefaults(nullptr);
        app.keyMap.engine = &app;  // bound: raw host keys reach the listener
        level = new (&app) CLevelBase(&app, 0);
        ASSERT_NE(level, nullptr);
        app.level = level;

        SStringTableDesc desc;
        desc.languages = {{"English", 1252}};
        for (const std::string& text : kTexts)
            desc.strings.push_back({text});
        std::string error;
        ASSERT_TRUE(StringTableFile(desc, &table, &error)) << error;
        strings = new (&app) CLocStrings(&app);
        ASSERT_NE(strings, nullptr);
        strings->UseTables(table.data(), table.size(), table.data(), table.size());

        fontFile = FontFile({EvenFont(), EvenFont()});
        fontSet = new (&app) CFontSet(&app);
        ASSERT_NE(fontSet, nullptr);
        fontSet->LoadFromMemory(fontFile.data(), fontFile.size(), true);
        screen = new (&app) CScreen(&app);
        ASSERT_NE(screen, nullptr);
        screen->fonts = fontSet;
        app.screen = screen;

        done = Plain(CommitControl(1));
        other = Plain(CommitControl(2));
    }
    void TearDown() override
    {
        delete level;
        app.level = nullptr;
        app.screen = nullptr;
        screen->fonts = nullptr;
        delete screen;
        delete fontSet;
        delete strings;
        delete app.drawQueue;
        app.drawQueue = nullptr;
        app.settings = nullptr;
    }

    CPlainControl* Plain(const Bytes& common)
    {
        auto* control = new (&app) CPlainControl(&app);
        EXPECT_NE(control, nullptr);
        control->Load(CByteCursor(common.data(), common.size()), &host);
        level->GetObjectList()->AddTail(control);
        return control;
    }
    CGameKeysList* Make(const Bytes& bytes)
    {
        const CByteCursor body(bytes.data(), bytes.size());
        auto* made = static_cast<CGameKeysList*>(CreateMenuControl(&app, 80, body, &host));
        EXPECT_NE(made, nullptr);
        EXPECT_EQ(made->Load(body, &host).pos, body.pos);
        made->SetStrings(strings);
        level->GetObjectList()->AddTail(made);
        return made;
    }
    // The list made, its page entered and the list focused.
    void Enter()
    {
        list = Make(record);
        list->SetStrings(strings);
        list->OnPageEnter();
        list->SetFocus(true);
    }
    u32 Key(u32 key) { return list->HandleKey(key, &request); }
    void HostKey(u32 code)
    {
        app.keyMap.OnHostKey(code, true);
        app.keyMap.OnHostKey(code, false);
    }
    void Frame() { app.drawQueue->ClearLayers(0x1FF); }
};

TEST_F(GameKeysList, RecordFieldsAsAssembled)
{
    list = Make(record);
    EXPECT_EQ(list->GetType(), 80);
    EXPECT_EQ(list->IsKindOf(4097), 1);
    EXPECT_EQ(list->X(), 40 * 256);
    EXPECT_EQ(list->Y(), 50 * 256);
    EXPECT_EQ(list->Layer(), 7);
    EXPECT_EQ(list->TextId(), 0x0101);
    EXPECT_EQ(list->Flags(), 0x1020);
    EXPECT_FALSE(list->IsDisabled());  // the list never starts disabled
    EXPECT_EQ(list->LinkedId(), 0x0203);
    EXPECT_EQ(list->ValueToSetId(), 0x31);
    EXPECT_EQ(list->ValueToSet(), 0x32);
    EXPECT_EQ(list->OwnColour(0), 0x09);
    EXPECT_EQ(list->OwnColour(3), 0x24);
    EXPECT_EQ(list->BoundId(), 0x0405);
    EXPECT_EQ(list->BoundValue(), 0x0607);
    EXPECT_EQ(list->ControlId(), 0x77);
    EXPECT_EQ(list->Alignment(), 0x0009);
    EXPECT_EQ(list->ListFont(), fontSet->GetFont(1));
    EXPECT_EQ(list->RowHeight(), 12);
    EXPECT_EQ(list->Column(0), 10);
    EXPECT_EQ(list->Column(1), 150);
    EXPECT_EQ(list->Column(2), 80);
    EXPECT_EQ(list->StringId(0), 1);
    EXPECT_EQ(list->StringId(7), 0x0307);
    EXPECT_EQ(list->StringId(41), 17);
    EXPECT_EQ(list->RowCount(), 0u);
    EXPECT_EQ(list->Mode(), 0);
    EXPECT_EQ(app.keyMap.listener, list);
    for (int k = 0; k < 24; ++k)
        EXPECT_EQ(list->WorkingKeys()[k], app.keyMap.hostKeys[k]) << k;
    EXPECT_TRUE(list->HitTest(-5000, 9000));
    delete list;
    EXPECT_EQ(app.keyMap.listener, nullptr);
}

TEST_F(GameKeysList, WriterMatchesTheAssembledRecord)
{
    SKeyListDesc d;
    d.head.lead = 0xEE;
    d.head.layer = 5;
    d.head.x = 40;
    d.head.y = 50;
    SMenuControlDesc& c = d.head.control;
    c.textId = 0x0101;
    c.flags = 0x1020;
    c.linkedId = 0x0203;
    c.valueToSetId = 0x31;
    c.valueToSet = 0x32;
    c.colours[0] = 0x09;
    c.colours[1] = 0x12;
    c.colours[2] = 0x1B;
    c.colours[3] = 0x24;
    c.boundId = 0x0405;
    c.boundValue = 0x0607;
    c.controlId = 0x77;
    c.reserved = 0xFFFF;
    d.alignment = 9;
    d.fontId = 1;
    d.rowHeight = 12;
    d.columns[0] = 10;
    d.columns[1] = 150;
    d.columns[2] = 80;
    const std::vector<u16> ids = StringIds();
    for (int i = 0; i < 42; ++i)
        d.stringIds[i] = ids[i];
    const Bytes written = KeyListRecordBytes(d);
    EXPECT_EQ(written, record);
    // What the writer wrote reads back as the record's fields.
    list = Make(written);
    EXPECT_EQ(list->ControlId(), 0x77);
    EXPECT_EQ(list->Column(2), 80);
    EXPECT_EQ(list->StringId(22), 15);
}

TEST_F(GameKeysList, RowsOfTheSevenActions)
{
    Enter();
    ASSERT_EQ(list->RowCount(), 7u);
    const u16 keys[] = {16, 17, 14, 15, 10, 11, 18};
    const char* names[] = {"UP", "DOWN", "LEFT", "RIGHT", "FIRE", "SPECIAL", "EXIT"};
    for (u32 r = 0; r < 7; ++r)
    {
        EXPECT_EQ(list->RowKey(r), keys[r]) << r;
        EXPECT_STREQ(list->RowName(r), names[r]) << r;
    }
    EXPECT_EQ(list->Selected(), 0u);
    EXPECT_EQ(done->Listener(), list);
    EXPECT_EQ(other->Listener(), nullptr);
    // Entering again lists the same rows once.
    list->OnPageEnter();
    EXPECT_EQ(list->RowCount(), 7u);
}

TEST_F(GameKeysList, ARowWithoutTextIsNotListed)
{
    record = ListRecord(0x0390);  // the exit row's string: past the table
    Enter();
    ASSERT_EQ(list->RowCount(), 6u);
    EXPECT_EQ(list->RowKey(5), 11);
}

TEST_F(GameKeysList, KeyNames)
{
    list = Make(record);
    struct
    {
        u32 code;
        const char* name;
    } const rows[] = {
        {38, "ARR UP"}, {40, "ARR DOWN"}, {37, "ARR LEFT"},    {39, "ARR RIGHT"},
        {13, "RETURN"}, {8, "BACK"},      {32, "SPACE"},       {0, "NONE"},
        {'Q', "Q"},     {'7', "7"},       {0x70, "KEY (112)"}, {0x1B, "KEY (27)"},
    };
    for (const auto& row : rows)
    {
        char out[64];
        list->KeyName(row.code, out, sizeof out);
        EXPECT_STREQ(out, row.name) << row.code;
    }
}

// Down to the second row, confirm, press W: the down action takes W; the
// key map itself is not changed until control 1 acts.
TEST_F(GameKeysList, RedefiningAKeyByKeys)
{
    Enter();
    EXPECT_EQ(Key(17), 0u);
    EXPECT_EQ(list->Selected(), 1u);
    EXPECT_EQ(Key(13), 0u);
    EXPECT_EQ(list->Mode(), 1);
    EXPECT_EQ(Key(17), 0u);  // waiting: keys do nothing
    EXPECT_EQ(list->Selected(), 1u);
    HostKey('W');
    EXPECT_EQ(list->WorkingKeys()[17], 'W');
    EXPECT_EQ(list->Mode(), 0);  // W stands for no game key: nothing to swallow
    EXPECT_EQ(app.keyMap.hostKeys[17], 0x28);
    EXPECT_EQ(settings.hostKeys[17], 0x28);
    EXPECT_EQ(Key(16), 0u);
    EXPECT_EQ(list->Selected(), 0u);
    EXPECT_EQ(Key(16), 0u);  // at the first row the key goes to the slots
    EXPECT_EQ(list->Selected(), 0u);
}

// The up row takes the fire row's key Q, which the fire row loses. Q maps to
// fire in the key map, so the key event that follows the press is
// swallowed.
TEST_F(GameKeysList, AKeyAnotherRowHeldIsTakenFromIt)
{
    Enter();
    EXPECT_EQ(Key(10), 0u);  // fire confirms as well
    EXPECT_EQ(list->Mode(), 1);
    HostKey('Q');
    EXPECT_EQ(list->WorkingKeys()[16], 'Q');
    EXPECT_EQ(list->WorkingKeys()[10], 0);  // the fire row no longer has it
    EXPECT_EQ(list->Mode(), 2);
    EXPECT_EQ(Key(17), 0u);  // swallowed
    EXPECT_EQ(list->Selected(), 0u);
    EXPECT_EQ(list->Mode(), 0);
    EXPECT_EQ(Key(17), 0u);
    EXPECT_EQ(list->Selected(), 1u);
    // A key outside the rows keeps its host code: confirm (13) and the down
    // row may both have Return.
    EXPECT_EQ(Key(11), 0u);
    HostKey(0x0D);
    EXPECT_EQ(list->WorkingKeys()[17], 0x0D);
    EXPECT_EQ(list->WorkingKeys()[13], 0x0D);
    list->Draw();
    char name[64];
    list->KeyName(list->WorkingKeys()[10], name, sizeof name);
    EXPECT_STREQ(name, "NONE");
    EXPECT_STREQ(list->KeyLabel(4)->Text(), "NONE");
    EXPECT_STREQ(list->KeyLabel(0)->Text(), "Q");
    EXPECT_STREQ(list->KeyLabel(1)->Text(), "RETURN");
}

// Codes the table cannot hold (0, the pointer's two, past 254) are refused:
// the list keeps waiting and the table keeps its keys.
TEST_F(GameKeysList, HostCodesOutOfRangeAreRefused)
{
    Enter();
    (void)Key(13);
    for (const u32 code : {0u, 0x15u, 0x16u, 0xFFu, 0x100u, 0x10026u, 0xFFFFFFFFu})
    {
        list->OnHostKey(code);
        EXPECT_EQ(list->Mode(), 1) << code;
        EXPECT_EQ(list->WorkingKeys()[16], 0x26) << code;
    }
    list->OnHostKey(0xFE);
    EXPECT_EQ(list->WorkingKeys()[16], 0xFE);
    EXPECT_EQ(list->Mode(), 0);
}

// Control 1's page change stores the table in the key map and the settings
// record; the settings image puts key k's code at 14 + 2k.
TEST_F(GameKeysList, Control1CommitsTheSavedMap)
{
    Enter();
    (void)Key(13);
    HostKey('W');  // up: W
    EXPECT_EQ(done->HandleKey(13, &request), 2u);
    EXPECT_EQ(request.param, 5u);
    EXPECT_EQ(app.keyMap.hostKeys[16], 'W');
    EXPECT_EQ(settings.hostKeys[16], 'W');
    EXPECT_EQ(settings.hostKeys[17], 0x28);
    EXPECT_EQ(done->Listener(), nullptr);  // it stopped listening
    u8 image[CSettings::kImageSize] = {};
    ASSERT_EQ(settings.Write(&app, image), CSettings::kImageSize);
    EXPECT_EQ(image[14 + 2 * 16], 0x57);
    EXPECT_EQ(image[15 + 2 * 16], 0x00);
    EXPECT_EQ(image[14 + 2 * 17], 0x28);
    EXPECT_EQ(image[14 + 2 * 10], 0x51);
    // The map now maps W to up.
    EXPECT_EQ(app.keyMap.MapKey('W', nullptr), 16);
}

TEST_F(GameKeysList, Control1CommandCommitsToo)
{
    Enter();
    (void)Key(17);
    (void)Key(13);
    HostKey('S');
    EXPECT_EQ(done->HandleKey(10, &request), 3u);
    EXPECT_EQ(settings.hostKeys[17], 'S');
}

// Leaving by another control, or losing the focus while waiting, drops the
// edits: nothing reaches the map or the settings.
TEST_F(GameKeysList, CancellingStoresNothing)
{
    Enter();
    (void)Key(13);
    list->SetFocus(false);
    list->Draw();
    EXPECT_EQ(list->Mode(), 0);  // no longer the focus: waiting ends
    HostKey('W');
    EXPECT_EQ(list->WorkingKeys()[16], 0x26);
    list->SetFocus(true);
    (void)Key(13);
    HostKey('W');
    EXPECT_EQ(list->WorkingKeys()[16], 'W');
    EXPECT_EQ(other->HandleKey(13, &request), 2u);  // control 2: page 6
    EXPECT_EQ(app.keyMap.hostKeys[16], 0x26);
    EXPECT_EQ(settings.hostKeys[16], 0x26);
    list->Draw();
    const u32 labels = 7 * 2 + 1;
    u32 count = 0;
    for (CGameObject* o = level->GetObjectList()->Head(); o; o = o->Next())
        ++count;
    EXPECT_EQ(count, 3 + labels);
    list->OnPageLeave();
    EXPECT_EQ(list->RowCount(), 0u);
    EXPECT_EQ(done->Listener(), nullptr);
    level->GetObjectList()->DeleteDeferred();
    count = 0;
    for (CGameObject* o = level->GetObjectList()->Head(); o; o = o->Next())
        ++count;
    EXPECT_EQ(count, 3u);
    // Entering again starts from the key map.
    list->OnPageEnter();
    EXPECT_EQ(list->WorkingKeys()[16], 0x26);
}

// The defaults row restores the defaults in the key map at once; the
// settings wait for control 1.
TEST_F(GameKeysList, DefaultsRowRestoresAtOnce)
{
    app.keyMap.hostKeys[10] = 0x20;
    settings.hostKeys[10] = 0x20;
    Enter();
    EXPECT_EQ(list->WorkingKeys()[10], 0x20);
    for (int i = 0; i < 9; ++i)
        (void)Key(17);
    EXPECT_EQ(list->Selected(), 7u);  // the defaults row, and no further
    EXPECT_EQ(Key(13), 0u);
    EXPECT_EQ(list->Mode(), 0);
    EXPECT_EQ(list->WorkingKeys()[10], 0x51);
    EXPECT_EQ(app.keyMap.hostKeys[10], 0x51);
    EXPECT_EQ(settings.hostKeys[10], 0x20);
    (void)done->HandleKey(13, &request);
    EXPECT_EQ(settings.hostKeys[10], 0x51);
}

// Rows from y 50, 12 pixels each, the defaults row the eighth: the pointer
// hits y 50..145. A press selects the row; a second press acts on it.
TEST_F(GameKeysList, PointerPresses)
{
    Enter();
    struct
    {
        i32 y;
        u32 answer, selected;
        u8 mode;
    } const rows[] = {
        {49, 0, 0, 0},   // above
        {146, 0, 0, 0},  // below the defaults row: ignored
        {75, 3, 2, 0},   // (75 - 50) / 12 = row 2
        {84, 3, 2, 1},   // row 2 again: wait for its key
    };
    for (const auto& row : rows)
    {
        app.keyMap.pointerY = row.y;
        request.type = 9;
        EXPECT_EQ(Key(21), row.answer) << row.y;
        EXPECT_EQ(request.type, row.answer ? 0u : 9u) << row.y;
        EXPECT_EQ(list->Selected(), row.selected) << row.y;
        EXPECT_EQ(list->Mode(), row.mode) << row.y;
    }
    HostKey('Z');
    EXPECT_EQ(list->WorkingKeys()[14], 'Z');
    app.keyMap.hostKeys[11] = 0x20;
    app.keyMap.pointerY = 145;  // 95 / 12 = 7: the defaults row
    EXPECT_EQ(Key(21), 3u);
    EXPECT_EQ(list->Selected(), 7u);
    EXPECT_EQ(Key(21), 3u);
    EXPECT_EQ(app.keyMap.hostKeys[11], 0x41);
    EXPECT_EQ(list->WorkingKeys()[14], 0x25);
}

TEST_F(GameKeysList, RowHeightZeroIsNeverHit)
{
    record[6 + 60 + 4] = 0;  // row height (head, common record, alignment, font)
    Enter();
    app.keyMap.pointerY = 50;
    EXPECT_EQ(Key(21), 0u);
}

// Labels: name at (40 + 10, 50 + 12 r) with its left edge there, key at
// (190, the same) with its right edge there, the defaults row centred at
// (120, 134). Colours: a row not selected has its name in c1 (bank 2, blend
// 2) and its key in bank c3 (4), blend c1 (2); the selected row of the
// focused list its name in bank c0 (1) blend c3 (4) and its key in c3;
// while waiting its name in c2 (3, 3) and its key shown in bank c0 (1),
// blend c2 (3).
TEST_F(GameKeysList, LabelsPlacesAndColours)
{
    Enter();
    (void)Key(17);
    list->Draw();
    CTextItem* name2 = list->NameLabel(2);
    ASSERT_NE(name2, nullptr);
    EXPECT_STREQ(name2->Text(), "LEFT");
    EXPECT_EQ(name2->x, 50 * 256);
    EXPECT_EQ(name2->y, 74 * 256);
    EXPECT_EQ(name2->layer, 7);
    EXPECT_EQ(name2->spriteOffsetX, (24 / 2) * 256);  // "LEFT": 19 pixels in a 24-pixel box, left edge
    CTextItem* key0 = list->KeyLabel(0);
    EXPECT_STREQ(key0->Text(), "ARR UP");
    EXPECT_EQ(key0->x, 190 * 256);
    EXPECT_EQ(key0->y, 50 * 256);
    CTextItem* defaults = list->DefaultsLabel();
    ASSERT_NE(defaults, nullptr);
    EXPECT_STREQ(defaults->Text(), "DEFAULTS");
    EXPECT_EQ(defaults->x, 120 * 256);
    EXPECT_EQ(defaults->y, 134 * 256);

    struct
    {
        CTextItem* label;
        u16 bankColour;
        u8 blend;
    } idle[] = {
        {list->NameLabel(0), 0x1000 + 32, 2}, {list->KeyLabel(0), 0x1000 + 64, 2},
        {list->NameLabel(1), 0x1000 + 16, 4}, {list->KeyLabel(1), 0x1000 + 64, 4},
        {defaults, 0x1000 + 32, 2},
    };
    for (const auto& row : idle)
    {
        EXPECT_EQ(row.label->Sprite()->palette[0], row.bankColour) << row.label->Text();
        EXPECT_EQ(row.label->blend, row.blend) << row.label->Text();
        EXPECT_EQ(row.label->Sprite()->blend, row.blend) << row.label->Text();
    }
    (void)Key(13);
    list->Draw();
    EXPECT_EQ(list->NameLabel(1)->Sprite()->palette[0], 0x1000 + 48);
    EXPECT_EQ(list->NameLabel(1)->blend, 3);
    EXPECT_EQ(list->KeyLabel(1)->Sprite()->palette[0], 0x1000 + 16);
    EXPECT_EQ(list->KeyLabel(1)->blend, 3);
    // Not focused: every row as not selected, and waiting ends.
    list->SetFocus(false);
    list->Draw();
    EXPECT_EQ(list->Mode(), 0);
    EXPECT_EQ(list->NameLabel(1)->Sprite()->palette[0], 0x1000 + 32);
    EXPECT_EQ(list->NameLabel(1)->blend, 2);
    // The defaults row selected and focused: bank c0, blend c3.
    list->SetFocus(true);
    for (int i = 0; i < 7; ++i)
        (void)Key(17);
    list->Draw();
    EXPECT_EQ(defaults->Sprite()->palette[0], 0x1000 + 16);
    EXPECT_EQ(defaults->blend, 4);
    Frame();
}

// A row's label ended elsewhere, and a new text item made at its address:
// the list does not take the newcomer for its label. Drawing makes the row
// a label of its own and leaves the newcomer's text as it was; leaving the
// page does not end the newcomer.
TEST_F(GameKeysList, AnItemMadeWhereAnEndedLabelWasIsNotTheLabel)
{
    Enter();
    list->Draw();
    CTextItem* ended = list->KeyLabel(2);
    ASSERT_NE(ended, nullptr);
    level->GetObjectList()->DeferDelete(ended);
    level->GetObjectList()->DeleteDeferred();
    auto* stranger = new (&app) CTextItem(&app, fontSet->GetFont(0), 0);
    ASSERT_EQ(static_cast<void*>(stranger), static_cast<void*>(ended)) << "the arena gave the address again";
    stranger->SetString(0, 5, 5, "POP");
    level->GetObjectList()->AddTail(stranger);

    list->Draw();
    EXPECT_STREQ(stranger->Text(), "POP");
    ASSERT_NE(list->KeyLabel(2), nullptr);
    EXPECT_NE(list->KeyLabel(2), stranger);
    EXPECT_STREQ(list->KeyLabel(2)->Text(), "ARR LEFT");
    list->OnPageLeave();
    level->GetObjectList()->DeleteDeferred();
    EXPECT_TRUE(level->GetObjectList()->Contains(stranger))
        << "leaving the page ended an item the list did not make";
}

// Sequences of host keys on the page, each press reaching the list as the
// key input hands it over (the raw code first, then its game key), then
// control 1 commits: the exit action (18), the only way to the quit pop-up,
// always ends with a key. The exit key, the one the table gives exit or the
// one the menu goes back with, cancels a wait and changes nothing; a table
// that comes without an exit key gets Escape back, from the row holding it.
TEST_F(GameKeysList, NoSequenceOfKeysLeavesExitWithoutAKey)
{
    constexpr u32 kUp = 0x26, kDown = 0x28, kReturn = 0x0D, kEscape = 0x1B, kF5 = 0x74;
    const std::vector<u32> toExit = {kDown, kDown, kDown, kDown, kDown, kDown};  // row 6
    const auto then = [](std::vector<u32> a, const std::vector<u32>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct
    {
        const char* name;
        bool savedWithoutExit;
        std::vector<u32> codes;
        std::vector<std::pair<int, u16>> changed;  // game key, host code; the rest stay the defaults
    } cases[] = {
        {"Escape while up waits", false, {kReturn, kEscape}, {}},
        {"Escape while fire waits", false, {kDown, kDown, kDown, kDown, kReturn, kEscape}, {}},
        {"Escape while exit waits", false, then(toExit, {kReturn, kEscape}), {}},
        {"exit takes fire's key", false, then(toExit, {kReturn, 'Q'}), {{18, 'Q'}, {10, 0}}},
        {"exit's new key on fire", false, then(toExit, {kReturn, 'X', kUp, kUp, kReturn, 'X'}), {{18, 'X'}}},
        {"Escape on fire once exit has X",
         false,
         then(toExit, {kReturn, 'X', kUp, kUp, kReturn, kEscape}),
         {{18, 'X'}}},
        {"exit on a key that maps to nothing",
         false,
         then(toExit, {kReturn, kF5, kUp, kReturn, 'W'}),
         {{18, kF5}, {11, 'W'}}},
        {"defaults after exit moved", false, then(toExit, {kReturn, 'X', kDown, kReturn}), {}},
        {"a table saved without an exit key", true, {}, {{10, 0}}},
        {"then Escape while fire waits", true, {kDown, kDown, kDown, kDown, kReturn, kEscape}, {{10, 0}}},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        CKeyMap::SetDefaultKeys(settings.hostKeys);
        app.keyMap.LoadDefaults(nullptr);
        if (k.savedWithoutExit)
        {
            app.keyMap.hostKeys[18] = 0;  // Escape on fire, exit without a key
            app.keyMap.hostKeys[10] = kEscape;
        }
        Enter();
        for (const u32 code : k.codes)
        {
            HostKey(code);
            const int key = app.keyMap.MapKey(code, nullptr);
            if (key != kKeyNone)
                (void)Key(static_cast<u32>(key));
        }
        EXPECT_EQ(list->Mode(), 0) << "nothing left waiting or to swallow";
        EXPECT_EQ(done->HandleKey(13, &request), 2u);
        u16 expected[24];
        CKeyMap::SetDefaultKeys(expected);
        for (const auto& [key, code] : k.changed)
            expected[key] = code;
        for (int key = 0; key < 24; ++key)
            EXPECT_EQ(settings.hostKeys[key], expected[key]) << "key " << key;
        EXPECT_NE(settings.hostKeys[18], 0);
        level->GetObjectList()->Remove(list);
        delete list;
        list = nullptr;
    }
}

// Without a control 1 the list still edits its copy; nothing is stored.
TEST_F(GameKeysList, WithoutControl1NothingIsStored)
{
    level->GetObjectList()->Remove(done);
    delete done;
    done = nullptr;
    Enter();
    (void)Key(13);
    HostKey('W');
    EXPECT_EQ(list->WorkingKeys()[16], 'W');
    EXPECT_EQ(other->HandleKey(13, &request), 2u);
    EXPECT_EQ(app.keyMap.hostKeys[16], 0x26);
}

// A second list takes the key input; the first one's end does not take it
// away from the second.
TEST_F(GameKeysList, KeyInputStaysWithTheLaterList)
{
    CGameKeysList* first = Make(record);
    CGameKeysList* second = Make(record);
    EXPECT_EQ(app.keyMap.listener, second);
    delete first;
    EXPECT_EQ(app.keyMap.listener, second);
    delete second;
    EXPECT_EQ(app.keyMap.listener, nullptr);
}

// A list deleted while control 1 still listened to it leaves control 1
// without a listener.
TEST_F(GameKeysList, DeletedListStopsControl1Listening)
{
    Enter();
    EXPECT_EQ(done->Listener(), list);
    level->GetObjectList()->Remove(list);
    delete list;
    list = nullptr;
    EXPECT_EQ(done->Listener(), nullptr);
}
}  // namespace
