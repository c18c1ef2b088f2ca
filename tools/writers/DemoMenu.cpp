#include "tools/writers/DemoMenu.h"

#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/MenuPageWriter.h"
#include "tools/writers/MenuWriters.h"
#include "tools/writers/PreviewScene.h"
#include "tools/writers/RecordFileWriter.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace
{
// Key slots of a control record, in record order.
enum Slot : int
{
    kSlotUp = 0,
    kSlotDown = 1,
    kSlotLeft = 2,
    kSlotRight = 3,
    kSlotConfirm = 4,
    kSlotFire = 5,
    kSlotSpecial = 6,
    kSlotExit = 7,
    kSlotFurther = 8,
    kSlotPointer = 9,
};

// Action types and commands the navigator carries out.
constexpr u16 kFocus = 1, kPage = 2, kCommand = 3;
constexpr u16 kCmdStart = 0, kCmdQuit = 1, kCmdUp = 2, kCmdDown = 3, kCmdBack = 9;

// Menu string-table indices (DemoStrings.cpp's menu set).
enum MenuString : u16
{
    kStrStart = 0,
    kStrOptions = 1,
    kStrControls = 2,
    kStrHiscores = 3,
    kStrQuit = 5,
    kStrLanguage = 6,
    kStrEffects = 8,
    kStrMusic = 9,
    kStrBack = 14,
    kStrKeyNames = 15,  // UP .. NONE: 15 .. 31, in the key list's order
    kStrGameLength = 35,
    kStrFireMode = 36,
    kStrTitle = 37,
    kStrExitKey = 38,
};

// Fonts of "menu_fonts.dat": large first, then small.
constexpr u16 kLargeFont = 0, kSmallFont = 1;
constexpr u16 kCentred = 0;  // the label's text flags: neither edge at x, so centred on it
constexpr i16 kCentreX = 152;
constexpr u8 kLabelLayer = 5;
// The menu's sprite bank (slot 0, "a000.dat"): the sliders' bar and the
// main page's spinning star, drawn in the menu palette's colours 1-4.
constexpr u8 kMenuBank = 0;
constexpr i16 kSliderSet = 0, kStarSet = 1;
constexpr int kSliderFrames = 16, kSliderWidth = 96, kSliderHeight = 8;
constexpr u8 kSmoke = 1, kFlame = 2, kHot = 3, kWhite = 4;
// Controls drawn in the scene palette as it is: their own colours, bank 0.
constexpr u16 kOwnColours = 0x0020, kBound = 0x0040, kActsWithoutFocus = 0x0800;
// State colours: bank (font ink) << 3 | blend. Grey, yellow, cyan, green.
constexpr u8 kPageColours[4] = {6 << 3, 1 << 3, 4 << 3, 3 << 3};

SKeyActionDesc Action(u16 type, u16 param)
{
    SKeyActionDesc a;
    a.type = type;
    a.param = param;
    return a;
}

// A centred label of the large font; ids 0 are plain texts that take no focus.
SMenuLabelDesc Label(u16 id, u16 stringId, i16 y, u16 font = kLargeFont)
{
    SMenuLabelDesc label;
    label.layer = kLabelLayer;
    label.x = kCentreX;
    label.y = y;
    label.control.controlId = id;
    label.control.textId = stringId;
    label.textFlags = kCentred;
    label.fontId = font;
    label.stringId = stringId;
    return label;
}

SMenuObjectDesc Object(const SMenuLabelDesc& label)
{
    return {0, 35, MenuLabelRecordBytes(label)};
}

// A column of focusable items: up and down move along it (wrapping), and
// exit goes back to the page this one came from.
void LinkColumn(std::vector<SMenuLabelDesc>* items)
{
    const size_t n = items->size();
    for (size_t i = 0; i < n; ++i)
    {
        SMenuControlDesc& c = (*items)[i].control;
        c.slots[kSlotUp] = Action(kFocus, (*items)[(i + n - 1) % n].control.controlId);
        c.slots[kSlotDown] = Action(kFocus, (*items)[(i + 1) % n].control.controlId);
        c.slots[kSlotExit] = Action(kCommand, kCmdBack);
    }
    (*items)[0].control.flags |= 0x0001;  // the first item has the focus on entry
}

// Confirm, fire and a pointer press all do the item's action.
void OnChoose(SMenuLabelDesc* label, SKeyActionDesc action)
{
    label->control.slots[kSlotConfirm] = action;
    label->control.slots[kSlotFire] = action;
    label->control.slots[kSlotPointer] = action;
}

// An item that steps an application value with left and right (and a
// pointer press, which steps it up).
void Stepper(SMenuLabelDesc* label, u16 valueId, u16 step)
{
    label->control.boundId = valueId;
    label->control.boundValue = step;
    label->control.slots[kSlotLeft] = Action(kCommand, kCmdDown);
    label->control.slots[kSlotRight] = Action(kCommand, kCmdUp);
    label->control.slots[kSlotPointer] = Action(kCommand, kCmdUp);
    label->control.slots[kSlotConfirm] = Action(kCommand, kCmdUp);
}

SMenuPageDesc PageHead(u32 id, u8 effect)
{
    SMenuPageDesc page;
    page.pageId = id;
    page.effect = effect;
    page.shadowX = 2;
    page.shadowY = 2;
    for (int i = 0; i < 4; ++i)
        page.colours[i] = kPageColours[i];
    return page;
}

void AddAll(SMenuPageDesc* page, const std::vector<SMenuLabelDesc>& labels)
{
    for (const SMenuLabelDesc& label : labels)
        page->objects.push_back(Object(label));
}

// Frame k of the bar: a smoke trough with k + 1 of 16 segments lit.
SFrameSetDesc SliderBar()
{
    SFrameSetDesc set;
    set.width = kSliderWidth;
    set.height = kSliderHeight;
    for (int k = 0; k < kSliderFrames; ++k)
    {
        std::vector<u8> px(size_t{kSliderWidth} * kSliderHeight, kSmoke);
        for (int y = 1; y < kSliderHeight - 1; ++y)
            for (int x = 1; x < kSliderWidth - 1; ++x)
            {
                const int segment = (x - 1) / 6;
                const bool lit = segment <= k && (x - 1) % 6 != 5;
                px[size_t(y) * kSliderWidth + x] = lit ? (segment == k ? kWhite : kHot) : 0;
            }
        set.frames.push_back(px);
    }
    return set;
}

// A four-pointed star whose arms turn through four frames.
SFrameSetDesc Star()
{
    constexpr int kSize = 15, kMid = 7;
    SFrameSetDesc set;
    set.width = set.height = kSize;
    for (int k = 0; k < 4; ++k)
    {
        std::vector<u8> px(size_t{kSize} * kSize, 0);
        for (int i = 0; i < kSize; ++i)
        {
            const int diagonal = (k & 1) ? i : kMid;  // odd frames lean the arms
            px[size_t(i) * kSize + ((k & 2) ? diagonal : kMid)] = kFlame;
            px[size_t(kMid) * kSize + i] = kFlame;
        }
        for (int y = kMid - 1; y <= kMid + 1; ++y)
            for (int x = kMid - 1; x <= kMid + 1; ++x)
                px[size_t(y) * kSize + x] = kWhite;
        set.frames.push_back(px);
    }
    return set;
}

// A slider under an options item, showing value valueId (0..255) as the
// bar's frame; a press or drag sets it without taking the focus, which stays
// on the item whose left and right keys step the value.
SMenuObjectDesc Slider(u16 id, u16 valueId, i16 y)
{
    SMenuSliderDesc slider;
    slider.layer = kLabelLayer;
    slider.x = kCentreX;
    slider.y = y;
    slider.control.controlId = id;
    slider.control.flags = kOwnColours | kBound | kActsWithoutFocus;
    slider.control.boundId = valueId;
    slider.control.slots[kSlotPointer] = Action(kCommand, 6);  // no effect: the drag sets the value
    slider.sliderFlags = 1;                                    // horizontal
    slider.sprite = SpriteRecordBytes(kSliderSet, 0, kMenuBank);
    return {0, 55, MenuSliderRecordBytes(slider)};
}

// The star circling the main page's items along the menu's loop path.
SMenuObjectDesc CirclingStar()
{
    SMenuSpriteDesc star;
    star.head.layer = 4;
    star.head.x = kCentreX;
    star.head.y = 180;
    star.head.control.controlId = kDemoMainStar;
    star.head.control.flags = kOwnColours;
    star.pathId = 1;  // the loop
    star.speed = 2 * 256;
    star.spriteFlags = 4;  // loop the path
    // Frames 0 to 3 at 4 ticks a frame, then two nested loops back to it (255
    // rounds each: over four hours before the script ends and the star goes).
    constexpr u32 kLoop = 1u << 30;
    const std::vector<u32> spin = {0x01040003, kLoop | 0u << 24 | 0u << 16, kLoop | 1u << 24 | 0u << 16};
    star.sprite = SpriteRecordBytes(kStarSet, 0, kMenuBank, &spin);
    return {0, 43, MenuSpriteRecordBytes(star)};
}

SMenuPageDesc MainPage()
{
    SMenuPageDesc page = PageHead(kDemoMenuMain, 1);
    std::vector<SMenuLabelDesc> items = {
        Label(kDemoMainStart, kStrStart, 120),   Label(kDemoMainOptions, kStrOptions, 150),
        Label(kDemoMainKeys, kStrControls, 180), Label(kDemoMainHiscores, kStrHiscores, 210),
        Label(kDemoMainQuit, kStrQuit, 240),
    };
    LinkColumn(&items);
    for (SMenuLabelDesc& item : items)
        item.control.slots[kSlotExit] = {};  // the main page has nowhere to go back to
    OnChoose(&items[0], Action(kCommand, kCmdStart));
    OnChoose(&items[1], Action(kPage, kDemoMenuOptions));
    OnChoose(&items[2], Action(kPage, kDemoMenuKeys));
    OnChoose(&items[3], Action(kPage, kDemoMenuHiscores));
    OnChoose(&items[4], Action(kCommand, kCmdQuit));
    items.push_back(Label(0, kStrTitle, 50));
    AddAll(&page, items);
    page.objects.push_back(CirclingStar());
    return page;
}

SMenuPageDesc OptionsPage()
{
    SMenuPageDesc page = PageHead(kDemoMenuOptions, 2);
    std::vector<SMenuLabelDesc> items = {
        Label(kDemoOptMusic, kStrMusic, 90),        Label(kDemoOptEffects, kStrEffects, 135),
        Label(kDemoOptLanguage, kStrLanguage, 180), Label(kDemoOptGameLength, kStrGameLength, 205),
        Label(kDemoOptFireMode, kStrFireMode, 230), Label(kDemoOptBack, kStrBack, 270),
    };
    LinkColumn(&items);
    Stepper(&items[0], 51, 16);  // music volume
    Stepper(&items[1], 50, 16);  // effects volume
    Stepper(&items[2], 54, 1);   // language: 0 English, 1 Polish
    Stepper(&items[3], 101, 1);  // game length 0..2
    Stepper(&items[4], 104, 1);  // fire mode 0..2
    OnChoose(&items[5], Action(kCommand, kCmdBack));
    items.push_back(Label(0, kStrOptions, 50));
    AddAll(&page, items);
    page.objects.push_back(Slider(kDemoOptMusicSlider, 51, 112));
    page.objects.push_back(Slider(kDemoOptEffectsSlider, 50, 157));
    return page;
}

SMenuPageDesc KeysPage()
{
    SMenuPageDesc page = PageHead(kDemoMenuKeys, 3);
    // Control 1 is the one whose action stores the list's edits: "back".
    SMenuLabelDesc back = Label(1, kStrBack, 280);
    OnChoose(&back, Action(kCommand, kCmdBack));
    back.control.slots[kSlotUp] = Action(kFocus, 2);
    back.control.slots[kSlotDown] = Action(kFocus, 2);
    back.control.slots[kSlotExit] = Action(kCommand, kCmdBack);

    SKeyListDesc list;
    list.head.layer = 7;
    list.head.x = 40;
    list.head.y = 90;
    list.head.control.controlId = 2;
    list.head.control.flags = 0x0001;
    list.head.control.slots[kSlotExit] = Action(kFocus, 1);
    list.alignment = 0x15;  // names, keys and the defaults row from their column's left edge
    list.fontId = kSmallFont;
    list.rowHeight = 16;
    list.columns[0] = 0;
    list.columns[1] = 120;
    list.columns[2] = 0;
    // Row names, defaults, key names: the menu set's 15 .. 31 in order.
    const int used[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 17, 22, 40, 41};
    for (u16& id : list.stringIds)
        id = 0xFFFF;
    for (size_t i = 0; i < sizeof used / sizeof used[0]; ++i)
        list.stringIds[used[i]] = static_cast<u16>(kStrKeyNames + i);
    list.stringIds[8] = kStrExitKey;  // the exit key's row (the set's PAUSE stays unused)

    page.objects.push_back(Object(Label(0, kStrControls, 50)));
    page.objects.push_back({0, 80, KeyListRecordBytes(list)});
    page.objects.push_back(Object(back));
    return page;
}

SMenuPageDesc HiscoresPage()
{
    SMenuPageDesc page = PageHead(kDemoMenuHiscores, 1);
    SHiscoreTableDesc table;
    table.head.layer = 5;
    table.head.x = 152;  // the columns stand either side of x
    table.head.y = 90;
    table.head.control.controlId = 2;
    table.head.control.boundValue = 0;  // hiscore file 0
    // Drawn as focused from the page's entry: the table makes its rows when
    // it is focused, and "back" keeps the keys.
    table.head.control.flags = 0x0010;
    table.fontId = kSmallFont;
    table.columnWidth = 150;
    table.rowHeight = 16;
    SMenuLabelDesc back = Label(1, kStrBack, 280);
    OnChoose(&back, Action(kCommand, kCmdBack));
    back.control.flags = 0x0001;
    back.control.slots[kSlotExit] = Action(kCommand, kCmdBack);
    page.objects.push_back(Object(Label(0, kStrHiscores, 50)));
    page.objects.push_back({0, 56, HiscoreTableRecordBytes(table)});
    page.objects.push_back(Object(back));
    return page;
}

// The menu's tiles, in one 16-colour palette of dark blues and a light line
// colour. Tile word 0 is no tile (nothing drawn), so tile 0 is never used.
constexpr i16 kTilePlain = 1, kTileChecks = 2, kTileBand = 3;
STileSetFiles MenuTiles()
{
    std::vector<TilePixels> tiles(4);
    for (size_t i = 0; i < 64; ++i)
    {
        const int x = static_cast<int>(i % 8), y = static_cast<int>(i / 8);
        tiles[0][i] = 0;
        tiles[1][i] = 1;
        tiles[2][i] = ((x ^ y) & 4) ? 2 : 1;
        tiles[3][i] = y < 4 ? 4 : 1;
    }
    const std::array<u16, 16> palette = {0, 0x0866, 0x10AA, 0x18EE, 0xAD7F};
    return TileSetFiles(tiles, {0, 0, 0, 0}, {palette});
}

// The pages' background: checks around a plain field, with a band under the
// title.
std::vector<u8> BackgroundLayer()
{
    SLayerDesc layer;
    layer.gameLevel = false;  // a page's layer record has no main-layer word
    layer.columns = 304 / 8;
    layer.rows = 336 / 8;
    layer.tiles.assign(size_t{layer.columns} * layer.rows, kTilePlain);
    for (int r = 0; r < layer.rows; ++r)
        for (int c = 0; c < layer.columns; ++c)
        {
            const bool edge = r < 2 || c < 2 || r >= layer.rows - 2 || c >= layer.columns - 2;
            const bool band = r == 9;
            layer.tiles[size_t(r) * layer.columns + c] = edge ? kTileChecks : band ? kTileBand : kTilePlain;
        }
    return LayerFile({layer});
}
}  // namespace

