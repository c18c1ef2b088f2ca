// A ground vehicle (object type 27): a tank-like enemy. It drives along its
// trajectory, turns its turret towards the player's ship and fires its
// weapon. Player shots first wreck the turret, and only then wear the hull
// down; a vehicle may be set to stop once its turret is wrecked. Waking,
// leaving, depth, the hit flash, the particle streams and the kill rewards
// follow the shared ground rules.
//
// Level record (from record offset 6): u8 not read, u8 layer (0..8), i16 x,
// i16 y (world pixels, the trajectory's start).
// Template (offsets count from the template's first byte; read from 8): 8
// i16 depth z (8.8); 10 2 bytes; 12 u16 weapon kind; 14 u16 weapon level
// (low byte); 16 u16 turret explosion id; 18 u16 trajectory id; 20 u32
// speed (24.8 a frame); 24 i16 fire-rate term; 26 2 bytes; 28 u8 bonus flag;
// 29 u8 wreck-below flag; 30 u16 bonus record id; 32 u16 base fire rate (8.8
// shots per 1800 frames); 34 u8 star count; 35 u8 shock-wave flag; 36 i16
// hull hit points; 38 u8 turret frame mode; 39 u8 stop flag; 40 u16 hull
// explosion id; 42 i16 activation distance; 44 i16 gun distance; 46 u16
// score; 48 u16 turret hit points; 50 2 bytes; 52 u32 exhaust damping; 56
// u32 exhaust interval; 60 u32 exhaust depth speed; 64 u32 smoke drift
// randomness; 68 u32 not used; 72 u32 smoke drift maximum; 76 u32 not used;
// 80 u32 smoke interval; 84 seven sprite records: hull, base, turret, hull
// wreck, turret wreck, wreck smoke, exhaust.
#pragma once

#include "game/CGroundGunner.h"

class CGroundVehicle : public CGroundGunner
{
public:
    // record: the level record from offset 6; templ: the template from offset
    // 8. Appends itself to the current level's object list.
    CGroundVehicle(CEngine* engine, CByteCursor record, CByteCursor templ);

    i32 GetType() const override { return kObjectGroundVehicle; }
    // What a homing missile weighs it by: its total hit points (hull and
    // turret as the template gives them) while it is awake; 0 before.
    i32 GetTargetPriority() const override;

    // A shot of `damage`: the turret takes it while it stands, else the hull.
    void TakeHit(u16 damage) override;

    i16 HullHitPoints() const { return m_hullHitPoints; }
    u16 TurretHitPoints() const { return m_turretHitPoints; }
    i32 KillWeight() const { return m_killWeight; }
    u16 TurretExplosionId() const { return m_turretExplosionId; }
    u16 HullExplosionId() const { return m_explosionId; }
    const CSprite* HullSprite() const { return m_body.sprite; }

private:
    i16 m_hullHitPoints = 0;
    u16 m_turretHitPoints = 0;
    // Hull plus turret hit points as read: wider than either, so the sum of
    // a large hull and a large turret does not wrap.
    i32 m_killWeight = 0;
    u16 m_turretExplosionId = 0;
};
