// The demo's own menu, from the data mkdemo writes: it loads through the menu
// screen with every page, and a headless run walks it by keys and the
// pointer: down to the options, whose language, game length and fire mode
// show their current value in a row of value labels; to the hiscores, which
// show the table option 103 chooses (the defaults while no file is saved);
// start enters the first level, and each end of a game shows its page (game
// over or game finished), from which the hiscores and the main menu are one
// key away. Every page's frame after it has settled is pinned by one hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/CKeyState.h"
#include "frontend/CGameApp.h"
#include "frontend/CGameKeysList.h"
#include "frontend/CHiscoreTable.h"
#include "frontend/CMenuControl.h"
#include "frontend/CMenuLabel.h"
#include "frontend/CMenuNavigator.h"
#include "frontend/CMenuPage.h"
#include "frontend/CMenuScreen.h"
#include "frontend/CMenuSprite.h"
#include "frontend/GameFlow.h"
#include "frontend/Hiscores.h"
#include "game/CPlayerShip.h"
#include "game/GameWorld.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "headless/CFrameDriver.h"
#include "headless/ReplayCommandLine.h"
#include "host/CFrameCapture.h"
#include "platform/Process.h"
#include "scene/CChoiceDialog.h"
#include "scene/CObjectList.h"
#include "scene/CTextItem.h"
#include "scene/ObjectTypes.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demo/DemoMenu.h"

namespace
{
namespace fs = std::filesystem;

class DemoMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string mkdemo = BuiltProgram("tools/mkdemo");
        ASSERT_FALSE(mkdemo.empty()) << "mkdemo is not built";
        m_data = fs::path(m_folder.Dir()) / "data";
        fs::create_directories(m_data);
        std::string output;
        ASSERT_EQ(RunCommand("'" + mkdemo + "' '" + m_data.string() + "' 2>&1", &output), 0) << output;
        setenv("XDG_CONFIG_HOME", (fs::path(m_folder.Dir()) / "config").c_str(), 1);
        ASSERT_TRUE(m_driver.Start(m_data.string(), 1, 2));
    }

    CGameApp* Game() const { return m_driver.Game(); }
    CMenuScreen* Screen() const { return dynamic_cast<CMenuScreen*>(Game()->screen); }
    CMenuPage* Current() const { return dynamic_cast<CMenuPage*>(Game()->level); }
    CMenuLabel* Label(u32 id) const { return dynamic_cast<CMenuLabel*>(FindMenuControl(Game(), id)); }
    CHiscoreTable* Table(u32 n) const
    {
        return dynamic_cast<CHiscoreTable*>(FindMenuControl(Game(), kDemoHiTables + n));
    }
    // The checked labels among count value labels from firstId, as a bit
    // set (bit v for value v); a missing label sets bit 7.
    u32 CheckedValues(u32 firstId, u32 count) const
    {
        u32 bits = 0;
        for (u32 v = 0; v < count; ++v)
        {
            const CMenuLabel* label = Label(firstId + v);
            bits |= !label ? 0x80u : label->IsChecked() ? 1u << v : 0u;
        }
        return bits;
    }
    u32 CurrentId() const { return Current() ? Current()->PageId() : 0; }
    u32 FocusId() const
    {
        const CMenuPage* page = Current();
        const CMenuControl* focus = page && page->Navigator() ? page->Navigator()->Focus() : nullptr;
        return focus ? focus->ControlId() : 0;
    }
    // A game key pressed now and let go two frames later; then frames run
    // until the menu has settled (transitions last 16 frames).
    void Press(u32 key, u32 settle = 40)
    {
        const u32 now = m_driver.Frame();
        m_driver.AddKey({now, true, false, key});
        m_driver.AddKey({now + 2, false, false, key});
        m_driver.Run(settle);
    }

    // A quick tap: down and up before the same frame, as a touchpad's
    // tap-to-click sends a click.
    void Tap(u32 key, u32 settle = 40)
    {
        const u32 now = m_driver.Frame();
        m_driver.AddKey({now, true, false, key});
        m_driver.AddKey({now, false, false, key});
        m_driver.Run(settle);
    }
    // A host key (a virtual-key code) pressed now and let go two frames later,
    // as the desktop sends it; then frames run until the menu has settled.
    void PressHost(u32 code, u32 settle = 5)
    {
        const u32 now = m_driver.Frame();
        m_driver.AddKey({now, true, true, code});
        m_driver.AddKey({now + 2, false, true, code});
        m_driver.Run(settle);
    }
    CGameKeysList* KeyList() const
    {
        for (CGameObject* o = Game()->GetObjectList()->Head(); o; o = o->Next())
            if (o->GetType() == kObjectKeyList)
                return static_cast<CGameKeysList*>(o);
        return nullptr;
    }
    u16 Pixel(i32 x, i32 y) const { return Game()->frameBuffer[y * 304 + x]; }

    // With ZARNIX_MENU_SHOTS set, the frame as a BMP in that folder, to look at.
    void Shot(const std::string& name) const
    {
        if (const char* dir = std::getenv("ZARNIX_MENU_SHOTS"))
            WriteScreenBmp(Game()->frameBuffer, (std::string(dir) + "/" + name + ".bmp").c_str());
    }

    CTempFolder m_folder;
    fs::path m_data;
    CFrameDriver m_driver;
};

