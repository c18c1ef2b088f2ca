// The fifteen weapon kinds. Each reads the tail of its record (after the
// 44-byte head) into per-level rows, one entry per power level 0..4, and
// fires in its own pattern from its owner's body (FireFrom) or from a point
// with a given velocity (FireAt).
//
// Record tails (little-endian; u32[5] one value per level; "sprites" are five
// sprite records in a row, each as long as its own animation table says):
//   0, 1  speed; chance u32[4]; shot sprites
//   2     side speed; forward speed; chance u32[4]; shot sprites
//   3, 10 speed; speed factor; speed limit; R1, R2, R3, R4, R5 (particle
//         kind), R6 (particle interval); chance u32[4]; tracking frames;
//         shot sprites; particle sprites
//   11    as 10 with a side offset row (24.8) after tracking frames
//   4     speed; shot sprites
//   5     speed; side offset (24.8); shot sprites
//   6     ring count; speed; shot sprites
//   7     speed; burst count u16[5] and 2 bytes; shot sprites
//   8     speed; fan count; particle kind; particle interval; chance u32[4];
//         shot sprites; particle sprites
//   9     chance u32[4]; beam sprites
//   12    burst count u16[5] and 2 bytes; beam argument u8 and 3 bytes; beam sprites
//   13    speed; burst count u16[5] and 2 bytes; direction (8.8 angle in the
//         low 16 bits); shot sprites
//   14    speed; speed factor; burst kind u16[5]; life u16[5]; burst level
//         u16[5]; burst count u16[5]; shot sprites
// Speed, speed-limit and side-offset rows are held within +-kMaxSpeed
// (Speeds.h). A tail cut short reads as zeros and empty sprite records from there on: the
// weapon is still made, and its shots without a picture leave the view at once.
#pragma once

#include "game/CSalvo.h"
#include "game/CShot.h"
#include "game/CWeapon.h"

using SpriteRow = CByteCursor[CWeapon::kLevels];
using Row = i32[CWeapon::kLevels];
using HalfRow = u16[CWeapon::kLevels];

// What every kind shares: the shot sprites of the levels, and making a shot
// with the weapon's layer, enemy flag, explosion and damage of the level.
class CKindWeapon : public CWeapon
{
public:
    const u8* GetShotSprite() const override { return m_sprites[LevelIndex()].pos; }
    // The sprite record of a level, bounded to its own bytes.
    CByteCursor ShotSprite(int level) const
    {
        return m_sprites[level < 0 ? 0 : (level > kMaxLevel ? kMaxLevel : level)];
    }

protected:
    CKindWeapon(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);

    static void ReadRow(CByteCursor& c, Row& row);
    // A row of speeds, speed limits or side offsets (24.8), each held within
    // +-kMaxSpeed (Speeds.h).
    static void ReadSpeedRow(CByteCursor& c, Row& row);
    // Five u16 values, then 2 bytes of padding when `padded`.
    static void ReadHalfRow(CByteCursor& c, HalfRow& row, bool padded);
    static void ReadSprites(CByteCursor& c, SpriteRow& out);

    u16 LevelDamage() const { return m_damage[LevelIndex()]; }
    CByteCursor LevelSprite() const { return m_sprites[LevelIndex()]; }
    CShot* Shot(i32 x, i32 y, i32 vx, i32 vy);
    // "laser.wav" on the voice the game holds for the player's gun.
    void GunSound();
    SSalvoSettings Salvo(u16 burstCount) const;
    // The 8.8 heading of a body, 0 without one.
    static i32 HeadingOf(CGameObject* obj);

    SpriteRow m_sprites;
};

// Kinds the bonus logic can drop: a drop chance per level.
class CDroppableWeapon : public CKindWeapon
{
public:
    u32 GetDropChance() const override { return m_chance.Get(m_level); }
    void RaiseDropChance() override { m_chance.Raise(m_level); }
    void ResetDropChance() override { m_chance.Reset(m_level); }

protected:
    using CKindWeapon::CKindWeapon;
    CDropChance m_chance;
};

// One shot up, or one shot along the given velocity; the player's laser.
class CWeaponType0 : public CDroppableWeapon
{
public:
    CWeaponType0(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);
    int GetKind() const override { return 0; }
    i32 GetShotSpeed() const override { return m_speed[LevelIndex()]; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;

protected:
    Row m_speed = {};
};

// Two shots 10 pixels either side.
class CWeaponType1 : public CWeaponType0
{
public:
    static constexpr i32 kSide = 10 * 256;
    using CWeaponType0::CWeaponType0;
    int GetKind() const override { return 1; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;
};

// Three shots spread sideways; it has no FireAt.
class CWeaponType2 : public CDroppableWeapon
{
public:
    CWeaponType2(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);
    int GetKind() const override { return 2; }
    void FireFrom(CGameObject* ownerBody) override;

private:
    Row m_side = {}, m_forward = {};
};

// The homing-missile kinds 3, 10 and 11.
class CMissileWeapon : public CDroppableWeapon
{
public:
    // Rows R1..R4 ride along in the missile's parameter block, but nothing in
    // its flight reads them.
    enum MissileRow
    {
        kUnreadRow1,
        kUnreadRow2,
        kUnreadRow3,
        kUnreadRow4,
        kParticleKind,
        kParticleInterval,
        kMissileRows
    };
    // The parameter block of a missile at the current level.
    SMissileParams Params(i32 angle) const;

protected:
    CMissileWeapon(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record, bool sideRow);
    CHomingMissile* Missile(i32 x, i32 y, i32 angle);

