#include "tools/demo/DemoMenu.h"

#include "tools/demo/PreviewScene.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/MenuPageWriter.h"
#include "tools/writers/MenuWriters.h"
#include "tools/writers/RecordFileWriter.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace
{
// Key slots of a control record, in record order.
enum ESlot : int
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
constexpr u16 kFocus = 1, kPage = 2, kCommand = 3, kForward = 4;
constexpr u16 kCmdStart = 0, kCmdQuit = 1, kCmdUp = 2, kCmdDown = 3, kCmdSet = 4, kCmdBack = 9;
// Application values the pages show and change.
constexpr u16 kValueEffects = 50, kValueMusic = 51, kValueLanguage = 54;
constexpr u16 kValueGameLength = 101, kValueHiscoreTable = 103, kValueFireMode = 104;

// Menu string-table indices (DemoStrings.cpp's menu set).
enum EMenuString : u16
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
    kStrThreeLevels = 39,  // 3 levels, 8 levels, endless
    kStrHold = 42,         // hold, auto, toggle
    kStrEnglish = 45,      // English, Polski
    kStrGameOver = 47,
    kStrFleetWon = 48,
    kStrCongratulations = 49,
    kStrGameFinished = 50,
    kStrGalaxySafe = 51,
    kStrMainMenu = 52,
    kStrAnotherTable = 53,
    kStrTryAgain = 54,
};

// Fonts of "menu_fonts.dat": large first, then small.
constexpr u16 kLargeFont = 0, kSmallFont = 1;
constexpr u16 kCentred = 0;  // the label's text flags: neither edge at x, so centred on it
// Text flag: the label renders its string again every frame, so a change of
// language shows at once.
constexpr u16 kRenderEveryFrame = 0x0010;
constexpr i16 kCentreX = 152;
constexpr u8 kLabelLayer = 5;
// The menu's sprite bank (slot 0, "a000.dat"): the sliders' bar and the
// pages' spinning star, drawn in the menu palette's colours 1-4.
constexpr u8 kMenuBank = 0;
constexpr i16 kSliderSet = 0, kStarSet = 1;
// A volume bar of 96 x 8 pixels with a frame for every pixel column: a drag
// at column d gives the value d x 256 / frames, whose frame (frames x value
// / 256) is d - 1 and lights the bar through column d, so the fill ends under
// the pointer. The menus cap a volume at 250, frame 93, which fills the bar;
// the options' value step of 16 moves the fill 6 columns a press. The sprite
// is the bar and a see-through margin of 4 columns on its right and 4 rows
// under it: the slider is hit in a box 4 pixels left of and above where it is
// drawn, which the margin stretches over the whole bar.
constexpr int kSliderFrames = 96, kBarWidth = 96, kBarHeight = 8;
constexpr int kSliderWidth = kBarWidth + 4, kSliderHeight = kBarHeight + 4;
constexpr u8 kSmoke = 1, kFlame = 2, kHot = 3, kWhite = 4;
// Control flags.
constexpr u16 kTakesFocus = 0x0001, kLinked = 0x0002, kLinkedFocus = 0x0008, kShowsFocus = 0x0010;
// Controls drawn in the scene palette as it is: their own colours, bank 0.
constexpr u16 kOwnColours = 0x0020, kBound = 0x0040, kActsWithoutFocus = 0x0800;
// State colours: bank (font ink) << 3 | blend. Grey, yellow, cyan, green.
constexpr u8 kPageColours[4] = {6 << 3, 1 << 3, 4 << 3, 3 << 3};
// A value's label: faint grey (a quarter over the background) while its
// value is not the current one, half grey while its item has the focus;
// cyan when it is the current value, yellow with the focus.
constexpr u8 kValueColours[4] = {6 << 3 | 3, 6 << 3 | 2, 4 << 3, 1 << 3};
// The key list's own colours (it takes no page colours). Its rows take them
// by their state: a row's name in c1 and its key in c3's bank, both blended
// by c1; the chosen row's name in c0, the row blended by c3; a row waiting
// for its key has its name in c2 and its key in c0's bank, blended by c2. So
// names are grey and keys cyan (a row's value, as the options' current
// values), half over the page; the chosen row stands out whole, its name
// yellow as a focused item's; a waiting row's name is green, its key yellow.
constexpr u8 kKeyListColours[4] = {1 << 3, 6 << 3 | 2, 3 << 3, 4 << 3};
// A hiscore table's rows: blend mode 7 draws nothing, so only the checked
// table (the one option 103 chooses) shows, in the font's own colours (the
// rows' colour offset picks its yellow).
constexpr u8 kNoBlit = 7;
constexpr u8 kTableColours[4] = {kNoBlit, kNoBlit, 0, 0};
// Page effect 4: a fade through the page's colour.
constexpr u8 kEffectColourFade = 4;
constexpr u32 kGameOverRed = 0xA00000, kFinishedGold = 0xFFC000;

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

