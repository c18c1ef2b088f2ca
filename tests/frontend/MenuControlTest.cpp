// Menu controls: the common record and its key actions, the factory, the
// label's text, place, hit box and state colours, the slider's frames and
// drag, bound values, the disabled chain, the linked control and the bounds
// on walks and nested dispatches.
//
// Records are assembled byte by hand here. The label's font has one width for
// every glyph (4 pixels, spacing 1, line height 5), so "MENU" measures
// 4 x 4 + 3 = 19 pixels and its box is 24 x 5 (widths go up to whole 8s).
// The font's colour i is 0x1000 + i, so a palette bank shows in the first
// colour the text sprite takes.
#include "frontend/CMenuControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CListenerList.h"
#include "engine/CLocStrings.h"
#include "engine/CRecordFile.h"
#include "frontend/CMenuLabel.h"
#include "frontend/CMenuSlider.h"
#include "frontend/MenuControls.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "graphics/CSprite.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTrajectory.h"
#include "scene/CTrajectorySet.h"
#include "tests/frontend/MenuTestKit.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/MenuWriters.h"
#include "tools/writers/StringTableWriter.h"
#include "tools/writers/TrajectoryWriter.h"

namespace
{
using Bytes = std::vector<u8>;

// The label record of the field tests, every field its own value:
// lead 0xEE, layer 5, x 100, y 60; text id 0x0101, flags 0x0421 (own
// colours, drop shadow, takes the focus), linked id 0x0203, value-to-set id
// 0x31 and value 0x32; slots up: focus 7, down: command 9, left: none,
// right: page 11, confirm: call 12 (0x11111111, 0x22222222, 0x33333333),
// fire: type 9 (no bytes behind), special: forward 13, exit: inject 0x12,
// key 19: type 6 param 14 (1, 2, 3), pointer: none; colours 0x0D, 0x12,
// 0x1B, 0x24; bound id 51, bound value 0x44, control id 0x55, reserved
// 0xFFFF; trajectory 0xBADA, delay 6, text flags 1 (left edge), font 1, four
// unread bytes, blend 3, two unread bytes, string 2. 6 + 82 + 18 = 106 bytes.
const Bytes kLabelRecord = {
    0xEE, 0x05, 0x64, 0x00, 0x3C, 0x00,                                      // head
    0x01, 0x01, 0x21, 0x04, 0x03, 0x02, 0x31, 0x32,                          // ids, flags, value to set
    0x01, 0x00, 0x07, 0x00,                                                  // up: focus 7
    0x03, 0x00, 0x09, 0x00,                                                  // down: command 9
    0x00, 0x00, 0xCC, 0xCC,                                                  // left: none (skipped)
    0x02, 0x00, 0x0B, 0x00,                                                  // right: page 11
    0x07, 0x00, 0x0C, 0x00, 0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x22,  // confirm: call 12
    0x33, 0x33, 0x33, 0x33,                                                  //
    0x09, 0x00,                                                              // fire: type 9
    0x04, 0x00, 0x0D, 0x00,                                                  // special: forward 13
    0x05, 0x00, 0x12, 0x00,                                                  // exit: inject key 18
    0x06, 0x00, 0x0E, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  // key 19: type 6
    0x03, 0x00, 0x00, 0x00,                                                  //
    0x00, 0x00, 0x00, 0x00,                                                  // pointer: none
    0x0D, 0x12, 0x1B, 0x24,                                                  // state colours
    0x33, 0x00, 0x44, 0x00, 0x55, 0x00, 0xFF, 0xFF,                          // bound, id, reserved
    0xDA, 0xBA, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00,                          // path, delay, flags, font
    0xAA, 0xAA, 0xAA, 0xAA, 0x03, 0x00, 0xBB, 0xBB, 0x02, 0x00,              // unread, blend, string
};

// A common record with all slots type 0 but slot `slot` (type, param), the
// given flags, control id and bound value id/value; colours c0..c3.
Bytes Common(u16 id, u16 flags, int slot = -1, u16 type = 0, u16 param = 0, u16 boundId = 0,
             u16 boundValue = 0, u16 linked = 0, const std::vector<u8>& colours = {0, 0, 0, 0})
{
    Bytes b;
    Put16(b, 0);
    Put16(b, flags);
    Put16(b, linked);
    b.push_back(0);
    b.push_back(0);
    for (int i = 0; i < 10; ++i)
    {
        Put16(b, i == slot ? type : 0);
        Put16(b, i == slot ? param : 0);
    }
    b.insert(b.end(), colours.begin(), colours.end());
    Put16(b, boundId);
    Put16(b, boundValue);
    Put16(b, id);
    Put16(b, 0);
    return b;
}

// A label record around a common record: layer 7 at (100, 60), no path, no
// delay, text flags `textFlags`, font 1, blend 0, string 2 ("MENU").
Bytes LabelAround(const Bytes& common, u16 textFlags = 1, u16 path = 0xBADA)
{
    Bytes b = {0, 7, 100, 0, 60, 0};
    b.insert(b.end(), common.begin(), common.end());
    Put16(b, path);
    Put16(b, 0);
    Put16(b, textFlags);
    Put16(b, 1);
    Put32(b, 0);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, 2);
    return b;
}

// A slider record: layer 4 at (50, 80), the common record, slider flags,
// three unread bytes and the sprite record (frame set 0 of bank 0, no
// animation table): 16 x 6 pixels, 4 frames.
Bytes SliderAround(const Bytes& common, u8 sliderFlags)
{
    Bytes b = {0, 4, 50, 0, 80, 0};
    b.insert(b.end(), common.begin(), common.end());
    b.insert(b.end(), {sliderFlags, 0, 0, 0, 0x00, 0x00, 0x40, 0x00});
    return b;
}

class CValueApp : public CApplication
{
public:
    i32 GetValue(i32 id, i32 index) override
    {
        (void)index;
        const auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    }
    void SetValue(i32 id, i32 value, i32 index) override
    {
        (void)index;
        values[id] = value;
        sets.push_back({id, value});
    }
    std::map<i32, i32> values;
    std::vector<std::pair<i32, i32>> sets;
};

class CTestHost : public CMenuControlHost
{
public:
    u8 StateColour(int state) const override { return colours[state & 3]; }
    u32 AnimationStart() const override { return animStart; }
    void SetNavigatorFocus(CMenuControl* control) override { focus = control; }
    u8 colours[4] = {0x08, 0x10, 0x18, 0x20};
    u32 animStart = 0;
    CMenuControl* focus = nullptr;
};

