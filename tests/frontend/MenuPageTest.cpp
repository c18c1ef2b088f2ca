// Menu pages: the page file read field by field from bytes put together by
// hand, a round trip through the page writer, the refusal of pages that do
// not fit their file, the redirects of CheckState, and entering and leaving
// (spawned objects, focus rules).
#include "frontend/CMenuPage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/CHeap.h"
#include "engine/CSettings.h"
#include "graphics/CScreenEffect.h"
#include "tests/frontend/MenuTestKit.h"

using namespace menutest;

namespace
{
// Page bytes on the engine heap, as the screen hands them over.
u8* OnHeap(CEngine& engine, const Bytes& bytes)
{
    auto* data = static_cast<u8*>(engine.heap->Alloc(static_cast<u32>(bytes.size())));
    if (data)
        std::memcpy(data, bytes.data(), bytes.size());
    return data;
}

// A page made and loaded apart from the screen's pages (it becomes current
// as it is made; the previous level is put back).
CMenuPage* LoosePage(CMenuGame& game, const Bytes& bytes)
{
    CLevelBase* was = game.level;
    auto* page = new (&game) CMenuPage(&game, 7);
    if (page)
        page->Load(OnHeap(game, bytes), static_cast<u32>(bytes.size()), 7, "menu");
    game.level = was;
    return page;
}

// First action: type 6, parameter 0x0102 and three u32 (16 bytes); second:
// go to page 0x33; third: command 0x1234. Then every head field its own
// value, and no records.
const Bytes kHandPage = {
    0x06, 0x00, 0x02, 0x01, 0xA1, 0xA2, 0xA3, 0xA4,
    0xB1, 0xB2, 0xB3, 0xB4, 0xC1, 0xC2, 0xC3, 0xC4,  // first
    0x02, 0x00, 0x33, 0x00,                          // second
    0x03, 0x00, 0x34, 0x12,                          // third
    0x04, 0x03, 0x02, 0x01,                          // auto-advance 0x01020304
    0x04, 0xEE, 0xEE, 0xEE,                          // effect 4, padding
    0x11, 0x00, 0x00, 0x00,                          // animation start 0x11
    0xFD, 0xFF, 0x05, 0x00,                          // shadow -3, 5
    0x77, 0x07, 0x00, 0x00,                          // page id 0x777
    0x0D, 0x12, 0x1B, 0x24,                          // state colours
    0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
    0x00, 0x30, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,  // play area
    0xEF, 0xCD, 0xAB, 0x00,                          // transition parameter
    0x00, 0x00, 0x00, 0x00,                          // no records
};

struct MenuPages : MenuFixture
{
    void SetUp() override { ASSERT_TRUE(Boot({Page(1, {Label(5, 0, 40, 40)})})); }
};

TEST_F(MenuPages, HeadIsReadFieldByFieldBehindVariableActions)
{
    CMenuPage* page = LoosePage(game, kHandPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->loadFailed, 0);
    EXPECT_EQ(page->KeyAction(0).type, 6u);
    EXPECT_EQ(page->KeyAction(0).param, 0x0102u);
    EXPECT_EQ(page->KeyAction(0).args[0], 0xA4A3A2A1u);
    EXPECT_EQ(page->KeyAction(0).args[2], 0xC4C3C2C1u);
    EXPECT_EQ(page->KeyAction(1).type, 2u);
    EXPECT_EQ(page->KeyAction(1).param, 0x33u);
    EXPECT_EQ(page->KeyAction(2).type, 3u);
    EXPECT_EQ(page->KeyAction(2).param, 0x1234u);
    EXPECT_EQ(page->AutoAdvance(), 0x01020304u);
    EXPECT_EQ(page->Navigator()->Countdown(), 0x01020304u);
    EXPECT_EQ(page->Effect(), 4);
    EXPECT_EQ(page->AnimationStart(), 0x11u);
    EXPECT_EQ(page->shadowX, -3);
    EXPECT_EQ(page->shadowY, 5);
    EXPECT_EQ(page->PageId(), 0x777u);
    EXPECT_EQ(page->StateColour(0), 0x0D);
    EXPECT_EQ(page->StateColour(1), 0x12);
    EXPECT_EQ(page->StateColour(2), 0x1B);
    EXPECT_EQ(page->StateColour(3), 0x24);
    EXPECT_EQ(page->playLeft, 0x100);
    EXPECT_EQ(page->playTop, 0x200);
    EXPECT_EQ(page->playRight, 0x3000);
    EXPECT_EQ(page->playBottom, 0x4000);
    EXPECT_EQ(page->EffectParam(), 0xABCDEFu);
    EXPECT_EQ(page->RecordCount(), 0u);
    EXPECT_EQ(page->Number(), 7u);
    delete page;
}

// Every page load starts the fade through white: mode 1, 16 frames, no
// delay, phase 7.
TEST_F(MenuPages, LoadStartsTheFadeThroughWhite)
{
    game.transition->Stop();
    CMenuPage* page = LoosePage(game, kHandPage);
    ASSERT_NE(page, nullptr);
    const CScreenEffect* effect = game.transition->Effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Mode(), 1);
    EXPECT_EQ(effect->Duration(), 16);
    EXPECT_EQ(effect->Delay(), 0);
    EXPECT_EQ(effect->Phase(), 7);
    EXPECT_EQ(effect->Count(), 0);
    game.transition->Stop();
    delete page;
}

