// A small game world for the ground actors' tests: an engine with a heap, a
// draw queue, the 304 x 336 buffer, sprite bank 0, a camera, a game-play
// screen whose bonus, weapon and trajectory files and level-set values the
// test gives, a game level with its object list and a player ship, and a
// display that notes its score pop-ups.
#pragma once

#include "app/CApplication.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CHud.h"
#include "game/CPlayerShip.h"
#include "game/CWeapon.h"
#include "game/GroundRules.h"
#include "scene/CTrajectorySet.h"

#include <vector>

struct SPopup
{
    i32 x, y, value;
    int font;
};

class CNoteHud : public CHud
{
public:
    void ScorePopup(i32 x, i32 y, i32 value, int font) override { popups.push_back({x, y, value, font}); }
    void TextPopup(i32 x, i32 y, const char*, int font) override { texts.push_back({x, y, 0, font}); }
    void ShowMessage(const char*, i32, int, int) override {}
    int LivesFrameCount() const override { return 10; }

    std::vector<SPopup> popups;
    std::vector<SPopup> texts;  // value 0
};

class CGroundTestApp : public CApplication
{
public:
    i32 GetValue(i32 id, i32 index) override
    {
        if (id == GroundRules::kValueEndCountdown)
            return endCountdown;
        return id == GroundRules::kValueGameTier ? tier : CApplication::GetValue(id, index);
    }
    // Notes the level's end countdown a boss starts.
    void SetValue(i32 id, i32 value, i32 index) override
    {
        if (id == GroundRules::kValueEndCountdown)
            endCountdown = value;
        else
            CApplication::SetValue(id, value, index);
    }
    // Notes the effects played (asked only while the engine has sound).
    i32 GetEffectSample(int effect) const override
    {
        effects.push_back(effect);
        return effect;
    }
    int tier = 0;
    i32 endCountdown = 0;
    mutable std::vector<int> effects;
};

class CGroundTestScreen : public CGameScreen
{
public:
    explicit CGroundTestScreen(CApplication* engine) : CGameScreen(engine) {}
    ~CGroundTestScreen() override;

    // The files stay the caller's; a second replaces the first.
    void SetBonusFile(const std::vector<u8>& file);
    void SetWeaponFile(const std::vector<u8>& file);
    void SetTrajectoryFile(const std::vector<u8>& file);
    void SetBossFile(const std::vector<u8>& file);
    // Values 6 and 7 of the level-set table (the fire-rate term and cap).
    void SetFireRates(i16 term, u16 cap);
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override;

private:
    CTrajectorySet* m_paths = nullptr;
    std::vector<u8> m_levelSet;
};

// A weapon that notes what it is asked to fire.
class CSpyWeapon : public CWeapon
{
public:
    struct SShot
    {
        i32 x, y, dx, dy;
        i32 sourceHeading;
    };
    CSpyWeapon(int kind, i32 speed) : m_kind(kind), m_speed(speed) {}
    int GetKind() const override { return m_kind; }
    i32 GetShotSpeed() const override { return m_speed; }
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override;

    std::vector<SShot> shots;

private:
    int m_kind;
    i32 m_speed;
};

class CGroundWorld
{
public:
    CGroundWorld();
    ~CGroundWorld();

    // The camera's view origin (top-left, pixels); the screen's stored one too.
    void SetView(i32 x, i32 y);
    // One frame of the object list (update, collisions, draw, deletion).
    void Frame();
    CObjectList* List() const { return level->GetObjectList(); }
    // Objects of a type on the active list.
    std::vector<CGameObject*> OfType(i32 type) const;
    int DrawnOn(int layer) const;

    CGroundTestApp app;
    CGroundTestScreen* screen = nullptr;
    CGameLevel* level = nullptr;
    CPlayerShip* ship = nullptr;
    CNoteHud hud;

private:
    std::vector<u8> m_bank;
};