class CPathScreen : public CScreen
{
public:
    explicit CPathScreen(CEngine* engine) : CScreen(engine) {}
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override
    {
        return paths ? paths->CreateTrajectory(id, x, y) : nullptr;
    }
    CTrajectorySet* paths = nullptr;
};

// A plain control: hit where the test says, recording its calls.
class CTestControl : public CMenuControl
{
public:
    explicit CTestControl(CEngine* engine) : CMenuControl(engine) {}
    bool HitTest(i32 x, i32 y) override
    {
        lastHitX = x;
        lastHitY = y;
        return hit;
    }
    void Call(u32 a, u32 b, u32 c) override
    {
        calls.push_back({a, b, c});
        if (reenter)
            (void)reenter->HandleKey(13, shared);
    }
    void OnFocus() override { ++focusCalls; }
    bool hit = false;
    i32 lastHitX = 0, lastHitY = 0;
    int focusCalls = 0;
    std::vector<std::vector<u32>> calls;
    // A Call that asks a control for a key again, as a navigator would.
    CMenuControl* reenter = nullptr;
    SMenuRequest* shared = nullptr;
};

class CCancellingListener : public CGameObject
{
public:
    explicit CCancellingListener(CEngine* engine) : CGameObject(engine) {}
    i32 OnControlEvent(CGameObject* source, i32 kind, i32 code, i32 value) override
    {
        seen = {kind, code, value};
        (void)source;
        return answer;
    }
    i32 answer = 1;
    std::vector<i32> seen;
};

class CRecordingBroadcast : public CBroadcastListener
{
public:
    void OnBroadcast(i32 a, i32 b, i32 c) override { calls.push_back({a, b, c}); }
    std::vector<std::vector<i32>> calls;
};

using menutest::EvenFont;

struct MenuControls : ::testing::Test
{
    CValueApp app;
    Bytes table, fontFile, bankFile, pathFile;
    CFontSet* fontSet = nullptr;
    CTrajectorySet* paths = nullptr;
    CPathScreen* screen = nullptr;
    CLevelBase* level = nullptr;
    CLocStrings* strings = nullptr;
    CTestHost host;

    void SetUp() override
    {
        new CHeap(&app);
        app.drawQueue = new (&app) CDrawQueue(&app);
        app.listeners = new CListenerList;
        app.bufferWidth = 304;
        app.bufferHeight = 336;
        level = new (&app) CLevelBase(&app, 0);
        ASSERT_NE(level, nullptr);
        app.level = level;

        SStringTableDesc desc;
        desc.languages = {{"English", 1252}};
        desc.strings = {{"XX"}, {"GO"}, {"MENU"}};
        std::string error;
        ASSERT_TRUE(StringTableFile(desc, &table, &error)) << error;
        strings = new (&app) CLocStrings(&app);
        ASSERT_NE(strings, nullptr);
        strings->UseTables(table.data(), table.size(), table.data(), table.size());

        fontFile = FontFile({EvenFont(), EvenFont()});
        fontSet = new (&app) CFontSet(&app);
        ASSERT_NE(fontSet, nullptr);
        fontSet->LoadFromMemory(fontFile.data(), fontFile.size(), true);

        SFrameSetDesc set;
        set.width = 16;
        set.height = 6;
        for (u8 f = 0; f < 4; ++f)
            set.frames.push_back(Bytes(16 * 6, static_cast<u8>(f + 1)));
        bankFile = SpriteBankFile({set});
        auto* bank = new (&app) CPlainRecordFile(&app, 0);
        ASSERT_NE(bank, nullptr);
        bank->LoadFromMemory(bankFile.data(), bankFile.size(), false);
        app.spriteBanks[0] = bank;

        STrajDesc path;
        path.curves.push_back(TrajCurve({0, 0}, {10, 0}, {30, 40}, {40, 40}, 6));
        pathFile = TrajectoryFile({path});
        paths = new (&app) CTrajectorySet(&app);
        ASSERT_NE(paths, nullptr);
        paths->LoadFromMemory(pathFile.data(), pathFile.size(), true);

        screen = new (&app) CPathScreen(&app);
        ASSERT_NE(screen, nullptr);
        screen->fonts = fontSet;
        screen->paths = paths;
        screen->paletteBlock = screen->AllocPalettes();
        ASSERT_NE(screen->paletteBlock, nullptr);
        for (u32 i = 0; i < 512; ++i)
            screen->paletteBlock[i] = static_cast<u16>(0x2000 + i);
        app.screen = screen;
    }
    void TearDown() override
    {
        delete level;
        app.level = nullptr;
        app.screen = nullptr;
        screen->fonts = nullptr;
        delete screen;
        delete paths;
        delete fontSet;
        delete strings;
        delete app.drawQueue;
        app.drawQueue = nullptr;
    }

    CObjectList& List() { return *level->GetObjectList(); }
    CMenuLabel* Label(const Bytes& record, CByteCursor* after = nullptr)
    {
        auto* label = static_cast<CMenuLabel*>(CreateMenuControl(&app, 35, CByteCursor(), &host));
        EXPECT_NE(label, nullptr);
        label->SetStrings(strings);
        const CByteCursor c = label->Load(CByteCursor(record.data(), record.size()), &host);
        if (after)
            *after = c;
        List().AddTail(label);
        return label;
    }
    CTestControl* Control(const Bytes& common)
    {
        auto* control = new (&app) CTestControl(&app);
        EXPECT_NE(control, nullptr);
        control->Load(CByteCursor(common.data(), common.size()), &host);
        List().AddTail(control);
        return control;
    }
    CMenuSlider* Slider(const Bytes& record)
    {
        const CByteCursor body(record.data(), record.size());
        auto* slider = static_cast<CMenuSlider*>(CreateMenuControl(&app, 55, body, &host));
        EXPECT_NE(slider, nullptr);
        EXPECT_EQ(slider->Load(body, &host).pos, body.pos);
        List().AddTail(slider);
        return slider;
    }
    void Frame() { app.drawQueue->ClearLayers(0x1FF); }
};