TEST_F(DemoMenu, LoadsEveryPageAndOpensOnTheMainPage)
{
    CMenuScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->PageCount(), static_cast<u32>(kDemoMenuPageCount));
    const u32 ids[] = {kDemoMenuMain,     kDemoMenuOptions,  kDemoMenuKeys,
                       kDemoMenuHiscores, kDemoMenuGameOver, kDemoMenuFinished};
    // Objects each page spawns: five items, a title and the star; six items,
    // a title, two sliders and 2 + 3 + 3 value labels; title, key list,
    // back; title, three table names, three tables, a hint and back; two
    // items, title and two lines; the same and two stars.
    const i32 spawned[] = {7, 17, 3, 9, 5, 7};
    for (u32 i = 0; i < screen->PageCount(); ++i)
    {
        SCOPED_TRACE(i);
        CMenuPage* page = screen->Page(i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->PageId(), ids[i]);
        EXPECT_EQ(page->RecordCount(), static_cast<u32>(spawned[i]));
        ASSERT_NE(page->LayerFile(), nullptr);
        EXPECT_EQ(page->LayerFile()->Count(), 1u);
        Game()->SetLevel(page);
        EXPECT_EQ(Current(), page);
        EXPECT_EQ(page->SpawnedCount(), spawned[i]);
        EXPECT_NE(FocusId(), 0u) << "every page has a control to focus";
    }
}

// The scene head's end-of-game entries name the game-over and finished pages
// (as page indices after loading); the others, and entry 0 (kept as its id),
// the main page. Each named page loads all its records and focuses its first
// item.
TEST_F(DemoMenu, EndOfGameEntriesNamePagesWhoseControlsLoad)
{
    CMenuScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const struct
    {
        int entry;
        u32 pageId;
        u32 focus;
    } cases[] = {
        {0, kDemoMenuMain, kDemoMainStart},       {1, kDemoMenuGameOver, kDemoEndHiscores},
        {2, kDemoMenuMain, kDemoMainStart},       {3, kDemoMenuFinished, kDemoEndHiscores},
        {4, kDemoMenuFinished, kDemoEndHiscores}, {5, kDemoMenuMain, kDemoMainStart},
        {6, kDemoMenuMain, kDemoMainStart},       {7, kDemoMenuFinished, kDemoEndHiscores},
        {8, kDemoMenuMain, kDemoMainStart},       {11, kDemoMenuMain, kDemoMainStart},
    };
    EXPECT_EQ(Game()->menuPages[0], kDemoMenuMain) << "entry 0 keeps its id";
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.entry);
        const u32 index = k.entry == 0 ? 0u : Game()->menuPages[k.entry];
        ASSERT_LT(index, screen->PageCount());
        CMenuPage* page = screen->Page(index);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->PageId(), k.pageId);
        Game()->SetLevel(page);
        ASSERT_EQ(Current(), page);
        EXPECT_EQ(page->SpawnedCount(), static_cast<i32>(page->RecordCount()))
            << "every record made its object";
        EXPECT_EQ(FocusId(), k.focus);
        for (u32 id : {kDemoEndHiscores, kDemoEndMainMenu})
        {
            if (k.pageId == kDemoMenuMain)
                break;
            CMenuLabel* item = Label(id);
            ASSERT_NE(item, nullptr) << id;
            EXPECT_STRNE(item->GetTextBox()->Text(), "") << id;
            EXPECT_EQ(item->Slot(4).type, CMenuControl::kActionPage) << id;  // confirm goes to a page
        }
    }
}

TEST_F(DemoMenu, KeysWalkToTheOptionsAndBack)
{
    m_driver.Run(20);
    EXPECT_EQ(CurrentId(), kDemoMenuMain);
    EXPECT_EQ(FocusId(), kDemoMainStart);
    m_driver.Run(60);
    Shot("main");
    EXPECT_NE(FindMenuControl(Game(), kDemoMainStar), nullptr) << "the star still flies";
    Press(kKeyDown, 5);
    EXPECT_EQ(FocusId(), kDemoMainOptions);
    Press(kKeyConfirm);
    ASSERT_EQ(CurrentId(), kDemoMenuOptions);
    EXPECT_EQ(FocusId(), kDemoOptMusic);
    Shot("options");

    // Right on the music item raises value 51 by 16 (up to the clamp).
    const i32 music = Game()->GetValue(51, -1);
    Press(kKeyLeft, 5);
    Press(kKeyLeft, 5);
    const i32 lowered = Game()->GetValue(51, -1);
    EXPECT_LT(lowered, music);
    Press(kKeyRight, 5);
    EXPECT_EQ(Game()->GetValue(51, -1), lowered + 16);

    // Down to the effects item, which steps value 50.
    Press(kKeyDown, 5);
    EXPECT_EQ(FocusId(), kDemoOptEffects);
    const i32 effects = Game()->GetValue(50, -1);
    Press(kKeyLeft, 5);
    EXPECT_EQ(Game()->GetValue(50, -1), effects - 16);

    // Down to the language (value 54; on a first run none is chosen, 127,
    // and the menu steps from English, the language in use): left wraps
    // below English and clamps to the last language, left again is English,
    // right Polish.
    Press(kKeyDown, 5);
    EXPECT_EQ(FocusId(), kDemoOptLanguage);
    Press(kKeyLeft, 5);
    Press(kKeyLeft, 5);
    EXPECT_EQ(Game()->GetValue(54, -1), 0);
    Press(kKeyRight, 5);
    EXPECT_EQ(Game()->GetValue(54, -1), 1);

    // Exit goes back to the main page, now in Polish.
    Press(kKeyExit);
    EXPECT_EQ(CurrentId(), kDemoMenuMain);
    EXPECT_TRUE(Game()->inMenu);
    auto* start = dynamic_cast<CMenuLabel*>(FindMenuControl(Game(), kDemoMainStart));
    ASSERT_NE(start, nullptr);
    EXPECT_STREQ(start->GetTextBox()->Text(), "NOWA GRA");

    // Entering a page focuses its first item again: down twice to the
    // controls, in and out; then down three times to the hiscores.
    EXPECT_EQ(FocusId(), kDemoMainStart);
    Press(kKeyDown, 5);
    Press(kKeyDown, 5);
    EXPECT_EQ(FocusId(), kDemoMainKeys);
    Press(kKeyConfirm);
    EXPECT_EQ(CurrentId(), kDemoMenuKeys);
    Shot("keys");
    Press(kKeyExit);  // one press leaves, as on the options
    EXPECT_EQ(CurrentId(), kDemoMenuMain);
    for (int i = 0; i < 3; ++i)
        Press(kKeyDown, 5);
    EXPECT_EQ(FocusId(), kDemoMainHiscores);
    Press(kKeyConfirm);
    EXPECT_EQ(CurrentId(), kDemoMenuHiscores);
    Shot("hiscores");
    Press(kKeyExit);
    EXPECT_EQ(CurrentId(), kDemoMenuMain);
}

