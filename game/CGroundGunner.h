// What a ground target and a ground vehicle share: an armed object on the
// ground that wakes when the view scrolls near it, follows its trajectory at
// a fixed speed, turns its turret towards the player's ship and fires at a
// fixed rate; when killed it becomes a smoking wreck and pays out its
// rewards. A vehicle's turret can be wrecked before its hull (and may then
// stop it); a target has no such stage, so its turret is never wrecked.
//
// Both templates (offsets from the template's first byte; read from 8): 8 i16
// depth z (8.8); 10 2 bytes; 12 u16 weapon kind; 14 u16 weapon level (low
// byte); 16 u16 turret explosion id (vehicle; target: 2 bytes); 18 u16
// trajectory id; 20 u32 speed (24.8 a frame, held at kMaxSpeed); 24 i16
// fire-rate term; 26 2 bytes; 28 u8 bonus flag; 29 u8 wreck-below flag; 30
// u16 bonus record id; 32 u16 base fire rate (8.8 shots per 1800 frames); 34
// u8 star count; 35 u8 shock-wave flag; 36 i16 (hull) hit points; 38 u8
// turret frame mode; 39 u8 stop flag (vehicle; target: 1 byte); 40 u16
// explosion id; 42 i16 activation distance (pixels); 44 i16 gun distance
// (pixels); 46 u16 score; the vehicle only: 48 u16 turret hit points, 50 2
// bytes; then four u32 words apart (exhaust damping, exhaust interval,
// exhaust depth speed, smoke drift randomness), a u32 not used, the smoke
// drift maximum (held at 0x7FFF), a u32 not used, the smoke interval; then
// the sprite records: body, base, turret, wreck, (the vehicle's turret
// wreck,) wreck smoke, exhaust.
#pragma once

#include "engine/ByteStream.h"
#include "game/GroundRules.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"
#include "scene/CTurnRate.h"

class CTrajectory;
class CWeapon;

class CGroundGunner : public CGameObject
{
public:
    static constexpr i32 kWaypointTolerance = GroundRules::kGroundTolerance;  // pixels, inclusive
    static constexpr i32 kFirstFireCount = 15;

    ~CGroundGunner() override;

    void Update() override;
    void Draw() override;
    // Only player shots reach the box; a dead gunner ignores them.
    void OnCollide(const CHitBox* other) override;
    void GetShotVelocity(i32* dx, i32* dy) override;
    CBody* GetBody() override { return &body; }

    // Takes a shot of `damage`.
    virtual void TakeHit(u16 damage) = 0;
    // Places the gunner at waypoint `index` with its heading towards the next.
    void StartAtWaypoint(int index, bool advance);
    // The gunner's weapon from now on (owned); the one it had is deleted.
    void ReplaceWeapon(CWeapon* weapon);

    bool Active() const { return m_active != 0; }
    bool Dead() const { return m_dead != 0; }
    bool Stopped() const { return m_stopped != 0; }
    bool TurretWrecked() const { return m_turretWrecked != 0; }
    bool StopsWhenWrecked() const { return m_stopFlag != 0; }
    u8 Layer() const { return m_layer; }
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
    const CSprite* BaseSprite() const { return m_base.sprite; }
    const CSprite* TurretSprite() const { return m_turret.sprite; }

    CBody body;  // depth z in auxA, heading in auxC
    CHitBox box;

protected:
    // What only the vehicle's template holds.
    struct STwoStage
    {
        u16 turretExplosionId = 0;
        u16 turretHitPoints = 0;
    };

    // record: the level record from offset 6 (u8 not read, u8 layer, i16 x,
    // i16 y: the trajectory's start).
    CGroundGunner(CEngine* engine, CByteCursor record);
    // Reads the template from offset 8 and the sprites, then starts the walk;
    // twoStage: the vehicle's layout. Returns the template's (hull) hit points.
    i16 ReadTemplate(CByteCursor templ, bool twoStage, STwoStage* stage);
    // The hit flash on the body and the turret.
    void Flash();
    // The turret's wreck: its explosion and picture; a vehicle set to stop
    // then stands.
    void WreckTurret(u16 explosionId);
    // The kill: sound, stars, explosion, wreck picture and the rewards.
    // ownBursts: every star flies a burst of its own (a vehicle's kill).
    void Kill(i32 killWeight, bool ownBursts);

    SAnimatedSprite m_body, m_base, m_turret;
    u8 m_dead = 0;
    u8 m_active = 0;
    u8 m_layer = 0;
    u16 m_explosionId = 0;
    u16 m_weaponLevel = 0;

private:
    void ReadSprites(CByteCursor& c, bool twoStage);
    void SetFireInterval(i16 templateTerm, u16 baseRate);

    i32 m_recordX = 0, m_recordY = 0;
    SWaypoint m_waypoint;
    CTrajectory* m_trajectory = nullptr;
    u32 m_frames = 0;
    u8 m_turretWrecked = 0;
    u8 m_stopFlag = 0;
    CTurnRate m_turn;
    CByteCursor m_wreckRecord, m_turretWreckRecord;
    SExhaustStream m_exhaust;
    SWreckSmoke m_smoke;
    SPerspective m_perspective;
    i32 m_offsetX = 0, m_offsetY = 0;
    CWeapon* m_weapon = nullptr;
    CLaunchBody m_launch;
    u32 m_speed = 0;
    i32 m_turretAngle = 0;
    u8 m_stopped = 0;
    i16 m_activation = 0;
    u8 m_turretFrameMode = 0, m_starCount = 0, m_bonusFlag = 0, m_wreckBelow = 0, m_shockWave = 0;
    u16 m_bonusId = 0;
    i16 m_gunDistance = 0;
    i32 m_fireInterval = -1;
    i32 m_fireCounter = kFirstFireCount;
    u16 m_score = 0;
};
