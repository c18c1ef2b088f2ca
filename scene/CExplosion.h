// A particle of the explosion pool: an animated sprite that drifts, slows
// down, spins and frees itself when its animation has played through.
#pragma once

#include "engine/CHeap.h"
#include "graphics/CAnimSequencer.h"

class CSprite;

// An animation sequencer on the engine heap (the sequencer itself is a plain
// member type).
class CHeapAnimSequencer : public CHeapObject, public CAnimSequencer
{
public:
    explicit CHeapAnimSequencer(CEngine* engine) : CAnimSequencer(engine) {}
};

// What the animations of explosions tell their owners through the sequencer's
// flags: the script ran past its last command (it has played through; the
// particle or sprite ends); the frame is hidden (the 0x82 toggle); the
// animation carries an angle (its 0x85 offset with selector 0).
namespace ExplosionAnim
{
constexpr u16 kPlayedThrough = CAnimSequencer::kFlagWrapped;
constexpr u16 kHidden = CAnimSequencer::kFlagToggle;
constexpr u16 kAngle = CAnimSequencer::kFlagOffset;

// The animation has ended: its script ran past its last command, or it has
// none at all (a sprite without an animation table, or with an empty one,
// plays as one zero-tick pass of its frame 0), so it cannot live for good.
inline bool Ended(const CAnimSequencer& animation)
{
    return (animation.flags & kPlayedThrough) || !animation.HasScript();
}
}  // namespace ExplosionAnim

class CExplosion : public CHeapObject
{
public:
    // A free particle with its sprite and animation, all on the engine heap;
    // null (and nothing kept) when any of the three finds no room.
    static CExplosion* Create(CEngine* engine);
    virtual ~CExplosion();
    CExplosion(const CExplosion&) = delete;
    CExplosion& operator=(const CExplosion&) = delete;

    // Made with the particle and kept for its whole life.
    CSprite* sprite = nullptr;
    CHeapAnimSequencer* animation = nullptr;
    i32 x = 0, y = 0;            // 24.8 level pixels
    i32 z = 0;                   // 24.8 height toward the viewer (the perspective shift)
    i16 vx = 0, vy = 0, vz = 0;  // 1/256 pixel a frame
    i16 damping = 0;             // speeds become v * damping / 256 each frame
    i16 spin = 0;                // 8.8 angle
    i16 spinRate = 0;
    u8 layer = 0;
    u8 flags = 0;
    u8 isFree = 1;
    u8 unscaled = 0;
    u8 frame = 255;  // the frame shown, 255 while free
    u16 age = 0;     // frames drawn since the spawn

private:
    CExplosion() = default;
};