TEST_F(DemoMenu, StartGivesTransitionCodeFourAndEntersTheFirstLevel)
{
    m_driver.Run(20);
    ASSERT_EQ(FocusId(), kDemoMainStart);
    const u32 now = m_driver.Frame();
    m_driver.AddKey({now, true, false, kKeyConfirm});
    m_driver.AddKey({now + 2, false, false, kKeyConfirm});
    bool sawNewGame = false;
    for (int i = 0; i < 200 && Game()->inMenu; ++i)
    {
        ASSERT_TRUE(m_driver.StepFrame());
        sawNewGame = sawNewGame || Game()->transitionCode == kTransitionNewGame;
    }
    EXPECT_TRUE(sawNewGame);
    EXPECT_FALSE(Game()->inMenu);
    m_driver.Run(10);
    EXPECT_NE(GameScreenOf(Game()), nullptr);
    EXPECT_EQ(Game()->levelIndex, 0);
}
TEST_F(DemoMenu, ThePointerChoosesItemsAndDragsTheSliders)
{
    m_driver.Run(20);
    // A press on OPTIONS (centred at x 152, its text from y 150) goes there.
    m_driver.SetPointer(160, 162);
    Press(kKeyPointerPress);
    ASSERT_EQ(CurrentId(), kDemoMenuOptions);

    // A press at the music bar's left end and a drag to its right end: the
    // value follows the pointer, and the focus stays on the item.
    const u32 focus = FocusId();
    m_driver.SetPointer(110, 116);
    Press(kKeyPointerPress, 3);
    const i32 low = Game()->GetValue(51, -1);
    m_driver.SetPointer(202, 116);
    Press(kKeyPointerDrag, 3);
    const i32 high = Game()->GetValue(51, -1);
    EXPECT_LT(low, 64);
    EXPECT_GT(high, 192);
    EXPECT_EQ(FocusId(), focus);

    // A press on BACK returns to the main page.
    m_driver.SetPointer(160, 302);
    Press(kKeyPointerPress);
    EXPECT_EQ(CurrentId(), kDemoMenuMain);
}

// Quick taps do what presses do: a tap-to-click on an item chooses it, one on
// a volume bar sets it, and tapped keys move the focus and choose.
TEST_F(DemoMenu, TapsChooseItemsAndSetTheBars)
{
    m_driver.Run(20);
    m_driver.SetPointer(160, 162);  // OPTIONS
    Tap(kKeyPointerPress);
    ASSERT_EQ(CurrentId(), kDemoMenuOptions);
    const u32 focus = FocusId();
    m_driver.SetPointer(110, 116);  // the music bar's left end
    Tap(kKeyPointerPress, 3);
    EXPECT_LT(Game()->GetValue(51, -1), 64);
    m_driver.SetPointer(202, 116);  // its right end
    Tap(kKeyPointerPress, 3);
    EXPECT_GT(Game()->GetValue(51, -1), 192);
    EXPECT_EQ(FocusId(), focus);
    m_driver.SetPointer(160, 302);  // BACK
    Tap(kKeyPointerPress);
    ASSERT_EQ(CurrentId(), kDemoMenuMain);

    Tap(kKeyDown, 5);
    EXPECT_EQ(FocusId(), kDemoMainOptions);
    Tap(kKeyConfirm);
    EXPECT_EQ(CurrentId(), kDemoMenuOptions);
}

// In a game with fire held to shoot, a tap of the fire key fires one volley,
// as holding it for one frame does; a tap of exit opens the quit pop-up and a
// tap-to-click on its first choice leaves the game.
TEST_F(DemoMenu, TapsFireOnceAndAnswerTheQuitPopUp)
{
    m_driver.Run(20);
    Tap(kKeyConfirm, 60);
    ASSERT_FALSE(Game()->inMenu);
    m_driver.Run(100);
    const CPlayerShip* ship = PlayerShipOf(Game());
    ASSERT_NE(ship, nullptr);
    Game()->SetValue(kOptionFireMode, 0, -1);
    m_driver.Run(2);
    const i32 before = ship->shotsFired;
    m_driver.Run(40);
    ASSERT_EQ(ship->shotsFired, before) << "no fire while the key is up";

    // Fire held through one frame, then the weapon left to cool down.
    u32 now = m_driver.Frame();
    m_driver.AddKey({now, true, false, kKeyFire});
    m_driver.AddKey({now + 1, false, false, kKeyFire});
    m_driver.Run(40);
    const i32 volley = ship->shotsFired - before;
    ASSERT_GT(volley, 0);
    Tap(kKeyFire);
    EXPECT_EQ(ship->shotsFired - before, 2 * volley);

    Tap(kKeyExit, 5);
    const auto* popup = dynamic_cast<const CChoiceDialog*>(Game()->popup);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->Choice(0), nullptr);
    // A point on the first choice ("leave"), in the pointer's pixels.
    i32 px = -1, py = -1;
    for (i32 y = 0; y < 336 && px < 0; ++y)
        for (i32 x = 0; x < 304 && px < 0; ++x)
            if (popup->Choice(0)->Contains(x, y))
                px = x, py = y;
    ASSERT_GE(px, 0);
    m_driver.SetPointer(px, py);
    Tap(kKeyPointerPress, 60);
    EXPECT_EQ(Game()->popup, nullptr);
    EXPECT_TRUE(Game()->inMenu);
}

