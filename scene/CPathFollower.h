// A path follower (object type 9): a sprite that flies along the waypoints of
// a trajectory, turning toward the next one at a limited rate, from a level
// or menu-page record and its template.
#pragma once

#include "engine/ByteStream.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"
#include "scene/CTurnRate.h"

class CTrajectory;

class CPathFollower : public CGameObject
{
public:
    static constexpr u16 kNoTrajectory = 0xBADA;
    static constexpr i32 kReachDistance = 5;       // pixels on each axis
    static constexpr u16 kRestartAtStart = 0x100;  // past the last waypoint: back onto waypoint 0
    static constexpr u16 kHoldX = 0x40;            // the drawn x stays where it is
    static constexpr u16 kHoldY = 0x80;
    static constexpr int kSetupSteps = 64;  // turns toward the first target at start

    // record: from its type byte (layer u8, above 8 taken as 7; x i16, y i16
    // in pixels); templ: z i16, 2 bytes not read, a sprite record, trajectory
    // id u16, speed i16, flags u16. Adds itself to the end of the current
    // level's active list. Without a trajectory (id 0xBADA, or none made) the
    // follower stays where its record put it.
    CPathFollower(CEngine* engine, CByteCursor record, CByteCursor templ);
    ~CPathFollower() override;

    void Update() override;
    // Plays the second animation (its angle sets the heading); ends when it
    // has played through, else queues the sprite turned by the heading.
    void Draw() override;
    i32 GetType() const override { return kObjectPathFollower; }

    const CBody& Body() const { return m_body; }
    i32 Heading() const { return m_body.auxC; }
    const CTurnRate& TurnRate() const { return m_turn; }
    int TargetIndex() const { return m_target; }
    i32 TargetX() const { return m_targetX; }
    i32 TargetY() const { return m_targetY; }
    i32 DrawnX() const { return m_drawnX; }
    i32 DrawnY() const { return m_drawnY; }
    i32 Z() const { return m_z; }
    i16 Speed() const { return m_speed; }
    u16 Flags() const { return m_flags; }
    u8 Layer() const { return m_layer; }
    u32 FrameCount() const { return m_frames; }
    const CTrajectory* Path() const { return m_path; }
    const CSprite* Sprite() const { return m_sprite.sprite; }

private:
    // Places the body on waypoint i and turns it toward its target.
    void StartAt(int i);
    void SetTarget(int i);
    // The sense of the turn toward the target: the cross product of the
    // heading's direction and the way to the target.
    i32 Cross() const;
    void End();

    u8 m_layer = 0;
    int m_target = 0;
    i32 m_targetX = 0, m_targetY = 0;  // pixels
    CTrajectory* m_path = nullptr;
    CBody m_body;  // auxA: the height; auxC: the heading (8.8 of the 256-step turn)
    CTurnRate m_turn;
    SAnimatedSprite m_sprite;
    CHeapAnimSequencer* m_drawAnimation = nullptr;  // the second animation, a copy of the first
    u16 m_flags = 0;
    i32 m_drawnX = 0, m_drawnY = 0;  // 24.8
    i32 m_z = 0;                     // 24.8
    i16 m_speed = 0;                 // 24.8 a frame
    u32 m_frames = 0;
};