// One label per value of an application value, side by side in the small
// font under the item that steps it: the label of the current value is
// checked (the value is bound), so it shows in the checked colours; a press
// on a label sets its value without taking the focus. The labels mirror the
// item's focus, so the row lights up with it. Ids run from firstId, strings
// from firstString, values from 0.
void AddValueRow(SMenuPageDesc* page, u16 firstId, u16 itemId, u16 valueId, u16 firstString, u16 count, i16 y,
                 u16 textFlags)
{
    constexpr i16 kSpacing = 80;
    for (u16 v = 0; v < count; ++v)
    {
        SMenuLabelDesc label =
            Label(static_cast<u16>(firstId + v), static_cast<u16>(firstString + v), y, kSmallFont);
        label.x = static_cast<i16>(kCentreX + kSpacing * (2 * v - (count - 1)) / 2);
        label.textFlags = static_cast<u16>(label.textFlags | textFlags);
        SMenuControlDesc& c = label.control;
        c.flags = kBound | kOwnColours | kActsWithoutFocus;
        if (itemId != 0)
        {
            c.flags |= kLinked | kLinkedFocus;
            c.linkedId = itemId;
        }
        c.boundId = valueId;
        c.boundValue = v;
        c.slots[kSlotPointer] = Action(kCommand, kCmdSet);
        for (int i = 0; i < 4; ++i)
            c.colours[i] = kValueColours[i];
        page->objects.push_back(Object(label));
    }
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

// Frame k of the bar: a smoke trough lit from its first inner column through
// column k + 1 (none in frame 0, the value 0; from frame 93 on, all 94), the
// last lit column white.
SFrameSetDesc SliderBar()
{
    SFrameSetDesc set;
    set.width = kSliderWidth;
    set.height = kSliderHeight;
    for (int k = 0; k < kSliderFrames; ++k)
    {
        std::vector<u8> px(size_t{kSliderWidth} * kSliderHeight, 0);
        const int end = k == 0 ? 0 : k + 1 < kBarWidth - 2 ? k + 1 : kBarWidth - 2;
        for (int y = 0; y < kBarHeight; ++y)
            for (int x = 0; x < kBarWidth; ++x)
            {
                const bool edge = x == 0 || y == 0 || x == kBarWidth - 1 || y == kBarHeight - 1;
                const u8 lit = x == end ? kWhite : kHot;
                px[size_t(y) * kSliderWidth + x] = edge ? kSmoke : x <= end ? lit : 0;
            }
        set.frames.push_back(px);
    }
    return set;
}

// A five-pointed star, 16 x 16, one point up: yellow with an orange rim
// (its pixels beside the outside), and a white glint at its middle that
// grows and shrinks again over the four frames. A pixel is the star's when
// its centre lies inside the star's outline, points 7.5 and notches 3.1
// pixels from the middle, and it is part of a 2 x 2 block of such pixels.
SFrameSetDesc Star()
{
    constexpr int kSize = 16;
    constexpr double kMid = 7.5, kOuter = 7.5, kInner = 3.1, kPi = 3.14159265358979323846;
    double xs[10], ys[10];
    for (int i = 0; i < 10; ++i)
    {
        const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? kInner : kOuter;
        xs[i] = kMid + r * std::cos(a);
        ys[i] = kMid + r * std::sin(a);
    }
    const auto outline = [&](int x, int y)
    {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize)
            return false;
        const double px = x + 0.5, py = y + 0.5;
        bool in = false;  // crossings of a ray to the right
        for (int i = 0, j = 9; i < 10; j = i++)
            if ((ys[i] > py) != (ys[j] > py) && px < xs[i] + (py - ys[i]) * (xs[j] - xs[i]) / (ys[j] - ys[i]))
                in = !in;
        return in;
    };
    // Only pixels in a 2 x 2 block of the outline's: the points end at least
    // two pixels wide, and turned by the menu's spin they stay whole.
    const auto block = [&](int x, int y)
    { return outline(x, y) && outline(x + 1, y) && outline(x, y + 1) && outline(x + 1, y + 1); };
    const auto inside = [&](int x, int y)
    { return block(x, y) || block(x - 1, y) || block(x, y - 1) || block(x - 1, y - 1); };
    SFrameSetDesc set;
    set.width = set.height = kSize;
    for (const int glint : {0, 1, 2, 1})
    {
        std::vector<u8> px(size_t{kSize} * kSize, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                if (!inside(x, y))
                    continue;
                const bool rim =
                    !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                const int dx = 2 * x + 1 - kSize,
                          dy = 2 * y + 1 - kSize;  // twice the distance from the middle
                const bool glinting = dx * dx + dy * dy <= (2 * glint + 1) * (2 * glint + 1);
                px[size_t(y) * kSize + x] = rim ? kFlame : glinting ? kWhite : kHot;
            }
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
    // The sprite's centre, half the margin right of and below the bar's, so
    // the bar stands centred on the page with its top at y + 4.
    slider.x = kCentreX + 2;
    slider.y = static_cast<i16>(y + 2);
    slider.control.controlId = id;
    slider.control.flags = kOwnColours | kBound | kActsWithoutFocus;
    slider.control.boundId = valueId;
    slider.control.slots[kSlotPointer] = Action(kCommand, 6);  // no effect: the drag sets the value
    slider.sliderFlags = 1;                                    // horizontal
    slider.sprite = SpriteRecordBytes(kSliderSet, 0, kMenuBank);
    return {0, 55, MenuSliderRecordBytes(slider)};
}

// A star orbiting under a page's items on one of the menu's paths (3 from the
// orbit's top, 4 from its bottom), spinning a turn every 128 frames as it
// goes; its path brings it round and round (the path's restart index), so
// the sprite does not loop it (which would jump it back to the path's start
// each lap).
SMenuObjectDesc FlyingStar(u16 id, u16 pathId)
{
    SMenuSpriteDesc star;
    star.head.layer = 4;
    star.head.x = kCentreX;
    star.head.y = 180;
    star.head.control.controlId = id;
    star.head.control.flags = kOwnColours;
    star.pathId = pathId;
    star.speed = 2 * 256;
    star.phaseStep = 0x200;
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
    page.objects.push_back(FlyingStar(kDemoMainStar, 3));  // circling under the items
    return page;
}

// The volumes as sliders; language, game length and fire mode as a row of
// their values under each item, the current one lit. Every text renders
// again each frame, so a change of language shows at once.
SMenuPageDesc OptionsPage()
{
    SMenuPageDesc page = PageHead(kDemoMenuOptions, 2);
    std::vector<SMenuLabelDesc> items = {
        Label(kDemoOptMusic, kStrMusic, 90),        Label(kDemoOptEffects, kStrEffects, 135),
        Label(kDemoOptLanguage, kStrLanguage, 174), Label(kDemoOptGameLength, kStrGameLength, 210),
        Label(kDemoOptFireMode, kStrFireMode, 246), Label(kDemoOptBack, kStrBack, 290),
    };
    LinkColumn(&items);
    Stepper(&items[0], kValueMusic, 16);
    Stepper(&items[1], kValueEffects, 16);
    Stepper(&items[2], kValueLanguage, 1);    // 0 English, 1 Polish
    Stepper(&items[3], kValueGameLength, 1);  // 0 three levels, 1 eight, 2 endless
    Stepper(&items[4], kValueFireMode, 1);    // 0 hold, 1 automatic, 2 toggle
    OnChoose(&items[5], Action(kCommand, kCmdBack));
    items.push_back(Label(0, kStrOptions, 50));
    for (SMenuLabelDesc& label : items)
        label.textFlags |= kRenderEveryFrame;
    AddAll(&page, items);
    page.objects.push_back(Slider(kDemoOptMusicSlider, kValueMusic, 112));
    page.objects.push_back(Slider(kDemoOptEffectsSlider, kValueEffects, 157));
    AddValueRow(&page, kDemoOptLanguageValues, kDemoOptLanguage, kValueLanguage, kStrEnglish, 2, 194,
                kRenderEveryFrame);
    AddValueRow(&page, kDemoOptLengthValues, kDemoOptGameLength, kValueGameLength, kStrThreeLevels, 3, 230,
                kRenderEveryFrame);
    AddValueRow(&page, kDemoOptFireModeValues, kDemoOptFireMode, kValueFireMode, kStrHold, 3, 266,
                kRenderEveryFrame);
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
    for (int i = 0; i < 4; ++i)
        list.head.control.colours[i] = kKeyListColours[i];
    // Exit is handed to "back", so one press leaves the page as on the
    // others, and through control 1, which keeps the edits.
    list.head.control.slots[kSlotExit] = Action(kForward, 1);
    // Up from the first row and down from DEFAULTS go on to "back", as the
    // other pages' items wrap round to theirs.
    list.head.control.slots[kSlotUp] = Action(kFocus, 1);
    list.head.control.slots[kSlotDown] = Action(kFocus, 1);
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

// A hiscore table of file n, its rows centred on the page. A table makes
// its rows when it takes the focus, so it shows the focus from the page's
// entry (without taking the navigator's); it is bound to option 103, and its
// rows, which take its colours, flags and bound value, are drawn only while
// option 103 names file n.
SMenuObjectDesc HiscoreTable(u16 n)
{
    SHiscoreTableDesc table;
    table.head.layer = kLabelLayer;
    table.head.x = kCentreX - 8;  // a row's columns sit 8 pixels right of the table's x
    table.head.y = 108;
    table.head.control.controlId = static_cast<u16>(kDemoHiTables + n);
    table.head.control.flags = kShowsFocus | kOwnColours | kBound;
    table.head.control.boundId = kValueHiscoreTable;
    table.head.control.boundValue = n;  // also the file number
    for (int i = 0; i < 4; ++i)
        table.head.control.colours[i] = kTableColours[i];
    table.fontId = kSmallFont;
    table.columnWidth = 200;
    table.rowHeight = 16;
    return {0, 56, HiscoreTableRecordBytes(table)};
}

// The three tables (3 levels, 8 levels, endless) in one place, the one that
// option 103 chooses drawn; its name lit in the row above. Left and right on
// back, or a press on a name, choose another.
SMenuPageDesc HiscoresPage()
{
    SMenuPageDesc page = PageHead(kDemoMenuHiscores, 1);
    SMenuLabelDesc back = Label(kDemoHiBack, kStrBack, 290);
    OnChoose(&back, Action(kCommand, kCmdBack));
    back.control.flags = kTakesFocus;
    back.control.slots[kSlotExit] = Action(kCommand, kCmdBack);
    back.control.slots[kSlotLeft] = Action(kCommand, kCmdDown);
    back.control.slots[kSlotRight] = Action(kCommand, kCmdUp);
    back.control.boundId = kValueHiscoreTable;
    back.control.boundValue = 1;  // the step
    page.objects.push_back(Object(Label(0, kStrHiscores, 50)));
    AddValueRow(&page, kDemoHiChoices, 0, kValueHiscoreTable, kStrThreeLevels, 3, 86, 0);
    for (u16 n = 0; n < 3; ++n)
        page.objects.push_back(HiscoreTable(n));
    page.objects.push_back(Object(Label(0, kStrAnotherTable, 272, kSmallFont)));
    page.objects.push_back(Object(back));
    return page;
}

// A page shown when a game ends: its title, two lines under it, and two
// items: the hiscores (whose back returns here) and the main menu. It fades
// in and out through its own colour.
SMenuPageDesc EndPage(u32 id, u32 colour, u16 title, u16 line1, u16 line2)
{
    SMenuPageDesc page = PageHead(id, kEffectColourFade);
    page.effectParam = colour;
    std::vector<SMenuLabelDesc> items = {Label(kDemoEndHiscores, kStrHiscores, 200),
                                         Label(kDemoEndMainMenu, kStrMainMenu, 230)};
    LinkColumn(&items);
    OnChoose(&items[0], Action(kPage, kDemoMenuHiscores));
    OnChoose(&items[1], Action(kPage, kDemoMenuMain));
    for (SMenuLabelDesc& item : items)
        item.control.slots[kSlotExit] = Action(kPage, kDemoMenuMain);  // nothing to go back to
    items.push_back(Label(0, title, 50));
    items.push_back(Label(0, line1, 110));
    items.push_back(Label(0, line2, 140, kSmallFont));
    AddAll(&page, items);
    return page;
}

SMenuPageDesc GameOverPage()
{
    return EndPage(kDemoMenuGameOver, kGameOverRed, kStrGameOver, kStrTryAgain, kStrFleetWon);
}

// The finished game's page, with two stars flying round under its items,
// half an orbit apart.
SMenuPageDesc FinishedPage()
{
    SMenuPageDesc page =
        EndPage(kDemoMenuFinished, kFinishedGold, kStrCongratulations, kStrGameFinished, kStrGalaxySafe);
    page.objects.push_back(FlyingStar(kDemoFinishedStars, 3));
    page.objects.push_back(FlyingStar(kDemoFinishedStars + 1, 4));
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
    const std::vector<SMenuPageDesc> pages = {MainPage(),     OptionsPage(),  KeysPage(),
                                              HiscoresPage(), GameOverPage(), FinishedPage()};
    SMenuSceneDesc menu;
    menu.paletteA = desc.palette;
    menu.paletteB = desc.palette;
    for (u16& entry : menu.menuPages)
        entry = kDemoMenuMain;
    // Leaving a game through the pop-up is the player's choice, and the same
    // way out ends the demo after its last level (the next one cannot be
    // read): neither is a lost game, so both go back to the main page.
    menu.menuPages[kDemoEndGameOver] = kDemoMenuGameOver;
    menu.menuPages[kDemoEndLeft] = kDemoMenuMain;
    menu.menuPages[kDemoEndThreeLevels] = kDemoMenuFinished;
    menu.menuPages[kDemoEndEightLevels] = kDemoMenuFinished;
    menu.menuPages[kDemoEndSingleLevel] = kDemoMenuFinished;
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