TEST_F(MenuControls, LabelRecordFieldsAsAssembled)
{
    CByteCursor after;
    CMenuLabel* label = Label(kLabelRecord, &after);
    EXPECT_EQ(after.pos, kLabelRecord.data() + 106);
    EXPECT_FALSE(after.overrun);
    EXPECT_EQ(label->layer, 5);
    EXPECT_EQ(label->StartX(), 100 * 256);
    EXPECT_EQ(label->StartY(), 60 * 256);
    EXPECT_EQ(label->BaseX(), 100 * 256);
    EXPECT_EQ(label->TextId(), 0x0101);
    EXPECT_EQ(label->Flags(), 0x0421);
    EXPECT_EQ(label->LinkedId(), 0x0203);
    EXPECT_EQ(label->ValueToSetId(), 0x31);
    EXPECT_EQ(label->ValueToSet(), 0x32);
    EXPECT_EQ(label->BoundId(), 51);
    EXPECT_EQ(label->BoundValue(), 0x44);
    EXPECT_EQ(label->ControlId(), 0x55);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(label->OwnColour(i), (Bytes{0x0D, 0x12, 0x1B, 0x24}[i]));
    struct
    {
        u32 key, type, param, a, b, c;
    } const slots[] = {
        {16, 1, 7, 0, 0, 0},
        {17, 3, 9, 0, 0, 0},
        {14, 0, 0, 0, 0, 0},
        {15, 2, 11, 0, 0, 0},
        {13, 7, 12, 0x11111111, 0x22222222, 0x33333333},
        {10, 9, 0, 0, 0, 0},
        {11, 4, 13, 0, 0, 0},
        {18, 5, 0x12, 0, 0, 0},
        {19, 6, 14, 1, 2, 3},
        {21, 0, 0, 0, 0, 0},
    };
    for (int i = 0; i < 10; ++i)
    {
        const CKeyAction& s = label->Slot(i);
        EXPECT_EQ(s.keyCode, slots[i].key) << i;
        EXPECT_EQ(s.type, slots[i].type) << i;
        EXPECT_EQ(s.param, slots[i].param) << i;
        EXPECT_EQ(s.args[0], slots[i].a) << i;
        EXPECT_EQ(s.args[1], slots[i].b) << i;
        EXPECT_EQ(s.args[2], slots[i].c) << i;
    }
    EXPECT_EQ(label->Trajectory(), nullptr);
    EXPECT_EQ(label->AnimationDelay(), 6);
    EXPECT_EQ(label->TextFlags(), 1);
    EXPECT_EQ(label->Font(), fontSet->GetFont(1));
    EXPECT_EQ(label->blend, 3);
    EXPECT_EQ(label->StringId(), 2);
    EXPECT_STREQ(label->Text(), "MENU");
    EXPECT_EQ(label->Width(), 24);
    EXPECT_EQ(label->Height(), 5);
    EXPECT_EQ(label->spriteOffsetX, 12 * 256);  // left edge on x
    EXPECT_EQ(label->shadow, 1);
    EXPECT_EQ(label->visible, 1);
    EXPECT_FALSE(label->Animates());
    EXPECT_EQ(label->AnimationFrame(), -1);
    EXPECT_EQ(label->IsKindOf(4097), 1);
    EXPECT_EQ(label->IsKindOf(4096), static_cast<i32>(0x8FFFFFFFu));
    EXPECT_EQ(label->GetType(), 35);
}

// The writers put out the same bytes as the hand-assembled record.
TEST_F(MenuControls, WritersMatchTheAssembledRecord)
{
    SMenuLabelDesc d;
    d.lead = 0xEE;
    d.layer = 5;
    d.x = 100;
    d.y = 60;
    SMenuControlDesc& c = d.control;
    c.textId = 0x0101;
    c.flags = 0x0421;
    c.linkedId = 0x0203;
    c.valueToSetId = 0x31;
    c.valueToSet = 0x32;
    c.slots[0] = {1, 7, {}};
    c.slots[1] = {3, 9, {}};
    c.slots[2] = {0, 0, {}};
    c.slots[3] = {2, 11, {}};
    c.slots[4] = {7, 12, {0x11111111, 0x22222222, 0x33333333}};
    c.slots[5] = {9, 0, {}};
    c.slots[6] = {4, 13, {}};
    c.slots[7] = {5, 0x12, {}};
    c.slots[8] = {6, 14, {1, 2, 3}};
    c.colours[0] = 0x0D;
    c.colours[1] = 0x12;
    c.colours[2] = 0x1B;
    c.colours[3] = 0x24;
    c.boundId = 51;
    c.boundValue = 0x44;
    c.controlId = 0x55;
    c.reserved = 0xFFFF;
    d.animationDelay = 6;
    d.textFlags = 1;
    d.fontId = 1;
    d.unread = 0xAAAAAAAA;
    d.blend = 3;
    d.unread2 = 0xBBBB;
    d.stringId = 2;
    Bytes expected = kLabelRecord;
    expected[24] = expected[25] = 0;  // the writer zeroes type 0's skipped bytes
    EXPECT_EQ(MenuLabelRecordBytes(d), expected);
    EXPECT_EQ(MenuObjectRecordBytes(0x01020304, 35, {9}), (Bytes{4, 3, 2, 1, 35, 0, 9}));
}

