#include "game/CBonus.h"

// Bonuses are made by the enemies that drop them; until that actor is in the
// tree no scattered weapon comes back as a pickup, and the ship still loses
// the weapon levels it scatters.
CBonus* CreateScatteredBonus(CEngine* engine, int layer, i32 x, i32 y, u32 recordId)
{
    (void)engine;
    (void)layer;
    (void)x;
    (void)y;
    (void)recordId;
    return nullptr;
}
