// A human to rescue (object type 36): a person on the ground who walks along
// a trajectory once the view reaches them. The player's ship rescues them by
// touching them; a player shot can kill them. Their box is registered as a
// target box (shots hit it) and as a contact box (the ship touches it).
//
// Level record (from record offset 6): u8 not read, u8 layer (0..8), i16 x,
// i16 y (world pixels, the trajectory's start). Template (offsets count from
// the template's first byte; read from 8): 8 u16 trajectory id; 10 i16 hit
// points; 12 u32 walking speed (24.8 a frame, held at kMaxSpeed); 16 u16
// explosion id (when killed); 18 i16 activation distance (pixels); 20 i16
// rescue score; 22 i16 kill score (both signed); 24 two sprite records:
// walking, dead.
#pragma once

#include "engine/ByteStream.h"
#include "game/GroundRules.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"
#include "scene/CTurnRate.h"

class CTrajectory;

class CHuman : public CGameObject
{
public:
    static constexpr i32 kWaypointTolerance = GroundRules::kGroundTolerance;  // pixels, inclusive
    // The text templates of the two pop-ups.
    static constexpr u32 kRescuedText = 2, kKilledText = 0;

    // record: the level record from offset 6; templ: the template from offset
    // 8. Appends itself to the current level's object list.
    CHuman(CEngine* engine, CByteCursor record, CByteCursor templ);
    ~CHuman() override;

    void Update() override;
    void Draw() override;
    // The ship rescues, a shot wounds or kills; nothing once done.
    void OnCollide(const CHitBox* other) override;
    i32 GetType() const override { return kObjectHuman; }
    CBody* GetBody() override { return &body; }

    void StartAtWaypoint(int index, bool advance);
    // A shot of `damage`: a flash, or the human's death at 0.
    void TakeHit(u16 damage);
    void Rescue();

    bool Active() const { return m_active != 0; }
    bool Done() const { return m_done != 0; }
    bool Killed() const { return m_killed != 0; }
    bool Stopped() const { return m_stopped != 0; }
    u8 Layer() const { return m_layer; }
    i16 HitPoints() const { return m_hitPoints; }
    u32 Speed() const { return m_speed; }
    i16 RescueScore() const { return m_rescueScore; }
    i16 KillScore() const { return m_killScore; }
    u16 ExplosionId() const { return m_explosionId; }
    i16 ActivationDistance() const { return m_activation; }
    const SWaypoint& Waypoint() const { return m_waypoint; }
    const CTrajectory* Trajectory() const { return m_trajectory; }
    const CSprite* Sprite() const { return m_sprite.sprite; }

    CBody body;  // heading in auxC, depth 0
    CHitBox box;

private:
    void Kill();
    void Popup(u32 textId);

    SWaypoint m_waypoint;
    CTrajectory* m_trajectory = nullptr;
    u32 m_frames = 0;
    u8 m_done = 0;
    u8 m_killed = 0;
    CTurnRate m_turn;
    SAnimatedSprite m_sprite;
    CByteCursor m_deadRecord;
    u16 m_explosionId = 0;
    u32 m_speed = 0;
    u8 m_active = 0;
    u8 m_stopped = 0;
    i16 m_activation = 0;
    i16 m_hitPoints = 0;
    u8 m_layer = 0;
    i16 m_rescueScore = 0, m_killScore = 0;
};
