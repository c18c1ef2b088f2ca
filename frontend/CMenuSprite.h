// The menu sprite (record type 43): an animated sprite that flies along the
// waypoints of a path with turn-rate steering, or spins, or stands still,
// and may slide in along a second path when its page is entered. It is a
// full menu control (focus, key slots, state colours, a bound value that
// checks it) and ends itself when its animation has played through.
//
// Record (little-endian, read when made): 1 byte not read, u8 draw layer,
// i16 x, i16 y (pixels), the common control record, u32 phase step, u16 path
// id (made at x, y), i16 speed (24.8 a frame), u16 window path id (made at
// 0, 0), u16 window delay (frames), u8 sprite flags (bit 0 keep x, bit 1
// keep y, bit 2 loop the path and slide in, bit 3 restart the animation each
// lap), 3 bytes not read, then a sprite record (CSprite::SetFromRecord).
#pragma once

#include "frontend/CMenuControl.h"
#include "scene/AnimatedSprite.h"
#include "scene/CTurnRate.h"

class CSprite;
class CTrajectory;

class CMenuSprite : public CMenuControl
{
public:
    static constexpr u8 kKeepX = 1;
    static constexpr u8 kKeepY = 2;
    static constexpr u8 kLoop = 4;  // loop the path; the slide-in window is on
    static constexpr u8 kRestartAnimation = 8;
    static constexpr i32 kReach = 6400;  // 25 pixels (24.8) on each axis
    static constexpr i32 kWindowFrames = 200;
    static constexpr int kSetupSteps = 64;

    // Reads the whole record. A sprite the heap has no room for (or a
    // record too short for one, or one whose frame set has no frames)
    // leaves the control without a picture: it neither draws nor is hit.
    CMenuSprite(CEngine* engine, CByteCursor body);
    ~CMenuSprite() override;

    // The record was read when the control was made: only the host is kept.
    CByteCursor Load(CByteCursor c, CMenuControlHost* host) override;
    void Update() override;
    void Draw() override;
    // Once its animation has played through: no key, no hit.
    u32 HandleKey(u32 key, SMenuRequest* request) override;
    bool HitTest(i32 px, i32 py) override;
    void OnPageEnter() override;
    i32 GetType() const override { return kObjectMenuSprite; }

    u16 WaypointIndex() const { return m_waypoint; }
    i32 TargetX() const { return m_targetX; }
    i32 TargetY() const { return m_targetY; }
    bool WindowEnabled() const { return m_windowEnabled != 0; }
    u16 WindowDelay() const { return m_windowDelay; }
    i16 WindowFrame() const { return m_windowFrame; }
    const CBody& Body() const { return m_body; }
    i32 Heading() const { return m_heading; }
    const CTurnRate& TurnRate() const { return m_turn; }
    const CTrajectory* Path() const { return m_path; }
    const CTrajectory* WindowPath() const { return m_window; }
    i32 Speed() const { return m_speed; }
    u32 PhaseStep() const { return m_phaseStep; }
    u32 Phase() const { return m_phase; }
    u8 SpriteFlags() const { return m_spriteFlags; }
    i32 DrawnX() const { return m_drawnX; }
    i32 DrawnY() const { return m_drawnY; }
    CSprite* Sprite() const { return m_anim.sprite; }
    const CAnimSequencer* Animation() const;
    u8 Layer() const { return m_layer; }
    // Its animation has played through (it leaves, or has left, the list).
    bool Ending() const { return m_ending != kEndingNone; }
    bool IsLeaving() const override { return Ending(); }

    u8 screenCoords = 1;
    u8 visible = 1;
    u8 animate = 1;

private:
    // Puts the body on waypoint i, aims at the next one (the first after
    // the last) and turns the heading toward it.
    void StartAt(int i);
    // Puts the body on waypoint i; nothing else changes.
    void PlaceAt(int i);
    void SetTarget(int i);
    // The sense of the turn toward the target: the cross product of the
    // heading's direction and the way to the target, in pixels.
    i32 Cross() const;
    // The slide-in offset of this frame (pixels); counts the window frame.
    void WindowOffset(i32* dx, i32* dy);
    void Queue(int layer, i32 px, i32 py, int mode);
    // The animation has played through: its last frame is queued this
    // frame, and the sprite leaves at its next update.
    void ShowLastFrame();
    // Off the object list and into deferred deletion; the navigator lets go
    // of it first (its focus and a pending change's target).
    void End();

    u16 m_waypoint = 0;
    i32 m_targetX = 0, m_targetY = 0;  // 24.8
    CTrajectory* m_window = nullptr;   // owned
    u8 m_windowEnabled = 0;
    u16 m_windowDelay = 0;
    i16 m_windowFrame = -1;
    CBody m_body;
    i32 m_heading = 0;  // 8.8 of the 256-step turn
    CTurnRate m_turn;
    CTrajectory* m_path = nullptr;  // owned
    i32 m_speed = 0;                // 24.8 a frame
    u32 m_phaseStep = 0;
    u32 m_phase = 0;
    u8 m_spriteFlags = 0;
    i32 m_drawnX = 0, m_drawnY = 0;  // 24.8
    SAnimatedSprite m_anim;          // sprite and animation, owned
    u8 m_layer = 0;
    enum Ending : u8
    {
        kEndingNone = 0,
        kEndingShown = 1,  // the last frame is queued: it goes at the next update
        kEndingGone = 2,   // off the list, waiting for deletion
    };
    u8 m_ending = kEndingNone;
};