    Row m_speed = {}, m_factor = {}, m_limit = {};
    Row m_rows[kMissileRows] = {};
    Row m_tracking = {};
    Row m_side = {};  // kind 11 only
    SpriteRow m_particles;
};

// Missiles leave 45 degrees left and right by turns, the first to the left.
class CWeaponType3 : public CMissileWeapon
{
public:
    static constexpr i32 kLeft = -8192, kRight = 8192;
    CWeaponType3(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
        : CMissileWeapon(owner, layer, engine, enemy, record, false)
    {
    }
    int GetKind() const override { return 3; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;
    u32 ShotCount() const { return m_shots; }

private:
    void Launch(i32 x, i32 y);
    u32 m_shots = 0;
};

// One shot up or along the given velocity, silent.
class CWeaponType4 : public CKindWeapon
{
public:
    CWeaponType4(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);
    int GetKind() const override { return 4; }
    i32 GetShotSpeed() const override { return m_speed[LevelIndex()]; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;

private:
    Row m_speed = {};
};

// Two shots side by side, turned with the source's angle when fired from a point; silent.
class CWeaponType5 : public CKindWeapon
{
public:
    CWeaponType5(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);
    int GetKind() const override { return 5; }
    i32 GetShotSpeed() const override { return m_speed[LevelIndex()]; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;

private:
    Row m_speed = {}, m_offset = {};
};

// A ring of shots over a full turn from angle 0.
class CWeaponType6 : public CKindWeapon
{
public:
    CWeaponType6(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);
    int GetKind() const override { return 6; }
    i32 GetShotSpeed() const override { return m_speed[LevelIndex()]; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;

private:
    void Ring(i32 x, i32 y);
    Row m_count = {}, m_speed = {};
};

// One shot up; from a point, a following salvo from the source's position when there
// is a source, else one shot from the point.
class CWeaponType7 : public CKindWeapon
{
public:
    CWeaponType7(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);
    int GetKind() const override { return 7; }
    i32 GetShotSpeed() const override { return m_speed[LevelIndex()]; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;

private:
    Row m_speed = {};
    HalfRow m_burst = {};
};

// A fan of wave shots 40 angle steps wide.
class CWeaponType8 : public CDroppableWeapon
{
public:
    static constexpr i32 kFanSteps = 40;
    CWeaponType8(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);
    int GetKind() const override { return 8; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;

private:
    void Fan(i32 x, i32 y);
    Row m_speed = {}, m_count = {}, m_particleKind = {}, m_particleInterval = {};
    SpriteRow m_particles;
};

// Laser-beam segments; the segments cycle through the beam's frames.
class CWeaponType9 : public CDroppableWeapon
{
public:
    static constexpr i32 kAbove = 10 * 256;
    CWeaponType9(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);
    int GetKind() const override { return 9; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;
    u8 BeamFrame() const { return m_beamFrame; }

private:
    u8 m_beamFrame = 0;
};

// One homing missile leaving at the body's (or the source's) angle.
class CWeaponType10 : public CMissileWeapon
{
public:
    CWeaponType10(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record,
                  bool sideRow = false)
        : CMissileWeapon(owner, layer, engine, enemy, record, sideRow)
    {
    }
    int GetKind() const override { return 10; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;
};

// Two missiles side by side from a point.
class CWeaponType11 : public CWeaponType10
{
public:
    CWeaponType11(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
        : CWeaponType10(owner, layer, engine, enemy, record, true)
    {
    }
    int GetKind() const override { return 11; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
};

// A burst of following shots: at rest from the body, or with the given velocity
// from the source's position (nothing without a source).
class CWeaponType12 : public CKindWeapon
{
public:
    CWeaponType12(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);
    int GetKind() const override { return 12; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;

private:
    HalfRow m_burst = {};
    u8 m_beamArgument = 0;
};

// Fires only from a point with a source: a fixed salvo at the source's position.
class CWeaponType13 : public CKindWeapon
{
public:
    CWeaponType13(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record);
    int GetKind() const override { return 13; }
    i32 GetShotSpeed() const override { return m_speed[LevelIndex()]; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;

private:
    Row m_speed = {};
    HalfRow m_burst = {};
    Row m_direction = {};
};

// Timed shots that burst into a ring of another kind's shots. The weapon
// records are kept so that each timed shot can make its burst weapon.
class CWeaponType14 : public CKindWeapon
{
public:
    CWeaponType14(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record,
                  const CWeaponRecords& records);
    int GetKind() const override { return 14; }
    i32 GetShotSpeed() const override { return m_speed[LevelIndex()]; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;
    void FireFrom(CGameObject* ownerBody) override;
    // What a timed shot of the current level copies.
    STimedBurst Burst() const;

private:
    void Timed(i32 x, i32 y, i32 vx, i32 vy);
    Row m_speed = {}, m_factor = {};
    HalfRow m_burstKind = {}, m_life = {}, m_burstLevel = {}, m_burstCount = {};
    CWeaponRecords m_records;
};