TEST_F(MenuPages, WriterRoundTrip)
{
    SMenuPageDesc desc = Page(0x4321, {Label(5, 1, 40, 40), Label(6, 0, 40, 80), {9, 0x77, Bytes(3, 0)}});
    desc.actions[0] = {2, 0x4444, {}};
    desc.actions[1] = {7, 9, {1, 2, 3}};
    desc.actions[2] = {12, 0, {}};
    desc.autoAdvance = 90;
    desc.effect = 3;
    desc.animStart = 14;
    desc.shadowX = 2;
    desc.shadowY = -1;
    desc.colours[0] = 8;
    desc.colours[3] = 0x31;
    desc.playArea[2] = 200 * 256;
    desc.effectParam = 0x00FF00;
    CMenuPage* page = LoosePage(game, MenuPageFileBytes(desc));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->loadFailed, 0);
    EXPECT_EQ(page->PageId(), 0x4321u);
    EXPECT_EQ(page->KeyAction(0).param, 0x4444u);
    EXPECT_EQ(page->KeyAction(1).args[1], 2u);
    EXPECT_EQ(page->KeyAction(2).type, 12u);
    EXPECT_EQ(page->AutoAdvance(), 90u);
    EXPECT_EQ(page->Effect(), 3);
    EXPECT_EQ(page->AnimationStart(), 14u);
    EXPECT_EQ(page->shadowY, -1);
    EXPECT_EQ(page->StateColour(3), 0x31);
    EXPECT_EQ(page->playRight, 200 * 256);
    EXPECT_EQ(page->EffectParam(), 0x00FF00u);
    EXPECT_EQ(page->RecordCount(), 3u);
    delete page;
}

