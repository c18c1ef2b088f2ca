// A destructible structure (object type 50): a piece of scenery that lies in
// depth below the playing surface. It is drawn and hit at a perspective-
// shifted place, wakes when the view comes within 80 pixels of it, takes the
// player's shots (and hurts the ship that touches it), and turns into its
// wreck when its hit points run out (its starting hit points are its kill
// weight in the level's percentage). Twelve frames after that it sets the
// engine's model selector to 1, so the level's vector model shows its
// destroyed parts; when the structure scrolls out below the view the
// selector goes back to 0. Whichever of these comes last decides.
//
// Level record (from record offset 6): 1 byte not read, u8 layer, i16 x,
// i16 y (world pixels).
// Template (from template offset 8; offsets below count from the template's
// first byte): 8 u16 depth (8.8); 10 2 bytes not read; 12 u16 hit points;
// 14 u16 explosion template id; 16 the intact sprite record, then the wreck
// sprite record.
#pragma once

#include "engine/ByteStream.h"
#include "game/GroundRules.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"

class CGroundStructure : public CGameObject
{
public:
    static constexpr i32 kActivationDistance = 80;  // pixels above the view's top edge
    static constexpr u16 kSelectorDelay = 12;       // frames from the kill to selector 1
    static constexpr u8 kSelectorIntact = 0;
    static constexpr u8 kSelectorDestroyed = 1;

    // record: the level record from offset 6; templ: the template from offset
    // 8. Appends itself to the current level's object list.
    CGroundStructure(CEngine* engine, CByteCursor record, CByteCursor templ);
    ~CGroundStructure() override;

    void Update() override;
    void Draw() override;
    // The player's shots wear it down; touching the player's ship costs it
    // nothing (the ship takes the ramming damage). A wreck ignores both.
    void OnCollide(const CHitBox* other) override;
    i32 GetType() const override { return kObjectGroundStructure; }

    // Takes `damage` off the hit points: a small bang, or the kill at 0.
    void TakeHit(u16 damage);

    bool Active() const { return m_active != 0; }
    bool Destroyed() const { return m_destroyed != 0; }
    u8 Layer() const { return m_layer; }
    u16 Depth() const { return m_depth; }
    u16 ExplosionId() const { return m_explosionId; }
    i32 HitPoints() const { return m_hitPoints; }
    u16 Weight() const { return m_weight; }
    u16 SelectorDelay() const { return m_selectorDelay; }
    i32 OffsetX() const { return m_offsetX; }
    i32 OffsetY() const { return m_offsetY; }
    const SPerspective& Perspective() const { return m_perspective; }
    const CSprite* Sprite() const { return m_picture.sprite; }

    CBody body;
    CHitBox box;

private:
    void Kill();
    void SetSelector(u8 value);

    u8 m_destroyed = 0;
    u8 m_layer = 0;
    u8 m_active = 0;
    SAnimatedSprite m_picture;  // the intact picture, later the wreck
    CByteCursor m_wreckRecord;
    u16 m_depth = 0;
    u16 m_explosionId = 0;
    i32 m_hitPoints = 0;  // wide: the template's u16 is kept whole (40000 is 40000)
    SPerspective m_perspective;
    i32 m_offsetX = 0, m_offsetY = 0;
    u16 m_weight = 0;
    u16 m_selectorDelay = kSelectorDelay;
};
