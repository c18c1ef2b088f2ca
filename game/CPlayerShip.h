// The ship the player flies: its weapons, shield, lives and score, the
// per-level tallies the results show, and its key listener.
#pragma once

#include "engine/CEventListener.h"
#include "scene/CGameObject.h"

class CWeapon;
class CShipTemplate;
class CSprite;
class CHeapAnimSequencer;
class CBonus;

class CPlayerShip : public CGameObject, public CEventListener
{
public:
    static constexpr int kWeaponKinds = 15;
    static constexpr int kSpecialKind = 9;
    static constexpr int kMissileKind = 3;

    CPlayerShip(CEngine* engine, i32 x, i32 y, CShipTemplate* shipTemplate);
    ~CPlayerShip() override;

    void Update() override;
    void Draw() override;
    void OnCollide(const CHitBox* other) override;
    i32 GetType() const override;
    void GetShotVelocity(i32* dx, i32* dy) override;
    CBody* GetBody() override { return &body; }
    CEventListener* AsEventListener() override { return this; }
    void OnDown(int key, int x, int y, int player) override;
    void OnUp(int key, int x, int y, int player) override;

    void TakeBonus(const CBonus* bonus);
    bool BonusAllowed(u16 flags, int kind);
    void AddKills(int n);
    void ScatterWeapons();
    void AddScore(i32 points);  // never below 0
    i32 GetMaxShield() const;   // the ship template's maximum shield

    CBody body;  // position and velocity, 24.8
    CWeapon* weapons[kWeaponKinds] = {};
    i8 mainWeapon = 0;
    u32 bonusIds[kWeaponKinds] = {};  // bonus record last picked up per weapon kind
    u16 killChain = 0;
    u8 pickupsAlive = 0;  // kept by the bonuses
    u8 mustDrop = 0;
    i32 dyingCounter = 0;
    i32 blinkCounter = 0;  // frames without damage after a life was lost
    i8 lives = 3;
    i32 shield = 0;
    i32 score = 0;
    i32 chainPoints = 0;
    i32 stars = 0;
    i32 humans = 0;
    i32 shotsLost = 0;   // counted by the player's shots
    i32 shotsFired = 0;  // counted by the player's shots
    i32 specialCharge = 0;
};