// The music bar stands at frame-buffer columns 112 to 207, rows 116 to 123,
// its inside 113..206 by 117..122; its 96 frames give one to each column.
// A press or drag at column p gives the value (p - 112) x 256 / 96 (through
// the reciprocal 682: (p - 112) x 256 x 682 >> 16, capped at 250), whose
// frame lights the inside through column p, the last lit column white: the
// fill ends under the pointer all along the bar, empty at its left end and
// full at its right (250: frame 93). Left and right on the music item step
// the value by 16, the fill by 6 columns.
TEST_F(DemoMenu, TheVolumeBarsFillToThePointer)
{
    m_driver.Run(20);
    Press(kKeyDown, 5);
    Press(kKeyConfirm);
    ASSERT_EQ(CurrentId(), kDemoMenuOptions);
    ASSERT_EQ(FocusId(), kDemoOptMusic);
    constexpr i32 kRow = 119, kInsideLeft = 113, kInsideRight = 206;
    constexpr u16 kHot = 0xFFE0, kWhite = 0xFFFF;
    // The inside's last lit column, or kInsideLeft - 1 when none is lit; -1
    // when the lit run has a gap or the last lit column is not white.
    const auto lastLit = [&]()
    {
        i32 last = kInsideLeft - 1;
        for (i32 x = kInsideLeft; x <= kInsideRight; ++x)
        {
            const u16 c = Pixel(x, kRow);
            if (c != kHot && c != kWhite)
                break;
            last = x;
        }
        for (i32 x = last + 1; x <= kInsideRight; ++x)
            if (Pixel(x, kRow) == kHot || Pixel(x, kRow) == kWhite)
                return -1;
        return last < kInsideLeft || Pixel(last, kRow) == kWhite ? last : -1;
    };
    const struct
    {
        i32 x;  // the pointer's column
        i32 value;
        i32 lastLit;
        const char* shot;
    } drags[] = {
        {112, 0, 112, "bar-empty"}, {113, 2, 112, nullptr},      {114, 5, 114, nullptr},
        {122, 26, 122, nullptr},    {160, 127, 160, "bar-half"}, {161, 130, 161, nullptr},
        {200, 234, 200, nullptr},   {205, 247, 205, nullptr},    {206, 250, 206, "bar-full"},
        {207, 250, 206, nullptr},   {109, 0, 112, nullptr},
    };
    for (const auto& d : drags)
    {
        SCOPED_TRACE(d.x);
        m_driver.SetPointer(d.x, 120);
        Press(kKeyPointerPress, 3);
        EXPECT_EQ(Game()->GetValue(51, -1), d.value);
        EXPECT_EQ(lastLit(), d.lastLit);
        if (d.shot)
            Shot(d.shot);
    }
    // A press, then drags along the bar: the value follows.
    m_driver.SetPointer(140, 118);
    Press(kKeyPointerPress, 1);
    m_driver.SetPointer(184, 118);
    Press(kKeyPointerDrag, 3);
    EXPECT_EQ(Game()->GetValue(51, -1), 191);  // 72 x 256 x 682 >> 16
    EXPECT_EQ(lastLit(), 184);
    EXPECT_EQ(FocusId(), kDemoOptMusic) << "the bar does not take the focus";

    // Keys from 0: 6 columns a step, full at the cap.
    m_driver.SetPointer(112, 120);
    Press(kKeyPointerPress, 3);
    ASSERT_EQ(Game()->GetValue(51, -1), 0);
    for (i32 step = 1; step <= 16; ++step)
    {
        Press(kKeyRight, 3);
        EXPECT_EQ(Game()->GetValue(51, -1), step < 16 ? 16 * step : 250) << step;
        EXPECT_EQ(lastLit(), step < 16 ? 113 + 6 * step : kInsideRight) << step;
    }
}