// The other control types' records: the head (lead 1, layer 2, x -2, y 3)
// and a common record with no actions and control id 0x0908 (60 bytes: 8
// bytes of ids and flags, ten 4-byte empty actions, colours, bound, id,
// reserved), then each type's own fields.
Bytes WrittenHead()
{
    Bytes b = {1, 2, 0xFE, 0xFF, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    b.insert(b.end(), 40 + 4 + 4, 0);
    b.insert(b.end(), {0x08, 0x09, 0, 0});
    return b;
}

SMenuControlHeadDesc HeadDesc()
{
    SMenuControlHeadDesc head;
    head.lead = 1;
    head.layer = 2;
    head.x = -2;
    head.y = 3;
    head.control.controlId = 0x0908;
    return head;
}

TEST_F(MenuControls, WritersOfTheOtherControlTypes)
{
    EXPECT_EQ(MenuPointRecordBytes(HeadDesc()), WrittenHead());

    SMenuSpriteDesc sprite;
    sprite.head = HeadDesc();
    sprite.phaseStep = 0x01020304;
    sprite.pathId = 5;
    sprite.speed = -6;
    sprite.windowId = 7;
    sprite.windowDelay = 8;
    sprite.spriteFlags = 4;
    sprite.unread[2] = 9;
    sprite.sprite = {0xA, 0xB};
    Bytes expected = WrittenHead();
    expected.insert(expected.end(), {4, 3, 2, 1, 5, 0, 0xFA, 0xFF, 7, 0, 8, 0, 4, 0, 0, 9, 0xA, 0xB});
    EXPECT_EQ(MenuSpriteRecordBytes(sprite), expected);

    SHiscoreTableDesc table;
    table.head = HeadDesc();
    table.unread = 0x1111;
    table.fontId = 2;
    table.unread2 = 0x33333333;
    table.columnWidth = 120;
    table.rowHeight = -12;
    expected = WrittenHead();
    expected.insert(expected.end(), {0x11, 0x11, 2, 0, 0x33, 0x33, 0x33, 0x33, 120, 0, 0xF4, 0xFF});
    EXPECT_EQ(HiscoreTableRecordBytes(table), expected);

    SKeyListDesc list;
    list.head = HeadDesc();
    list.alignment = 1;
    list.fontId = 3;
    list.rowHeight = 14;
    list.columns[0] = 10;
    list.columns[1] = 150;
    list.columns[2] = 0x0102;
    list.stringIds[0] = 0x0201;
    list.stringIds[41] = 0x4241;
    const Bytes keys = KeyListRecordBytes(list);
    ASSERT_EQ(keys.size(), 66u + 12 + 84);
    expected = WrittenHead();
    expected.insert(expected.end(), {1, 0, 3, 0, 14, 0, 10, 0, 150, 0, 2, 1, 1, 2});
    EXPECT_EQ(Bytes(keys.begin(), keys.begin() + 80), expected);
    EXPECT_EQ(keys[160], 0x41);  // string id 41 at 78 + 2 x 41
    EXPECT_EQ(keys[161], 0x42);

    // The body at 6 in the page file: 6 + 66 = 72 is on a multiple of 4, so
    // no padding before the sizes; the name ends at 86 and is padded to 88.
    SMenuPictureDesc picture;
    picture.head = HeadDesc();
    picture.width = 0x20;
    picture.height = 0x10;
    picture.fileName = "p.pic";
    picture.bodyOffset = 6;
    expected = WrittenHead();
    expected.insert(expected.end(), {0x20, 0, 0, 0, 0x10, 0, 0, 0, 'p', '.', 'p', 'i', 'c', 0, 0, 0});
    EXPECT_EQ(MenuPictureRecordBytes(picture), expected);
    // At 8, 8 + 66 = 74 takes two bytes of padding first; the name then ends
    // at 90 and is padded to 92 by two bytes as before.
    picture.bodyOffset = 8;
    expected.insert(expected.begin() + 66, {0, 0});
    EXPECT_EQ(MenuPictureRecordBytes(picture), expected);
}

// Drawing through labels only, the hiscore table brings its state up to
// date with no image: the bound value still checks the control.
TEST_F(MenuControls, StateWithoutAnImage)
{
    CMenuLabel* label = Label(LabelAround(Common(1, 0x40, -1, 0, 0, 51, 9)));
    app.values[51] = 9;
    label->ApplyState(nullptr, 0);
    EXPECT_TRUE(label->IsChecked());
    CTestControl* control = Control(Common(2, 0x40));
    control->ApplyState(nullptr, 0);
    EXPECT_FALSE(control->IsChecked());  // a plain control has no checked state to follow
}

// The language row: labels bound to value 54 with values 0 and 1. While no
// language is chosen (127) the texts are in the engine's default language,
// and that language's label is the one checked; a chosen language checks
// its own. Another value of 127 is only itself.
TEST_F(MenuControls, LanguageNotChosenChecksTheLanguageInUse)
{
    CMenuLabel* english = Label(LabelAround(Common(1, 0x40, -1, 0, 0, 54, 0)));
    CMenuLabel* polish = Label(LabelAround(Common(2, 0x40, -1, 0, 0, 54, 1)));
    CMenuLabel* other = Label(LabelAround(Common(3, 0x40, -1, 0, 0, 51, 0)));
    app.values[51] = 127;
    const struct
    {
        i32 language;
        u8 defaultLanguage;
        bool english, polish;
    } cases[] = {{127, 0, true, false}, {127, 1, false, true}, {1, 0, false, true}, {0, 1, true, false}};
    for (const auto& c : cases)
    {
        app.values[54] = c.language;
        app.defaultLanguage = c.defaultLanguage;
        for (CMenuLabel* label : {english, polish, other})
            label->ApplyState(nullptr, 0);
        EXPECT_EQ(english->IsChecked(), c.english) << c.language << " " << int(c.defaultLanguage);
        EXPECT_EQ(polish->IsChecked(), c.polish) << c.language << " " << int(c.defaultLanguage);
        EXPECT_FALSE(other->IsChecked());
    }
}

TEST_F(MenuControls, KeyActionLengthsByType)
{
    struct
    {
        Bytes bytes;
        u32 type, param, a;
        size_t length;
    } const rows[] = {
        {{0, 0, 9, 9, 7}, 0, 0, 0, 4},
        {{1, 0, 0x34, 0x12, 7}, 1, 0x1234, 0, 4},
        {{3, 0, 0xFF, 0xFF, 7}, 3, 0xFFFF, 0, 4},  // widened, not sign-extended
        {{7, 0, 2, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 7}, 7, 2, 0x04030201, 16},
        {{8, 0, 5, 5}, 8, 0, 0, 2},
        {{6, 0, 1}, 6, 0, 0, 3},  // cut short: what is missing reads as 0
    };
    for (const auto& row : rows)
    {
        CKeyAction action;
        action.keyCode = 99;
        const CByteCursor start(row.bytes.data(), row.bytes.size());
        const CByteCursor after = ReadKeyAction(start, &action);
        EXPECT_EQ(action.keyCode, 99u);
        EXPECT_EQ(action.type, row.type);
        EXPECT_EQ(action.param, row.param);
        EXPECT_EQ(action.args[0], row.a);
        EXPECT_EQ(static_cast<size_t>(after.pos - start.pos), row.length);
    }
}

TEST_F(MenuControls, FactoryMakesTheControlsOfItsTypes)
{
    const Bytes slider = SliderAround(Common(1, 0), 0);
    for (const u32 type : {0u, 9u, 54u, 0xFFFFu})
        EXPECT_EQ(CreateMenuControl(&app, type, CByteCursor(slider.data(), slider.size()), &host), nullptr)
            << type;
    // The hiscore table, the point and the picture read their records in Load.
    for (const i32 type : {56, 83, 98})
    {
        CMenuControl* control = CreateMenuControl(&app, static_cast<u32>(type), CByteCursor(), &host);
        ASSERT_NE(control, nullptr) << type;
        EXPECT_EQ(control->GetType(), type);
        delete control;
    }
    CMenuControl* label = CreateMenuControl(&app, 35, CByteCursor(), &host);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetType(), 35);
    delete label;
    EXPECT_EQ(level->ChildCount(), 0);
    CMenuControl* made = CreateMenuControl(&app, 55, CByteCursor(slider.data(), slider.size()), &host);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), 55);
    EXPECT_EQ(made->IsKindOf(4097), 1);
    ASSERT_EQ(level->ChildCount(), 1);
    EXPECT_EQ(level->Child(0), made->AsEventListener());
    delete made;
    EXPECT_EQ(level->ChildCount(), 0);  // the slider took itself off
}

