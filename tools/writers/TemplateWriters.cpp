#include "tools/writers/TemplateWriters.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/RecordFileWriter.h"

namespace
{
void SpriteRecord(CByteWriter& w, const std::vector<u8>& record)
{
    w.Bytes(record.empty() ? SpriteRecordBytes(-1, 0, 0) : record);
}
}  // namespace

std::vector<u8> ShipTemplateBytes(const SShipTemplateDesc& d)
{
    CByteWriter w;
    SpriteRecord(w, d.sprite);
    w.U16(d.explosionId).U16(d.score).U32(d.collisionDamage).U16(d.flags);
    w.U16(d.fireRate).U16(d.fireRateTerm).U16(d.skipped);
    SpriteRecord(w, d.exhaust);
    w.U32(d.speed).U32(d.speedY).U16(d.weaponKind).U16(d.weaponPower).U16(d.stars).U16(d.hitPoints);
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
