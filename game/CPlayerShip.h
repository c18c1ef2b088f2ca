// The player's ship. (Declared interface; built with the game world.)
#pragma once

#include "engine/CEventListener.h"
#include "scene/CGameObject.h"

class CWeapon;

class CPlayerShip : public CGameObject, public CEventListener
{
public:
    static constexpr int kWeaponKinds = 15;

    explicit CPlayerShip(CEngine* engine) : CGameObject(engine) {}

    CWeapon* weapons[kWeaponKinds] = {};
    i8 mainWeapon = 0;
    u32 bonusIds[kWeaponKinds] = {};  // bonus record last picked up per weapon kind
    i8 lives = 3;
    i32 shield = 0;
    i32 score = 0;
    i32 specialCharge = 0;
    i32 x = 0, y = 0;  // position, 24.8

    i32 GetMaxShield() const { return 0; }  // the ship template's hit points
};
