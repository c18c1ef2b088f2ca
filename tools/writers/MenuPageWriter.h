// Writers of the menu's page files and of its scene head.
//
// Page file "%s.lvl%03d.dat": three key actions (KeyActionBytes), u32
// auto-advance frames, u8 transition effect, 3 padding bytes, u32 animation
// start, i16 shadow x, i16 shadow y, u32 page id, four u8 state colours,
// four u32 play area (24.8), u32 transition parameter, u32 record count N,
// N u32 record offsets from the file start, then the object records in
// order (MenuObjectRecordBytes: u32 lead, u16 type, body).
//
// Menu "%s.npp": 12 head bytes, four u16 scene values, 256 u16 palette A,
// 256 u16 palette B, 12 u16 menuPages ids, u32 not used, u32 page count N,
// N u32 page ids.
#pragma once

#include "engine/Types.h"
#include "tools/writers/MenuWriters.h"

#include <vector>

struct SMenuObjectDesc
{
    u32 lead = 0;
    u16 type = 0;
    std::vector<u8> body;
};

struct SMenuPageDesc
{
    SKeyActionDesc actions[3];
    u32 autoAdvance = 0;
    u8 effect = 0;
    u8 padding[3] = {};
    u32 animStart = 0;
    i16 shadowX = 0, shadowY = 0;
    u32 pageId = 0;
    u8 colours[4] = {};
    u32 playArea[4] = {0, 0, 304 * 256, 336 * 256};
    u32 effectParam = 0;
    std::vector<SMenuObjectDesc> objects;
};

struct SMenuSceneDesc
{
    u8 head[12] = {};
    u16 sceneValues[4] = {};
    std::vector<u16> paletteA;  // 256 colours written; missing ones are 0
    std::vector<u16> paletteB;
    u16 menuPages[12] = {};
    u32 unused = 0;
    std::vector<u32> pageIds;
};

std::vector<u8> MenuPageFileBytes(const SMenuPageDesc& page);
std::vector<u8> MenuSceneNppBytes(const SMenuSceneDesc& scene);
// "%s.nps" of the menu: the kept u32 and the u32 not used.
std::vector<u8> MenuSceneNpsBytes(u32 head, u32 unused);
