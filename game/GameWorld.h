// Where game-world objects find the game-play screen, its level, the player
// ship and the game's play state from the engine object. Each is null in the
// menu or before the screen, level or ship exists.
#pragma once

#include "engine/CEngine.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/PlayState.h"

inline CGameScreen* GameScreenOf(const CEngine* engine)
{
    return engine && !engine->inMenu ? static_cast<CGameScreen*>(engine->screen) : nullptr;
}

inline CGameLevel* GameLevelOf(const CEngine* engine)
{
    return engine && !engine->inMenu ? static_cast<CGameLevel*>(engine->level) : nullptr;
}

inline CPlayerShip* PlayerShipOf(const CEngine* engine)
{
    CGameLevel* level = GameLevelOf(engine);
    return level ? level->playerShip : nullptr;
}

inline SPlayState* PlayStateOf(const CEngine* engine)
{
    CGameScreen* screen = GameScreenOf(engine);
    return screen ? screen->play : nullptr;
}