// The CONTROLS page by the keys a player presses (virtual-key codes). The
// rows' names are grey and their keys cyan, drawn half over the page (blend
// 2); the chosen row is drawn whole (blend 0), its name yellow; a row waiting
// for its key shows its name green and its key yellow (the font's inks: grey
// 0xC618, yellow 0xFFE0, green 0x07E0, cyan 0x07FF), and each step changes
// the picture. Escape while a row waits cancels the wait
// and changes nothing; a new key is taken; Down past DEFAULTS and Up from
// the first row reach BACK, lit alone in "keys-back"; one Escape then leaves
// the page, keeping the change: the main menu moves down with W.
TEST_F(DemoMenu, TheControlsPageShowsTheChosenRowAndEscapeLeavesKeepingTheChanges)
{
    constexpr u32 kVkReturn = 0x0D, kVkEscape = 0x1B, kVkUp = 0x26, kVkDown = 0x28;
    constexpr u16 kGrey = 0xC618, kYellow = 0xFFE0, kGreen = 0x07E0, kCyan = 0x07FF;
    m_driver.Run(20);
    PressHost(kVkDown);
    PressHost(kVkDown);
    PressHost(kVkReturn, 40);
    ASSERT_EQ(CurrentId(), kDemoMenuKeys);
    CGameKeysList* list = KeyList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->RowCount(), 7u);
    ASSERT_EQ(FocusId(), list->ControlId());
    // A label's ink (its palette's colour 1) and blend mode.
    const auto look = [](const CTextItem* label)
    {
        return label && label->Sprite() ? std::make_pair(label->Sprite()->palette[1], label->Sprite()->blend)
                                        : std::make_pair(u16{0}, u8{9});
    };
    const auto expectRows = [&](u32 chosen, u16 nameInk, u16 keyInk)
    {
        for (u32 r = 0; r < list->RowCount(); ++r)
        {
            SCOPED_TRACE(r);
            const bool here = r == chosen;
            const u8 blend = here ? 0 : 2;
            EXPECT_EQ(look(list->NameLabel(r)), std::make_pair(here ? nameInk : kGrey, blend));
            EXPECT_EQ(look(list->KeyLabel(r)), std::make_pair(here ? keyInk : kCyan, blend));
        }
    };
    expectRows(0, kYellow, kCyan);
    Shot("keys-idle");
    const u64 idle = HashFrameBuffer(Game()->frameBuffer, 304 * 336);
    PressHost(kVkDown);
    EXPECT_EQ(list->Selected(), 1u);
    expectRows(1, kYellow, kCyan);
    Shot("keys-down");
    const u64 down = HashFrameBuffer(Game()->frameBuffer, 304 * 336);
    PressHost(kVkReturn);
    EXPECT_EQ(list->Mode(), CKeyBindingList::kWaiting);
    expectRows(1, kGreen, kYellow);
    Shot("keys-waiting");
    const u64 waiting = HashFrameBuffer(Game()->frameBuffer, 304 * 336);
    EXPECT_NE(idle, down);
    EXPECT_NE(down, waiting);

    PressHost(kVkEscape, 40);
    EXPECT_EQ(CurrentId(), kDemoMenuKeys) << "Escape while a row waits stays on the page";
    EXPECT_EQ(list->Mode(), CKeyBindingList::kIdle);
    EXPECT_EQ(list->WorkingKeys()[kKeyDown], kVkDown);
    EXPECT_EQ(list->WorkingKeys()[kKeyExit], kVkEscape);
    expectRows(1, kYellow, kCyan);
    PressHost(kVkReturn);
    PressHost('W');
    EXPECT_EQ(list->WorkingKeys()[kKeyDown], 'W');
    EXPECT_EQ(list->Mode(), CKeyBindingList::kIdle);
    Shot("keys-down-on-w");

    // The keys reach BACK: down past DEFAULTS, and up from the first row;
    // with the focus there no row is lit, and up or down comes back.
    for (u32 i = 0; i < 10 && list->Selected() < list->RowCount(); ++i)
        PressHost(kVkDown);
    ASSERT_EQ(list->Selected(), list->RowCount()) << "DEFAULTS";
    PressHost(kVkDown);
    EXPECT_EQ(FocusId(), 1u) << "down from DEFAULTS is BACK";
    expectRows(list->RowCount(), 0, 0);
    Shot("keys-back");
    PressHost(kVkUp);
    EXPECT_EQ(FocusId(), list->ControlId());
    EXPECT_EQ(list->Selected(), list->RowCount());
    for (u32 i = 0; i < 10 && list->Selected() > 0; ++i)
        PressHost(kVkUp);
    ASSERT_EQ(list->Selected(), 0u);
    PressHost(kVkUp);
    EXPECT_EQ(FocusId(), 1u) << "up from the first row is BACK";
    PressHost(kVkDown);
    EXPECT_EQ(FocusId(), list->ControlId());
    EXPECT_EQ(list->WorkingKeys()[kKeyDown], 'W') << "moving about changes no key";

    PressHost(kVkEscape, 40);
    EXPECT_EQ(CurrentId(), kDemoMenuMain) << "one Escape leaves";
    EXPECT_EQ(Game()->keyMap.hostKeys[kKeyDown], 'W');
    EXPECT_EQ(Game()->settings->hostKeys[kKeyDown], 'W');
    EXPECT_EQ(Game()->keyMap.hostKeys[kKeyExit], kVkEscape);
    ASSERT_EQ(FocusId(), kDemoMainStart);
    PressHost('W');
    EXPECT_EQ(FocusId(), kDemoMainOptions);
}

