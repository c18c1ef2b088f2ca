/*
 * Serialises the game-play templates into bytes. Ship, ground-target, ground-structure and bonus
 * records each write fixed fields in file order with their sprite records. An empty sprite record
 * is replaced by the "none" record from SpriteRecordBytes. Whole files go through
 * CRecordFileWriter. Ground targets and structures also get level-object records of types 52 and
 * 50 that point back to a template id.
 */
#include "tools/writers/TemplateWriters.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/RecordFileWriter.h"

namespace
{
// Replaces an empty sprite record with SpriteRecordBytes(-1, 0, 0), so that every slot the reader
// expects holds a record.
void SpriteRecord(CByteWriter& w, const std::vector<u8>& record)
{
    w.Bytes(record.empty() ? SpriteRecordBytes(-1, 0, 0) : record);
}
}  // namespace

std::vector<u8> ShipTemplateBytes(const SShipTemplateDesc& d)
{
    CByteWriter w;
    // The ship sprite leads the record, so every later field's offset depends on that sprite
    // record's length.
    SpriteRecord(w, d.sprite);
    w.U16(d.explosionId).U16(d.score).U32(d.collisionDamage).U16(d.flags);
    w.U16(d.fireRate).U16(d.fireRateTerm).U16(d.skipped);
    SpriteRecord(w, d.exhaust);
    w.U32(d.speed).U32(d.speedY).U16(d.weaponKind).U16(d.weaponPower).U16(d.stars).U16(d.hitPoints);
    // Three particle values, then four turn values, each written as a u32 in array order.
    for (u32 v : d.particle3)
        w.U32(v);
    for (u32 v : d.turn)
        w.U32(v);
    SpriteRecord(w, d.particle);
    return w.Take();
}

std::vector<u8> ShipTemplateFile(const std::vector<SShipTemplateDesc>& ships, u32 offsetMode)
{
    CRecordFileWriter file(offsetMode);
    for (const SShipTemplateDesc& s : ships)
        file.Add(ShipTemplateBytes(s));
    return file.Build();
}

std::vector<u8> RawTemplateFile(const std::vector<std::vector<u8>>& records, u32 offsetMode)
{
    return CRecordFileWriter::Build(offsetMode, records);
}

std::vector<u8> GroundTargetTemplateBytes(const SGroundTargetDesc& d)
{
    CByteWriter w;
    // The three head words plus two zero bytes fill the 8-byte head, so the game's fields start at
    // offset 8.
    w.U16(d.head[0]).U16(d.head[1]).U16(d.head[2]).Zeros(2);
    w.S16(d.depth).Zeros(2).U16(d.weaponKind).U16(d.weaponLevel).Zeros(2).U16(d.trajectoryId);
    w.U32(d.speed).S16(d.fireRateTerm).Zeros(2).U8(d.bonusFlag).U8(d.wreckBelow).U16(d.bonusId);
    w.U16(d.baseFireRate).U8(d.starCount).U8(d.shockWave).S16(d.hitPoints).U8(d.turretFrameMode).Zeros(1);
    w.U16(d.explosionId).S16(d.activation).S16(d.gunDistance).U16(d.score);
    w.U32(d.exhaustDamping).U32(d.exhaustInterval).U32(d.exhaustDepthSpeed);
    // The fixed part ends at byte 80, where unused64 and unused72 sit at offsets 64 and 72; the
    // six sprite records follow.
    w.U32(d.driftRandomness).U32(d.unused64).U32(d.driftMax).U32(d.unused72).U32(d.smokeInterval);
    // The pointer list fixes the sprite order as body, base, turret, wreck, smoke, exhaust, which
    // is the order the layout lists them in.
    for (const std::vector<u8>* s : {&d.body, &d.base, &d.turret, &d.wreck, &d.smoke, &d.exhaust})
        SpriteRecord(w, *s);
    return w.Take();
}

SLevelObjectDesc GroundTargetObject(u16 templateId, u8 layer, i16 x, i16 y)
{
    SLevelObjectDesc o;
    o.type = 52;
    o.templateId = templateId;
    CByteWriter w;
    // The 6-byte payload is a zero byte, the layer, then x and y.
    w.U8(0).U8(layer).S16(x).S16(y);
    o.data = w.Take();
    return o;
}

std::vector<u8> GroundStructureTemplateBytes(const SGroundStructureDesc& d)
{
    CByteWriter w;
    w.U16(d.head[0]).U16(d.head[1]).U16(d.head[2]).Zeros(2);
    // The two sprite records start at byte 16 of the record.
    w.U16(d.depth).Zeros(2).U16(d.hitPoints).U16(d.explosionId);
    SpriteRecord(w, d.intact);
    SpriteRecord(w, d.wreck);
    return w.Take();
}

SLevelObjectDesc GroundStructureObject(u16 templateId, u8 layer, i16 x, i16 y)
{
    SLevelObjectDesc o;
    o.type = 50;
    o.templateId = templateId;
    CByteWriter w;
    w.U8(0).U8(layer).S16(x).S16(y);
    o.data = w.Take();
    return o;
}

std::vector<u8> BonusRecordBytes(const SBonusDesc& d)
{
    CByteWriter w;
    // The two sprite records start at byte 8, after the flags and speed.
    w.U32(d.flags).S32(d.speed);
    SpriteRecord(w, d.sprite);
    SpriteRecord(w, d.second);
    w.U8(d.secondFlag).Zeros(3).U16(d.trajectoryId).U16(d.kind).U16(d.shieldAmount).U16(d.lives);
    return w.Take();
}

std::vector<u8> BonusFile(const std::vector<SBonusDesc>& bonuses)
{
    std::vector<std::vector<u8>> records;
    for (const SBonusDesc& b : bonuses)
        records.push_back(BonusRecordBytes(b));
    // Uses the default offset mode 0, so offsets count from the file start.
    return RawTemplateFile(records);
}
