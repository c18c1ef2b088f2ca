// Writers of the menu controls' records as they stand in a menu page file:
// the key actions, the common control record, each control type's record
// (label 35, menu sprite 43, slider 55, hiscore table 56, key list 80, point
// 83, picture 98) and the object record around it.
//
// Key action: u16 type, then for type 0 two zero bytes, for types 1 to 5 a
// u16 parameter, for types 6 and 7 a u16 parameter and three u32, for a type
// above 7 nothing.
//
// Common control record: u16 text id, u16 flags, u16 linked control id, u8
// value-to-set id, u8 value to set, ten key actions (up, down, left, right,
// confirm, fire, special, exit, key 19, pointer press), four u8 state colours,
// u16 bound value id, u16 bound value, u16 control id, u16 reserved.
#pragma once

#include "engine/Types.h"

#include <string>
#include <vector>

struct SKeyActionDesc
{
    u16 type = 0;
    u16 param = 0;
    u32 args[3] = {};  // written for types 6 and 7 only
};

struct SMenuControlDesc
{
    u16 textId = 0;
    u16 flags = 0;
    u16 linkedId = 0;
    u8 valueToSetId = 0;
    u8 valueToSet = 0;
    SKeyActionDesc slots[10];
    u8 colours[4] = {};
    u16 boundId = 0;
    u16 boundValue = 0;
    u16 controlId = 0;
    u16 reserved = 0;
};

// Type 35: u8 not read, u8 draw layer, i16 x, i16 y, the common record, u16
// trajectory id, u16 animation delay, u16 text flags, u16 font id, u32 not
// read, u16 blend mode, u16 not read, u16 string id.
struct SMenuLabelDesc
{
    u8 lead = 0;
    u8 layer = 0;
    i16 x = 0, y = 0;
    SMenuControlDesc control;
    u16 trajectoryId = 0xBADA;  // none
    u16 animationDelay = 0;
    u16 textFlags = 0;
    u16 fontId = 0;
    u32 unread = 0;
    u16 blend = 0;
    u16 unread2 = 0;
    u16 stringId = 0;
};

// Type 55: u8 not read, u8 draw layer, i16 x, i16 y, the common record, u8
// slider flags, 3 bytes not read, a sprite record (GraphicsWriters.h).
struct SMenuSliderDesc
{
    u8 lead = 0;
    u8 layer = 0;
    i16 x = 0, y = 0;
    SMenuControlDesc control;
    u8 sliderFlags = 0;
    u8 unread[3] = {};
    std::vector<u8> sprite;
};

// The head every control type but the label's and slider's shares, with the
// common record: u8 not read, u8 draw layer, i16 x, i16 y, the common record.
// Type 83 (the invisible point) is this alone.
struct SMenuControlHeadDesc
{
    u8 lead = 0;
    u8 layer = 0;
    i16 x = 0, y = 0;
    SMenuControlDesc control;
};

// Type 43: the head, u32 phase step, u16 path trajectory id, i16 speed, u16
// window trajectory id, u16 window delay, u8 sprite flags, 3 bytes not read,
// a sprite record.
struct SMenuSpriteDesc
{
    SMenuControlHeadDesc head;
    u32 phaseStep = 0;
    u16 pathId = 0xBADA;
    i16 speed = 0;
    u16 windowId = 0xBADA;
    u16 windowDelay = 0;
    u8 spriteFlags = 0;
    u8 unread[3] = {};
    std::vector<u8> sprite;
};

// Type 56: the head (the bound value's low byte is the hiscore file), u16
// not read, u16 font id, u32 not read, u16 column width, i16 row height.
struct SHiscoreTableDesc
{
    SMenuControlHeadDesc head;
    u16 unread = 0;
    u16 fontId = 0;
    u32 unread2 = 0;
    u16 columnWidth = 0;
    i16 rowHeight = 0;
};

// Type 80: the head, u16 alignment flags, u16 font id, i16 row height, three
// u16 column offsets (name, key, defaults row), 42 u16 string ids.
struct SKeyListDesc
{
    SMenuControlHeadDesc head;
    u16 alignment = 0;
    u16 fontId = 0;
    i16 rowHeight = 0;
    u16 columns[3] = {};
    u16 stringIds[42] = {};
};

// Type 98: the head, zero bytes up to a multiple of 4 counted from the page
// file's start, u32 width, u32 height, the file name and its zero, zero
// bytes up to a multiple of 4 again. bodyOffset is where the body starts in
// the page file.
struct SMenuPictureDesc
{
    SMenuControlHeadDesc head;
    u32 width = 0, height = 0;
    std::string fileName;
    size_t bodyOffset = 0;
};

std::vector<u8> KeyActionBytes(const SKeyActionDesc& action);
std::vector<u8> MenuControlRecordBytes(const SMenuControlDesc& control);
std::vector<u8> MenuLabelRecordBytes(const SMenuLabelDesc& label);
std::vector<u8> MenuSliderRecordBytes(const SMenuSliderDesc& slider);
std::vector<u8> MenuPointRecordBytes(const SMenuControlHeadDesc& point);
std::vector<u8> MenuSpriteRecordBytes(const SMenuSpriteDesc& sprite);
std::vector<u8> HiscoreTableRecordBytes(const SHiscoreTableDesc& table);
std::vector<u8> KeyListRecordBytes(const SKeyListDesc& list);
std::vector<u8> MenuPictureRecordBytes(const SMenuPictureDesc& picture);
// The picture file a type 98 record names: u32 width, u32 height, 256 u16
// colours (palette; missing ones written as 0), then the pixels as given
// (width x height indices row by row in a whole file).
std::vector<u8> MenuPictureFileBytes(u32 width, u32 height, const std::vector<u16>& palette,
                                     const std::vector<u8>& pixels);
// An object record of a page file: u32 lead (not read by the page), u16
// record type, the body.
std::vector<u8> MenuObjectRecordBytes(u32 lead, u16 type, const std::vector<u8>& body);
