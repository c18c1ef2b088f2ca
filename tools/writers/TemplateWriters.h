// Writers of the game-play screen's template files:
//   "flyingships.dat": a record file, one ship template a record: sprite
//     record (ship), u16 explosion id, u16 score, u32 collision damage, u16
//     flags, u16 fire rate, u16 fire-rate term, 2 bytes, sprite record
//     (exhaust), u32 speed, u32 y speed, u16 weapon kind, u16 weapon power,
//     u16 stars, u16 hit points, 3 u32 particle values, 4 u32 turn-rate
//     values, sprite record (particle).
//   "bonusy.dat", "bossy.dat", "stw_templates.dat": record files of raw
//     records (RawTemplateFile).
//   "tware_weaps.dat": a u32 head, then one block a weapon kind: a u32 size
//     counted from the size field itself, then the record.
#pragma once

#include "engine/Types.h"

#include <vector>

struct SShipTemplateDesc
{
    // Sprite records as SpriteRecordBytes makes them; an empty one is
    // written as the "none" record (id -1, no animation table).
    std::vector<u8> sprite, exhaust, particle;
    u16 explosionId = 0;
    u16 score = 0;
    u32 collisionDamage = 0;
    u16 flags = 0;
    u16 fireRate = 0;
    u16 fireRateTerm = 0;
    u16 skipped = 0;
    u32 speed = 0, speedY = 0;
    u16 weaponKind = 0, weaponPower = 0;
    u16 stars = 0;
    u16 hitPoints = 0;
    u32 particle3[3] = {};
    u32 turn[4] = {};
};

std::vector<u8> ShipTemplateBytes(const SShipTemplateDesc& desc);
// "flyingships.dat": record i = template i.
std::vector<u8> ShipTemplateFile(const std::vector<SShipTemplateDesc>& ships, u32 offsetMode = 0);
// "bonusy.dat", "bossy.dat", "stw_templates.dat": the records as given.
std::vector<u8> RawTemplateFile(const std::vector<std::vector<u8>>& records, u32 offsetMode = 0);
