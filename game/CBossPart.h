// A boss part (object type 29): a gun turret on a boss, made by the boss from
// its "bossy.dat" record. Parts come in numbered groups; only the parts of
// the boss's open group are active: an active part opens its hatch, then
// aims at the player's ship and fires once it has been seen on screen. A
// part hit down to 0 becomes a smoking wreck on its base and tells its boss,
// which opens the next group when a group is cleared.
//
// Part record (one after another in the boss record): i16 base offset x, i16
// base offset y (pixels from the boss), i16 gun offset x, i16 gun offset y
// (pixels from the base), five sprite records (gun; hatch, a hidden one
// meaning no hatch; base; destroyed base; wreck-smoke particle), u16
// explosion template id, u16 score, u8 gun frame mode (non-zero: the gun's
// frame follows its angle), u8 weapon kind, i16 hit points (also the kill
// weight), u16 weapon power (low byte), u8 group, 1 byte, u32 base fire rate
// (8.8 shots per 1800 frames), i16 fire-rate term, i16 gun distance (pixels),
// u32 smoke drift randomness, u32 not used, u32 smoke drift maximum (held at
// 0x7FFF), u32 not used, u32 smoke interval (frames).
#pragma once

#include "engine/ByteStream.h"
#include "game/GroundRules.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"
#include "scene/CTurnRate.h"

class CBoss;
class CWeapon;

class CBossPart : public CGameObject
{
public:
    static constexpr size_t kOffsetBytes = 8;  // the four offsets before the sprite records
    static constexpr size_t kTailBytes = 40;   // the values after them
    static constexpr i32 kFireCountStart = 32;
    static constexpr u32 kFireCountSpread = 0x7F;

    // The part record at the front of `c`, bounded to its own bytes, and `c`
    // moved past it; an overrun cursor when the record does not fit.
    static CByteCursor TakeRecord(CByteCursor& c);

    // record: one part record (TakeRecord). (x, y) is a first position (24.8);
    // the first Update places the part on its boss.
    CBossPart(CEngine* engine, i32 x, i32 y, CBoss* boss, CByteCursor record);
    ~CBossPart() override;

    void Update() override;
    void Draw() override;
    // A player shot, or the player's ship ramming while it does not blink.
    void OnCollide(const CHitBox* other) override;
    i32 GetType() const override { return kObjectBossPart; }
    void GetShotVelocity(i32* dx, i32* dy) override;
    CBody* GetBody() override { return &body; }
    // A homing missile weighs a part by its starting hit points (a
    // destroyed part is no target).
    i32 GetTargetPriority() const override { return m_destroyed ? 0 : m_killWeight; }

    // Opens the part: its hatch starts opening, then it aims and fires.
    void Activate() { m_active = 1; }
    // Takes `damage` off the hit points; at 0 the part is destroyed.
    void TakeHit(u16 damage);
    // The part's weapon from now on (owned); the one it had is deleted.
    void ReplaceWeapon(CWeapon* weapon);

    bool Active() const { return m_active != 0; }
    bool Destroyed() const { return m_destroyed != 0; }
    bool HatchClosed() const { return m_hatchClosed != 0; }
    bool Visible() const { return m_visible != 0; }
    u8 Group() const { return m_group; }
    i16 HitPoints() const { return m_hitPoints; }
    i16 KillWeight() const { return m_killWeight; }
    i32 FireInterval() const { return m_fireInterval; }
    i32 FireCounter() const { return m_fireCounter; }
    i32 GunAngle() const { return body.auxC; }
    i16 GunDistance() const { return m_gunDistance; }
    u16 Score() const { return m_score; }
    u16 ExplosionId() const { return m_explosionId; }
    i16 BaseX() const { return m_baseX; }
    i16 BaseY() const { return m_baseY; }
    i16 GunX() const { return m_gunX; }
    i16 GunY() const { return m_gunY; }
    const CWeapon* Weapon() const { return m_weapon; }
    const CSprite* GunSprite() const { return m_gun.sprite; }
    const CSprite* HatchSprite() const { return m_hatch.sprite; }
    const CSprite* BaseSprite() const { return m_base.sprite; }
    i32 DriftStrength() const { return m_smoke.strength; }

    CBody body;  // the gun's place; heading (auxC) = the gun angle
    CHitBox box;

private:
    void ReadValues(CByteCursor& c);
    void MakeWeapon(int kind);
    void RegisterBox();
    void Fire();
    void Destroy();
    void DrawBase(u8 layer, i32 x, i32 y);
    void DrawHatch(u8 layer, i32 x, i32 y, i32 angle);
    void DrawGun(u8 layer, i32 x, i32 y);
    void EmitWreckSmoke(u8 layer);

    CTurnRate m_turn;  // kept with the part's values; a part never steers
    SWreckSmoke m_smoke;
    CByteCursor m_wreckRecord;
    SAnimatedSprite m_gun, m_base, m_hatch;
    CWeapon* m_weapon = nullptr;
    CLaunchBody m_launch;
    u16 m_explosionId = 0;
    u8 m_hatchClosed = 0;
    u8 m_active = 0;
    u8 m_group = 0;
    u8 m_destroyed = 0;
    u8 m_gunFrameMode = 0;
    u8 m_visible = 0;
    i16 m_hitPoints = 0, m_killWeight = 0;
    u16 m_weaponLevel = 0;
    i32 m_fireInterval = -1;
    i32 m_fireCounter = 0;
    i16 m_fireTerm = 0, m_gunDistance = 0;
    i16 m_baseX = 0, m_baseY = 0, m_gunX = 0, m_gunY = 0;
    u16 m_score = 0;
    CBoss* m_boss;
};
