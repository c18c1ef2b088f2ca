// The menu navigator: moves by keys and by the pointer, each action type and
// command, pending changes that wait for the out-transition, auto-advance,
// the sounds, the start of a game (transition code 4) and the bounds on
// forwarded and injected keys. Keys reach the current page as the key state
// hands them over; frames are the game's own ticks.
#include "frontend/CMenuNavigator.h"

#include <gtest/gtest.h>

#include "audio/GameSound.h"
#include "engine/CKeyState.h"
#include "engine/CLocStrings.h"
#include "tests/frontend/MenuTestKit.h"
#include "tools/writers/GraphicsWriters.h"

using namespace menutest;

namespace
{
constexpr int kMove = kSoundMove, kSelect = kSoundSelect;

SKeyActionDesc Focus(u16 id)
{
    return {1, id, {}};
}
SKeyActionDesc ToPage(u16 id)
{
    return {2, id, {}};
}
SKeyActionDesc Command(u16 c)
{
    return {3, c, {}};
}

struct Navigator : MenuFixture
{
    // Frames until no transition runs any more (the page's own fade in).
    void Settle()
    {
        (void)TickUntil([&] { return !game.transition->IsRunning(); });
    }
    bool BootSettled(const std::vector<SMenuPageDesc>& pages)
    {
        if (!Boot(pages))
            return false;
        Settle();
        game.sounds.clear();
        return true;
    }
    // A pointer place over control id, found by its own hit test.
    bool HitPoint(u16 id, i32* x, i32* y)
    {
        CMenuControl* control = Control(id);
        for (i32 py = 0; control && py < 336; ++py)
            for (i32 px = 0; px < 304; ++px)
                if (control->HitTest(px, py))
                {
                    *x = px;
                    *y = py;
                    return true;
                }
        return false;
    }
};

TEST_F(Navigator, KeysMoveTheFocusAndPlayTheirSounds)
{
    ASSERT_TRUE(BootSettled({Page(1, {Label(5, 0x1, 40, 40, {{kDown, Focus(6)}, {kRight, Focus(99)}}),
                                      Label(6, 0, 40, 60, {{kUp, Focus(5)}})})}));
    ASSERT_EQ(Nav()->Focus(), Control(5));
    Press(17);
    EXPECT_EQ(Nav()->Focus(), Control(6));
    EXPECT_TRUE(Control(6)->IsFocused());
    EXPECT_FALSE(Control(5)->IsFocused());
    Press(13);  // no action: the sound plays all the same
    EXPECT_EQ(Nav()->Focus(), Control(6));
    Press(16);
    EXPECT_EQ(Nav()->Focus(), Control(5));
    Press(15);  // a focus move to an id no control has keeps the focus
    EXPECT_EQ(Nav()->Focus(), Control(5));
    EXPECT_EQ(game.sounds, (std::vector<int>{kMove, kSelect, kMove, kMove}));
}

TEST_F(Navigator, FocusMoveSetsTheValueWithItsFlag)
{
    SMenuObjectDesc mover = Label(5, 0x1 | 0x100, 40, 40, {{kDown, Focus(6)}});
    // value-to-set id 101 (the game length) and value 2 sit behind the ids.
    mover.body[6 + 6] = 101;
    mover.body[6 + 7] = 2;
    ASSERT_TRUE(BootSettled({Page(1, {mover, Label(6, 0, 40, 60)})}));
    game.gameLength = 0;
    Press(17);
    EXPECT_EQ(game.gameLength, 2);
}

TEST_F(Navigator, PointerPressMovesTheFocusUnlessTheControlActsWithoutIt)
{
    const SKeyActionDesc setValue = Command(4);
    ASSERT_TRUE(
        BootSettled({Page(1, {Label(5, 0x1, 40, 40), Label(6, 0, 40, 100, {{kPointer, setValue}}, 101, 2),
                              Label(7, 0x800, 40, 160, {{kPointer, setValue}}, 102, 0)})}));
    i32 x = 0, y = 0;
    ASSERT_TRUE(HitPoint(7, &x, &y));
    game.shipSetting = 2;
    Click(x, y);
    EXPECT_EQ(game.shipSetting, 0);
    EXPECT_EQ(Nav()->Focus(), Control(5));
    ASSERT_TRUE(HitPoint(6, &x, &y));
    game.gameLength = 0;
    Click(x, y);
    EXPECT_EQ(game.gameLength, 2);
    EXPECT_EQ(Nav()->Focus(), Control(6));
    EXPECT_FALSE(Control(5)->IsFocused());
    EXPECT_EQ(game.sounds, (std::vector<int>{kSelect, kSelect}));
    // A drag over a control acts on it as a press; a drag off every control
    // is dropped in the menu: no key, no sound.
    ASSERT_TRUE(HitPoint(7, &x, &y));
    game.shipSetting = 1;
    Click(x, y, 22);
    EXPECT_EQ(game.shipSetting, 0);
    game.sounds.clear();
    Click(300, 330, 22);
    EXPECT_TRUE(game.sounds.empty());
}

TEST_F(Navigator, PageChangeWaitsForTheOutTransition)
{
    SMenuPageDesc second = Page(2, {Label(8, 0, 40, 40)});
    second.effect = 1;
    ASSERT_TRUE(BootSettled(
        {Page(1, {Label(5, 0x1, 40, 40, {{kConfirm, ToPage(2)}, {kDown, ToPage(77)}})}), second}));
    CMenuPage* first = Current();
    Press(17);  // no page 77: nothing happens
    EXPECT_FALSE(Nav()->TransitionRequested());
    Press(13);
    EXPECT_TRUE(Nav()->TransitionRequested());
    EXPECT_EQ(Nav()->PendingKind(), CMenuNavigator::kPendingPage);
    EXPECT_EQ(PageAt(1)->BackLink(), first);
    game.Tick();
    EXPECT_TRUE(first->Navigator()->Waiting());
    EXPECT_TRUE(game.transition->IsRunning());
    EXPECT_EQ(game.transition->Type(), 1);
    // Keys are ignored while it runs.
    Press(13);
    int frames = 1;
    while (game.level == first && frames < 100)
    {
        const bool running = game.transition->IsRunning();
        game.Tick();
        ++frames;
        if (game.level != first)
        {
            EXPECT_FALSE(running) << "switched while the transition ran";
        }
    }
    EXPECT_EQ(game.level, PageAt(1));
    EXPECT_GE(frames, 14);
    EXPECT_EQ(Nav()->Focus(), Control(8));
}

TEST_F(Navigator, WithEffectZeroThePageChangesOneFrameAfterTheTransitionStarts)
{
    ASSERT_TRUE(BootSettled({Page(1, {Label(5, 0x1, 40, 40, {{kConfirm, ToPage(2)}})}), Page(2)}));
    Press(13);
    CMenuPage* second = PageAt(1);
    EXPECT_EQ(TickUntil([&] { return game.level == second; }), 2);
}

TEST_F(Navigator, BackGoesToTheBackLink)
{
    SMenuPageDesc second = Page(2, {Label(8, 0, 40, 40, {{kExit, Command(9)}})});
    ASSERT_TRUE(BootSettled(
        {Page(1, {Label(5, 0x1, 40, 40, {{kConfirm, ToPage(2)}, {kExit, Command(9)}})}), second}));
    CMenuPage* first = Current();
    Press(18);  // no back link yet: nothing
    EXPECT_FALSE(Nav()->TransitionRequested());
    Press(13);
    ASSERT_GT(TickUntil([&] { return game.level == PageAt(1); }), 0);
    Settle();
    Press(18);
    EXPECT_EQ(Nav()->PendingKind(), CMenuNavigator::kPendingBack);
    EXPECT_GT(TickUntil([&] { return game.level == first; }), 0);
}

TEST_F(Navigator, ValueCommandsStepInSixteenBitsAndSetValueClamps)
{
    ASSERT_TRUE(BootSettled({Page(1, {Label(5, 0x1, 40, 40,
                                            {{kRight, Command(2)},
                                             {kLeft, Command(3)},
                                             {kConfirm, Command(4)},
                                             {kFire, Command(5)},
                                             {kSpecial, Command(6)}},
                                            101, 1)})}));
    game.gameLength = 1;
    Press(15);
    EXPECT_EQ(game.gameLength, 2);
    Press(15);  // at the top: SetValue keeps it there
    EXPECT_EQ(game.gameLength, 2);
    Press(14);
    EXPECT_EQ(game.gameLength, 1);
    Press(14);
    Press(14);  // 0 - 1 is -1 in 16 bits: clamped to 0
    EXPECT_EQ(game.gameLength, 0);
    game.gameLength = 2;
    Press(13);  // set: the bound value
    EXPECT_EQ(game.gameLength, 1);
    Press(11);  // command 6: nothing more
    EXPECT_EQ(game.transitionCode, kTransitionNone);
    Press(10);
    EXPECT_EQ(game.transitionCode, kTransitionRenewHeap);
}

// While no language is chosen (127) the texts are in the default language,
// and the value commands step from it: up asks for language 1, down for -1
// (the settings then clamp what they are given); from 127 they asked for 128
// and 126.
TEST_F(Navigator, ValueCommandsStepTheLanguageFromTheOneInUse)
{
    ASSERT_TRUE(BootSettled(
        {Page(1, {Label(5, 0x1, 40, 40, {{kRight, Command(2)}, {kLeft, Command(3)}}, kValueLanguage, 1)})}));
    for (const auto& [key, want] : {std::pair<int, i32>{15, 1}, {14, -1}})
    {
        game.settings->language = CLocStrings::kLanguageNotChosen;
        game.defaultLanguage = 0;
        game.valuesSet.clear();
        Press(key);
        ASSERT_EQ(game.valuesSet.size(), 1u) << key;
        EXPECT_EQ(game.valuesSet[0], std::make_pair(static_cast<i32>(kValueLanguage), want)) << key;
    }
}

// Flag 0x200 sets the control's value on the commands there are (0 to 10);
// a command number past them sets nothing.
TEST_F(Navigator, CommandsPastTenSetNoValue)
{
    SMenuObjectDesc control = Label(5, 0x1 | 0x200, 40, 40,
                                    {{kConfirm, Command(11)}, {kFire, Command(6)}, {kSpecial, Command(10)}});
    control.body[6 + 6] = 101;  // value-to-set: the game length, 2
    control.body[6 + 7] = 2;
    ASSERT_TRUE(BootSettled({Page(1, {control})}));
    game.gameLength = 0;
    Press(13);
    EXPECT_EQ(game.gameLength, 0);
    Press(10);
    EXPECT_EQ(game.gameLength, 2);
    game.gameLength = 0;
    Press(11);
    EXPECT_EQ(game.gameLength, 2);
}

// Effect 4 plays the fade to a colour (type 13) for 16 frames with the
// target page's parameter.
TEST_F(Navigator, EffectFourFadesToThePagesColour)
{
    SMenuPageDesc second = Page(2, {Label(8, 0, 40, 40)});
    second.effect = 4;
    second.effectParam = 0xF81F;
    ASSERT_TRUE(BootSettled({Page(1, {Label(5, 0x1, 40, 40, {{kConfirm, ToPage(2)}})}), second}));
    Press(13);
    EXPECT_EQ(Nav()->Effect(), 4);
    game.Tick();
    ASSERT_TRUE(game.transition->IsRunning());
    EXPECT_EQ(game.transition->Type(), 13);
    EXPECT_EQ(game.transition->Duration(), 16);
    EXPECT_EQ(game.transition->Param(), 0xF81Fu);
}

// A press off every control reaches the focus as key 21: the move sound.
TEST_F(Navigator, PressOffTheControlsPlaysTheMoveSound)
{
    ASSERT_TRUE(BootSettled({Page(1, {Label(5, 0x1, 40, 40)})}));
    Click(300, 330);
    EXPECT_EQ(game.sounds, (std::vector<int>{kMove}));
}

TEST_F(Navigator, StartingAGameGivesTransitionCodeFour)
{
    SMenuObjectDesc start = Label(5, 0x1 | 0x80, 40, 40, {{kConfirm, Command(0)}});
    start.body[6 + 6] = 102;  // value-to-set: the ship, 2
    start.body[6 + 7] = 2;
    ASSERT_TRUE(BootSettled({Page(1, {start})}));
    CMenuPage* page = Current();
    game.shipSetting = 0;
    Press(13);
    EXPECT_EQ(game.shipSetting, 2);
    EXPECT_EQ(Nav()->Effect(), 1);
    const int frames = TickUntil([&] { return game.transitionCode == kTransitionNewGame; });
    EXPECT_GE(frames, 14);
    EXPECT_EQ(page->SpawnedCount(), 0);
}

TEST_F(Navigator, QuitSetsTheQuitCodeAfterTheTransition)
{
    ASSERT_TRUE(BootSettled({Page(1, {Label(5, 0x1, 40, 40, {{kConfirm, Command(1)}})})}));
    Press(13);
    game.Tick();
    EXPECT_EQ(game.quitCode, kQuitNone);
    EXPECT_GE(TickUntil([&] { return game.quitCode == kQuitMenu; }), 13);
}

TEST_F(Navigator, AutoAdvanceFiresOnceAfterItsFrames)
{
    SMenuPageDesc first = Page(1, {Label(5, 0x1, 40, 40)});
    first.actions[0] = ToPage(2);
    first.autoAdvance = 5;
    ASSERT_TRUE(Boot({first, Page(2)}));
    CMenuPage* page = Current();
    // Five frames count it down and ask for the change; the next one makes it.
    EXPECT_EQ(TickUntil([&] { return game.level == PageAt(1); }), 6);
    game.SwitchLevel(1);
    EXPECT_EQ(game.level, page);
    EXPECT_EQ(TickUntil([&] { return game.level != page; }, 40), -1);
}

TEST_F(Navigator, ForwardsAndInjectedKeysEndEvenWhenTheyGoRound)
{
    ASSERT_TRUE(BootSettled({Page(
        1, {Label(5, 0x1, 40, 40, {{kConfirm, {4, 6, {}}}, {kFire, {5, 10, {}}}, {kDown, {4, 7, {}}}}),
            Label(6, 0, 40, 60, {{kConfirm, {4, 5, {}}}}), Label(7, 0, 40, 80, {{kDown, Focus(6)}})})}));
    Press(13);  // 5 forwards to 6, 6 back to 5, ...
    EXPECT_EQ(Nav()->Focus(), Control(5));
    EXPECT_LE(game.sounds.size(), 12u);
    game.sounds.clear();
    Press(10);  // 5 injects its own key again and again
    EXPECT_LE(game.sounds.size(), 12u);
    EXPECT_EQ(Nav()->Request().depth, 0);
    // A forward runs the other control's action, and the focus comes back.
    Press(17);
    EXPECT_EQ(Nav()->Focus(), Control(5));
}

// A sprite (id, flags) at (40, 100) that goes to page 2 on the confirm key
// and on a press. Its animation shows frames 0..2 of bank 0's frame set 0
// (16 x 6) four draws each, once: it ends itself at its 12th draw, while a
// page change asked for after the page's fade-in (one frame) still waits
// for its 16-frame out-transition.
SMenuObjectDesc OnceSprite(u16 id, u16 flags)
{
    SMenuSpriteDesc d;
    d.head.layer = 5;
    d.head.x = 40;
    d.head.y = 100;
    d.head.control.controlId = id;
    d.head.control.flags = flags;
    d.head.control.slots[kConfirm] = ToPage(2);
    d.head.control.slots[kPointer] = ToPage(2);
    const std::vector<u32> once = {1u << 24 | 3u << 16 | 0u << 8 | 2u};
    d.sprite = SpriteRecordBytes(0, 0, 0, &once);
    return {0, 43, MenuSpriteRecordBytes(d)};
}

Bytes SpriteBank()
{
    SFrameSetDesc set;
    set.width = 16;
    set.height = 6;
    for (u8 f = 0; f < 3; ++f)
        set.frames.push_back(Bytes(16 * 6, static_cast<u8>(f + 1)));
    return SpriteBankFile({set});
}

struct SEndingRoute
{
    const char* name;
    u16 flags;     // the sprite's: 0x1 takes the focus, 0x800 acts without it
    bool pointer;  // a press on it, else the confirm key
};

struct ControlEnds : Navigator, ::testing::WithParamInterface<SEndingRoute>
{
};

// The sprite asks for the page change and is the control that would take
// the focus when it happens; then its animation ends it. The navigator lets
// go of it, and the change is carried out without touching it.
TEST_P(ControlEnds, WhileAPageChangeWaitsTheNavigatorLetsItGo)
{
    const SEndingRoute route = GetParam();
    extraEntries = {{"a000.dat", SpriteBank()}};
    SMenuPageDesc second = Page(2, {Label(8, 0x1, 40, 40)});
    second.effect = 1;
    ASSERT_TRUE(BootSettled({Page(1, {Label(5, 0x1, 40, 40), OnceSprite(6, route.flags)}), second}));
    CMenuPage* first = Current();
    CMenuNavigator* nav = Nav();
    const CMenuControl* sprite = Control(6);
    ASSERT_NE(sprite, nullptr) << "ended before the press";
    EXPECT_EQ(nav->Focus(), route.flags & 0x1 ? sprite : Control(5));
    if (route.pointer)
    {
        i32 x = 0, y = 0;
        ASSERT_TRUE(HitPoint(6, &x, &y));
        Click(x, y);
    }
    else
        Press(13);
    ASSERT_EQ(nav->PendingKind(), CMenuNavigator::kPendingPage);
    ASSERT_EQ(nav->TargetFocus(), sprite);
    ASSERT_GT(TickUntil([&] { return Control(6) == nullptr || game.level != first; }), 0);
    ASSERT_EQ(game.level, first) << "the page changed before the sprite ended";
    EXPECT_EQ(nav->TargetFocus(), nullptr);
    EXPECT_NE(nav->Focus(), sprite);
    ASSERT_GT(TickUntil([&] { return game.level != first; }), 0);
    EXPECT_EQ(game.level, PageAt(1));
    EXPECT_EQ(Nav()->Focus(), Control(8));
}

INSTANTIATE_TEST_SUITE_P(Routes, ControlEnds,
                         ::testing::Values(SEndingRoute{"ConfirmKey", 0x1, false},
                                           SEndingRoute{"PressOnTheFocus", 0x1, true},
                                           SEndingRoute{"PressWithoutFocus", 0x800, true}),
                         [](const ::testing::TestParamInfo<SEndingRoute>& info) { return info.param.name; });

// A page left by other means while a change it asked for still waits: its
// controls go, and with them the change, which entering the page again
// does not carry out.
TEST_F(Navigator, APageLeftWhileAChangeWaitsDropsTheChange)
{
    SMenuPageDesc second = Page(2, {Label(8, 0, 40, 40)});
    second.effect = 1;
    ASSERT_TRUE(BootSettled({Page(1, {Label(5, 0x1, 40, 40, {{kConfirm, ToPage(2)}})}), second, Page(3)}));
    CMenuPage* first = Current();
    CMenuNavigator* nav = Nav();
    Press(13);
    game.Tick();
    ASSERT_TRUE(nav->Waiting());
    game.SetLevel(PageAt(2));
    EXPECT_EQ(nav->Focus(), nullptr);
    EXPECT_EQ(nav->TargetFocus(), nullptr);
    EXPECT_FALSE(nav->Waiting());
    EXPECT_EQ(nav->PendingKind(), CMenuNavigator::kPendingNone);
    game.SetLevel(first);
    EXPECT_EQ(nav->Focus(), Control(5));
    EXPECT_EQ(TickUntil([&] { return game.level != first; }, 60), -1);
}

TEST_F(Navigator, InputWaitsWhileATransitionRuns)
{
    ASSERT_TRUE(BootSettled({Page(1, {Label(5, 0x1, 40, 40, {{kDown, Focus(6)}}), Label(6, 0, 40, 60)})}));
    game.transition->PlayOut(2, 16, 0, 0);
    ASSERT_TRUE(game.transition->IsRunning());
    Press(17);
    EXPECT_EQ(Nav()->Focus(), Control(5));
    EXPECT_TRUE(game.sounds.empty());
}
}  // namespace

namespace
{
// While a name is typed, Escape ends the typing: it must not also open the
// exit pop-up. With the game keys it opens it (outside the menu).
TEST_F(Navigator, EscapeInTextEntryOpensNoExitPopup)
{
    ASSERT_TRUE(BootSettled({Page(1, {Label(5, 0x1, 40, 40)})}));
    game.inMenu = 0;
    game.keyMap.SetMode(CKeyInput::kModeTextEntry);
    game.OnKey(kKeyExit);
    EXPECT_EQ(game.popupRequest, 0);
    game.keyMap.SetMode(CKeyInput::kModeGameKeys);
    game.OnKey(kKeyExit);
    EXPECT_EQ(game.popupRequest, 1);
    game.popupRequest = 0;
    game.inMenu = 1;
}
}  // namespace
