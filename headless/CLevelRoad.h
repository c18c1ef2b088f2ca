// One road into a level without the menus, for the headless driver.
#pragma once

class CGameApp;

// The menu starts a game by stopping the music and
// setting the transition code of a new game (4) for the next tick (what the
// menu screen's result code does), which builds level 0 and takes the ship's
// state as the baseline a retry returns to. A later level is then
// entered by the retry code (2) with the level index set: the tick builds it
// and gives its ship that baseline. Nothing here builds a level itself.
class CLevelRoad
{
public:
    // level: 0..7, or below 0 for no level (the road then does nothing).
    explicit CLevelRoad(int level) : m_level(level) {}

    // Before the frame runs: sets the codes the next tick acts on.
    void BeforeFrame(CGameApp* game);
    // After the frame: false when the level could not be built (the game then
    // goes back to the menu); failedLevel names it.
    bool AfterFrame(const CGameApp* game, int* failedLevel);
    bool Entered() const { return m_step == kEntered; }

private:
    enum EStep
    {
        kStart,
        kNewGame,       // a new game's level 0 is being built
        kNewGameBuilt,  // on to the retry of the level asked for
        kBuilding,      // the level asked for is being built
        kEntered
    };
    int m_level;
    EStep m_step = kStart;
};
