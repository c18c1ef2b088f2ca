// The demo's own menu: the menu scene ("menu.npp", "menu.nps", its palettes
// and tile sets), "menu_animparams.dat", the menu's sprite bank "a000.dat"
// (the sliders' bar and a spinning star), and the pages "menu.lvl%03d.dat"
// with their background layers "menu.lls%03d.dat": a main page, an options
// page, the key list page and the hiscore page, in both languages through
// the menu string table.
#pragma once

#include "tools/writers/DemoAudio.h"

#include <vector>

// Page ids of the demo menu; every end-of-game entry of the scene head names
// the main page.
enum DemoMenuPageId : u16
{
    kDemoMenuMain = 10,
    kDemoMenuOptions = 11,
    kDemoMenuKeys = 12,
    kDemoMenuHiscores = 13,
};

// Control ids of the main page, top to bottom.
enum DemoMainControl : u16
{
    kDemoMainStart = 1,
    kDemoMainOptions = 2,
    kDemoMainKeys = 3,
    kDemoMainHiscores = 4,
    kDemoMainQuit = 5,
};

// Control ids of the options page, top to bottom.
enum DemoOptionsControl : u16
{
    kDemoOptMusic = 1,
    kDemoOptEffects = 2,
    kDemoOptLanguage = 3,
    kDemoOptGameLength = 4,
    kDemoOptFireMode = 5,
    kDemoOptBack = 6,
    kDemoOptMusicSlider = 7,
    kDemoOptEffectsSlider = 8,
};

// The main page's circling star (a menu sprite).
constexpr u16 kDemoMainStar = 20;

// The number of pages MakeDemoMenu writes (files 0 .. count - 1, main first).
constexpr int kDemoMenuPageCount = 4;

std::vector<DemoEntry> MakeDemoMenu();
