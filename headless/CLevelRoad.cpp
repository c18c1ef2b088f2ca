/*
 * Moves a small state machine across frames. BeforeFrame sets the transition codes the coming tick
 * acts on, and AfterFrame checks that the tick built the expected level. Level 0 goes from kStart
 * straight to kBuilding; any other level goes through kNewGame and kNewGameBuilt first, then to
 * kBuilding and finally kEntered.
 */
#include "headless/CLevelRoad.h"

#include "audio/CSoundManager.h"
#include "frontend/CGameApp.h"
#include "frontend/GameFlow.h"

void CLevelRoad::BeforeFrame(CGameApp* game)
{
    if (m_level < 0 || m_step == kEntered)
        return;
    if (m_step == kStart)
    {
        if (game->sound)
            game->sound->MusicControl(0, 0, -1);
        game->SetTransitionCode(kTransitionNewGame);
        m_step = m_level == 0 ? kBuilding : kNewGame;
    }
    else if (m_step == kNewGameBuilt)
    {
        game->levelIndex = static_cast<i8>(m_level);
        game->SetTransitionCode(kTransitionLevelFailed);
        m_step = kBuilding;
    }
}

bool CLevelRoad::AfterFrame(const CGameApp* game, int* failedLevel)
{
    if (m_step != kNewGame && m_step != kBuilding)
        return true;
    const int built = m_step == kNewGame ? 0 : m_level;
    *failedLevel = built;
    // Leaving, landing in the menu, or reaching a different level index all count as a failed
    // build.
    if (game->transitionCode == kTransitionLeave || game->inMenu || game->levelIndex != built)
        return false;
    m_step = m_step == kNewGame ? kNewGameBuilt : kEntered;
    return true;
}
