// A sprite with its animation, both on the engine heap: what the generic
// actors (path follower, depth decoration, sprite object, decoration) show.
#pragma once

#include "engine/ByteStream.h"
#include "scene/CExplosion.h"

class CSprite;

struct SAnimatedSprite
{
    // The sprite from a record (the cursor moves past it) and its animation
    // started; false, with neither kept, when the heap has no room for both.
    bool Make(CEngine* engine, CByteCursor& record);
    // Binds a copy of another sprite and starts its animation table.
    bool MakeFrom(CEngine* engine, const CSprite& other);
    void Free();
    // One tick: the frame selected and a new blend value given to the
    // sprite. Returns the animation's flags after the tick.
    u16 Step();
    bool Ended() const { return animation && (animation->flags & ExplosionAnim::kPlayedThrough); }

    CSprite* sprite = nullptr;
    CHeapAnimSequencer* animation = nullptr;
};
