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

#include "engine/ByteStream.h"
#include "game/GroundRules.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"
#include "scene/CTurnRate.h"

class CTrajectory;
class CWeapon;

class CGroundTarget : public CGameObject
{
public:
    static constexpr i32 kWaypointTolerance = GroundRules::kGroundTolerance;  // pixels, inclusive
    static constexpr i32 kFirstFireCount = 15;

    // record: the level record from offset 6; templ: the template from offset
    // 8. Appends itself to the current level's object list.
    CGroundTarget(CEngine* engine, CByteCursor record, CByteCursor templ);
    ~CGroundTarget() override;

    void Update() override;
    void Draw() override;
    // Only player shots reach a target's box; a dead target ignores them.
    void OnCollide(const CHitBox* other) override;
    i32 GetType() const override { return kObjectGroundTarget; }
    void GetShotVelocity(i32* dx, i32* dy) override;
    CBody* GetBody() override { return &body; }

    // Takes `damage` off the hit points: a hit flash, or the kill rewards at 0.
    void TakeHit(u16 damage);
    // Places the target at waypoint `index` with its heading towards the next.
    void StartAtWaypoint(int index, bool advance);
    // The target's weapon from now on (owned); the one it had is deleted.
    void ReplaceWeapon(CWeapon* weapon);

    bool Active() const { return m_active != 0; }
    bool Dead() const { return m_dead != 0; }
    bool Stopped() const { return m_stopped != 0; }
    u8 Layer() const { return m_layer; }
    i16 HitPoints() const { return m_hitPoints; }
    i16 KillWeight() const { return m_killWeight; }
    i32 FireInterval() const { return m_fireInterval; }
    i32 FireCounter() const { return m_fireCounter; }
    i32 TurretAngle() const { return m_turretAngle; }
    i32 OffsetX() const { return m_offsetX; }
    i32 OffsetY() const { return m_offsetY; }
    u32 Speed() const { return m_speed; }
    const SWaypoint& Waypoint() const { return m_waypoint; }
    const SPerspective& Perspective() const { return m_perspective; }
    const CWeapon* Weapon() const { return m_weapon; }
    const CTrajectory* Trajectory() const { return m_trajectory; }
    const CSprite* BodySprite() const { return m_body.sprite; }
    const CSprite* BaseSprite() const { return m_base.sprite; }
    const CSprite* TurretSprite() const { return m_turret.sprite; }

    CBody body;  // depth z in auxA, heading in auxC
    CHitBox box;

private:
    void ReadTemplate(CByteCursor& c, i32 x, i32 y);
    void ReadSprites(CByteCursor& c);
    void SetFireInterval(i16 templateTerm, u16 baseRate);
    void Kill();

    SWaypoint m_waypoint;
    CTrajectory* m_trajectory = nullptr;
    u32 m_frames = 0;
    u8 m_dead = 0;
    CTurnRate m_turn;
    SAnimatedSprite m_body, m_base, m_turret;
    CByteCursor m_wreckRecord;
    SExhaustStream m_exhaust;
    SWreckSmoke m_smoke;
    SPerspective m_perspective;
    i32 m_offsetX = 0, m_offsetY = 0;
    CWeapon* m_weapon = nullptr;
    CLaunchBody m_launch;
    u16 m_weaponLevel = 0;
    u32 m_speed = 0;
    u8 m_active = 0;
    i32 m_turretAngle = 0;
    u8 m_stopped = 0;
    i16 m_activation = 0;
    i16 m_hitPoints = 0, m_killWeight = 0;
    u8 m_turretFrameMode = 0, m_layer = 0, m_starCount = 0, m_bonusFlag = 0, m_wreckBelow = 0,
       m_shockWave = 0;
    u16 m_bonusId = 0;
    u16 m_explosionId = 0;
    i16 m_gunDistance = 0;
    i32 m_fireInterval = -1;
    i32 m_fireCounter = kFirstFireCount;
    u16 m_score = 0;
};