TEST_F(MenuControls, LabelHitBoxAroundItsText)
{
    CMenuLabel* label = Label(LabelAround(Common(1, 0)));
    // Box 24 x 5, left edge at x 100: 100 x 256 must lie in
    // [256 (px - 8) - 12 x 256 - 12 x 256, 256 (px - 8) - 12 x 256 + 12 x 256)
    // so px runs 109..132, and py 66..70.
    struct
    {
        i32 x, y;
        bool in;
    } const rows[] = {
        {109, 66, true},  {108, 66, false}, {132, 70, true}, {133, 70, false},
        {120, 65, false}, {120, 71, false}, {120, 68, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(label->HitTest(row.x, row.y), row.in) << row.x << "," << row.y;
    label->SetDisabled(true);
    EXPECT_FALSE(label->HitTest(120, 68));
}

TEST_F(MenuControls, LabelStateColoursFromItsFontPalette)
{
    // Own colours 0x0D, 0x12, 0x1B, 0x24 (flag 0x20), bound to value 51 = 0x44.
    CMenuLabel* label = Label(LabelAround(Common(1, 0x60, -1, 0, 0, 51, 0x44, 0, {0x0D, 0x12, 0x1B, 0x24})));
    const u16* font = label->Font()->Palette();
    struct
    {
        i32 value;
        bool focused;
        u8 blend;
        u32 bank;
    } const rows[] = {
        {0, false, 5, 1},     // 0x0D: blend 5, colours 16.. of the font
        {0, true, 2, 2},      // 0x12
        {0x44, false, 3, 3},  // 0x1B: checked by the bound value
        {0x44, true, 4, 4},   // 0x24: checked and focused
    };
    for (const auto& row : rows)
    {
        app.values[51] = row.value;
        label->SetFocus(row.focused);
        label->Draw();
        Frame();
        EXPECT_EQ(label->IsChecked(), row.value == 0x44);
        EXPECT_EQ(label->blend, row.blend);
        EXPECT_EQ(label->Sprite()->blend, row.blend);
        EXPECT_EQ(label->Sprite()->palette[0], static_cast<u16>(0x1000 + 16 * row.bank));
        EXPECT_EQ(label->Sprite()->palette[0], font[16 * row.bank]);
    }
}

TEST_F(MenuControls, ColourBytesBlendAndBank)
{
    CSprite sprite(&app);
    const u16* scene = app.GetScenePalette();
    sprite.SetPalettePtr(scene);
    // 0x0D: blend 5, bank 1 (colours 16 to 31 of palette A).
    EXPECT_EQ(CMenuControl::ApplyColour(&sprite, 0x0D, scene, 256, scene), 5);
    EXPECT_EQ(sprite.palette[0], 0x2000 + 16);
    EXPECT_EQ(sprite.palette[15], 0x2000 + 31);
    // Bank 15 leaves 16 colours, copied: pixel indices past them read the
    // image's own block, never palette B or what lies behind it.
    EXPECT_EQ(CMenuControl::ApplyColour(&sprite, 0x7F, scene, 256, scene), 7);
    EXPECT_EQ(sprite.palette[0], 0x2000 + 240);
    EXPECT_NE(sprite.palette, scene + 240);
    // Bank 16 and above lie past palette A: the palette stays.
    EXPECT_EQ(CMenuControl::ApplyColour(&sprite, 0x81, scene, 256, scene), 1);
    EXPECT_EQ(sprite.palette[0], 0x2000 + 240);
    // Bank 0: the image's own palette again.
    EXPECT_EQ(CMenuControl::ApplyColour(&sprite, 0x06, scene, 256, scene), 6);
    EXPECT_EQ(sprite.palette, scene);
}

TEST_F(MenuControls, PageColoursWithoutOwnColours)
{
    host.colours[0] = 0x09;  // blend 1, bank 1
    host.colours[3] = 0x1A;  // blend 2, bank 3
    CMenuLabel* label = Label(LabelAround(Common(1, 0x40, -1, 0, 0, 51, 7, 0, {0x0D, 0x12, 0x1B, 0x24})));
    app.values[51] = 6;
    label->Draw();
    EXPECT_EQ(label->blend, 1);
    EXPECT_EQ(label->Sprite()->palette[0], 0x1000 + 16);
    app.values[51] = 7;
    label->SetFocus(true);
    label->Draw();
    EXPECT_EQ(label->blend, 2);
    EXPECT_EQ(label->Sprite()->palette[0], 0x1000 + 48);
}

TEST_F(MenuControls, LabelDrawsTextWithShadowUnlessDisabledOrDelayed)
{
    level->shadowX = 2;
    level->shadowY = 3;
    CMenuLabel* label = Label(LabelAround(Common(1, 0x400)));
    label->Draw();
    ASSERT_EQ(app.drawQueue->Count(7), 1);
    ASSERT_EQ(app.drawQueue->Count(6), 1);
    // Centre: 100 + 12 + 8 margin = 120, 60 + 0 + 8 = 68.
    EXPECT_EQ(app.drawQueue->Entries(7)[0].x, 120);
    EXPECT_EQ(app.drawQueue->Entries(7)[0].y, 68);
    EXPECT_EQ(app.drawQueue->Entries(6)[0].x, 122);
    EXPECT_EQ(app.drawQueue->Entries(6)[0].y, 71);
    Frame();
    label->SetAppearanceDelay(2);
    label->Draw();
    label->Draw();
    EXPECT_EQ(app.drawQueue->Count(7), 0);
    label->Draw();
    EXPECT_EQ(app.drawQueue->Count(7), 1);
    Frame();
    label->SetDisabled(true);
    label->Draw();
    EXPECT_EQ(app.drawQueue->Count(7), 0);
}

TEST_F(MenuControls, LabelWithoutPathIsNeverMoved)
{
    CMenuLabel* label = Label(LabelAround(Common(1, 0), 1 | 8));
    EXPECT_TRUE(label->Animates());
    label->OnPageEnter();
    for (int i = 0; i < 300; ++i)
    {
        label->Draw();
        Frame();
        ASSERT_EQ(label->x, 100 * 256);
        ASSERT_EQ(label->y, 60 * 256);
    }
}

TEST_F(MenuControls, LabelStandsOffsetOutsideItsWindow)
{
    // Path 0 runs from (0, 0) to (40, 40) in 6 frames; the window opens at
    // 5 + 6 = 11 and closes at 211. Outside it the text stands at the base
    // + (first - last) = (100 - 40, 60 - 40).
    host.animStart = 5;
    Bytes record = LabelAround(Common(1, 0), 1 | 8, 0);
    record[record.size() - 18 + 2] = 6;  // the animation delay
    CMenuLabel* label = Label(record);
    ASSERT_NE(label->Trajectory(), nullptr);
    label->OnPageEnter();
    for (int frame = 0; frame < 260; ++frame)
    {
        label->Draw();
        Frame();
        const bool outside = frame < 11 || frame >= 211;
        if (outside)
        {
            ASSERT_EQ(label->x, 60 * 256) << frame;
            ASSERT_EQ(label->y, 20 * 256) << frame;
        }
        else if (frame >= 11 + 6)
        {
            ASSERT_EQ(label->x, 100 * 256) << frame;  // the path's end is the base
            ASSERT_EQ(label->y, 60 * 256) << frame;
        }
    }
    label->OnPageLeave();
    EXPECT_EQ(label->Trajectory(), nullptr);
}

TEST_F(MenuControls, LabelTextReplacedKeepsBlend)
{
    CMenuLabel* label = Label(LabelAround(Common(1, 0)));
    label->SetBlendMode(4);
    label->SetLabelText("AB");
    EXPECT_STREQ(label->Text(), "AB");
    EXPECT_EQ(label->Width(), 16);  // 9 pixels, up to 16
    EXPECT_EQ(label->blend, 4);
    label->SetLabelText(nullptr);
    EXPECT_STREQ(label->Text(), "AB");
    label->SetLabelText("100%d");  // text, never a format
    EXPECT_STREQ(label->Text(), "100%d");
}

TEST_F(MenuControls, BadIdsGiveNoneAndTheLabelGoesOn)
{
    // Font 9 and string 40 do not exist, path 3 neither.
    Bytes record = LabelAround(Common(1, 0), 1 | 8, 3);
    record[record.size() - 12] = 9;  // font
    record[record.size() - 2] = 40;  // string
    CMenuLabel* label = Label(record);
    EXPECT_EQ(label->Font(), nullptr);
    EXPECT_EQ(label->Trajectory(), nullptr);
    EXPECT_STREQ(label->Text(), "");
    label->OnPageEnter();
    label->Draw();
    EXPECT_EQ(app.drawQueue->Count(7), 0);
    EXPECT_FALSE(label->HitTest(110, 68));
    // A record cut anywhere reads what it holds and stops at its end.
    for (size_t size = 0; size < kLabelRecord.size(); size += 7)
    {
        const Bytes cut(kLabelRecord.begin(), kLabelRecord.begin() + static_cast<long>(size));
        CByteCursor after;
        Label(cut, &after);
        EXPECT_TRUE(after.overrun) << size;
        EXPECT_EQ(after.pos, cut.data() + size);
    }
}

// A frame count that came round to -1 would stop the animation for good.
TEST_F(MenuControls, LabelAnimationFrameStopsAtItsMaximum)
{
    CMenuLabel* label = Label(LabelAround(Common(1, 0), 1 | 8));
    label->OnPageEnter();
    for (int i = 0; i < 32770; ++i)
    {
        label->Draw();
        Frame();
    }
    EXPECT_EQ(label->AnimationFrame(), 32767);
}

TEST_F(MenuControls, SliderWithoutPictureGoesOn)
{
    // Frame set 5 is not in the bank; a record cut in its sprite record has none either.
    Bytes missing = SliderAround(Common(1, 0x40, 3, 3, 2, 51, 0), 1);
    missing[missing.size() - 4] = 5;
    Bytes cut = SliderAround(Common(2, 0x40), 1);
    cut.resize(cut.size() - 3);
    for (const Bytes* record : {&missing, &cut})
    {
        CMenuSlider* slider = Slider(*record);
        EXPECT_EQ(slider->Sprite(), nullptr);
        EXPECT_FALSE(slider->HitTest(55, 84));
        slider->OnDown(21, 55, 84, 0);
        EXPECT_FALSE(slider->Dragging());
        SMenuRequest request;
        EXPECT_EQ(slider->HandleKey(15, &request), record == &missing ? 3u : 0u);
        EXPECT_EQ(slider->ShownFrame(), 0u);
        slider->Draw();
        EXPECT_EQ(app.drawQueue->Count(4), 0);
    }
    EXPECT_TRUE(app.sets.empty());
}

TEST_F(MenuControls, SliderRecordAndKeys)
{
    // Horizontal; right (15) is a command 2 with bound value 3 on id 50.
    const Bytes record = SliderAround(Common(0x21, 0, 3, 3, 2, 50, 3), 1);
    CMenuSlider* slider = Slider(record);
    EXPECT_EQ(slider->Layer(), 4);
    EXPECT_EQ(slider->X(), 50 * 256);
    EXPECT_EQ(slider->Y(), 80 * 256);
    EXPECT_EQ(slider->ControlId(), 0x21);
    EXPECT_EQ(slider->SliderFlags(), 1);
    ASSERT_NE(slider->Sprite(), nullptr);
    EXPECT_EQ(slider->Sprite()->FrameCount(), 4);
    EXPECT_EQ(slider->Page(), level);
    SMenuRequest request;
    EXPECT_EQ(slider->HandleKey(14, &request), 0u);
    EXPECT_EQ(slider->ShownFrame(), 0u);  // not below 0
    const u32 frames[] = {1, 2, 3, 3, 3};
    for (const u32 frame : frames)
    {
        EXPECT_EQ(slider->HandleKey(15, &request), 3u);
        EXPECT_EQ(slider->ShownFrame(), frame);
        EXPECT_EQ(slider->Sprite()->pixels[0], frame + 1);
    }
    EXPECT_EQ(request.type, 3u);
    EXPECT_EQ(request.param, 2u);
    EXPECT_EQ(request.boundId, 50);
    EXPECT_EQ(request.boundValue, 3u);
    EXPECT_EQ(slider->HandleKey(16, &request), 0u);  // vertical keys do nothing here
    EXPECT_EQ(slider->ShownFrame(), 3u);
    EXPECT_EQ(slider->HandleKey(14, &request), 0u);
    EXPECT_EQ(slider->ShownFrame(), 2u);
}

TEST_F(MenuControls, SliderDragWritesTheBoundValue)
{
    // Bound (0x40) to value 51; the sprite's left edge is at 50 - 8 = 42,
    // so d = (pointer - 8) - 42 and the value is d x 256 x (65536 / 4) >> 16.
    CMenuSlider* slider = Slider(SliderAround(Common(1, 0x40, -1, 0, 0, 51, 0), 0));
    // Hit: 54 in [px - 8, px + 8) and 84 in [py - 3, py + 3).
    EXPECT_FALSE(slider->HitTest(46, 84));
    EXPECT_TRUE(slider->HitTest(47, 84));
    EXPECT_TRUE(slider->HitTest(62, 87));
    EXPECT_FALSE(slider->HitTest(63, 84));
    EXPECT_FALSE(slider->HitTest(55, 81));
    EXPECT_FALSE(slider->HitTest(55, 88));
    slider->OnDown(21, 30, 84, 0);
    EXPECT_FALSE(slider->Dragging());
    slider->OnDown(22, 55, 84, 0);
    EXPECT_TRUE(slider->Dragging());
    struct
    {
        i32 pointer, value, frame;
    } const rows[] = {
        {51, 64, 1},    // d 1
        {53, 192, 3},   // d 3
        {50, 0, 0},     // d 0
        {54, 255, 3},   // d 4: 256, at most 255
        {300, 255, 3},  // far right
        {-500, 0, 0},   // left of the sprite
    };
    for (const auto& row : rows)
    {
        app.keyMap.pointerX = row.pointer;
        slider->Draw();
        Frame();
        EXPECT_EQ(app.values[51], row.value) << row.pointer;
        EXPECT_EQ(slider->Sprite()->pixels[0], row.frame + 1) << row.pointer;
    }
    slider->OnUp(22, 0, 0, 0);
    EXPECT_TRUE(slider->Dragging());
    slider->OnUp(21, 999, 999, 0);  // anywhere
    EXPECT_FALSE(slider->Dragging());
    const size_t sets = app.sets.size();
    slider->Draw();
    EXPECT_EQ(app.sets.size(), sets);
}

TEST_F(MenuControls, SliderDirectFrame)
{
    // Direct frame: the value is d / 4 and the frame the value itself.
    CMenuSlider* slider = Slider(SliderAround(Common(1, 0x40, -1, 0, 0, 51, 0), 2));
    slider->OnDown(21, 55, 84, 0);
    app.keyMap.pointerX = 62;  // d 12
    slider->Draw();
    EXPECT_EQ(app.values[51], 3);
    EXPECT_EQ(slider->Sprite()->pixels[0], 4);
    app.values[51] = 200;  // past the last frame
    slider->OnUp(21, 0, 0, 0);
    slider->Draw();
    EXPECT_EQ(slider->Sprite()->pixels[0], 4);
}

TEST_F(MenuControls, SliderDrawsWithShadowUnlessDisabled)
{
    level->shadowX = -2;
    level->shadowY = 5;
    CMenuSlider* slider = Slider(SliderAround(Common(1, 0x400), 0));
    slider->Draw();
    ASSERT_EQ(app.drawQueue->Count(4), 1);
    ASSERT_EQ(app.drawQueue->Count(3), 1);
    EXPECT_EQ(app.drawQueue->Entries(4)[0].x, 58);
    EXPECT_EQ(app.drawQueue->Entries(4)[0].y, 88);
    EXPECT_EQ(app.drawQueue->Entries(3)[0].x, 56);
    EXPECT_EQ(app.drawQueue->Entries(3)[0].y, 93);
    EXPECT_EQ(app.drawQueue->Entries(3)[0].flags & 0x7F, CImage::kDrawShadow);
    Frame();
    CMenuSlider* off = Slider(SliderAround(Common(2, 0x1000), 0));
    EXPECT_TRUE(off->IsDisabled());
    off->Draw();
    EXPECT_EQ(app.drawQueue->Count(4), 0);
    app.keyMap.pointerX = 55;
    app.keyMap.pointerY = 84;
    SMenuRequest request;
    EXPECT_EQ(off->HandleKey(21, &request), 0u);
}

TEST_F(MenuControls, PointerKeyNeedsAHitAndAnEnabledControl)
{
    CTestControl* c = Control(Common(3, 0, 9, 2, 0x77));
    app.keyMap.pointerX = 41;
    app.keyMap.pointerY = 42;
    SMenuRequest request;
    EXPECT_EQ(c->HandleKey(21, &request), 0u);
    EXPECT_EQ(c->lastHitX, 41);
    EXPECT_EQ(c->lastHitY, 42);
    c->hit = true;
    EXPECT_EQ(c->HandleKey(21, &request), 2u);
    EXPECT_EQ(request.param, 0x77u);
    c->SetDisabled(true);
    EXPECT_EQ(c->HandleKey(21, &request), 0u);
    // Disabled, it still answers its other keys.
    CTestControl* d = Control(Common(4, 0x1000, 4, 2, 0x78));
    EXPECT_TRUE(d->IsDisabled());
    EXPECT_EQ(d->HandleKey(13, &request), 2u);
    EXPECT_EQ(request.param, 0x78u);
    EXPECT_EQ(d->HandleKey(12, &request), 0u);  // no slot has key 12
}

TEST_F(MenuControls, KeysAreBroadcastAndListenersCancel)
{
    CRecordingBroadcast broadcast;
    app.listeners->Add(&broadcast);
    CTestControl* c = Control(Common(0x42, 0, 4, 2, 9));
    SMenuRequest request;
    EXPECT_EQ(c->HandleKey(13, &request), 2u);
    ASSERT_EQ(broadcast.calls.size(), 1u);
    EXPECT_EQ(broadcast.calls[0], (std::vector<i32>{0x10042, 13, 0}));
    CCancellingListener listener(&app);
    EXPECT_EQ(c->SetListener(&listener, 0), &listener);
    EXPECT_EQ(c->HandleKey(13, &request), 0u);
    EXPECT_EQ(listener.seen, (std::vector<i32>{0x42, 2, 9}));
    listener.answer = 0;
    EXPECT_EQ(c->HandleKey(13, &request), 2u);
    c->RemoveListener(&listener);
    EXPECT_EQ(c->Listener(), nullptr);
}

TEST_F(MenuControls, FocusMoveFillsTheRequestForTheNavigator)
{
    CTestControl* a = Control(Common(1, 0, 0, 1, 2, 60, 0x1234));
    Control(Common(2, 0));
    SMenuRequest request;
    EXPECT_EQ(a->HandleKey(16, &request), 1u);
    EXPECT_EQ(request.type, 1u);
    EXPECT_EQ(request.param, 2u);
    EXPECT_EQ(request.boundId, 60);
    EXPECT_EQ(request.boundValue, 0x1234u);
    EXPECT_EQ(host.focus, nullptr);  // the navigator moves the focus
}

TEST_F(MenuControls, DisabledChainEndsAtAnEnabledControl)
{
    CTestControl* a = Control(Common(1, 0, 0, 1, 4));
    a->SetFocus(true);
    Control(Common(4, 0x1000, 0, 1, 5));
    CTestControl* e = Control(Common(5, 0));
    SMenuRequest request;
    request.type = 9;
    EXPECT_EQ(a->HandleKey(16, &request), 0u);
    EXPECT_EQ(request.type, 0u);
    EXPECT_FALSE(a->IsFocused());
    EXPECT_EQ(host.focus, e);
    EXPECT_TRUE(e->IsFocused());
    EXPECT_EQ(e->State() & CMenuControl::kFocused, CMenuControl::kFocused);
    EXPECT_EQ(e->focusCalls, 1);
}

TEST_F(MenuControls, DisabledChainThatCyclesOrEndsNowhereLeavesTheFocus)
{
    // 1 -> 2 (disabled) -> 3 (disabled) -> 2 ...; and 1's down -> 6 (disabled) -> 7 (no such control).
    CTestControl* a = Control(Common(1, 0, 0, 1, 2));
    Bytes down = Common(1, 0, 1, 1, 6);
    CTestControl* b = Control(down);
    b->SetDisabled(true);  // a second control with id 1, never found first
    Control(Common(2, 0x1000, 0, 1, 3));
    Control(Common(3, 0x1000, 0, 1, 2));
    Control(Common(6, 0x1000, 1, 1, 7));
    a->SetFocus(true);
    SMenuRequest request;
    request.param = 5;
    EXPECT_EQ(a->HandleKey(16, &request), 0u);
    EXPECT_EQ(request.param, 0u);
    EXPECT_TRUE(a->IsFocused());
    EXPECT_EQ(host.focus, nullptr);
    // The second control's down leads to 6 (disabled), whose down names 7,
    // which no control has.
    EXPECT_EQ(b->GetAction(1, &request), 0u);
    EXPECT_EQ(host.focus, nullptr);
    EXPECT_TRUE(a->IsFocused());
}

TEST_F(MenuControls, CallReachesTheNamedControl)
{
    Bytes common = Common(1, 0);
    // Slot 4 (confirm): type 7, control 2, 5, 6, 7.
    const size_t slot4 = 8 + 4 * 4;
    Bytes withCall(common.begin(), common.begin() + static_cast<long>(slot4));
    withCall.insert(withCall.end(), {7, 0, 2, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0});
    withCall.insert(withCall.end(), common.begin() + static_cast<long>(slot4 + 4), common.end());
    CTestControl* a = Control(withCall);
    CTestControl* b = Control(Common(2, 0));
    SMenuRequest request;
    EXPECT_EQ(a->HandleKey(13, &request), 7u);
    ASSERT_EQ(b->calls.size(), 1u);
    EXPECT_EQ(b->calls[0], (std::vector<u32>{5, 6, 7}));
}

// A control whose Call asks the caller again: each Call counts as a nested
// dispatch, so the calls stop after kMaxDispatchDepth + 1.
TEST_F(MenuControls, CallsThatAskAgainAreBounded)
{
    Bytes common = Common(1, 0);
    const size_t slot4 = 8 + 4 * 4;
    Bytes withCall(common.begin(), common.begin() + static_cast<long>(slot4));
    withCall.insert(withCall.end(), {7, 0, 2, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0});
    withCall.insert(withCall.end(), common.begin() + static_cast<long>(slot4 + 4), common.end());
    CTestControl* a = Control(withCall);
    CTestControl* b = Control(Common(2, 0));
    SMenuRequest request;
    b->reenter = a;
    b->shared = &request;
    EXPECT_EQ(a->HandleKey(13, &request), 7u);
    EXPECT_EQ(b->calls.size(), CMenuDispatchScope::kMaxDispatchDepth + 1u);
    EXPECT_EQ(request.depth, 0);
}

// Two controls forwarding the same key to each other, asked as a navigator
// asks them: each dispatch holds a scope, so the chain stops.
TEST_F(MenuControls, NestedDispatchesAreBounded)
{
    Control(Common(1, 0, 4, 4, 2));
    Control(Common(2, 0, 4, 4, 1));
    SMenuRequest request;
    int asked = 0;
    std::function<void(u32)> onKey = [&](u32 id)
    {
        CMenuControl* c = FindMenuControl(&app, id);
        ++asked;
        if (c && c->HandleKey(13, &request) == CMenuControl::kActionForward)
        {
            CMenuDispatchScope scope(&request);
            onKey(request.param);
        }
    };
    onKey(1);
    EXPECT_EQ(asked, CMenuDispatchScope::kMaxDispatchDepth + 2);
    EXPECT_EQ(request.depth, 0);
}

TEST_F(MenuControls, LinkedControlFocusAndDimming)
{
    CMenuLabel* other = Label(LabelAround(Common(9, 0)));
    // 0x2 | 0x8: mirrors the focus of 9; 0x2 | 0x4: dimmed while 9 is not focused.
    CMenuLabel* mirror = Label(LabelAround(Common(1, 0x0A, -1, 0, 0, 0, 0, 9)));
    CMenuLabel* dimmed = Label(LabelAround(Common(2, 0x06, -1, 0, 0, 0, 0, 9)));
    host.colours[0] = 0x03;
    host.colours[1] = 0x01;
    mirror->Draw();
    dimmed->Draw();
    EXPECT_FALSE(mirror->IsFocused());
    EXPECT_EQ(mirror->blend, 3);
    EXPECT_EQ(dimmed->blend, 6);
    other->SetFocus(true);
    mirror->Draw();
    dimmed->Draw();
    EXPECT_TRUE(mirror->IsFocused());
    EXPECT_EQ(mirror->blend, 1);
    EXPECT_EQ(dimmed->blend, 3);
    EXPECT_FALSE(dimmed->IsFocused());
}

TEST_F(MenuControls, StateBitsAndFlags)
{
    CTestControl* c = Control(Common(1, 0x1800));
    EXPECT_EQ(c->State(), CMenuControl::kDisabled);
    EXPECT_TRUE(c->ActsWithoutFocus());
    c->SetChecked(true);
    c->SetFocus(true);
    EXPECT_EQ(c->State(), 7);
    EXPECT_EQ(c->StateIndex(), 3);
    c->SetDisabled(false);
    c->SetChecked(false);
    EXPECT_EQ(c->State(), CMenuControl::kFocused);
    EXPECT_EQ(c->StateIndex(), 1);
    EXPECT_EQ(FindMenuControl(&app, 1), c);
    EXPECT_EQ(FindMenuControl(&app, 2), nullptr);
    EXPECT_EQ(CountMenuControls(&app), 1u);
}
}  // namespace
