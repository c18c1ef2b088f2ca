/*
 * Reads each weapon kind's record tail into per-level rows and fires that kind's pattern.
 * CKindWeapon keeps the tail in m_record; every kind's constructor copies it into a local cursor
 * and reads rows in record order, so the reads must follow the layout exactly. Firing picks a row
 * entry with LevelIndex, builds shots, missiles, beams or salvos with new (m_engine), sets damage
 * only on a non-null result, and plays the kind's sound. Directions are angle bytes, 256 to a
 * turn, fed to FixCos and FixSin; CosPart and SinPart turn them into 24.8 velocities.
 */
#include "game/WeaponKinds.h"

#include "audio/CSoundManager.h"
#include "audio/GameSound.h"
#include "engine/CEngine.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "game/GameWorld.h"
#include "game/Speeds.h"
#include "scene/ExplosionTemplate.h"

namespace
{
// Sound priorities handed to PlayGameSound for missile launches, rings and the enemy-shot sounds
// of kind 7.
constexpr u32 kMissilePriority = 3;
constexpr u32 kRingPriority = 2;
constexpr u32 kEnemyShotPriority = 1;

// (cosine[a] x v, sine[a] x v) >> 8: a velocity of speed v toward angle step a.
i32 CosPart(i32 a, i32 v)
{
    // FixCos and FixSin reach at most 256, so the shift by 8 scales the speed back: speed 512 (2
    // pixels) at a step whose cosine is 256 gives 512, and speeds bounded at load keep the product
    // within 32 bits.
    return Sar(WrapMul(FixCos(a), v), 8);
}
i32 SinPart(i32 a, i32 v)
{
    return Sar(WrapMul(FixSin(a), v), 8);
}

// The angle byte of a source's heading, 0 without a source.
i32 AngleByte(i32 heading)
{
    // The high byte of an 8.8 heading is the angle step, and the mask keeps negatives in range: a
    // heading of -8192 gives -32 and then 224.
    return Sar(heading, 8) & 255;
}

CBody* BodyOf(CGameObject* obj)
{
    // A null object yields a null body, which callers test before reading a position or heading.
    return obj ? obj->GetBody() : nullptr;
}
}  // namespace

CKindWeapon::CKindWeapon(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : CWeapon(owner, layer, engine, enemy, record)
{
    // The subclass constructors copy m_record before reading, so it stays at the tail's first
    // byte.
    m_record = ReadTemplate(record);
}

void CKindWeapon::ReadRow(CByteCursor& c, Row& row)
{
    for (i32& v : row)
        v = ReadS32(c);
}

void CKindWeapon::ReadSpeedRow(CByteCursor& c, Row& row)
{
    for (i32& v : row)
        v = ReadSignedSpeed(c);
}

void CKindWeapon::ReadHalfRow(CByteCursor& c, HalfRow& row, bool padded)
{
    for (u16& v : row)
        v = ReadU16(c);
    // Five u16 fill 10 bytes; the padded form skips 2 more, so the next field starts 12 bytes on.
    if (padded)
        c.Skip(2);
}

void CKindWeapon::ReadSprites(CByteCursor& c, SpriteRow& out)
{
    // Each sprite record's length comes from its own animation table, so these reads advance the
    // cursor by varying amounts and whatever follows depends on their being read in order.
    for (CByteCursor& s : out)
        s = TakeSpriteRecord(c);
}

CShot* CKindWeapon::Shot(i32 x, i32 y, i32 vx, i32 vy)
{
    // The level's sprite is used; a null result leaves damage unset and is returned as is.
    auto* shot =
        new (m_engine) CShot(m_layer, m_engine, m_enemy, x, y, vx, vy, LevelSprite(), m_bulletExplosion);
    if (shot)
        shot->damage = LevelDamage();
    return shot;
}

void CKindWeapon::GunSound()
{
    const SPlayState* play = PlayStateOf(m_engine);
    // A beamVoice of -1, or no play state, leaves the gun silent.
    if (play && play->beamVoice >= 0)
        PlayGameSoundOnVoice(m_engine, kSoundLaser, play->beamVoice);
}

SSalvoSettings CKindWeapon::Salvo(u16 burstCount) const
{
    SSalvoSettings s;
    s.layer = m_layer;
    // The interval is the fire interval of the current level; the owner's serial is 0 without an
    // owner.
    s.interval = m_fireInterval[LevelIndex()];
    s.owner = m_owner;
    s.ownerSerial = m_owner ? m_owner->Serial() : 0;
    s.sprite = LevelSprite();
    s.explosionId = m_bulletExplosion;
    s.enemy = m_enemy;
    s.damage = LevelDamage();
    s.burstCount = burstCount;
    return s;
}

i32 CKindWeapon::HeadingOf(CGameObject* obj)
{
    const CBody* body = BodyOf(obj);
    // auxC holds the body's 8.8 heading, which kinds 5, 10 and 11 read.
    return body ? body->auxC : 0;
}

// Kind 0: one shot.
CWeaponType0::CWeaponType0(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : CDroppableWeapon(owner, layer, engine, enemy, record)
{
    // Layout: speed row, four-u32 drop chance, then shot sprites; CWeaponType1 inherits this
    // constructor, so kind 1 reads the same tail.
    CByteCursor c = m_record;
    ReadSpeedRow(c, m_speed);
    m_chance.Read(c);
    ReadSprites(c, m_sprites);
}

void CWeaponType0::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)source;
    Shot(x, y, dx, dy);
}

