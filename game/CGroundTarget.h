// A ground target (object type 52): an armed object on the ground. It waits
// until the view scrolls near it, then follows its trajectory at a fixed
// speed, turns its turret towards the player's ship and fires its weapon at
// a fixed rate. Player shots wear its hit points down; at zero it becomes a
// smoking wreck and pays out score, kill weight, score stars, perhaps a
// bonus and a shock wave. A target may stand in depth: it is then drawn and
// hit at a perspective-shifted place.
//
// Level record (from record offset 6): u8 not read, u8 layer (0..8), i16 x,
// i16 y (world pixels, the trajectory's start).
// Template (from template offset 8; offsets below count from the template's
// first byte): 8 i16 depth z (8.8); 10 2 bytes; 12 u16 weapon kind; 14 u16
// weapon level (low byte); 16 2 bytes; 18 u16 trajectory id; 20 u32 speed
// (24.8 a frame); 24 i16 fire-rate term; 26 2 bytes; 28 u8 bonus flag; 29 u8
// wreck-below flag; 30 u16 bonus record id; 32 u16 base fire rate (8.8 shots
// per 1800 frames); 34 u8 star count; 35 u8 shock-wave flag; 36 i16 hit
// points (also the kill weight); 38 u8 turret frame mode; 39 1 byte; 40 u16
// explosion template id; 42 i16 activation distance (pixels); 44 i16 gun
// distance (pixels); 46 u16 score; 48 u32 exhaust damping; 52 u32 exhaust
// interval; 56 u32 exhaust depth speed; 60 u32 smoke drift randomness; 64
// u32 not used; 68 u32 smoke drift maximum; 72 u32 not used; 76 u32 smoke
// interval; 80 six sprite records: body, base, turret, wreck, wreck smoke,
// exhaust.
#pragma once

#include "game/CGroundGunner.h"

class CGroundTarget : public CGroundGunner
{
public:
    // record: the level record from offset 6; templ: the template from offset
    // 8. Appends itself to the current level's object list.
    CGroundTarget(CEngine* engine, CByteCursor record, CByteCursor templ);

    i32 GetType() const override { return kObjectGroundTarget; }

    // Takes `damage` off the hit points: a hit flash, or the kill rewards at 0.
    void TakeHit(u16 damage) override;

    i16 HitPoints() const { return m_hitPoints; }
    i16 KillWeight() const { return m_killWeight; }
    const CSprite* BodySprite() const { return m_body.sprite; }

private:
    i16 m_hitPoints = 0, m_killWeight = 0;
};
