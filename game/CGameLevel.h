// The game level. (Declared interface; built with the game world.)
#pragma once

#include "scene/CLevelBase.h"

class CPlayerShip;

class CGameLevel : public CLevelBase
{
public:
    CGameLevel(CEngine* engine, int arg) : CLevelBase(engine, arg) {}
    int GetRequiredPercent() const { return 0; }

    CPlayerShip* playerShip = nullptr;  // made by SpawnObjects
};
