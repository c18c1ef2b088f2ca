#include "scene/AnimatedSprite.h"

#include "graphics/CSprite.h"

#include <new>

namespace
{
bool Keep(SAnimatedSprite* s, CSprite* sprite, CHeapAnimSequencer* animation)
{
    if (!sprite || !animation)
    {
        delete sprite;
        delete animation;
        return false;
    }
    s->sprite = sprite;
    s->animation = animation;
    animation->Start(sprite->animTable, sprite->animTableSize);
    return true;
}
}  // namespace

bool SAnimatedSprite::Make(CEngine* engine, CByteCursor& record)
{
    Free();
    // Read into a local sprite first, so the record is stepped over even
    // when the heap has no room and the caller's later fields stay in place.
    CSprite read(engine);
    read.SetFromRecord(record);
    return MakeFrom(engine, read);
}

bool SAnimatedSprite::MakeFrom(CEngine* engine, const CSprite& other)
{
    Free();
    return Keep(this, new (engine) CSprite(other), new (engine) CHeapAnimSequencer(engine));
}

void SAnimatedSprite::Free()
{
    delete sprite;
    delete animation;
    sprite = nullptr;
    animation = nullptr;
}

u16 SAnimatedSprite::Step()
{
    if (!sprite || !animation)
        return 0;
    sprite->SelectFrame(static_cast<u8>(animation->CurrentFrame()));
    if (animation->flags & CAnimSequencer::kFlagBlendNew)
    {
        sprite->blend = animation->blendValue;
        animation->flags &= ~CAnimSequencer::kFlagBlendNew;
    }
    return animation->flags;
}
