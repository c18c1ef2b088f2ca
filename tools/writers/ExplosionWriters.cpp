/*
 * Packs explosion templates into byte records and gathers them into a record file. Each record is
 * a 36-byte head (4 bytes, six u32, a u16, 2 bytes, the lifetime) followed by five sprite records,
 * with empty ones written as the "none" record.
 */
#include "tools/writers/ExplosionWriters.h"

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

std::vector<u8> ExplosionTemplateBytes(const SExplosionTemplateDesc& d)
{
    CByteWriter w;
    w.U8(d.debrisCount).U8(d.trailInterval).U8(d.trailLength).U8(d.pieceFlags);
    w.U32(d.debrisSpeed).U32(d.debrisDamping).U32(d.trailDamping);
    w.U32(d.spreadX).U32(d.spreadY).U32(d.keptWord);
    w.U16(d.interval).U8(d.useCreatorSpread).U8(d.unreadByte);
    w.U32(d.lifetime);
    // The order first, debris, trail, second, third is the record layout's order.
    for (const std::vector<u8>* r : {&d.first, &d.debris, &d.trail, &d.second, &d.third})
        SpriteRecord(w, *r);
    return w.Take();
}

std::vector<u8> ExplosionTemplateFile(const std::vector<SExplosionTemplateDesc>& templates, u32 offsetMode)
{
    CRecordFileWriter file(offsetMode);
    for (const SExplosionTemplateDesc& t : templates)
        file.Add(ExplosionTemplateBytes(t));
    return file.Build();
}
