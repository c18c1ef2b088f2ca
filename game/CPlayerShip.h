// The ship the player flies: its weapons, shield, lives and score, the
// per-level tallies the results show, and its key listener.
//
// Positions are 24.8 level pixels. The ship keys off the game keys of the
// engine's key map: 10 fire, 11 special, 14-17 left/right/up/down and 21 the
// pointer (steering toward it while held).
#pragma once

#include "engine/CEventListener.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"

class CWeapon;
class CShipTemplate;
class CSprite;
class CBonus;
class CGameLevel;
class CGameScreen;

class CPlayerShip : public CGameObject, public CEventListener
{
public:
    static constexpr int kWeaponKinds = 15;
    static constexpr int kSpecialKind = 9;
    static constexpr int kMissileKind = 3;
    static constexpr u8 kStartLives = 3;
    static constexpr i32 kRiseMax = 228 * 256;
    static constexpr i32 kRiseMin = -70 * 256;
    static constexpr i32 kScrollStep = 160;  // the view climbs 0.625 px a frame
    static constexpr i32 kSpecialCharge = 63;
    static constexpr i32 kRespawnFrame = 40;
    static constexpr i32 kBlinkFrames = 45;
    static constexpr i32 kExplodeFrame = 2;
    // The kill-chain milestones: the chain value, the message's text template
    // and the points it pays.
    struct SMilestone
    {
        u16 chain;
        u16 textId;
        i32 points;
    };
    static constexpr int kMilestoneCount = 7;
    static const SMilestone kMilestones[kMilestoneCount];

    // x, y: the level's start position in pixels. A null template is
    // accepted: no sprites, shield 0.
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
    void AddScore(i32 points);  // never below 0, saturating
    i32 GetMaxShield() const;   // the ship template's maximum shield

    // The angle step (256 a turn) of the direction (dx, dy) in pixels; offsets
    // of any size are halved until FixAtan2 takes them.
    static i32 SteerStep(i32 dx, i32 dy);
    // The layer a shadow goes on: one below the actor's, never below 0.
    static u8 ShadowLayer(u8 actorLayer);

    CBody body;                           // position and velocity, 24.8
    CWeapon* weapons[kWeaponKinds] = {};  // the ship frees the ones it made
    i8 mainWeapon = 0;
    u32 bonusIds[kWeaponKinds] = {};  // bonus record last picked up per weapon kind
    u16 killChain = 0;
    u8 pickupsAlive = 0;  // kept by the bonuses
    u8 mustDrop = 0;
    i32 dyingCounter = 0;
    i32 blinkCounter = 0;    // frames without damage after a life was lost
    u8 lives = kStartLives;  // unsigned: a lives display of 129 frames or more caps above 127
    i32 shield = 0;
    i32 score = 0;
    i32 chainPoints = 0;
    i32 stars = 0;
    i32 humans = 0;
    // Counted by the player's shots: every shot fired, those that ended
    // without hitting anything, and those neither hit nor ended yet.
    i32 shotsLost = 0;
    i32 shotsFired = 0;
    i32 shotsFlying = 0;
    i32 specialCharge = 0;

    // Read by tests and the display.
    i32 GetRise() const { return m_rise; }
    i32 GetScrollY() const { return m_scrollY; }
    i8 GetTilt() const { return m_tilt; }
    i8 GetSteer() const { return m_steer; }
    u8 GetBurst() const { return m_burst; }
    bool DropGuaranteed() const { return m_dropGuarantee != 0; }
    bool IsSteering() const { return m_pointerSteering != 0; }

private:
    CGameScreen* Screen() const;
    CGameLevel* Level() const;
    bool EndRunning() const;
    bool Dying() const { return dyingCounter != 0; }
    bool CanBeHurt() const;
    void MakeSprites();
    void MakeWeapons();
    void UpdateFireMode();
    void FireMain();
    void FireSpecial();
    void Steer(i32* stepX, i32* stepY);
    void Move(i32 stepX, i32 stepY);
    void Scroll();
    // Takes amount off the shield with a hit flash; true when a life went.
    bool Hurt(i32 amount);
    void LoseLife();
    void UpdateTilt();
    void SpawnExhaustParticle();
    void DrawShip();
    void StepDying();
    CWeapon* Weapon(int kind) const;
    int LivesCap() const;

    u8 m_pointerSteering = 0;
    u8 m_pointerSuppressed = 0;
    i32 m_pointerSpeed = 0;
    u16 m_pointerX = 0, m_pointerY = 0;
    i32 m_speedX = 0, m_speedY = 0;
    i32 m_cameraX = 0;
    i32 m_scrollY = 0;
    u8 m_tiltHalfRange = 0;
    u8 m_tiltTimer = 4;
    i8 m_tilt = 0;
    i8 m_steer = 0;
    CHitBox m_box;
    SAnimatedSprite m_exhaust;
    CSprite* m_sprite = nullptr;
    CSprite* m_shadow = nullptr;
    CShipTemplate* m_template;
    u8 m_dropGuarantee = 0;
    i32 m_rise = 0;
    u8 m_particleCounter = 0;
    u8 m_burst = 0;
    CWeapon* m_madeWeapons[kWeaponKinds] = {};  // what the destructor frees
};
