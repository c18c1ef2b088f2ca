// The game-play screen. (Declared interface; built with the game world.)
#pragma once

#include "engine/app/CApplication.h"
#include "scene/CScreen.h"

class CStarField;

// An area of the level where stars fly: weights A (streaks, lightning) and
// B (sprites) fall off from the centre to the edges of a square of half-size r.
struct AreaWeightRecord
{
    i32 x = 0, y = 0;  // centre, world pixels
    i16 weightA = 0, weightB = 0;
    i16 radius = 0;
};

class CGameScreen : public CScreen
{
public:
    static constexpr int kMaxAreas = 16;

    explicit CGameScreen(CApplication* engine) : CScreen(engine), m_engine(engine) {}
    void SpawnLightning() {}

    CStarField* starField = nullptr;
    u8 areaCount = 0;
    AreaWeightRecord* areas = nullptr;  // kMaxAreas records
    i32 killPercent = 0;

private:
    [[maybe_unused]] CApplication* m_engine;
};
