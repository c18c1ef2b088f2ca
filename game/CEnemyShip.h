// A flying enemy of a wave (object type 23), made by CWaveSpawner at the
// wave's start point. It flies its own walker over the wave's trajectory
// from waypoint to waypoint with turn-rate steering, tilts while turning,
// may zoom, casts a shadow and trails exhaust, fires its weapon on a timer
// and dies from player shots or from ramming the player's ship. It reports
// its end to its wave: shot down, or escaped (path end or fallen below the
// view, which also breaks the player's kill chain).
//
// Positions are 24.8 level pixels; the heading is an 8.8 angle (256 steps a
// turn, heading 0 flies up the screen) kept in the body's auxC.
#pragma once

#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"
#include "scene/CTurnRate.h"

class CWaveSpawner;
class CShipTemplate;
class CTrajectory;
class CSprite;
class CWeapon;

class CEnemyShip : public CGameObject
{
public:
    static constexpr i32 kArriveDistance = 0x1900;  // 25 px: a waypoint counts as reached
    static constexpr i32 kScrollStep = 160;         // the view's climb a frame (24.8)
    static constexpr u16 kNeverFires = 0xFFFF;
    static constexpr i32 kTurnLimit = 512;  // a turn faster than this tilts the sprite
    static constexpr u8 kTiltFrames = 4;
    static constexpr int kPreAimSteps = 64;

    // x, y: the wave's start point (24.8). Reads the wave's template,
    // trajectory, layer, flags and ship values; a wave without a template
    // makes a ship without pictures or weapon, and one without a trajectory
    // (or no room for the ship's own walker) a ship that stands still.
    CEnemyShip(CEngine* engine, i32 x, i32 y, CWaveSpawner* wave);
    ~CEnemyShip() override;

    void Update() override;
    void Draw() override;
    void OnCollide(const CHitBox* other) override;
    i32 GetType() const override { return kObjectEnemyShip; }
    // A homing missile weighs an enemy ship by its starting hit points.
    i32 GetTargetPriority() const override { return m_weight; }
    void GetShotVelocity(i32* dx, i32* dy) override;
    CBody* GetBody() override { return &body; }

    // Places the ship on waypoint index and turns its heading toward the
    // next waypoint; with advance, that next waypoint becomes the target.
    void SeekWaypoint(int index, bool advance);

    // The frames between shots for a fire rate (8.8 shots per 1800 frames);
    // kNeverFires for a rate of 0 or less.
    static u16 FireIntervalFor(i32 rate);

    CBody body;
    CWeapon* weapon = nullptr;  // owned; null when the template names no weapon

    // Read by tests.
    u16 WaypointIndex() const { return m_waypoint; }
    i32 TargetX() const { return m_targetX; }
    i32 TargetY() const { return m_targetY; }
    u16 FireInterval() const { return m_fireInterval; }
    i16 FireTimer() const { return m_fireTimer; }
    i16 HitPoints() const { return m_hitPoints; }
    i16 Weight() const { return m_weight; }
    const CShipTemplate* Template() const { return m_template; }
    bool IsDestroyed() const { return m_destroyed != 0; }
    u8 Layer() const { return m_layer; }
    i8 Tilt() const { return m_tilt; }
    i32 Scale() const { return m_scale; }
    i32 Speed() const { return m_speed; }
    u32 FrameCount() const { return m_frames; }
    const CTurnRate& TurnRate() const { return m_turn; }
    const CTrajectory* Trajectory() const { return m_trajectory; }
    CSprite* Sprite() const { return m_sprite; }
    CSprite* Shadow() const { return m_shadow; }

private:
    void MakeSprites();
    void MakeWeapon();
    u16 ComputeFireInterval() const;
    void ReadWaypoint(int index, i32* x, i32* y) const;
    void Fire();
    void RegisterBoxes();
    // Steps to the next waypoint once the target is reached; false when the
    // path is over (the ship has escaped).
    bool StepWaypoint();
    void Steer();
    bool BelowView() const;
    void Escape();
    void Leave();
    void TakeDamage(i32 amount);
    void Die();
    void UpdateTilt();
    void SpawnExhaustParticle();
    void DrawPictures();

    u16 m_waypoint = 0;
    i32 m_targetX = 0, m_targetY = 0;  // 24.8
    u32 m_frames = 0;
    i32 m_scale = 256;
    i32 m_scaleStep = 0;
    i32 m_scaleFrames = 0;
    u8 m_hasShadow = 0;
    i16 m_shadowX = 0, m_shadowY = 0;  // pixels
    i16 m_shadowScale = 256;
    u16 m_fireInterval = kNeverFires;
    u8 m_particleCounter = 0;
    CTrajectory* m_trajectory = nullptr;  // owned: the ship's own walker
    i32 m_pathShiftY = 0;                 // 24.8: how far the path has moved up with the view
    CHitBox m_box;
    CTurnRate m_turn;
    SAnimatedSprite m_exhaust;
    CSprite* m_sprite = nullptr;
    CSprite* m_shadow = nullptr;
    u8 m_tiltHalfRange = 0;
    u8 m_tiltTimer = kTiltFrames;
    i8 m_tilt = 0;
    i32 m_speed = 0;
    i16 m_hitPoints = 0;
    i16 m_weight = 0;
    u8 m_movesWithView = 0;
    u8 m_noContact = 0;
    u16 m_explosionId = 0;
    i16 m_fireTimer = 0;
    u8 m_layer = 0;
    u8 m_destroyed = 0;
    u8 m_gone = 0;  // escaped or shot down: reported to the wave once
    CShipTemplate* m_template = nullptr;
    CWaveSpawner* m_wave = nullptr;
    u32 m_waveSerial = 0;
};
