// A power-up that a destroyed enemy leaves behind: it flies down the screen
// until the player's ship touches it, and the ship then applies it (a weapon
// level, shield or lives).
//
// This is the part the player ship reads: the bonus's record values and its
// burst. The flying, drawing and collecting of a bonus come with the enemies
// that drop it.
#pragma once

#include "scene/CGameObject.h"

class CBonus : public CGameObject
{
public:
    enum Flag : u32
    {
        kWeapon = 0x01,  // raises the weapon of `kind`
        kShield = 0x02,  // adds `shieldAmount` to the shield
        kLives = 0x04,   // adds `livesAmount` lives (the record's "always made" bit)
    };

    explicit CBonus(CEngine* engine) : CGameObject(engine) { body.owner = this; }

    i32 GetType() const override { return kObjectBonus; }
    CBody* GetBody() override { return &body; }

    CBody body;  // heading in auxC (8.8)
    u32 flags = 0;
    u16 kind = 0;  // weapon kind of a weapon bonus
    u16 shieldAmount = 0;
    u16 livesAmount = 0;
    u16 recordId = 0;  // its "bonusy.dat" record
    u8 burstCountdown = 0;
    i32 burstSpeed = 0;
};

// A bonus of record `recordId` scattered from (x, y) (24.8) on `layer`, on the
// object list; null when none was made (refused, no record or no room). The
// caller sets its burst.
CBonus* CreateScatteredBonus(CEngine* engine, int layer, i32 x, i32 y, u32 recordId);