void CWeaponType0::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
        Shot(b->x, b->y, 0, WrapNeg(m_speed[LevelIndex()]));
    GunSound();
}

void CWeaponType1::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)source;
    // kSide is 10 pixels in 24.8, so the pair stands 20 pixels apart.
    Shot(WrapSub(x, kSide), y, dx, dy);
    Shot(WrapAdd(x, kSide), y, dx, dy);
}

void CWeaponType1::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
    {
        Shot(WrapSub(b->x, kSide), b->y, 0, WrapNeg(m_speed[LevelIndex()]));
        Shot(WrapAdd(b->x, kSide), b->y, 0, WrapNeg(m_speed[LevelIndex()]));
    }
    GunSound();
}

CWeaponType2::CWeaponType2(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : CDroppableWeapon(owner, layer, engine, enemy, record)
{
    CByteCursor c = m_record;
    ReadSpeedRow(c, m_side);
    ReadSpeedRow(c, m_forward);
    m_chance.Read(c);
    ReadSprites(c, m_sprites);
}

void CWeaponType2::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
    {
        // With side 256 the three shots move sideways at -1, 0 and +1 pixel a frame, all at the
        // same upward speed.
        const i32 side = m_side[LevelIndex()], forward = WrapNeg(m_forward[LevelIndex()]);
        Shot(b->x, b->y, WrapNeg(side), forward);
        Shot(b->x, b->y, 0, forward);
        Shot(b->x, b->y, side, forward);
    }
    GunSound();
}

CMissileWeapon::CMissileWeapon(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record,
                               bool sideRow)
    : CDroppableWeapon(owner, layer, engine, enemy, record)
{
    CByteCursor c = m_record;
    ReadSpeedRow(c, m_speed);
    ReadRow(c, m_factor);
    ReadSpeedRow(c, m_limit);
    // R1 to R6 are read in enum order; kind 11's side row comes after the tracking row, before the
    // sprites.
    for (Row& row : m_rows)
        ReadRow(c, row);
    m_chance.Read(c);
    ReadRow(c, m_tracking);
    if (sideRow)
        ReadSpeedRow(c, m_side);
    ReadSprites(c, m_sprites);
    ReadSprites(c, m_particles);
}

SMissileParams CMissileWeapon::Params(i32 angle) const
{
    const int l = LevelIndex();
    SMissileParams p;
    p.sprite = m_sprites[l];
    p.explosionId = m_bulletExplosion;
    p.level = static_cast<u8>(l);
    p.angle = angle;
    p.tracking = m_tracking[l];
    p.speed = m_speed[l];
    p.speedFactor = m_factor[l];
    p.speedLimit = m_limit[l];
    // Two rows are packed into each word, the second in the high 16 bits: R4 = 5 and R2 = 3 give
    // 0x00030005.
    p.rowsA = (static_cast<u32>(m_rows[kUnreadRow4][l]) & 0xFFFFu) |
              (static_cast<u32>(m_rows[kUnreadRow2][l]) << 16);
    p.rowsB = (static_cast<u32>(m_rows[kUnreadRow3][l]) & 0xFFFFu) |
              (static_cast<u32>(m_rows[kUnreadRow1][l]) << 16);
    p.particleInterval = m_rows[kParticleInterval][l];
    p.particleKind = m_rows[kParticleKind][l];
    p.particleSprite = m_particles[l];
    return p;
}

