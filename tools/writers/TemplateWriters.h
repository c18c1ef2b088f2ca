// Writers of the game-play screen's template files:
//   "flyingships.dat": a record file, one ship template a record: sprite
//     record (ship), u16 explosion id, u16 score, u32 collision damage, u16
//     flags, u16 fire rate, u16 fire-rate term, 2 bytes, sprite record
//     (exhaust), u32 speed, u32 y speed, u16 weapon kind, u16 weapon power,
//     u16 stars, u16 hit points, 3 u32 particle values, 4 u32 turn-rate
//     values, sprite record (particle).
//   "bonusy.dat", "bossy.dat", "stw_templates.dat": record files of raw
//     records (RawTemplateFile).
//   "stw_templates.dat" record of a ground target (type 52): the 8-byte head
//     (three u16 not read, 2 bytes skipped), then from offset 8: i16 depth,
//     2 bytes, u16 weapon kind, u16 weapon level, 2 bytes, u16 trajectory
//     id, u32 speed, i16 fire-rate term, 2 bytes, u8 bonus flag, u8
//     wreck-below flag, u16 bonus id, u16 base fire rate, u8 star count, u8
//     shock-wave flag, i16 hit points, u8 turret frame mode, 1 byte, u16
//     explosion id, i16 activation distance, i16 gun distance, u16 score,
//     eight u32 (exhaust damping, interval, depth speed, smoke drift
//     randomness, not used, drift maximum, not used, smoke interval), six
//     sprite records (body, base, turret, wreck, smoke, exhaust).
//   "stw_templates.dat" record of a ground structure (type 50): the 8-byte
//     head, then from offset 8: u16 depth, 2 bytes, u16 hit points, u16
//     explosion id, two sprite records (intact, wreck).
//   "bonusy.dat" record: u32 flags, i32 speed, two sprite records, u8
//     second-sprite flag, 3 bytes, u16 trajectory id, u16 kind, u16 shield
//     amount, u16 lives.
//   "tware_weaps.dat": a u32 head, then one block a weapon kind: a u32 size
//     counted from the size field itself, then the record.
#pragma once

#include "engine/Types.h"

#include <vector>

struct SLevelObjectDesc;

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

struct SGroundTargetDesc
{
    u16 head[3] = {};  // template offsets 0-5, not read by the game
    i16 depth = 0;     // 8.8
    u16 weaponKind = 0, weaponLevel = 0;
    u16 trajectoryId = 0;
    u32 speed = 0;  // 24.8 a frame
    i16 fireRateTerm = 0;
    u8 bonusFlag = 0, wreckBelow = 0;
    u16 bonusId = 0;
    u16 baseFireRate = 0;  // 8.8 shots per 1800 frames
    u8 starCount = 0, shockWave = 0;
    i16 hitPoints = 0;
    u8 turretFrameMode = 0;
    u16 explosionId = 0;
    i16 activation = 0, gunDistance = 0;
    u16 score = 0;
    u32 exhaustDamping = 0, exhaustInterval = 0, exhaustDepthSpeed = 0;
    u32 driftRandomness = 0, unused64 = 0, driftMax = 0, unused72 = 0, smokeInterval = 0;
    // Sprite records as SpriteRecordBytes makes them; an empty one is
    // written as the "none" record.
    std::vector<u8> body, base, turret, wreck, smoke, exhaust;
};

// The whole template record, head included.
std::vector<u8> GroundTargetTemplateBytes(const SGroundTargetDesc& desc);
// A level record of type 52: a byte not read, the layer, x and y (pixels).
SLevelObjectDesc GroundTargetObject(u16 templateId, u8 layer, i16 x, i16 y);

struct SGroundStructureDesc
{
    u16 head[3] = {};  // template offsets 0-5, not read by the game
    u16 depth = 0;     // 8.8
    u16 hitPoints = 0;
    u16 explosionId = 0;
    // Sprite records as SpriteRecordBytes makes them; an empty one is
    // written as the "none" record.
    std::vector<u8> intact, wreck;
};

// The whole template record, head included.
std::vector<u8> GroundStructureTemplateBytes(const SGroundStructureDesc& desc);
// A level record of type 50: a byte not read, the layer, x and y (pixels).
SLevelObjectDesc GroundStructureObject(u16 templateId, u8 layer, i16 x, i16 y);

struct SBonusDesc
{
    u32 flags = 0;  // bit 0 weapon, bit 1 shield, bit 2 always created
    i32 speed = 0;  // 24.8 a frame
    std::vector<u8> sprite, second;
    u8 secondFlag = 0;
    u16 trajectoryId = 0;
    u16 kind = 0, shieldAmount = 0, lives = 0;
};

std::vector<u8> BonusRecordBytes(const SBonusDesc& desc);
// "bonusy.dat": record i = bonus i.
std::vector<u8> BonusFile(const std::vector<SBonusDesc>& bonuses);
