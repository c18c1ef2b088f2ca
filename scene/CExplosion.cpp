/*
 * Allocates a particle with its sprite and animation on the engine heap, undoing all of them if
 * any allocation fails.
 */
#include "scene/CExplosion.h"

#include "graphics/CSprite.h"

CExplosion* CExplosion::Create(CEngine* engine)
{
    CExplosion* p = new (engine) CExplosion();
    if (!p)
        return nullptr;
    p->sprite = new (engine) CSprite(engine);
    p->animation = new (engine) CHeapAnimSequencer(engine);
    if (!p->sprite || !p->animation)
    {
        delete p;
        return nullptr;
    }
    return p;
}

CExplosion::~CExplosion()
{
    delete sprite;
    delete animation;
}