CHomingMissile* CMissileWeapon::Missile(i32 x, i32 y, i32 angle)
{
    auto* missile = new (m_engine) CHomingMissile(m_layer, m_engine, m_enemy, x, y, Params(angle));
    if (missile)
        missile->damage = LevelDamage();
    return missile;
}

void CWeaponType3::Launch(i32 x, i32 y)
{
    // The count's parity picks the side before it goes up: left first.
    Missile(x, y, (m_shots & 1) ? kRight : kLeft);
    // The count wraps at 2^32 from an odd value to 0, so the sides keep alternating.
    ++m_shots;
}

void CWeaponType3::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)dx, (void)dy, (void)source;
    Launch(x, y);
}

void CWeaponType3::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
        Launch(b->x, b->y);
    // The launch sound plays even when there is no body.
    PlayGameSound(m_engine, kSoundMissile, kMissilePriority);
}

CWeaponType4::CWeaponType4(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : CKindWeapon(owner, layer, engine, enemy, record)
{
    CByteCursor c = m_record;
    ReadSpeedRow(c, m_speed);
    ReadSprites(c, m_sprites);
}

void CWeaponType4::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)source;
    Shot(x, y, dx, dy);
}

void CWeaponType4::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
        Shot(b->x, b->y, 0, WrapNeg(m_speed[LevelIndex()]));
}

CWeaponType5::CWeaponType5(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : CKindWeapon(owner, layer, engine, enemy, record)
{
    CByteCursor c = m_record;
    ReadSpeedRow(c, m_speed);
    ReadSpeedRow(c, m_offset);
    ReadSprites(c, m_sprites);
}

void CWeaponType5::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    // The pair stands across the source's heading.
    const i32 a = AngleByte(HeadingOf(source));
    // The 24.8 offset drops to whole pixels before the multiply by a cosine of up to 256, so ox is
    // 24.8 again: offset 3072 gives 12, and cosine 256 gives ox 3072, 12 pixels.
    const i32 offset = Sar(m_offset[LevelIndex()], 8);
    const i32 ox = WrapMul(FixCos(a), offset), oy = WrapMul(FixSin(a), offset);
    Shot(WrapSub(x, ox), WrapSub(y, oy), dx, dy);
    Shot(WrapAdd(x, ox), WrapAdd(y, oy), dx, dy);
}

void CWeaponType5::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
    {
        const int l = LevelIndex();
        // From the body the offset lies along x only and is not turned by any heading.
        Shot(WrapSub(b->x, m_offset[l]), b->y, 0, WrapNeg(m_speed[l]));
        Shot(WrapAdd(b->x, m_offset[l]), b->y, 0, WrapNeg(m_speed[l]));
    }
}

CWeaponType6::CWeaponType6(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : CKindWeapon(owner, layer, engine, enemy, record)
{
    CByteCursor c = m_record;
    ReadRow(c, m_count);
    ReadSpeedRow(c, m_speed);
    ReadSprites(c, m_sprites);
}

void CWeaponType6::Ring(i32 x, i32 y)
{
    // The count is a byte; 65536 / n comes from the reciprocal table, whose
    // entry for 0 is 0. A count of 0 fires nothing, yet sounds like any ring.
    const int l = LevelIndex();
    // A count of 260 masks to 4.
    const i32 n = m_count[l] & 0xFF;
    // Shifting 65536 / n by 8 puts one n-th of a turn into bits 16 to 23: n = 4 gives step
    // 0x400000 and angle bytes 0, 64, 128 and 192.
    const u32 step = static_cast<u32>(Recip(n)) << 8;
    u32 angle = 0;
    for (i32 i = 0; i < n; ++i)
    {
        const i32 a = static_cast<i32>((angle >> 16) & 255u);
        Shot(x, y, CosPart(a, m_speed[l]), SinPart(a, m_speed[l]));
        angle += step;
    }
    PlayGameSound(m_engine, kSoundEnemyShot2, kRingPriority);
}

void CWeaponType6::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)dx, (void)dy, (void)source;
    Ring(x, y);
}

void CWeaponType6::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
        Ring(b->x, b->y);
}

