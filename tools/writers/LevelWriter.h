// Writes a game level's data file ("%s.lvl%03d.dat"): the level header, the
// two star sprite records, the object table and the object records. The
// layer file beside it ("%s.lls%03d.dat") is a LayerFile (GraphicsWriters.h).
#pragma once

#include "engine/Types.h"

#include <vector>

struct SLevelHeaderDesc
{
    i32 playLeft = 0, playTop = 0, playRight = 304 * 256, playBottom = 336 * 256;  // 24.8
    u32 value16 = 0;               // a term of enemy fire periods
    i16 shadowX = 0, shadowY = 0;  // shadow offset, pixels
    i32 startX = 0, startY = 0;    // player start, pixels
    u16 flags = 0;                 // bit 0: the top ends the level
    u16 value38 = 0;
    u8 actorLayer = 0;
    u8 hasShadows = 0;
    u16 requiredPercent[3] = {};
    u32 shadowScale = 256;  // value 48
    u8 modelDepth = 0;
    u16 starPoints = 0;
    u16 transitionValue = 0;
    u16 bannerTime = 0;
    u16 briefing[8] = {};           // string ids
    std::vector<u8> starSprite[2];  // sprite records (SpriteRecordBytes)
};

struct SLevelObjectDesc
{
    u16 type = 0;
    u16 templateId = 0;
    std::vector<u8> data;  // the type's own data, written from record offset 6
};

std::vector<u8> LevelFile(const SLevelHeaderDesc& header, const std::vector<SLevelObjectDesc>& objects);