// Game length on the options page: the value label of the current length is
// the one checked, and left and right on the item move the check along with
// option 101, clamped at both ends; a press on a value label sets it and
// leaves the focus on the item. Fire mode (104) likewise by the pointer.
TEST_F(DemoMenu, OptionsShowTheCurrentGameLengthAndFireMode)
{
    m_driver.Run(20);
    Press(kKeyDown, 5);
    Press(kKeyConfirm);
    ASSERT_EQ(CurrentId(), kDemoMenuOptions);
    for (int i = 0; i < 3; ++i)
        Press(kKeyDown, 5);
    ASSERT_EQ(FocusId(), kDemoOptGameLength);

    // Option 101 starts at 1 (eight levels) in every run.
    ASSERT_EQ(Game()->GetValue(101, -1), 1);
    EXPECT_EQ(CheckedValues(kDemoOptLengthValues, 3), 0b010u);
    EXPECT_TRUE(Label(kDemoOptLengthValues + 1)->IsFocused()) << "the values light up with their item";
    EXPECT_FALSE(Label(kDemoOptFireModeValues)->IsFocused());
    const struct
    {
        u32 key;
        i32 length;
        u32 checked;
    } steps[] = {
        {kKeyLeft, 0, 0b001},  {kKeyLeft, 0, 0b001},  {kKeyRight, 1, 0b010},
        {kKeyRight, 2, 0b100}, {kKeyRight, 2, 0b100}, {kKeyLeft, 1, 0b010},
    };
    for (const auto& step : steps)
    {
        Press(step.key, 5);
        EXPECT_EQ(Game()->GetValue(101, -1), step.length);
        EXPECT_EQ(Game()->gameLength, step.length);
        EXPECT_EQ(CheckedValues(kDemoOptLengthValues, 3), step.checked) << step.length;
    }
    Shot("options-values");

    // The value labels stand 80 pixels apart from x 72 (frame-buffer x
    // plus 8); a press on ENDLESS sets 101 to 2, one on TOGGLE 104 to 2.
    m_driver.SetPointer(240, 243);
    Press(kKeyPointerPress, 5);
    EXPECT_EQ(Game()->GetValue(101, -1), 2);
    EXPECT_EQ(CheckedValues(kDemoOptLengthValues, 3), 0b100u);
    EXPECT_EQ(FocusId(), kDemoOptGameLength);
    ASSERT_EQ(Game()->GetValue(104, -1), 1);
    EXPECT_EQ(CheckedValues(kDemoOptFireModeValues, 3), 0b010u);
    m_driver.SetPointer(240, 279);
    Press(kKeyPointerPress, 5);
    EXPECT_EQ(Game()->GetValue(104, -1), 2);
    EXPECT_EQ(CheckedValues(kDemoOptFireModeValues, 3), 0b100u);
    EXPECT_EQ(FocusId(), kDemoOptGameLength);

    // Language: on a first run none is chosen (127), the texts are in
    // English and ENGLISH is lit; right steps to Polish, and the page's
    // texts turn Polish at once.
    Press(kKeyUp, 5);
    ASSERT_EQ(FocusId(), kDemoOptLanguage);
    ASSERT_EQ(Game()->GetValue(54, -1), 127);
    EXPECT_EQ(CheckedValues(kDemoOptLanguageValues, 2), 0b01u);
    Press(kKeyRight, 5);
    EXPECT_EQ(Game()->GetValue(54, -1), 1);
    EXPECT_EQ(CheckedValues(kDemoOptLanguageValues, 2), 0b10u);
    EXPECT_STREQ(Label(kDemoOptFireMode)->GetTextBox()->Text(), "TRYB OGNIA");
    EXPECT_STREQ(Label(kDemoOptLanguageValues)->GetTextBox()->Text(), "ENGLISH") << "named in its own tongue";
    Shot("options-polish");
    Press(kKeyLeft, 5);
    EXPECT_EQ(CheckedValues(kDemoOptLanguageValues, 2), 0b01u);
    EXPECT_STREQ(Label(kDemoOptFireMode)->GetTextBox()->Text(), "FIRE MODE");
}

// The hiscore page holds the three tables; only the one option 103 chooses
// (1 in a fresh run: eight levels) is drawn, and its name is lit. With no
// file its rows are the default table; a saved table shows as saved. Left
// and right on back choose another table.
TEST_F(DemoMenu, HiscoresShowTheChosenTableDefaultOrSaved)
{
    SHiscoreTable saved;
    DefaultHiscores(&saved);
    SetHiscoreName(&saved.rows[0], "ACE");
    saved.rows[0].score = 424242;
    ASSERT_TRUE(SaveHiscores(Game(), saved, 0));

    m_driver.Run(20);
    for (int i = 0; i < 3; ++i)
        Press(kKeyDown, 5);
    Press(kKeyConfirm);
    ASSERT_EQ(CurrentId(), kDemoMenuHiscores);
    EXPECT_EQ(FocusId(), kDemoHiBack);
    m_driver.Run(40);  // a row is drawn (and takes its state) 4 frames after the one above
    ASSERT_EQ(Game()->GetValue(103, -1), 1);
    Shot("hiscores-default");

    // The rows of table n: drawn (blend 0) while 103 is n, else blend 7,
    // which draws nothing.
    const auto expectShown = [&](u32 shown, const char* top, const char* topScore)
    {
        SCOPED_TRACE(shown);
        EXPECT_EQ(CheckedValues(kDemoHiChoices, 3), 1u << shown);
        for (u32 n = 0; n < 3; ++n)
        {
            const CHiscoreTable* table = Table(n);
            ASSERT_NE(table, nullptr) << n;
            for (int r = 0; r < 10; ++r)
            {
                CMenuLabel* name = table->NameLabel(r);
                CMenuLabel* score = table->ScoreLabel(r);
                ASSERT_TRUE(name && score) << n << " row " << r;
                EXPECT_EQ(name->IsChecked(), n == shown) << n << " row " << r;
                EXPECT_EQ(name->GetTextBox()->blend, n == shown ? 0 : 7) << n << " row " << r;
                EXPECT_EQ(score->GetTextBox()->blend, n == shown ? 0 : 7) << n << " row " << r;
            }
        }
        EXPECT_STREQ(Table(shown)->NameLabel(0)->GetTextBox()->Text(), top);
        EXPECT_STREQ(Table(shown)->ScoreLabel(0)->GetTextBox()->Text(), topScore);
        EXPECT_STREQ(Table(shown)->NameLabel(9)->GetTextBox()->Text(), "POLARIS");
        EXPECT_STREQ(Table(shown)->ScoreLabel(9)->GetTextBox()->Text(), "10000");
    };
    expectShown(1, "ZARNIX", "100000");
    Press(kKeyRight, 5);
    expectShown(2, "ZARNIX", "100000");
    Press(kKeyLeft, 5);
    Press(kKeyLeft, 5);
    EXPECT_EQ(Game()->GetValue(103, -1), 0);
    expectShown(0, "ACE", "424242");
    Shot("hiscores-saved");
    // A press on the endless table's name chooses it.
    m_driver.SetPointer(240, 99);
    Press(kKeyPointerPress, 5);
    expectShown(2, "ZARNIX", "100000");
    EXPECT_EQ(FocusId(), kDemoHiBack);
}

