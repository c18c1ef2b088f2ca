#include "scene/CExplosionPool.h"

// The pool itself is not here yet: both hooks do nothing until it is.
void ExplosionPoolStep(CEngine* engine)
{
    (void)engine;
}

void ExplosionPoolDraw(CEngine* engine)
{
    (void)engine;
}
