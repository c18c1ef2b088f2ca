// The head-up display. (Declared interface; built with the game front end.)
#pragma once

#include "scene/CGameObject.h"

class CGameHud : public CGameObject
{
public:
    explicit CGameHud(CEngine* engine) : CGameObject(engine) {}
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
};
