// Writers of a wave of enemy ships' data: the level record of type 22 and
// its template record of "stw_templates.dat"; and of a boss's: the level
// record of type 28, its template record and its "bossy.dat" record.
//   Level record: u16 type (22), u16 template id, 2 bytes not read, then the
//     wave's data: u8 not read, u8 layer, i16 start x, i16 start y (pixels).
//   Template record: three u16 not read and 2 bytes, then u8 bonus flag, u8
//     no-contact flag, u16 bonus record id, u16 flying-ship template id, u16
//     trajectory id, u16 ship count, u16 spawn interval, i16 activation
//     distance, u16 scroll flag, u32 zoom scale, u32 zoom step, u32 zoom
//     frames, u16 wave bonus score, i16 shadow x, i16 shadow y, i16 shadow
//     scale, u8 shadow flag (45 bytes in all).
// And the "stw_templates.dat" records and level records of ground vehicles
// (type 27) and humans to rescue (type 36); their layouts are told below.
//   Boss level record: u16 type (28), u16 template id, 2 bytes not read,
//     then u8 not read, u8 layer, i16 x, i16 y (pixels).
//   Boss template record: three u16 not read and 2 bytes, then u32 speed,
//     u16 boss record id, u16 trajectory id, u16 flee time, i16 activation
//     distance, u16 score, i16 shadow x, i16 shadow y, u8 shadow flag, u8
//     wreck layer, i16 shadow scale, u8 music flag, u8 contact flag, u8
//     scroll flag, 3 bytes (36 bytes in all).
//   "bossy.dat" record: u8 part count, 3 bytes, the part records, sprite
//     record (boss), sprite record (wreck), u16 hit explosion id, u16 death
//     explosion id, i16 hit points, 2 bytes. A part record: i16 base x, i16
//     base y, i16 gun x, i16 gun y, five sprite records (gun, hatch, base,
//     destroyed base, smoke), u16 explosion id, u16 score, u8 gun frame mode,
//     u8 weapon kind, i16 hit points, u16 weapon power, u8 group, 1 byte, u32
//     base fire rate, i16 fire-rate term, i16 gun distance, then five u32
//     (smoke drift randomness, not used, drift maximum, not used, smoke
//     interval).
#pragma once

#include "engine/Types.h"

#include <vector>

struct SLevelObjectDesc;

struct SWaveRecordDesc
{
    u16 templateId = 0;
    u8 unread = 0;
    u8 layer = 0;
    i16 x = 0, y = 0;  // pixels
};

struct SWaveTemplateDesc
{
    u16 head[3] = {};  // not read by the wave
    u8 bonusFlag = 0;
    u8 noContact = 0;
    u16 bonusId = 0;
    u16 shipTemplate = 0;
    u16 trajectory = 0;
    u16 count = 0;
    u16 interval = 0;
    i16 activation = 0;
    u16 scrollFlag = 0;
    u32 scale = 256, scaleStep = 0, scaleFrames = 0;
    u16 waveScore = 0;
    i16 shadowX = 0, shadowY = 0, shadowScale = 256;
    u8 hasShadow = 0;
};

// The wave's own data, what a level record holds from offset 6 on.
std::vector<u8> WaveRecordData(const SWaveRecordDesc& desc);
// The whole level record, head included.
std::vector<u8> WaveRecordBytes(const SWaveRecordDesc& desc);
// The whole template record, head included.
std::vector<u8> WaveTemplateBytes(const SWaveTemplateDesc& desc);

struct SLevelObjectDesc;

