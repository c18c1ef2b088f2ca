// The menu screen: its files and pages from a package made by our writers,
// the menuPages table's conversion from ids to page indices, FindLevel, the
// result code of a new game, and the refusal of data that does not hold what
// it promises (the game then ends with the bad-data quit code).
#include "frontend/CMenuScreen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/CRecordFile.h"
#include "tests/frontend/MenuTestKit.h"
#include "tools/writers/GraphicsWriters.h"

using namespace menutest;

namespace
{
struct MenuScreen : MenuFixture
{
};

TEST_F(MenuScreen, LoadsEveryPageAndConvertsTheEndPages)
{
    // Ids 10, 20, 20, 30; the table: a raw entry 0, then 20 (the first of
    // two), 30, an id no page has, 10.
    const u16 table[12] = {0x1234, 20, 30, 99, 10, 20, 20, 20, 20, 20, 20, 30};
    ASSERT_TRUE(Boot({Page(10), Page(20), Page(20), Page(30)}, table));
    CMenuScreen* screen = Screen();
    ASSERT_EQ(screen->PageCount(), 4u);
    const u16 expected[12] = {0x1234, 1, 3, 0, 0, 1, 1, 1, 1, 1, 1, 3};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(screen->MenuPages()[i], expected[i]) << i;
        EXPECT_EQ(game.menuPages[i], expected[i]) << i;
    }
    EXPECT_EQ(screen->FindLevel(20), screen->Page(1));
    EXPECT_EQ(screen->FindLevel(30), screen->Page(3));
    EXPECT_EQ(screen->FindLevel(31), nullptr);
    EXPECT_EQ(game.level, screen->Page(0));
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(screen->Page(i)->Number(), i);
    EXPECT_EQ(screen->paletteBlock[0], 0x1000);
    EXPECT_EQ(screen->paletteBlock[255], 0x10FF);
    EXPECT_EQ(screen->PaletteB()[0], 0x2000);
    EXPECT_EQ(screen->PaletteB()[255], 0x20FF);
    EXPECT_EQ(screen->NpsHead(), 0x11223344u);
    EXPECT_EQ(screen->viewX2, 128);
    EXPECT_EQ(screen->viewY2, 128);
    EXPECT_NE(screen->fonts, nullptr);
    EXPECT_EQ(screen->BreakCount(), 1u);
}

TEST_F(MenuScreen, TwelveBitDisplaysConvertBothPalettesAndTheColourSets)
{
    ASSERT_TRUE(Boot({Page(1)}));
    EXPECT_EQ(Screen()->ColourSets()[0], 0x2121);
    game.bitsPerPixel = 12;
    ASSERT_TRUE(Screen()->Load(0, "menu", "menu"));
    // The top four bits of each channel: 0x10FF (red 2, green 7, blue 31)
    // gives 0x11F; 0x2000 (red 4) 0x200; 0x2121 (red 4, green 9, blue 1) 0x220.
    EXPECT_EQ(Screen()->paletteBlock[255], 0x11F);
    EXPECT_EQ(Screen()->PaletteB()[0], 0x200);
    EXPECT_EQ(Screen()->ColourSets()[0], 0x220);
}

TEST_F(MenuScreen, SetResultCodeStartsANewGame)
{
    ASSERT_TRUE(Boot({Page(1)}));
    game.transitionCode = kTransitionNone;
    Screen()->SetResultCode();
    EXPECT_EQ(game.transitionCode, kTransitionNewGame);
}

TEST_F(MenuScreen, AFirstPagePastThePagesShowsTheFirst)
{
    ASSERT_TRUE(Boot({Page(1), Page(2)}));
    ASSERT_TRUE(Screen()->Load(9, "menu", "menu"));
    EXPECT_EQ(game.level, Screen()->Page(0));
    ASSERT_TRUE(Screen()->Load(1, "menu", "menu"));
    EXPECT_EQ(game.level, Screen()->Page(1));
}

