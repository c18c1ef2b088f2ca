// Writer of "panels.dat": a record file (offsets from the file start) with one
// panel record each.
//
// A panel record: u32 id, u16 flags, u8 text blend, u8 blink period, i16 x,
// i16 y, i16 sprite dx, i16 sprite dy, i16 text dx, i16 text dy, u16 string,
// u16 font, u32 path id, u8 sprite blend, 3 zero bytes; then the sprite record
// bytes as given (only read when the flags ask for a sprite).
#pragma once

#include "engine/Types.h"

#include <vector>

struct SPanelDesc
{
    u32 id = 0;
    u16 flags =
        0;  // 4 sprite, 8 text, 0x10 blink, 0x20 digit cells, 0x40 path, 0x80 level place; low byte aligns
    u8 textBlend = 0;
    u8 blinkPeriod = 0;
    i16 x = 0, y = 0;
    i16 spriteDx = 0, spriteDy = 0;
    i16 textDx = 0, textDy = 0;
    u16 stringIndex = 0;
    u16 fontIndex = 0;
    u32 pathId = 0;
    u8 spriteBlend = 0;
    std::vector<u8> sprite;  // a whole sprite record, or nothing
};

std::vector<u8> PanelRecordBytes(const SPanelDesc& panel);
std::vector<u8> PanelFile(const std::vector<SPanelDesc>& panels);
