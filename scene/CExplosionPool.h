// The object list's hooks into the engine's explosion pool: one step of the
// pool after the actors' Update, its drawing after their Draw.
#pragma once

#include "engine/Types.h"

void ExplosionPoolStep(CEngine* engine);
void ExplosionPoolDraw(CEngine* engine);
