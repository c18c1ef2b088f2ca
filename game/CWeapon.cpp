/*
 * Indexes the weapon file into per-kind record cursors, keeps the per-level drop chances of
 * droppable weapons, and holds the base weapon state: level, per-level fire interval and damage,
 * and the frame of the last accepted shot. CreateWeapon picks the concrete kind from the index
 * built by Index and hands its constructor the whole record. Levels used on a table pass through
 * ClampLevel or TableIndex, so no index leaves 0..4. Shot times come from the object list's frame
 * counter.
 */
#include "game/CWeapon.h"

#include "engine/CEngine.h"
#include "game/WeaponKinds.h"
#include "scene/CObjectList.h"

namespace
{
constexpr u32 kFileLead = 4;   // the unused word before the first block
constexpr u32 kSizeField = 4;  // a block's size counts its own size field
// Pins any level into -1..4: -3 gives -1 and 9 gives 4.
int ClampLevel(int level)
{
    return level < CWeapon::kNotOwned ? CWeapon::kNotOwned
                                      : (level > CWeapon::kMaxLevel ? CWeapon::kMaxLevel : level);
}
// A level as an index into a five-entry table: not owned reads level 0.
int TableIndex(int level)
{
    const int clamped = ClampLevel(level);
    return clamped < 0 ? 0 : clamped;
}
}  // namespace

bool CWeaponRecords::Index(const u8* data, size_t size)
{
    *this = CWeaponRecords();
    CByteCursor c(data, size);
    c.Skip(kFileLead);
    for (int kind = 0; kind < kKinds; ++kind)
    {
        const u8* block = c.pos;
        const u32 blockSize = ReadU32(c);
        // A block must at least hold its size field (a smaller one would
        // name itself as the next block) and must end inside the file.
        if (c.overrun || blockSize < kSizeField || blockSize - kSizeField > c.Remaining())
            return false;
        // The cursor stops at the block's end, so a kind's reads cannot run into the next block.
        // Returning false above keeps the kinds already indexed.
        record[kind] = CByteCursor(c.pos, block + blockSize);
        c.Skip(blockSize - kSizeField);
    }
    return true;
}

void CDropChance::Read(CByteCursor& c)
{
    // Takes the cursor by reference, so the caller's cursor moves past the 16 bytes read.
    for (int i = 0; i < kEntries; ++i)
        m_initial[i] = m_current[i] = ReadU32(c);
}

u32 CDropChance::Get(int level) const
{
    const int entry = Entry(level);
    // Level 4 has no entry and reads 0.
    return entry < 0 ? 0 : m_current[entry];
}

void CDropChance::Raise(int level)
{
    const int entry = Entry(level);
    if (entry >= 0)
        m_current[entry] += kRaise;
}

void CDropChance::Reset(int level)
{
    const int entry = Entry(level);
    if (entry >= 0)
        m_current[entry] = m_initial[entry];
}

CWeapon::CWeapon(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : m_level(kNotOwned), m_enemy(enemy), m_record(record), m_owner(owner), m_layer(layer), m_engine(engine)
{
    m_lastShotFrame = CurrentFrame();
}

int CWeapon::LevelUp()
{
    if (m_level < kMaxLevel)
        ++m_level;
    return m_level;
}

int CWeapon::LevelDown()
{
    // Stops at 0: a weapon once owned never drops back to not owned, and one not owned stays at
    // -1.
    if (m_level >= 1)
        --m_level;
    return m_level;
}

void CWeapon::SetLevel(int level)
{
    // The low byte is read as signed first: 0xFF gives -1, 0x80 gives -128 and clamps to -1, and
    // 0x104 gives 4.
    m_level = static_cast<i8>(ClampLevel(static_cast<i8>(level & 0xFF)));
}

void CWeapon::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)x;
    (void)y;
    (void)dx;
    (void)dy;
    (void)source;
}

void CWeapon::FireFrom(CGameObject* ownerBody)
{
    (void)ownerBody;
}

bool CWeapon::CanFire()
{
    if (m_level < 0)
        return false;
    const u32 now = CurrentFrame();
    // The frame counter may wrap: the distance is a signed 32-bit difference.
    const i32 elapsed = static_cast<i32>(now - m_lastShotFrame);
    if (elapsed < m_fireInterval[m_level])
        return false;
    // Only an accepted shot moves the timer, so refused calls do not delay the next one.
    m_lastShotFrame = now;
    return true;
}

i32 CWeapon::GetFireInterval(int level) const
{
    return m_fireInterval[TableIndex(level)];
}

u16 CWeapon::GetDamage(int level) const
{
    return m_damage[TableIndex(level)];
}

CByteCursor CWeapon::ReadTemplate(CByteCursor record)
{
    // Works on a copy, so the caller's cursor stays at the head. The reads take 4+20+20 = 44
    // bytes, which is kHeadSize.
    CByteCursor c = record;
    m_bulletExplosion = static_cast<u16>(ReadU32(c));
    for (i32& interval : m_fireInterval)
        interval = ReadS32(c);
    for (u16& damage : m_damage)
        damage = static_cast<u16>(ReadU32(c));
    return c;
}

u32 CWeapon::CurrentFrame() const
{
    const CObjectList* list = m_engine ? m_engine->GetObjectList() : nullptr;
    // Without an engine or an object list the frame is 0.
    return list ? list->FrameCount() : 0;
}

CWeapon* CreateWeapon(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, int kind,
                      const CWeaponRecords& records)
{
    // Has also limits the kind to 0..14, so only kind 14 reaches the default branch.
    if (!records.Has(kind))
        return nullptr;
    const CByteCursor r = records.record[kind];
    switch (kind)
    {
    case 0:
        return new (engine) CWeaponType0(owner, layer, engine, enemy, r);
    case 1:
        return new (engine) CWeaponType1(owner, layer, engine, enemy, r);
    case 2:
        return new (engine) CWeaponType2(owner, layer, engine, enemy, r);
    case 3:
        return new (engine) CWeaponType3(owner, layer, engine, enemy, r);
    case 4:
        return new (engine) CWeaponType4(owner, layer, engine, enemy, r);
    case 5:
        return new (engine) CWeaponType5(owner, layer, engine, enemy, r);
    case 6:
        return new (engine) CWeaponType6(owner, layer, engine, enemy, r);
    case 7:
        return new (engine) CWeaponType7(owner, layer, engine, enemy, r);
    case 8:
        return new (engine) CWeaponType8(owner, layer, engine, enemy, r);
    case 9:
        return new (engine) CWeaponType9(owner, layer, engine, enemy, r);
    case 10:
        return new (engine) CWeaponType10(owner, layer, engine, enemy, r);
    case 11:
        return new (engine) CWeaponType11(owner, layer, engine, enemy, r);
    case 12:
        return new (engine) CWeaponType12(owner, layer, engine, enemy, r);
    case 13:
        return new (engine) CWeaponType13(owner, layer, engine, enemy, r);
    default:
        return new (engine) CWeaponType14(owner, layer, engine, enemy, r, records);
    }
}