// Each end of a game, through the game's own tick, shows its page: game over
// the game-over page, a finished three- or eight-level game the finished
// page, leaving through the pop-up (also the demo's way out after its last
// level, as the next cannot be read) the main page. From an end page confirm
// goes to the hiscores, whose back returns to the end page, and the second
// item to the main page.
TEST_F(DemoMenu, EachEndOfAGameShowsItsPage)
{
    const struct
    {
        const char* name;
        u8 tier;
        i8 levelIndex;
        u8 code;
        u32 pageId;
    } cases[] = {
        {"gameover", 1, 0, kTransitionGameOver, kDemoMenuGameOver},
        {"left", 1, 0, kTransitionLeave, kDemoMenuMain},
        {"three", 0, 2, kTransitionLevelDone, kDemoMenuFinished},
        {"eight", 1, 7, kTransitionLevelDone, kDemoMenuFinished},
    };
    m_driver.Run(20);
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(CurrentId(), kDemoMenuMain);
        ASSERT_EQ(FocusId(), kDemoMainStart);
        Press(kKeyConfirm, 60);
        ASSERT_FALSE(Game()->inMenu);
        Game()->tier = k.tier;
        Game()->levelIndex = k.levelIndex;
        Game()->transitionCode = k.code;
        m_driver.Run(40);
        ASSERT_TRUE(Game()->inMenu);
        EXPECT_EQ(CurrentId(), k.pageId);
        if (k.pageId == kDemoMenuMain)
        {
            EXPECT_EQ(FocusId(), kDemoMainStart);
            continue;
        }
        EXPECT_EQ(FocusId(), kDemoEndHiscores);
        Shot(k.name);
        Press(kKeyConfirm);
        EXPECT_EQ(CurrentId(), kDemoMenuHiscores);
        Press(kKeyExit, 10);
        Shot(std::string(k.name) + "-fading");  // the fade through the end page's colour
        m_driver.Run(30);
        EXPECT_EQ(CurrentId(), k.pageId) << "back returns to the end page";
        Press(kKeyDown, 5);
        EXPECT_EQ(FocusId(), kDemoEndMainMenu);
        Press(kKeyConfirm);
        EXPECT_EQ(CurrentId(), kDemoMenuMain);
    }
}

// The stars of the main page and of the finished page read as stars and
// fly clear of the texts. Each star's picture is a solid shape (at least
// 60 of its pixels drawn) in a frame a whole number of 8-pixel groups wide
// (the blitter draws unturned sprites 8 pixels at a time). Over 900 frames
// each star flies at least 100 pixels from side to side, and the square it
// may cover, turned any way (12 pixels each side of its middle), never
// meets the box of a text of the page (both in frame-buffer pixels: the
// star's drawn position and the text's, each 8 pixels into the frame).
TEST_F(DemoMenu, TheStarsAreStarsAndFlyClearOfEveryText)
{
    CMenuScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const struct
    {
        u32 page;  // index
        int stars;
    } pages[] = {{0, 1}, {5, 2}};
    for (const auto& p : pages)
    {
        SCOPED_TRACE(p.page);
        Game()->SetLevel(screen->Page(p.page));
        std::vector<std::pair<i32, i32>> spans;  // each star's x range
        for (int frame = 0; frame < 900; ++frame)
        {
            ASSERT_TRUE(m_driver.StepFrame());
            std::vector<const CMenuSprite*> stars;
            std::vector<CTextBox*> texts;
            for (CGameObject* o = Game()->GetObjectList()->Head(); o; o = o->Next())
            {
                if (o->GetType() == kObjectMenuSprite)
                    stars.push_back(static_cast<const CMenuSprite*>(o));
                else if (auto* label = dynamic_cast<CMenuLabel*>(o); label && label->GetTextBox()->Text()[0])
                    texts.push_back(label->GetTextBox());
            }
            ASSERT_EQ(stars.size(), static_cast<size_t>(p.stars));
            spans.resize(stars.size(), {1 << 20, -(1 << 20)});
            for (size_t i = 0; i < stars.size(); ++i)
            {
                const CSprite* sprite = stars[i]->Sprite();
                ASSERT_NE(sprite, nullptr);
                if (frame == 0)
                {
                    EXPECT_EQ(sprite->width % 8, 0) << "star " << i;
                    EXPECT_GE(std::count_if(sprite->pixels, sprite->pixels + sprite->width * sprite->height,
                                            [](u8 v) { return v != 0; }),
                              60)
                        << "star " << i;
                }
                const i32 x = (stars[i]->DrawnX() >> 8) + 8, y = (stars[i]->DrawnY() >> 8) + 8;
                spans[i] = {std::min(spans[i].first, x), std::max(spans[i].second, x)};
                for (const CTextBox* t : texts)
                {
                    const i32 left = ((t->x + t->spriteOffsetX) >> 8) + 8 - t->Width() / 2;
                    const i32 top = ((t->y + t->spriteOffsetY) >> 8) + 8 - t->Height() / 2;
                    const bool meets = x + 12 >= left && x - 12 < left + t->Width() && y + 12 >= top &&
                                       y - 12 < top + t->Height();
                    ASSERT_FALSE(meets) << "star " << i << " at (" << x << ", " << y << ") in frame " << frame
                                        << " over \"" << t->Text() << "\"";
                }
            }
        }
        for (const auto& span : spans)
            EXPECT_GE(span.second - span.first, 100) << "a star stays in one place";
    }
}

