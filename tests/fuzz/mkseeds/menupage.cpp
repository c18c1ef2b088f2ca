// The menu page target's seeds (DIR/menupage/): a key script (4 bytes: a
// nibble a frame for the first 8 frames, 0-12 keys 10-22, 13-15 none), then a
// menu page file, whole.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/MenuPageWriter.h"
#include "tools/writers/MenuWriters.h"

namespace
{
Bytes MenuPageInput(u32 script, const Bytes& page)
{
    return CByteWriter().U32(script).Bytes(page).Take();
}
}  // namespace

void MenuPageSeeds(CSeedFolder& out)
{
    constexpr u32 kConfirm = 0xFFFFFFF3;      // confirm (key 13) on the first frame, then nothing
    constexpr u32 kDownConfirm = 0xFFFFFF37;  // down (key 17), then confirm
    constexpr u32 kEveryKey = 0xBA987654;     // keys 14-21, one a frame
    SMenuLabelDesc label;
    label.layer = 5;
    label.x = 60;
    label.y = 40;
    label.control.controlId = 3;
    label.control.flags = 0x0001;
    label.control.slots[1] = {1, 4, {}};   // down: the next label
    label.control.slots[4] = {2, 7, {}};   // confirm: a page change
    label.control.slots[5] = {4, 4, {}};   // fire: forward to the next
    label.control.slots[6] = {5, 13, {}};  // special: inject confirm
    label.control.slots[7] = {3, 9, {}};   // exit: back
    label.control.slots[9] = {3, 2, {}};   // pointer: value up
    label.control.boundId = 51;
    label.control.boundValue = 16;
    label.fontId = 0;
    label.stringId = 1;
    SMenuLabelDesc next = label;
    next.y = 60;
    next.control.controlId = 4;
    next.control.flags = 0x0810;
    next.control.slots[5] = {4, 3, {}};  // fire: forward back
    next.control.slots[4] = {3, 0, {}};  // confirm: start a game
    SMenuSliderDesc slider;
    slider.layer = 4;
    slider.x = 50;
    slider.y = 80;
    slider.control.controlId = 8;
    slider.control.flags = 0x0040;
    slider.control.boundId = 51;
    slider.sliderFlags = 1;
    slider.sprite = SpriteRecordBytes(0, 0x40, 0);

    SMenuPageDesc page;
    page.actions[0] = {2, 5, {}};
    page.actions[1] = {6, 1, {7, 8, 9}};
    page.autoAdvance = 3;
    page.effect = 4;
    page.animStart = 2;
    page.shadowX = 2;
    page.shadowY = -2;
    page.pageId = 53;
    page.colours[1] = 0x0D;
    page.effectParam = 0xFF00FF;
    page.objects = {{0, 35, MenuLabelRecordBytes(label)},
                    {0, 35, MenuLabelRecordBytes(next)},
                    {0, 55, MenuSliderRecordBytes(slider)},
                    {0, 54, Bytes(18, 1)},
                    {0, 77, Bytes(4, 0)}};
    out.Put("page", MenuPageInput(kConfirm, MenuPageFileBytes(page)));
    out.Put("page-keys", MenuPageInput(kEveryKey, MenuPageFileBytes(page)));
    page.pageId = 50;
    page.effect = 0;
    page.autoAdvance = 0;
    out.Put("language-page", MenuPageInput(kDownConfirm, MenuPageFileBytes(page)));
    Bytes cut = MenuPageFileBytes(page);
    cut.resize(cut.size() - 7);
    out.Put("page-cut", MenuPageInput(kEveryKey, cut));
    SMenuPageDesc empty;
    out.Put("empty", MenuPageInput(kConfirm, MenuPageFileBytes(empty)));

    // A focusable sprite whose confirm changes to the page itself (an odd
    // id) behind a fade, and whose animation (5 frames, 2 ticks each, once)
    // ends while the change waits for the fade.
    SMenuSpriteDesc sprite;
    sprite.head.layer = 5;
    sprite.head.x = 70;
    sprite.head.y = 90;
    sprite.head.control.controlId = 3;
    sprite.head.control.flags = 0x0001;
    sprite.head.control.slots[4] = {2, 53, {}};
    const std::vector<u32> once = {0x01020004};
    sprite.sprite = SpriteRecordBytes(0, 0, 0, &once);
    SMenuPageDesc spritePage;
    spritePage.pageId = 53;
    spritePage.effect = 1;
    spritePage.objects = {{0, 43, MenuSpriteRecordBytes(sprite)}};
    out.Put("sprite-ends-in-change", MenuPageInput(kConfirm, MenuPageFileBytes(spritePage)));
}