// A ground vehicle's template: the 8-byte head (three u16 not read, 2 bytes),
// then from offset 8: i16 depth, 2 bytes, u16 weapon kind, u16 weapon level,
// u16 turret explosion id, u16 trajectory id, u32 speed, i16 fire-rate term,
// 2 bytes, u8 bonus flag, u8 wreck-below flag, u16 bonus id, u16 base fire
// rate, u8 star count, u8 shock-wave flag, i16 hull hit points, u8 turret
// frame mode, u8 stop flag, u16 hull explosion id, i16 activation distance,
// i16 gun distance, u16 score, u16 turret hit points, 2 bytes, eight u32
// (exhaust damping, interval, depth speed, smoke drift randomness, not used,
// drift maximum, not used, smoke interval), seven sprite records (hull,
// base, turret, hull wreck, turret wreck, smoke, exhaust).
struct SGroundVehicleDesc
{
    u16 head[3] = {};  // template offsets 0-5, not read by the game
    i16 depth = 0;     // 8.8
    u16 weaponKind = 0, weaponLevel = 0;
    u16 turretExplosionId = 0;
    u16 trajectoryId = 0;
    u32 speed = 0;  // 24.8 a frame
    i16 fireRateTerm = 0;
    u8 bonusFlag = 0, wreckBelow = 0;
    u16 bonusId = 0;
    u16 baseFireRate = 0;  // 8.8 shots per 1800 frames
    u8 starCount = 0, shockWave = 0;
    i16 hullHitPoints = 0;
    u8 turretFrameMode = 0, stopFlag = 0;
    u16 hullExplosionId = 0;
    i16 activation = 0, gunDistance = 0;
    u16 score = 0;
    u16 turretHitPoints = 0;
    u32 exhaustDamping = 0, exhaustInterval = 0, exhaustDepthSpeed = 0;
    u32 driftRandomness = 0, unused68 = 0, driftMax = 0, unused76 = 0, smokeInterval = 0;
    // Sprite records as SpriteRecordBytes makes them; an empty one is
    // written as the "none" record.
    std::vector<u8> hull, base, turret, hullWreck, turretWreck, smoke, exhaust;
};

// The whole template record, head included.
std::vector<u8> GroundVehicleTemplateBytes(const SGroundVehicleDesc& desc);
// A level record of type 27: a byte not read, the layer, x and y (pixels).
SLevelObjectDesc GroundVehicleObject(u16 templateId, u8 layer, i16 x, i16 y);

// A human's template: the 8-byte head, then from offset 8: u16 trajectory
// id, i16 hit points, u32 walking speed, u16 explosion id, i16 activation
// distance, i16 rescue score, i16 kill score, two sprite records (walking,
// dead).
struct SHumanDesc
{
    u16 head[3] = {};
    u16 trajectoryId = 0;
    i16 hitPoints = 0;
    u32 speed = 0;  // 24.8 a frame
    u16 explosionId = 0;
    i16 activation = 0;
    i16 rescueScore = 0, killScore = 0;
    std::vector<u8> walking, dead;
};

std::vector<u8> HumanTemplateBytes(const SHumanDesc& desc);
// A level record of type 36: a byte not read, the layer, x and y (pixels).
SLevelObjectDesc HumanObject(u16 templateId, u8 layer, i16 x, i16 y);
struct SBossTemplateDesc
{
    u16 head[3] = {};  // not read by the boss
    u32 speed = 0;     // 24.8 a frame
    u16 bossId = 0;
    u16 trajectoryId = 0;
    u16 fleeTime = 0;
    i16 activation = 0;
    u16 score = 0;
    i16 shadowX = 0, shadowY = 0;
    u8 shadowFlag = 0;
    u8 wreckLayer = 0;
    i16 shadowScale = 256;
    u8 musicFlag = 0, contactFlag = 0, scrollFlag = 0;
};

struct SBossPartDesc
{
    i16 baseX = 0, baseY = 0, gunX = 0, gunY = 0;
    // Sprite records as SpriteRecordBytes makes them; an empty one is
    // written as the "none" record (id -1, no animation table).
    std::vector<u8> gun, hatch, base, destroyedBase, smoke;
    u16 explosionId = 0;
    u16 score = 0;
    u8 gunFrameMode = 0;
    u8 weaponKind = 0;
    i16 hitPoints = 0;
    u16 weaponLevel = 0;
    u8 group = 0;
    u32 baseFireRate = 0;  // 8.8 shots per 1800 frames
    i16 fireRateTerm = 0;
    i16 gunDistance = 0;
    u32 driftRandomness = 0, unused1 = 0, driftMax = 0, unused2 = 0, smokeInterval = 0;
};

struct SBossRecordDesc
{
    std::vector<SBossPartDesc> parts;  // the count byte is their number
    std::vector<u8> sprite, wreck;     // empty: the "none" record
    u16 hitExplosion = 0, deathExplosion = 0;
    i16 hitPoints = 0;
};

// The whole template record, head included.
std::vector<u8> BossTemplateBytes(const SBossTemplateDesc& desc);
std::vector<u8> BossPartBytes(const SBossPartDesc& desc);
std::vector<u8> BossRecordBytes(const SBossRecordDesc& desc);
// "bossy.dat": record i = boss i.
std::vector<u8> BossFile(const std::vector<SBossRecordDesc>& bosses);
// A level record of type 28: a byte not read, the layer, x and y (pixels).
SLevelObjectDesc BossObject(u16 templateId, u8 layer, i16 x, i16 y);
