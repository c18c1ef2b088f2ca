// The game-play screen. (Declared interface; built with the game world.)
#pragma once

#include "scene/CScreen.h"

class CGameScreen : public CScreen
{
public:
    explicit CGameScreen(CApplication* engine) : m_engine(engine) {}

private:
    [[maybe_unused]] CApplication* m_engine;
};
