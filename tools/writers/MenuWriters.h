// Writers of the menu controls' records as they stand in a menu page file:
// the key actions, the common control record, each control type's record
// and the object record around it.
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

std::vector<u8> KeyActionBytes(const SKeyActionDesc& action);
std::vector<u8> MenuControlRecordBytes(const SMenuControlDesc& control);
std::vector<u8> MenuLabelRecordBytes(const SMenuLabelDesc& label);
std::vector<u8> MenuSliderRecordBytes(const SMenuSliderDesc& slider);
// An object record of a page file: u32 lead (not read by the page), u16
// record type, the body.
std::vector<u8> MenuObjectRecordBytes(u32 lead, u16 type, const std::vector<u8>& body);