std::vector<DemoEntry> MakeDemoMenu()
{
    SSceneDesc desc = PreviewSceneDesc();
    desc.tiles = MenuTiles();
    const std::vector<SMenuPageDesc> pages = {MainPage(), OptionsPage(), KeysPage(), HiscoresPage()};
    SMenuSceneDesc menu;
    menu.paletteA = desc.palette;
    menu.paletteB = desc.palette;
    menu.menuPages[0] = kDemoMenuMain;
    for (int i = 1; i < 12; ++i)
        menu.menuPages[i] = kDemoMenuMain;  // every end of a game returns to the main page
    for (const SMenuPageDesc& page : pages)
        menu.pageIds.push_back(page.pageId);

    std::vector<DemoEntry> entries;
    for (DemoEntry& e : SceneFiles(desc, "menu", "menu"))
        if (e.first != "menu.npp" && e.first != "menu.nps")
            entries.push_back(std::move(e));
    entries.emplace_back("menu.npp", MenuSceneNppBytes(menu));
    entries.emplace_back("menu.nps", MenuSceneNpsBytes(0, 0));
    entries.emplace_back("menu_animparams.dat", CRecordFileWriter(0).Build());
    entries.emplace_back("a000.dat", SpriteBankFile({SliderBar(), Star()}));
    const std::vector<u8> background = BackgroundLayer();
    for (size_t i = 0; i < pages.size(); ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "menu.lvl%03d.dat", static_cast<int>(i));
        entries.emplace_back(name, MenuPageFileBytes(pages[i]));
        std::snprintf(name, sizeof name, "menu.lls%03d.dat", static_cast<int>(i));
        entries.emplace_back(name, background);
    }
    return entries;
}
