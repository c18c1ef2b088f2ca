// The head-up display. (Declared interface; built with the game front end.)
#pragma once

#include "game/CHud.h"

// Made on the engine heap; deleted through the engine's `hud`.
class CGameHud : public CHud, public CHeapObject
{
public:
    explicit CGameHud(CEngine* engine) : m_engine(engine) {}
    void DrawScore(i32 score) { (void)score; }
    void DrawGauge(i32 shield, i32 maxShield)
    {
        (void)shield;
        (void)maxShield;
    }
    void DrawLives(i32 lives) { (void)lives; }
    void DrawPercent(i32 percent, i32 charge)
    {
        (void)percent;
        (void)charge;
    }
    void DrawMissileIcon(int owned) { (void)owned; }
    void DrawSpecialIcon(i32 charge) { (void)charge; }

    void ScorePopup(i32, i32, i32, int) override {}
    void TextPopup(i32, i32, const char*, int) override {}
    void ShowMessage(const char*, i32, int, int) override {}
    int LivesFrameCount() const override { return 10; }

private:
    [[maybe_unused]] CEngine* m_engine;
};
