/*
 * Turns enemy descriptions into the byte layouts of level records, template records and
 * "bossy.dat" records, each built by a fresh CByteWriter whose chained calls lay the fields out in
 * the order the header describes. Level records of waves, ground vehicles, humans and bosses share
 * one shape: a type, a template id, two zero bytes, then a 6-byte body of a byte, the layer, x and
 * y. Templates open with the three head words and two padding bytes before their own fields. Any
 * sprite field left empty is written as the "none" sprite record. Boss records nest their part
 * records, and BossFile gathers one record per boss into a file.
 */
#include "tools/writers/EnemyWriters.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"

namespace
{
// Level record type codes. The wave writer puts 22 into a record's first u16 itself; the other
// three reach PlacedObject through their Object functions.
constexpr u16 kWaveType = 22;
constexpr u16 kVehicleType = 27, kHumanType = 36;
constexpr u16 kBossType = 28;

// An empty vector stands for no sprite. SpriteRecordBytes(-1, 0, 0) makes the "none" record, so
// every sprite slot still holds a record and the fields after it keep their offsets.
void Sprite(CByteWriter& w, const std::vector<u8>& record)
{
    w.Bytes(record.empty() ? SpriteRecordBytes(-1, 0, 0) : record);
}

// Only the 6-byte body goes into data; type and template id stay in the descriptor fields. The
// first body byte is always 0 here, while WaveRecordData writes the caller's unread byte.
SLevelObjectDesc PlacedObject(u16 type, u16 templateId, u8 layer, i16 x, i16 y)
{
    SLevelObjectDesc o;
    o.type = type;
    o.templateId = templateId;
    CByteWriter w;
    w.U8(0).U8(layer).S16(x).S16(y);
    o.data = w.Take();
    return o;
}
}  // namespace

// 1 + 1 + 2 + 2 = 6 bytes, so a wave's data fills the record from offset 6 to 12.
std::vector<u8> WaveRecordData(const SWaveRecordDesc& d)
{
    CByteWriter w;
    w.U8(d.unread).U8(d.layer).S16(d.x).S16(d.y);
    return w.Take();
}

std::vector<u8> WaveRecordBytes(const SWaveRecordDesc& d)
{
    CByteWriter w;
    // Type 22, template id and a zero u16 make a 6-byte head, which puts WaveRecordData at offset
    // 6.
    w.U16(kWaveType).U16(d.templateId).U16(0).Bytes(WaveRecordData(d));
    return w.Take();
}

std::vector<u8> WaveTemplateBytes(const SWaveTemplateDesc& d)
{
    CByteWriter w;
    // The zero u16 gives the two bytes after the head words, so the wave's fields start at offset
    // 8.
    w.U16(d.head[0]).U16(d.head[1]).U16(d.head[2]).U16(0);
    w.U8(d.bonusFlag).U8(d.noContact).U16(d.bonusId).U16(d.shipTemplate).U16(d.trajectory);
    w.U16(d.count).U16(d.interval).S16(d.activation).U16(d.scrollFlag);
    w.U32(d.scale).U32(d.scaleStep).U32(d.scaleFrames);
    // Ends the record at 45 bytes: the 8-byte head, then 2 + 14 + 4 + 12 + 8 + 1 bytes of fields.
    w.U16(d.waveScore).S16(d.shadowX).S16(d.shadowY).S16(d.shadowScale).U8(d.hasShadow);
    return w.Take();
}

std::vector<u8> GroundVehicleTemplateBytes(const SGroundVehicleDesc& d)
{
    CByteWriter w;
    w.U16(d.head[0]).U16(d.head[1]).U16(d.head[2]).Zeros(2);
    w.S16(d.depth).Zeros(2).U16(d.weaponKind).U16(d.weaponLevel).U16(d.turretExplosionId).U16(d.trajectoryId);
    w.U32(d.speed).S16(d.fireRateTerm).Zeros(2).U8(d.bonusFlag).U8(d.wreckBelow).U16(d.bonusId);
    w.U16(d.baseFireRate).U8(d.starCount).U8(d.shockWave).S16(d.hullHitPoints);
    w.U8(d.turretFrameMode).U8(d.stopFlag).U16(d.hullExplosionId).S16(d.activation).S16(d.gunDistance);
    w.U16(d.score).U16(d.turretHitPoints).Zeros(2);
    w.U32(d.exhaustDamping).U32(d.exhaustInterval).U32(d.exhaustDepthSpeed);
    w.U32(d.driftRandomness).U32(d.unused68).U32(d.driftMax).U32(d.unused76).U32(d.smokeInterval);
    // The seven sprite records follow the eight u32 values in this fixed order: hull, base,
    // turret, hull wreck, turret wreck, smoke, exhaust.
    for (const std::vector<u8>* s :
         {&d.hull, &d.base, &d.turret, &d.hullWreck, &d.turretWreck, &d.smoke, &d.exhaust})
        Sprite(w, *s);
    return w.Take();
}

