// What the menu tests share: a game object started on a package of menu
// files made by our writers, labels to put on pages, and the sounds the
// navigator plays.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "frontend/CGameApp.h"
#include "frontend/CMenuNavigator.h"
#include "frontend/CMenuPage.h"
#include "frontend/CMenuScreen.h"
#include "graphics/CTransition.h"
#include "scene/CObjectList.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/MenuPageWriter.h"
#include "tools/writers/MenuWriters.h"
#include "tools/writers/StringTableWriter.h"

namespace menutest
{
using Bytes = std::vector<u8>;
using Entries = std::vector<std::pair<std::string, Bytes>>;

// Records the sound effects played (their game index) and every value set,
// as asked (before the settings clamp it).
class CMenuGame : public CGameApp
{
public:
    i32 GetEffectSample(int effect) const override
    {
        sounds.push_back(effect);
        return CGameApp::GetEffectSample(effect);
    }
    void SetValue(i32 id, i32 value, i32 index) override
    {
        valuesSet.push_back({id, value});
        CGameApp::SetValue(id, value, index);
    }
    mutable std::vector<int> sounds;
    std::vector<std::pair<i32, i32>> valuesSet;
};

// Every glyph 4 pixels wide, spacing 1, 5 high: "MENU" is a 24 x 5 box.
inline SFontDesc EvenFont()
{
    SFontDesc font;
    font.lineHeight = 5;
    font.spacing = 1;
    for (u32 i = 0; i < 256; ++i)
        font.palette.push_back(static_cast<u16>(0x1000 + i));
    SGlyphDesc glyph;
    glyph.width = 4;
    glyph.pixels.assign(4 * 5, 1);
    font.glyphs.assign(96, glyph);
    return font;
}

// A label (string 2, "MENU") at (x, y) with id, flags and slots.
inline SMenuObjectDesc Label(u16 id, u16 flags, i16 x, i16 y,
                             std::vector<std::pair<int, SKeyActionDesc>> slots = {}, u16 boundId = 0,
                             u16 boundValue = 0)
{
    SMenuLabelDesc label;
    label.layer = 5;
    label.x = x;
    label.y = y;
    label.control.controlId = id;
    label.control.flags = flags;
    label.control.boundId = boundId;
    label.control.boundValue = boundValue;
    for (const auto& [slot, action] : slots)
        label.control.slots[slot] = action;
    label.textFlags = 1;
    label.stringId = 2;
    return {0, 35, MenuLabelRecordBytes(label)};
}

// Slot indices of the keys.
enum Slot : int
{
    kUp = 0,
    kDown = 1,
    kLeft = 2,
    kRight = 3,
    kConfirm = 4,
    kFire = 5,
    kSpecial = 6,
    kExit = 7,
    kFurther = 8,
    kPointer = 9,
};

// The menu files around the given pages (page i has id pageIds[i]).
inline Entries MenuEntries(const std::vector<SMenuPageDesc>& pages, const u16 (&menuPages)[12])
{
    SMenuSceneDesc scene;
    for (u32 i = 0; i < 256; ++i)
    {
        scene.paletteA.push_back(static_cast<u16>(0x1000 + i));
        scene.paletteB.push_back(static_cast<u16>(0x2000 + i));
    }
    for (int i = 0; i < 12; ++i)
        scene.menuPages[i] = menuPages[i];
    for (const SMenuPageDesc& page : pages)
        scene.pageIds.push_back(page.pageId);
    SStringTableDesc strings;
    strings.languages = {{"English", 1252}};
    strings.strings = {{"XX"}, {"GO"}, {"MENU"}};
    Bytes table;
    std::string error;
    EXPECT_TRUE(StringTableFile(strings, &table, &error)) << error;
    Bytes breaks(4 + 32, 0);
    breaks[0] = 1;
    Entries entries = {
        {"menu.npp", MenuSceneNppBytes(scene)}, {"menu.nps", MenuSceneNpsBytes(0x11223344, 0)},
        {"menu.pals.dat", Bytes(32, 0x21)},     {"menu.brk.dat", breaks},
        {"menu.brk.pals.dat", Bytes(1, 0)},     {"menu_fonts.dat", FontFile({EvenFont()})},
        {"menu_locstringtable.dat", table},     {"locstringtable.dat", table},
    };
    for (size_t i = 0; i < pages.size(); ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "menu.lvl%03d.dat", static_cast<int>(i));
        entries.push_back({name, MenuPageFileBytes(pages[i])});
    }
    return entries;
}

inline SMenuPageDesc Page(u32 id, std::vector<SMenuObjectDesc> objects = {})
{
    SMenuPageDesc page;
    page.pageId = id;
    page.objects = std::move(objects);
    return page;
}

// A started game in its menu, on a package of the given pages.
struct MenuFixture : ::testing::Test
{
    CTempDataFolder folder;
    CMenuGame game;
    Entries extraEntries;  // further package files (sprite banks, ...)

    bool Boot(const std::vector<SMenuPageDesc>& pages, const u16 (&menuPages)[12] = kNoPages)
    {
        Entries entries = MenuEntries(pages, menuPages);
        entries.insert(entries.end(), extraEntries.begin(), extraEntries.end());
        if (!folder.WritePackage(entries))
            return false;
        game.Init();
        game.Start();
        game.EnterMenu();
        return game.quitCode == kQuitNone && Screen() != nullptr;
    }
    CMenuScreen* Screen() const { return dynamic_cast<CMenuScreen*>(game.screen); }
    CMenuPage* Current() const { return dynamic_cast<CMenuPage*>(game.level); }
    CMenuPage* PageAt(u32 i) const { return Screen()->Page(i); }
    CMenuNavigator* Nav() const { return Current()->Navigator(); }
    CMenuControl* Control(u32 id) const { return FindMenuControl(const_cast<CMenuGame*>(&game), id); }
    // A key as the key state hands it to the current page.
    void Press(int key) { game.level->OnDown(key, game.keyMap.pointerX, game.keyMap.pointerY, 0); }
    void Click(i32 x, i32 y, int key = 21)
    {
        game.keyMap.pointerX = x;
        game.keyMap.pointerY = y;
        Press(key);
    }
    // Frames of the game until pred holds; the number of frames, or -1.
    template <class Pred> int TickUntil(Pred pred, int limit = 100)
    {
        for (int i = 1; i <= limit; ++i)
        {
            game.Tick();
            if (pred())
                return i;
        }
        return -1;
    }

    static constexpr u16 kNoPages[12] = {};
};
}  // namespace menutest
