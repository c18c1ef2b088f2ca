// The game level. (Declared interface; built with the game world.)
#pragma once

class CApplication;

#include "scene/CLevelBase.h"

class CPlayerShip;

class CGameLevel : public CLevelBase
{
public:
    CGameLevel(CApplication* engine, int arg) : m_engine(engine), m_arg(arg) {}
    int GetRequiredPercent() const { return 0; }

    CPlayerShip* playerShip = nullptr;  // made by SpawnObjects

private:
    [[maybe_unused]] CApplication* m_engine;
    [[maybe_unused]] int m_arg;
};