TEST_F(MenuPages, PagesThatDoNotFitTheirFileAreRefused)
{
    const Bytes good = MenuPageFileBytes(Page(3, {Label(5, 0, 10, 10)}));
    // The record count sits 48 bytes behind the three 4-byte actions.
    constexpr size_t kCountAt = 12 + 44, kOffsetAt = kCountAt + 4;
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut in the actions", Bytes(good.begin(), good.begin() + 10)});
    cases.push_back({"cut in the head", Bytes(good.begin(), good.begin() + 40)});
    Bytes many = good;
    many[kCountAt] = 0xFF;
    many[kCountAt + 1] = 0xFF;
    cases.push_back({"more records than offsets", many});
    Bytes past = good;
    past[kOffsetAt + 3] = 0x10;
    cases.push_back({"an offset past the end", past});
    Bytes headCut = good;
    const u32 end = static_cast<u32>(good.size()) - 5;  // five bytes of record head left
    std::memcpy(&headCut[kOffsetAt], &end, 4);
    cases.push_back({"a record head cut", headCut});
    for (const Case& c : cases)
    {
        CMenuPage* page = LoosePage(game, c.bytes);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->loadFailed, 1) << c.what;
        EXPECT_EQ(page->RecordCount(), 0u) << c.what;
        delete page;
    }
    CMenuPage* page = LoosePage(game, good);
    EXPECT_EQ(page->loadFailed, 0);
    delete page;
}

struct Redirects : MenuFixture
{
};

// Pages: 0 id 10 (plain), 1 id 53 -> 20, 2 id 50 -> 20, 3 id 51 -> 20, 4
// id 52, 5 id 20, 6 id 51 with a second action that is no page change, 7 id
// 53 -> 99 (no such page).
TEST_F(Redirects, CheckStateByPageId)
{
    std::vector<SMenuPageDesc> pages = {Page(10), Page(53), Page(50), Page(51),
                                        Page(52), Page(20), Page(51), Page(53)};
    for (int i : {1, 2, 3})
        pages[i].actions[1] = {2, 20, {}};
    pages[6].actions[1] = {3, 20, {}};
    pages[7].actions[1] = {2, 99, {}};
    ASSERT_TRUE(Boot(pages));
    CMenuPage* target = PageAt(5);
    CMenuPage* plain = PageAt(0);
    CMenuPage* from52 = PageAt(4);
    EXPECT_EQ(plain->CheckState(nullptr), nullptr);
    EXPECT_EQ(PageAt(1)->CheckState(plain), target);
    EXPECT_EQ(PageAt(3)->CheckState(plain), target);
    EXPECT_EQ(PageAt(6)->CheckState(plain), nullptr);
    EXPECT_EQ(PageAt(7)->CheckState(plain), nullptr);
    // The language page: shown once while no language is chosen (which
    // chooses the first), then passed on; from page 52 always shown.
    game.options.language = CMenuPage::kNoLanguage;
    EXPECT_EQ(PageAt(2)->CheckState(plain), nullptr);
    EXPECT_EQ(game.options.language, 0);
    EXPECT_EQ(PageAt(2)->CheckState(plain), target);
    EXPECT_EQ(PageAt(2)->CheckState(from52), nullptr);
    // Through the switch: id 53 shows page 20 instead.
    game.SwitchLevel(53);
    EXPECT_EQ(game.level, target);
}

struct Entering : MenuFixture
{
};

TEST_F(Entering, FocusRulesOnEntry)
{
    // Page 0: two controls with flag 0x1 and one with 0x10 only; page 1:
    // none with a flag; page 2: no control.
    ASSERT_TRUE(Boot({Page(1, {Label(5, 0x1, 40, 40), Label(6, 0x10, 40, 60), Label(7, 0x1, 40, 80)}),
                      Page(2, {Label(8, 0, 40, 40), Label(9, 0, 40, 60)}), Page(3)}));
    EXPECT_EQ(Nav()->Focus(), Control(7));
    EXPECT_TRUE(Control(5)->IsFocused());
    EXPECT_TRUE(Control(6)->IsFocused());
    EXPECT_TRUE(Control(7)->IsFocused());
    game.SwitchLevel(2);
    EXPECT_EQ(Nav()->Focus(), Control(8));
    EXPECT_TRUE(Control(8)->IsFocused());
    EXPECT_FALSE(Control(9)->IsFocused());
    game.SwitchLevel(3);
    EXPECT_EQ(Nav()->Focus(), nullptr);
    game.sounds.clear();
    Press(13);
    EXPECT_TRUE(game.sounds.empty());
}

