// Shots: every projectile of the game is a shot actor (object type 25). The
// weapons and the burst emitters make them; each registers one hit box a
// frame in the player-shot or enemy-shot array, and on a hit leaves an
// explosion emitter. CShot does the common work; four subclasses change the
// flight:
//   CLaserBeamShot  beam segments that climb on the player's x,
//   CWaveShot       passes through its targets and trails particles,
//   CHomingMissile  steers toward a target for a limited time,
//   CTimedShot      slows or speeds by a factor and bursts into a ring.
//
// A shot always ends by unlink plus deferred delete, so the object list
// deletes it after its pass.
#pragma once

#include "engine/ByteStream.h"
#include "game/CWeapon.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"

class CShot : public CGameObject
{
public:
    static constexpr u8 kEnemyGrace = 30;  // frames an enemy shot may stay off view
    static constexpr i32 kBoxTop = 14;     // no box above view top + 14 pixels

    // Enters itself in the object list: an enemy shot at the tail, a player
    // shot at the head; a player shot counts as fired, and as in flight
    // until it hits something or ends.
    CShot(u8 layer, CEngine* engine, u8 enemy, i32 x, i32 y, i32 vx, i32 vy, CByteCursor spriteRecord,
          u16 explosionId);
    ~CShot() override;

    void Update() override;
    void Draw() override;
    void OnCollide(const CHitBox* other) override;
    i32 GetType() const override { return kObjectShot; }
    CBody* GetBody() override { return &body; }

    bool IsEnemy() const { return m_enemy != 0; }
    u8 Grace() const { return m_grace; }
    u8 Layer() const { return m_layer; }
    u16 ExplosionId() const { return m_explosionId; }
    const CSprite* Sprite() const { return m_sprite.sprite; }

    CBody body;
    CHitBox box;
    u16 damage = 1;  // read by what the shot hits

protected:
    void RegisterBox();
    // The other party is the player's ship while it blinks after a lost life.
    static bool PassesThrough(const CHitBox* other);
    // Unlinks and defers the delete of this shot.
    void End();
    // Leaves an explosion emitter of the shot's template at its position.
    void Explode();
    // Advances the animation and selects its frame; counts the grace down.
    void Animate();
    // Queues the sprite at (x, y) (24.8), turned by the heading when
    // `rotated`; the answer's low byte is 0 when it is off view.
    u32 DrawSprite(i32 x, i32 y, bool rotated);
    // A shot not drawn (off view) after its grace ends.
    void LeaveIfOffView(u32 drawn);
    // A player shot's flight is over: it hit something (the first hit only,
    // however many things a wave goes through), or it ended without a hit
    // and counts as lost.
    void Land(bool hit);

    u8 m_grace;
    u8 m_enemy;
    SAnimatedSprite m_sprite;
    u16 m_explosionId;
    u8 m_layer;
    u8 m_flying = 0;  // a player shot in the ship's count of shots in flight
};

// A laser-beam segment. A player beam stays on the ship's x and climbs its own
// height less 3 pixels a frame; an enemy beam runs sideways. While segments
// exist the looped beam sound plays.
class CLaserBeamShot : public CShot
{
public:
    static constexpr i32 kBoxTop = 20;
    static constexpr i32 kViewCentre = 152;

    // The segment shows frame *frameCounter; the counter moves on, wrapping
    // at the frame count, so consecutive segments cycle through the frames.
    CLaserBeamShot(u8 layer, u8 unused, CEngine* engine, u8 enemy, i32 x, i32 y, i32 vx, i32 vy,
                   CByteCursor spriteRecord, u16 explosionId, u8* frameCounter);
    ~CLaserBeamShot() override;

    void Update() override;
    void Draw() override;
    bool LeftStart() const { return m_direction != 0; }

private:
    u8 m_direction;  // 1 when made left of the frame-buffer centre
};

// A shot that passes through what it hits and trails particles.
class CWaveShot : public CShot
{
public:
    CWaveShot(u8 layer, CEngine* engine, u8 enemy, i32 x, i32 y, i32 vx, i32 vy, CByteCursor spriteRecord,
              u16 explosionId);
    ~CWaveShot() override;

    void Draw() override;
    void OnCollide(const CHitBox* other) override;
    void SetParticles(CByteCursor record, i32 interval, u16 kind);

private:
    CByteCursor m_particleRecord;
    i32 m_countdown = 1;
    i32 m_interval = 0;
    u16 m_kind = 0;
};

// What a missile copies from its weapon at its level.
struct SMissileParams
{
    CByteCursor sprite;
    u16 explosionId = 0;
    u8 level = 0;
    i32 angle = 0;  // 8.8 heading at launch
    i32 tracking = 0;
    i32 speed = 0;
    i32 speedFactor = 256;
    i32 speedLimit = 0;
    u32 rowsA = 0;  // R4 (low half), R2 (high half): carried, not read in flight
    u32 rowsB = 0;  // R3 (low half), R1 (high half)
    i32 particleInterval = 0;
    i32 particleKind = 0;
    CByteCursor particleSprite;
};

// The priority of a target for a player's missile; 0 or less is never chosen.
// Enemy ships, ground vehicles, bosses and boss parts answer through their
// GetTargetPriority; every other type answers 0.
i32 TargetPriority(const CGameObject* obj);

class CHomingMissile : public CShot
{
public:
    static constexpr u16 kLife = 120;
    static constexpr i32 kTurnStep = 17;
    static constexpr i32 kTurnLimit = 1024;  // the rate grows while below this

    CHomingMissile(u8 layer, CEngine* engine, u8 enemy, i32 x, i32 y, const SMissileParams& params);

    void Update() override;
    void Draw() override;

    // A frame's speed from the last: (speed x factor) >> 8, a slowing missile
    // (factor 256 or less) held at or above its limit, a speeding one at or
    // below it; within +-kMaxSpeed.
    static i32 NextMissileSpeed(i32 speed, i32 factor, i32 limit);

    i32 TurnRate() const { return m_turnRate; }
    i32 Speed() const { return m_params.speed; }
    u16 Life() const { return m_life; }
    const CGameObject* Target() const { return m_target; }
    const SMissileParams& Params() const { return m_params; }

private:
    void Track();
    void ChooseTarget();
    void Steer();

    SMissileParams m_params;
    CGameObject* m_target = nullptr;  // only read after the list says it lives
    u32 m_targetSerial = 0;           // tells the target from a later actor at its address
    i32 m_smoke = 1;
    i32 m_turnRate = 0;
    u16 m_life = kLife;
};

// What a timed shot needs for its burst, copied from the firing weapon when
// it is made, so the burst never reads the weapon (which may be gone).
struct STimedBurst
{
    u16 life = 0;  // frames; the row's u16 whole (40000 runs 40000 frames)
    i32 speedFactor = 256;
    u16 burstKind = 0;
    u16 burstLevel = 0;
    u16 burstCount = 0;
    CWeaponRecords records;
};

class CTimedShot : public CShot
{
public:
    CTimedShot(u8 layer, CEngine* engine, u8 enemy, i32 x, i32 y, i32 vx, i32 vy, CByteCursor spriteRecord,
               u16 explosionId, const STimedBurst& burst);

    void Update() override;
    u16 Life() const { return m_burst.life; }

    // A velocity component times the factor / 256 (truncated toward zero),
    // within +-kMaxSpeed.
    static i32 ScaledVelocity(i32 v, i32 factor);

private:
    void Burst();

    STimedBurst m_burst;
};