CWeaponType7::CWeaponType7(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : CKindWeapon(owner, layer, engine, enemy, record)
{
    CByteCursor c = m_record;
    ReadSpeedRow(c, m_speed);
    ReadHalfRow(c, m_burst, true);
    ReadSprites(c, m_sprites);
}

void CWeaponType7::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    if (const CBody* b = BodyOf(source))
    {
        // The burst's first shot is silent; the later ones sound.
        new (m_engine) CSalvoFollow(m_engine, Salvo(m_burst[LevelIndex()]), dx, dy, *b);
        // With a source, the salvo starts from the source's body and the point x, y goes unused.
        return;
    }
    // Without a source, one shot leaves the point with the given velocity, and it sounds.
    Shot(x, y, dx, dy);
    PlayGameSound(m_engine, kSoundEnemyShot2, kEnemyShotPriority);
}

void CWeaponType7::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
        Shot(b->x, b->y, 0, WrapNeg(m_speed[LevelIndex()]));
    PlayGameSound(m_engine, kSoundEnemyShot, kEnemyShotPriority);
}

CWeaponType8::CWeaponType8(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : CDroppableWeapon(owner, layer, engine, enemy, record)
{
    CByteCursor c = m_record;
    ReadSpeedRow(c, m_speed);
    ReadRow(c, m_count);
    ReadRow(c, m_particleKind);
    ReadRow(c, m_particleInterval);
    m_chance.Read(c);
    ReadSprites(c, m_sprites);
    ReadSprites(c, m_particles);
}

void CWeaponType8::Fan(i32 x, i32 y)
{
    // n shots over 40 angle steps, centred on straight up for an odd count
    // and half a step to the left for an even one. The count is a byte; a
    // count of 0 fires nothing (its reciprocal-table entry is 0).
    const int l = LevelIndex();
    const i32 n = m_count[l] & 0xFF;
    // Recip(n) x 40 is the gap between shots in 16.16 angle steps; the start lies n / 2 gaps to
    // the left.
    const i32 step = WrapMul(Recip(n), kFanSteps);
    i32 angle = WrapMul(-(n >> 1), step);
    for (i32 i = 0; i < n; ++i)
    {
        // A quarter turn back puts relative angle 0 at step 192; n = 3 gives steps 178, 192 and
        // 205, since the arithmetic shift rounds -13.3 down to -14. Only x takes the angle; y is
        // always the negated speed, so every wave rises at the same rate.
        const i32 d = (Sar(angle, 16) - 64) & 255;
        auto* wave = new (m_engine) CWaveShot(m_layer, m_engine, m_enemy, x, y, CosPart(d, m_speed[l]),
                                              WrapNeg(m_speed[l]), LevelSprite(), m_bulletExplosion);
        if (wave)
        {
            wave->damage = LevelDamage();
            // Each wave carries the level's particle sprite, interval and kind.
            wave->SetParticles(m_particles[l], m_particleInterval[l], static_cast<u16>(m_particleKind[l]));
        }
        angle = WrapAdd(angle, step);
    }
}

void CWeaponType8::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)dx, (void)dy, (void)source;
    Fan(x, y);
}

void CWeaponType8::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
        Fan(b->x, b->y);
}

CWeaponType9::CWeaponType9(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : CDroppableWeapon(owner, layer, engine, enemy, record)
{
    CByteCursor c = m_record;
    m_chance.Read(c);
    ReadSprites(c, m_sprites);
}

void CWeaponType9::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)dx, (void)dy, (void)source;
    // Every segment gets a pointer to m_beamFrame, so all of them share the frame counter the
    // weapon holds; a segment's own velocity is 0, 0.
    auto* beam = new (m_engine) CLaserBeamShot(m_layer, 0, m_engine, m_enemy, x, y, 0, 0, LevelSprite(),
                                               m_bulletExplosion, &m_beamFrame);
    if (beam)
        beam->damage = LevelDamage();
}

void CWeaponType9::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
        FireAt(b->x, WrapSub(b->y, kAbove), 0, 0, ownerBody);
}

void CWeaponType10::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)dx, (void)dy;
    // The missile leaves at the source's full 8.8 heading, 0 without a source; the given velocity
    // is ignored.
    Missile(x, y, HeadingOf(source));
}

void CWeaponType10::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
        Missile(b->x, b->y, b->auxC);
    PlayGameSound(m_engine, kSoundMissile, kMissilePriority);
}