TEST_F(Entering, LeavingDeletesObjectsAndEnteringMakesThemAnew)
{
    ASSERT_TRUE(Boot({Page(1, {Label(5, 0, 40, 40), {0, 54, Bytes(18, 0)}}), Page(2)}));
    CMenuPage* first = Current();
    EXPECT_EQ(first->SpawnedCount(), 2);
    CMenuControl* before = Control(5);
    ASSERT_NE(before, nullptr);
    before->SetChecked(true);
    game.SwitchLevel(2);
    EXPECT_EQ(first->SpawnedCount(), 0);
    // Only the navigator stays on the page's list.
    ASSERT_NE(first->GetObjectList()->Head(), nullptr);
    EXPECT_EQ(first->GetObjectList()->Head(), first->Navigator());
    EXPECT_EQ(first->GetObjectList()->Head()->Next(), nullptr);
    game.SwitchLevel(1);
    EXPECT_EQ(first->SpawnedCount(), 2);
    ASSERT_NE(Control(5), nullptr);
    EXPECT_FALSE(Control(5)->IsChecked());
}

// A spawned object may end itself while its page is current (a path
// follower at its path's end): leaving the page must not touch it again.
TEST_F(Entering, ObjectsThatEndedThemselvesAreNotDeletedAgain)
{
    ASSERT_TRUE(Boot({Page(1, {{0, 54, Bytes(18, 0)}, Label(5, 0, 40, 40)}), Page(2)}));
    CMenuPage* first = Current();
    CGameObject* text = first->Spawned(0);
    ASSERT_NE(text, nullptr);
    first->GetObjectList()->DeferDelete(text);
    first->GetObjectList()->DeleteDeferred();
    EXPECT_EQ(first->Spawned(0), nullptr);
    EXPECT_EQ(first->Spawned(1), Control(5));
    game.SwitchLevel(2);
    EXPECT_EQ(first->SpawnedCount(), 0);
    EXPECT_EQ(first->GetObjectList()->Head(), first->Navigator());
    EXPECT_EQ(first->GetObjectList()->Head()->Next(), nullptr);
}

// A control whose entering adds another such control to the page's list;
// the chain stops after `adds` more.
class CAddingControl : public CMenuControl
{
public:
    CAddingControl(CEngine* engine, int* entered, int adds)
        : CMenuControl(engine), m_entered(entered), m_adds(adds)
    {
    }
    void OnPageEnter() override
    {
        ++*m_entered;
        CObjectList* list = m_engine->GetObjectList();
        if (m_adds > 0 && list)
            list->AddTail(new (m_engine) CAddingControl(m_engine, m_entered, m_adds - 1));
    }

private:
    int* m_entered;
    int m_adds;
};

// Entering a control may add controls to the page (as the hiscore table
// adds its row labels): the walk that enters the controls takes only those
// that were on the list when it began, so the one added is not entered.
TEST_F(Entering, ControlsAddedWhileEnteringAreNotEnteredByThatWalk)
{
    ASSERT_TRUE(Boot({Page(1, {Label(5, 0, 40, 40)}), Page(2)}));
    CMenuPage* first = Current();
    int entered = 0;
    first->GetObjectList()->AddTail(new (&game) CAddingControl(&game, &entered, 3));
    game.SwitchLevel(2);
    game.SwitchLevel(1);
    ASSERT_EQ(game.level, first);
    EXPECT_EQ(entered, 1);
}

TEST_F(Entering, UnknownRecordTypesAreSkipped)
{
    ASSERT_TRUE(Boot({Page(1, {{0, 77, Bytes(8, 0)}, Label(5, 0, 40, 40)})}));
    EXPECT_EQ(Current()->SpawnedCount(), 1);
    EXPECT_EQ(Nav()->Focus(), Control(5));
}
}  // namespace
