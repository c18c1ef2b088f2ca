// The preview's own scene, prefix "preview" (the game and the menus use
// others): the files a screen loads for that prefix, so that a screen can be
// loaded whole from the demo data and show its panels and texts.
#pragma once

#include "tools/demo/DemoAudio.h"
#include "tools/writers/SceneWriters.h"

#include <string>
#include <vector>

constexpr const char* kPreviewScenePrefix = "preview";

// The scene palette: 0 see-through, then the explosion frames' four colours
// (smoke, flame, hot, white), as the panel sprites of the explosion bank
// are drawn in it; four tiles in one 16-colour palette.
SSceneDesc PreviewSceneDesc();

// "preview.npp", "preview.nps", "preview.pals.dat", "preview.brk.dat",
// "preview.brk.pals.dat" and the level file "preview.lvl000.dat" (four zero
// bytes: the preview's level reads nothing from it, but a screen needs the
// file to be there and not empty).
std::vector<DemoEntry> MakePreviewScene();

// The same scene under other prefixes, with game level files 0 ..
// levelCount - 1 (each a LevelFile of default header values and no objects).
std::vector<DemoEntry> MakeSceneWithLevels(const std::string& npsPrefix, const std::string& nppPrefix,
                                           int levelCount);

// The menu's scene ("menu" for both prefixes): the menu's scene head, the
// preview's tiles and one empty page (id 0, no objects): the smallest menu,
// for tests that need one to run the game. The demo's own menu is
// MakeDemoMenu (DemoMenu.h).
std::vector<DemoEntry> MakeDemoMenuScene();
