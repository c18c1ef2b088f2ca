// The menu controls target's seeds: labels, sliders, hiscore tables, points,
// pictures, menu sprites and key lists, whole, with ids that name nothing and
// cut. The input: an options byte (bits 2-4: 1 hiscore table, 2 point, 3 picture, 4 menu
// sprite, 5 key list, else bit 0 slider or a label; bit 1 a twin from the
// same bytes; the byte itself the page's colours), the pointer seed, then the
// record body.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/MenuWriters.h"

void MenuControlsSeeds(CSeedFolder& out)
{
    SMenuControlDesc control;
    control.textId = 7;
    control.flags = 0x0461;  // takes the focus, own colours, bound, shadow
    control.linkedId = 1;
    control.slots[0] = {1, 1, {}};  // up: into the disabled ring
    control.slots[1] = {1, 0x20, {}};
    control.slots[2] = {3, 3, {}};
    control.slots[3] = {3, 2, {}};
    control.slots[4] = {7, 0x20, {1, 2, 3}};  // confirm: calls itself
    control.slots[5] = {2, 40, {}};
    control.slots[6] = {4, 0x20, {}};
    control.slots[7] = {5, 18, {}};
    control.slots[8] = {6, 9, {4, 5, 6}};
    control.slots[9] = {1, 2, {}};
    control.colours[0] = 0x0D;
    control.colours[1] = 0x12;
    control.colours[2] = 0x7B;
    control.colours[3] = 0xF9;
    control.boundId = 51;
    control.boundValue = 3;
    control.controlId = 0x20;

    SMenuLabelDesc label;
    label.layer = 6;
    label.x = 100;
    label.y = 60;
    label.control = control;
    label.textFlags = 1 | 8 | 16;
    label.stringId = 1;
    out.Put("label", Cat({0x02, 17}, MenuLabelRecordBytes(label)));
    label.trajectoryId = 0;
    label.animationDelay = 2;
    label.control.flags = 0x000A;  // linked, mirroring its focus
    out.Put("label-moving", Cat({0x40, 91}, MenuLabelRecordBytes(label)));
    label.fontId = 9;
    label.stringId = 500;
    label.trajectoryId = 77;
    label.control.flags = 0x1006;  // disabled, dimmed by its link
    out.Put("label-bad-ids", Cat({0x00, 3}, MenuLabelRecordBytes(label)));

    SMenuSliderDesc slider;
    slider.layer = 4;
    slider.x = 50;
    slider.y = 80;
    slider.control = control;
    slider.sliderFlags = 1;
    slider.sprite = SpriteRecordBytes(0, 0x40, 0);
    out.Put("slider", Cat({0x03, 29}, MenuSliderRecordBytes(slider)));
    slider.sliderFlags = 2;
    slider.control.flags = 0x0840;
    out.Put("slider-direct", Cat({0x81, 200}, MenuSliderRecordBytes(slider)));
    Bytes cut = MenuSliderRecordBytes(slider);
    cut.resize(cut.size() - 3);
    out.Put("slider-cut", Cat({0x01, 5}, cut));

    // Bits 2-4 of the options byte: 1 hiscore table, 2 point, 3 picture.
    SHiscoreTableDesc hiscores;
    hiscores.head.layer = 3;
    hiscores.head.x = 150;
    hiscores.head.y = 40;
    hiscores.head.control = control;
    hiscores.head.control.flags = 0x0011;  // takes and shows the focus
    hiscores.head.control.boundValue = 2;  // the endless table
    hiscores.fontId = 0;
    hiscores.columnWidth = 120;
    hiscores.rowHeight = 14;
    out.Put("hiscores", Cat({0x04, 41}, HiscoreTableRecordBytes(hiscores)));
    hiscores.head.control.boundValue = 0x0107;  // no such file: the defaults
    hiscores.head.control.flags = 0x04E3;
    hiscores.fontId = 40;  // no such font
    hiscores.rowHeight = -30;
    out.Put("hiscores-bad-ids", Cat({0x06, 7}, HiscoreTableRecordBytes(hiscores)));

    SMenuControlHeadDesc point;
    point.layer = 2;
    point.x = -4;
    point.y = 330;
    point.control = control;
    out.Put("point", Cat({0x0A, 13}, MenuPointRecordBytes(point)));

    SMenuPictureDesc picture;
    picture.head.layer = 1;
    picture.head.x = 10;
    picture.head.y = 300;
    picture.head.control = control;
    picture.width = 5;
    picture.height = 6;
    picture.fileName = "menu.pic";
    out.Put("picture", Cat({0x0C, 61}, MenuPictureRecordBytes(picture)));
    picture.head.x = 150;
    picture.head.y = 160;
    picture.fileName = "cut.pic";
    out.Put("picture-damaged", Cat({0x0E, 9}, MenuPictureRecordBytes(picture)));
    Bytes nameCut = MenuPictureRecordBytes(picture);
    nameCut.resize(nameCut.size() - 2);
    out.Put("picture-name-cut", Cat({0x0C, 2}, nameCut));

    // Options 0x10: menu sprites. One flies the path, loops it, slides in
    // and ends with its animation (frames 0..4, 2 ticks each, once); one
    // spins for ever; one is cut inside its sprite record.
    SMenuSpriteDesc sprite;
    sprite.head.layer = 5;
    sprite.head.x = 70;
    sprite.head.y = 90;
    sprite.head.control = control;
    sprite.pathId = 0;
    sprite.speed = 300;
    sprite.windowId = 0;
    sprite.windowDelay = 2;
    sprite.spriteFlags = 0x0F;
    const std::vector<u32> once = {0x01020004};
    sprite.sprite = SpriteRecordBytes(0, 0, 0, &once);
    out.Put("sprite-flying", Cat({0x10, 33}, MenuSpriteRecordBytes(sprite)));
    const std::vector<u32> forever = {0x00010003};
    sprite.sprite = SpriteRecordBytes(0, 0, 0, &forever);
    sprite.pathId = 0xBADA;
    sprite.speed = 0;
    sprite.phaseStep = 0x1234;
    sprite.spriteFlags = 4;
    sprite.windowDelay = 60000;
    sprite.head.control.flags = 0x0C60;  // shadow, acts without focus, own colours, bound
    out.Put("sprite-spinning", Cat({0x12, 77}, MenuSpriteRecordBytes(sprite)));
    Bytes cutSprite = MenuSpriteRecordBytes(sprite);
    cutSprite.resize(cutSprite.size() - 5);
    out.Put("sprite-cut", Cat({0x10, 8}, cutSprite));

    // Options 0x14: key lists; the first control of the ring (id 1) is the
    // one whose actions store the keys.
    SKeyListDesc keys;
    keys.head.layer = 7;
    keys.head.x = 30;
    keys.head.y = 40;
    keys.head.control = control;
    keys.alignment = 0x0019;
    keys.fontId = 0;
    keys.rowHeight = 11;
    keys.columns[0] = 4;
    keys.columns[1] = 160;
    keys.columns[2] = 60;
    for (u16 i = 0; i < 42; ++i)
        keys.stringIds[i] = static_cast<u16>(i % 4 == 3 ? 0x0400 + i : i % 3);
    out.Put("keylist", Cat({0x14, 41}, KeyListRecordBytes(keys)));
    keys.rowHeight = 0;
    keys.head.control.flags = 0x1000;
    out.Put("keylist-flat", Cat({0x16, 250}, KeyListRecordBytes(keys)));
    Bytes cutKeys = KeyListRecordBytes(keys);
    cutKeys.resize(cutKeys.size() - 31);
    out.Put("keylist-cut", Cat({0x14, 2}, cutKeys));
}
