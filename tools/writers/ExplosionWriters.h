// Writer of explosion templates ("wybuchy.dat"): a record file whose records
// are a 36-byte head and five sprite records (first sprite, debris, trail,
// second sprite, third sprite).
#pragma once

#include "engine/Types.h"

#include <vector>

struct SExplosionTemplateDesc
{
    u8 debrisCount = 0;
    u8 trailInterval = 1;  // frames between two trail particles
    u8 trailLength = 0;    // trail particles per debris part
    u8 pieceFlags = 0;     // bit 0, 1, 2: first, second, third sprite shown
    u32 debrisSpeed = 0;   // 24.8 a frame
    u32 debrisDamping = 256;
    u32 trailDamping = 256;
    u32 spreadX = 0, spreadY = 0;  // pixels
    u32 keptWord = 0;
    u16 interval = 0;  // frames between two pieces
    u8 useCreatorSpread = 0;
    u8 unreadByte = 0;
    u32 lifetime = 0;  // frames; 0 never ends
    // Sprite records as SpriteRecordBytes makes them; an empty one is written
    // as the "none" record (id -1, no animation table).
    std::vector<u8> first, debris, trail, second, third;
};

std::vector<u8> ExplosionTemplateBytes(const SExplosionTemplateDesc& desc);
// A template file: a record file, record i = template i.
std::vector<u8> ExplosionTemplateFile(const std::vector<SExplosionTemplateDesc>& templates,
                                      u32 offsetMode = 0);