void CWeaponType11::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)dx, (void)dy;
    const i32 heading = HeadingOf(source);
    const i32 a = AngleByte(heading);
    // m_side holds data only for kind 11, whose constructor asks CMissileWeapon for the side row.
    const i32 offset = Sar(m_side[LevelIndex()], 8);
    const i32 ox = WrapMul(FixCos(a), offset), oy = WrapMul(FixSin(a), offset);
    // The pair leaves the other way round from kind 5's: the plus side first.
    Missile(WrapAdd(x, ox), WrapAdd(y, oy), heading);
    Missile(WrapSub(x, ox), WrapSub(y, oy), heading);
}

CWeaponType12::CWeaponType12(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : CKindWeapon(owner, layer, engine, enemy, record)
{
    CByteCursor c = m_record;
    ReadHalfRow(c, m_burst, true);
    // The beam argument byte is followed by 3 skipped bytes, so sprites start 4 bytes after the
    // burst row.
    m_beamArgument = ReadU8(c);
    c.Skip(3);
    ReadSprites(c, m_sprites);
}

void CWeaponType12::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)x, (void)y;
    const CBody* b = BodyOf(source);
    if (!b)
        return;
    // x and y go unused: the salvo is placed from the source's body with the given velocity.
    SSalvoSettings s = Salvo(m_burst[LevelIndex()]);
    s.beamArgument = m_beamArgument;
    new (m_engine) CSalvoFollowShot(m_engine, s, dx, dy, *b);
}

void CWeaponType12::FireFrom(CGameObject* ownerBody)
{
    // Zero velocity leaves the burst at rest at the owner's body.
    FireAt(0, 0, 0, 0, ownerBody);
}

CWeaponType13::CWeaponType13(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record)
    : CKindWeapon(owner, layer, engine, enemy, record)
{
    CByteCursor c = m_record;
    ReadSpeedRow(c, m_speed);
    ReadHalfRow(c, m_burst, true);
    ReadRow(c, m_direction);
    ReadSprites(c, m_sprites);
}

void CWeaponType13::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)x, (void)y, (void)dx, (void)dy;
    const CBody* b = BodyOf(source);
    if (!b)
        return;
    // A fixed direction: the high byte of the level's 8.8 angle.
    const i32 a = (m_direction[LevelIndex()] >> 8) & 255;
    // Direction 0x4080 gives step 64 above; the salvo starts at the body and moves along that step
    // at GetShotSpeed, this level's speed.
    const i32 speed = GetShotSpeed();
    new (m_engine)
        CSalvoFixed(m_engine, Salvo(m_burst[LevelIndex()]), b->x, b->y, CosPart(a, speed), SinPart(a, speed));
}

CWeaponType14::CWeaponType14(CGameObject* owner, u8 layer, CEngine* engine, u8 enemy, CByteCursor record,
                             const CWeaponRecords& records)
    : CKindWeapon(owner, layer, engine, enemy, record), m_records(records)
{
    CByteCursor c = m_record;
    ReadSpeedRow(c, m_speed);
    ReadRow(c, m_factor);
    ReadHalfRow(c, m_burstKind, false);
    ReadHalfRow(c, m_life, false);
    ReadHalfRow(c, m_burstLevel, false);
    ReadHalfRow(c, m_burstCount, false);
    ReadSprites(c, m_sprites);
}

STimedBurst CWeaponType14::Burst() const
{
    const int l = LevelIndex();
    STimedBurst b;
    b.life = m_life[l];
    b.speedFactor = m_factor[l];
    b.burstKind = m_burstKind[l];
    b.burstLevel = m_burstLevel[l];
    b.burstCount = m_burstCount[l];
    // The records travel with each timed shot so that, when it bursts, it can make a weapon of
    // burstKind at burstLevel.
    b.records = m_records;
    return b;
}

void CWeaponType14::Timed(i32 x, i32 y, i32 vx, i32 vy)
{
    auto* shot = new (m_engine)
        CTimedShot(m_layer, m_engine, m_enemy, x, y, vx, vy, LevelSprite(), m_bulletExplosion, Burst());
    if (shot)
        shot->damage = LevelDamage();
}

void CWeaponType14::FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source)
{
    (void)source;
    Timed(x, y, dx, dy);
}

void CWeaponType14::FireFrom(CGameObject* ownerBody)
{
    if (const CBody* b = BodyOf(ownerBody))
        Timed(b->x, b->y, 0, WrapNeg(m_speed[LevelIndex()]));
}
