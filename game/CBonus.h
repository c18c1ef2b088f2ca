// A power-up (object type 30) that a destroyed enemy leaves behind, built
// from a "bonusy.dat" record: it flies its trajectory down the screen until
// the player's ship touches it; the ship then applies it (a weapon level,
// shield or lives) from the public fields below.
//
// Bonus record (little-endian, read from its first byte): u32 flags (bit 0
// weapon, bit 1 shield, bit 2 always created), i32 speed (24.8 a frame, held
// within +-kMaxSpeed), the main sprite record, the second sprite record, u8
// second-sprite flag (drawn over the first), 3 bytes not read, u16 trajectory
// id, u16 bonus kind, u16 shield amount, u16 lives.
#pragma once

#include "engine/ByteStream.h"
#include "game/GroundRules.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"
#include "scene/CTurnRate.h"

class CTrajectory;

class CBonus : public CGameObject
{
public:
    enum Flag : u32
    {
        kWeapon = 0x01,           // raises the weapon of `kind`
        kShield = 0x02,           // adds `shieldAmount` to the shield
        kAlwaysCreated = 0x04,    // made even when the ship would refuse it
        kLives = kAlwaysCreated,  // the ship adds `lives` for the same bit
    };
    static constexpr u8 kLayer = 4;            // a bonus always draws on layer 4
    static constexpr i32 kTolerance = 0x1900;  // 25 pixels to a waypoint (24.8)
    static constexpr i32 kSideMargin = 4096;   // 16 pixels inside the play area

    // A bonus made from record `recordId` at (x, y) (24.8) if the ship allows
    // it (or its record says always): on the object list, counted among the
    // pickups alive. Null when refused, when the id has no whole record or
    // when the heap is full. The layer is not used.
    static CBonus* Create(CEngine* engine, int layer, i32 x, i32 y, u32 recordId);

    // A bare bonus, read from no record and on no list (the ship's tests).
    explicit CBonus(CEngine* engine);
    ~CBonus() override;

    void Update() override;
    void Draw() override;
    // Collected: leaves once, the ship's pickups alive drop by 1 and the
    // sound says which kind it was. The ship applies it in its own handler.
    void OnCollide(const CHitBox* other) override;
    i32 GetType() const override { return kObjectBonus; }
    CBody* GetBody() override { return &body; }

    const CTrajectory* Trajectory() const { return m_trajectory; }
    const SWaypoint& Waypoint() const { return m_waypoint; }
    i32 Speed() const { return m_speed; }
    const CSprite* Sprite(int i) const { return m_sprites[i].sprite; }
    bool HasSecondSprite() const { return m_secondSprite != 0; }

    CBody body;  // heading in auxC (8.8)
    CHitBox box;
    u32 flags = 0;
    u16 kind = 0;  // given to the ship's BonusAllowed; the weapon kind of a weapon bonus
    u16 shieldAmount = 0;
    u16 lives = 0;
    u16 recordId = 0;  // its "bonusy.dat" record
    u8 burstCountdown = 0;
    i32 burstSpeed = 0;

private:
    CBonus(CEngine* engine, i32 x, i32 y, u32 id);
    // False when the record is absent or cut short.
    bool Read(CByteCursor record, i32 x, i32 y);
    void EndBurst();
    void Leave();

    SWaypoint m_waypoint;
    CTurnRate m_turn;
    SAnimatedSprite m_sprites[2];
    CTrajectory* m_trajectory = nullptr;
    u16 m_trajectoryId = 0;
    i32 m_speed = 0;
    u8 m_secondSprite = 0;
    u8 m_valid = 0;
    u8 m_counted = 0;  // counted among the ship's pickups alive, until it leaves
};

// A bonus of record `recordId` from (x, y) (24.8) on the object list, as
// Create makes it; the ship that scatters it sets its burst.
CBonus* CreateScatteredBonus(CEngine* engine, int layer, i32 x, i32 y, u32 recordId);
