/*
 * Parses explosion templates from a record file. ExplosionTemplateRecord bounds one record by the
 * next record's start. ReadExplosionTemplate reads the fixed head, then TakeSpriteRecord peels
 * five sprite records off the same cursor in turn. A sprite record that does not fit marks the
 * shared cursor overrun, so every later take fails and the read returns false.
 */
#include "scene/ExplosionTemplate.h"

#include "engine/CRecordFile.h"

namespace
{
constexpr u8 kNoAnimationTable = 0x40;  // sprite record flag bit 6
constexpr size_t kSpriteRecordHead = 4;
constexpr size_t kAnimTableHead = 4;

CByteCursor Overrun()
{
    CByteCursor none;
    none.overrun = true;
    return none;
}
}  // namespace

CByteCursor TakeSpriteRecord(CByteCursor& c)
{
    const u8* start = c.pos;
    CByteCursor head = c;
    head.Skip(2);
    const u8 flags = ReadU8(head);
    head.Skip(1);
    size_t size = kSpriteRecordHead;
    if (!(flags & kNoAnimationTable))
    {
        // The table's length counts the u16 at its start (count byte and the byte after it).
        const u16 words = ReadU16(head);
        // With words = 3, the record is 4 + 4 + 12 = 20 bytes long.
        size += kAnimTableHead + 4 * static_cast<size_t>(words);
    }
    if (head.overrun || !c.Has(size))
    {
        // The cursor's overrun flag is set here, and ReadExplosionTemplate checks it only once,
        // after all five takes.
        c.Skip(c.Remaining() + 1);  // marks the overrun
        return Overrun();
    }
    c.Skip(size);
    return CByteCursor(start, size);
}

bool ReadExplosionTemplate(CByteCursor c, SExplosionTemplate* t)
{
    if (c.overrun || !c.Has(SExplosionTemplate::kHeadSize))
        return false;
    t->debrisCount = ReadU8(c);
    t->trailInterval = ReadU8(c);
    t->trailLength = ReadU8(c);
    t->pieceFlags = ReadU8(c);
    t->debrisSpeed = ReadU32(c);
    t->debrisDamping = ReadU32(c);
    t->trailDamping = ReadU32(c);
    t->spreadX = ReadU32(c);
    t->spreadY = ReadU32(c);
    t->keptWord = ReadU32(c);
    t->interval = ReadU16(c);
    t->useCreatorSpread = ReadU8(c);
    c.Skip(1);
    t->lifetime = ReadU32(c);
    t->first = TakeSpriteRecord(c);
    t->debris = TakeSpriteRecord(c);
    t->trail = TakeSpriteRecord(c);
    t->second = TakeSpriteRecord(c);
    t->third = TakeSpriteRecord(c);
    return !c.overrun;
}

CByteCursor ExplosionTemplateRecord(const CRecordFile* file, u32 index)
{
    if (!file || index == CRecordFile::kNone || index == CRecordFile::kNone16 || index >= file->Count())
        return Overrun();
    const u8* start = file->RecordPtr(index);
    const u8* end = file->Data() + file->TotalSize();
    // Records need not be stored in index order: the next start in the data ends this one.
    for (u32 i = 0; i < file->Count(); ++i)
    {
        const u8* other = file->RecordPtr(i);
        // The nearest later start wins. Records sharing this start are passed over, since other
        // must lie strictly past start.
        if (other > start && other < end)
            end = other;
    }
    return CByteCursor(start, end);
}