SLevelObjectDesc GroundVehicleObject(u16 templateId, u8 layer, i16 x, i16 y)
{
    return PlacedObject(kVehicleType, templateId, layer, x, y);
}

std::vector<u8> HumanTemplateBytes(const SHumanDesc& d)
{
    CByteWriter w;
    w.U16(d.head[0]).U16(d.head[1]).U16(d.head[2]).Zeros(2);
    w.U16(d.trajectoryId).S16(d.hitPoints).U32(d.speed).U16(d.explosionId).S16(d.activation);
    w.S16(d.rescueScore).S16(d.killScore);
    Sprite(w, d.walking);
    Sprite(w, d.dead);
    return w.Take();
}

SLevelObjectDesc HumanObject(u16 templateId, u8 layer, i16 x, i16 y)
{
    return PlacedObject(kHumanType, templateId, layer, x, y);
}

std::vector<u8> BossTemplateBytes(const SBossTemplateDesc& d)
{
    CByteWriter w;
    w.U16(d.head[0]).U16(d.head[1]).U16(d.head[2]).Zeros(2);
    w.U32(d.speed).U16(d.bossId).U16(d.trajectoryId).U16(d.fleeTime).S16(d.activation).U16(d.score);
    w.S16(d.shadowX).S16(d.shadowY).U8(d.shadowFlag).U8(d.wreckLayer).S16(d.shadowScale);
    // Zeros(3) pads the record to 36 bytes: 8 head, 4 speed, 10 in five u16, 4 shadow offsets, 2
    // flag bytes, 2 shadow scale, 3 flags.
    w.U8(d.musicFlag).U8(d.contactFlag).U8(d.scrollFlag).Zeros(3);
    return w.Take();
}

std::vector<u8> BossPartBytes(const SBossPartDesc& d)
{
    CByteWriter w;
    w.S16(d.baseX).S16(d.baseY).S16(d.gunX).S16(d.gunY);
    // Five sprite records sit between the gun coordinates and the explosion id, in the order gun,
    // hatch, base, destroyed base, smoke.
    for (const std::vector<u8>* s : {&d.gun, &d.hatch, &d.base, &d.destroyedBase, &d.smoke})
        Sprite(w, *s);
    w.U16(d.explosionId).U16(d.score).U8(d.gunFrameMode).U8(d.weaponKind).S16(d.hitPoints);
    w.U16(d.weaponLevel).U8(d.group).Zeros(1).U32(d.baseFireRate).S16(d.fireRateTerm).S16(d.gunDistance);
    w.U32(d.driftRandomness).U32(d.unused1).U32(d.driftMax).U32(d.unused2).U32(d.smokeInterval);
    return w.Take();
}

std::vector<u8> BossRecordBytes(const SBossRecordDesc& d)
{
    CByteWriter w;
    // The part count is one byte followed by three zero bytes. Parts are written back to back with
    // no length of their own, so a reader walks them through each part's layout and sprite
    // records.
    w.U8(static_cast<u32>(d.parts.size())).Zeros(3);
    for (const SBossPartDesc& part : d.parts)
        w.Bytes(BossPartBytes(part));
    Sprite(w, d.sprite);
    Sprite(w, d.wreck);
    // Two trailing zero bytes close the record after the hit points.
    w.U16(d.hitExplosion).U16(d.deathExplosion).S16(d.hitPoints).Zeros(2);
    return w.Take();
}

std::vector<u8> BossFile(const std::vector<SBossRecordDesc>& bosses)
{
    // One byte vector per boss, in input order, so record i of the file is boss i.
    std::vector<std::vector<u8>> records;
    for (const SBossRecordDesc& b : bosses)
        records.push_back(BossRecordBytes(b));
    return RawTemplateFile(records);
}

SLevelObjectDesc BossObject(u16 templateId, u8 layer, i16 x, i16 y)
{
    return PlacedObject(kBossType, templateId, layer, x, y);
}
