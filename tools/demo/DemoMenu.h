// The demo's own menu: the menu scene ("menu.npp", "menu.nps", its palettes
// and tile sets), "menu_animparams.dat", the menu's sprite bank "a000.dat"
// (the sliders' bar and a spinning star), and the pages "menu.lvl%03d.dat"
// with their background layers "menu.lls%03d.dat": a main page, an options
// page, the key list page, the hiscore page and the two pages shown when a
// game ends (game over, game finished), in both languages through the menu
// string table.
#pragma once

#include "tools/demo/DemoAudio.h"

#include <vector>

// Page ids of the demo menu, in file order.
enum EDemoMenuPageId : u16
{
    kDemoMenuMain = 10,
    kDemoMenuOptions = 11,
    kDemoMenuKeys = 12,
    kDemoMenuHiscores = 13,
    kDemoMenuGameOver = 14,  // after a game over
    kDemoMenuFinished = 15,  // after the last level of a three- or eight-level (or single-level) game
};

// Control ids of the main page, top to bottom.
enum EDemoMainControl : u16
{
    kDemoMainStart = 1,
    kDemoMainOptions = 2,
    kDemoMainKeys = 3,
    kDemoMainHiscores = 4,
    kDemoMainQuit = 5,
};

// Control ids of the options page, top to bottom.
enum EDemoOptionsControl : u16
{
    kDemoOptMusic = 1,
    kDemoOptEffects = 2,
    kDemoOptLanguage = 3,
    kDemoOptGameLength = 4,
    kDemoOptFireMode = 5,
    kDemoOptBack = 6,
    kDemoOptMusicSlider = 7,
    kDemoOptEffectsSlider = 8,
    // The values shown under language, game length and fire mode: one label
    // per value, from the value 0's; the label of the current value is
    // checked, and a press on a label sets its value.
    kDemoOptLanguageValues = 9,   // English, Polish
    kDemoOptLengthValues = 11,    // 3 levels, 8 levels, endless
    kDemoOptFireModeValues = 14,  // hold, automatic, toggle
};

// Control ids of the hiscore page: back (with the focus; left and right show
// another table), the three tables (files 0, 1, 2) and one label per table
// naming it. Only the table that option 103 chooses is drawn.
enum EDemoHiscoresControl : u16
{
    kDemoHiBack = 1,
    kDemoHiTables = 2,   // 2, 3, 4
    kDemoHiChoices = 5,  // 5, 6, 7
};

// Control ids of the pages shown at the end of a game.
enum EDemoEndControl : u16
{
    kDemoEndHiscores = 1,
    kDemoEndMainMenu = 2,
};

// The main page's circling star (a menu sprite), and the finished page's
// two stars (this id and the next).
constexpr u16 kDemoMainStar = 20;
constexpr u16 kDemoFinishedStars = 20;

// Entries of the scene head's table of pages shown when a game ends.
enum EDemoEndEntry : int
{
    kDemoEndGameOver = 1,     // the ship is lost: the game-over page
    kDemoEndLeft = 2,         // left through the pop-up, or a level that cannot be read: the main page
    kDemoEndThreeLevels = 3,  // a three-level game finished: the finished page
    kDemoEndEightLevels = 4,  // an eight-level game finished: the finished page
    kDemoEndSingleLevel = 7,  // a single-level game's end: the finished page
};

// The number of pages MakeDemoMenu writes (files 0 .. count - 1, main first).
constexpr int kDemoMenuPageCount = 6;

std::vector<DemoEntry> MakeDemoMenu();
