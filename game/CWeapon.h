// Weapons: the base every weapon kind derives from, the weapon records of
// "tware_weaps.dat" and the factory that makes a weapon of a kind.
//
// A weapon is a small object owned by a ship, a boss part, a ground target or
// a vehicle (not an actor). It knows its power level (-1 not owned, 0..4),
// the per-level fire interval and damage from the 44-byte head of its record,
// and when it last fired. Every per-level table has five entries, so the
// level is kept within -1..4 whatever a caller or a data file asks for.
//
// "tware_weaps.dat": u32 (unused), then fifteen blocks in kind order, each a
// u32 block size counted from the size field itself followed by the record.
// A record head: u32 bullet explosion id (low 16 bits), u32 fire interval x5,
// u32 damage x5 (low 16 bits); the kind's own tail follows at offset 44.
#pragma once

#include "engine/ByteStream.h"
#include "engine/CHeap.h"

class CGameObject;

// The fifteen records of a weapon file, each bounded by its block. A kind
// whose block is missing (the file ends early or is damaged) has an empty
// cursor and gets no weapon.
class CWeaponRecords
{
public:
    static constexpr int kKinds = 15;
    CByteCursor record[kKinds];

    // Indexes the blocks of a whole file. Returns false when the file is too
    // short or a block is damaged; the blocks before it are still indexed.
    bool Index(const u8* data, size_t size);
    bool Has(int kind) const { return kind >= 0 && kind < kKinds && record[kind].pos != nullptr; }
};

// The drop chance (out of 1024) of a weapon that can be dropped as a bonus:
// one entry per level 0..3, raised as bonuses go by without one and reset to
// the level's initial value. At level 4 there is nothing left to gain.
class CDropChance
{
public:
    static constexpr int kEntries = 4;
    static constexpr u32 kRaise = 51;

    void Read(CByteCursor& c);
    u32 Get(int level) const;
    void Raise(int level);
    void Reset(int level);

private:
    // A weapon not owned uses the level-0 entry; level 4 has none (-1).
    static int Entry(int level) { return level < 0 ? 0 : (level < kEntries ? level : -1); }

    u32 m_initial[kEntries] = {};
    u32 m_current[kEntries] = {};
};

class CWeapon : public CHeapObject
{
public:
    static constexpr int kLevels = 5;
    static constexpr int kNotOwned = -1;
    static constexpr int kMaxLevel = kLevels - 1;
    static constexpr u32 kHeadSize = 44;

    // A weapon made without an owner or record (tests and tools): level 0.
    CWeapon() = default;
    // Not owned (level -1) until its owner sets a level; the last shot is
    // counted from the current frame, so the first shot waits one interval.
    CWeapon(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);
    virtual ~CWeapon() = default;
    CWeapon(const CWeapon&) = delete;
    CWeapon& operator=(const CWeapon&) = delete;

    // Each holds the level within -1..4 and returns the new level.
    virtual int LevelUp();
    virtual int LevelDown();
    virtual int GetLevel() const { return m_level; }
    // The level is a signed byte: owners hand the low byte of their data's
    // level, so 0xFF is -1 (not owned). Values outside -1..4 are clamped.
    virtual void SetLevel(int level);
    virtual int GetKind() const { return 0; }
    // Fire from a point (24.8) toward (dx, dy); source is the body whose angle
    // a shot may inherit. The base has no pattern: each kind fires its own.
    virtual void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source);
    virtual void FireFrom(CGameObject* ownerBody);
    virtual i32 GetShotSpeed() const { return 0; }
    virtual const u8* GetShotSprite() const { return nullptr; }
    virtual u32 GetDropChance() const { return 0; }
    virtual void RaiseDropChance() {}
    virtual void ResetDropChance() {}

    // True (and the shot counted) when the weapon is owned and at least its
    // level's fire interval has passed since the last accepted shot.
    bool CanFire();

    CGameObject* GetOwner() const { return m_owner; }
    u8 GetLayer() const { return m_layer; }
    bool IsEnemy() const { return m_enemy != 0; }
    u16 GetBulletExplosion() const { return m_bulletExplosion; }
    i32 GetFireInterval(int level) const;
    u16 GetDamage(int level) const;
    u32 GetLastShotFrame() const { return m_lastShotFrame; }
    // The record (after construction: its kind-specific tail).
    const CByteCursor& GetRecord() const { return m_record; }

protected:
    // Reads the record head into the fields; returns the cursor at the tail.
    CByteCursor ReadTemplate(CByteCursor record);
    u32 CurrentFrame() const;
    // The level as an index into a per-level table (not owned reads level 0).
    int LevelIndex() const { return m_level < 0 ? 0 : m_level; }

    i8 m_level = 0;
    u8 m_enemy = 0;
    CByteCursor m_record;
    u32 m_lastShotFrame = 0;
    CGameObject* m_owner = nullptr;
    u8 m_layer = 0;
    u16 m_bulletExplosion = 0;
    i32 m_fireInterval[kLevels] = {};
    u16 m_damage[kLevels] = {};
    CEngine* m_engine = nullptr;
};

// A weapon of kind 0..14 (CWeaponType0..CWeaponType14) with its record, not
// owned yet; null for a kind above 14 (or below 0), a kind without a record,
// or a full heap. A kind-14 weapon keeps a copy of the records for the burst
// weapons of its timed shots.
CWeapon* CreateWeapon(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, int kind,
                      const CWeaponRecords& records);