TEST_F(MenuScreen, BanksZeroAndThreeGoWithTheScreenAndBankTwoStays)
{
    SFrameSetDesc set;
    set.width = 8;
    set.height = 2;
    set.frames.push_back(Bytes(16, 1));
    const Bytes bank = SpriteBankFile({set});
    Entries entries = MenuEntries({Page(1)}, kNoPages);
    for (const char* name : {"a000.dat", "a002.dat", "a003.dat"})
        entries.push_back({name, bank});
    ASSERT_TRUE(folder.WritePackage(entries));
    game.Init();
    game.Start();
    game.EnterMenu();
    ASSERT_EQ(game.quitCode, kQuitNone);
    for (int b : {0, 2, 3})
        EXPECT_NE(game.spriteBanks[b], nullptr) << b;
    CRecordFile* shared = game.spriteBanks[2];
    // A second menu screen keeps the banks that are there.
    CMenuScreen* second = new (&game) CMenuScreen(&game);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(game.spriteBanks[2], shared);
    EXPECT_EQ(second->OwnedBanks(), 0);
    delete second;
    delete game.screen;
    game.screen = nullptr;
    EXPECT_EQ(game.spriteBanks[0], nullptr);
    EXPECT_EQ(game.spriteBanks[3], nullptr);
    EXPECT_EQ(game.spriteBanks[2], shared);
    EXPECT_EQ(game.level, nullptr);
}

// An application that cannot make the page of file number 1 (as when the
// heap has no room for it).
class CPageShortGame : public CMenuGame
{
public:
    CMenuPage* CreateMenuPage(int arg) override
    {
        return arg == 1 ? nullptr : CMenuGame::CreateMenuPage(arg);
    }
};

// The page that could not be made is left out and the rest of the menu
// works: ids 10, 20, 30 in files 0, 1, 2 leave pages 10 and 30 at positions
// 0 and 1. The end pages name them by those positions; id 20 finds no page
// and converts to 0. A key on page 10 goes to page 30.
TEST_F(MenuScreen, APageTheApplicationCannotMakeIsSkipped)
{
    const u16 table[12] = {0x1234, 30, 20, 10};
    CPageShortGame short_;
    Entries entries = MenuEntries({Page(10, {Label(5, 0x1, 40, 40, {{kConfirm, {2, 30, {}}}})}), Page(20),
                                   Page(30, {Label(8, 0x1, 40, 40)})},
                                  table);
    ASSERT_TRUE(folder.WritePackage(entries));
    short_.Init();
    short_.Start();
    short_.EnterMenu();
    ASSERT_EQ(short_.quitCode, kQuitNone);
    auto* screen = dynamic_cast<CMenuScreen*>(short_.screen);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->PageCount(), 2u);
    EXPECT_EQ(screen->Page(0)->Number(), 0u);
    EXPECT_EQ(screen->Page(1)->Number(), 2u);
    EXPECT_EQ(screen->PageIdAt(0), 10u);
    EXPECT_EQ(screen->PageIdAt(1), 30u);
    EXPECT_EQ(screen->FindLevel(20), nullptr);
    EXPECT_EQ(screen->FindLevel(30), screen->Page(1));
    const u16 expected[12] = {0x1234, 1, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(short_.menuPages[i], expected[i]) << i;
    ASSERT_EQ(short_.level, screen->Page(0));
    for (int i = 0; i < 20 && short_.transition->IsRunning(); ++i)
        short_.Tick();
    short_.level->OnDown(13, 0, 0, 0);
    for (int i = 0; i < 40 && short_.level == screen->Page(0); ++i)
        short_.Tick();
    EXPECT_EQ(short_.level, screen->Page(1));
}

// Data that does not hold what it promises: the menu is refused and the game
// ends with the bad-data code, as when a file is missing.
TEST_F(MenuScreen, RefusedDataEndsWithBadData)
{
    struct Case
    {
        const char* what;
        void (*spoil)(Entries*);
    };
    const Case cases[] = {
        {"page count past the file",
         [](Entries* e)
         {
             Bytes& npp = (*e)[0].second;
             npp[1072] = 0xFF;
             npp[1073] = 0x01;
         }},
        {"no pages",
         [](Entries* e)
         {
             Bytes& npp = (*e)[0].second;
             npp.resize(1076);
             std::memset(&npp[1072], 0, 4);
         }},
        {"a page file cut short", [](Entries* e) { e->back().second.resize(30); }},
        {"a page file missing", [](Entries* e) { e->back().first = "menu.lvl999.dat"; }},
        {"the npp cut in the palettes", [](Entries* e) { (*e)[0].second.resize(600); }},
    };
    for (const Case& c : cases)
    {
        CMenuGame fresh;
        CTempDataFolder data;
        Entries entries = MenuEntries({Page(1), Page(2)}, kNoPages);
        c.spoil(&entries);
        ASSERT_TRUE(data.WritePackage(entries));
        fresh.Init();
        fresh.Start();
        fresh.EnterMenu();
        EXPECT_EQ(fresh.quitCode, kQuitBadData) << c.what;
        EXPECT_EQ(fresh.level, nullptr) << c.what;
    }
}
}  // namespace
