// The demo's own menu, from the data mkdemo writes: it loads through the menu
// screen with every page, and a headless run walks it by keys: down to the
// options, into them and back, and start enters the first level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/CKeyState.h"
#include "engine/Hiscores.h"
#include "frontend/CGameApp.h"
#include "frontend/CHiscoreTable.h"
#include "frontend/CMenuControl.h"
#include "frontend/CMenuLabel.h"
#include "frontend/CMenuNavigator.h"
#include "frontend/CMenuPage.h"
#include "frontend/CMenuScreen.h"
#include "frontend/GameFlow.h"
#include "game/GameWorld.h"
#include "host/CFrameCapture.h"
#include "host/CFrameDriver.h"
#include "platform/Process.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/DemoMenu.h"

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
    const u32 ids[] = {kDemoMenuMain, kDemoMenuOptions, kDemoMenuKeys, kDemoMenuHiscores};
    // Objects each page spawns: five items, a title and the star; six items,
    // a title and two sliders; title, key list, back; title, table, back.
    const i32 spawned[] = {7, 9, 3, 3};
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
    // Every end-of-game entry names the main page (index 0).
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(Game()->menuPages[i], 0) << i;
}

TEST_F(DemoMenu, KeysWalkToTheOptionsAndBack)
{
    m_driver.Run(20);
    EXPECT_EQ(CurrentId(), kDemoMenuMain);
    EXPECT_EQ(FocusId(), kDemoMainStart);
    m_driver.Run(60);
    Shot("main");
    EXPECT_NE(FindMenuControl(Game(), kDemoMainStar), nullptr) << "the star still circles";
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
    // and a step from there clamps to the last language): left to English,
    // right to Polish.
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
    Press(kKeyExit, 5);  // the list hands the focus to "back"
    Press(kKeyConfirm);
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
    m_driver.SetPointer(160, 282);
    Press(kKeyPointerPress);
    EXPECT_EQ(CurrentId(), kDemoMenuMain);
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
    HiscoreTable defaults;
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