// The main page's star, each of its frames drawn by the game's rotated
// blitter at every one of the 256 angles of a turn (the menu spins it so) on
// a cleared frame, at odd and even places: every pixel of the star shares an
// edge with another of it, so no frame of the spin shows a stray pixel (nor
// one hanging on by a corner).
TEST_F(DemoMenu, TheSpinningStarShowsNoStrayPixel)
{
    CSprite* star = nullptr;
    for (CGameObject* o = Game()->GetObjectList()->Head(); o && !star; o = o->Next())
        if (o->GetType() == kObjectMenuSprite)
            star = static_cast<const CMenuSprite*>(o)->Sprite();
    ASSERT_NE(star, nullptr);
    ASSERT_EQ(star->noRotation, 0);
    ASSERT_GE(star->FrameCount(), 4);
    constexpr int kWidth = 304, kLayer = 5;
    u16* frame = Game()->frameBuffer;
    for (int at = 0; at < 4; ++at)
        for (int f = 0; f < star->FrameCount(); ++f)
            for (int angle = 0; angle < 256; ++angle)
            {
                const int kX = 150 + at % 2, kY = 150 + at / 2;  // odd and even places
                star->SelectFrame(f);
                for (int y = kY - 16; y < kY + 16; ++y)
                    std::fill(frame + y * kWidth + kX - 16, frame + y * kWidth + kX + 16, 0);
                Game()->drawQueue->ClearLayers(0x1FF);
                star->DrawScreenRotated(kLayer, kX, kY, angle, 256, 0);
                Game()->drawQueue->DrawLayer(kLayer);
                int inked = 0;
                for (int y = kY - 15; y < kY + 15; ++y)
                    for (int x = kX - 15; x < kX + 15; ++x)
                    {
                        if (frame[y * kWidth + x] == 0)
                            continue;
                        ++inked;
                        const int touching =
                            (frame[y * kWidth + x - 1] != 0) + (frame[y * kWidth + x + 1] != 0) +
                            (frame[(y - 1) * kWidth + x] != 0) + (frame[(y + 1) * kWidth + x] != 0);
                        EXPECT_GT(touching, 0) << "frame " << f << ", angle " << angle
                                               << ": a stray pixel at " << x - kX << ", " << y - kY;
                    }
                ASSERT_GT(inked, 40) << "frame " << f << ", angle " << angle;
                if (HasFailure())
                    return;
            }
}

// Every page, entered afresh and left to settle for 60 frames (the rows of a
// table appear within 40, the transitions last 16), in a fresh run: the
// frames' hash is pinned. Looked at: the main page (title, five items, the
// star on its orbit under QUIT, at its right end, whole in 2 x 2 blocks
// with no stray pixel off its points); options (two volume bars, music filled to 38 of its 94
// inner columns, effects to 47, the value rows under language (ENGLISH lit:
// none is chosen yet, so the texts are in English), game length (8 LEVELS
// lit) and fire mode (AUTO lit)); the key list (UP chosen: its name yellow
// and ARROW UP bright cyan, the other rows dimmer grey and cyan, EXIT on
// KEY (27)); the
// hiscores (8 LEVELS lit over the default table in yellow, ZARNIX 100000
// down to POLARIS 10000, the hint and BACK lit); game over (GAME OVER, TRY
// AGAIN!, "The enemy fleet won", HIGH SCORES lit, MAIN MENU); finished
// (CONGRATULATIONS!, GAME FINISHED, "The galaxy is safe", the same items,
// two yellow five-pointed stars on their orbit under the items, one at its
// left end, one near its bottom right, neither with a stray pixel).
// Going back to an end page fades through its colour: red for game over,
// gold for finished.
TEST_F(DemoMenu, EveryPageDrawsItsPinnedFrame)
{
    CMenuScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const char* names[kDemoMenuPageCount] = {"page-main",     "page-options",  "page-keys",
                                             "page-hiscores", "page-gameover", "page-finished"};
    u64 hash = 0;
    for (u32 i = 0; i < screen->PageCount(); ++i)
    {
        Game()->SetLevel(screen->Page(i));
        m_driver.Run(60);
        Shot(names[i]);
        hash = hash * 1099511628211ull ^ HashFrameBuffer(Game()->frameBuffer, 304 * 336);
    }
    constexpr u64 kPinnedHash = 0x288f1fca21b44df3ull;
    EXPECT_EQ(hash, kPinnedHash) << std::hex << hash;
}
}  // namespace

// The hiscore page shows its ten rows (the table, drawn as focused from the
// page's entry, makes them while "back" keeps the keys), both columns on the
// page: the default names and scores of the three-level table.
TEST_F(DemoMenu, TheHiscorePageShowsTheTenRows)
{
    m_driver.Run(20);
    for (int i = 0; i < 3; ++i)
        Press(kKeyDown, 5);
    ASSERT_EQ(FocusId(), kDemoMainHiscores);
    Press(kKeyConfirm);
    ASSERT_EQ(CurrentId(), kDemoMenuHiscores);
    m_driver.Run(60);  // one row every four frames
    const CHiscoreTable* table = nullptr;
    for (CGameObject* o = Game()->GetObjectList()->Head(); o; o = o->Next())
        if (o->GetType() == kObjectHiscoreTable)
            table = static_cast<const CHiscoreTable*>(o);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(FocusId(), 1u) << "back keeps the keys";
    const i32 middle = table->X() >> 8;
    const i32 half = static_cast<i32>(table->ColumnWidth() / 2);
    EXPECT_GE(middle - half, 0);
    EXPECT_LE(middle + half, 304);
    SHiscoreTable defaults;
    DefaultHiscores(&defaults);
    for (int r = 0; r < CHiscoreTable::kRows; ++r)
    {
        SCOPED_TRACE(r);
        CMenuLabel* name = table->NameLabel(r);
        CMenuLabel* score = table->ScoreLabel(r);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(score, nullptr);
        EXPECT_STREQ(name->GetTextBox()->Text(), defaults.rows[r].name);
        EXPECT_EQ(std::string(score->GetTextBox()->Text()), std::to_string((10 - r) * 10000));
    }
}
